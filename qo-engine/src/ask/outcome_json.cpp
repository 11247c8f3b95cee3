// The ask outcome object: the one JSON value `read_question` returns. Member
// order is part of the contract (the desktop and tests read it as written),
// so each shape is built in one place, member by member. A complete reading
// is run here, and only here.
#include <string>

#include "qo/ask/reader.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// An empty object with room for `room` members: members are then set one
// by one in their order, each moved in once, where an initializer list
// would copy every value and regrow the members as they are added.
Json object_with_room(size_t room) {
  Json object = Json::object();
  object.members().reserve(room);
  return object;
}

Json optional_string(const std::optional<std::string>& text) { return text ? Json::string(*text) : Json::null(); }

Json text_list(const std::vector<std::string>& texts) {
  Json list = Json::array();
  for (const std::string& t : texts) list.push(Json::string(t));
  return list;
}

void set_text_if_any(Json& object, std::string key, const std::string& text) {
  if (!text.empty()) object.set(std::move(key), Json::string(text));
}

Json si_list(const std::vector<std::pair<std::string, double>>& pairs) {
  Json list = Json::array();
  for (const auto& [name, value] : pairs) list.push(Json::array({Json::string(name), Json::number(value)}));
  return list;
}

Json values_list(const std::vector<OutcomeOutput>& outputs) {
  Json list = Json::array();
  for (const OutcomeOutput& o : outputs)
    list.push(Json::array({Json::string(o.symbol), o.value, Json::string(o.unit)}));
  return list;
}

Json inputs_object(const std::vector<NamedInput>& inputs) {
  Json object = Json::object();
  object.members().reserve(inputs.size());
  for (const NamedInput& input : inputs) object.set(input.name, ask_input_to_json(input.value));
  return object;
}

std::string needs_reasons(const Reading& reading) {
  std::vector<std::string> reasons;
  if (!reading.needs.empty()) reasons.push_back("it needs: " + join_texts(reading.needs, ", "));
  if (reading.unread > 0) reasons.push_back(std::to_string(reading.unread) + " stated value(s) could not be placed");
  reasons.insert(reasons.end(), reading.doubts.begin(), reading.doubts.end());
  return join_texts(reasons, "; ");
}

}  // namespace

Json base_outcome(std::string_view code, std::string_view message) {
  Json outcome = object_with_room(8);  // room for what the decision adds
  outcome.set("outcome", Json::string(std::string(code)));
  outcome.set("capability", Json::null());
  outcome.set("inputs", Json::object());
  outcome.set("target", Json::null());
  outcome.set("message", Json::string(std::string(message)));
  return outcome;
}

std::pair<std::string, std::string> capability_label(const Pack& pack, std::string_view key) {
  if (const Relation* relation = pack_find_procedure(pack.relations, key)) return {relation->name, "formula"};
  if (const Procedure* procedure = pack_find_procedure(pack.procedures, key)) return {procedure->name, "procedure"};
  return {};
}

std::vector<Json> alternatives_json(const Pack& pack, const std::vector<std::string>& keys) {
  std::vector<Json> list;
  for (const std::string& key : keys) {
    list.push_back(
        Json::object({{"capability", Json::string(key)}, {"name", Json::string(capability_label(pack, key).first)}}));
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

Json ask_answer_json(const Outcome& outcome) {
  Json answer = object_with_room(12);
  answer.set("outcome", Json::string(std::string(outcome_code_text(outcome.code))));
  answer.set("message", Json::string(outcome.message));
  answer.set("value", outcome.value ? Json::number(*outcome.value) : Json::null());
  answer.set("unit", optional_string(outcome.unit));
  if (outcome.solved_for) answer.set("solved_for", Json::string(*outcome.solved_for));
  if (!outcome.inputs.empty()) answer.set("si", si_list(outcome.inputs));
  if (!outcome.outputs.empty()) answer.set("values", values_list(outcome.outputs));
  if (outcome.target) answer.set("target", Json::string(*outcome.target));
  set_text_if_any(answer, "phrase", outcome.phrase);
  if (!outcome.assumptions.empty()) answer.set("assumptions", text_list(outcome.assumptions));
  set_text_if_any(answer, "name", outcome.name);
  set_text_if_any(answer, "equation", outcome.method);
  return answer;
}

Json reading_outcome(const Pack& pack, const Reading& reading, std::string_view reading_kind,
                     std::vector<Json> alternatives) {
  auto [name, kind] = capability_label(pack, reading.key);
  const bool formula = kind == "formula";
  Json inputs = inputs_object(reading.inputs);
  Json request = object_with_room(3);
  request.set("key", Json::string(reading.key));
  request.set("inputs", inputs);
  request.set("target", formula ? optional_string(reading.target) : Json::null());
  Json outcome = object_with_room(11);
  outcome.set("capability", Json::string(reading.key));
  outcome.set("name", Json::string(name));
  outcome.set("kind", Json::string(kind));
  outcome.set("inputs", std::move(inputs));
  outcome.set("target", optional_string(reading.target));
  outcome.set("request", std::move(request));
  outcome.set("reading", Json::string(std::string(reading_kind)));
  if (!alternatives.empty()) outcome.set("alternatives", Json::array(std::move(alternatives)));
  if (!reading_complete(reading)) {
    outcome.set("outcome", Json::string(std::string(outcome_code_text(OutcomeCode::NeedsInput))));
    outcome.set("needs", text_list(reading.needs));
    outcome.set("message",
                Json::string("This looks like " + name + ", but the question could not be read completely (" +
                             needs_reasons(reading) + "). Check the inputs and solve it from the form."));
    return outcome;
  }
  Outcome run_outcome = run(pack, reading.key, reading.inputs, formula ? reading.target : std::nullopt);
  outcome.set("outcome", Json::string(std::string(outcome_code_text(run_outcome.code))));
  outcome.set("message", Json::string(run_outcome.code == qo::OutcomeCode::Solved ? name + "." : run_outcome.message));
  outcome.set("answer", ask_answer_json(run_outcome));
  return outcome;
}

}  // namespace qo
