// The compute step (see compute.h).
#include "workers/compute.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "qo/ask/ask.h"
#include "display/display_data.h"
#include "qo/pack/runner.h"
#include "qo/pack/explain.h"
#include "qo/figures/planner.h"
#include "qo/runtime/error.h"
#include "qo/pack/request.h"
#include "qo/pack/units.h"
#include "qo/base/ascii.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace desk {
namespace {

// Takes off one sign at most: "--5" becomes "-5", which typed_integer then refuses as not all
// digits.
std::string_view without_one_sign(std::string_view v) {
  if (!v.empty() && (v.front() == '-' || v.front() == '+')) v.remove_prefix(1);
  return v;
}

// An exact integer text keeps every digit: a form value of 30 digits must
// reach the explanation as written, not as a double.
std::optional<qo::Json> typed_integer(std::string_view v) {
  std::string_view digits = without_one_sign(v);
  // Non-empty digits also mean that v has a first character, which the sign test below reads.
  if (digits.empty() || !std::ranges::all_of(digits, qo::is_ascii_digit)) return std::nullopt;
  // Leading zeros go, as JSON numbers may not have them: "-007" becomes "-7" and "+5" becomes "5".
  // For "000" the search finds nothing, the minimum removes all digits, and "0" is written
  // instead.
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  std::string text(v.front() == '-' ? "-" : "");
  text += digits.empty() ? std::string_view("0") : digits;
  return qo::Json::number_text(std::move(text));
}

std::optional<qo::Json> typed_float(std::string_view v) {
  double x = 0;
  // JSON has no way to write infinity or NaN, so such values fall through to plain text.
  if (!qo::decimal_text_to_double(v, x) || !std::isfinite(x)) return std::nullopt;
  return qo::Json::number(x);
}

// The value of a form text as an explanation shows it; never sent to the engine.
qo::Json typed_value(const FormField& field, std::string_view v) {
  // The order matters: integers are tried before reals so that long ones keep their digits. The
  // words "true" and "false" become booleans just in boolean fields; elsewhere they stay text.
  if (field.input_type == "boolean" && (qo::equals_ascii_nocase(v, "true") || qo::equals_ascii_nocase(v, "false")))
    return qo::Json::boolean(qo::equals_ascii_nocase(v, "true"));
  if (auto whole = typed_integer(v)) return std::move(*whole);
  if (auto real = typed_float(v)) return std::move(*real);
  return qo::Json::string(std::string(v));
}

qo::Json value_and_unit(qo::Json value, std::string unit) {
  return qo::Json::object({{"value", std::move(value)}, {"unit", qo::Json::string(std::move(unit))}});
}

qo::Json optional_text(const std::optional<std::string>& text) {
  return text ? qo::Json::string(*text) : qo::Json::null();
}

double milliseconds_since(std::chrono::steady_clock::time_point start) {
  const auto elapsed = std::chrono::steady_clock::now() - start;
  if (elapsed.count() < 0) return 0;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
  // Whole seconds and the remainder are converted separately: 1.5 s becomes (1 + 0.5) × 1000 =
  // 1500.
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed - seconds);
  return (static_cast<double>(seconds.count()) + static_cast<double>(nanos.count()) / 1e9) * 1000;
}

// ---- Reading the answer ----

// One answer value before it is labelled: (name, JSON value, unit as given).
struct RawRow {
  std::string name;
  qo::Json value;
  std::string unit;
};

std::string string_member(const qo::Json& object, std::string_view key) {
  const std::string* text = object.find_string(key);
  return text ? *text : std::string();
}

// Reads [name, value, unit] by position and leaves out what is missing or of the wrong type. An
// element that is no array still yields a blank row, so rows match the list one for one.
RawRow raw_row_of(const qo::Json& element) {
  RawRow row;
  if (!element.is_array()) return row;
  const auto& items = element.items();
  if (!items.empty() && items[0].is_string()) row.name = items[0].text();
  if (items.size() >= 2) row.value = items[1];
  if (items.size() >= 3 && items[2].is_string()) row.unit = items[2].text();
  return row;
}

