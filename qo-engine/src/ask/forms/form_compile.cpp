// Compiling the pack's documented questions into forms a question can match.
//
// The compiler decides by itself which documented inputs a question may vary:
// a value becomes a slot only where exactly one token can carry it, and, when
// the form lists checks (the same question with other values), only when a
// check confirms it and none contradicts it. Everything else stays fixed at
// its documented value. A form that cannot be compiled is left out; nothing
// here reports a message or changes the pack. The forms of each length are
// kept together for the index, each with the word that tells it apart from
// the others soonest.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "ask/forms/forms.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/pack_texts.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "qo/ask/ask.h"
#include "qo/base/ascii.h"
#include "qo/base/num.h"
#include "qo/base/text.h"
#include "qo/pack/runner.h"

namespace qo {

namespace {

constexpr double kTolerance = 1e-9;
constexpr size_t kMaxChecks = 32;

// "u" is talk for "you" before the task ("can u find 15% of 80"); a word of
// politeness ("pls", "kindly") is filler as "please" is (filler_word_at).
const std::vector<std::vector<std::string_view>> kFillerPhrases = {
    {"can", "you"}, {"could", "you"}, {"can", "u"},   {"could", "u"},  {"what", "is"}, {"what", "are"},
    {"find"},       {"compute"},      {"calculate"},  {"determine"},   {"evaluate"},   {"give"},
    {"get"},        {"obtain"},       {"tell", "me"}, {"work", "out"}, {"me"},         {"the"},
};

bool phrase_at(std::span<const Token> tokens, size_t start, const std::vector<std::string_view>& phrase) {
  if (tokens.size() - start <= phrase.size()) return false;
  for (size_t i = 0; i < phrase.size(); ++i) {
    const Token& token = tokens[start + i];
    if (token.kind != TokenKind::Word || token.lower != phrase[i]) return false;
  }
  return true;
}

// One slot candidate while compiling.
struct SlotCandidate {
  std::string name;
  size_t position = 0;
  std::optional<size_t> element;
  FormSlot slot;
};

// The slot kept for one input.
struct MappedSlot {
  size_t position = 0;
  FormSlot slot;
};
using SlotMap = std::unordered_map<std::string, MappedSlot>;

// Whether a documented number's text is an integer literal of 64 bits
// (signed, or else unsigned).
bool integer_text(const std::string& text) {
  int64_t whole = 0;
  if (parse_i64_text(text, whole)) return true;
  if (text.empty() || text.size() > 20) return false;
  if (!std::all_of(text.begin(), text.end(), is_ascii_digit)) return false;
  return text.size() < 20 || text <= "18446744073709551615";
}

std::optional<double> finite_json_number(const Json* value) {
  double x = 0;
  if (value == nullptr || !value->number_as_f64(x) || !std::isfinite(x)) return std::nullopt;
  return x;
}

bool follows_caret(std::span<const Token> tokens, size_t p) { return p > 0 && tokens[p - 1].text == "^"; }

// A value in base units; the unit's offset counts only for kinds that are
// not differences.
double to_base_units(double value, const ParsedUnit& unit, const QuantityKind& kind) {
  return value * unit.factor + (kind.difference ? 0.0 : unit.offset);
}

class FormCompiler {
 public:
  FormCompiler(const Pack& pack, const PackTexts& texts, const Json& inputs, const std::string& key,
               std::vector<Token> tokens)
      : pack_(pack),
        texts_(texts),
        inputs_(inputs),
        key_(key),
        tokens_(std::move(tokens)),
        relation_(pack_find_procedure(pack.relations, key)),
        units_(tokens_.size()),
        lists_(tokens_.size()) {
    for (const auto& member : inputs_.members()) numbers_.push_back(finite_json_number(&member.second));
  }

  std::vector<Token>& tokens() { return tokens_; }
  bool is_relation() const { return relation_ != nullptr; }

  void find_candidates() {
    for (size_t p = 0; p < tokens_.size(); ++p) {
      const Token& token = tokens_[p];
      if (token.kind != TokenKind::Number && token.kind != TokenKind::List) continue;
      if (follows_caret(tokens_, p)) continue;
      const std::vector<Json::Member>& members = inputs_.members();
      for (size_t m = 0; m < members.size(); ++m) add_candidates(members[m].first, members[m].second, numbers_[m], p);
    }
  }

