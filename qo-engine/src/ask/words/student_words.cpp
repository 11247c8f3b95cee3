// The token rewrites of a student's wording; see student_words.h.
#include "ask/expressions/expression.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/spoken_numbers.h"
#include "ask/words/student_words.h"
#include "ask/words/words.h"
#include "qo/base/ascii.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace qo {

namespace {

Token word_token(std::string text, uint8_t space_before) {
  std::string lower = ascii_lower(text);
  return {std::move(lower), std::move(text), std::nan(""), space_before, TokenKind::Word};
}

// Whether the token is the digits of a thousands group: "000" in "6,020,000".
bool thousands_group(const Token& t) {
  return t.kind == TokenKind::Number && !t.space_before && t.text.size() == 3 &&
         std::all_of(t.text.begin(), t.text.end(), is_ascii_digit);
}

// The number written as `number` followed by the scale word `word`, its
// decimal point moved rather than its value multiplied, so that 1.2 million
// is 1200000 to the digit; none when the word is no scale word or the number
// is not plain decimal digits.
std::optional<Token> scaled_number(const Token& number, const Token& word) {
  const std::optional<size_t> zeros = scale_word_power(word.lower);
  if (!zeros || !word.space_before) return std::nullopt;
  const std::string_view text = number.text;
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  auto digits = [](std::string_view part) { return std::all_of(part.begin(), part.end(), is_ascii_digit); };
  if (whole.empty() || !digits(whole) || !digits(fraction)) return std::nullopt;
  std::string shifted(whole);
  shifted += fraction.substr(0, std::min(*zeros, fraction.size()));
  if (fraction.size() > *zeros) {
    shifted += '.';
    shifted += fraction.substr(*zeros);
  } else {
    shifted.append(*zeros - fraction.size(), '0');
  }
  // "0.5 million" is 500000: the zeros before the first digit of the whole part go.
  const size_t whole_digits = std::min(shifted.find('.'), shifted.size());
  size_t leading = 0;
  while (leading + 1 < whole_digits && shifted[leading] == '0') ++leading;
  shifted.erase(0, leading);
  double value = 0;
  const auto [end, error] = std::from_chars(shifted.data(), shifted.data() + shifted.size(), value);
  if (error != std::errc() || end != shifted.data() + shifted.size() || !std::isfinite(value)) return std::nullopt;
  Token scaled = number;
  scaled.text = shifted;
  scaled.lower = shifted;
  scaled.value = value;
  return scaled;
}

// The tokens of "p.a." (per annum) from `i`, which the tokenizer splits at
// its dots: 4, or 0 where it is not written there.
size_t per_annum_at(std::span<const Token> tokens, size_t i) {
  auto dot_at = [&](size_t k) { return k < tokens.size() && is_one_char(tokens[k], '.') && !tokens[k].space_before; };
  const bool a = word_at(tokens, i + 2, "a") && !tokens[i + 2].space_before;
  return word_at(tokens, i, "p") && dot_at(i + 1) && a && dot_at(i + 3) ? 4 : 0;
}

// "p.a." as one word, read as "annually" is; its last dot ends the
// sentence too where nothing follows or a capital opens the next one ("at
// 5% p.a. How much ...").
void add_per_annum(std::span<const Token> tokens, size_t i, std::vector<Token>& out) {
  std::string text;
  for (size_t k = i; k < i + 4; ++k) text += tokens[k].text;
  out.push_back(word_token(std::move(text), tokens[i].space_before));
  const bool ends_sentence =
      i + 4 == tokens.size() || (tokens[i + 4].kind == TokenKind::Word && is_ascii_upper(tokens[i + 4].text[0]));
  if (ends_sentence) out.push_back(symbol_token('.'));
}

std::vector<Token> numbers_and_words_as_read(std::span<const Token> tokens) {
  std::vector<Token> out;
  out.reserve(tokens.size());
  size_t grouped = 0;  // how many thousands groups the last number took
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    const bool after_number = !out.empty() && out.back().kind == TokenKind::Number;
    // The first group of "6,020,000" holds 1 to 3 digits, every later one 3.
    const bool leads_groups =
        after_number && out.back().text.size() <= 3 + 3 * grouped && !out.back().text.starts_with('.');
    if (leads_groups && is_one_char(t, ',') && !t.space_before && i + 1 < tokens.size() &&
        thousands_group(tokens[i + 1])) {
      out.back().text += tokens[i + 1].text;
      out.back().lower = out.back().text;
      out.back().value = out.back().value * 1000 + tokens[i + 1].value;
      ++grouped;
      ++i;
      continue;
    }
    grouped = 0;
    if (auto scaled = after_number ? scaled_number(out.back(), t) : std::nullopt) {
      out.back() = std::move(*scaled);
      continue;
    }
    if (after_number && !t.space_before && (t.lower == "st" || t.lower == "nd" || t.lower == "rd" || t.lower == "th")) {
      out.back().text += t.lower;
      out.back().lower = out.back().text;
      continue;
    }
    if (per_annum_at(tokens, i) > 0) {
      add_per_annum(tokens, i, out);
      i += 3;
      continue;
    }
    if (t.kind == TokenKind::Word && word_has_class(t.lower, WordClass::WhatIs)) {
      out.push_back({"what", t.text.substr(0, 4), std::nan(""), t.space_before, TokenKind::Word});
      out.push_back({"is", "is", std::nan(""), 1, TokenKind::Word});
      continue;
    }
    out.push_back(t);
  }
  return out;
}

