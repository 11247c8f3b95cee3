// The relation runner on the physics model: quantities read with their
// units, defaults, targets, the solver's refusals as sentences, and answers
// withheld when their check cannot vouch for them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "pack/relation.h"
#include "qo/pack/runner.h"
#include "relations_pack.h"

namespace qo {
namespace {

// Sends named inputs to one shared physics pack and compares the whole outcome: code, sentence,
// value, unit, echoed inputs and assumptions. The table tests go through run_on, which hands the
// pack from here to the runner, while the tests that need other relations load or copy a pack of
// their own. The pack is returned by const reference and dereferenced without a null check, so a
// test that wants to alter it must copy it first.
const Pack& model() { return *relations_pack(); }

// Leaving out the target passes an empty optional, which lets the runner take the quantity that
// was not given as the unknown.
Outcome run_on(const std::string& key, std::vector<NamedInput> inputs, std::optional<std::string> target = {}) {
  return run(model(), key, inputs, target);
}

// Wraps the value as text, so the runner itself has to split and convert number and unit. A case
// that needs a bare number, such as the NaN row below, builds its NamedInput directly.
NamedInput text(std::string name, std::string value) { return {std::move(name), InputValue(std::move(value))}; }

// One request and the refusal it must produce. The message is compared whole, so any change to the
// runner's wording has to be repeated in the table.
struct Refusal {
  std::string key;
  std::vector<NamedInput> inputs;
  std::optional<std::string> target;
  std::string code;
  std::string message;
};

// Every refusal the runner words, with its exact sentence.
TEST(RelationRunner, RefusalsNameWhatIsWrong) {
  // Some rows also fix the order of the checks: m='3 parsec' is given without v, yet the
  // unreadable unit is reported and not the absent speed. The numbers follow from the formulas.
  // Heating gives -100/(4186*10) = -0.002389 kg, and the spring gives x^2 = 2*4/200 = 0.04, so
  // both 0.2 and -0.2 remain. Results out of range are quoted by power of ten only:
  // 1e300*(1e10)^2/2 is 5e319 and is worded as about 1e319.
  const std::vector<Refusal> cases = {
      {"kinetic_energy",
       {text("m", "3 kg")},
       {},
       "NEEDS_INPUT",
       "kinetic_energy needs v (speed of the object, m/s). Example: solve('kinetic_energy', m='... kg', v='... m/s')."},
      {"kinetic_energy",
       {},
       {},
       "NEEDS_INPUT",
       "kinetic_energy needs m (mass of the object, kg), v (speed of the object, m/s). Example: "
       "solve('kinetic_energy', m='... kg', v='... m/s')."},
      {"uniform_motion",
       {},
       std::string("t"),
       "NEEDS_INPUT",
       "uniform_motion needs d (distance travelled, m), v (constant speed, m/s). Example: solve('uniform_motion', "
       "d='... m', v='... m/s')."},
      {"kinetic_energy",
       {text("E", "24 J"), text("m", "3 kg"), text("v", "4 m/s")},
       {},
       "INVALID_INPUT",
       "every quantity of kinetic_energy is given; leave out the one to compute (or pass target=)."},
      {"kinetic_energy",
       {text("Speed", "4 m/s"), text("m", "3 kg")},
       std::string("speed"),
       "INVALID_INPUT",
       "v is given as an input and asked for as the target."},
      {"kinetic_energy",
       {text("q", "3 kg")},
       {},
       "INVALID_INPUT",
       "'q' is not an input of kinetic_energy. It takes: E (energy, J), m (mass, kg), v (speed, m/s)."},
      {"accelerated_motion",
       {text("u", "1 m/s")},
       std::string("z"),
       "INVALID_INPUT",
       "target 'z' is not a quantity of accelerated_motion. It has: v (speed/final, m/s), u (speed/initial, m/s), a "
       "(acceleration, m/s^2), t (time, s)."},
      {"kinetic_energy",
       {text("m", "3 parsec")},
       {},
       "INVALID_INPUT",
       "cannot read m='3 parsec': give a number and a unit of mass (e.g. '3 kg')."},
      {"kinetic_energy",
       {text("m", "kg")},
       {},
       "INVALID_INPUT",
       "cannot read m='kg': give a number and a unit of mass (e.g. '3 kg')."},
      {"kinetic_energy",
       {text("m", "1e400 kg"), text("v", "1 m/s")},
       {},
       "INVALID_INPUT",
       "cannot read m='1e400 kg': give a number and a unit of mass (e.g. '3 kg')."},
      {"kinetic_energy",
       {{"m", InputValue(std::nan(""))}, text("v", "1 m/s")},
       {},
       "INVALID_INPUT",
       "cannot read m=nan: give a number and a unit of mass (e.g. '3 kg')."},
      {"kinetic_energy", {text("m", "3 m")}, {}, "INVALID_INPUT", "m is a mass: its unit must be like kg, not 'm'."},
      {"kinetic_energy",
       {text("m", "-2 kg"), text("v", "4 m/s")},
       {},
       "INVALID_INPUT",
       "Kinetic energy: mass of the object (m) must be greater than zero, but it was given as -2 kg. Check this "
       "input."},
      {"heating",
       {text("Q", "-100 J"), text("dT", "10 K")},
       std::string("m"),
       "INVALID_INPUT",
       "Heat to warm a body: with these inputs, mass of the body (m) would come out as -0.002389 kg, which is "
       "impossible: it must be greater than zero. These inputs cannot all hold at once: check each value and its "
       "unit."},
      {"uniform_motion",
       {text("d", "100 m"), text("v", "0 m/s")},
       {},
       "INVALID_INPUT",
       "Distance at constant speed: with these inputs, no real value of travel time (t) satisfies the formula (it "
       "would need, for example, the square root or logarithm of a negative number, or a division by zero). These "
       "inputs cannot all hold at once: check each value and its unit."},
      {"elastic_energy",
       {text("E", "4 J"), text("k", "200 N/m")},
       {},
       "AMBIGUOUS",
       "Elastic potential energy: these inputs allow 2 values of extension of the spring (x): 0.2 m, -0.2 m. The "
       "formula alone cannot choose between them; use a capability or a condition that tells them apart."},
      {"kinetic_energy",
       {text("m", "1e300 kg"), text("v", "1e10 m/s")},
       {},
       "OUT_OF_SCOPE",
       "Kinetic energy: with these inputs, kinetic energy (E) comes out at about 1e319 J, larger than the largest "
       "number this program can represent (about 1e308)."},
      {"kinetic_energy",
       {text("m", "1e-300 kg"), text("v", "1e-10 m/s")},
       {},
       "OUT_OF_SCOPE",
       "Kinetic energy: with these inputs, kinetic energy (E) comes out at about 1e-321 J, smaller than the smallest "
       "number this program can represent (about 1e-308): it is effectively zero."},
      {"heating",
       {text("Q", "-1e300 J"), text("dT", "1e-20 K")},
       std::string("m"),
       "INVALID_INPUT",
       "Heat to warm a body: with these inputs, mass of the body (m) would come out at about -1e316 kg, which is "
       "impossible: it must be greater than zero. These inputs cannot all hold at once: check each value and its "
       "unit."},
  };
  // The checks are EXPECTs, so one wrong sentence does not hide the rows after it. The expected
  // message doubles as the label that tells which row failed.
  for (const Refusal& c : cases) {
    Outcome outcome = run_on(c.key, c.inputs, c.target);
    EXPECT_EQ(outcome_code_text(outcome.code), c.code) << c.message;
    EXPECT_EQ(outcome.message, c.message);
    // A refusal must not carry a number, even where the runner could work one out, as with the
    // negative mass or the two spring extensions.
    EXPECT_FALSE(outcome.value.has_value()) << c.message;
  }
}

// Checks the fields of one solved outcome in full; the table test further down looks only at the
// code, the solved quantity and its value.
TEST(RelationRunner, KineticEnergyOfAMovingObject) {
  Outcome outcome = run_on("kinetic_energy", {text("m", "3 kg"), text("v", "4 m/s")});
  ASSERT_EQ(outcome_code_text(outcome.code), "SOLVED") << outcome.message;
  EXPECT_EQ(outcome.message, "");
  // Exact equality is fair here because each step is a whole number a double holds exactly: 4^2 =
  // 16, 3*16 = 48, 48/2 = 24. Comparing the optional itself means an absent value fails the check
  // instead of being dereferenced.
  EXPECT_EQ(outcome.value, 24.0);
  EXPECT_EQ(outcome.unit, "J");
  EXPECT_EQ(outcome.solved_for, "E");
  // No target was passed, so the runner must fill this in with the quantity it settled on.
  EXPECT_EQ(outcome.target, "E");
  EXPECT_EQ(outcome.phrase, "kinetic energy");
  EXPECT_EQ(outcome.name, "Kinetic energy");
  EXPECT_EQ(outcome.method, "E = m*v^2/2");
  EXPECT_TRUE(outcome.outputs.empty());
  EXPECT_EQ(outcome.assumptions, std::vector<std::string>{"speeds far below the speed of light"});
  // The echo holds plain numbers in each kind's own unit and in the order the inputs were given.
  EXPECT_EQ(outcome.inputs, (InputsEcho{{"m", 3.0}, {"v", 4.0}}));
  // Must stay an ASSERT, since the lines below index into the vector and would read past its end
  // if it were shorter.
  ASSERT_EQ(outcome.input_lines.size(), 2u);
  EXPECT_EQ(outcome.input_lines[0].name, "m");
  EXPECT_EQ(outcome.input_lines[0].unit, "kg");
  EXPECT_EQ(outcome.input_lines[0].value, 3.0);
  // The line keeps the text as it was given next to the converted value, so both can be shown.
  EXPECT_EQ(outcome.input_lines[0].text, "3 kg");
  EXPECT_EQ(outcome.input_lines[1].text, "4 m/s");
}

// One request with the quantity it must solve for. The expected value is in the unit of that
// quantity's kind, whatever units the inputs use.
struct Solved {
  std::string key;
  std::vector<NamedInput> inputs;
  std::optional<std::string> target;
  std::string solved_for;
  double value;
};

// Values solved for every kind of quantity, in units other than the kind's.
TEST(RelationRunner, SolvesForWhicheverQuantityIsMissing) {
  // Conversions happen before the formula: 3000 g and 14.4 km/h become 3 kg and 4 m/s, giving
  // 3*16/2 = 24 J, and 2.5e3 km at 50 m/s gives 2500000/50 = 50000 s. The default gravity is 9.81,
  // so a 3 s fall covers 9.81*9/2 = 44.145 m. In the second gas row T is named as the target,
  // which makes it the unknown although it has a default; the answer is 300 and not the default
  // 293.15.
  const std::vector<Solved> cases = {
      {"kinetic_energy", {text("E", "24 J"), text("m", "3 kg")}, {}, "v", 4.0},  // the negative root is no speed
      {"kinetic_energy", {text("E", "24 J"), text("v", "4 m/s")}, {}, "m", 3.0},
      {"kinetic_energy", {text("m", "3000 g"), text("v", "14.4 km/h")}, {}, "E", 24.0},
      {"ohms_law", {text("I", "2 A"), text("R", "5 ohm")}, {}, "V", 10.0},
      {"ohms_law", {text("V", "12 V"), text("R", "4 Ω")}, {}, "I", 3.0},
      {"density", {text("m", "2 kg"), text("V", "1 L")}, {}, "rho", 2000.0},
      {"uniform_motion", {text("v", "20 m/s"), text("t", "30 s")}, {}, "d", 600.0},
      {"uniform_motion", {text("d", " 2.5e3  km "), text("v", "50 m/s")}, {}, "t", 50000.0},
      {"uniform_motion", {text("d", "100"), text("t", "20")}, {}, "v", 5.0},  // no unit: the kind's
      {"accelerated_motion", {text("u", "2 m/s"), text("a", "3 m/s^2"), text("t", "4 s")}, {}, "v", 14.0},
      {"accelerated_motion",
       {text("speed/final", "14 m/s"), text("speed/initial", "2 m/s"), text("t", "4 s")},
       {},
       "a",
       3.0},
      {"newtons_second_law", {text("F", "10 N"), text("m", "2 kg")}, {}, "a", 5.0},
      {"weight", {text("m", "10 kg")}, {}, "W", 98.1},  // the default gravity
      {"weight", {text("m", "10 kg"), text("g", "1.62 m/s^2")}, {}, "W", 16.2},
      {"heating", {text("m", "2 kg"), text("dT", "10 °C")}, {}, "Q", 83720.0},  // a difference takes no offset
      {"ideal_gas", {text("V", "1 m^3"), text("n", "1 mol"), text("T", "300 K")}, {}, "p", 2494.3387854},
      {"ideal_gas",
       {text("p", "2494.3387854 Pa"), text("V", "1 m^3"), text("n", "1 mol")},
       std::string("T"),
       "T",
       300.0},
      {"free_fall", {text("t", "3 s")}, {}, "h", 44.145},
  };
  // Here the code and the presence of a value are ASSERTs because the value is dereferenced
  // afterwards, so the first row that is not solved ends the test.
  for (const Solved& c : cases) {
    Outcome outcome = run_on(c.key, c.inputs, c.target);
    ASSERT_EQ(outcome_code_text(outcome.code), "SOLVED") << c.key << " " << outcome.message;
    EXPECT_EQ(outcome.solved_for, c.solved_for) << c.key;
    ASSERT_TRUE(outcome.value) << c.key;
    // The tolerance is relative, for instance 5e-5 around 50000. A row expecting zero would get a
    // tolerance of zero and would have to match exactly.
    EXPECT_NEAR(*outcome.value, c.value, 1e-9 * std::fabs(c.value)) << c.key;
  }
}

// Three ways a temperature can enter: from a default, as a stated absolute temperature, and as a
// difference. Only the first two add 273.15.
TEST(RelationRunner, TemperaturesInCelsiusAndDefaults) {
  // A default in °C always takes the offset; a stated °C temperature does
  // too unless its kind is a difference.
  Outcome by_default = run_on("ideal_gas", {text("V", "1 m^3"), text("n", "1 mol")});
  ASSERT_EQ(outcome_code_text(by_default.code), "SOLVED") << by_default.message;
  // The default is echoed after the given inputs and already converted: 20 + 273.15 = 293.15.
  EXPECT_EQ(by_default.inputs, (InputsEcho{{"V", 1.0}, {"n", 1.0}, {"T", 293.15}}));
  EXPECT_EQ(by_default.input_lines[2].text, "default: room temperature (20 °C)");
  // Using a default adds its description to the assumptions, after those of the relation itself.
  // The stated temperature below needs no such entry.
  EXPECT_EQ(by_default.assumptions, (std::vector<std::string>{"the gas is ideal", "room temperature (20 °C)"}));

  Outcome stated = run_on("ideal_gas", {text("V", "1 m^3"), text("n", "1 mol"), text("T", "25 °C")});
  ASSERT_EQ(outcome_code_text(stated.code), "SOLVED");
  // T was given last and nothing is filled in after it, so it is the final entry: 25 + 273.15 =
  // 298.15.
  EXPECT_EQ(stated.inputs.back(), (std::pair<std::string, double>{"T", 298.15}));
  EXPECT_EQ(stated.input_lines.back().text, "25 °C");

  Outcome difference = run_on("heating", {text("m", "1 kg"), text("dT", "10 degC")});
  ASSERT_EQ(outcome_code_text(difference.code), "SOLVED");
  // The 10 degrees stay 10 because dT is a difference; with the offset it would be 283.15 and the
  // heat about 28 times too large. The unstated c is filled in with 4186 and comes last.
  EXPECT_EQ(difference.inputs, (InputsEcho{{"m", 1.0}, {"dT", 10.0}, {"c", 4186.0}}));
  EXPECT_EQ(difference.assumptions, (std::vector<std::string>{"no phase change", "the body is liquid water"}));

  Outcome situation = run_on("free_fall", {text("t", "2 s")});
  ASSERT_EQ(outcome_code_text(situation.code), "SOLVED");
  // The order matters in this comparison: the relation's own assumption comes first and the
  // situation is stated last.
  EXPECT_EQ(situation.assumptions,
            (std::vector<std::string>{"air resistance is neglected", "standard gravity at the Earth's surface",
                                      "the situation is: free fall"}));
}

// "m" and "mass" resolve to the same quantity, so the later one replaces the earlier: 5*16/2 = 40.
// It takes over the first one's place in the echo and in the input lines, rather than being added
// at the end.
TEST(RelationRunner, AQuantityGivenTwiceKeepsItsLastValue) {
  Outcome outcome = run_on("kinetic_energy", {text("m", "3 kg"), text("v", "4 m/s"), text("mass", "5 kg")});
  ASSERT_EQ(outcome_code_text(outcome.code), "SOLVED");
  EXPECT_EQ(outcome.value, 40.0);
  EXPECT_EQ(outcome.inputs, (InputsEcho{{"m", 5.0}, {"v", 4.0}}));
  EXPECT_EQ(outcome.input_lines[0].text, "5 kg");
}

// A text to look up within one relation. An empty symbol means the text must match nothing, either
// because it is unknown or because it is ambiguous.
struct Lookup {
  std::string key;
  std::string text;
  std::optional<std::string> symbol;
};

// Calls the lookup directly, so an ambiguous text shows up as an empty result and not as a refusal
// sentence.
TEST(RelationRunner, QuantitiesAreFoundByNameKindLabelOrDescription) {
  // Symbols are case-sensitive, which keeps V in ohms_law apart from v in kinetic_energy, while
  // kinds, labels and descriptions ignore case and surrounding spaces, and an underscore can stand
  // for a space. A trailing slash, as in "speed/", asks for the quantity of that kind without a
  // qualifier: uniform_motion has one, accelerated_motion has only speed/final and speed/initial.
  const std::vector<Lookup> cases = {
      {"kinetic_energy", "v", "v"},
      {"kinetic_energy", "V", std::nullopt},  // not a name, kind, label or description of this relation
      {"kinetic_energy", " Speed ", "v"},
      {"kinetic_energy", "Mass of the Object", "m"},
      {"kinetic_energy", "velocity", "v"},            // a label
      {"accelerated_motion", "speed", std::nullopt},  // two quantities of that kind, the plain label names neither
      {"accelerated_motion", "Initial Speed", "u"},   // through the labels
      {"accelerated_motion", "final_speed", "v"},
      {"accelerated_motion", "speed/initial", "u"},
      {"accelerated_motion", "speed/", std::nullopt},  // no plain speed here
      {"uniform_motion", "speed/", "v"},
      {"accelerated_motion", "elapsed time", "t"},
      {"ohms_law", "V", "V"},
      {"ohms_law", "current", "I"},
      {"weight", "gravity", "g"},
  };
  for (const Lookup& c : cases) {
    const Relation* relation = pack_find_procedure(model().relations, c.key);
    // Stops a mistyped key in the table from being dereferenced as a null relation.
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation_find_symbol(relation->symbols, model(), c.text), c.symbol) << c.key << " '" << c.text << "'";
  }
}

// Inputs chosen so that v and a·t nearly cancel in u = v − a·t: the answer
// keeps only the digits the inputs carry, and is refused when too few do.
TEST(RelationRunner, CancellationIsRefusedForPrecision) {
  // With a = 1 and t = 1e8 the product is exactly 1e8, so u is whatever the final speed has beyond
  // that. The absolute error stays near 1.6e-7 in all four calls, and only the size of u changes
  // how many digits survive.
  auto initial_speed = [](std::string final_speed) {
    return run_on("accelerated_motion",
                  {text("v", final_speed + " m/s"), text("a", "1 m/s^2"), text("t", "100000000 s")});
  };
  // Starts with a space because it is appended directly to the sentence before it.
  const std::string advice =
      " Give the inputs with more significant digits, or check that they are not almost equal by mistake.";
  // Here u is 0.0001, so the relative error is about 1.6e-7/1e-4 = 1.6e-3. Some digits survive,
  // and the message quotes the approximate value while the outcome stays a refusal.
  Outcome some = initial_speed("100000000.0001");
  EXPECT_EQ(outcome_code_text(some.code), "OUT_OF_SCOPE");
  EXPECT_EQ(some.message,
            "Speed under constant acceleration: with these inputs only about 2 significant digits of initial speed (u) "
            "are certain (nearly equal quantities cancel in the formula): initial speed ≈ 0.0001 m/s." +
                advice);
  // Even when the answer is withheld, the outcome still says what was being solved for and which
  // inputs were read.
  EXPECT_EQ(some.solved_for, "u");
  EXPECT_EQ(some.inputs.size(), 3u);

  // Together with the last call this brackets the limit: 1.6e-5 is refused although about 4 digits
  // are certain, and 1.6e-6 is accepted.
  Outcome just_past = initial_speed("100000000.01");  // a relative error of 1.6e-5
  EXPECT_EQ(just_past.message,
            "Speed under constant acceleration: with these inputs only about 4 significant digits of initial speed (u) "
            "are certain (nearly equal quantities cancel in the formula): initial speed ≈ 0.01 m/s." +
                advice);

  // With so little left the sentence changes, and no approximate value is quoted.
  Outcome none = initial_speed("100000000.00001");  // a relative error of 0.016: one digit
  EXPECT_EQ(outcome_code_text(none.code), "OUT_OF_SCOPE");
  EXPECT_EQ(
      none.message,
      "Speed under constant acceleration: with these inputs initial speed (u) cannot be computed reliably: nearly "
      "equal quantities cancel in the formula." +
          advice);

  Outcome enough = initial_speed("100000000.1");  // a relative error of 1.6e-6
  EXPECT_EQ(outcome_code_text(enough.code), "SOLVED");
  ASSERT_TRUE(enough.value);
  // The tolerance is wider than the error of about 1.6e-7 that cancellation leaves in u; a much
  // tighter one would test rounding noise.
  EXPECT_NEAR(*enough.value, 0.1, 1e-6);
}

// Small relations written to reach the runner's rarer paths.
const char* kOddRelations = R"pack({
 "kinds": {"length": {"dim": ["0", "1"], "unit": "m"}, "number": {"dim": [], "unit": "1"}},
 "relations": [
  {"key": "unchecked", "name": "Unchecked", "equation": "y = 2*x", "lhs": "y", "order": ["y", "x"],
   "symbols": {"y": {"kind": "length"}, "x": {"kind": "length", "default": {"value": 1, "unit": "furlongs"}}},
   "residual_terms": [{"s": "y"}, {"*": [{"n": -2}, {"s": "x"}]}], "residual_bounded": [],
   "forms": {"y": [{"form": {"*": [{"n": 2}, {"s": "x"}]}, "terms": [], "bounded_terms": []}]}},
  {"key": "vouched_by_nothing", "name": "Vouched by nothing", "equation": "y = 1/(a - b)", "lhs": "y",
   "dimensions_consistent": true, "order": ["y", "a", "b"],
   "symbols": {"y": {"kind": "number"}, "a": {"kind": "number"}, "b": {"kind": "number"}},
   "residual_terms": [{"s": "y"}, {"*": [{"n": -1}, {"^": [{"+": [{"s": "a"}, {"*": [{"n": -1}, {"s": "b"}]}]}, {"n": -1}]}]}],
   "residual_bounded": [],
   "forms": {"y": [{"form": {"n": 5}, "terms": [], "bounded_terms": []}]}},
  {"key": "kindless", "name": "Kindless", "equation": "y = x", "lhs": "y", "dimensions_consistent": true,
   "order": ["y", "x"], "symbols": {"y": {"kind": "length"}, "x": {"kind": "colour"}},
   "residual_terms": [], "residual_bounded": [], "forms": {}}
 ]})pack";