  void keep_unique_candidates() {
    for (const SlotCandidate& c : candidates_) {
      if (!unique_at_position(c) || !unique_by_name(c) || has_rival_token(c.position)) continue;
      slots_.insert_or_assign(c.name, MappedSlot{c.position, c.slot});
    }
  }

  // A check only confirms or refutes slots: with none, there is nothing to
  // read it for.
  void apply_checks(const Json& checks) {
    if (slots_.empty()) return;
    std::unordered_set<std::string> confirmed, refuted;
    size_t visited = 0;
    for (const Json& check : checks.items()) {
      if (visited++ == kMaxChecks) break;
      apply_check(check, confirmed, refuted);
    }
    std::erase_if(slots_,
                  [&](const auto& item) { return !confirmed.contains(item.first) || refuted.contains(item.first); });
  }

  // The bindings in documented order; none when a relation input has no
  // value in base units.
  std::optional<std::vector<FormBinding>> bindings(std::vector<bool>& exact) const {
    std::vector<FormBinding> out;
    for (const auto& [name, value] : inputs_.members()) {
      auto slot = slots_.find(name);
      if (slot != slots_.end()) {
        mark_exact_unit(slot->second, exact);
        out.push_back({name, PlacedSlot{slot->second.slot, slot->second.position}});
        continue;
      }
      if (!is_relation()) {
        out.push_back({name, value});
        continue;
      }
      const Json* si = value.find("si");
      if (!finite_json_number(si)) return std::nullopt;
      out.push_back({name, *si});
    }
    return out;
  }

 private:
  const Pack& pack_;
  const PackTexts& texts_;  // where the checks' questions were read, once for the shapes too
  const Json& inputs_;
  std::string key_;
  std::vector<Token> tokens_;
  const Relation* relation_;
  // Per token, the unit written after it, read at the first candidate
  // that asks: every input's documented value is compared with every number.
  std::vector<std::optional<std::optional<UnitSpan>>> units_;
  // Per token, the list it writes, read at the first candidate that asks.
  std::vector<std::optional<std::optional<Json>>> lists_;
  // Per documented input, its value as a finite number, read once for every
  // number it is compared with.
  std::vector<std::optional<double>> numbers_;
  std::vector<SlotCandidate> candidates_;
  SlotMap slots_;

  const std::optional<UnitSpan>& unit_after(size_t p) {
    if (!units_[p]) units_[p] = read_unit_after(tokens_, p);
    return *units_[p];
  }

  const std::optional<Json>& list_at(size_t p) {
    if (!lists_[p]) lists_[p] = ask_parse_list(tokens_[p].text);
    return *lists_[p];
  }

  void add(const std::string& name, size_t p, FormSlot slot, std::optional<size_t> element = std::nullopt) {
    candidates_.push_back({name, p, element, std::move(slot)});
  }

  void add_candidates(const std::string& name, const Json& value, std::optional<double> number, size_t p) {
    const Token& token = tokens_[p];
    if (is_relation()) {
      if (token.kind == TokenKind::Number) add_relation_candidate(name, value, p);
      return;
    }
    if (token.kind == TokenKind::Number) {
      if (value.is_number()) add_number_candidate(name, value, number, p);
      if (value.is_string()) add_quantity_text_candidate(name, value.text(), p);
      return;
    }
    if (add_list_candidate(name, value, p)) return;
    add_list_element_candidates(name, value, number, p);
  }

  void add_relation_candidate(const std::string& name, const Json& value, size_t p) {
    const QuantityKind* kind = relation_symbol_kind(pack_, *relation_, name);
    auto si = finite_json_number(value.find("si"));
    if (kind == nullptr || !si) return;
    double t = tokens_[p].value;
    std::string unit;
    const std::optional<UnitSpan>& span = unit_after(p);
    if (span && dim_equal(span->unit.dim, kind->dim)) {
      t = to_base_units(t, span->unit, *kind);
      unit = span->text;
    } else if (!dim_is_dimensionless(kind->dim)) {
      return;
    }
    if (ask_numbers_agree(t, *si, kTolerance)) {
      add(name, p, SlotQuantity{unit, false});
    } else if (ask_numbers_agree(-t, *si, kTolerance)) {
      add(name, p, SlotQuantity{unit, true});
    }
  }

