// The relation runner: a relation's quantities read from the request with
// their units, defaults applied, the target chosen, the solver's answer
// checked and turned into an outcome.
//
// It owns the wording of every relation refusal. It never solves (the solver
// does) and keeps nothing between calls: the bindings, notes and assumptions
// of one request live and die in one call.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "pack/relation.h"
#include "qo/base/num.h"
#include "qo/base/text.h"
#include "qo/pack/units.h"
#include "qo/runtime/math_module.h"

namespace qo {

namespace {

// Largest relative error an answer may carry and still be shown as exact. Since -log10(1e-5) is 5,
// anything above it has fewer than five certain digits; an error of exactly 1e-5 still passes,
// because the test in precision_refusal is strict.
constexpr double kPrecisionLimit = 1e-5;
constexpr char kCannotAllHold[] = "These inputs cannot all hold at once: check each value and its unit.";

std::string kind_text(std::string_view kind) { return text_replace(kind, "_", " "); }

// The pointer leads into the relation's own symbol list, so it lasts as long as the relation does.
// It is null for an unknown name; callers here that dereference it at once pass names that were
// taken from that same list.
const RelationSymbol* find_symbol(const Relation& relation, std::string_view name) {
  for (const RelationSymbol& symbol : relation.symbols) {
    if (symbol.name == name) return &symbol;
  }
  return nullptr;
}

const RelationSymbol* find_symbol(const std::vector<RelationSymbol>& symbols, std::string_view name) {
  for (const RelationSymbol& symbol : symbols) {
    if (symbol.name == name) return &symbol;
  }
  return nullptr;
}

std::string symbol_label(const RelationSymbol& symbol) {
  return symbol.desc.empty() ? kind_text(symbol.kind) : symbol.desc;
}

// run_relation has already ruled out unknown kinds through kinds_known, but check_admissible can
// be called with any pack, so an unknown kind gives an empty unit here rather than a failed
// lookup.
std::string kind_unit(const Pack& pack, const RelationSymbol& symbol) {
  auto kind = pack.kinds.find(symbol.kind);
  return kind == pack.kinds.end() ? std::string() : kind->second.unit;
}

// 'v (speed, m/s)', 'vi (speed/initial, m/s)'.
std::string quantity_entry(const Pack& pack, const RelationSymbol& symbol) {
  std::string role = symbol.role == "plain" ? std::string() : "/" + symbol.role;
  return symbol.name + " (" + kind_text(symbol.kind) + role + ", " + kind_unit(pack, symbol) + ")";
}

std::string quantity_list(const Pack& pack, const Relation& relation) {
  std::vector<std::string> entries;
  for (const RelationSymbol& symbol : relation.symbols) entries.push_back(quantity_entry(pack, symbol));
  return join_texts(entries, ", ");
}

// ---- finding a symbol ----

std::string normalised_name(std::string_view text) { return text_replace(text_lower(text_trim(text)), "_", " "); }

// No candidate and several candidates give the same answer, none: an ambiguous text is never
// settled by picking the first match.
std::optional<std::string> single(const std::vector<const RelationSymbol*>& candidates) {
  if (candidates.size() != 1) return std::nullopt;
  return candidates.front()->name;
}

// Keeps the order of the symbol list and returns pointers into it, so the results must not outlive
// `symbols`.
template <typename Keep>
std::vector<const RelationSymbol*> symbols_where(const std::vector<RelationSymbol>& symbols, Keep keep) {
  std::vector<const RelationSymbol*> found;
  for (const RelationSymbol& symbol : symbols) {
    if (keep(symbol)) found.push_back(&symbol);
  }
  return found;
}

// 'speed/initial' names the quantity of kind speed and role initial;
// 'speed/' the one of role plain.
std::optional<std::string> find_by_kind_and_role(const std::vector<RelationSymbol>& symbols,
                                                 const std::string& normalised) {
  // The caller has already seen a slash in the text, and normalising keeps it, so the position is
  // valid. Normalising turned underscores into spaces; they are put back because kinds are
  // compared in their underscored form: 'Angular_Speed/Initial' arrives as 'angular speed/initial'
  // and is looked up as kind 'angular_speed', role 'initial'.
  const size_t slash = normalised.find('/');
  const std::string kind = text_replace(normalised.substr(0, slash), " ", "_");
  std::string role = text_replace(normalised.substr(slash + 1), " ", "_");
  if (role.empty()) role = "plain";
  return single(symbols_where(symbols, [&](const RelationSymbol& s) { return s.kind == kind && s.role == role; }));
}

std::optional<std::string> find_by_label(const std::vector<RelationSymbol>& symbols, const Label& label) {
  auto exact =
      symbols_where(symbols, [&](const RelationSymbol& s) { return s.kind == label.kind && s.role == label.role; });
  // A match on both kind and role settles the search, even when it is ambiguous and so yields
  // none. Only when no symbol has the label's role does the kind alone count, and then it must be
  // unique: a label for an initial speed still finds the sole speed of a relation that has no
  // initial one.
  if (!exact.empty()) return single(exact);
  return single(symbols_where(symbols, [&](const RelationSymbol& s) { return s.kind == label.kind; }));
}

// ---- reading the request ----

// What one request builds up while its inputs and defaults are read.
struct RelationRun {
  // The pack, the relation and the key are borrowed, not copied, so they must outlive the run.
  const Pack& pack;
  const Relation& relation;
  std::string_view key;
  Bindings bindings;
  // Names in the order they were first bound, inputs before defaults. The echo and the input lines
  // follow this order, which the bindings alone are not relied on to give.
  std::vector<std::string> given;
  // For each bound name, how its value was stated: the user's own figure and unit, or the text of
  // the default.
  std::unordered_map<std::string, std::string> notes;
  std::vector<std::string> assumptions;
  std::optional<std::string> target;
  std::string quantities;
};

// The membership test must come before the value is set, or no name would ever be listed. A symbol
// named twice, say once by name and once by kind, keeps its first place in `given` and is not
// echoed twice.
void bind_given(RelationRun& run, const std::string& name, double value) {
  if (!run.bindings.contains(name)) run.given.push_back(name);
  bindings_set(run.bindings, name, value);
}

// An empty result means the input was read and bound; an outcome is a refusal that ends the whole
// request.
std::optional<Outcome> read_input(RelationRun& run, const NamedInput& input) {
  auto name = relation_find_symbol(run.relation.symbols, run.pack, input.name);
  if (!name) {
    return make_outcome(OutcomeCode::InvalidInput, "'" + input.name + "' is not an input of " + std::string(run.key) +
                                                       ". It takes: " + run.quantities + ".");
  }
  const RelationSymbol& symbol = *find_symbol(run.relation, *name);
  // The lookup cannot fail, because run_relation checks every symbol's kind before it reads any
  // input.
  const QuantityKind& kind = run.pack.kinds.at(symbol.kind);
  auto quantity = quantity_from_input(input.value, kind.unit);
  if (!quantity) return quantity_error_outcome(input, kind);
  auto unit = parse_quantity(quantity->unit);
  if (!unit) return quantity_error_outcome(input, kind);
  // Dimensions are compared, not unit texts, so another unit of the same dimension is accepted and
  // converted by its factor below.
  if (unit->dim != kind.dim) {
    return make_outcome(OutcomeCode::InvalidInput, input.name + " is a " + kind_text(kind.name) +
                                                       ": its unit must be like " + kind.unit + ", not '" +
                                                       quantity->unit + "'.");
  }
  // The offset belongs to points on a scale, not to differences between them. With factor 1 and
  // offset 273.15, a reading of 20 becomes 293.15 for an ordinary kind but stays 20 for a
  // difference kind.
  const double value = quantity->number * unit->factor + (kind.difference ? 0 : unit->offset);
  // A number past the range of doubles reads as an infinity (and JSON's
  // 1e999 as NaN): no answer can come of it, so it is refused as unreadable.
  if (!std::isfinite(value)) return quantity_error_outcome(input, kind);
  bind_given(run, *name, value);
  // Keeps what the user wrote, to six significant digits and before conversion, so that messages
  // can quote it. The trim removes the space left behind when the unit is empty.
  run.notes[*name] = std::string(text_trim(format_sig(quantity->number, 6) + " " + quantity->unit));
  return std::nullopt;
}

// Must run after the inputs, since it refuses a target that is already bound, and before the
// defaults, since otherwise asking for a quantity that has a default would look like giving it.
// With no target asked, the choice is left to run_relation.
std::optional<Outcome> read_target(RelationRun& run, const std::optional<std::string>& asked) {
  if (!asked) return std::nullopt;
  auto name = relation_find_symbol(run.relation.symbols, run.pack, *asked);
  if (!name) {
    return make_outcome(OutcomeCode::InvalidInput, "target '" + *asked + "' is not a quantity of " +
                                                       std::string(run.key) + ". It has: " + run.quantities + ".");
  }
  if (run.bindings.contains(*name))
    return make_outcome(OutcomeCode::InvalidInput, *name + " is given as an input and asked for as the target.");
  run.target = *name;
  return std::nullopt;
}

void apply_defaults(RelationRun& run) {
  for (const RelationSymbol& symbol : run.relation.symbols) {
    // Given values win over defaults, and the asked target is left unbound so that it is computed
    // rather than assumed. While no target is set, the comparison with the empty optional is false
    // for every symbol.
    if (!symbol.default_value || run.bindings.contains(symbol.name) || symbol.name == run.target) continue;
    const SymbolDefault& fallback = *symbol.default_value;
    auto unit = parse_quantity(fallback.unit);
    // A default whose unit cannot be read binds nothing; the symbol then counts as missing like
    // any other.
    if (!unit) continue;
    bind_given(run, symbol.name, fallback.value * unit->factor + unit->offset);
    run.notes[symbol.name] = "default: " + fallback.assumption.value_or("");
    // Each default that is used is declared among the answer's assumptions. Without a text of its
    // own, a symbol g reads as 'default g'.
    run.assumptions.push_back(fallback.assumption.value_or("default " + symbol.name));
  }
}

// An asked target is among the missing symbols too, because nothing binds it; run_relation
// separates it from the others.
std::vector<std::string> missing_symbols(const RelationRun& run) {
  std::vector<std::string> missing;
  for (const RelationSymbol& symbol : run.relation.symbols) {
    if (!run.bindings.contains(symbol.name)) missing.push_back(symbol.name);
  }
  return missing;
}

Outcome needs_outcome(const RelationRun& run, const std::vector<std::string>& others) {
  std::vector<std::string> needed;
  for (const std::string& name : others) {
    const RelationSymbol& symbol = *find_symbol(run.relation, name);
    needed.push_back(name + " (" + (symbol.desc.empty() ? symbol.kind : symbol.desc) + ", " +
                     kind_unit(run.pack, symbol) + ")");
  }
  // The example call leaves out the quantity to be computed: the target, or the left-hand side
  // when none could be chosen. For F = m·a with F as the target, it shows only m and a, each with
  // the unit of its kind.
  const std::string focus = run.target.value_or(run.relation.lhs);
  std::vector<std::string> example;
  for (const RelationSymbol& symbol : run.relation.symbols) {
    if (symbol.name != focus) example.push_back(symbol.name + "='... " + kind_unit(run.pack, symbol) + "'");
  }
  const std::string key(run.key);
  return make_outcome(OutcomeCode::NeedsInput, key + " needs " + join_texts(needed, ", ") + ". Example: solve(" +
                                                   str_repr(key) + ", " + join_texts(example, ", ") + ").");
}

// ---- the answer ----

OutcomeCode code_of_refusal(const SolveResult& refusal) {
  // Several values call for a choice by the user. An out-of-range or unreliable result is a limit
  // of double precision, not proof of a wrong input. The remaining refusals blame the inputs. A
  // solved result is never passed here, as solve_outcome calls this only after ruling it out.
  if (std::holds_alternative<RefusalSeveral>(refusal)) return OutcomeCode::Ambiguous;
  if (std::holds_alternative<RefusalOutOfRange>(refusal) || std::holds_alternative<RefusalUnreliable>(refusal))
    return OutcomeCode::OutOfScope;
  return OutcomeCode::InvalidInput;
}

InputsEcho inputs_echo(const RelationRun& run) {
  InputsEcho echo;
  for (const std::string& name : run.given) echo.emplace_back(name, bindings_get(run.bindings, name));
  return echo;
}

// Used once a target is set and the inputs are bound, so the refusal can carry both along with its
// explanation. Refusals made while reading the request use make_outcome directly.
Outcome refusal_outcome(const RelationRun& run, OutcomeCode code, const std::string& explanation) {
  Outcome outcome = make_outcome(code, run.relation.name + ": " + explanation);
  outcome.inputs = inputs_echo(run);
  outcome.solved_for = run.target;
  return outcome;
}

// Brings its own leading space, so callers append it straight to a number; a dimensionless unit,
// empty or '1', adds nothing.
std::string unit_part(const std::string& unit) { return unit.empty() || unit == "1" ? "" : " " + unit; }

// An answer whose error estimate leaves fewer than five certain digits
// comes from cancellation of nearly equal inputs; it is not shown as exact.
std::optional<Outcome> precision_refusal(const RelationRun& run, const RelationSymbol& target, double x, double error) {
  // A zero answer has no relative error; treating it as 0 avoids the division and means that this
  // check never refuses a zero.
  const double rel = x == 0 ? 0 : error / std::fabs(x);
  // Written as a negation, so a NaN ratio also counts as within the limit. A relation with
  // inconsistent dimensions is let through because answer_outcome withholds its value anyway.
  if (!(rel > kPrecisionLimit) || !run.relation.dimensions_consistent) return std::nullopt;
  // A relative error of 3e-4 gives -log10 ≈ 3.52, hence 3 digits. An error as large as the value
  // or larger, infinity included, gives zero or less and is clamped to 0.
  const double digits = std::max(0.0, std::floor(-f64_log10(rel)));
  const std::string label = symbol_label(target);
  const std::string advice =
      " Give the inputs with more significant digits, or check that they are not almost equal by mistake.";
  if (digits <= 1) {
    return refusal_outcome(run, OutcomeCode::OutOfScope,
                           "with these inputs " + label + " (" + target.name +
                               ") cannot be computed reliably: nearly equal quantities cancel in the formula." +
                               advice);
  }
  // Values of 0 and 1 have returned above, so at least two digits are shown, and the cast never
  // meets a negative or infinite number.
  const unsigned shown = static_cast<unsigned>(digits);
  return refusal_outcome(run, OutcomeCode::OutOfScope,
                         "with these inputs only about " + std::to_string(shown) + " significant digits of " + label +
                             " (" + target.name +
                             ") are certain (nearly equal quantities cancel in the formula): " + label + " ≈ " +
                             format_sig(x, shown) + unit_part(kind_unit(run.pack, target)) + "." + advice);
}

Outcome answer_outcome(RelationRun& run, const RelationSymbol& target, double x, bool checked) {
  // The required situations join the run's assumptions before these are copied into the outcome
  // below. The run itself is changed, so a second call with the same run would list them twice.
  if (!run.relation.requires_.empty()) {
    std::vector<std::string> situations;
    for (const std::string& tag : run.relation.requires_) situations.push_back(kind_text(tag));
    run.assumptions.push_back("the situation is: " + join_texts(situations, ", "));
  }
  // A value is published only if it passed the residual check and the relation's dimensions agree.
  // Otherwise the outcome is an internal error with no value set, though its inputs, method and
  // target are still filled in.
  const bool solved = checked && run.relation.dimensions_consistent;
  Outcome outcome = make_outcome(solved ? OutcomeCode::Solved : OutcomeCode::InternalError, "");
  if (solved) outcome.value = x;
  outcome.inputs = inputs_echo(run);
  outcome.phrase = symbol_label(target);
  outcome.assumptions = run.assumptions;
  outcome.name = run.relation.name;
  outcome.method = run.relation.equation;
  for (const std::string& name : run.given) {
    const RelationSymbol& symbol = *find_symbol(run.relation, name);
    outcome.input_lines.push_back(
        {name, kind_unit(run.pack, symbol), bindings_get(run.bindings, name), run.notes[name]});
  }
  outcome.unit = kind_unit(run.pack, target);
  outcome.solved_for = target.name;
  outcome.target = target.name;
  return outcome;
}

// Expects a target to be set and every other quantity to be bound, which run_relation ensures
// before calling.
Outcome solve_outcome(RelationRun& run) {
  const RelationSymbol& target = *find_symbol(run.relation, *run.target);
  SolveResult result = solve_relation(run.relation, target.name, run.bindings);
  const auto* solved = std::get_if<SolveSolved>(&result);
  if (solved == nullptr) {
    return refusal_outcome(run, code_of_refusal(result),
                           check_admissible(run.relation.symbols, run.pack, result, run.notes));
  }
  // The answer goes into a clone, so the run's own bindings keep only what was given or defaulted.
  // The relation is then evaluated with every quantity bound: for F = m·a with m = 2 and a = 3, an
  // answer of 6 is tested against the product.
  Bindings checked = bindings_clone(run.bindings);
  bindings_set(checked, target.name, solved->value);
  auto residual = relation_residual(run.relation, checked);
  // If the relation cannot be evaluated at the solver's answer, that answer is discarded and
  // reported as having no real value.
  if (!residual) {
    return refusal_outcome(
        run, OutcomeCode::InvalidInput,
        check_admissible(run.relation.symbols, run.pack, RefusalNoRealValue{target.name}, run.notes));
  }
  // With r = 1e-8, a rounding bound s of 1e-8 passes, since 4·s is 4e-8, but an s of 1e-9 fails
  // both tests. Precision is judged only after a pass; a failed check must reach answer_outcome
  // and become an internal error, not a remark about cancelling inputs.
  const bool passed = relation_residual_passes(*residual);
  if (passed) {
    if (auto refusal = precision_refusal(run, target, solved->value, solved->error)) return std::move(*refusal);
  }
  return answer_outcome(run, target, solved->value, passed);
}

bool kinds_known(const Pack& pack, const Relation& relation) {
  return std::all_of(relation.symbols.begin(), relation.symbols.end(),
                     [&](const RelationSymbol& symbol) { return pack.kinds.contains(symbol.kind); });
}

// ---- explaining a refusal ----

std::string sign_word(std::string_view sign) {
  if (sign == "positive") return "greater than zero";
  if (sign == "nonnegative") return "zero or more";
  return "valid";
}

// The wording for one symbol, gathered once by check_admissible and shared by the explain
// functions. It is filled by position there, so the order of the first four fields matters.
struct RefusalTexts {
  std::string label;
  std::string name;
  std::string unit;  // empty when the kind has none
  std::string sign;