// Loads a small pack of its own, in which the relations are wrong or incomplete on purpose, and
// checks that the runner holds back the number instead of reporting it.
TEST(RelationRunner, AnswersTheChecksCannotVouchForAreWithheld) {
  auto pack = pack_load(kOddRelations);
  ASSERT_TRUE(pack) << pack.error();
  // Not marked dimensionally consistent: computed, but withheld.
  Outcome unchecked = run(*pack, "unchecked", {text("x", "3 m")}, std::nullopt);
  // The form would give y = 2*3 = 6 m. The message is empty because the fault lies in the relation
  // and not in anything the caller gave, but the solved quantity and its unit are still reported.
  EXPECT_EQ(outcome_code_text(unchecked.code), "INTERNAL_ERROR");
  EXPECT_EQ(unchecked.message, "");
  EXPECT_FALSE(unchecked.value);
  EXPECT_EQ(unchecked.solved_for, "y");
  EXPECT_EQ(unchecked.unit, "m");
  // A default whose unit does not read is passed over: x stays missing.
  Outcome no_default = run(*pack, "unchecked", {}, std::nullopt);
  EXPECT_EQ(outcome_code_text(no_default.code), "NEEDS_INPUT");
  EXPECT_EQ(no_default.message, "unchecked needs x (length, m). Example: solve('unchecked', x='... m').");
  // The residual's rounding bound is infinite (1/(a − b) with a − b lost in
  // rounding): "r ≤ 4·s" would pass any value, so the wrong closed form's 5
  // must not come out as an answer.
  Outcome vouched = run(*pack, "vouched_by_nothing", {text("a", "1"), text("b", "0.9999999999999998")}, std::nullopt);
  // Here a - b is about 2.2e-16, so the equation puts y near 4.5e15, while the stored form says 5.
  // The outcome blames the inputs, unlike the unchecked relation above, which ends as an internal
  // error.
  EXPECT_EQ(outcome_code_text(vouched.code), "INVALID_INPUT");
  EXPECT_FALSE(vouched.value);
  // A quantity whose kind the pack lacks is a defect of the pack.
  EXPECT_EQ(run(*pack, "kindless", {}, std::nullopt).code, OutcomeCode::InternalError);
}

