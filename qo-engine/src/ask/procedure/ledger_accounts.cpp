// Whether a reading accounts for a word beside one of its values, the
// ledger's test of every word it finds there (ledger.cpp). A word is
// accounted for when it is a symbol, a choice or a figure's vertices the
// capability names, a word of the meaning of the input the value went into
// or one the documented questions write beside that input's value, a word
// of the asked clause that names a result, or, beside an expression, a word
// of what the capability computes of it. A word that changes a value is
// accounted for only as the reading applies it there: "common ratio 0.4"
// names the ratio, "half 5" halves the value. A rate's period is
// accounted for only as the input's own or as documented beside it.
#include <algorithm>
#include <string>
#include <string_view>

#include "ask/index/index.h"
#include "ask/procedure/ledger.h"
#include "ask/procedure/procreader.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/asked_writing.h"
#include "ask/words/value_kinds.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

using Anchor = LedgerAnchor;

// Whether a letter of the question is a symbol of the capability: as
// written where its symbols use both cases of a letter (side b, angle B),
// in either case elsewhere.
bool names_symbol(const ProcedureRead& r, const Token& t) {
  auto matches = [&](const std::string& symbol) {
    return symbol == t.text || (!r.record.letters_keep_case && text_lower_is(symbol, t.lower));
  };
  return std::any_of(r.procedure.inputs.begin(), r.procedure.inputs.end(),
                     [&](const InputSpec& input) { return matches(input.symbol); }) ||
         std::any_of(r.procedure.outputs.begin(), r.procedure.outputs.end(),
                     [&](const OutputSpec& output) { return matches(output.symbol); });
}

// A letter beside a value names it only as the symbol of the input the
// value went into, written before it ("a = 5", "side b 8"); beside another
// value it is that symbol's, and after a number it scales it or is a unit
// no step read: "500k" is no population, "48 k" no right-hand side k.
bool letter_names_anchor(const ProcedureRead& r, const Anchor& anchor, size_t i) {
  if (!anchor.input || i >= anchor.begin) return false;
  const Token& t = r.tokens[i];
  const std::string& symbol = r.procedure.inputs[*anchor.input].symbol;
  return symbol == t.text || (!r.record.letters_keep_case && text_lower_is(symbol, t.lower));
}

// Whether the word at `i` applies to the anchor's value by "of", with only
// an article beside it: "half of 15", "a third of 900", "the reciprocal of
// 8/3".
bool applies_by_of(const ProcedureRead& r, const Anchor& anchor, size_t i) {
  if (i >= anchor.begin) return false;
  bool of = false;
  for (size_t k = i + 1; k < anchor.begin; ++k) {
    const Token& t = r.tokens[k];
    if (word_of_class(t, WordClass::OfWhat) && !of) {
      of = true;
    } else if (!word_has_class(t.lower, WordClass::Article)) {
      return false;
    }
  }
  return of;
}

// The words between the word at `i` and the anchor, lower case, as the
// documented neighbours keep them.
std::string joins_to(const ProcedureRead& r, const Anchor& anchor, size_t i) {
  const size_t from = i < anchor.begin ? i + 1 : anchor.end;
  const size_t to = i < anchor.begin ? anchor.begin : i;
  std::string joins;
  for (size_t k = from; k < to; ++k) joins += (joins.empty() ? "" : " ") + r.tokens[k].lower;
  return joins;
}

// Whether a documented question writes a word `same` takes for the word at
// `i` beside the input's value, on the same side, joined to it by the same
// words.
template <typename Same>
bool documented_beside(const ProcedureRead& r, const Anchor& anchor, size_t i, const Same& same) {
  if (!anchor.input) return false;
  const std::string joins = joins_to(r, anchor, i);
  const bool before = i < anchor.begin;
  const std::vector<DocumentedNeighbour>& neighbours = input_texts(r, *anchor.input).neighbours;
  return std::any_of(neighbours.begin(), neighbours.end(), [&](const DocumentedNeighbour& n) {
    return n.before == before && n.joins == joins && same(n.word);
  });
}

// Whether a documented question writes the word or a word of its stem
// there: "to double at 7%" accounts for "double" in "double at 28%", never
// in "double 28".
bool documented_neighbour(const ProcedureRead& r, const Anchor& anchor, size_t i, const std::string& word) {
  return documented_beside(r, anchor, i, [&](const std::string& w) { return same_word_stem(w, word); });
}

// Whether the word names what the question asks: a word of the asked
// clause that is a word of an output's meaning or symbol.
bool names_asked(const ProcedureRead& r, size_t i, const std::string& word) {
  const auto [clause_begin, clause_end] = r.question.asked_clause;
  if (i < clause_begin || i >= clause_end) return false;
  return std::any_of(r.record.outputs.begin(), r.record.outputs.end(),
                     [&](const OutputTexts& output) { return word_set_has_stem(output.words, word); });
}

