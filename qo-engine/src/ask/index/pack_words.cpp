// The words a pack's texts write, for the question reader's test that it
// knows every word of a question: the texts of the procedures and their
// documented questions, read once for the index already, and those of the
// relations, labels and term tables, which only the relation reader reads.
//
// Only what the pack writes for a reader of its questions is a source: the
// phrases, names and descriptions, and the names of kinds and roles. A
// situation tag ("on_the_moon", "overstretched") is a name the pack's
// author chose for what a phrase establishes, and a table's member names
// ("phrase", "unit") are the shape of the pack: a question that writes one
// writes a word no reading reads, and is refused as any unknown word is.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ask/index/index_build.h"
#include "ask/index/term_tables.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"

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

void add_phrase_words(const std::vector<std::string>& phrase, WordSet& words) {
  for (const std::string& word : phrase) words.insert(ask_normalize_word(word));
}

void add_texts_words(const std::vector<std::string>& texts, WordSet& words) {
  for (const std::string& text : texts) add_text_words(text, words);
}

// The term tables by what each holds: the phrases a question writes, and
// the kind and role an implied value is of; never a tag, whether a phrase
// or a kind establishes it or it sets a default's state.
void add_term_table_words(const RelationTerms& terms, WordSet& words) {
  for (const WordingPhrase& wording : terms.wordings) add_phrase_words(wording.words, words);
  for (const ContextTerm& term : terms.tables.context) add_phrase_words(term.words, words);
  for (const KindTag& kind_tag : terms.tables.kind_tags) add_symbol_words(kind_tag.kind, words);
  for (const ImpliedTerm& term : terms.tables.implied) {
    add_phrase_words(term.words, words);
    add_symbol_words(term.kind, words);
    add_symbol_words(term.role, words);
    add_text_words(term.unit, words);
  }
}

// A meaning change's wordings and the words that bound them; its `why` is
// the author's note to the next author, and its capabilities are keys.
void add_meaning_change_words(std::span<const MeaningChangeTerm> changes, WordSet& words) {
  for (const MeaningChangeTerm& change : changes) {
    for (const std::vector<std::string>& phrase : change.phrases) add_phrase_words(phrase, words);
    for (const auto* texts : {&change.after, &change.skip, &change.unless_stated, &change.with_any_of})
      add_texts_words(*texts, words);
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
  add_texts_words(relation.assumptions, words);
  add_texts_words(relation.examples, words);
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

WordSet pack_words(const Pack& pack, const PackTexts& texts, const RelationTerms& terms,
                   std::span<const MeaningChangeTerm> meaning_changes) {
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
  add_term_table_words(terms, words);
  add_meaning_change_words(meaning_changes, words);
  return words;
}

WordSet pack_verbs(const WordSet& pack_words) {
  WordSet verbs;
  for (const std::string& word : pack_words) {
    for (std::string& verb : lexicon_verbs_of(word)) verbs.insert(std::move(verb));
  }
  return verbs;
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