// A non-empty "values" list takes precedence over the single "value". A null single value gives no
// row, while a null inside the list keeps its row and is shown as a word.
std::vector<RawRow> raw_rows(const qo::Json& answer, const CapabilityForm& form) {
  std::vector<RawRow> rows;
  const qo::Json* values = answer.find("values");
  if (values && values->is_array() && !values->items().empty()) {
    for (const qo::Json& element : values->items()) rows.push_back(raw_row_of(element));
    return rows;
  }
  const qo::Json* value = answer.find("value");
  if (!value || value->is_null()) return rows;
  // The name comes from the answer's own target if it has one, then from the form's target, then
  // the word "value".
  std::string name = form.target.value_or("value");
  if (const std::string* target = answer.find_string("target")) name = *target;
  rows.push_back({std::move(name), *value, string_member(answer, "unit")});
  return rows;
}

// The form's field is asked first, then the capability's outputs. Without either the label is
// empty, which is also the case for an output when cap is null.
std::string row_label(const std::string& name, const CapabilityForm& form, const CapData* cap) {
  auto field = std::ranges::find(form.fields, name, &FormField::name);
  if (field != form.fields.end()) return field->meaning;
  if (!cap) return "";
  auto output = std::ranges::find(cap->outputs, name, &Output::symbol);
  return output == cap->outputs.end() ? std::string() : output->meaning;
}

// A value that is absent (null) reads as the word its description uses:
// "undefined" where the description says where the value is undefined (the
// tangent at 90 degrees), else "none" (no excluded point).
std::string shown_text(const qo::Json& value, std::string_view label) {
  if (value.is_null()) return label.find("undefined") != std::string_view::npos ? "undefined" : "none";
  if (value.is_bool()) return value.as_bool() ? "true" : "false";
  if (auto text = qo::value_text(value)) return std::move(*text);
  return qo::json_write(value);
}

// Keeps the number's text as the answer wrote it, so the digits hidden by shown_text remain
// available to in_unit.
std::string exact_text(const qo::Json& value) {
  if (value.is_number() || value.is_string()) return value.text();
  return qo::json_write(value);
}

ValueRow value_row(const RawRow& raw, const CapabilityForm& form, const CapData* cap) {
  std::string label = row_label(raw.name, form, cap);
  // Must come before the label is moved into the row, because the word for a null value depends on
  // it.
  std::string shown = shown_text(raw.value, label);
  return {raw.name, std::move(label), std::move(shown), exact_text(raw.value),
          raw.unit == "1" ? std::string() : raw.unit};
}

std::string headline_of(const qo::Json& answer) {
  std::string name = string_member(answer, "name");
  const std::string equation = string_member(answer, "equation");
  // An equation that merely repeats the name is left out; otherwise the two read "name: equation".
  if (equation.empty() || equation == name) return name;
  return name + ": " + equation;
}

std::vector<std::string> string_items(const qo::Json* list) {
  std::vector<std::string> texts;
  if (!list) return texts;
  for (const qo::Json& item : list->items())
    if (item.is_string()) texts.push_back(item.text());
  return texts;
}

// The quantity kind of the capability's quantity or output `name`, or null.
const qo::QuantityKind* quantity_kind(const qo::Pack& pack, std::string_view key, std::string_view name) {
  // A relation under the key decides alone, even when it does not know the name; procedures are
  // looked at just when there is no such relation.
  if (const qo::Relation* relation = qo::pack_find_procedure(pack.relations, key))
    return qo::relation_symbol_kind(pack, *relation, name);
  const qo::Procedure* procedure = qo::pack_find_procedure(pack.procedures, key);
  if (!procedure) return nullptr;
  auto output = std::ranges::find(procedure->outputs, name, &qo::OutputSpec::symbol);
  return output == procedure->outputs.end() ? nullptr : qo::pack_kind(pack, output->kind);
}