  void add_number_candidate(const std::string& name, const Json& value, std::optional<double> v, size_t p) {
    if (!v) return;
    double x = tokens_[p].value;
    if (ask_numbers_agree(x, *v, kTolerance)) {
      add(name, p, SlotNumber{integer_text(value.text())});
      return;
    }
    if (p + 1 < tokens_.size() && tokens_[p + 1].text == "%" && ask_numbers_agree(x / 100.0, *v, kTolerance)) {
      add(name, p, SlotPercent{});
      return;
    }
    const std::optional<UnitSpan>& span = unit_after(p);
    if (span && ask_numbers_agree(x * span->unit.factor + span->unit.offset, *v, kTolerance)) {
      add(name, p, SlotConvertedNumber{span->text});
    }
  }

  // A documented "5 kg": the number must be this token's and the rest the
  // unit written after it.
  void add_quantity_text_candidate(const std::string& name, const std::string& value, size_t p) {
    auto value_tokens = ask_tokenize(value);
    if (value_tokens.empty() || value_tokens[0].kind != TokenKind::Number) return;
    if (!ask_numbers_agree(value_tokens[0].value, tokens_[p].value, kTolerance)) return;
    std::string_view s = text_trim(value);
    size_t offset = value_tokens[0].text.size();
    if (offset > s.size() || !utf8_valid(s.substr(0, offset))) return;
    std::string_view rest = text_trim(s.substr(offset));
    if (rest.empty()) return;
    const std::optional<UnitSpan>& span = unit_after(p);
    if (span && span->text == rest) add(name, p, SlotQuantity{std::string(rest), false});
  }

  bool add_list_candidate(const std::string& name, const Json& value, size_t p) {
    if (!value.is_array() && !value.is_string()) return false;
    const std::optional<Json>& list = list_at(p);
    if (!list) return false;
    if (value.is_array()) {
      if (!list_values_equal(*list, value)) return false;
      add(name, p, SlotList{});
      return true;
    }
    std::string_view s = text_trim(value.text());
    bool bracketed = !s.empty() && s.front() == '[';
    auto documented = ask_parse_list(bracketed ? std::string(s) : "[" + std::string(s) + "]");
    if (!documented || !list_values_equal(*list, *documented)) return false;
    add(name, p, SlotListText{bracketed});
    return true;
  }

  void add_list_element_candidates(const std::string& name, const Json& value, std::optional<double> v, size_t p) {
    if (!v) return;
    const std::optional<Json>& list = list_at(p);
    if (!list) return;
    for (size_t j = 0; j < list->items().size(); ++j) {
      auto element = finite_json_number(&list->items()[j]);
      if (element && ask_numbers_agree(*element, *v, kTolerance)) {
        add(name, p, SlotListElement{j, integer_text(value.text())}, j);
      }
    }
  }

  bool unique_at_position(const SlotCandidate& c) const {
    size_t count = 0;
    for (const SlotCandidate& d : candidates_) {
      if (d.position != c.position) continue;
      if (!c.element || !d.element || *c.element == *d.element) ++count;
    }
    return count == 1;
  }

  bool unique_by_name(const SlotCandidate& c) const {
    return std::count_if(candidates_.begin(), candidates_.end(),
                         [&](const SlotCandidate& d) { return d.name == c.name; }) == 1;
  }

  // Another token that reads the same (outside exponents) would make the
  // slot's position a guess.
  bool has_rival_token(size_t position) const {
    const Token& token = tokens_[position];
    for (size_t q = 0; q < tokens_.size(); ++q) {
      if (q == position || follows_caret(tokens_, q)) continue;
      if (tokens_[q].kind == token.kind && tokens_[q].lower == token.lower) return true;
    }
    return false;
  }

  std::vector<std::pair<std::string, MappedSlot>> slots_at_position(size_t p) const {
    std::vector<std::pair<std::string, MappedSlot>> out;
    for (const auto& [name, slot] : slots_) {
      if (slot.position == p) out.emplace_back(name, slot);
    }
    return out;
  }

