// The pack's term tables and labels as the relation reader reads them, and
// the phrase test by which a table phrase is found in a question.
//
// The tables are the pack author's English; this module attaches no meaning
// to them beyond their shapes. A table or field that is missing or of the
// wrong JSON type reads as empty (or as the stated fallback), never as an
// error.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "ask/index/condition_texts.h"
#include "ask/index/term_tables.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"

namespace qo {

namespace {

// Null stands for a missing key, for terms that are no object and for a value of the other shape
// alike, so callers need one test and read each of these as an empty table. `object` picks the
// shape asked for: an object if true, an array if false.
const Json* table(const Json& terms, std::string_view key, bool object) {
  if (!terms.is_object()) return nullptr;
  const Json* found = terms.find(key);
  if (found == nullptr) return nullptr;
  if (object ? !found->is_object() : !found->is_array()) return nullptr;
  return found;
}

std::string string_field(const Json& element, std::string_view key, std::string fallback = "") {
  if (!element.is_object()) return fallback;
  const std::string* text = element.find_string(key);
  return text == nullptr ? fallback : *text;
}

// Elements that are no strings are dropped and the later ones move up, so a position in the result
// need not be the position in the JSON list.
std::vector<std::string> phrase_list(const Json& terms, std::string_view key) {
  std::vector<std::string> phrases;
  const Json* list = table(terms, key, false);
  if (list == nullptr) return phrases;
  for (const Json& element : list->items()) {
    if (element.is_string()) phrases.push_back(element.text());
  }
  return phrases;
}

// NaN marks a value that is missing, no number or not finite. It compares unequal even to itself,
// so a reader has to test it with std::isnan, not with ==.
double implied_value(const Json& element) {
  const Json* value = element.is_object() ? element.find("value") : nullptr;
  double x = 0;
  if (value == nullptr || !value->is_number() || !value->number_as_f64(x) || !std::isfinite(x))
    return std::numeric_limits<double>::quiet_NaN();
  return x;
}

}  // namespace

TermTables term_tables_read(const Json& terms) {
  TermTables tables;
  tables.unsupported = phrase_list(terms, "unsupported");
  tables.sign = phrase_list(terms, "sign");
  tables.refine = phrase_list(terms, "refine");
  if (const Json* context = table(terms, "context", false)) {
    for (const Json& element : context->items())
      tables.context.push_back({string_field(element, "phrase"), string_field(element, "tag")});
    for (ContextTerm& term : tables.context) term.words = symbol_words(term.phrase);
  }
  if (const Json* kind_tags = table(terms, "kind_tags", true)) {
    for (const auto& [kind, tag] : kind_tags->members())
      tables.kind_tags.push_back({kind, tag.is_string() ? tag.text() : std::string()});
  }
  if (const Json* role_tags = table(terms, "role_default_tags", false)) {
    // An element that is no string becomes an empty tag instead of being skipped, which keeps the
    // later tags at their positions: ["a", 5, "b"] reads as "a", "", "b".
    for (const Json& element : role_tags->items())
      tables.role_default_tags.push_back(element.is_string() ? element.text() : std::string());
  }
  if (const Json* implied = table(terms, "implied", false)) {
    for (const Json& element : implied->items()) {
      // An element of the wrong type still adds an entry, with empty texts, the role "plain" and a
      // NaN value.
      tables.implied.push_back({string_field(element, "phrase"), string_field(element, "kind"),
                                string_field(element, "role", "plain"), implied_value(element),
                                string_field(element, "unit")});
      tables.implied.back().words = symbol_words(tables.implied.back().phrase);
    }
  }
  return tables;
}

// A word equal to the head counts as started by it. A head below the shortest length matches
// nothing, not even an equal word.
bool phrase_starts_a_word(const std::string& head, std::span<const std::string> words) {
  if (head.size() < kShortestPrefixPhrase) return false;
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return w.starts_with(head); });
}

