// The reading's ledger of the question's words: a reading accounts for what
// the question says around every value it places and every expression it
// reads, or it is no reading. "the reciprocal of 8/3 is what" read as 8/3,
// "the legs are √7 and 3" read with a leg of 7, "3 thousandths" read as 3:
// each drops a word or a mark beside a value and answers what is left as if
// it were the whole question.
//
// Beside each value placed (with its unit) and each expression read stand
// the words that say what it is: on its left the noun phrase before it,
// past the words that carry no value of their own ("the third term is 3",
// "the hypotenuse of a right triangle is 25"), and on its right the word
// after it ("15 cm long", "3 half-lives"). The reading accounts for such a
// word when it is a symbol or a choice of the capability, a word of the
// meaning of the input the value went into or one the documented questions
// write beside that input's value (for an expression, a word of the
// capability's own texts), or a word of the asked clause that changes no
// value. A word left over doubts the reading when it changes the value (an
// operation, an order, a part, a fall), or when the model gives it a
// meaning and nothing beside the value names it; a story's nouns ("5
// apples", "a car costs") may stay. A mark beside a value that no step read
// ("^", "!", "/") doubts the reading whatever it is.
#include <algorithm>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// What a reading placed: the tokens [begin, end) of a value with its unit,
// or of an expression or a list, and the input a stated number went into.
struct Anchor {
  size_t begin = 0;
  size_t end = 0;
  std::optional<size_t> input;
};

std::optional<size_t> input_position(const Procedure& procedure, const std::string& symbol) {
  for (size_t k = 0; k < procedure.inputs.size(); ++k) {
    if (procedure.inputs[k].symbol == symbol) return k;
  }
  return std::nullopt;
}

// An anchor takes in the tokens a step read with its value: the name and
// "=" of "side a = 8", the words of "monthly".
void take_in_used(const ProcedureRead& r, Anchor& anchor) {
  while (anchor.begin > 0 && r.used[anchor.begin - 1]) --anchor.begin;
  while (anchor.end < r.used.size() && r.used[anchor.end]) ++anchor.end;
}

std::vector<Anchor> reading_anchors(const ProcedureRead& r) {
  std::vector<Anchor> anchors;
  for (auto [begin, end] : r.expression_spans) anchors.push_back({begin, end, std::nullopt});
  for (const auto& [symbol, position] : r.placed_numbers) {
    if (!r.placed.contains(symbol)) continue;
    const StatedNumber* n = stated_number_at(r.question, position);
    const size_t end = n ? std::max(n->end, position + 1) : position + 1;
    anchors.push_back({position, end, input_position(r.procedure, symbol)});
  }
  for (const StatedList& list : r.lists) anchors.push_back({list.position, list.position + 1, std::nullopt});
  for (Anchor& anchor : anchors) take_in_used(r, anchor);
  return anchors;
}

bool ends_clause(const Token& t) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 &&
         std::string_view(".?;").find(t.text[0]) != std::string_view::npos;
}

// A symbol that does something to a value: a power, a product, a quotient,
// a sign, a bar, a factorial ("5!", written close to its number). Commas,
// brackets, quotes, "=", ":", "%" and currency signs only join or name.
bool is_operation_mark(std::span<const Token> tokens, size_t i) {
  const Token& t = tokens[i];
  if (t.kind != TokenKind::Symbol || t.text.size() != 1) return false;
  if (t.text == "!") return !t.space_before && i > 0 && tokens[i - 1].kind == TokenKind::Number;
  // A sign with space on both sides is a dash between clauses: "legs 7 and
  // 24 - how long is the hypotenuse".
  const bool dash = t.space_before && (i + 1 == tokens.size() || tokens[i + 1].space_before);
  if ((t.text == "-" || t.text == "+") && dash) return false;
  return std::string_view("^*/+-<>|~&#@\\`").find(t.text[0]) != std::string_view::npos;
}

std::string word_of(const Token& t) { return ask_normalize_word(ask_remove_apostrophes(t.lower)); }

// Whether the scan beside a value stops at the token: a value, a token
// some step read, or the end of a clause.
bool stops_scan(const ProcedureRead& r, const std::vector<bool>& anchored, size_t i) {
  const Token& t = r.tokens[i];
  return r.used[i] || anchored[i] || t.kind == TokenKind::Number || t.kind == TokenKind::List || ends_clause(t);
}

