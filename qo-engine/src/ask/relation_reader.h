// The relation reader: a question in words read against the pack's
// relations, driven by the pack's term tables and labels.
//
// `read_with_terms` analyses the question once (its words, the wordings it
// cannot read, the situations it establishes, the numbers it states with
// their units, the asked quantity named by a label) and then reads each
// candidate relation from that analysis: which quantity is asked, which
// stated value goes to which given, which givens a wording implies and which
// are still needed. It holds no domain words of its own: every phrase comes
// from the pack. It never fails and keeps nothing between calls.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qo/ask/reader.h"

namespace qo {

// ---- Term tables and labels ----

struct ContextTerm {
  std::string phrase;
  std::string tag;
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

// Whether a phrase's words (`symbol_words` of it) occur as a run in `words`;
// with `prefix`, a one-word phrase of 6 bytes or more also occurs as the
// start of a word.
bool phrase_occurs(const std::vector<std::string>& parts, const std::vector<std::string>& words, bool prefix = false);

struct LabelEntry {
  std::string phrase;
  std::string kind;
  std::string role;
  std::vector<std::string> words;        // symbol_words of the phrase
  std::vector<std::string> index_words;  // its index words
};
// The pack's labels by phrase, then kind, then role (bytes).
std::vector<LabelEntry> labels_in_order(const Pack& pack);

// The pack's term tables and labels as the relation reader reads them,
// with the words of every phrase: read once for the pack's index.
struct RelationTerms {
  TermTables tables;
  std::unordered_map<std::string, std::vector<std::string>> phrase_words;
  std::vector<LabelEntry> labels;

  // The words of a phrase of the tables.
  const std::vector<std::string>& words(const std::string& phrase) const;
};
RelationTerms relation_terms_read(const Pack& pack);

// ---- The question analysis ----

struct StatedValue {
  std::string text;  // "3 kg", or the number as written
  std::vector<ContextWord> context;
  DimVector dimension;
};

struct AskedLabel {
  std::optional<std::string> kind;
  std::optional<std::string> role;
  std::vector<std::string> words;
};

struct QuestionAnalysis {
  std::vector<std::string> question_words;
  std::vector<std::string> remarks;
  WordSet situations;
  std::vector<StatedValue> stated;
  std::vector<std::string> asked_list;
  WordSet asked_set;
  AskedLabel label;
  std::vector<std::string> leftover;                // sorted
  const RelationTerms* terms = nullptr;             // the pack's, from its index
  const std::vector<LabelEntry>* labels = nullptr;  // in label order
};

QuestionAnalysis analyse_question(const Pack& pack, const AskIndex& index, std::span<const Token> tokens);

// One relation read from the analysis, or none.
// `relation` is the position of the relation in the pack's relations.
std::optional<Reading> read_relation(size_t relation, float score, const QuestionAnalysis& analysis, const Pack& pack,
                                     const AskIndex& index);

struct RelationReadings {
  std::vector<Reading> readings;
  std::vector<std::string> remarks;
};
RelationReadings read_with_terms(const Pack& pack, const AskIndex& index, std::span<const Token> tokens,
                                 const std::vector<Candidate>& candidates);

// Keeps only the readings of relations.
void readings_keep_relations(std::vector<Reading>& readings, const std::vector<Relation>& relations);

}  // namespace qo
