// The texts of a pack read once, for every step of the index build that
// reads them (pack_texts.cpp).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ask/tokens/tokens.h"
#include "qo/base/json.h"

namespace qo {

// A text of the pack read once: its tokens and its index words.
struct ReadText {
  std::vector<Token> tokens;
  std::vector<std::string> words;
};

// The texts of a pack, each read at its first use and kept for the others:
// a text written in several places (a documented question that a form
// documents too, a meaning that several inputs share) is tokenized once,
// for its index words, its form and its expression shapes alike. The texts
// are viewed where the pack keeps them, so the pack outlives this.
class PackTexts {
 public:
  const ReadText& read(std::string_view text);
  // The tokens alone, for a text whose words no index keeps (a check's
  // question); read() of it later adds them.
  std::span<const Token> tokens(std::string_view text);
  // Reads a documented form's question and the tokens of its checks'
  // questions.
  void read_form(const Json& form);
  // A text read before. The steps that run once every text is read (the
  // forms and the shapes, side by side) only look texts up, so that they
  // share the texts without a lock.
  const ReadText& find(std::string_view text) const;
  // Calls `visit` with the tokens of every text read, in no set order.
  template <typename Visit>
  void each_text(Visit&& visit) const {
    for (const auto& [text, kept] : read_) visit(std::span<const Token>(kept.read.tokens));
  }

 private:
  struct Kept {
    ReadText read;
    bool has_words = false;
  };
  Kept& kept(std::string_view text);

  std::unordered_map<std::string_view, Kept> read_;
};

using ReadTexts = std::span<const ReadText* const>;

}  // namespace qo
