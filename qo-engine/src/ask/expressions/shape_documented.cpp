// What a capability's shapes are learned from, each read once: its
// documented questions (the tokens, the expressions with their outlines and
// places, and the documented values as numbers, texts and lists), their
// groups of questions written alike, and where its inputs' meanings put
// them.
#include <algorithm>
#include <iterator>

#include "ask/expressions/expression.h"
#include "ask/expressions/shape_learn.h"
#include "ask/expressions/shape_slots.h"
#include "ask/forms/forms.h"
#include "ask/tokens/pack_texts.h"
#include "ask/tokens/tokens.h"
#include "qo/base/text.h"

namespace qo {

namespace {

DocumentedValue documented_value(const Json* json) {
  DocumentedValue value;
  value.json = json;
  if (!json) return value;
  double v = 0;
  if (json->number_as_f64(v)) value.number = v;
  if (json->is_string()) {
    value.spaceless = ask_remove_spaces(json->text());
    value.lower = text_lower(json->text());
  }
  if (json->is_array()) value.list = json_number_list(*json);
  return value;
}

DocumentedQuestion documented_question(std::span<const Token> tokens, const Json* inputs, const Procedure& procedure) {
  DocumentedQuestion q;
  q.tokens = tokens;
  q.exprs = read_written_expressions(q.tokens);
  q.none.resize(q.exprs.size());
  q.outlines = expr_outlines(q.side_by_side());
  q.contents = expr_contents(q.side_by_side());
  for (const InputSpec& input : procedure.inputs) q.values.push_back(documented_value(inputs->find(input.symbol)));
  q.inputs = inputs;
  return q;
}

// Whether the sum, read whole, holds a documented value: its text, its
// value as a constant, its list or its coefficients.
class SumHolds {
 public:
  SumHolds(const ExprSum& sum, std::span<const Token> tokens) : sum_(sum), tokens_(tokens) {}

  bool value(const DocumentedValue& value) {
    if (value.json->is_string() && text() == value.spaceless) return true;
    if (value.number && constant_reads(*value.number)) return true;
    if (!value.json->is_array()) return false;
    const std::optional<NumberList>& list = lists().first;
    const std::optional<NumberList>& coefficients = lists().second;
    return value.list && ((list && number_lists_agree(*list, *value.list)) ||
                          (coefficients && number_lists_agree(*coefficients, *value.list)));
  }

 private:
  const ExprSum& sum_;
  std::span<const Token> tokens_;
  std::optional<std::string> text_;
  std::optional<std::pair<double, bool>> constant_;  // its value, and whether it is written with pi
  std::optional<std::pair<std::optional<NumberList>, std::optional<NumberList>>> lists_;

  // Whether a constant written with more than a number ("1/2", "3pi/4",
  // "60 degrees") has the value v, or v degrees when it is written with pi.
  bool constant_reads(double v) {
    if (sum_.terms.size() == 1 && sum_.terms[0].factors.empty()) return false;
    if (!constant_) constant_.emplace(expr_constant_value(sum_), expr_uses_pi(sum_));
    const auto [value, pi] = *constant_;
    return shape_numbers_agree(value, v) || shape_numbers_agree(-value, v) ||
           (pi && shape_numbers_agree(value * kDegreesPerRadian, v));
  }