// The end of a power written after the token before `k`: "^2", "^-1".
size_t past_power(std::span<const Token> tokens, size_t k) {
  if (k >= tokens.size() || !is_one_char(tokens[k], '^')) return k;
  size_t exponent = k + 1;
  if (exponent < tokens.size() && is_one_char(tokens[exponent], '-')) ++exponent;
  return exponent < tokens.size() && tokens[exponent].kind == TokenKind::Number ? exponent + 1 : k;
}

// Per token, where the parenthesised group a "(" there opens ends, just
// past its ")"; none where it never closes or the token is no "(". Found
// once for the question: a run of "(" that never close is not read to its
// end again from each.
using GroupEnds = std::vector<std::optional<size_t>>;
GroupEnds group_ends(std::span<const Token> tokens) {
  GroupEnds ends(tokens.size());
  std::vector<size_t> open;
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (is_one_char(tokens[k], '(')) open.push_back(k);
    if (is_one_char(tokens[k], ')') && !open.empty()) {
      ends[open.back()] = k + 1;
      open.pop_back();
    }
  }
  return ends;
}

// The end of the operand that starts at `i`: a number, a fraction of two
// numbers (each with its power: "3/10^2" is 3 over 10 squared), a complex
// number a + bi, or a parenthesised group; none when no operand starts
// there.
std::optional<size_t> operand_end(std::span<const Token> tokens, const GroupEnds& groups, size_t i) {
  auto number_at = [&](size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Number; };
  auto symbol_at = [&](size_t k, char c) { return k < tokens.size() && is_one_char(tokens[k], c); };
  if (symbol_at(i, '(')) return groups[i];
  if (!number_at(i)) return std::nullopt;
  const size_t number_end = past_power(tokens, i + 1);
  if (symbol_at(number_end, '/') && number_at(number_end + 1)) return past_power(tokens, number_end + 2);
  if (number_end > i + 1) return number_end;
  auto imaginary_at = [&](size_t k) { return k < tokens.size() && tokens[k].lower == "i" && !tokens[k].space_before; };
  // "5+5i", "2-4i" and "5+i".
  const bool sign = symbol_at(i + 1, '+') || symbol_at(i + 1, '-');
  if (sign && number_at(i + 2) && imaginary_at(i + 3)) return i + 4;
  if (sign && imaginary_at(i + 2)) return i + 3;
  return i + 1;
}

Token sign_token(char sign, uint8_t space_before) {
  return {std::string(1, sign), std::string(1, sign), std::nan(""), space_before, TokenKind::Symbol};
}

struct Operation {
  std::string_view verb;    // the verb that opens the phrase, or empty for infix words
  std::string_view first;   // the word between the operands
  std::string_view second;  // a second word ("divided by"), or empty
  char sign;
  bool reversed;  // "subtract X from Y" is Y - X
};

constexpr std::array<Operation, 11> kOperations = {{
    {"add", "and", "", '+', false},
    {"add", "to", "", '+', false},
    {"subtract", "from", "", '-', true},
    {"multiply", "by", "", '*', false},
    {"multiply", "and", "", '*', false},
    {"divide", "by", "", '/', false},
    {"", "plus", "", '+', false},
    {"", "minus", "", '-', false},
    {"", "times", "", '*', false},
    {"", "divided", "by", '/', false},
    {"", "multiplied", "by", '*', false},
}};