// A row's value, written in the row's unit, in `unit`. None for a value
// that is no number, a unit the table cannot write the kind's quantity in,
// or the row's own unit, in which the value is shown once.
std::optional<ValueInUnit> in_unit(const ValueRow& row, const qo::QuantityKind* kind, const std::string& unit) {
  double written = 0;
  // Starts from the exact text rather than the shown one, so rounding for display does not enter
  // the conversion.
  if (!kind || unit == row.unit || !qo::decimal_text_to_double(row.exact, written)) return std::nullopt;
  const std::optional<double> value = qo::value_from_unit_in_unit(written, row.unit, kind->dim, unit, kind->difference);
  if (!value) return std::nullopt;
  const qo::Json number = qo::Json::number(*value);
  return ValueInUnit{shown_text(number, ""), exact_text(number), unit};
}

// The standard template first, then the short one; the first that every
// placeholder of fills is the explanation.
std::optional<std::string> explanation_of(const Explain& explain, const std::vector<RawRow>& rows,
                                          const qo::Json& explain_inputs) {
  qo::Json outputs = qo::Json::object();
  // Uses the raw values and units under the same value and unit keys as the inputs, so templates
  // address both sides alike.
  for (const RawRow& row : rows) outputs.set(row.name, value_and_unit(row.value, row.unit));
  const qo::Json context = qo::Json::object({{"inputs", explain_inputs}, {"outputs", std::move(outputs)}});
  for (const std::optional<std::string>* text : {&explain.standard, &explain.short_}) {
    if (!*text || (*text)->empty()) continue;
    // An empty result means a placeholder could not be filled, and the loop goes on to the shorter
    // template.
    if (auto filled = qo::expand_template(**text, context)) return filled;
  }
  return std::nullopt;
}

}  // namespace

// One walk over the fields builds two objects: the texts for the engine and the typed values for
// the explanation. A field holding " 5 " with unit "m" sends "5 m" and keeps {"value": 5, "unit":
// "m"}.
FormRequest compute_form_request(const CapabilityForm& form) {
  qo::Json inputs = qo::Json::object();
  qo::Json explain_inputs = qo::Json::object();
  for (const FormField& field : form.fields) {
    // The target is what is to be computed, so any text left in its field is not sent as an input.
    if (form.target && *form.target == field.name) continue;
    const std::string v(qo::text_trim(field.value));
    // A field left blank is absent from both objects rather than sent as empty text.
    if (v.empty()) continue;
    const std::string u = field_takes_unit(field) ? std::string(qo::text_trim(field.unit)) : std::string();
    inputs.set(field.name, qo::Json::string(u.empty() ? v : v + " " + u));
    explain_inputs.set(field.name, value_and_unit(typed_value(field, v), u));
  }
  // Without a target the key is still written, with null as its value.
  const qo::Json request = qo::Json::object(
      {{"key", qo::Json::string(form.key)}, {"inputs", std::move(inputs)}, {"target", optional_text(form.target)}});
  return {qo::json_write(request), std::move(explain_inputs)};
}

EngineAnswer compute_engine_answer(const qo::Pack& pack, std::string_view request_text) {
  // Taken before parsing, so the time covers reading the request, the run and writing the answer.
  const auto start = std::chrono::steady_clock::now();
  auto request = qo::read_json_request(request_text);
  if (!request) {
    // A request that cannot be read is answered in the same form as a run, so compute_read_answer
    // takes its outcome and message without a special case.
    const qo::Json refusal =
        qo::Json::object({{"outcome", qo::Json::string("UNRECOGNIZED_FORMAT")},
                          {"message", qo::Json::string("not a JSON request: " + request.error())}});
    return {qo::json_write(refusal), milliseconds_since(start)};
  }
  const qo::RunRequest call = qo::request_from_json(*request);
  // The counter is read before the run so that the difference below is the cost of this run alone.
  const uint64_t steps_before = qo::budget_steps();
  const qo::Outcome outcome = qo::run(pack, call.key, call.inputs, call.target);
  qo::fig_remember_run(*request, outcome, qo::budget_steps() - steps_before);
  std::string text = qo::json_write(qo::ask_answer_json(outcome));
  return {std::move(text), milliseconds_since(start)};
}