  std::string value(double v) const { return format_sig(v, 4) + unit_part(unit); }
  // The magnitude is an exponent of ten, not a value: the numbers it describes do not fit in a
  // double.
  std::string power_of_ten(double magnitude) const { return power_of_ten_text(magnitude) + unit_part(unit); }
  std::string who() const { return label + " (" + name + ")"; }
};

std::string explain_given_sign(const RefusalTexts& t, const RefusalGivenSign& r,
                               const std::unordered_map<std::string, std::string>& notes) {
  auto note = notes.find(r.symbol);
  // Quotes the user's own words when there are any: an input of '-5 km/h' is shown like that, not
  // as the converted -1.389 m/s.
  const std::string given = note == notes.end() ? t.value(r.value) : note->second;
  return t.who() + " must be " + sign_word(t.sign) + ", but it was given as " + given + ". Check this input.";
}

std::string explain_target_sign(const RefusalTexts& t, const RefusalTargetSign& r) {
  // Several values may have been rejected, but only the first is quoted; with none there is
  // nothing to show and the explanation is empty.
  if (r.rejected.empty()) return "";
  return "with these inputs, " + t.who() + " would come out as " + t.value(r.rejected.front()) +
         ", which is impossible: it must be " + sign_word(t.sign) + ". " + kCannotAllHold;
}

std::string explain_several(const RefusalTexts& t, const RefusalSeveral& r) {
  if (r.values.empty()) return "";
  std::vector<std::string> values;
  for (double v : r.values) values.push_back(t.value(v));
  return "these inputs allow " + std::to_string(r.values.size()) + " values of " + t.who() + ": " +
         join_texts(values, ", ") +
         ". The formula alone cannot choose between them; use a capability or a condition that tells them apart.";
}

std::string explain_out_of_range(const RefusalTexts& t, const RefusalOutOfRange& r) {
  // The sign of the exponent tells the two cases apart: -400 is a value too small to represent,
  // 400 one too large.
  if (r.magnitude < 0) {
    return "with these inputs, " + t.who() + " comes out at about " + t.power_of_ten(r.magnitude) +
           ", smaller than the smallest number this program can represent (about 1e-308): it is effectively zero.";
  }
  return "with these inputs, " + t.who() + " comes out at about " + t.power_of_ten(r.magnitude) +
         ", larger than the largest number this program can represent (about 1e308).";
}

std::string explain_impossible_sign(const RefusalTexts& t, const RefusalImpossibleSign& r) {
  // The minus sign comes from `sign`, because a negative magnitude would mean a tiny number rather
  // than a negative one.
  return "with these inputs, " + t.who() + " would come out at about " + (r.sign < 0 ? "-" : "") +
         t.power_of_ten(r.magnitude) + ", which is impossible: it must be " + sign_word(t.sign) + ". " + kCannotAllHold;
}

std::string refusal_symbol(const SolveResult& refusal) {
  return std::visit(
      [](const auto& r) -> std::string {
        using R = std::decay_t<decltype(r)>;
        // The branches are chosen at compile time, since the alternatives do not share a member
        // name. A new alternative of SolveResult must have a `target` or get its own branch, or
        // this will not compile.
        if constexpr (std::is_same_v<R, SolveSolved>) {
          return "";
        } else if constexpr (std::is_same_v<R, RefusalGivenSign>) {
          return r.symbol;
        } else {
          return r.target;
        }
      },
      refusal);
}

}  // namespace

std::optional<std::string> relation_find_symbol(const std::vector<RelationSymbol>& symbols, const Pack& pack,
                                                std::string_view text) {
  // The exact name is tried first and with its case intact, because lowering it would merge
  // symbols such as T and t.
  if (const RelationSymbol* exact = find_symbol(symbols, text)) return exact->name;
  const std::string normalised = normalised_name(text);
  // A text with a slash is read only as kind and role; if that finds nothing, labels and
  // descriptions are not tried.
  if (text.find('/') != std::string_view::npos) return find_by_kind_and_role(symbols, normalised);
  const std::string as_kind = text_replace(normalised, " ", "_");
  auto by_kind = symbols_where(symbols, [&](const RelationSymbol& s) { return s.kind == as_kind; });
  // Several symbols of one kind do not end the search: a label of the pack may add the role that
  // tells them apart. Once a label is found, its result is final, even when it is none.
  if (by_kind.size() == 1) return by_kind.front()->name;
  if (auto label = pack.labels.find(normalised); label != pack.labels.end())
    return find_by_label(symbols, label->second);
  return single(symbols_where(
      symbols, [&](const RelationSymbol& s) { return !s.desc.empty() && text_lower(s.desc) == normalised; }));
}

std::string check_admissible(const std::vector<RelationSymbol>& symbols, const Pack& pack, const SolveResult& refusal,
                             const std::unordered_map<std::string, std::string>& notes) {
  // A solved result names no symbol and a refusal may name one outside the list; both end here
  // without an explanation.
  const RelationSymbol* symbol = find_symbol(symbols, refusal_symbol(refusal));
  if (symbol == nullptr) return "";
  const RefusalTexts t{symbol_label(*symbol), symbol->name, kind_unit(pack, *symbol), symbol->sign};
  if (const auto* r = std::get_if<RefusalGivenSign>(&refusal)) return explain_given_sign(t, *r, notes);
  if (const auto* r = std::get_if<RefusalTargetSign>(&refusal)) return explain_target_sign(t, *r);
  if (std::holds_alternative<RefusalNoRealValue>(refusal)) {
    return "with these inputs, no real value of " + t.who() +
           " satisfies the formula (it would need, for example, the square root or logarithm of a negative number, "
           "or a division by zero). " +
           kCannotAllHold;
  }
  if (const auto* r = std::get_if<RefusalSeveral>(&refusal)) return explain_several(t, *r);
  if (const auto* r = std::get_if<RefusalOutOfRange>(&refusal)) return explain_out_of_range(t, *r);
  if (std::holds_alternative<RefusalUnreliable>(refusal)) {
    return "with these inputs " + t.who() +
           " cannot be computed reliably: nearly equal quantities cancel in the formula and no digit of the result "
           "survives in double precision. Check each value and its unit.";
  }
  if (const auto* r = std::get_if<RefusalImpossibleSign>(&refusal)) return explain_impossible_sign(t, *r);
  return "";
}

Outcome run_relation(const Pack& pack, const Relation& relation, std::string_view key,
                     const std::vector<NamedInput>& inputs, const std::optional<std::string>& target) {
  // A quantity without a kind is a defect of the pack, not of the request.
  if (!kinds_known(pack, relation)) return internal_error_outcome();
  // Filled by position, so the order must follow the fields of RelationRun. The assumptions start
  // with the relation's own; defaults and required situations are added after them.
  RelationRun run{pack, relation, key, {}, {}, {}, relation.assumptions, std::nullopt, quantity_list(pack, relation)};
  for (const NamedInput& input : inputs) {
    if (auto refusal = read_input(run, input)) return std::move(*refusal);
  }
  if (auto refusal = read_target(run, target)) return std::move(*refusal);
  apply_defaults(run);
  std::vector<std::string> missing = missing_symbols(run);
  // A single missing quantity is the target; among several, the left-hand side is, if it is
  // missing. For F = m·a, giving F and m solves for a, giving only a aims at F and still needs m,
  // and giving only F leaves no target.
  if (!run.target) {
    if (missing.size() == 1) {
      run.target = missing.front();
    } else if (std::find(missing.begin(), missing.end(), relation.lhs) != missing.end()) {
      run.target = relation.lhs;
    }
  }
  // Reached only when no target was asked for, because an asked target stays unbound and so is
  // always missing.
  if (missing.empty()) {
    return make_outcome(OutcomeCode::InvalidInput, "every quantity of " + std::string(key) +
                                                       " is given; leave out the one to compute (or pass target=).");
  }
  std::vector<std::string> others;
  for (const std::string& name : missing) {
    if (name != run.target) others.push_back(name);
  }
  // Past this line the target is the only unbound quantity, which is what solve_relation requires
  // of its bindings.
  if (!run.target || !others.empty()) return needs_outcome(run, others);
  return solve_outcome(run);
}

}  // namespace qo