// The operation words between two operands from `x`: the sign and where the
// second operand starts.
std::optional<std::pair<const Operation*, size_t>> operation_after(std::span<const Token> tokens, size_t x_end,
                                                                   std::string_view verb) {
  for (const Operation& op : kOperations) {
    if (op.verb != verb || !word_at(tokens, x_end, op.first)) continue;
    if (op.second.empty()) return std::pair(&op, x_end + 1);
    if (word_at(tokens, x_end + 1, op.second)) return std::pair(&op, x_end + 2);
  }
  return std::nullopt;
}

// Appends the operand [from, to) in parentheses where the sign would bind it
// otherwise, or merge it with the other: "5/6 divided by 2/3" is (5/6) /
// (2/3), never 5/6 / 2/3, "subtract 2 - 4i from 5 + i" is 5 + i - (2 - 4i),
// and "add 7 - 4i and -2 + 9i" is (7 - 4i) + (-2 + 9i), two numbers added,
// never the one number 5 + 5i.
void append_operand(std::vector<Token>& out, std::span<const Token> tokens, size_t from, size_t to, char sign) {
  const bool single = to - from == 1 || is_one_char(tokens[from], '(');
  const bool fraction = to - from == 3 && is_one_char(tokens[from + 1], '/');
  const bool wrap = !single && (sign == '*' || sign == '/' || !fraction);
  const size_t first = out.size();
  out.insert(out.end(), tokens.begin() + static_cast<std::ptrdiff_t>(from),
             tokens.begin() + static_cast<std::ptrdiff_t>(to));
  if (!wrap) return;
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(first),
             {"(", "(", std::nan(""), out[first].space_before, TokenKind::Symbol});
  out[first + 1].space_before = 0;
  out.push_back({")", ")", std::nan(""), 0, TokenKind::Symbol});
}

// Where the operands of "add X and Y" must end: at the end of the question
// or of its clause, or at the dots after the last operand ("add 1/0 and
// 1/2.."), which a doubt of their own says no reading reads.
bool ends_question(std::span<const Token> tokens, size_t k) {
  return k == tokens.size() || ends_clause(tokens, k) || is_number_dots(tokens, k);
}

// "add X and Y" from the task verb at `i` to the end of the question: X + Y
// appended to `out`, and where reading goes on; none when the words are no
// such phrase.
std::optional<size_t> verb_operation(std::span<const Token> tokens, const GroupEnds& groups, size_t i,
                                     std::vector<Token>& out) {
  auto x_end = operand_end(tokens, groups, i + 1);
  if (!x_end) return std::nullopt;
  auto op = operation_after(tokens, *x_end, tokens[i].lower);
  if (!op) return std::nullopt;
  auto y_end = operand_end(tokens, groups, op->second);
  if (!y_end || !ends_question(tokens, *y_end)) return std::nullopt;
  const auto [x0, x1] = op->first->reversed ? std::pair(op->second, *y_end) : std::pair(i + 1, *x_end);
  const auto [y0, y1] = op->first->reversed ? std::pair(i + 1, *x_end) : std::pair(op->second, *y_end);
  const char sign = op->first->sign;
  append_operand(out, tokens, x0, x1, sign == '-' ? '+' : sign);
  out.push_back(sign_token(sign, 1));
  append_operand(out, tokens, y0, y1, sign);
  return *y_end;
}

// "X divided by Y" at `i`: X / Y appended to `out`, and where reading goes
// on. An operand with a number written right before or after it is part of
// a longer number, as the mixed number 2 1/3 is, which these operands do not
// read: "2 1/3 times 3/7" is never 2 (1/3) * (3/7).
std::optional<size_t> infix_operation(std::span<const Token> tokens, const GroupEnds& groups, size_t i,
                                      std::vector<Token>& out) {
  auto number_at = [&](size_t k) { return k < tokens.size() && tokens[k].kind == TokenKind::Number; };
  if (i > 0 && number_at(i - 1)) return std::nullopt;
  auto x_end = operand_end(tokens, groups, i);
  if (!x_end) return std::nullopt;
  auto op = operation_after(tokens, *x_end, "");
  if (!op) return std::nullopt;
  auto y_end = operand_end(tokens, groups, op->second);
  if (!y_end || number_at(*y_end)) return std::nullopt;
  const char sign = op->first->sign;
  append_operand(out, tokens, i, *x_end, sign == '-' ? '+' : sign);
  out.push_back(sign_token(sign, 1));
  append_operand(out, tokens, op->second, *y_end, sign);
  return *y_end;
}

