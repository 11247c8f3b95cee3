// Matching a question against one compiled documented question, and the
// value comparisons that the documented-question parts share.
//
// A match compares token by token and stops at the first difference, so the
// many forms that a question is not cost little. Slots read their values
// from the question's token; fixed bindings give their documented values.
// Nothing here changes a compiled form or keeps state between calls.
#include <algorithm>
#include <cmath>

#include "ask/forms/forms.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "qo/ask/ask.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr double kQuestionTolerance = 1e-9;
constexpr double kDocumentedTolerance = 1e-6;
constexpr double kLargestExactWhole = 9e15;

// The slots noted under one token position.
struct SlotsAt {
  bool any = false;
  std::vector<size_t> list_elements;  // indices of ListElement slots
};

std::vector<SlotsAt> slots_by_position(const CompiledForm& form) {
  std::vector<SlotsAt> out(form.tokens.size());
  for (const FormBinding& binding : form.bindings) {
    const auto* placed = std::get_if<PlacedSlot>(&binding.value);
    if (placed == nullptr) continue;
    SlotsAt& at = out[placed->position];
    at.any = true;
    if (const auto* element = std::get_if<SlotListElement>(&placed->slot)) at.list_elements.push_back(element->index);
  }
  return out;
}

bool is_noted_element(const SlotsAt& at, size_t index) {
  for (size_t noted : at.list_elements) {
    if (noted == index) return true;
  }
  return false;
}

// A slot position whose list elements are partly fixed: the lists must have
// the same length, the fixed elements must be equal, and every element of the
// question's list must be a plain number.
bool list_elements_fit(const Token& f, const Token& q, const SlotsAt& at) {
  auto form_list = ask_parse_list(f.text);
  auto question_list = ask_parse_list(q.text);
  if (!form_list || !question_list) return false;
  const auto& fi = form_list->items();
  const auto& qi = question_list->items();
  if (fi.size() != qi.size()) return false;
  for (size_t j = 0; j < qi.size(); ++j) {
    if (!qi[j].is_number()) return false;
    if (!is_noted_element(at, j) && !list_values_equal(fi[j], qi[j])) return false;
  }
  return true;
}

bool fixed_token_fits(const Token& f, const Token& q, bool exact) {
  // Tokens that differ in lower case differ in text too; only two lists may
  // still fit, by their text without spaces.
  const bool lists = f.kind == TokenKind::List && q.kind == TokenKind::List;
  if (f.lower != q.lower && !lists) return false;
  // The same token as written fits however it is compared: its case need
  // not be judged.
  const bool same_text = f.text == q.text;
  if (same_text && f.kind == q.kind && f.lower == q.lower) return true;
  if (exact || form_is_case_sensitive(f) || form_is_case_sensitive(q)) return same_text;
  if (f.kind == q.kind && f.lower == q.lower) return true;
  return lists && ask_remove_spaces(f.lower) == ask_remove_spaces(q.lower);
}

bool is_one_char_symbol(const Token& t, char c) {
  return t.kind == TokenKind::Symbol && t.text.size() == 1 && t.text[0] == c;
}

bool holds_slot(const CompiledForm& form, size_t position) {
  return std::any_of(form.bindings.begin(), form.bindings.end(), [&](const FormBinding& binding) {
    const auto* placed = std::get_if<PlacedSlot>(&binding.value);
    return placed != nullptr && placed->position == position;
  });
}

// The form's fixed tokens against the question's, before its slots are
// gathered: most forms of the question's length differ from it in a word.
// Most tokens fit as written, so whether one is a slot's is asked only of
// those that do not.
bool fixed_tokens_fit(const CompiledForm& form, std::span<const Token> question) {
  for (size_t p = 0; p < question.size(); ++p) {
    if (!fixed_token_fits(form.tokens[p], question[p], form.exact[p]) && !holds_slot(form, p)) return false;
  }
  return true;
}

// The slots' tokens, once the fixed tokens fit. A sum of money whose point
// may separate thousands ("€1.500") fills no slot: which amount it is, no
// documented question says.
bool slot_tokens_fit(const CompiledForm& form, std::span<const Token> question, const std::vector<SlotsAt>& slots) {
  for (size_t p = 0; p < question.size(); ++p) {
    const Token& f = form.tokens[p];
    const Token& q = question[p];
    if (!slots[p].any) continue;
    if (f.kind != q.kind) return false;
    if (q.kind == TokenKind::Number && money_point_unsaid(question, p)) return false;
    // The sign written into a number before a power is the power's: -2^x
    // is -(2^x), whose base is 2, not -2.
    const bool signed_base = q.kind == TokenKind::Number && (q.text[0] == '-' || q.text[0] == '+') &&
                             p + 1 < question.size() && is_one_char_symbol(question[p + 1], '^');
    if (signed_base) return false;
    if (!slots[p].list_elements.empty() && !list_elements_fit(f, q, slots[p])) return false;
  }
  return true;
}

