// The question-wide steps; see question_steps.h.
#include "ask/question_steps.h"

#include <algorithm>

#include "ask/doubts/doubts.h"
#include "ask/expressions/expression.h"
#include "ask/procedure/procreader.h"
#include "ask/tokens/marks.h"
#include "ask/words/words.h"

namespace qo {

namespace {

// What the question writes that no reading reads: the doubt it leaves every
// reading with, or none.
using UnreadWriting = std::optional<Doubt> (*)(const WholeQuestion&);

// A step on the question's readings, once they are sorted.
using QuestionStep = void (*)(const WholeQuestion&, std::vector<Reading>&);

void add_to_every_reading(std::vector<Reading>& readings, const Doubt& found) {
  for (Reading& r : readings) r.doubts.push_back(found);
}

// A doubt on what the question writes, which no reading reads: every reading
// is without it.
template <UnreadWriting find>
void doubt_every_reading(const WholeQuestion& w, std::vector<Reading>& readings) {
  if (const std::optional<Doubt> found = find(w)) add_to_every_reading(readings, *found);
}

// The doubt naming what a rule found, or none where it found nothing.
std::optional<Doubt> doubt_naming(DoubtId id, const std::optional<std::string>& found) {
  if (!found) return std::nullopt;
  return doubt(id, {*found});
}

std::optional<Doubt> doubt_naming(DoubtId id, const std::optional<UnreadRelation>& found) {
  if (!found) return std::nullopt;
  return doubt(id, {found->link, found->expression});
}

// An expression that applies a function the reader does not read is read
// by no capability: every reading of the question is incomplete.
std::optional<Doubt> unread_function(const WholeQuestion& w) {
  const AskIndex& index = w.index;
  return doubt_naming(DoubtId::FunctionNotRead,
                      expr_unread_function(w.tokens, w.read->lower_classes, index.call_words(), index.idf()));
}

// A mark no reading reads ("≠", "±", "∛") leaves every reading without it.
std::optional<Doubt> unread_mark(const WholeQuestion& w) {
  return doubt_naming(DoubtId::MarkNotRead, ask_unread_mark(w.tokens, w.index.marks()));
}

// A prime mark after a value ("f(2)'", "30'", "8'") is a derivative, a
// minute or a foot that no reading reads: every reading is without it.
std::optional<Doubt> prime_mark(const WholeQuestion& w) {
  const std::optional<PrimeMark> prime = ask_prime_mark(w.tokens);
  if (!prime) return std::nullopt;
  return doubt(DoubtId::PrimeMarkNotRead, {prime->mark, prime->after});
}

// A root written bare before a term that goes on ("√2x") may cover the
// factor after it or the whole term, and no reading can tell which.
std::optional<Doubt> unclear_root(const WholeQuestion& w) {
  return doubt_naming(DoubtId::RootReachUnclear, expr_unclear_root(w.tokens));
}

// A bracket or a bar without its partner leaves where an expression reaches
// unwritten: every reading would answer the part before it alone.
std::optional<Doubt> unmatched_bracket(const WholeQuestion& w) {
  return doubt_naming(DoubtId::BracketUnmatched, expr_unmatched_bracket(w.tokens));
}

// An expression related by words or marks to a value no expression reads
// with it ("x^2 - 5x + 6 is x") is read by no reading as the relation it
// writes: every reading would answer one side of it.
std::optional<Doubt> unread_relation(const WholeQuestion& w) {
  return doubt_naming(DoubtId::RelationNotRead, expr_unread_relation(w.tokens, w.exprs));
}

// Whether the reading reads the question's word at `word` as one that sets
// aside what its relation assumes away: "negligible" of "with negligible
// heat loss", "no" of "with no heat loss", of a melting that assumes no
// heat loss.
bool reads_setting_aside(const WholeQuestion& w, const Reading& r, size_t word) {
  if (w.assumed_away.empty()) return false;
  const std::optional<size_t> relation = w.index.relation_position(r.key);
  return relation && sets_aside_assumed(w.assumed_away, *relation, word);
}

// The unknown words that are words to read, in order.
std::vector<size_t> unknown_to_read(const QuestionDocument& doc, std::span<const UnknownWord> unknown) {
  const std::vector<size_t>& to_read = doc.words_to_read();
  std::vector<size_t> words;
  for (const UnknownWord& word : unknown) {
    if (std::binary_search(to_read.begin(), to_read.end(), word.position)) words.push_back(word.position);
  }
  return words;
}

// A word the reader knows nowhere leaves every reading without it; a letter
// the capability names is its own, a relation reads the quantities of the
// thing a story's noun names ("a 3 kg rock"), whatever that noun is, and a
// word that sets aside what it assumes away. A word to read that a rule of
// the reading applies is read ("stretched" of "is stretched 0.1 m", by the
// extension it is placed into).
void doubt_unknown_words(const WholeQuestion& w, std::vector<Reading>& readings) {
  const WholeQuestion& q = w;
  const std::vector<UnknownWord> unknown = ask_unknown_words(q.index, *q.read, q.exprs, q.story_subjects);
  if (unknown.empty()) return;
  auto story_noun = [&](const UnknownWord& word) { return w.story_nouns.marked(word.position); };
  const std::vector<size_t> to_read = unknown_to_read(*q.read, unknown);
  for (Reading& r : readings) {
    const bool relation = pack_find_procedure(q.pack.relations, r.key) != nullptr;
    const MarksOfWords marks = marks_of_words(to_read, q.read->marks, r.marks);
    const auto applied = [&](const UnknownWord& word) {
      const auto at = std::lower_bound(to_read.begin(), to_read.end(), word.position);
      return at != to_read.end() && *at == word.position && marks.applied[static_cast<size_t>(at - to_read.begin())];
    };
    for (const UnknownWord& word : unknown) {
      if (relation && story_noun(word)) continue;
      if (reads_setting_aside(w, r, q.read->words_from[word.position])) continue;
      if (capability_names_word(q.pack, q.index, r.key, q.tokens[word.position]) || applied(word)) continue;
      r.doubts.push_back(doubt(DoubtId::WordUnknown, {word.text}));
      break;
    }
  }
}

// Dots after a number say that its digits go on ("0.111...", "0.3..."),
// which no reading reads: every reading is without them.
std::optional<Doubt> dots_after_number(const WholeQuestion& w) {
  const std::span<const Token> tokens = w.tokens;
  const TokenEnds& ends = w.read->ends;
  for (size_t i = 1; i < tokens.size(); ++i) {
    if (ends.number_dots(i) && !ends.number_dots(i - 1)) return doubt(DoubtId::DotsAfterNumber, {tokens[i - 1].text});
  }
  return std::nullopt;
}

// An expression the grammar gave up on leaves every reading in doubt.
std::optional<Doubt> expression_too_involved(const WholeQuestion& w) {
  if (!w.expression_spent) return std::nullopt;
  return doubt(DoubtId::ExpressionTooInvolved);
}

void add_model_meaning_doubts(const WholeQuestion& q, std::vector<Reading>& readings) {
  const std::vector<MeaningChangeFound> found = ask_model_meaning_changes(q.index.meaning_changes(), *q.read);
  if (found.empty()) return;
  for (Reading& r : readings) {
    auto applies = [&](const MeaningChangeFound& m) { return meaning_change_applies(*m.term, r.key); };
    if (auto first = std::find_if(found.begin(), found.end(), applies); first != found.end())
      r.doubts.push_back(doubt(DoubtId::ModelMeaningChange, {first->word}));
  }
}

// A word that changes what the question asks in a way no reading reads
// makes every reading incomplete, as a negation word does, and a wording
// the model lists makes the readings of its capabilities so (one such word
// is said); a question that keeps to the real numbers does so for the
// readings whose results may be complex.
void doubt_meaning_changes(const WholeQuestion& w, std::vector<Reading>& readings) {
  const WholeQuestion& q = w;
  if (auto word = ask_meaning_change(*q.read)) {
    add_to_every_reading(readings, doubt(DoubtId::MeaningChange, {*word}));
  } else {
    add_model_meaning_doubts(q, readings);
  }
  for (Reading& r : readings) {
    const std::optional<size_t> procedure = q.index.procedure_position(r.key);
    const auto word = procedure ? percent_naming_result(q.tokens, q.pack.procedures[*procedure]) : std::nullopt;
    if (word) r.doubts.push_back(doubt(DoubtId::PercentNamesResult, {*word}));
  }
  const std::optional<std::string> real = ask_real_restriction(*q.read);
  if (!real) return;
  for (Reading& r : readings) {
    const std::optional<size_t> procedure = q.index.procedure_position(r.key);
    if (procedure && procedure_may_give_complex(q.pack.procedures[*procedure]))
      r.doubts.push_back(doubt(DoubtId::RealRestriction, {*real}));
  }
}

// A word that turns what is asked round ("not", "except", "clockwise") asks
// what no reading answers, but where it sets aside what a relation assumes
// away ("with no heat loss" of a melting that assumes no heat loss): that
// relation's readings read it.
void doubt_negations(const WholeQuestion& w, std::vector<Reading>& readings) {
  const std::vector<std::string>& words = w.read->words;
  std::vector<size_t> negations;
  for (size_t k = 0; k < words.size(); ++k) {
    if (w.read->word_classes[k].has(kNegationClasses)) negations.push_back(k);
  }
  if (negations.empty()) return;
  for (Reading& r : readings) {
    const auto unread =
        std::find_if(negations.begin(), negations.end(), [&](size_t k) { return !reads_setting_aside(w, r, k); });
    if (unread != negations.end()) {
      r.doubts.push_back(doubt(DoubtId::Negation, {words[*unread]}));
      continue;
    }
    for (size_t k : negations) {
      const size_t token = w.read->token_of_word(k);
      r.marks.add(ReadRule::SetAsideNegation, token, token + 1);
    }
  }
}

// Relations written with no separator between them whose side between the
// signs may end at more than one place ("= 13 x 4x + 5y = 23"), and a
// quotient whose divisor may be one factor or the product written close
// after it ("x/2x"), are read one way by the grammar, and the question says
// no one of them.
std::optional<Doubt> read_two_ways(const WholeQuestion& w) {
  const auto two_ways = [](const WrittenExpr& e) { return e.split_unsaid || e.division_unsaid; };
  if (std::none_of(w.exprs.begin(), w.exprs.end(), two_ways)) return std::nullopt;
  return doubt(DoubtId::ExpressionReadTwoWays);
}

// A relation sign with nothing after it, after a side in a letter or a
// relation stated before ("solve 4x + 1 =", "x + y = 10, x - y ="), leaves
// out the side an equation needs: every reading would answer without it.
std::optional<Doubt> one_sided_relation(const WholeQuestion& w) {
  return doubt_naming(DoubtId::RelationOneSided, expr_one_sided_relation(w.tokens, w.read->ends, w.exprs));
}

// A sign, a separator or a joining word after a value with nothing after it
// ("solve 2x + 3 = 11 -", "the ratio 3:5:", "the ratio 3:5 and") may have
// had a term cut off: every reading would answer without it.
std::optional<Doubt> one_sided_mark(const WholeQuestion& w) {
  const std::optional<OneSidedMark> mark =
      expr_one_sided_mark(w.tokens, w.read->lower_classes, w.read->ends, w.exprs, w.read->units_after);
  if (!mark) return std::nullopt;
  return doubt(DoubtId::MarkOneSided, {mark->mark, mark->before});
}

// A word standing inside an expression ("(x pls 4)", "2x + 3 = kindly x")
// cuts it into pieces that the readings read apart: every reading would
// answer with a term or a sign dropped.
std::optional<Doubt> word_inside(const WholeQuestion& w) {
  const std::optional<WordInside> inside = expr_word_inside(w.tokens, w.exprs, w.read->units_after);
  if (!inside) return std::nullopt;
  return doubt(DoubtId::WordInsideExpression, {inside->word, inside->expression});
}

// A word that can change what is asked (words_to_read.h) that no rule of
// the reading applied or doubted, nor any rule every reading shares: the
// reading answers as if it were not written. The first such word is named;
// a word a rule doubts is named by that rule's doubt alone.
void doubt_unread_words(const WholeQuestion& w, std::vector<Reading>& readings) {
  const std::vector<size_t>& to_read = w.read->words_to_read();
  const MarksOfWords shared = marks_of_words(to_read, w.read->marks, ReadMarks());
  std::vector<size_t> words;
  for (size_t k = 0; k < to_read.size(); ++k) {
    if (shared.applied[k] == nullptr) words.push_back(to_read[k]);
  }
  if (words.empty()) return;
  for (Reading& r : readings) {
    const MarksOfWords marks = marks_of_words(words, ReadMarks(), r.marks);
    for (size_t k = 0; k < words.size(); ++k) {
      if (marks.applied[k] != nullptr || marks.doubted[k]) continue;
      r.doubts.push_back(doubt(DoubtId::WordUnread, {w.tokens[words[k]].text}));
      break;
    }
  }
}

// The question-wide steps, in order: a reading's doubts are reported in the
// order its steps raise them. The last reads what every other step and the
// readings' own marked as read.
constexpr QuestionStep kQuestionSteps[] = {doubt_every_reading<unread_function>,
                                           doubt_every_reading<unread_mark>,
                                           doubt_every_reading<prime_mark>,
                                           doubt_every_reading<unclear_root>,
                                           doubt_every_reading<unmatched_bracket>,
                                           doubt_every_reading<unread_relation>,
                                           doubt_unknown_words,
                                           doubt_every_reading<dots_after_number>,
                                           doubt_every_reading<expression_too_involved>,
                                           doubt_meaning_changes,
                                           doubt_negations,
                                           doubt_every_reading<read_two_ways>,
                                           doubt_every_reading<one_sided_relation>,
                                           doubt_every_reading<one_sided_mark>,
                                           doubt_every_reading<word_inside>,
                                           doubt_unread_words};

}  // namespace

// No step makes or drops a reading: with none, there is nothing to doubt and
// nothing needs to be looked for.
void read_question_wide(const WholeQuestion& w, std::vector<Reading>& readings) {
  if (readings.empty()) return;
  for (QuestionStep step : kQuestionSteps) step(w, readings);
}

}  // namespace qo