std::vector<Token> operation_words_as_signs(std::span<const Token> tokens) {
  const std::optional<size_t> verb = ask_task_verb(tokens);
  const GroupEnds groups = group_ends(tokens);
  std::vector<Token> out;
  out.reserve(tokens.size());
  for (size_t i = 0; i < tokens.size();) {
    if (auto next = i == verb ? verb_operation(tokens, groups, i, out) : std::nullopt) {
      i = *next;
      continue;
    }
    if (tokens[i].kind == TokenKind::Number || is_one_char(tokens[i], '(')) {
      if (auto next = infix_operation(tokens, groups, i, out)) {
        i = *next;
        continue;
      }
    }
    out.push_back(tokens[i++]);
  }
  return out;
}

// A division sign: "÷", or "/" written apart from a number on either side.
bool divides_apart(std::span<const Token> tokens, size_t k) {
  if (k >= tokens.size() || tokens[k].kind != TokenKind::Symbol) return false;
  return tokens[k].text == "/" && (tokens[k].space_before || (k + 1 < tokens.size() && tokens[k + 1].space_before));
}

// A fraction written close, "3/4": a number, "/" and a number, no space
// between them.
bool close_fraction_at(std::span<const Token> tokens, size_t k) {
  return k + 2 < tokens.size() && tokens[k].kind == TokenKind::Number && is_one_char(tokens[k + 1], '/') &&
         tokens[k + 2].kind == TokenKind::Number && !tokens[k + 1].space_before && !tokens[k + 2].space_before;
}

// "3/4 ÷ 9/16" and "1/2 / 1/4" divide by a fraction: a fraction written
// close after a division written apart is one number, as the student
// writes it, never the start of a chain of divisions from the left. (A
// fraction before the division divides alike either way.)
std::vector<Token> fractions_as_numbers(std::span<const Token> tokens) {
  auto close_slash = [&](size_t k) {
    return k < tokens.size() && is_one_char(tokens[k], '/') && !divides_apart(tokens, k);
  };
  std::vector<Token> out;
  out.reserve(tokens.size() + 4);
  for (size_t i = 0; i < tokens.size();) {
    // "1/2/3" is no fraction beside a division, but a chain written close.
    const bool fraction = close_fraction_at(tokens, i) && !(i > 0 && close_slash(i - 1)) && !close_slash(i + 3);
    if (!fraction || i == 0 || !divides_apart(tokens, i - 1)) {
      out.push_back(tokens[i++]);
      continue;
    }
    append_operand(out, tokens, i, i + 3, '*');
    i += 3;
  }
  return out;
}

bool is_function_letter(std::span<const Token> tokens, size_t k) {
  return k < tokens.size() && tokens[k].kind == TokenKind::Word && tokens[k].text.size() == 1 &&
         is_ascii_letter(static_cast<unsigned char>(tokens[k].text[0]));
}

// The end of the argument written "(arg)" at `k`: one word or number in
// parentheses; `k` itself when none is written there.
size_t argument_end(std::span<const Token> tokens, size_t k) {
  const bool written = k + 2 < tokens.size() && is_one_char(tokens[k], '(') && is_one_char(tokens[k + 2], ')') &&
                       (tokens[k + 1].kind == TokenKind::Word || tokens[k + 1].kind == TokenKind::Number);
  return written ? k + 3 : k;
}

// The composition at `i`, "(f ∘ g)(x)", "f∘g", "f ∘ g (2)" or "f of g of
// x": the two names, where its argument stands (none: x) and where it ends.
struct Composition {
  size_t outer, inner;
  std::optional<size_t> argument;
  size_t end;
};

