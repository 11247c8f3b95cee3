// The texts of a pack, each tokenized once whichever step of the index
// build reads it first.
#include <cassert>

#include "ask/tokens/pack_texts.h"
#include "ask/tokens/tokens.h"

namespace qo {

PackTexts::Kept& PackTexts::kept(std::string_view text) {
  auto [at, added] = read_.try_emplace(text);
  if (added) at->second.read.tokens = ask_tokenize(text);
  return at->second;
}

const ReadText& PackTexts::read(std::string_view text) {
  Kept& kept_text = kept(text);
  if (!kept_text.has_words) {
    kept_text.read.words = index_words(kept_text.read.tokens);
    kept_text.has_words = true;
  }
  return kept_text.read;
}

std::span<const Token> PackTexts::tokens(std::string_view text) { return kept(text).read.tokens; }

// The question with its words: it is most often also a documented question
// of its capability, which the records read with its words.
void PackTexts::read_form(const Json& form) {
  if (const std::string* q = form.find_string("q")) read(*q);
  const Json* checks = form.find("checks");
  if (checks == nullptr || !checks->is_array()) return;
  for (const Json& check : checks->items()) {
    if (const std::string* q = check.find_string("q")) tokens(*q);
  }
}

const ReadText& PackTexts::find(std::string_view text) const {
  static const ReadText none;
  auto at = read_.find(text);
  assert(at != read_.end() && "a text is looked up before it was read");
  return at == read_.end() ? none : at->second.read;
}

}  // namespace qo