// The first token from `from` in the direction `step` that says something of
// the value: a word past the function words, or an operation mark. None
// when the scan stops first.
std::optional<size_t> nearest(const ProcedureRead& r, size_t from, int step, const std::vector<bool>& anchored) {
  for (size_t i = from; i < r.tokens.size(); i += static_cast<size_t>(step)) {
    if (stops_scan(r, anchored, i)) return std::nullopt;
    const Token& t = r.tokens[i];
    if (t.kind == TokenKind::Symbol) {
      if (is_operation_mark(r.tokens, i)) return i;
      continue;
    }
    if (!is_function_word(word_of(t))) return i;
  }
  return std::nullopt;
}

// The noun phrase that ends at the word `i` left of a value: the words
// written close before it ("the third term", "decays continuously"), and,
// where that phrase qualifies a noun by "of", that noun: the hypotenuse is
// 25 in "the hypotenuse of a right triangle is 25", and the square in "the
// square of the hypotenuse is 25".
std::vector<size_t> phrase_before(const ProcedureRead& r, const std::vector<bool>& anchored, size_t i) {
  constexpr size_t kPhraseWords = 3;
  std::vector<size_t> phrase = {i};
  size_t k = i;
  while (k > 0 && phrase.size() < kPhraseWords) {
    --k;
    if (stops_scan(r, anchored, k) || r.tokens[k].kind != TokenKind::Word || is_function_word(word_of(r.tokens[k])))
      break;
    phrase.push_back(k);
  }
  // Past the articles between the phrase and "of", the noun before "of".
  while (k > 0 && r.tokens[k].kind == TokenKind::Word && word_of(r.tokens[k]) != "of" &&
         is_function_word(word_of(r.tokens[k])))
    --k;
  if (k == 0 || word_of(r.tokens[k]) != "of") return phrase;
  if (std::optional<size_t> head = nearest(r, k - 1, -1, anchored); head && r.tokens[*head].kind == TokenKind::Word)
    phrase.push_back(*head);
  return phrase;
}

// Whether a letter of the question is a symbol of the capability: as
// written where its symbols use both cases of a letter (side b, angle B),
// in either case elsewhere.
bool names_symbol(const ProcedureRead& r, const Token& t) {
  auto matches = [&](const std::string& symbol) {
    return symbol == t.text || (!r.record.letters_keep_case && text_lower(symbol) == t.lower);
  };
  return std::any_of(r.procedure.inputs.begin(), r.procedure.inputs.end(),
                     [&](const InputSpec& input) { return matches(input.symbol); }) ||
         std::any_of(r.procedure.outputs.begin(), r.procedure.outputs.end(),
                     [&](const OutputSpec& output) { return matches(output.symbol); });
}

bool names_choice(const ProcedureRead& r, const std::string& word) {
  for (const InputTexts& input : r.record.inputs) {
    for (const std::vector<std::string>& choice : input.choice_words) {
      if (std::find(choice.begin(), choice.end(), word) != choice.end()) return true;
    }
  }
  return false;
}

bool set_has_stem(const WordSet& set, const std::string& word) { return word_set_find_stem(set, word) != nullptr; }

// What a word beside a value says of it when the reading does not account
// for it: an operation, an order, a part or a fall changes the value
// whatever stands on its other side ("the hypotenuse is 10 squared", "the
// third term is 3", "3 thousandths", "falls at 2%"); a word the model gives
// a meaning to names another quantity unless something else beside the
// value names it ("a rectangle is 15 cm long"); any other word is the
// story's.
enum class Unread : uint8_t { None, ModelWord, Operation };

Unread word_kind(const ProcedureRead& r, const std::string& word) {
  // A letter names a value ("a = (2, 3) and b = (-3, 2)"); which input it
  // may name is the assignments' to say.
  if (word.size() == 1) return Unread::None;
  if (is_operation_word(word) || is_relation_word(word) || is_ordinal_word(word) || is_fraction_word(word) ||
      is_decrease_word(word))
    return Unread::Operation;
  return r.index.described_words().contains(word) ? Unread::ModelWord : Unread::None;
}

// Whether the word at `i` applies to the anchor's value by "of", with only
// an article beside it: "half of 15", "a third of 900", "the reciprocal of
// 8/3".
bool applies_by_of(const ProcedureRead& r, const Anchor& anchor, size_t i) {
  if (i >= anchor.begin) return false;
  bool of = false;
  for (size_t k = i + 1; k < anchor.begin; ++k) {
    const std::string& w = r.tokens[k].lower;
    if (w == "of" && !of) {
      of = true;
    } else if (w != "the" && w != "a" && w != "an") {
      return false;
    }
  }
  return of;
}