std::optional<Composition> composition_at(std::span<const Token> tokens, size_t i) {
  const bool bracketed = is_one_char(tokens[i], '(');
  const size_t outer = bracketed ? i + 1 : i;
  if (!is_function_letter(tokens, outer) || outer + 2 >= tokens.size()) return std::nullopt;
  if (tokens[outer + 1].text == "\u2218" && is_function_letter(tokens, outer + 2)) {
    size_t end = outer + 3;
    if (bracketed) {
      if (end >= tokens.size() || !is_one_char(tokens[end], ')')) return std::nullopt;
      ++end;
    }
    const size_t after = argument_end(tokens, end);
    return Composition{outer, outer + 2, after > end ? std::optional<size_t>(end + 1) : std::nullopt, after};
  }
  const bool of_of =
      !bracketed && outer + 4 < tokens.size() && word_has_class(tokens[outer + 1].lower, WordClass::OfWhat) &&
      is_function_letter(tokens, outer + 2) && word_has_class(tokens[outer + 3].lower, WordClass::OfWhat) &&
      (tokens[outer + 4].kind == TokenKind::Word || tokens[outer + 4].kind == TokenKind::Number);
  if (!of_of) return std::nullopt;
  return Composition{outer, outer + 2, outer + 4, outer + 5};
}

// "(g ∘ f)(x)" and "g of f of x" written as the calls they are, g(f(x)), so
// that the order of a composition is read as the calls are: a composition
// read without its order was answered as f(g(x)) whichever was asked.
std::vector<Token> compositions_as_calls(std::span<const Token> tokens) {
  std::vector<Token> out;
  out.reserve(tokens.size() + 4);
  for (size_t i = 0; i < tokens.size();) {
    const std::optional<Composition> c = composition_at(tokens, i);
    if (!c) {
      out.push_back(tokens[i++]);
      continue;
    }
    out.push_back(word_token(tokens[c->outer].text, tokens[i].space_before));
    out.push_back(symbol_token('('));
    out.push_back(word_token(tokens[c->inner].text, 0));
    out.push_back(symbol_token('('));
    out.push_back(c->argument ? tokens[*c->argument] : word_token("x", 0));
    out.back().space_before = 0;
    out.push_back(symbol_token(')'));
    out.push_back(symbol_token(')'));
    i = c->end;
  }
  return out;
}

// Whether nothing stands before the token at `i` to subtract from: it
// starts the question, follows a mark that opens or joins ("d = - 3", "(-
// 2", ", - 4") or a word that names a value or a task ("slope - 0.5",
// "round - 3.14159", "solve minus 13 = ..."). After a number, a closing
// bracket or a letter of an expression it subtracts ("5 - 3", "x - 3",
// "pi - 1").
bool nothing_to_subtract_from(std::span<const Token> tokens, size_t i) {
  if (i == 0) return true;
  const Token& before = tokens[i - 1];
  if (before.kind == TokenKind::Symbol)
    return before.text.size() == 1 && std::string_view("=:(,;[<>").find(before.text[0]) != std::string_view::npos;
  return before.kind == TokenKind::Word && text_length(before.text) > 1 && !expr_reads_call_word(before);
}

// Whether the number token is one a sign may be written into: a number
// written apart from what stands before it, with no sign of its own.
bool unsigned_number(const Token& t) {
  return t.kind == TokenKind::Number && t.space_before && !t.text.starts_with('-') && !t.text.starts_with('+');
}

// Whether a "-" written apart from both its neighbours, before a number,
// is that number's sign: where nothing stands before it to subtract the
// number from. Written close after a word ("x-") it joins the word, and
// before a word it is a dash between clauses ("legs 7 and 24 - how long").
bool sign_written_apart(std::span<const Token> tokens, size_t i) {
  if (!is_one_char(tokens[i], '-') || i + 1 >= tokens.size() || !unsigned_number(tokens[i + 1])) return false;
  if (i > 0 && tokens[i - 1].kind == TokenKind::Word && !tokens[i].space_before) return false;
  return nothing_to_subtract_from(tokens, i);
}

// Whether the operand that starts at `k` ends after its first token: at
// the end, at a mark that ends or relates it, or at a word that neither
// goes on with an expression nor changes the value.
bool operand_ends_after(std::span<const Token> tokens, size_t k) {
  if (k + 1 >= tokens.size()) return true;
  const Token& next = tokens[k + 1];
  if (next.kind == TokenKind::Symbol)
    return next.text.size() == 1 && std::string_view(",.;:?!)]=<>").find(next.text[0]) != std::string_view::npos;
  return next.kind == TokenKind::Word && !expr_reads_call_word(next) && !word_has_class(next.lower, kValueChanging);
}