  void apply_check(const Json& check, std::unordered_set<std::string>& confirmed,
                   std::unordered_set<std::string>& refuted) const {
    const std::string* q = check.find_string("q");
    const Json* check_inputs = check.find("inputs");
    if (q == nullptr || check_inputs == nullptr || !check_inputs->is_object()) return;
    const std::span<const Token> all = texts_.find(*q).tokens;
    auto [start, end] = form_trim_filler(all);
    if (end - start != tokens_.size()) return;
    const std::span<const Token> check_tokens = all.subspan(start, end - start);
    std::optional<size_t> changed_at;
    for (size_t p = 0; p < tokens_.size(); ++p) {
      if (tokens_[p].text == check_tokens[p].text) continue;
      if (changed_at) return;
      changed_at = p;
    }
    if (!changed_at) return;
    auto entries = slots_at_position(*changed_at);
    if (entries.empty()) return;
    auto changed = changed_inputs(*check_inputs);
    bool confirms = entries.size() == changed.size() && check_confirms(entries, changed, check_tokens, *check_inputs);
    for (const auto& entry : entries) (confirms ? confirmed : refuted).insert(entry.first);
  }

  std::unordered_set<std::string> changed_inputs(const Json& check_inputs) const {
    std::unordered_set<std::string> changed;
    for (const auto& [name, value] : inputs_.members()) {
      const Json* other = check_inputs.find(name);
      if (other == nullptr || !ask_values_agree(value, *other, is_relation())) changed.insert(name);
    }
    for (const auto& member : check_inputs.members()) {
      if (inputs_.find(member.first) == nullptr) changed.insert(member.first);
    }
    return changed;
  }

  bool check_confirms(const std::vector<std::pair<std::string, MappedSlot>>& entries,
                      const std::unordered_set<std::string>& changed, std::span<const Token> check_tokens,
                      const Json& check_inputs) const {
    for (const auto& [name, slot] : entries) {
      if (!changed.contains(name)) return false;
      CompiledForm pattern{
          std::vector<Token>(check_tokens.begin(), check_tokens.end()), std::vector<bool>(check_tokens.size(), false),
          std::string(outcome_code_text(OutcomeCode::Solved)),          key_,
          {FormBinding{name, PlacedSlot{slot.slot, slot.position}}},    std::nullopt};
      auto read = match_form(pattern, check_tokens);
      if (!read || read->size() != 1) return false;
      auto value = read_value_as_documented(name, read->front().value);
      const Json* documented = check_inputs.find(name);
      if (!value || documented == nullptr || !ask_values_agree(*value, *documented, is_relation())) return false;
    }
    return true;
  }

  // A value read through a slot, in the shape the pack documents it: JSON,
  // or for a relation an object with the value in base units under "si".
  std::optional<Json> read_value_as_documented(const std::string& name, const InputValue& value) const {
    if (!is_relation()) return ask_input_to_json(value);
    const QuantityKind* kind = relation_symbol_kind(pack_, *relation_, name);
    const auto* text = std::get_if<std::string>(&value);
    if (kind == nullptr || text == nullptr) return std::nullopt;
    auto value_tokens = ask_tokenize(*text);
    if (value_tokens.empty() || value_tokens[0].kind != TokenKind::Number) return std::nullopt;
    double si = value_tokens[0].value;
    if (auto span = read_unit_after(value_tokens, 0)) si = to_base_units(si, span->unit, *kind);
    return Json::object({{"si", Json::number(si)}});
  }