std::optional<InputValue> whole_number_input(double value) {
  if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) > kLargestExactWhole) return std::nullopt;
  return InputValue(static_cast<int64_t>(value));
}

std::optional<InputValue> finite_number_input(double value, bool integer) {
  if (integer) return whole_number_input(value);
  if (!std::isfinite(value)) return std::nullopt;
  return InputValue(value);
}

// The question's list, when it and the form's list read with equal depth.
std::optional<Json> list_of_same_depth(const Token& f, const Token& q) {
  auto question_list = ask_parse_list(q.text);
  auto form_list = ask_parse_list(f.text);
  if (!question_list || !form_list || ask_list_depth(*question_list) != ask_list_depth(*form_list)) return std::nullopt;
  return question_list;
}

std::string quantity_text(const Token& q, const SlotQuantity& slot) {
  std::string t = q.text;
  if (slot.negated) {
    size_t plus = t.find_first_not_of('+');
    t = "-" + (plus == std::string::npos ? std::string() : t.substr(plus));
  }
  t = text_replace(t, "--", "");
  return slot.unit.empty() ? t : t + " " + slot.unit;
}

std::optional<InputValue> read_list_element(const Token& q, const SlotListElement& slot) {
  auto list = ask_parse_list(q.text);
  if (!list || list->items().size() <= slot.index) return std::nullopt;
  const Json& element = list->items()[slot.index];
  double value = 0;
  if (!element.number_as_f64(value)) return std::nullopt;
  return finite_number_input(value, slot.integer);
}

struct SlotReader {
  const Token& f;
  const Token& q;

  std::optional<InputValue> operator()(const SlotNumber& s) const { return finite_number_input(q.value, s.integer); }
  std::optional<InputValue> operator()(const SlotPercent&) const { return InputValue(q.value / 100.0); }
  std::optional<InputValue> operator()(const SlotQuantity& s) const { return InputValue(quantity_text(q, s)); }
  std::optional<InputValue> operator()(const SlotConvertedNumber& s) const {
    auto unit = parse_quantity(s.unit);
    if (!unit) return std::nullopt;
    return InputValue(unit->factor * q.value + unit->offset);
  }
  std::optional<InputValue> operator()(const SlotListElement& s) const { return read_list_element(q, s); }
  std::optional<InputValue> operator()(const SlotList&) const {
    auto list = list_of_same_depth(f, q);
    if (!list) return std::nullopt;
    return InputValue(std::move(*list));
  }
  std::optional<InputValue> operator()(const SlotListText& s) const {
    if (!list_of_same_depth(f, q)) return std::nullopt;
    std::u32string chars = text_to_chars(text_trim(q.text));
    std::string inner = chars.size() >= 2 ? chars_to_text(std::u32string_view(chars).substr(1, chars.size() - 2)) : "";
    return InputValue(s.bracketed ? "[" + inner + "]" : inner);
  }
};

std::optional<double> json_number_value(const Json& value) {
  double x = 0;
  if (!value.number_as_f64(x) || !std::isfinite(x)) return std::nullopt;
  return x;
}

bool json_numbers_agree(const Json& a, const Json& b, double tolerance) {
  auto x = json_number_value(a);
  auto y = json_number_value(b);
  return x && y && ask_numbers_agree(*x, *y, tolerance);
}

// A documented string read as a list: as written, else wrapped in brackets.
std::optional<Json> string_as_list(const std::string& text) {
  if (auto list = ask_parse_list(text)) return list;
  return ask_parse_list("[" + text + "]");
}

bool strings_agree(const std::string& a, const std::string& b) {
  auto la = string_as_list(a);
  auto lb = string_as_list(b);
  if (la && lb) return ask_values_agree(*la, *lb, false);
  auto ta = ask_tokenize(a);
  auto tb = ask_tokenize(b);
  return ta.size() == tb.size() && !ask_tokens_differ(ta, tb);
}

bool arrays_agree(const Json& a, const Json& b) {
  if (a.items().size() != b.items().size()) return false;
  for (size_t i = 0; i < a.items().size(); ++i) {
    if (!ask_values_agree(a.items()[i], b.items()[i], false)) return false;
  }
  return true;
}

}  // namespace