// Turns the answer's text back into rows, labels and an explanation. It works from the text alone,
// so it needs the form and the explain inputs to be those the request was built from.
ComputeResult compute_read_answer(std::string_view answer_text, const CapabilityForm& form,
                                  const qo::Json& explain_inputs, std::string_view model_id) {
  const qo::Json answer = qo::json_parse(answer_text).value_or(qo::Json::null());
  ComputeResult result;
  const std::string* outcome = answer.find_string("outcome");
  // An answer that names no outcome, for instance because its text did not parse, is reported as
  // INTERNAL_ERROR.
  result.outcome = outcome ? *outcome : "INTERNAL_ERROR";
  result.message = string_member(answer, "message");
  result.solved = result.outcome == "SOLVED";
  // Any other outcome carries just its code and message; rows, headline and explanation stay
  // empty.
  if (!result.solved) return result;
  const bool own_model = model_id == own_model_id;
  const ModelData& data = catalog_model_data(0);
  // The catalogue's descriptions apply to the own model. For another model cap stays null, so
  // labels come from the form's fields and there is no explanation.
  const CapData* cap = own_model ? model_find_cap(data, form.key) : nullptr;
  // Kept beside the finished rows because the explanation needs the values and units before
  // value_row changes them.
  const std::vector<RawRow> raw = raw_rows(answer, form);
  for (const RawRow& row : raw) result.rows.push_back(value_row(row, form, cap));
  result.headline = headline_of(answer);
  result.assumptions = string_items(answer.find("assumptions"));
  const Explain* explain = own_model ? model_find_explain(data, form.key) : nullptr;
  if (explain) result.explanation = explanation_of(*explain, raw, explain_inputs);
  return result;
}

// Brings the asked output to the front and, if a unit was asked for, adds the value in that unit.
// A name not among the rows, as after an unsolved run, leaves the result unchanged.
void compute_lead_with_asked(ComputeResult& result, const qo::Pack& pack, std::string_view key,
                             const AskedOutput& asked) {
  auto row = std::ranges::find(result.rows, asked.name, &ValueRow::name);
  if (row == result.rows.end()) return;
  // Rotating keeps the order of the others: with c asked for, a, b, c becomes c, a, b.
  std::rotate(result.rows.begin(), row, row + 1);
  ValueRow& lead = result.rows.front();
  if (asked.unit) lead.in_unit_asked = in_unit(lead, quantity_kind(pack, key, asked.name), *asked.unit);
}

// Runs the whole step in order: form to request, request to answer, answer to result.
ComputeResult compute_run_on(const qo::Pack& pack, std::string_view model_id, const CapabilityForm& form,
                             const std::optional<AskedOutput>& asked) {
  FormRequest request = compute_form_request(form);
  const EngineAnswer answer = compute_engine_answer(pack, request.text);
  ComputeResult result = compute_read_answer(answer.text, form, request.explain_inputs, model_id);
  if (asked) compute_lead_with_asked(result, pack, form.key, *asked);
  result.elapsed_ms = answer.elapsed_ms;
  // Moved last, since the engine step above still reads the text.
  result.request = std::move(request.text);
  return result;
}

std::vector<FigureImage> compute_read_figures(std::string_view list_text, bool dark, float scale, FigureMask draw) {
  std::vector<FigureImage> figures;
  // A list that cannot be parsed or is no array gives no figures rather than an error.
  const auto list = qo::json_parse(list_text);
  if (!list || !list->is_array()) return figures;
  for (const qo::Json& element : list->items()) {
    FigureImage figure{string_member(element, "slug"), string_member(element, "title"), string_member(element, "svg"),
                       string_member(element, "caption"), nullptr};
    // The count so far is this figure's position in the list, which the mask refers to. Figures
    // outside the mask are still added, unrendered, so positions stay the same.
    if (figure_on_screen(draw, figures.size())) figure_render(figure, dark, scale);
    figures.push_back(std::move(figure));
  }
  return figures;
}

std::vector<FigureImage> compute_figures(const qo::Pack& pack, std::string_view request_text, bool dark, float scale,
                                         FigureMask draw) {
  return compute_read_figures(qo::fig_figures_json(pack, request_text), dark, scale, draw);
}

ComputeResult compute_run(const ModelEntry& entry, const CapabilityForm& form,
                          const std::optional<AskedOutput>& asked) {
  return compute_run_on(entry.pack(), entry.id, form, asked);
}

}  // namespace desk