// A letter of the asked clause that is a result's symbol: "find b and c".
bool asks_by_letter(const ProcedureRead& r, size_t i) {
  const auto [clause_begin, clause_end] = r.question.asked_clause;
  if (i < clause_begin || i >= clause_end) return false;
  return std::any_of(r.procedure.outputs.begin(), r.procedure.outputs.end(),
                     [&](const OutputSpec& output) { return output.symbol == r.tokens[i].text; });
}

// A name given to a value by "=" or ":": to this one ("v = <-2, -2>") or to
// the value written after the name ("a = 3 and b = half of 8"), which is
// that value's to account for. An expression after ":" is no value of the
// letter before it: "y" in "solve for y: 2x + 3 = 11" is asked.
bool names_by_assignment(const ProcedureRead& r, size_t i) { return letter_names_value_after(r.tokens, i, r.written); }

// Whether the word is a whole word of the noun phrase the meaning of the
// anchor's input opens with: "ratio" in "common ratio 0.4" names the
// common ratio, and in "the ratio 3:5" the ratio a term of which the
// input is; while "half" in "half 5" halves the value, though a
// half-life's meaning writes "half-life".
bool heads_input_meaning(const ProcedureRead& r, const Anchor& anchor, const std::string& word) {
  if (!anchor.input) return false;
  const std::vector<Token> meaning = ask_tokenize(r.procedure.inputs[*anchor.input].meaning);
  const ContentWords phrase = read_content_words(meaning, 0, meaning.size());
  auto names = [&](const std::string& w) { return ask_normalize_word(w) == word; };
  return std::any_of(phrase.head.begin(), phrase.head.end(), names) ||
         std::any_of(phrase.qualifiers.begin(), phrase.qualifiers.end(), names);
}

// The noun that names any value of the input's kind: "the two shorter
// sides are 20 and 21" for the legs of a right triangle. A noun of one
// length ("radius", "height") names that length alone.
bool names_kind_of_input(const ProcedureRead& r, const Anchor& anchor, const std::string& word) {
  if (!anchor.input || !word_has_class(word, WordClass::KindNoun)) return false;
  return noun_value_kind(word) == input_texts(r, *anchor.input).kind;
}

// Whether the capability computes what the word does to the expressions it
// reads: its name names the word ("the roots of", "the inverse of"), or
// the word joins two operands as the capability's own words do ("divide
// ... by", "(x+1)/(x+2) times (x+3)/(x-4)"). A word that changes one
// expression ("squared", "half", "third") must be what the capability
// computes, not a word that tells its results apart ("the third root").
bool computes_of_expression(const ProcedureRead& r, const std::string& word) {
  const std::vector<std::string>& name = r.record.name_words;
  if (std::any_of(name.begin(), name.end(), [&](const std::string& w) { return same_word_stem(w, word); })) return true;
  return lexicon_word_classes(word).has(WordClass::Joins) && word_set_has_stem(r.record.words, word);
}