// Relations and procedures share one space of keys, and the runner looks among the procedures
// first.
TEST(RelationRunner, AProcedureOfTheSameKeyComesFirst) {
  // A copy, because the pack from model() is shared with the other tests and must not gain the
  // extra procedure.
  Pack both = model();
  Procedure shadow;
  shadow.key = "kinetic_energy";
  shadow.name = "Shadow";
  shadow.primary = "y";
  both.procedures.push_back(shadow);
  Outcome outcome = run(both, "kinetic_energy", {text("m", "3 kg"), text("v", "4 m/s")}, std::nullopt);
  // The procedure declares no inputs, so "m" is refused and the list after "It takes:" is empty.
  // Had the relation been chosen, the same request would have been solved as 24 J.
  EXPECT_EQ(outcome.message, "'m' is not an input of kinetic_energy. It takes: .");
}

}  // namespace
}  // namespace qo

namespace qo {
namespace {

// Relation requests damaged at random: every one ends in an outcome, and
// only a solved one carries a value, which is finite.
TEST(RelationRunner, DamagedRequestsEndInAnOutcome) {
  // Intact requests to start from: text quantities with a target, one without a target, and one
  // that mixes in bare JSON numbers.
  const std::string requests[] = {
      R"({"key": "kinetic_energy", "inputs": {"m": "3 kg", "v": "4 m/s"}, "target": "E"})",
      R"({"key": "ideal_gas", "inputs": {"V": "1 m^3", "n": "2 mol", "T": "25 °C"}})",
      R"({"key": "accelerated_motion", "inputs": {"speed/final": "14 m/s", "u": 2, "t": 4.5}, "target": "a"})",
  };
  // JSON punctuation breaks the structure, while digits, signs and unit letters damage the
  // quantities inside strings. Characters are picked byte by byte, so the degree sign, two bytes
  // in UTF-8, can go in as half a character and leave invalid text.
  const std::string damage = "{}[]\":,0-1.e/ °^kgm";
  // A fixed start makes every run produce the same 3000 texts, so a failure can be repeated.
  // Adding, removing or reordering a draw changes all the texts after it.
  uint64_t state = 7;
  // A linear congruential generator that relies on unsigned arithmetic wrapping at 2^64. The shift
  // discards the low bits, which repeat with short periods in such a generator. The bound must not
  // be zero, because it is used as a divisor.
  auto next = [&state](uint64_t bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % bound;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text = requests[next(std::size(requests))];
    // The starting value is drawn once, giving one to three edits per round.
    for (uint64_t edits = 1 + next(3); edits > 0; --edits) {
      // The text cannot become empty: three edits remove at most 12 bytes and each request is far
      // longer. The bound is therefore above zero and the position lies inside the text.
      size_t at = next(text.size());
      if (next(2) == 0) {
        // Removes one to four bytes; erase stops at the end of the string, so a count that reaches
        // past it does no harm.
        text.erase(at, 1 + next(4));
      } else {
        text.insert(at, 1, damage[next(damage.size())]);
      }
    }
    Outcome outcome = run_request_text(model(), text);
    // Damage may still leave a request that can be solved, so neither result is an error in
    // itself. What is checked is that the code and the presence of a value agree.
    if (outcome.code != OutcomeCode::Solved) {
      EXPECT_FALSE(outcome.value) << text;
      continue;
    }
    // Must come before the next check, which dereferences the value.
    ASSERT_TRUE(outcome.value) << text;
    EXPECT_TRUE(std::isfinite(*outcome.value)) << text;
  }
}

}  // namespace
}  // namespace qo