  // The unit tokens after a slot that carries a unit must be written alike.
  void mark_exact_unit(const MappedSlot& slot, std::vector<bool>& exact) const {
    const std::string* unit = nullptr;
    if (const auto* q = std::get_if<SlotQuantity>(&slot.slot)) unit = &q->unit;
    if (const auto* c = std::get_if<SlotConvertedNumber>(&slot.slot)) unit = &c->unit;
    if (unit == nullptr || unit->empty()) return;
    auto span = read_unit_after(tokens_, slot.position);
    if (!span) return;
    for (size_t i = slot.position + 1; i <= slot.position + span->tokens && i < exact.size(); ++i) exact[i] = true;
  }
};

std::string string_member(const Json& form, std::string_view name) {
  const std::string* text = form.find_string(name);
  return text == nullptr ? std::string() : *text;
}

// How many tokens a filler word takes at `start`: a word of politeness
// with the comma after it ("please, what is 15% of 80?", "kindly find 15%
// of 80"), or one word that reads as "what is" ("what's 15% of 80?"); 0
// where none stands there or nothing would be left after it.
size_t filler_word_at(std::span<const Token> tokens, size_t start) {
  const Token& word = tokens[start];
  if (word.kind != TokenKind::Word) return 0;
  const WordClasses classes = lexicon_classes(word.lower);
  if (!classes.has(WordClass::Politeness | WordClass::WhatIs)) return 0;
  const bool comma =
      classes.has(WordClass::Politeness) && start + 1 < tokens.size() && is_one_char(tokens[start + 1], ',');
  const size_t taken = comma ? 2 : 1;
  return tokens.size() - start > taken ? taken : 0;
}

}  // namespace

std::pair<size_t, size_t> form_trim_filler(std::span<const Token> tokens) {
  return form_trim_filler(tokens, TokenEnds(tokens));
}

std::pair<size_t, size_t> form_trim_filler(std::span<const Token> tokens, const TokenEnds& ends) {
  size_t start = 0;
  bool removed = true;
  while (removed && start < tokens.size()) {
    if (const size_t filler = filler_word_at(tokens, start); filler > 0) {
      start += filler;
      continue;
    }
    removed = false;
    for (const auto& phrase : kFillerPhrases) {
      if (!phrase_at(tokens, start, phrase)) continue;
      start += phrase.size();
      removed = true;
      break;
    }
  }
  size_t end = tokens.size();
  // The dots after a number are the number's ("to 100...."), and a "!"
  // written close after one is its factorial ("15% of 4!"), not the end of
  // the question: a question that writes them is no documented one. Nor is
  // one that ends in ";", which separates a run's terms and may have lost
  // the term after it ("Solve x + y = 10;").
  while (end > start && ends.clause(end - 1) && !is_symbol(tokens[end - 1], ";")) --end;
  return {start, end};
}

namespace {

// A letter that names a value ("a = 7") keeps its case where the
// capability's symbols use both cases of a letter: "A = 7" states an angle,
// never the side a = 7 of the documented question. Elsewhere "X = 3" fits a
// documented "x = 3".
void mark_exact_letters(const Pack& pack, std::string_view key, CompiledForm& form) {
  const Procedure* procedure = pack_find_procedure(pack.procedures, key);
  if (procedure == nullptr || !procedure_letters_keep_case(*procedure)) return;
  for (size_t p = 0; p + 1 < form.tokens.size(); ++p) {
    const Token& t = form.tokens[p];
    const std::string& next = form.tokens[p + 1].text;
    if (t.kind == TokenKind::Word && t.text.size() == 1 && (next == "=" || next == ":")) form.exact[p] = true;
  }
}

// compile_form of a form whose question reads as `all`.
std::optional<CompiledForm> compile_read_form(const Pack& pack, const Json& form, std::span<const Token> all,
                                              const PackTexts& texts) {
  auto [start, end] = form_trim_filler(all);
  CompiledForm compiled;
  compiled.tokens.assign(all.begin() + start, all.begin() + end);
  compiled.exact.assign(compiled.tokens.size(), false);
  compiled.outcome = string_member(form, "outcome");
  if (compiled.outcome != outcome_code_text(OutcomeCode::Solved)) return compiled;
  std::string key = string_member(form, "key");
  const Json* inputs = form.find("inputs");
  if (key.empty() || inputs == nullptr || !inputs->is_object()) return std::nullopt;
  FormCompiler compiler(pack, texts, *inputs, key, std::move(compiled.tokens));
  compiler.find_candidates();
  compiler.keep_unique_candidates();
  const Json* checks = form.find("checks");
  if (checks != nullptr && checks->is_array()) compiler.apply_checks(*checks);
  auto bindings = compiler.bindings(compiled.exact);
  if (!bindings) return std::nullopt;
  compiled.tokens = std::move(compiler.tokens());
  mark_exact_letters(pack, key, compiled);
  compiled.key = std::move(key);
  compiled.bindings = std::move(*bindings);
  if (const std::string* target = form.find_string("target")) compiled.target = *target;
  return compiled;
}

}  // namespace

std::optional<CompiledForm> compile_form(const Pack& pack, const Json& form) {
  const std::string* q = form.find_string("q");
  if (q == nullptr) return std::nullopt;
  PackTexts texts;
  texts.read_form(form);
  return compile_read_form(pack, form, texts.find(*q).tokens, texts);
}

// The forms' texts are read (PackTexts::read_form) before: a form's
// question is most often also a documented question of its capability,
// read once for both and for its shapes.
std::vector<CompiledForm> compile_forms(const Pack& pack, const PackTexts& texts) {
  std::vector<CompiledForm> forms;
  for (const Json& form : pack.forms) {
    const std::string* q = form.find_string("q");
    if (q == nullptr) continue;
    if (auto compiled = compile_read_form(pack, form, texts.find(*q).tokens, texts))
      forms.push_back(std::move(*compiled));
  }
  return forms;
}

namespace {

// The positions of a form whose token a question must have in lower case:
// those of no slot and no list (lists are also compared without spaces).
std::vector<bool> must_match_positions(const CompiledForm& form) {
  std::vector<bool> must(form.tokens.size());
  for (size_t p = 0; p < form.tokens.size(); ++p) must[p] = form.tokens[p].kind != TokenKind::List;
  for (const FormBinding& binding : form.bindings) {
    const auto* placed = std::get_if<PlacedSlot>(&binding.value);
    if (placed && placed->position < must.size()) must[placed->position] = false;
  }
  return must;
}

// Most forms a question is compared with share their first words with
// others of their length ("area of a circle ..."), so each form's rarest
// must-match word among them tells it from the question soonest.
// The forms' words are counted one position at a time, a form taking the
// first position where its word is rarest.
void set_telling_positions(std::vector<CompiledForm>& forms, const std::vector<size_t>& same_length) {
  if (same_length.empty()) return;
  std::vector<std::vector<bool>> must;
  for (size_t f : same_length) must.push_back(must_match_positions(forms[f]));
  std::vector<size_t> fewest(same_length.size(), SIZE_MAX);
  std::unordered_map<std::string_view, size_t> counts;
  std::vector<const size_t*> count_of(same_length.size());  // per form, the count of its word here
  for (size_t p = 0; p < forms[same_length[0]].tokens.size(); ++p) {
    counts.clear();
    for (size_t i = 0; i < same_length.size(); ++i) {
      if (!must[i][p]) continue;
      size_t& count = counts[forms[same_length[i]].tokens[p].lower];
      ++count;
      count_of[i] = &count;
    }
    for (size_t i = 0; i < same_length.size(); ++i) {
      if (!must[i][p]) continue;
      CompiledForm& form = forms[same_length[i]];
      const size_t count = *count_of[i];
      if (count >= fewest[i]) continue;
      fewest[i] = count;
      form.telling_position = p;
    }
  }
}

}  // namespace

std::vector<std::vector<size_t>> forms_by_length(std::vector<CompiledForm>& forms) {
  std::vector<std::vector<size_t>> by_length;
  for (size_t f = 0; f < forms.size(); ++f) {
    const size_t length = forms[f].tokens.size();
    if (by_length.size() <= length) by_length.resize(length + 1);
    by_length[length].push_back(f);
  }
  for (const std::vector<size_t>& same_length : by_length) set_telling_positions(forms, same_length);
  return by_length;
}

bool procedure_letters_keep_case(const Procedure& procedure) {
  std::vector<std::string> letters;
  for (const InputSpec& input : procedure.inputs) letters.push_back(input.symbol);
  for (const OutputSpec& output : procedure.outputs) letters.push_back(output.symbol);
  std::erase_if(letters, [](const std::string& s) { return s.size() != 1 || !is_ascii_letter(s[0]); });
  return std::any_of(letters.begin(), letters.end(), [&](const std::string& s) {
    const char other = is_ascii_upper(s[0]) ? ascii_lower(s[0]) : ascii_upper(s[0]);
    return std::find(letters.begin(), letters.end(), std::string(1, other)) != letters.end();
  });
}

}  // namespace qo