bool ask_json_equal(const Json& a, const Json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::Type::Null: return true;
    case Json::Type::Bool: return a.as_bool() == b.as_bool();
    case Json::Type::Number:
    case Json::Type::String: return a.text() == b.text();
    case Json::Type::Array: {
      if (a.items().size() != b.items().size()) return false;
      for (size_t i = 0; i < a.items().size(); ++i) {
        if (!ask_json_equal(a.items()[i], b.items()[i])) return false;
      }
      return true;
    }
    case Json::Type::Object: {
      if (a.members().size() != b.members().size()) return false;
      for (const auto& [name, value] : a.members()) {
        const Json* other = b.find(name);
        if (other == nullptr || !ask_json_equal(value, *other)) return false;
      }
      return true;
    }
  }
  return false;
}

bool ask_numbers_agree(double a, double b, double tolerance) {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  return std::fabs(a - b) <= tolerance * std::max({std::fabs(a), std::fabs(b), 1e-300});
}

std::optional<std::vector<NamedInput>> match_form(const CompiledForm& form, std::span<const Token> question) {
  if (question.size() != form.tokens.size()) return std::nullopt;
  const size_t telling = form.telling_position;
  if (telling < question.size() && question[telling].lower != form.tokens[telling].lower) return std::nullopt;
  if (!fixed_tokens_fit(form, question)) return std::nullopt;
  std::vector<SlotsAt> slots = slots_by_position(form);
  if (!slot_tokens_fit(form, question, slots)) return std::nullopt;
  std::vector<NamedInput> inputs;
  inputs.reserve(form.bindings.size());
  for (const FormBinding& binding : form.bindings) {
    if (const auto* fixed = std::get_if<Json>(&binding.value)) {
      inputs.push_back({binding.name, json_to_input(*fixed)});
      continue;
    }
    const auto& placed = std::get<PlacedSlot>(binding.value);
    auto value = std::visit(SlotReader{form.tokens[placed.position], question[placed.position]}, placed.slot);
    if (!value) return std::nullopt;
    inputs.push_back({binding.name, std::move(*value)});
  }
  return inputs;
}

// Read character by character in place: every fixed word a question is
// compared with asks this.
bool form_is_case_sensitive(const Token& token) {
  if (token.kind != TokenKind::Word || is_search_stop_word(token.lower)) return false;
  const std::string_view text = token.text;
  size_t chars = 0;
  bool upper_after_first = false;
  for (size_t pos = 0; pos < text.size(); ++chars) {
    const char32_t c = text_next_char(text, pos);
    if (chars > 0 && char_is_uppercase(c)) upper_after_first = true;
  }
  return chars < 3 || upper_after_first;
}

std::string ask_remove_spaces(std::string_view text) {
  std::u32string kept;
  for (char32_t c : text_to_chars(text)) {
    if (!char_is_white_space(c)) kept.push_back(c);
  }
  return chars_to_text(kept);
}

Json ask_input_to_json(const InputValue& value) {
  if (const auto* json = std::get_if<Json>(&value)) return *json;
  if (const auto* text = std::get_if<std::string>(&value)) return Json::string(*text);
  if (const auto* whole = std::get_if<int64_t>(&value)) return Json::number(*whole);
  return Json::number(std::get<double>(value));
}

bool ask_values_agree(const Json& a, const Json& b, bool by_si) {
  if (by_si) {
    const Json* sa = a.find("si");
    const Json* sb = b.find("si");
    return sa != nullptr && sb != nullptr && json_numbers_agree(*sa, *sb, kDocumentedTolerance);
  }
  if (a.is_number() && b.is_number()) return json_numbers_agree(a, b, kDocumentedTolerance);
  if (a.is_string() && b.is_string()) return strings_agree(a.text(), b.text());
  if (a.is_string() && b.is_array()) {
    auto list = string_as_list(a.text());
    return list && arrays_agree(*list, b);
  }
  if (a.is_array() && b.is_string()) return ask_values_agree(b, a, false);
  if (a.is_array() && b.is_array()) return arrays_agree(a, b);
  return ask_json_equal(a, b);
}

bool ask_tokens_differ(std::span<const Token> a, std::span<const Token> b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].kind == TokenKind::Number && b[i].kind == TokenKind::Number) {
      if (!ask_numbers_agree(a[i].value, b[i].value, kQuestionTolerance)) return true;
      continue;
    }
    if (a[i].text != b[i].text) return true;
  }
  return false;
}

bool list_values_equal(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return json_numbers_agree(a, b, kQuestionTolerance);
  if (!a.is_array() || !b.is_array() || a.items().size() != b.items().size()) return false;
  for (size_t i = 0; i < a.items().size(); ++i) {
    if (!list_values_equal(a.items()[i], b.items()[i])) return false;
  }
  return true;
}

}  // namespace qo
