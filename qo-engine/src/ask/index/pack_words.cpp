// The words a pack's texts write, for the question reader's test that it
// knows every word of a question: the texts of the procedures and their
// documented questions, read once for the index already, and those of the
// relations, labels and term tables, which only the relation reader reads.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ask/index/index_build.h"
#include "ask/index/term_tables.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"
#include "qo/base/json.h"

namespace qo {

namespace {

// A word token as its own words: whole and, when hyphened, each part; all
// lower case, apostrophes removed, normalised. The texts write the same
// words again and again: each is normalised once, the first time `seen`
// meets it.
void add_token_words(std::span<const Token> tokens, WordSet& words, std::unordered_set<std::string_view>& seen) {
  for (const Token& t : tokens) {
    if (t.kind != TokenKind::Word || !seen.insert(t.lower).second) continue;
    const std::string lower = ask_remove_apostrophes(t.lower);
    words.insert(ask_normalize_word(lower));
    if (lower.find('-') == std::string::npos) continue;
    for (std::string_view part : ask_split_dashes(lower)) {
      if (!part.empty()) words.insert(ask_normalize_word(part));
    }
  }
}

void add_text_words(std::string_view text, WordSet& words) {
  std::unordered_set<std::string_view> seen;
  add_token_words(ask_tokenize(text), words, seen);
}

void add_symbol_words(std::string_view symbol, WordSet& words) {
  for (const std::string& w : symbol_words(symbol)) words.insert(ask_normalize_word(w));
}

void add_json_words(const Json& value, WordSet& words) {
  if (value.is_string()) add_text_words(value.text(), words);
  if (value.is_array()) {
    for (const Json& item : value.items()) add_json_words(item, words);
  }
  if (value.is_object()) {
    for (const auto& [name, item] : value.members()) {
      add_text_words(name, words);
      add_json_words(item, words);
    }
  }
}

void add_relation_words(const Relation& relation, WordSet& words) {
  add_symbol_words(relation.key, words);
  for (std::string_view text :
       {std::string_view(relation.name), std::string_view(relation.equation), std::string_view(relation.family)})
    add_text_words(text, words);
  for (const RelationSymbol& symbol : relation.symbols) {
    add_symbol_words(symbol.name, words);
    add_symbol_words(symbol.kind, words);
    add_text_words(symbol.desc, words);
    // A default's body is written as the question writes it: "2 kg of
    // liquid water".
    if (symbol.default_value) {
      for (const std::string& word : symbol.default_value->body) add_text_words(word, words);
    }
  }
  for (const auto* texts : {&relation.assumptions, &relation.examples, &relation.requires_, &relation.excludes}) {
    for (const std::string& text : *texts) add_text_words(text, words);
  }
}

// What the texts read for the index leave out: keys, symbols and choices.
void add_procedure_names(const Procedure& procedure, WordSet& words) {
  add_symbol_words(procedure.key, words);
  for (const InputSpec& input : procedure.inputs) {
    add_symbol_words(input.symbol, words);
    for (const std::string& choice : input.choices) add_symbol_words(choice, words);
  }
  for (const OutputSpec& output : procedure.outputs) add_symbol_words(output.symbol, words);
}

}  // namespace

WordSet pack_words(const Pack& pack, const PackTexts& texts) {
  WordSet words;
  // The texts' tokens outlive the build, and with them the words seen.
  std::unordered_set<std::string_view> seen;
  texts.each_text([&](std::span<const Token> tokens) { add_token_words(tokens, words, seen); });
  for (const Procedure& procedure : pack.procedures) add_procedure_names(procedure, words);
  for (const Relation& relation : pack.relations) add_relation_words(relation, words);
  for (const auto& [phrase, label] : pack.labels) {
    add_text_words(phrase, words);
    add_symbol_words(label.kind, words);
    add_symbol_words(label.role, words);
  }
  for (const auto& [name, kind] : pack.kinds) add_symbol_words(name, words);
  add_json_words(pack.terms, words);
  return words;
}

std::vector<std::string> pack_word_prefixes(const RelationTerms& terms) {
  std::vector<std::string> prefixes;
  for (const WordingPhrase& wording : terms.wordings) {
    const std::vector<std::string>& words = wording.words;
    if (wording.prefix && words.size() == 1 && words[0].size() >= kShortestPrefixPhrase) prefixes.push_back(words[0]);
  }
  return prefixes;
}

}  // namespace qo
