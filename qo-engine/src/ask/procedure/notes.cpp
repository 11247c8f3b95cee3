// The reader's notes: words of the question that point away from the
// procedure. A mentioned optional input that was not read, a telling word the
// procedure never mentions, and the word that would tell it from a sibling
// with the same inputs each keep the reading from being answered.
#include <algorithm>
#include <cstdint>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/question/words_to_read.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"
#include "qo/base/ascii.h"
#include "qo/base/text.h"

namespace qo {

namespace {

bool entry_has_word(const SearchEntry& entry, const std::string& word) {
  return std::any_of(entry.fields.begin(), entry.fields.end(),
                     [&](const SearchField& f) { return f.words.contains(word); });
}

// Asked of every word of the question by every procedure reading: read in
// place, ASCII without the Unicode tables.
bool is_upper_case_word(const Token& token) {
  const std::string_view text = token.text;
  size_t chars = 0;
  bool letter = false;
  for (size_t pos = 0; pos < text.size(); ++chars) {
    const char32_t c = text_next_char(text, pos);
    const bool upper = c < 0x80 ? is_ascii_upper(c) : char_is_uppercase(c) && char_is_alphabetic(c);
    if (!upper && !is_ascii_digit(c)) return false;
    letter = letter || upper;
  }
  return chars >= 2 && letter;
}

void add_unmentioned(ProcedureRead& r, const std::string& what) {
  r.reading.doubts.push_back(doubt(DoubtId::WordUnmentioned, {what}));
}

// Upper-case words of the whole question that the index knows elsewhere.
bool upper_case_word_unmentioned(ProcedureRead& r, const SearchEntry& entry) {
  for (const std::string& v : r.question.known_upper_case) {
    if (entry_has_word(entry, v)) continue;
    add_unmentioned(r, v);
    return true;
  }
  return false;
}

// A word of the entry that the verb begins with, or that begins with it:
// "factorise" is the entry's "factor", "simplifying" its "simplify".
bool entry_has_stem(const SearchEntry& entry, const std::string& verb) {
  if (entry_has_word(entry, verb)) return true;
  return std::any_of(entry.fields.begin(), entry.fields.end(), [&](const SearchField& f) {
    return std::any_of(f.words.begin(), f.words.end(), [&](const std::string& w) {
      return (verb.starts_with(w) || w.starts_with(verb)) && text_length(w) >= kStemLength;
    });
  });
}

// The verb that sets the question's task ("solve", "factor", "expand")
// tells what is asked as a significant word does: a capability whose words
// never use it does not do that task.
bool task_verb_unmentioned(ProcedureRead& r, const SearchEntry& entry, const Token& t) {
  if (t.kind != TokenKind::Word || !is_task_verb(t.lower) || entry_has_stem(entry, t.lower)) return false;
  add_unmentioned(r, t.lower);
  return true;
}

// A word of how one figure stands to another must be one the capability
// describes itself with (its name, outputs, inputs, keywords): its topic or
// documented questions may name the relations beside its own ("parallel
// and perpendicular lines").
bool describes_word(const ProcedureRead& r, const SearchEntry& entry, const std::string& v) {
  if (!is_relation_word(v)) return entry_has_word(entry, v);
  return r.record.description_words.contains(v);
}

bool telling_word_unmentioned(ProcedureRead& r, const SearchEntry& entry, const std::vector<std::string>& telling) {
  for (const std::string& v : telling) {
    if (describes_word(r, entry, v)) continue;
    add_unmentioned(r, v);
    return true;
  }
  return false;
}

// "many" in "how many radians", "long" in "how long is the hypotenuse":
// the word asks how much of the quantity the question names, and names
// none itself.
bool asks_how_much(const QuestionFacts& question, size_t i) {
  return i > 0 && question.word(i - 1).own.has(WordClass::AsksHow) && question.word(i).own.has(WordClass::HowMuch);
}

}  // namespace

// What depends on the question alone is read once for all its readings.
void read_telling_words(const AskIndex& index, QuestionFacts& question) {
  for (const Token& t : question.tokens) {
    if (t.kind != TokenKind::Word || !is_upper_case_word(t)) continue;
    std::string v = ask_normalize_word(t.lower);
    if (index.idf().contains(v)) question.known_upper_case.push_back(std::move(v));
  }
  question.telling_parts.resize(question.tokens.size());
  auto [start, end] = question.asked_clause;
  for (size_t i = start; i < end; ++i) {
    const Token& t = question.tokens[i];
    if (t.kind != TokenKind::Word || asks_how_much(question, i)) continue;
    for (std::string_view part : ask_split_dashes(t.lower)) {
      std::string v = ask_normalize_word(ask_remove_apostrophes(part));
      if (is_search_stop_word(v) || text_length(v) < 2) continue;
      if (is_upper_case_word(t) || is_operation_word(v) || is_relation_word(v) || word_is_significant(index, v))
        question.telling_parts[i].push_back(std::move(v));
    }
  }
}

// Only a word that names the optional input alone mentions it: "ratio"
// names the first and second terms of a ratio as much as the third.
void note_optional_input(ProcedureRead& r, size_t position) {
  const InputSpec& input = r.procedure.inputs[position];
  const InputTexts& texts = input_texts(r, position);
  for (const std::string& word : texts.meaning_words) {
    if (is_data_noun(word) || !texts.own_words.contains(word) || !r.question_words.contains(word) ||
        !word_is_significant(r.index, word))
      continue;
    r.reading.doubts.push_back(doubt(DoubtId::OptionalInputMentioned, {word, input.symbol}));
    return;
  }
}

// "per" right after a noun of the asked clause asks for that quantity per
// another ("its momentum per kilogram", "interest per year"): the asked
// output reads it where it gives that one (target.cpp), never a text that
// writes "per year" of an input.
std::vector<WordToRead> read_words_to_read_keys(const QuestionFacts& question) {
  const QuestionDocument& doc = question.read;
  const auto [first, end] = question.asked_clause;
  std::vector<WordToRead> words;
  for (size_t i : doc.words_to_read()) {
    WordToRead word;
    word.token = i;
    if (i > 0) word.key_before = neighbour_key(doc.tokens[i - 1], doc.tokens[i]);
    if (i + 1 < doc.tokens.size()) word.key_after = neighbour_key(doc.tokens[i], doc.tokens[i + 1]);
    word.per_after_asked_noun =
        doc.written_as(i, WordClass::PerUnit) && first < i && i < end && doc.is_thing_word(i - 1);
    words.push_back(std::move(word));
  }
  return words;
}

// A word every reading must read (words_to_read.h) that the capability's
// texts write beside the same neighbour ("multiply out", "18 out of 24",
// "the other leg", "the terms up to it") is the capability's own: its
// reading reads it as its texts do.
void read_words_as_texts_write(ProcedureRead& r) {
  const WordSet& keys = r.record.neighbour_keys;
  if (keys.empty()) return;
  for (const WordToRead& word : r.question.words_to_read) {
    if (word.per_after_asked_noun) continue;
    if (keys.contains(word.key_before) || keys.contains(word.key_after))
      r.reading.marks.add(ReadRule::CapabilityText, word.token, word.token + 1);
  }
}

void note_unmentioned_words(ProcedureRead& r) {
  if (!r.record.entry) return;
  const SearchEntry* entry = &r.index.entries()[*r.record.entry];
  if (upper_case_word_unmentioned(r, *entry)) return;
  if (std::optional<size_t> verb = r.question.task_verb; verb && task_verb_unmentioned(r, *entry, r.tokens[*verb]))
    return;
  auto [start, end] = r.question.asked_clause;
  for (size_t i = start; i < end; ++i) {
    const Token& t = r.tokens[i];
    if (r.used[i]) continue;
    if (t.kind == TokenKind::Word && telling_word_unmentioned(r, *entry, r.question.telling_parts[i])) return;
    if (t.kind == TokenKind::Symbol && !t.text.empty() &&
        std::string_view("/+*|").find(t.text) != std::string_view::npos) {
      add_unmentioned(r, t.text);
      return;
    }
  }
}

namespace {

// The word after "to", "into" or "from" at `i`, past an article.
std::string direction_word(std::span<const Token> tokens, size_t i) {
  size_t w = i + 1;
  if (w < tokens.size() && word_has_class(tokens[w].lower, WordClass::Article)) ++w;
  if (w >= tokens.size() || tokens[w].kind != TokenKind::Word) return {};
  return ask_normalize_word(ask_remove_apostrophes(tokens[w].lower));
}

bool holds(const std::vector<std::string>& words, const std::string& w) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

}  // namespace

// A capability named as a conversion, "Polar to rectangular coordinates",
// converts one way: a question that converts "from rectangular" or "to
// polar" asks for the other.
void note_conversion_direction(ProcedureRead& r) {
  const std::vector<TokenWord>& words = r.question.read.token_words;
  if (std::none_of(words.begin(), words.end(),
                   [](const TokenWord& w) { return w.classes.has(WordClass::ConversionDirection); }))
    return;
  const std::string name = text_lower(r.procedure.name);
  const size_t cut = name.find(" to ");
  // "Distance from a point to a line" names two things, not a conversion.
  if (cut == std::string::npos || name.substr(0, cut).find("from") != std::string::npos) return;
  const std::vector<std::string> from = index_words(std::string_view(name).substr(0, cut));
  const std::vector<std::string> to = index_words(std::string_view(name).substr(cut + 4));
  for (size_t i = 0; i < r.tokens.size(); ++i) {
    const std::string& lower = r.tokens[i].lower;
    if (r.tokens[i].kind != TokenKind::Word || !word_has_class(lower, WordClass::ConversionDirection)) continue;
    const std::string w = direction_word(r.tokens, i);
    if (w.empty()) continue;
    const bool other_way = word_has_class(lower, WordClass::ConvertsTo) ? holds(from, w) && !holds(to, w)
                                                                        : holds(to, w) && !holds(from, w);
    if (!other_way) continue;
    r.reading.doubts.push_back(doubt(DoubtId::ConversionOtherWay, {lower, w}));
    return;
  }
}

// A capability whose inputs are a matrix's entries by rows ("row 1, column
// 2", "one row ... per equation") reads a matrix given by its columns as its
// transpose, another matrix. A square matrix written as its columns is read
// as the rows they make before any reading (student_words.cpp); a column
// the question names still is one no reading places.
void note_matrix_columns(ProcedureRead& r) {
  const std::optional<size_t> column = r.question.column_word;
  if (!column) return;
  const bool by_rows = std::any_of(r.record.inputs.begin(), r.record.inputs.end(),
                                   [](const InputTexts& input) { return holds(input.meaning_words, "row"); });
  if (by_rows) r.reading.doubts.push_back(doubt(DoubtId::MatrixByColumns, {r.tokens[*column].text}));
}

// A written expression shaped as this procedure's documented ones tells it
// from its siblings itself; a sibling that reads it as well is a rival.
void note_sibling_words(ProcedureRead& r) {
  if (r.reading.written > 0) return;
  const SiblingTable& table = r.record.siblings;
  const std::vector<std::string>& words = table.words;
  // Whether the question says each word or a word of its stem, looked up
  // when a sibling first asks.
  enum class Said : uint8_t { Unknown, Yes, No };
  std::vector<Said> said(words.size(), Said::Unknown);
  auto says = [&](uint32_t w) {
    if (said[w] == Said::Unknown) said[w] = question_says_stem(r.question, words[w]) ? Said::Yes : Said::No;
    return said[w] == Said::Yes;
  };
  for (const SiblingWords& sibling : table.siblings) {
    if (std::any_of(sibling.own_at.begin(), sibling.own_at.end(), says)) continue;
    const Procedure& other = r.pack.procedures[sibling.procedure];
    r.reading.doubts.push_back(doubt(DoubtId::SiblingUntold, {words[sibling.own_at[0]], other.name}));
    r.reading.told_from = other.key;
    return;
  }
}

}  // namespace qo
