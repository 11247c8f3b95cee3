// The pack's term tables and labels, read once for its index
// (term_tables.cpp): the phrases the relation reader reads questions by.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ask/tokens/tokens.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"

namespace qo {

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

}  // namespace qo