// The sign a word writes where nothing stands before it to subtract from
// ("solve minus 13 = 2x + 3y", "b = negative 5", "minus x + 3 = 5"), or
// none: "minus" and "plus" before a number, a letter of an expression or a
// bracket, as the signs they say; "negative" before a number that stands
// alone, as "negative 3/4 + 5/8" may negate the sum and "for negative x"
// keeps the answers to one sign. Left a word, the sign was passed over and
// the side it begins read without it.
std::optional<char> sign_word(std::span<const Token> tokens, size_t i) {
  const Token& t = tokens[i];
  const bool negative = t.lower == "negative";
  if (t.kind != TokenKind::Word || (!negative && t.lower != "minus" && t.lower != "plus")) return std::nullopt;
  if (i + 1 >= tokens.size() || !nothing_to_subtract_from(tokens, i)) return std::nullopt;
  const Token& next = tokens[i + 1];
  const bool number = unsigned_number(next);
  if (negative) return number && operand_ends_after(tokens, i + 1) ? std::optional<char>('-') : std::nullopt;
  if (!number && !is_one_char(next, '(') && !(next.kind == TokenKind::Word && expr_reads_call_word(next)))
    return std::nullopt;
  return t.lower == "minus" ? '-' : '+';
}

// The number with the sign written into it.
Token signed_number(const Token& number, char sign, uint8_t space_before) {
  Token out = number;
  out.text = sign + number.text;
  out.lower = sign + number.lower;
  if (sign == '-') out.value = -number.value;
  out.space_before = space_before;
  return out;
}

// "d = - 3" and "round - 3.14159" write the numbers -3 and -3.14159, "minus
// 13" the number -13 and "minus x" the sign of x.
std::vector<Token> signs_as_numbers(std::span<const Token> tokens) {
  std::vector<Token> out;
  out.reserve(tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::optional<char> sign = sign_written_apart(tokens, i) ? std::optional<char>('-') : sign_word(tokens, i);
    if (!sign) {
      out.push_back(tokens[i]);
    } else if (unsigned_number(tokens[i + 1])) {
      out.push_back(signed_number(tokens[i + 1], *sign, tokens[i].space_before));
      ++i;
    } else {
      out.push_back(sign_token(*sign, tokens[i].space_before));
    }
  }
  return out;
}

// ---- A matrix given by its columns ----

bool names_a_matrix(std::span<const Token> tokens) {
  return std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
    return t.kind == TokenKind::Word && (t.lower == "matrix" || t.lower == "matrices");
  });
}

bool names_rows(std::span<const Token> tokens) {
  return std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
    return t.kind == TokenKind::Word && (t.lower == "row" || t.lower == "rows");
  });
}

// The numbers of a list of numbers as written ("(4, 7)", "[4, 7]"); none for
// a list of lists.
std::optional<std::vector<std::string>> list_numbers(const Token& t) {
  if (t.kind != TokenKind::List || t.text.size() < 2) return std::nullopt;
  const std::string_view inner = std::string_view(t.text).substr(1, t.text.size() - 2);
  std::vector<std::string> numbers;
  for (size_t start = 0; start <= inner.size();) {
    const size_t comma = std::min(inner.find(',', start), inner.size());
    const std::string_view item = text_trim(inner.substr(start, comma - start));
    double value = 0;
    if (!decimal_text_to_double(item, value) || !std::isfinite(value)) return std::nullopt;
    numbers.emplace_back(item);
    start = comma + 1;
  }
  return numbers;
}

// Whether the tokens [from, to) join two lists: ",", "and" or ", and".
bool joins_lists(std::span<const Token> tokens, size_t from, size_t to) {
  if (to == from + 1) return is_one_char(tokens[from], ',') || word_of_class_at(tokens, from, WordClass::ListJoin);
  return to == from + 2 && is_one_char(tokens[from], ',') && word_of_class_at(tokens, from + 1, WordClass::ListJoin);
}

