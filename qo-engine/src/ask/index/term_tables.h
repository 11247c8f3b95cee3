// The pack's term tables and labels, read once for its index
// (term_tables.cpp): the phrases the relation reader reads questions by.
#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ask/tokens/tokens.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"

namespace qo {

struct ContextTerm {
  std::string phrase;
  std::string tag;
  std::vector<std::string> words = {};  // symbol_words of the phrase
};
struct KindTag {
  std::string kind;
  std::string tag;
};
struct ImpliedTerm {
  std::string phrase;
  std::string kind;
  std::string role;
  double value = 0;  // NaN when the pack gives no finite number
  std::string unit;
  std::vector<std::string> words = {};  // symbol_words of the phrase
};

// The pack's "terms" read with the fallbacks for missing or ill-typed parts.
struct TermTables {
  std::vector<std::string> unsupported;
  std::vector<std::string> sign;
  std::vector<std::string> refine;
  std::vector<ContextTerm> context;
  std::vector<KindTag> kind_tags;
  std::vector<std::string> role_default_tags;
  std::vector<ImpliedTerm> implied;
};
TermTables term_tables_read(const Json& terms);

// The shortest one-word phrase, in bytes, read as the start of a word.
inline constexpr size_t kShortestPrefixPhrase = 6;

// Whether a one-word phrase of 6 bytes or more is the start of a word.
bool phrase_starts_a_word(const std::string& head, std::span<const std::string> words);

// Whether a phrase's words (`symbol_words` of it) occur as a run in `words`;
// with `prefix`, a one-word phrase of 6 bytes or more also occurs as the
// start of a word. Inline: a question is looked through for every label.
inline bool phrase_occurs(const std::vector<std::string>& parts, std::span<const std::string> words,
                          bool prefix = false) {
  if (parts.empty() || parts.size() > words.size()) return false;
  if (std::search(words.begin(), words.end(), parts.begin(), parts.end()) != words.end()) return true;
  return prefix && parts.size() == 1 && phrase_starts_a_word(parts[0], words);
}

struct LabelEntry {
  std::string phrase;
  std::string kind;
  std::string role;
  std::vector<std::string> words;        // symbol_words of the phrase
  std::vector<std::string> index_words;  // its index words
};
// The pack's labels by phrase, then kind, then role (bytes).
std::vector<LabelEntry> labels_in_order(const Pack& pack);

// A word of the "context" and "implied" phrases that no other text of the
// pack writes outside them (condition_texts.cpp): "moon" of "on the moon"
// where the weight's example writes it only there. Written apart from every
// such phrase ("on the moon's surface"), it says what the phrase would
// have, in words no reading reads.
struct PhraseWord {
  std::string word;
  std::string normal;            // its normal form, which another form of it in a question has among its forms
  std::vector<size_t> contexts;  // the context terms whose phrase holds it, by their place
  std::vector<size_t> implied;   // the implied terms whose phrase holds it, by their place
};

// A phrase of the "unsupported", "sign" and "refine" tables with its words
// (symbol_words): a wording no reading reads. One of the last two tables
// counts as the start of a word too (`phrase_occurs`).
struct WordingPhrase {
  std::string phrase;
  std::vector<std::string> words;
  bool prefix = false;
};

// The pack's term tables and labels as the relation reader reads them,
// with the words of every phrase: read once for the pack's index, as every
// question is looked through for every phrase.
struct RelationTerms {
  TermTables tables;
  std::vector<WordingPhrase> wordings;  // "unsupported", then "sign", then "refine"
  std::vector<LabelEntry> labels;
  // Every word of the labels' phrases, normalised: the words that name a
  // quantity ("mass", "temperature"), never the thing it is of.
  WordSet label_words;
  std::vector<PhraseWord> bound_words;
  // Per word a label's words begin with, the labels that begin with it, by
  // their place in `labels`: a question is looked through for the labels it
  // writes word by word, and most of its words begin none.
  std::unordered_map<std::string, std::vector<size_t>> labels_by_first_word;

  // Whether the text is a phrase of the tables.
  bool holds_phrase(std::string_view text) const;
};
RelationTerms relation_terms_read(const Pack& pack);

// A wording that changes what a question asks of the model's capabilities
// in a way no reading reads, from the "meaning_changes" table of the pack's
// "terms": "simple interest" of a model whose interest always compounds, "3
// hours ago" of one whose growth runs forward. Any phrase of it found in the
// question doubts the readings of its capabilities (every reading when it
// names none), unless a negation stands within `negated_within` words
// before it ("without replacement") or the question writes one of
// `unless_stated` elsewhere (a result asked "in euros" of amounts in
// euros). With `after`, the phrase counts only right after one of those
// words, past any of `skip` ("from due north"); with `with_any_of`, only in
// a question that also writes one of those words ("after" a "discount").
struct MeaningChangeTerm {
  std::vector<std::vector<std::string>> phrases;  // the words of each phrase
  std::vector<std::string> named;                 // per phrase, the word its doubt names: its first as written
  std::vector<std::string> after;
  std::vector<std::string> skip;
  size_t negated_within = 0;
  std::vector<std::string> unless_stated;
  std::vector<std::string> with_any_of;
  std::vector<std::string> capabilities;  // keys
  // The hashes of the words a wording of the term begins with: its `after`
  // words, or without them the first word of each phrase. A question that
  // writes none of them holds no wording of the term.
  std::vector<size_t> opener_hashes;
};
// The table, in its order; an element or field of the wrong JSON type reads
// as empty, a phrase of no words never occurs.
std::vector<MeaningChangeTerm> meaning_changes_read(const Json& terms);

}  // namespace qo
