// The question read into one document; see question_document.h.
#include "ask/question/question_document.h"

#include <algorithm>

#include "ask/question/words_to_read.h"
#include "ask/tokens/lexicon.h"
#include "ask/words/asked_clause.h"
#include "ask/words/words.h"

namespace qo {

namespace {

bool is_exponent(std::span<const Token> tokens, size_t i) { return i > 0 && is_one_char(tokens[i - 1], '^'); }

// Every number but an exponent, with its unit, its percent sign and its
// context; a number inside the unit of one before it ("m^-2") is marked
// as such, and covers no unit of its own.
void read_numbers(QuestionDocument& doc) {
  const std::span<const Token> tokens = doc.tokens;
  size_t unit_covers = 0;  // the first token past the last unit read whole
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::List) doc.lists.push_back(i);
    if (tokens[i].kind != TokenKind::Number || is_exponent(tokens, i)) continue;
    QuestionNumber number{
        i, doc.units_after.at(i), i + 1 < tokens.size() && is_one_char(tokens[i + 1], '%'), false, {}};
    number.in_unit = i < unit_covers;
    if (!number.in_unit) unit_covers = i + 1 + number.unit_tokens();
    number.context = value_context_words(tokens, doc.ends, i, number.unit_tokens());
    doc.numbers.push_back(std::move(number));
  }
}

// The relation route's values: each number in no unit before it, its
// span its number and its unit. A value "stands in the sentence that asks"
// from that sentence's beginning to the asked clause's end.
std::vector<ValueSpan> story_values(const QuestionDocument& doc) {
  const std::pair<size_t, size_t> asked = {doc.sentence_begin(doc.asked_clause.first), doc.asked_clause.second};
  std::vector<ValueSpan> values;
  for (const QuestionNumber& number : doc.numbers) {
    if (number.in_unit) continue;
    const size_t i = number.position;
    ValueSpan value{i, i + 1 + number.unit_tokens()};
    value.bare = number.unit == nullptr;
    value.of_time = number.unit != nullptr && number.unit->unit.dim == base_dimension(kTimeDim);
    value.asked = asked.first <= i && i < asked.second;
    values.push_back(value);
  }
  return values;
}

// The question words that open the asked clause: its question verb, "how"
// with the word it asks by ("how much", "how far"), and the form of "be"
// after them ("what is", "how long is").
std::pair<size_t, size_t> question_words(const QuestionDocument& doc) {
  size_t end = doc.asked_clause.first;
  if (!doc.is_word(end) || !is_question_verb(doc.tokens[end].lower)) return {end, end};
  if (doc.written_as(end++, WordClass::AsksHow) && doc.written_as(end, WordClass::HowMuch | WordClass::Measure)) ++end;
  if (doc.written_as(end, WordClass::ChangeLink)) ++end;
  return {doc.asked_clause.first, end};
}

// Whether the particle at `i` is one of a task verb the lexicon holds with
// it, in its base form or its third person: "work out", "works out".
bool task_verb_particle(const QuestionDocument& doc, size_t i) {
  if (i == 0 || !doc.is_word(i - 1) || !doc.written_as(i, WordClass::Particle)) return false;
  constexpr WordClasses kTask = WordClass::TaskVerb | WordClass::QuestionVerb;
  const std::string phrase = doc.tokens[i - 1].lower + " " + doc.tokens[i].lower;
  return lexicon_classes(phrase).has(kTask) || !lexicon_third_person_base(phrase, kTask).empty();
}

void mark_shared(QuestionDocument& doc) {
  const auto [first, end] = question_words(doc);
  if (first < end) doc.marks.add(ReadRule::AskedQuestionWords, first, end);
  for (size_t i = 1; i < doc.tokens.size(); ++i) {
    if (task_verb_particle(doc, i)) doc.marks.add(ReadRule::TaskVerb, i, i + 1);
  }
  for (size_t i : doc.talk) doc.marks.add(ReadRule::Talk, i, i + 1);
}

}  // namespace

QuestionDocument::QuestionDocument(QuestionTokens read, const std::vector<WrittenExpr>& written)
    : QuestionTokens(std::move(read)) {
  asked_clause = read_asked_clause(tokens);
  further_asked = ask_further_asked_nouns(tokens, lower_classes, ends, asked_clause);
  read_numbers(*this);
  for (size_t i : ask_talk_before_task(tokens, written)) {
    if (token_words[i].classes.has(WordClass::TalkBeforeTask)) talk.push_back(i);
  }
  mark_shared(*this);
}

size_t QuestionDocument::sentence_begin(size_t i) const {
  size_t begin = std::min(i, tokens.size());
  while (begin > 0 && !ends.clause(begin - 1)) --begin;
  return begin;
}

std::vector<ContextWord> QuestionDocument::number_context(const QuestionNumber& number, size_t unit_tokens) const {
  if (unit_tokens == number.unit_tokens()) return number.context;
  return value_context_words(tokens, ends, number.position, unit_tokens);
}

const std::vector<size_t>& QuestionDocument::words_to_read() const {
  if (!words_to_read_) words_to_read_ = read_words_to_read(*this, asked_clause);
  return *words_to_read_;
}

const WordOwners& QuestionDocument::word_owners() const {
  if (!word_owners_) word_owners_.emplace(story(), words_to_read(), asked_clause);
  return *word_owners_;
}

const StoryPhrases& QuestionDocument::story() const {
  if (!story_) story_.emplace(*this, story_values(*this));
  return *story_;
}

}  // namespace qo
