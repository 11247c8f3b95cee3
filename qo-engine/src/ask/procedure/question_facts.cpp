// What a question's tokens say whatever procedure reads them, read once
// per question (question_facts.h). The facts the steps find are read by
// the steps' own functions; what is made here is what only the facts need:
// the question's words sorted for the stem test, and the tokens every
// reading's ledger reads apart.
#include <algorithm>

#include "ask/expressions/expression.h"
#include "ask/index/index.h"
#include "ask/procedure/ledger.h"
#include "ask/procedure/question_facts.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/asked_writing.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// The first stem's length of bytes of a word at least that long, most
// significant first: words that begin alike have equal heads.
static_assert(kStemLength <= sizeof(uint32_t), "a stem's bytes fit a word head");
uint32_t word_head(std::string_view word) {
  uint32_t head = 0;
  for (size_t i = 0; i < kStemLength; ++i) head = head << 8 | static_cast<unsigned char>(word[i]);
  return head;
}

void sort_long_words(QuestionFacts& q) {
  for (const std::string& w : q.normalized_words) {
    if (w.size() >= kStemLength) q.long_words.push_back(w);
  }
  std::sort(q.long_words.begin(), q.long_words.end(),
            [](const std::string& a, const std::string& b) { return word_head(a) < word_head(b); });
  for (const std::string& w : q.long_words) q.long_word_heads.push_back(word_head(w));
}

}  // namespace

bool question_says_stem(const QuestionFacts& question, const std::string& word) {
  // Two different words share a stem only when both are at least a stem
  // long and begin with the same stem, and a word equals only a word that
  // begins as it does: a word that long is compared with those alone.
  if (word.size() < kStemLength) return question.normalized_words.contains(word);
  const uint32_t head = word_head(word);
  const auto& heads = question.long_word_heads;
  for (auto h = std::lower_bound(heads.begin(), heads.end(), head); h != heads.end() && *h == head; ++h) {
    if (same_word_stem(question.long_words[static_cast<size_t>(h - heads.begin())], word)) return true;
  }
  return false;
}

