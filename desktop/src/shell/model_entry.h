// The program's fixed facts that every part of it may need without the
// program's entry: the record of the model compiled in, the model's id, the
// version, and the stack size of computation threads. A leaf: it includes
// nothing of the program.
#pragma once

#include <cstddef>
#include <string_view>

namespace qo {
struct Pack;
}

namespace desk {

// The id of the one model compiled into the program, as the catalogue and
// the pack name it.
inline constexpr std::string_view app_model_id = "tessary";

// The static record of a model compiled into the program. Every consumer
// holds a plain reference for the life of the process.
struct ModelEntry {
  std::string_view id;
  // The model's pack, loaded on the first call from any thread and shared
  // read-only afterwards.
  const qo::Pack& (*pack)() = nullptr;
  // The model's embedded display data document.
  std::string_view data;
};

// The model table: this program holds exactly one model, at position 0.
const ModelEntry& app_model_entry();

inline constexpr std::string_view app_version = "1.2.0";
// The stack of every thread that runs a computation (compute, re-render,
// warm-up and self-test workers): deep recursion in a capability must not
// overflow a default-sized stack.
inline constexpr size_t app_worker_stack_bytes = 64u * 1024u * 1024u;

}  // namespace desk