std::vector<LabelEntry> labels_in_order(const Pack& pack) {
  std::vector<LabelEntry> labels;
  for (const auto& [phrase, label] : pack.labels)
    labels.push_back({phrase, label.kind, label.role, symbol_words(phrase), index_words(phrase)});
  // Labels equal in phrase, kind and role keep the order in which the pack gives them.
  std::stable_sort(labels.begin(), labels.end(), [](const LabelEntry& a, const LabelEntry& b) {
    return std::tie(a.phrase, a.kind, a.role) < std::tie(b.phrase, b.kind, b.role);
  });
  return labels;
}

std::vector<MeaningChangeTerm> meaning_changes_read(const Json& terms) {
  std::vector<MeaningChangeTerm> table_read;
  const Json* list = table(terms, "meaning_changes", false);
  if (list == nullptr) return table_read;
  for (const Json& element : list->items()) {
    if (!element.is_object()) continue;
    MeaningChangeTerm term;
    for (const std::string& phrase : phrase_list(element, "phrases")) {
      term.phrases.push_back(symbol_words(phrase));
      // `named` runs parallel to `phrases` and holds the text before the first space, as written:
      // "rate of change" gives "rate". A phrase with no space is kept whole, since find then
      // returns npos.
      term.named.push_back(phrase.substr(0, phrase.find(' ')));
    }
    term.after = phrase_list(element, "after");
    term.skip = phrase_list(element, "skip");
    term.unless_stated = phrase_list(element, "unless_stated");
    term.with_any_of = phrase_list(element, "with_any_of");
    term.capabilities = phrase_list(element, "capabilities");
    const Json* within = element.find("negated_within");
    int64_t count = 0;
    // The sign is tested before the cast because a negative count would turn into a huge size_t. A
    // count that is absent, unreadable or not positive leaves the member's default.
    if (within != nullptr && within->is_number() && within->number_as_i64(count) && count > 0)
      term.negated_within = static_cast<size_t>(count);
    // The openers are the `after` words where there are any, and otherwise the first word of each
    // phrase. Two different words may share a hash, so a match only hints at the word, and it must
    // be computed with the same std::hash.
    for (const std::string& word : term.after) term.opener_hashes.push_back(std::hash<std::string>{}(word));
    for (const std::vector<std::string>& words : term.phrases) {
      if (term.after.empty() && !words.empty()) term.opener_hashes.push_back(std::hash<std::string>{}(words.front()));
    }
    table_read.push_back(std::move(term));
  }
  return table_read;
}

RelationTerms relation_terms_read(const Pack& pack) {
  RelationTerms terms{term_tables_read(pack.terms), {}, labels_in_order(pack), {}, {}, {}};
  for (size_t l = 0; l < terms.labels.size(); ++l) {
    const std::vector<std::string>& words = terms.labels[l].words;
    for (const std::string& word : words) terms.label_words.insert(ask_normalize_word(word));
    // The positions point into the sorted labels, so the labels must not be reordered afterwards.
    // The key is the word as symbol_words gives it, not the normalised form that label_words
    // holds. A label without words has no first word to file it under.
    if (!words.empty()) terms.labels_by_first_word[words.front()].push_back(l);
  }
  const auto add = [&terms](const std::vector<std::string>& phrases, bool prefix) {
    for (const std::string& phrase : phrases) terms.wordings.push_back({phrase, symbol_words(phrase), prefix});
  };
  add(terms.tables.unsupported, false);
  add(terms.tables.sign, true);
  add(terms.tables.refine, true);
  // This comes last because it is handed `terms` itself, by now with its tables, labels and
  // wordings filled.
  terms.bound_words = phrase_bound_words(pack, terms);
  return terms;
}

// The comparison is exact, with no normalising or prefix test, and it leaves out the labels'
// phrases.
bool RelationTerms::holds_phrase(std::string_view text) const {
  const auto is = [&](const auto& term) { return term.phrase == text; };
  return std::any_of(wordings.begin(), wordings.end(), is) ||
         std::any_of(tables.context.begin(), tables.context.end(), is) ||
         std::any_of(tables.implied.begin(), tables.implied.end(), is);
}

}  // namespace qo