namespace {

void read_written_or_unit(QuestionFacts& q) {
  q.written_or_unit.assign(q.tokens.size(), false);
  for (const WrittenExpr& e : q.written) {
    for (size_t i = e.begin; i < e.end && i < q.tokens.size(); ++i) q.written_or_unit[i] = true;
  }
  for (const StatedNumber& n : q.numbers) {
    for (size_t i = n.position + 1; i < n.end && i < q.tokens.size(); ++i) q.written_or_unit[i] = true;
  }
}

void read_lists(QuestionFacts& q) {
  for (size_t i = 0; i < q.tokens.size(); ++i) {
    if (q.tokens[i].kind != TokenKind::List) continue;
    std::optional<Json> list = ask_parse_list(q.tokens[i].text);
    q.list_values.emplace_back(i, list ? std::make_shared<const Json>(std::move(*list)) : nullptr);
  }
}

// The words the written expressions write, and per token whether its text
// is one of them; sorted, so that a long expression is not searched once
// for every token.
void read_expression_words(QuestionFacts& q) {
  std::vector<std::string_view> words;
  for (const WrittenExpr& e : q.written) {
    for (size_t i = e.begin; i < e.end && i < q.tokens.size(); ++i) {
      if (q.tokens[i].kind == TokenKind::Word) words.push_back(q.tokens[i].text);
    }
  }
  q.expression_words.assign(q.tokens.size(), false);
  if (words.empty()) return;
  std::sort(words.begin(), words.end());
  for (size_t i = 0; i < q.tokens.size(); ++i)
    q.expression_words[i] = std::binary_search(words.begin(), words.end(), std::string_view(q.tokens[i].text));
}

// The letter of a vertex after an angle's noun ("the angle at C", "the
// angle of B"), outside the written expressions.
std::optional<std::string> vertex_letter_asked(const QuestionFacts& q) {
  const auto [start, end] = q.asked_span;
  for (size_t i = std::max<size_t>(start, 2); i < end && i < q.tokens.size(); ++i) {
    if (q.tokens[i].kind != TokenKind::Word || text_length(q.tokens[i].text) != 1 || q.written_or_unit[i]) continue;
    if (q.read.written_as(i - 1, WordClass::VertexLead) && q.read.written_as(i - 2, WordClass::AngleNoun))
      return q.tokens[i].lower;
  }
  return std::nullopt;
}

void read_expression_letters(QuestionFacts& q) {
  for (const WrittenExpr& e : q.written) {
    for (size_t i = e.begin; i < e.end && i < q.tokens.size(); ++i) {
      if (q.tokens[i].kind == TokenKind::Word && text_length(q.tokens[i].text) == 1)
        q.expression_letters.push_back(q.tokens[i].lower);
    }
  }
  std::sort(q.expression_letters.begin(), q.expression_letters.end());
  dedup_strings(q.expression_letters);
}

// The words of the asked span outside the written expressions and the
// values' units, lower case, but stop words that are no letter: what a
// task names besides what it is given ("the triangle", "completely", "to
// radians", "for y").
std::vector<std::string> words_outside_values(const QuestionFacts& q) {
  std::vector<std::string> words;
  for (size_t i = q.asked_span.first; i < q.asked_span.second && i < q.tokens.size(); ++i) {
    if (q.tokens[i].kind != TokenKind::Word || q.written_or_unit[i]) continue;
    if (q.word(i).stop_word && text_length(q.tokens[i].text) > 1) continue;
    words.push_back(q.word(i).written);
  }
  return words;
}

// The tokens past the verb that asks: the task verb's to the end of its
// clause where the task asks ("In triangle ABC, ... Solve the triangle."),
// else the question verb's, or that of a verb that wants, which opens the
// asked clause as a question verb does ("Need the distance between ..."),
// else the asked clause.
std::pair<size_t, size_t> read_asked_span(const QuestionFacts& q) {
  const auto [start, end] = q.asked_clause;
  if (q.asked_by_task) return {*q.task_verb + 1, next_clause_end(q.tokens, *q.task_verb + 1)};
  if (q.question_verb || q.read.written_as(start, WordClass::Wants)) return {start + 1, end};
  return q.asked_clause;
}

// "Solve ... and find y", "solve ..., determine y": a verb that asks for a
// value, joined after the task's object in its sentence, asks anew as one
// in a later sentence does. "which" and "what" there tell of the object
// ("factor x^2 - 5x + 6, which is a quadratic").
bool asks_anew_after_task(const QuestionDocument& read, size_t verb, size_t task) {
  if (verb <= task + 1 || !read.written_as(verb, WordClass::AsksValue) ||
      read.written_as(verb, WordClass::Question | WordClass::Relative))
    return false;
  return read.written_as(verb - 1, WordClass::Joining) || is_one_char(read.tokens[verb - 1], ',');
}

NamingWords read_naming(const QuestionFacts& q) {
  std::vector<std::string> words = q.asked_by_task ? words_outside_values(q) : q.asked_words;
  if (std::optional<std::string> letter = vertex_letter_asked(q)) words.push_back(std::move(*letter));
  return read_naming_words(q.tokens, q.asked_clause, words, q.expression_letters);
}

void read_asked_letters(QuestionFacts& q) {
  for (size_t i = q.asked_span.first; i < q.asked_span.second && i < q.tokens.size(); ++i) {
    if (q.tokens[i].kind == TokenKind::Word && text_length(q.tokens[i].text) == 1 && !q.written_or_unit[i] &&
        !letter_names_value_after(q.tokens, i, q.written))
      q.asked_letters.push_back(i);
  }
}

std::vector<AskedContentWord> asked_content_words(const QuestionFacts& q, const std::vector<std::string>& words) {
  std::vector<AskedContentWord> read;
  for (const std::string& word : words) {
    AskedContentWord w{ask_normalize_word(word), {}, q.is_expression_letter(word)};
    for (size_t i = 0; i < q.tokens.size(); ++i) {
      if (q.tokens[i].kind == TokenKind::Word && q.word(i).written == word) w.tokens.push_back(i);
    }
    read.push_back(std::move(w));
  }
  return read;
}

// Where the asked noun ends: past the last head word of the asked content,
// the end of the asked span where no head word is found there.
size_t asked_noun_end(const QuestionFacts& q) {
  const auto [first, last] = q.asked_span;
  if (q.asked_content.head.empty()) return first;
  const std::string& noun = q.asked_content.head.back();
  for (size_t i = first; i < last && i < q.tokens.size(); ++i) {
    if (q.tokens[i].kind == TokenKind::Word && q.word(i).written == noun) return i + 1;
  }
  return last;
}

// A figure named by its vertices ("ABC"), which no text writes as a word.
bool vertex_name(const Token& t) {
  return t.text.size() >= 2 && t.text.size() <= 4 &&
         std::all_of(t.text.begin(), t.text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The lexicon reads these wherever they stand: plain words, talk and
// politeness, a "how" question's measure word, a number in words.
constexpr WordClasses kReadAnywhere = WordClass::StopWord | WordClass::Function | WordClass::DataNoun |
                                      WordClass::Filler | WordClass::Talk | WordClass::Politeness | WordClass::HowMuch |
                                      WordClass::Number | WordClass::Hedge;

bool pack_writes(const AskIndex& index, const std::vector<std::string>& forms) {
  const WordSet& words = index.pack_words();
  return std::any_of(forms.begin(), forms.end(), [&](const std::string& f) { return words.contains(f); });
}

// Per token, whether it stands among the words read around a stated number
// ("the two shorter sides are 20 and 21"): they say what the value is, and
// the ledger reads them as it reads what stands beside a value.
std::vector<bool> value_phrases(const QuestionFacts& q) {
  std::vector<bool> stating(q.tokens.size(), false);
  for (const StatedNumber& n : q.numbers) {
    const auto [first, last] = value_context_span(q.tokens, q.read.ends, n.position, n.end - n.position - 1);
    std::fill(stating.begin() + static_cast<std::ptrdiff_t>(first),
              stating.begin() + static_cast<std::ptrdiff_t>(std::min(last, stating.size())), true);
  }
  return stating;
}

// What a task is done to has no asked noun before it: its words all follow
// the task verb's object ("share 1000 euros in the ratio 1:4").
void read_asked_span_words(const AskIndex& index, QuestionFacts& q) {
  const auto [first, last] = q.asked_span;
  const size_t noun_end = q.asked_by_task ? first : asked_noun_end(q);
  std::vector<bool> stating;
  for (size_t i = first; i < last && i < q.tokens.size(); ++i) {
    const Token& t = q.tokens[i];
    if (t.kind != TokenKind::Word || text_length(t.text) < 2 || q.written_or_unit[i] || vertex_name(t)) continue;
    const TokenWord& word = q.word(i);
    if (word.unit || word.classes.has(kReadAnywhere) || word.stop_word) continue;
    // A name given to a value ("rel = below") is the placing steps' to read.
    if (letter_names_value_after(q.tokens, i, q.written)) continue;
    const bool after_noun = i >= noun_end;
    if (after_noun && stating.empty()) stating = value_phrases(q);
    if (after_noun && stating[i]) continue;
    std::vector<std::string> forms = word_part_forms(word);
    if (!pack_writes(index, forms)) continue;
    // "ordered" is read where the output it names ("permutation") is asked.
    if (const std::string_view noun = lexicon_form(word.normal, WordClass::NamesResultNoun); !noun.empty())
      forms.emplace_back(noun);
    q.asked_span_words.push_back({i, std::move(forms), after_noun});
  }
}

}  // namespace

QuestionFacts read_question_facts(const AskIndex& index, const QuestionDocument& read,
                                  const std::vector<WrittenExpr>& written) {
  const std::span<const Token> tokens = read.tokens;
  const std::pair<size_t, size_t> asked_clause = read.asked_clause;
  const std::optional<size_t> task_verb = ask_task_verb(tokens);
  QuestionFacts q{.read = read,
                  .tokens = tokens,
                  .written = written,
                  .asked_clause = asked_clause,
                  .asked_words = read_asked_words(tokens, asked_clause),
                  .task_verb = task_verb};
  auto [start, end] = q.asked_clause;
  q.question_verb =
      start < tokens.size() && tokens[start].kind == TokenKind::Word && is_question_verb(tokens[start].lower);
  // A question verb asks anew in a sentence after the task's ("Solve ...
  // What is the second root?"): the task then sets the result no more. In
  // the task's sentence it opens the task ("how do I factor ...") or tells
  // of its object ("factor x^2 - 5x + 6, which is a quadratic").
  q.asked_by_task = task_verb && (!q.question_verb || (read.sentence_begin(start) <= *task_verb &&
                                                       !asks_anew_after_task(read, start, *task_verb)));
  q.asks_main_result = asks_main_result(tokens, written, asked_clause, q.asked_by_task ? task_verb : std::nullopt);
  q.given_words = read.words_of(0, q.question_verb ? start : 0);
  for (const std::string& word : read.words) q.normalized_words.insert(ask_normalize_word(word));
  if (std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return is_one_char(t, '%'); }))
    q.normalized_words.insert("percent");
  sort_long_words(q);
  q.asked_phrase = ask_asked_phrase(q.asked_words);
  q.asks_plural = asks_plural(q.asked_words);
  q.asks_length = asks_for_length(tokens, q.asked_clause);
  q.numbers = stated_numbers(read);
  read_lists(q);
  read_written_or_unit(q);
  read_expression_letters(q);
  q.asked_span = read_asked_span(q);
  q.naming = read_naming(q);
  read_asked_letters(q);
  if (!q.naming.words.empty()) q.asked_content = read_content_words(tokens, q.asked_span.first, q.asked_span.second);
  q.asked_head = asked_content_words(q, q.asked_content.head);
  q.asked_qualifiers = asked_content_words(q, q.asked_content.qualifiers);
  read_asked_span_words(index, q);
  read_expression_words(q);
  q.ledger_marks = read_ledger_marks(q);
  q.words_to_read = read_words_to_read_keys(q);
  q.asked_unit = question_asked_unit(tokens, q.asked_clause);
  q.unit_named_otherwise = question_unit_named_otherwise(tokens, q.asked_unit);
  q.units_asked = question_units_asked(tokens);
  std::vector<std::string> form = question_form_words(tokens);
  q.asks_form = !form.empty();
  q.asked_form = asked_form_words(std::move(form));
  q.counted_noun = question_counted_noun(read);
  const auto column = std::find_if(tokens.begin(), tokens.end(), [](const Token& t) {
    return t.kind == TokenKind::Word && ask_normalize_word(t.lower) == "column";
  });
  if (column != tokens.end()) q.column_word = static_cast<size_t>(column - tokens.begin());
  q.angle_asked = question_angle_asked(tokens);
  read_telling_words(index, q);
  q.open_expression = ask_open_expression(tokens, written, asked_clause);
  q.asked_writing = ask_asked_writing(tokens, written);
  return q;
}

}  // namespace qo
