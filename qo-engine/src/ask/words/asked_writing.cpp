// How a question asks its result to be written; see asked_writing.h. A
// capability that gives y = mx + b answers "solve 3x + 2y = 8 for y", not
// "for x", "x in terms of y" or "in standard form": what the question says
// of the writing is compared with what the capability gives by the
// procedure reader (target.cpp).
#include "ask/words/asked_writing.h"

#include <algorithm>
#include <string_view>

#include "ask/tokens/lexicon.h"
#include "qo/base/text.h"

namespace qo {

namespace {

bool is_letter_word(const Token& t) { return t.kind == TokenKind::Word && t.lower.size() == 1 && t.lower != "i"; }

// The letter an expression gives a value: "x = 3" in "... when x = 3".
std::optional<std::string> assigned_letter(const WrittenExpr& e) {
  if (e.sides.size() != 2 || e.relations.size() != 1 || e.relations[0] != "=") return std::nullopt;
  const ExprSum& left = e.sides[0];
  const ExprSum& right = e.sides[1];
  const bool lone = left.terms.size() == 1 && left.terms[0].coef == 1.0 && left.terms[0].factors.size() == 1 &&
                    left.terms[0].factors[0].kind == ExprFactor::Kind::Var && left.terms[0].factors[0].power == 1;
  const bool number = right.terms.size() == 1 && right.terms[0].factors.empty();
  return lone && number ? std::optional<std::string>(left.terms[0].factors[0].name) : std::nullopt;
}

// The letters the expressions leave without a value, each once.
std::vector<std::string> free_letters(const std::vector<WrittenExpr>& written) {
  std::vector<std::string> letters;
  std::vector<std::string> assigned;
  for (const WrittenExpr& e : written) {
    if (std::optional<std::string> letter = assigned_letter(e)) {
      assigned.push_back(std::move(*letter));
      continue;
    }
    for (const ExprSum& side : e.sides) expr_add_letters(side, letters);
  }
  std::sort(letters.begin(), letters.end());
  dedup_strings(letters);
  std::erase_if(letters,
                [&](const std::string& l) { return std::find(assigned.begin(), assigned.end(), l) != assigned.end(); });
  return letters;
}

// "x in terms of y": the letter before "in terms of", or empty; none when
// the question writes no "in terms of" a letter.
std::optional<std::string> in_terms_of(std::span<const Token> tokens) {
  for (size_t k = 0; k + 3 < tokens.size(); ++k) {
    if (!word_at(tokens, k + 1, "terms") || !word_of_class(tokens[k], WordClass::AskedIn) ||
        !word_of_class(tokens[k + 2], WordClass::OfWhat) || !is_letter_word(tokens[k + 3]))
      continue;
    return k > 0 && is_letter_word(tokens[k - 1]) ? tokens[k - 1].lower : std::string();
  }
  return std::nullopt;
}

// "as y = mx + b", "into y = mx + b form", "in the form x = ...": the letter
// a form written out is solved for.
std::string form_written_for(std::span<const Token> tokens) {
  for (size_t k = 2; k < tokens.size(); ++k) {
    if (!is_one_char(tokens[k], '=') || !is_letter_word(tokens[k - 1])) continue;
    const std::string& before = tokens[k - 2].lower;
    if (before == "as" || before == "into" || before == "form") return tokens[k - 1].lower;
  }
  return {};
}

// "for x" of an expression in x and y.
std::string solved_for_letter(std::span<const Token> tokens, const std::vector<std::string>& letters) {
  for (size_t k = 0; k + 1 < tokens.size(); ++k) {
    if (!is_letter_word(tokens[k + 1]) || !word_of_class(tokens[k], WordClass::SolvesFor)) continue;
    if (std::find(letters.begin(), letters.end(), tokens[k + 1].lower) != letters.end()) return tokens[k + 1].lower;
  }
  return {};
}

// The words right before "form" that name it: "slope intercept" of "in
// slope-intercept form", none of "in the form" or "y = mx + b form".
std::string form_name(std::span<const Token> tokens) {
  for (size_t k = 1; k < tokens.size(); ++k) {
    if (!word_at(tokens, k, "form")) continue;
    std::vector<std::string> parts;
    for (size_t i = k; i-- > 0;) {
      const Token& t = tokens[i];
      if (t.kind != TokenKind::Word || t.lower.size() < 2 || is_search_stop_word(t.lower)) break;
      std::vector<std::string> word;
      for (std::string_view part : ask_split_dashes(t.lower)) word.push_back(ask_normalize_word(part));
      parts.insert(parts.begin(), word.begin(), word.end());
    }
    if (!parts.empty()) return join_texts(parts, " ");
  }
  return {};
}

// Whether the token at `i` is a value written alone: a number or a list
// ("(1, 2)", which may be read as an expression of its own), and no part
// of a longer expression ("2" of "2x + 3 = 11").
bool value_alone(std::span<const Token> tokens, size_t i, const std::vector<WrittenExpr>& written) {
  if (tokens[i].kind != TokenKind::Number && tokens[i].kind != TokenKind::List) return false;
  return std::none_of(written.begin(), written.end(),
                      [i](const WrittenExpr& e) { return e.begin <= i && i < e.end && e.end - e.begin > 1; });
}

// A word that asks for the letter after it: "for", "find", "what's", or
// "is" or "are" after "what".
bool asks_letter_after(std::span<const Token> tokens, size_t i) {
  if (word_of_class_at(tokens, i - 1, WordClass::AsksLetter)) return true;
  return i >= 2 && word_of_class(tokens[i - 1], WordClass::ValueLink) &&
         word_of_class(tokens[i - 2], WordClass::AsksWhat);
}

// Whether the letter at `i` is listed after the asked letter before it,
// apart or after "," or "and": "x y z", "x and y", "x, y, and z".
bool listed_after(std::span<const Token> tokens, size_t i, const std::vector<size_t>& asked) {
  if (asked.empty()) return false;
  size_t k = i - 1;
  for (size_t joins = 0;
       joins < 2 && k > asked.back() && (is_one_char(tokens[k], ',') || word_of_class(tokens[k], WordClass::ListJoin));
       ++joins)
    --k;
  return k == asked.back();
}

bool ends_letter(const Token& t) {
  return t.text.size() == 1 && std::string_view(":.,;?!").find(t.text[0]) != std::string_view::npos;
}

// Whether what follows the letter at `i` leaves it a letter: the end, a
// mark that ends it, a quote that closes the question or its sentence
// ("'f(x) = 2x + 3, find f'"), a value or an expression ("for y 2x + 3 =
// 11"), another letter, or a word that ends a noun phrase ("find x in
// ...", "what is y when ..."). Before any other word it leads to that
// word: "for a triangle", "find a number".
bool stands_as_letter(std::span<const Token> tokens, size_t i) {
  if (i + 1 >= tokens.size()) return true;
  const Token& next = tokens[i + 1];
  if (next.kind == TokenKind::Number || next.kind == TokenKind::List || is_letter_word(next)) return true;
  if (next.kind == TokenKind::Word) return word_has_class(next.lower, WordClass::Filler);
  if (is_one_char(next, '\'') || is_one_char(next, '"')) return i + 2 >= tokens.size() || ends_letter(tokens[i + 2]);
  return ends_letter(next);
}

// Whether what follows the letter at `i` asks for its value: "= ?", "=
// what" or "is what" ("u = ? solve 2x + 3 = 11", "y is what?").
bool asked_by_what_follows(std::span<const Token> tokens, size_t i) {
  if (i + 2 >= tokens.size()) return false;
  const bool equals = is_one_char(tokens[i + 1], '=');
  if (!equals && !word_at(tokens, i + 1, "is")) return false;
  return word_of_class(tokens[i + 2], WordClass::AsksWhat) || (equals && is_one_char(tokens[i + 2], '?'));
}

std::vector<size_t> asked_letters(std::span<const Token> tokens, const std::vector<WrittenExpr>& written) {
  std::vector<size_t> asked;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!is_letter_word(tokens[i]) || expr_holds_token(written, i)) continue;
    if (asked_by_what_follows(tokens, i)) {
      asked.push_back(i);
      continue;
    }
    if (i == 0 || letter_names_value_after(tokens, i, written)) continue;
    if ((asks_letter_after(tokens, i) || listed_after(tokens, i, asked)) && stands_as_letter(tokens, i))
      asked.push_back(i);
  }
  return asked;
}

}  // namespace

bool letter_names_value_after(std::span<const Token> tokens, size_t i, const std::vector<WrittenExpr>& written) {
  if (i + 1 >= tokens.size()) return false;
  if (is_one_char(tokens[i + 1], '=')) return true;
  return is_one_char(tokens[i + 1], ':') && i + 2 < tokens.size() && value_alone(tokens, i + 2, written);
}

AskedWriting ask_asked_writing(std::span<const Token> tokens, const std::vector<WrittenExpr>& written) {
  AskedWriting asked;
  asked.asked_letters = asked_letters(tokens, written);
  asked.form_name = form_name(tokens);
  asked.solved_for = form_written_for(tokens);
  if (!asked.solved_for.empty()) return asked;
  if (std::optional<std::string> before = in_terms_of(tokens)) {
    asked.solved_for = *before;
    asked.in_terms_of_only = before->empty();
    return asked;
  }
  const std::vector<std::string> letters = free_letters(written);
  if (letters.size() >= 2) asked.solved_for = solved_for_letter(tokens, letters);
  return asked;
}

}  // namespace qo
