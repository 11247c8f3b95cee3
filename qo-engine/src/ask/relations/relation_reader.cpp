// The relation reader's first stage: the analysis of the question that every
// relation shares, and the loop over the candidate relations (the reading of
// one relation is in relation_reading.cpp).
//
// The analysis runs once per question. The remarks it makes are the
// reader's only account of what it could not read; a relation that cannot be
// read leaves no trace.
#include <algorithm>
#include <cmath>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/index/search.h"
#include "ask/index/term_tables.h"
#include "ask/question/reading.h"
#include "ask/relations/relation_reader.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/value_context.h"
#include "ask/words/words.h"

namespace qo {

namespace {

constexpr size_t kMaxCandidates = 40;

void remark_wordings(QuestionAnalysis& a) {
  for (const WordingPhrase& wording : a.terms->wordings) {
    if (phrase_occurs(wording.words, a.question_words, wording.prefix))
      a.remarks.push_back(doubt(DoubtId::WordingNotRead, {wording.phrase}));
  }
}

void situations_from_context(QuestionAnalysis& a) {
  const std::vector<ContextTerm>& context = a.terms->tables.context;
  for (size_t k = 0; k < context.size(); ++k) {
    if (!phrase_occurs(context[k].words, a.question_words)) continue;
    a.situations.insert(context[k].tag);
    a.contexts.push_back({k, a.doc->phrase_tokens(context[k].words)});
  }
}

// A value the pack gives as no finite number is no value at all.
void read_implied(QuestionAnalysis& a) {
  const std::vector<ImpliedTerm>& implied = a.terms->tables.implied;
  for (size_t k = 0; k < implied.size(); ++k) {
    if (std::isfinite(implied[k].value) && phrase_occurs(implied[k].words, a.question_words))
      a.implied.push_back({k, a.doc->phrase_tokens(implied[k].words)});
  }
}

// Whether the word names a quantity, and so no thing a value is said of:
// a label's word, but an owner of the model's quantities that heads the
// value's clause ("a sound travels at 1500 m/s").
bool names_quantity(const QuestionAnalysis& a, const AskIndex& index, const std::string& normal,
                    ValueThingShape shape) {
  if (!a.terms->label_words.contains(normal)) return false;
  return shape != ValueThingShape::Subject || !index.owner_words().contains(normal);
}

// The thing the value at `v` is said of: the words of its first place
// that name a thing.
void read_value_thing(QuestionAnalysis& a, const AskIndex& index, const StoryPhrases& phrases, size_t v,
                      StatedValue& value) {
  for (const ValueThing& place : things_of_value(phrases.value_things(), v)) {
    for (std::string_view written : phrases.thing_words().of(place.first, place.end)) {
      std::string normal = ask_normalize_word(written);
      if (names_quantity(a, index, normal, place.shape)) continue;
      value.thing.push_back(std::move(normal));
      value.thing_written += (value.thing_written.empty() ? "" : " ") + std::string(written);
    }
    if (!value.thing.empty()) return;
  }
}

// The values the question states, each a number with the unit written
// after it, as the document's story reads them: a number inside another's
// unit is that value's, and a percent sign or a scale word is read as no
// part of a value. A list states no value a relation reads.
void read_stated_values(QuestionAnalysis& a, const AskIndex& index, const QuestionDocument& doc) {
  const std::span<const Token> tokens = doc.tokens;
  for (size_t k = 0; k < doc.lists.size(); ++k) a.remarks.push_back(doubt(DoubtId::ListOfValues));
  const StoryPhrases& phrases = doc.story();
  auto span = phrases.values().begin();
  for (const QuestionNumber& number : doc.numbers) {
    if (number.in_unit) continue;
    const size_t i = number.position;
    StatedValue value{tokens[i].text, number.context, DimVector{}, *span++};
    if (number.unit != nullptr) {
      value.text = tokens[i].text + " " + number.unit->text;
      value.dimension = number.unit->unit.dim;
    }
    read_value_thing(a, index, phrases, a.stated.size(), value);
    a.stated.push_back(std::move(value));
  }
}

void situations_from_kinds(QuestionAnalysis& a, const Pack& pack) {
  for (const KindTag& entry : a.terms->tables.kind_tags) {
    const QuantityKind* kind = pack_kind(pack, entry.kind);
    if (kind == nullptr || dim_is_dimensionless(kind->dim)) continue;
    const bool stated = std::any_of(a.stated.begin(), a.stated.end(),
                                    [&](const StatedValue& v) { return dim_equal(v.dimension, kind->dim); });
    if (stated) a.situations.insert(entry.tag);
  }
}

void remark_role_wordings(QuestionAnalysis& a) {
  for (const std::string& tag : a.terms->tables.role_default_tags) {
    if (a.situations.contains(tag)) a.remarks.push_back(doubt(DoubtId::StateWording));
  }
}

void read_asked(QuestionAnalysis& a, std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause) {
  const size_t start = asked_clause.first;
  if (word_of_class_at(tokens, start, WordClass::AsksHow)) a.asked_list.push_back(tokens[start].lower);
  for (const std::string& word : read_asked_words(tokens, asked_clause)) {
    for (std::string_view part : ask_split_dashes(word)) {
      if (!part.empty()) a.asked_list.emplace_back(part);
    }
  }
  for (const std::string& word : a.asked_list) {
    std::string normal = ask_normalize_word(word);
    if (!is_search_stop_word(normal)) a.asked_set.insert(std::move(normal));
  }
}

// The asked head words stop before a preposition, so a label that writes
// one ("heat of combustion", "change in speed") is asked where the asked
// clause writes it whole from one of its head words; else "heat" alone
// would name the heat released.
bool label_runs_past_head(const LabelEntry& label, const QuestionAnalysis& a, const QuestionDocument& doc) {
  if (label.words.size() < 2 ||
      std::find(a.asked_list.begin(), a.asked_list.end(), label.words.front()) == a.asked_list.end())
    return false;
  const auto [first, end] = doc.asked_clause;
  const std::vector<std::pair<size_t, size_t>> spans = doc.phrase_tokens(label.words);
  return std::any_of(spans.begin(), spans.end(),
                     [&](const std::pair<size_t, size_t>& span) { return first <= span.first && span.second <= end; });
}

// The longest label phrase among the asked words names the asked quantity;
// two equally long phrases naming different quantities name none.
void find_asked_label(QuestionAnalysis& a, const QuestionDocument& doc) {
  size_t best_length = 0;
  const LabelEntry* best = nullptr;
  bool tie = false;
  for (const LabelEntry& label : *a.labels) {
    const std::vector<std::string>& words = label.words;
    if (words.size() < best_length) continue;
    if (!phrase_occurs(words, a.asked_list) && !label_runs_past_head(label, a, doc)) continue;
    if (words.size() > best_length) {
      best_length = words.size();
      best = &label;
      a.label.words = words;
      tie = false;
    } else if (label.kind != best->kind || label.role != best->role) {
      tie = true;
    }
  }
  if (best == nullptr || tie) return;
  a.label.kind = best->kind;
  a.label.role = best->role;
}

// Where the asked clause writes the asked label: the sentence that asks,
// from its beginning, as the asked words are read.
void find_label_tokens(QuestionAnalysis& a, const QuestionDocument& doc) {
  if (!a.label.kind) return;
  const size_t begin = doc.sentence_begin(doc.asked_clause.first);
  for (const std::pair<size_t, size_t>& span : doc.phrase_tokens(a.label.words)) {
    if (begin <= span.first && span.second <= doc.asked_clause.second) a.label_tokens.push_back(span);
  }
}

}  // namespace

QuestionAnalysis analyse_question(const Pack& pack, const AskIndex& index, const QuestionDocument& doc,
                                  std::span<const size_t> story_subjects) {
  QuestionAnalysis a;
  a.doc = &doc;
  a.terms = &index.relation_terms();
  a.labels = &a.terms->labels;
  a.question_words = doc.words;
  remark_wordings(a);
  situations_from_context(a);
  read_implied(a);
  read_stated_values(a, index, doc);
  a.names_subject = !story_subjects.empty();
  situations_from_kinds(a, pack);
  remark_role_wordings(a);
  read_asked(a, doc.tokens, doc.asked_clause);
  find_asked_label(a, doc);
  find_label_tokens(a, doc);
  a.facts = read_story_facts({doc, pack, index, a, story_subjects});
  return a;
}

RelationReadings read_with_terms(const Pack& pack, const AskIndex& index, const QuestionDocument& doc,
                                 const std::vector<Candidate>& candidates, std::span<const size_t> story_subjects) {
  QuestionAnalysis analysis = analyse_question(pack, index, doc, story_subjects);
  RelationReadings out;
  out.known_nouns = TokenMarks(doc.tokens.size());
  for (size_t i = 0; i < candidates.size() && i < kMaxCandidates; ++i) {
    if (!analysis.label.kind) break;
    const std::optional<size_t> relation = index.entry_relation(candidates[i].entry);
    if (!relation) continue;
    if (auto reading = read_relation(*relation, candidates[i].score, analysis, pack, index))
      out.readings.push_back(std::move(*reading));
  }
  if (!analysis.label.kind) analysis.remarks.push_back(doubt(DoubtId::RelationAskedUnnamed));
  out.remarks = std::move(analysis.remarks);
  for (const StoryThing& thing : analysis.facts.things) {
    if (thing.known) out.known_nouns.mark(thing.noun - thing.modifiers, thing.noun + 1);
  }
  out.assumed_away = std::move(analysis.facts.conditions.assumed_away);
  return out;
}

void readings_keep_relations(std::vector<Reading>& readings, const std::vector<Relation>& relations) {
  std::erase_if(readings, [&](const Reading& r) { return pack_find_procedure(relations, r.key) == nullptr; });
}

}  // namespace qo