// The lists written after "columns" at `i` ("columns (4, 7) and (2, 6)",
// "columns are [1, 2, 3], [4, 5, 6] and [7, 8, 9]"), when they are the
// columns of a square matrix: as many lists as each has numbers. Their
// positions, in order.
std::optional<std::vector<size_t>> square_columns_after(std::span<const Token> tokens, size_t i) {
  size_t k = i + 1;
  if (word_at(tokens, k, "are") || (k < tokens.size() && (is_one_char(tokens[k], ':') || is_one_char(tokens[k], '='))))
    ++k;
  std::vector<size_t> lists;
  while (k < tokens.size() && list_numbers(tokens[k])) {
    lists.push_back(k);
    size_t next = k + 1;
    while (next < tokens.size() && next <= k + 3 && !list_numbers(tokens[next])) ++next;
    if (next >= tokens.size() || !list_numbers(tokens[next]) || !joins_lists(tokens, k + 1, next)) break;
    k = next;
  }
  if (lists.size() < 2) return std::nullopt;
  for (size_t list : lists) {
    if (list_numbers(tokens[list])->size() != lists.size()) return std::nullopt;
  }
  return lists;
}

Token list_token(const Token& written, const std::vector<std::string>& numbers) {
  std::string text(1, written.text.front());
  text += join_texts(numbers, ", ");
  text += written.text.back();
  return {text, text, std::nan(""), written.space_before, TokenKind::List};
}

// A matrix given by its columns, "the matrix with columns (4, 7) and (2, 6)",
// is the matrix whose rows they are read down: "the matrix with rows (4, 2)
// and (7, 6)". The capabilities read a matrix by its rows, and a matrix
// read from its columns as rows is its transpose, another matrix. A
// question that names rows as well says something of both, which is not
// rewritten.
std::vector<Token> columns_as_rows(std::vector<Token> tokens) {
  if (!names_a_matrix(tokens) || names_rows(tokens)) return tokens;
  std::vector<Token> out = tokens;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!word_at(tokens, i, "columns")) continue;
    const std::optional<std::vector<size_t>> columns = square_columns_after(tokens, i);
    if (!columns) continue;
    out[i] = word_token(tokens[i].text.front() == 'C' ? "Rows" : "rows", tokens[i].space_before);
    for (size_t row = 0; row < columns->size(); ++row) {
      std::vector<std::string> numbers;
      for (size_t column : *columns) numbers.push_back((*list_numbers(tokens[column]))[row]);
      out[(*columns)[row]] = list_token(tokens[(*columns)[row]], numbers);
    }
  }
  return out;
}

// Each step copies every token it passes, and most questions give a step
// nothing to rewrite: it runs only where a token may start what it
// rewrites.
template <typename Starts>
std::vector<Token> where_it_starts(std::vector<Token> tokens, std::vector<Token> (*step)(std::span<const Token>),
                                   Starts starts) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (starts(std::span<const Token>(tokens), i)) return step(tokens);
  }
  return tokens;
}

}  // namespace

// The word after a number is its sign, not an operation the question asks
// about.
std::vector<Token> percent_words_as_signs(std::vector<Token> tokens) {
  // Read in place: the tokens before `kept` are the ones read, and a sign
  // takes the place of the words it stands for.
  size_t kept = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Only a word after a number is looked up: most words are after none.
    const bool after_number = kept > 0 && tokens[kept - 1].kind == TokenKind::Number;
    const std::string& lower = tokens[i].lower;
    const bool per_cent = after_number && word_has_class(lower, WordClass::PerUnit) && i + 1 < tokens.size() &&
                          tokens[i + 1].lower == "cent";
    if (!after_number || (lexicon_form(lower, WordClass::WritesMark) != "%" && !per_cent)) {
      if (kept != i) tokens[kept] = std::move(tokens[i]);
      ++kept;
      continue;
    }
    tokens[kept] = Token{"%", "%", std::nan(""), tokens[i].space_before, TokenKind::Symbol};
    ++kept;
    if (per_cent) ++i;
  }
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(kept), tokens.end());
  return tokens;
}

std::vector<Token> tokens_as_read(std::vector<Token> tokens) {
  std::vector<Token> read = columns_as_rows(std::move(tokens));
  read = where_it_starts(std::move(read), signs_as_numbers, [](std::span<const Token> t, size_t i) {
    return sign_written_apart(t, i) || sign_word(t, i).has_value();
  });
  read = spoken_numbers_as_numbers(numbers_and_words_as_read(read));
  read = where_it_starts(std::move(read), compositions_as_calls,
                         [](std::span<const Token> t, size_t i) { return composition_at(t, i).has_value(); });
  read = operation_words_as_signs(read);
  // A fraction is read whole only after a division written apart.
  return where_it_starts(std::move(read), fractions_as_numbers, divides_apart);
}

}  // namespace qo
