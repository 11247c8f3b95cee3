// The ask outcome object: the one JSON value `read_question` returns. Member
// order is part of the contract (the desktop and tests read it as written),
// so each shape is built in one place, member by member. A complete reading
// is run here, and only here; an answer asked in a unit of its quantity is
// written in that unit here too, beside the runner's own.
#include <string>

#include "ask/doubts/doubts.h"
#include "ask/forms/forms.h"
#include "ask/outcome.h"
#include "ask/procedure/reading.h"
#include "ask/rank.h"
#include "qo/ask/ask.h"
#include "qo/base/text.h"
#include "qo/pack/units.h"

namespace qo {

namespace {

// An empty object with room for `room` members: members are then appended
// one by one in their order, each moved in once, where an initializer list
// would copy every value and regrow the members as they are added. The
// room is the exact count, as a larger block costs the allocator more.
Json object_with_room(size_t room) {
  Json object = Json::object();
  object.members().reserve(room);
  return object;
}

// Appends a member: every object built here names each of its keys once,
// so none is looked for first.
void append(Json& object, std::string_view key, Json value) {
  object.members().emplace_back(std::string(key), std::move(value));
}

Json optional_string(std::optional<std::string> text) { return text ? Json::string(std::move(*text)) : Json::null(); }

Json list_with_room(size_t room) {
  Json list = Json::array();
  list.items().reserve(room);
  return list;
}

Json text_list(std::vector<std::string> texts) {
  Json list = list_with_room(texts.size());
  for (std::string& t : texts) list.push(Json::string(std::move(t)));
  return list;
}

void append_text_if_any(Json& object, std::string_view key, std::string text) {
  if (!text.empty()) append(object, key, Json::string(std::move(text)));
}

Json si_list(std::vector<std::pair<std::string, double>> pairs) {
  Json list = list_with_room(pairs.size());
  for (auto& [name, value] : pairs) {
    Json pair = list_with_room(2);
    pair.push(Json::string(std::move(name)));
    pair.push(Json::number(value));
    list.push(std::move(pair));
  }
  return list;
}

Json values_list(std::vector<OutcomeOutput> outputs) {
  Json list = list_with_room(outputs.size());
  for (OutcomeOutput& o : outputs) {
    Json triple = list_with_room(3);
    triple.push(Json::string(std::move(o.symbol)));
    triple.push(std::move(o.value));
    triple.push(Json::string(std::move(o.unit)));
    list.push(std::move(triple));
  }
  return list;
}

Json inputs_object(const std::vector<NamedInput>& inputs) {
  Json object = object_with_room(inputs.size());
  for (const NamedInput& input : inputs) object.set(input.name, ask_input_to_json(input.value));
  return object;
}

// The members the "answer" object of `outcome` writes: the four it always
// has and those written only when present.
size_t answer_members(const Outcome& outcome) {
  return 4 + outcome.solved_for.has_value() + !outcome.inputs.empty() + !outcome.outputs.empty() +
         outcome.target.has_value() + !outcome.phrase.empty() + !outcome.assumptions.empty() + !outcome.name.empty() +
         !outcome.method.empty();
}

std::string needs_reasons(const Reading& reading) {
  std::vector<std::string> reasons;
  if (!reading.needs.empty()) reasons.push_back("it needs: " + join_texts(reading.needs, ", "));
  if (!reading.unplaced.empty())
    reasons.push_back(std::to_string(reading.unplaced.size()) + " stated value(s) could not be placed");
  for (const Doubt& d : reading.doubts) reasons.push_back(doubt_text(d));
  return join_texts(reasons, "; ");
}

const QuantityKind* target_kind(const Pack& pack, const Reading& reading) {
  const Relation* relation = pack_find_procedure(pack.relations, reading.key);
  if (relation == nullptr || !reading.target) return nullptr;
  return relation_symbol_kind(pack, *relation, *reading.target);
}

// The answer in the unit it is asked in, where the reading asks one: the
// runner's value, in the unit it writes, written in the unit asked. None
// where the run solved for another quantity or gave no number.
std::optional<Json> answer_in_unit_asked(const Pack& pack, const Reading& reading, const Outcome& outcome) {
  if (!reading.unit_asked || !outcome.value || !outcome.unit || outcome.solved_for != reading.target)
    return std::nullopt;
  const QuantityKind* kind = target_kind(pack, reading);
  if (kind == nullptr) return std::nullopt;
  const std::optional<double> value =
      value_from_unit_in_unit(*outcome.value, *outcome.unit, kind->dim, *reading.unit_asked, kind->difference);
  if (!value) return std::nullopt;
  Json in_unit = object_with_room(2);
  append(in_unit, "value", Json::number(*value));
  append(in_unit, "unit", Json::string(*reading.unit_asked));
  return in_unit;
}

}  // namespace

Json base_outcome(std::string_view code, std::string_view message) {
  Json outcome = object_with_room(8);  // room for what the decision adds
  append(outcome, "outcome", Json::string(std::string(code)));
  append(outcome, "capability", Json::null());
  append(outcome, "inputs", Json::object());
  append(outcome, "target", Json::null());
  append(outcome, "message", Json::string(std::string(message)));
  return outcome;
}

std::pair<std::string, std::string> capability_label(const Pack& pack, std::string_view key) {
  if (const Relation* relation = pack_find_procedure(pack.relations, key)) return {relation->name, "formula"};
  if (const Procedure* procedure = pack_find_procedure(pack.procedures, key)) return {procedure->name, "procedure"};
  return {};
}

std::vector<Json> alternatives_json(const Pack& pack, const std::vector<std::string>& keys) {
  std::vector<Json> list;
  list.reserve(keys.size());
  for (const std::string& key : keys) {
    Json alternative = object_with_room(2);
    append(alternative, "capability", Json::string(key));
    append(alternative, "name", Json::string(std::move(capability_label(pack, key).first)));
    list.push_back(std::move(alternative));
  }
  return list;
}

std::optional<Json> outcome_remove_answer(Json& outcome) {
  auto& members = outcome.members();
  for (auto it = members.begin(); it != members.end(); ++it) {
    if (it->first != "answer") continue;
    Json answer = std::move(it->second);
    members.erase(it);
    return answer;
  }
  return std::nullopt;
}

Json ask_answer_json(Outcome outcome) {
  Json answer = object_with_room(answer_members(outcome));
  append(answer, "outcome", Json::string(std::string(outcome_code_text(outcome.code))));
  append(answer, "message", Json::string(std::move(outcome.message)));
  append(answer, "value", outcome.value ? Json::number(*outcome.value) : Json::null());
  append(answer, "unit", optional_string(std::move(outcome.unit)));
  if (outcome.solved_for) append(answer, "solved_for", Json::string(std::move(*outcome.solved_for)));
  if (!outcome.inputs.empty()) append(answer, "si", si_list(std::move(outcome.inputs)));
  if (!outcome.outputs.empty()) append(answer, "values", values_list(std::move(outcome.outputs)));
  if (outcome.target) append(answer, "target", Json::string(std::move(*outcome.target)));
  append_text_if_any(answer, "phrase", std::move(outcome.phrase));
  if (!outcome.assumptions.empty()) append(answer, "assumptions", text_list(std::move(outcome.assumptions)));
  append_text_if_any(answer, "name", std::move(outcome.name));
  append_text_if_any(answer, "equation", std::move(outcome.method));
  return answer;
}

Json reading_outcome(const Pack& pack, const Reading& reading, std::string_view reading_kind,
                     std::vector<Json> alternatives) {
  auto [name, kind] = capability_label(pack, reading.key);
  const bool formula = kind == "formula";
  Json inputs = inputs_object(reading.inputs);
  Json request = object_with_room(3);
  append(request, "key", Json::string(reading.key));
  append(request, "inputs", inputs);
  append(request, "target", formula ? optional_string(reading.target) : Json::null());
  // Seven members, the alternatives when there are any, and the three of
  // the outcome's end: "outcome", "message" and "needs" or "answer".
  Json outcome = object_with_room(10 + !alternatives.empty() + reading.unit_asked.has_value());
  append(outcome, "capability", Json::string(reading.key));
  append(outcome, "name", Json::string(name));
  append(outcome, "kind", Json::string(kind));
  append(outcome, "inputs", std::move(inputs));
  append(outcome, "target", optional_string(reading.target));
  if (reading.unit_asked) append(outcome, "unit_asked", Json::string(*reading.unit_asked));
  append(outcome, "request", std::move(request));
  append(outcome, "reading", Json::string(std::string(reading_kind)));
  if (!alternatives.empty()) append(outcome, "alternatives", Json::array(std::move(alternatives)));
  if (!reading_complete(reading)) {
    append(outcome, "outcome", Json::string(std::string(outcome_code_text(OutcomeCode::NeedsInput))));
    append(outcome, "needs", text_list(reading.needs));
    append(outcome, "message",
           Json::string("This looks like " + name + ", but the question could not be read completely (" +
                        needs_reasons(reading) + "). Check the inputs and solve it from the form."));
    return outcome;
  }
  Outcome run_outcome = run(pack, reading.key, reading.inputs, formula ? reading.target : std::nullopt);
  append(outcome, "outcome", Json::string(std::string(outcome_code_text(run_outcome.code))));
  append(outcome, "message",
         Json::string(run_outcome.code == qo::OutcomeCode::Solved ? name + "." : run_outcome.message));
  std::optional<Json> in_unit_asked = answer_in_unit_asked(pack, reading, run_outcome);
  Json answer = ask_answer_json(std::move(run_outcome));
  if (in_unit_asked) append(answer, "in_unit_asked", std::move(*in_unit_asked));
  append(outcome, "answer", std::move(answer));
  return outcome;
}

}  // namespace qo
