// The result channel between worker threads and the user interface: many
// senders, one receiver, unbounded, never blocking the receiver.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace desk {

template <typename T>
class Channel {
  struct Core {
    std::mutex lock;
    std::deque<T> queue;
  };

 public:
  class Sender {
   public:
    explicit Sender(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    void send(T message) const {
      std::lock_guard guard(core_->lock);
      core_->queue.push_back(std::move(message));
    }

   private:
    std::shared_ptr<Core> core_;
  };

  class Receiver {
   public:
    explicit Receiver(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    // The oldest waiting message, or none at once when nothing waits.
    std::optional<T> try_receive() {
      std::lock_guard guard(core_->lock);
      if (core_->queue.empty()) return std::nullopt;
      T message = std::move(core_->queue.front());
      core_->queue.pop_front();
      return message;
    }

   private:
    std::shared_ptr<Core> core_;
  };

  static std::pair<Sender, Receiver> open() {
    auto core = std::make_shared<Core>();
    return {Sender(core), Receiver(core)};
  }
};

}  // namespace desk