// A figure named by its vertex letters: "triangle ABC", "PQR". The letters
// are a byte each, so a word of more bytes is no such name before any of it
// is read: a hyphened word of many parts ("k-k-...-k") is one token, tested
// once for each of its parts.
bool names_vertices(const Token& t) {
  return t.text.size() >= 2 && t.text.size() <= 4 &&
         std::all_of(t.text.begin(), t.text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Whether the token is one character, which is at most four bytes: a long
// token is not measured whole for each of its parts.
bool one_character(const Token& t) { return t.text.size() <= 4 && text_length(t.text) == 1; }

bool within(std::pair<size_t, size_t> span, size_t i) { return span.first <= i && i < span.second; }

// A letter a read expression holds: "x" in "for what x is |2x + 5| > 9".
bool expression_letter(const ProcedureRead& r, size_t i) { return r.question.expression_words[i]; }

}  // namespace

bool ledger_names_choice(const ProcedureRead& r, std::string_view word) {
  return std::any_of(r.record.inputs.begin(), r.record.inputs.end(), [&](const InputTexts& input) {
    return std::any_of(input.choice_words.begin(), input.choice_words.end(), [&](const std::vector<std::string>& c) {
      return std::find(c.begin(), c.end(), word) != c.end();
    });
  });
}

// Whether the word at `i` applies to the anchor's value: written close to
// it ("8 squared", "3 half-lives", "over 1200"), or by "of".
bool ledger_applies_to(const ProcedureRead& r, const Anchor& anchor, size_t i) {
  return i + 1 == anchor.begin || i == anchor.end || applies_by_of(r, anchor, i);
}

// Whether the capability accounts for the word at `i` beside the anchor. A
// word that changes the value and is written close to it ("8 squared",
// "half of 15", "over 1200") is accounted for only as the reading applies
// it or as a documented question writes it there; further off it may be
// one the input's meaning names ("the first term is 5"). "first" before a
// count ("the first 10 terms") counts from the start, as the count does.
bool ledger_accounts_for(const ProcedureRead& r, const Anchor& anchor, size_t i, const std::string& word) {
  const Token& t = r.tokens[i];
  // A letter right after a value scales it or names a unit no step read
  // ("5k", "48 K"); only an expression's own letter is read there.
  if (one_character(t) && i == anchor.end) return expression_letter(r, i);
  if (one_character(t))
    return letter_names_anchor(r, anchor, i) || expression_letter(r, i) || asks_by_letter(r, i) ||
           names_by_assignment(r, i);
  if (names_symbol(r, t) || ledger_names_choice(r, word) || names_vertices(t)) return true;
  const WordClasses changing = lexicon_word_classes(word) & kValueChanging;
  // Before a value a comparative tells which of two it is ("the shorter
  // leg is 5"); after it, it states the value through another ("a leg 7
  // shorter").
  if (i < anchor.begin && changing == WordClasses(WordClass::Comparative)) return true;
  // "In triangle ABC": the figure the letters name.
  if (i + 1 < r.tokens.size() && names_vertices(r.tokens[i + 1])) return true;
  if (word == "first" && i + 1 == anchor.begin) return true;
  const bool changes = !changing.empty();
  // A unit says what a number measures; beside an expression or a letter of
  // one it measures nothing the capability reads ("x in degrees"). Before
  // the number a word that is both is the part it takes ("a quarter of 360
  // degrees").
  const bool unit = r.question.word(i).unit && !(changes && i < anchor.begin);
  if ((anchor.input && unit) || names_kind_of_input(r, anchor, word)) return true;
  if (changes && documented_neighbour(r, anchor, i, word)) return true;
  // "the opposite of 5" is no side "opposite A": an operation applied by
  // "of" to a number is an operation whatever the input's meaning says;
  // written close to it, it names the value only as the noun the meaning
  // is of ("common ratio 0.4", never "half 5").
  if (changes && anchor.input && applies_by_of(r, anchor, i)) return false;
  if (changes && anchor.input && ledger_applies_to(r, anchor, i)) return heads_input_meaning(r, anchor, word);
  // Written close to an expression, what the capability computes of it is
  // named by its name or an operation joining operands; a word that tells
  // its results apart ("the third root", "inv_slope") changes it, and right
  // after it no other word of the capability says what it is. By "of" it
  // may name what is asked ("the nature of the roots of ..."), though not
  // what its documented questions write elsewhere ("the cube of 8i" is no
  // "cube roots").
  const bool close = i + 1 == anchor.begin || i == anchor.end;
  if (!anchor.input && (changes || i == anchor.end) && close) return computes_of_expression(r, word);
  if (!anchor.input && changes && applies_by_of(r, anchor, i))
    return names_asked(r, i, word) || computes_of_expression(r, word);
  if (names_asked(r, i, word)) return true;
  // Further off, a word of the capability's name says what is done with
  // the values: "share 120 in the ratio 3:5".
  const std::vector<std::string>& name = r.record.name_words;
  if (changes && std::find(name.begin(), name.end(), word) != name.end()) return true;
  auto holds = [&](const WordSet& set) { return changes ? set.contains(word) : word_set_has_stem(set, word); };
  if (!anchor.input) return holds(r.record.description_words) || holds(r.record.words);
  const InputTexts& input = input_texts(r, *anchor.input);
  return holds(input.words) || holds(input.number_words);
}

// Whether the word at `i` names a rate's period: a rate word ("annually",
// "p.a."), the time of the words a value's unit was read from as a period
// ("a year" of "$2000 a year"), or of such words right after a value's
// ("3% per hour a year"). A period the reading read with its rate is used,
// and never beside a value.
bool ledger_names_period(const QuestionFacts& q, size_t i) {
  if (word_has_class(q.word(i).normal, WordClass::Rate)) return true;
  if (i == 0 || !word_has_class(q.word(i - 1).normal, WordClass::PerTime) || !q.word(i).unit) return false;
  return std::any_of(q.numbers.begin(), q.numbers.end(),
                     [&](const StatedNumber& n) { return within(n.scales.period, i) || n.end + 1 == i; });
}

// A rate's period beside a value that the reading did not read as its
// period ("$2000 annually", "3% per month p.a.") says the value is paid or
// grows per that time, which the reading does not read, unless a
// documented question writes that word there or the input is a rate whose
// meaning names it ("the annual interest rate is 5%"). A unit of the
// stem is no period: "after 8 hours" writes no "hourly", nor "the time in
// years" a yearly time.
bool ledger_period_accounted(const ProcedureRead& r, const Anchor& anchor, size_t i) {
  if (!anchor.input) return false;
  const std::string& word = r.question.word(i).normal;
  if (documented_beside(r, anchor, i, [&](const std::string& w) { return w == word; })) return true;
  return input_is_rate(r, *anchor.input) && input_texts(r, *anchor.input).words.contains(word);
}

}  // namespace qo
