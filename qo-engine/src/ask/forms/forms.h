// The pack's documented questions compiled for matching, a question
// matched against them (form_compile.cpp, form_match.cpp), and the
// comparisons of read and documented values they share.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ask/tokens/pack_texts.h"
#include "ask/tokens/tokens.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "qo/pack/request.h"

namespace qo {

// How the token at a slot's position supplies an input value.
struct SlotNumber {
  bool integer = false;
};
struct SlotPercent {};
struct SlotQuantity {
  std::string unit;
  bool negated = false;
};
struct SlotConvertedNumber {
  std::string unit;
};
struct SlotListElement {
  size_t index = 0;
  bool integer = false;
};
struct SlotList {};
struct SlotListText {
  bool bracketed = false;
};
using FormSlot =
    std::variant<SlotNumber, SlotPercent, SlotQuantity, SlotConvertedNumber, SlotListElement, SlotList, SlotListText>;

// A slot and the position of its token in the form's tokens.
struct PlacedSlot {
  FormSlot slot;
  size_t position = 0;
};

// One documented input: a fixed documented value, or a slot.
struct FormBinding {
  std::string name;
  std::variant<Json, PlacedSlot> value;
};

// A documented question compiled for matching.
struct CompiledForm {
  std::vector<Token> tokens;  // without leading filler words and closing punctuation
  std::vector<bool> exact;    // per token: compare as written
  std::string outcome;
  std::string key;  // empty unless the outcome is "SOLVED"
  std::vector<FormBinding> bindings;
  std::optional<std::string> target;
  // The position of the fixed word that the fewest forms of the same length
  // have there, which a question must have there too: the index compares
  // it first. Past the tokens when there is none, or no index set it.
  size_t telling_position = SIZE_MAX;
};

// A documented question that a question matched, with the inputs it read.
struct FormMatch {
  const CompiledForm* form = nullptr;  // owned by the shared index
  std::vector<NamedInput> inputs;
};

// The range [start, end) of `tokens` left after leading filler phrases
// ("please", "what is", "find", "the", ...) and the marks that end a clause
// at its end (".", "?", "!"; never ";", which may have lost what follows).
std::pair<size_t, size_t> form_trim_filler(std::span<const Token> tokens);
// The same, with the tokens' ends already read.
std::pair<size_t, size_t> form_trim_filler(std::span<const Token> tokens, const TokenEnds& ends);
std::optional<CompiledForm> compile_form(const Pack& pack, const Json& form);
// The inputs of `question` (already trimmed) read by `form`, or none.
std::optional<std::vector<NamedInput>> match_form(const CompiledForm& form, std::span<const Token> question);

bool form_is_case_sensitive(const Token& token);
std::string ask_remove_spaces(std::string_view text);
Json ask_input_to_json(const InputValue& value);
bool ask_tokens_differ(std::span<const Token> a, std::span<const Token> b);
bool list_values_equal(const Json& a, const Json& b);
// |a − b| ≤ tolerance × max(|a|, |b|, 1e-300), both finite.
bool ask_numbers_agree(double a, double b, double tolerance);
// JSON equality with number and string texts compared byte for byte and
// object members compared whatever their order.
bool ask_json_equal(const Json& a, const Json& b);

// The pack's documented questions compiled, each read from `texts`.
std::vector<CompiledForm> compile_forms(const Pack& pack, const PackTexts& texts);
// Per token count, the positions of the forms of that length, in order;
// sets each form's telling position among them.
std::vector<std::vector<size_t>> forms_by_length(std::vector<CompiledForm>& forms);

// Whether the procedure's inputs and outputs use both cases of a letter
// (side a and angle A).
bool procedure_letters_keep_case(const Procedure& procedure);

}  // namespace qo