// Whether the word at `i` applies to the anchor's value: written close to
// it ("8 squared", "3 half-lives"), or by "of".
bool applies_to(const ProcedureRead& r, const Anchor& anchor, size_t i) {
  return i + 1 == anchor.begin || i == anchor.end || applies_by_of(r, anchor, i);
}

// Whether the capability accounts for the word at `i` beside the anchor. A
// word of the asked clause says what is asked, which the asked clause's own
// tests read, unless it changes the value it applies to ("after 3
// half-lives", "after half of 15 years"); an operation further off must be
// one the capability names ("how long does it take to double"). "first" before a count ("the first
// 10 terms") counts from the start, as the count does.
bool accounts_for(const ProcedureRead& r, const Anchor& anchor, size_t i, const std::string& word, bool asked_counts) {
  if (names_symbol(r, r.tokens[i]) || names_choice(r, word)) return true;
  if (word == "first" && i + 1 == anchor.begin) return true;
  // Beside a value, a word that changes it is the same word or none:
  // "quarters" is no "quarterly".
  const bool operation = word_kind(r, word) == Unread::Operation;
  // "the opposite of 5" is no side "opposite A": an operation applied by
  // "of" to a number is an operation whatever the input's meaning says.
  if (operation && anchor.input && applies_by_of(r, anchor, i)) return false;
  auto holds = [&](const WordSet& set) { return operation ? set.contains(word) : set_has_stem(set, word); };
  const auto [clause_begin, clause_end] = r.question.asked_clause;
  if (asked_counts && i >= clause_begin && i < clause_end) {
    if (!operation) return true;
    if (!applies_to(r, anchor, i) && set_has_stem(r.record.description_words, word)) return true;
  }
  if (!anchor.input) return holds(r.record.description_words) || holds(r.record.words);
  const InputTexts& input = input_texts(r, *anchor.input);
  return holds(input.words) || holds(input.number_words);
}

// An anchor and the tokens beside it that say what it is.
struct Beside {
  const Anchor* anchor;
  std::vector<size_t> tokens;
};

std::vector<Beside> tokens_beside(const ProcedureRead& r, const std::vector<Anchor>& anchors) {
  std::vector<bool> anchored(r.tokens.size(), false);
  for (const Anchor& a : anchors) {
    for (size_t i = a.begin; i < a.end && i < anchored.size(); ++i) anchored[i] = true;
  }
  std::vector<Beside> beside;
  for (const Anchor& a : anchors) {
    Beside b{&a, {}};
    if (std::optional<size_t> left = a.begin > 0 ? nearest(r, a.begin - 1, -1, anchored) : std::nullopt)
      b.tokens = r.tokens[*left].kind == TokenKind::Word ? phrase_before(r, anchored, *left) : std::vector{*left};
    if (std::optional<size_t> right = nearest(r, a.end, 1, anchored)) b.tokens.push_back(*right);
    beside.push_back(std::move(b));
  }
  return beside;
}

// A word between two values may say what either is: "first term 5 and
// common ratio 0.4", "15 cm long and 6 cm wide"; but a word that applies to
// a value says what that value is ("after 8 quarters at 3%").
bool accounted_beside(const ProcedureRead& r, const std::vector<Beside>& beside, size_t i, const std::string& word,
                      bool asked_counts = true) {
  auto is_beside = [&](const Beside& b) { return std::find(b.tokens.begin(), b.tokens.end(), i) != b.tokens.end(); };
  const bool close = std::any_of(beside.begin(), beside.end(),
                                 [&](const Beside& b) { return is_beside(b) && applies_to(r, *b.anchor, i); });
  return std::any_of(beside.begin(), beside.end(), [&](const Beside& b) {
    return is_beside(b) && (!close || applies_to(r, *b.anchor, i)) && accounts_for(r, *b.anchor, i, word, asked_counts);
  });
}