  const std::string& text() {
    if (!text_) text_ = ask_remove_spaces(expr_written_text(tokens_, sum_));
    return *text_;
  }
  const std::pair<std::optional<NumberList>, std::optional<NumberList>>& lists() {
    if (!lists_) lists_.emplace(expr_list_value(sum_), expr_coefficient_list(sum_));
    return *lists_;
  }
};

// Sums whose structure may differ between documented questions because an
// input is read from them whole: a text, a constant's value, a list.
ExprPathSet free_candidates(const DocumentedQuestion& q) {
  ExprPathSet free;
  for (const auto& [path, sum] : q.contents.sums) {
    SumHolds holds(*sum, q.tokens);
    for (const DocumentedValue& value : q.values) {
      if (value.json && holds.value(value)) free.insert(path);
    }
  }
  return free;
}

// The monomial whose coefficient an input's meaning names: "coefficient of
// x^2 (not 0)" gives x^2; "constant term", "constant inside the bars" and
// "real part" give 1; "imaginary part of z1" gives i.
std::optional<std::string> meaning_monomial(std::span<const Token> words) {
  size_t i = !words.empty() && words[0].lower == "the" ? 1 : 0;
  if (i < words.size() && words[i].lower == "constant") return "1";
  if (i + 1 < words.size() && words[i + 1].lower == "part") {
    if (words[i].lower == "real") return "1";
    if (words[i].lower == "imaginary") return "i";
  }
  if (i + 2 >= words.size() || words[i].lower != "coefficient" || words[i + 1].lower != "of") return std::nullopt;
  const Token& variable = words[i + 2];
  if (variable.kind != TokenKind::Word || (variable.lower != "x" && variable.lower != "y" && variable.lower != "z"))
    return std::nullopt;
  if (i + 4 < words.size() && words[i + 3].text == "^" && words[i + 4].kind == TokenKind::Number &&
      !words[i + 4].space_before)
    return variable.lower + "^" + words[i + 4].text;
  return variable.lower;
}

// The sign with which an input's meaning writes it after x: "root of the
// first factor x - r1" gives -1, "constant in the left denominator x + b" 1.
std::optional<double> meaning_sign_after_x(std::span<const Token> words, std::string_view symbol) {
  for (size_t i = 0; i + 2 < words.size(); ++i) {
    if (words[i].lower != "x" || words[i + 2].text != symbol) continue;
    if (words[i + 1].text == "+") return 1.0;
    if (words[i + 1].text == "-") return -1.0;
  }
  return std::nullopt;
}

bool meaning_says_coefficients(const std::vector<std::string>& meaning_words) {
  return std::find(meaning_words.begin(), meaning_words.end(), "coefficient") != meaning_words.end();
}

}  // namespace

ProcedureToLearn procedure_to_learn(const Procedure& procedure, const PackTexts& texts) {
  ProcedureToLearn out{procedure, {}};
  for (const InputSpec& input : procedure.inputs) {
    const ReadText& meaning = texts.find(input.meaning);
    out.meanings.push_back({meaning_monomial(meaning.tokens), meaning_sign_after_x(meaning.tokens, input.symbol),
                            shape_list_input(input) && meaning_says_coefficients(meaning.words)});
  }
  return out;
}

bool documented_number_agrees(double got, const DocumentedValue& value) {
  return value.number && shape_numbers_agree(got, *value.number);
}

bool documented_agrees(const LocatedValue& got, const DocumentedValue& value) {
  if (value.json->is_string()) {
    return got.kind == LocatedValue::Kind::Text && ask_remove_spaces(got.text) == value.spaceless;
  }
  if (got.kind == LocatedValue::Kind::Number) return documented_number_agrees(got.number, value);
  return got.kind == LocatedValue::Kind::List && value.list && number_lists_agree(got.list, *value.list);
}

std::vector<DocumentedQuestion> documented_questions(const std::vector<const Json*>& forms, const Procedure& procedure,
                                                     const PackTexts& texts) {
  std::vector<DocumentedQuestion> questions;
  for (const Json* form : forms) {
    const Json* inputs = form->find("inputs");
    const std::string* q = form->find_string("q");
    if (!q || !inputs || !inputs->is_object()) continue;
    questions.push_back(documented_question(texts.find(*q).tokens, inputs, procedure));
    const Json* checks = form->find("checks");
    if (!checks || !checks->is_array()) continue;
    for (const Json& check : checks->items()) {
      const std::string* cq = check.find_string("q");
      const Json* ci = check.find("inputs");
      if (cq && ci && ci->is_object()) questions.push_back(documented_question(texts.find(*cq).tokens, ci, procedure));
    }
  }
  return questions;
}

std::vector<DocumentedGroup> group_alike(const std::vector<const DocumentedQuestion*>& questions) {
  std::vector<DocumentedGroup> groups;
  for (const DocumentedQuestion* q : questions) {
    if (q->exprs.empty()) continue;
    ExprPathSet mine = free_candidates(*q);
    bool placed = false;
    for (DocumentedGroup& g : groups) {
      ExprPathSet both;
      std::set_intersection(g.free.begin(), g.free.end(), mine.begin(), mine.end(), std::inserter(both, both.end()));
      const bool alike = both.empty() ? outlines_alike(g.members[0]->outlines, q->outlines)
                                      : outlines_alike(expr_outlines(g.members[0]->side_by_side(), both), q->outlines);
      if (!alike) continue;
      g.members.push_back(q);
      g.free = std::move(both);
      placed = true;
      break;
    }
    if (!placed) groups.push_back({{q}, std::move(mine)});
  }
  return groups;
}

}  // namespace qo