// What the token beside a value leaves unread.
Unread unread_at(const ProcedureRead& r, const std::vector<Beside>& beside, size_t i) {
  const Token& t = r.tokens[i];
  if (t.kind == TokenKind::Symbol) return Unread::Operation;
  // A hyphened word the capability names whole is read whole: "the
  // half-life of 5 years" is no half, while "3 half-lives" may be.
  const std::string whole = word_of(t);
  if (t.lower.find('-') != std::string::npos && accounted_beside(r, beside, i, whole, false)) return Unread::None;
  Unread unread = Unread::None;
  for (std::string_view part : ask_split_dashes(t.lower)) {
    const std::string word = ask_normalize_word(ask_remove_apostrophes(part));
    if (word.empty() || is_function_word(word) || accounted_beside(r, beside, i, word)) continue;
    unread = std::max(unread, word_kind(r, word));
  }
  return unread;
}

std::string anchor_text(const ProcedureRead& r, const Anchor& anchor) {
  std::string text;
  for (size_t i = anchor.begin; i < anchor.end && i < r.tokens.size(); ++i) {
    if (i > anchor.begin && r.tokens[i].space_before) text += ' ';
    text += r.tokens[i].text;
  }
  return text;
}

// The doubt of what stands beside one anchor, if any.
std::optional<Doubt> anchor_doubt(const ProcedureRead& r, const std::vector<Beside>& beside, const Beside& b) {
  std::vector<Unread> unread;
  bool named = false;  // a word beside the value says what it is
  for (size_t i : b.tokens) {
    unread.push_back(unread_at(r, beside, i));
    named = named || (unread.back() == Unread::None && r.tokens[i].kind == TokenKind::Word);
  }
  for (size_t k = 0; k < b.tokens.size(); ++k) {
    if (unread[k] == Unread::None || (unread[k] == Unread::ModelWord && named)) continue;
    const Token& t = r.tokens[b.tokens[k]];
    return doubt(t.kind == TokenKind::Symbol ? DoubtId::MarkBesideValue : DoubtId::WordBesideValue,
                 {t.text, anchor_text(r, *b.anchor)});
  }
  return std::nullopt;
}

// The word after "negative for" in an input's meaning ("continuous rate ...
// (negative for decay)"): the capability takes the value of such a quantity
// as negative, so the question's sign must say it.
std::string negative_for(std::string_view meaning) {
  constexpr std::string_view kLead = "negative for ";
  const size_t at = meaning.find(kLead);
  if (at == std::string_view::npos) return {};
  const std::vector<Token> after = ask_tokenize(meaning.substr(at + kLead.size()));
  return after.empty() || after[0].kind != TokenKind::Word ? std::string() : word_of(after[0]);
}

// "decays at 2%" read as a growth of 2%: the question says the quantity
// falls, and the positive number placed makes it grow.
std::optional<Doubt> unsigned_fall(const ProcedureRead& r, const Anchor& anchor) {
  if (!anchor.input) return std::nullopt;
  const InputSpec& input = r.procedure.inputs[*anchor.input];
  const std::string fall = negative_for(input.meaning);
  const auto placed = r.placed.find(input.symbol);
  const double* value = placed == r.placed.end() ? nullptr : std::get_if<double>(&placed->second);
  if (fall.empty() || !value || *value <= 0) return std::nullopt;
  for (const Token& t : r.tokens) {
    if (t.kind != TokenKind::Word) continue;
    const std::string word = word_of(t);
    if (is_decrease_word(word) || same_word_stem(word, fall))
      return doubt(DoubtId::FallUnsigned, {t.text, input.symbol});
  }
  return std::nullopt;
}

// A power sign that no value, unit or expression of the reading took:
// "the determinant of A^2" read as that of A.
bool power_unread(const ProcedureRead& r, const std::vector<Anchor>& anchors) {
  for (size_t i = 0; i < r.tokens.size(); ++i) {
    if (!is_one_char(r.tokens[i], '^') || r.used[i]) continue;
    const bool anchored =
        std::any_of(anchors.begin(), anchors.end(), [&](const Anchor& a) { return a.begin <= i && i < a.end; });
    if (!anchored) return true;
  }
  return false;
}

}  // namespace

void note_unread_neighbours(ProcedureRead& r) {
  const std::vector<Anchor> anchors = reading_anchors(r);
  if (power_unread(r, anchors)) {
    r.reading.doubts.push_back(doubt(DoubtId::PowerNotRead));
    return;
  }
  const std::vector<Beside> beside = tokens_beside(r, anchors);
  for (const Beside& b : beside) {
    std::optional<Doubt> doubt = anchor_doubt(r, beside, b);
    if (!doubt) doubt = unsigned_fall(r, *b.anchor);
    if (doubt) {
      r.reading.doubts.push_back(std::move(*doubt));
      return;
    }
  }
}

}  // namespace qo
