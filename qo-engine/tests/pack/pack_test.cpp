// Pack reader: what a pack of the family's shape loads into, and every failure
// message in the order the reader meets them.
#include "qo/pack/pack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace qo {
namespace {

// Loads packs written as JSON literals and checks the resulting tables, the failure messages, and
// the helpers for expression nodes, procedure lookup and rational numbers. Tests of good packs go
// through load_ok and then look at fields; tests of bad input compare the error text row by row.
// Many literals mix valid entries with ones of the wrong type, because the reader drops some of
// these quietly and refuses the pack for others. One test damages a full pack at random.
std::string wrap_pack(const std::string& body) { return R"({"kinds": {}, "relations": [])" + body + "}"; }

// Records a failure and returns an empty Pack if the load is refused, so a caller that goes on to
// index a table must use at() or an ASSERT on the size first.
Pack load_ok(const std::string& text) {
  auto pack = pack_load(text);
  EXPECT_TRUE(pack.has_value()) << (pack ? "" : pack.error());
  return pack ? std::move(*pack) : Pack{};
}

TEST(PackLoad, MinimalPackHasEmptyTables) {
  // The keys kinds and relations are the ones a pack cannot do without, as the failure table below
  // shows; the other tables may be absent and stay empty or null.
  Pack pack = load_ok(R"({"kinds": {}, "relations": [], "model": "m", "distribution": "d", "version": "1.0"})");
  EXPECT_TRUE(pack.procedures.empty());
  EXPECT_TRUE(pack.relations.empty());
  EXPECT_TRUE(pack.terms.is_null());
  EXPECT_EQ(pack.model, "m");
  EXPECT_EQ(pack.distribution, "d");
  EXPECT_EQ(pack.version, "1.0");
  EXPECT_EQ(pack.native, nullptr);
}

// Also used for the refusals of expr_from_node, where text is a single node and not a whole pack.
struct FailureCase {
  std::string text;
  std::string message;
};

TEST(PackLoad, FailuresCarryTheirMessages) {
  // The literal stops just where the declaration of symbol x belongs, and relation_tail closes
  // everything opened here. A row puts only the declaration between them, so its default is the
  // one thing that can fail.
  const std::string relation_head = R"({"kinds": {}, "relations": [{"key": "r", "order": ["x"], "symbols": {"x": )";
  const std::string relation_tail = R"(}, "forms": {}, "residual_terms": [], "residual_bounded": []}]})";
  // The reader stops at its first problem, so a row's message also fixes the reading order. A
  // section of the wrong type gives the same message as a missing one: "kinds" as a list is still
  // "no kinds". Changing the order in the reader changes which message a pack with two problems
  // gets.
  const FailureCase cases[] = {
      {"{", "EOF while parsing an object at line 1 column 1"},
      {R"({"kinds": {}, "relations": []} x)", "trailing characters at line 1 column 32"},
      {R"({"relations": []})", "no kinds"},
      {R"({"kinds": [], "relations": []})", "no kinds"},
      {R"({"kinds": {"speed": {"dim": ["1", "x"]}}, "relations": []})", "bad dimension of speed"},
      {R"({"kinds": {}})", "no relations"},
      {R"({"kinds": {}, "relations": [{}]})", "no symbols"},
      {relation_head + R"({"default": {"value": " "}})" + relation_tail, "cannot parse float from empty string"},
      {relation_head + R"({"default": {"value": "2,5"}})" + relation_tail, "invalid float literal"},
      {relation_head + R"({"default": {"value": true}})" + relation_tail, "r: bad default"},
      {R"({"kinds": {}, "relations": [{"symbols": {}}]})", "no forms"},
      // The symbols are read before the forms, and their message names the relation.
      {R"({"kinds": {}, "relations": [{"key": "r", "order": ["y"], "symbols": {}, "forms": {"x": {}}}]})",
       "r: no symbol y"},
      {R"({"kinds": {}, "relations": [{"symbols": {}, "forms": {"x": {}}}]})", "bad forms"},
      {R"({"kinds": {}, "relations": [{"symbols": {}, "forms": {"x": [{"form": {"s": "y"}}]}}]})", "expected a list"},
      {R"({"kinds": {}, "relations": [{"symbols": {}, "forms": {"x": [{"terms": []}]}}]})",
       "an expression node must be an object"},
      {R"({"kinds": {}, "relations": [{"symbols": {}, "forms": {}, "residual_terms": []}]})", "expected a list"},
      {wrap_pack(R"(, "procedures": [{"outputs": [{"expr": 3}]}])"), "an expression node must be an object"},
      {wrap_pack(R"(, "procedures": [{"conditions": [{"text": "a > 0", "op": ">"}]}])"),
       "an expression node must be an object"},
      {wrap_pack(R"(, "procedures": [{"equations": [{"lhs": {"s": "x"}}]}])"), "an expression node must be an object"},
      {wrap_pack(R"(, "procedures": [{"equations": [{"lhs": {"k": "tau"}, "rhs": {"n": 1}}]}])"),
       "unknown constant tau"},
  };
  for (const auto& c : cases) {
    auto pack = pack_load(c.text);
    // Ends the whole test at the first text that loads by mistake, since the next line reads an
    // error that would not exist.
    ASSERT_FALSE(pack.has_value()) << c.text;
    EXPECT_EQ(pack.error(), c.message) << c.text;
  }
}

TEST(PackLoad, KindsReadDimensionsUnitAndDifference) {
  Pack pack = load_ok(R"({"kinds": {
      "accel": {"dim": ["1", "-2"], "unit": "m/s^2"},
      "long": {"dim": ["0", "0", "0", "0", "0", "0", "0", "1/2", "7"], "difference": true},
      "temp": {"dim": ["0", "0", "0", "0", "1"], "difference": "yes"}}, "relations": []})");
  const QuantityKind& accel = pack.kinds.at("accel");
  EXPECT_EQ(accel.unit, "m/s^2");
  EXPECT_EQ(accel.dim.exps[0], (Rational64{1, 1}));
  EXPECT_EQ(accel.dim.exps[1], (Rational64{-2, 1}));
  // Only two exponents are written for "accel"; the remaining ones must be filled with 0/1, a
  // proper zero with denominator 1.
  for (size_t i = 2; i < kDimCount; ++i) EXPECT_EQ(accel.dim.exps[i], (Rational64{0, 1}));
  EXPECT_FALSE(accel.difference);
  // "long" lists nine exponents. The eighth, at index 7, is read as 1/2, and the surplus ninth
  // does not make the load fail.
  EXPECT_EQ(pack.kinds.at("long").dim.exps[7], (Rational64{1, 2}));
  EXPECT_TRUE(pack.kinds.at("long").difference);
  // Only the JSON value true sets the flag; the string "yes" leaves it false without an error.
  EXPECT_FALSE(pack.kinds.at("temp").difference);
}

TEST(PackLoad, InputDeclarations) {
  Pack pack = load_ok(wrap_pack(R"(, "procedures": [{"key": "p", "inputs": [
      {"symbol": "a", "min": 0, "max": 2.5, "max_length": 200, "min_length": 2.0},
      {"symbol": "b", "required": "yes", "min": "3", "max": 1e999, "max_length": -1},
      {"symbol": "c", "required": false, "type": "choice", "choices": ["x", 3, "y"], "min": -40}]}])"));
  const auto& inputs = pack.procedures.at(0).inputs;
  ASSERT_EQ(inputs.size(), 3u);
  // An input is required unless "required" is the JSON value false. Leaving the key out, or
  // writing "yes" as the second input does, keeps it required.
  EXPECT_TRUE(inputs[0].required);
  ASSERT_TRUE(inputs[0].min && inputs[0].max);
  EXPECT_EQ(inputs[0].min->value, 0.0);
  EXPECT_EQ(inputs[0].min->text, "0");
  EXPECT_EQ(inputs[0].max->value, 2.5);
  EXPECT_EQ(inputs[0].max->text, "2.5");
  EXPECT_EQ(inputs[0].max_length, 200u);
  // The length was written 2.0, and a length counts only when written as a whole number, so it is
  // dropped and the pack still loads.
  EXPECT_FALSE(inputs[0].min_length);
  EXPECT_TRUE(inputs[1].required);
  // Bounds must be finite JSON numbers. The string "3" and 1e999, which is too large for a double,
  // both leave the input without that bound, and the negative length below is dropped likewise.
  EXPECT_FALSE(inputs[1].min);
  EXPECT_FALSE(inputs[1].max);
  EXPECT_FALSE(inputs[1].max_length);
  EXPECT_FALSE(inputs[2].required);
  // The number 3 between the two strings is skipped, and the order of the rest is kept.
  EXPECT_EQ(inputs[2].choices, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(inputs[2].min->text, "-40");
}

TEST(PackLoad, ProcedureFieldsOutputsAndFormulas) {
  Pack pack = load_ok(wrap_pack(R"(, "procedures": [{"key": "lin", "name": "Root", "primary": "x", "native": 1,
      "outputs": [{"symbol": "x", "expr": null}, {"symbol": "y", "expr": {"*": [{"n": -1}, {"s": "b"}]}}],
      "conditions": [{"text": "a != 0", "diff": {"s": "a"}, "op": "!="}],
      "equations": [{"lhs": {"s": "x"}, "rhs": {"q": [1, 2]}}], "keywords": ["root", 5]}])"));
  const Procedure& p = pack.procedures.at(0);
  EXPECT_EQ(p.key, "lin");
  EXPECT_EQ(p.name, "Root");
  // The pack says "native": 1, and a number does not count as true.
  EXPECT_FALSE(p.native);
  // A null expr means an output without a formula. This differs from a wrong one: "expr": 3
  // refuses the whole pack in the failure table.
  EXPECT_FALSE(p.outputs[0].expr);
  ASSERT_TRUE(p.outputs[1].expr);
  EXPECT_EQ(p.outputs[1].expr->type, ExprNode::Type::Product);
  EXPECT_EQ(p.conditions.at(0).op, "!=");
  EXPECT_EQ(p.equations.at(0).rhs.type, ExprNode::Type::Rational);
  EXPECT_EQ(p.keywords, (std::vector<std::string>{"root"}));
}

TEST(PackLoad, LabelsTermsAndForms) {
  Pack pack = load_ok(
      wrap_pack(R"(, "labels": {"speed": ["velocity", "rate"], "odd": ["a", 5], "three": ["a", "b", "c"], "x": "y"},
      "terms": {"context": []}, "forms": [{"q": "what?"}, 3], "skipped": [1])"));
  // Four labels are written and two survive. A label has to be a list of exactly two entries, so
  // "three" and the bare string "x" are left out.
  ASSERT_EQ(pack.labels.size(), 2u);
  EXPECT_EQ(pack.labels.at("speed").kind, "velocity");
  EXPECT_EQ(pack.labels.at("speed").role, "rate");
  // The second entry was the number 5. The label is kept, with an empty role in its place.
  EXPECT_EQ(pack.labels.at("odd").role, "");
  EXPECT_TRUE(pack.terms.is_object());
  // The entries are kept as raw JSON, so even the number 3 stays and counts. Code that reads a
  // form cannot assume it is an object.
  ASSERT_EQ(pack.forms.size(), 2u);
  EXPECT_EQ(*pack.forms[0].find_string("q"), "what?");
}

TEST(PackLoad, RelationsReadSymbolsDefaultsAndForms) {
  Pack pack = load_ok(R"({"kinds": {}, "relations": [{"key": "ke", "name": "Kinetic energy", "order": ["E", "m"],
      "symbols": {"m": {"kind": "mass", "default": {"value": " 2.5 ", "unit": "kg", "unless": ["moving", 1]}},
                  "E": {"role": "", "sign": "positive", "desc": "energy"}, "ignored": {}},
      "forms": {"E": [{"form": {"s": "m"}, "alt": 3, "variants": [{"n": 1}], "terms": [], "bounded_terms": []}]},
      "residual_terms": [{"s": "E"}], "residual_bounded": [], "requires": ["moving"], "dimensions_consistent": true}]})");
  const Relation& r = pack.relations.at(0);
  // "order" decides both which symbols are kept and their sequence. E comes first although m is
  // written first, and "ignored" is not listed and so is dropped.
  ASSERT_EQ(r.symbols.size(), 2u);
  EXPECT_EQ(r.symbols[0].name, "E");
  // An empty role is replaced by "plain", just as a missing sign becomes "any" for the second
  // symbol.
  EXPECT_EQ(r.symbols[0].role, "plain");
  EXPECT_EQ(r.symbols[0].sign, "positive");
  EXPECT_FALSE(r.symbols[0].default_value);
  ASSERT_TRUE(r.symbols[1].default_value);
  // The value was the string " 2.5 ": a default may be a number or a text, and outer blanks are
  // removed before it is read.
  EXPECT_EQ(r.symbols[1].default_value->value, 2.5);
  EXPECT_EQ(r.symbols[1].default_value->unit, "kg");
  EXPECT_EQ(r.symbols[1].default_value->unless, (std::vector<std::string>{"moving"}));
  EXPECT_FALSE(r.symbols[1].default_value->assumption);
  EXPECT_EQ(r.symbols[1].sign, "any");
  ASSERT_EQ(r.forms.at("E").size(), 1u);
  // The alt was written as 3, which is no expression node. Unlike "form", it does not refuse the
  // pack but is left empty.
  EXPECT_FALSE(r.forms.at("E")[0].alt);
  EXPECT_EQ(r.forms.at("E")[0].variants.size(), 1u);
  EXPECT_EQ(r.residual_terms.size(), 1u);
  EXPECT_EQ(r.requires_, (std::vector<std::string>{"moving"}));
  EXPECT_TRUE(r.dimensions_consistent);
}

// A default may say the body it is for; a default that does not is for any.
TEST(PackLoad, ADefaultSaysItsBody) {
  // The literal needs its own delimiter j because the unit "J/(kg*K)" contains a closing
  // parenthesis followed by a quote, which would end a plain raw string early.
  Pack pack = load_ok(R"j({"kinds": {}, "relations": [{"key": "heating", "name": "Heating", "order": ["c", "m"],
      "symbols": {"c": {"kind": "specific_heat", "default": {"value": 4186, "unit": "J/(kg*K)",
                                                             "body": ["liquid", 2, "water"]}},
                  "m": {"kind": "mass", "default": {"value": 1, "unit": "kg", "body": "water"}}},
      "forms": {}, "residual_terms": [], "residual_bounded": [], "dimensions_consistent": true}]})j");
  const Relation& r = pack.relations.at(0);
  ASSERT_TRUE(r.symbols[0].default_value);
  EXPECT_EQ(r.symbols[0].default_value->body, (std::vector<std::string>{"liquid", "water"}));
  ASSERT_TRUE(r.symbols[1].default_value);
  // The body was written as a bare string and not as a list, so it is not taken up, and the
  // default applies to any body.
  EXPECT_TRUE(r.symbols[1].default_value->body.empty());
}

TEST(PackFind, KeysMatchByteForByteAndFirstWins) {
  // Two procedures with the same key are no load error; both are kept in the order written, and
  // the lookup settles which one counts.
  Pack pack =
      load_ok(wrap_pack(R"(, "procedures": [{"key": "area", "name": "first"}, {"key": "area", "name": "second"}])"));
  ASSERT_NE(pack_find_procedure(pack.procedures, "area"), nullptr);
  EXPECT_EQ(pack_find_procedure(pack.procedures, "area")->name, "first");
  // Near misses in case, blanks and length, and the empty key, must all find nothing, so a caller
  // has to trim or fold a key itself.
  for (const char* key : {"Area", " area", "area ", "are", ""}) {
    EXPECT_EQ(pack_find_procedure(pack.procedures, key), nullptr) << key;
  }
}

// For a Number, a is the value; for a Rational, a and b are numerator and denominator; for a
// Complex, the real and imaginary part. Fields a type does not use are expected to be 0.
struct NodeCase {
  std::string json;
  ExprNode::Type type;
  double a;
  double b;
};

TEST(ExprFromNode, FirstApplicableKeyDecides) {
  const NodeCase cases[] = {
      {R"({"n": 2, "k": "pi"})", ExprNode::Type::Number, 2, 0},
      {R"({"k": "e"})", ExprNode::Type::Number, 2.718281828459045, 0},
      {R"({"k": "pi"})", ExprNode::Type::Number, 3.141592653589793, 0},
      {R"({"q": [1, 3]})", ExprNode::Type::Rational, 1, 3},
      {R"({"q": ["x", 3]})", ExprNode::Type::Rational, 0, 3},
      {R"({"q": [5]})", ExprNode::Type::Rational, 5, 1},
      {R"({"c": [1.5, -2]})", ExprNode::Type::Complex, 1.5, -2},
      {R"({"c": [1e999, null]})", ExprNode::Type::Complex, 0, 0},
      {R"({"q": 3, "s": "y"})", ExprNode::Type::Var, 0, 0},
  };
  for (const auto& c : cases) {
    // The parse result is used without a check, so each row must be valid JSON.
    auto node = expr_from_node(*json_parse(c.json));
    ASSERT_TRUE(node.has_value()) << c.json;
    EXPECT_EQ(node->type, c.type) << c.json;
    EXPECT_EQ(node->a, c.a) << c.json;
    EXPECT_EQ(node->b, c.b) << c.json;
  }
  // Here "k" holds a number and not a name, so it is skipped and "s" makes the node a variable.
  auto var = expr_from_node(*json_parse(R"({"k": 5, "s": "x"})"));
  ASSERT_TRUE(var);
  EXPECT_EQ(var->type, ExprNode::Type::Var);
  EXPECT_EQ(var->name, "x");
}

TEST(ExprFromNode, PowersAndCalls) {
  auto power = expr_from_node(*json_parse(R"({"^": [{"s": "a"}, {"s": "b"}, {"s": "c"}]})"));
  ASSERT_TRUE(power);
  // Three operands were given. The last two become base and exponent, and the first is dropped, so
  // the children are b and c.
  ASSERT_EQ(power->children.size(), 2u);
  EXPECT_EQ(power->children[0].name, "b");
  EXPECT_EQ(power->children[1].name, "c");
  auto lower = expr_from_node(*json_parse(R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -1}]})"));
  ASSERT_TRUE(lower);
  // The branch is folded into the function when the node is read: -1 selects LambertWLower and 0
  // the ordinary LambertW. The branch argument stays among the children, so a call to the lower
  // branch still has two.
  EXPECT_EQ(lower->fn, ExprFn::LambertWLower);
  EXPECT_EQ(lower->children.size(), 2u);
  auto principal = expr_from_node(*json_parse(R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0}]})"));
  ASSERT_TRUE(principal);
  EXPECT_EQ(principal->fn, ExprFn::LambertW);
  auto log = expr_from_node(*json_parse(R"({"f": "log1p", "a": [{"s": "x"}]})"));
  ASSERT_TRUE(log);
  EXPECT_EQ(log->type, ExprNode::Type::Call);
  EXPECT_EQ(log->fn, ExprFn::Log1p);
}

TEST(ExprFromNode, Refusals) {
  // Which message appears depends on the check that comes first. A function without "a" is an
  // unknown node, an unsupported name is reported before its arguments matter, and LambertW has
  // its own message for a bad argument list. A branch other than 0 or -1 is quoted in full, as
  // 1e20 shows.
  const FailureCase cases[] = {
      {"3", "an expression node must be an object"},
      {"{}", "unknown expression node"},
      {R"({"k": 5})", "unknown expression node"},
      {R"({"n": "1"})", "bad number"},
      {R"({"n": 1e999})", "bad number"},
      {R"({"k": "tau"})", "unknown constant tau"},
      {R"({"c": 1})", "bad complex"},
      {R"({"s": 1})", "bad symbol"},
      {R"({"+": {}})", "bad list"},
      {R"({"*": [{"n": 1}, 2]})", "an expression node must be an object"},
      {R"({"^": [{"s": "a"}]})", "bad power"},
      {R"({"^": 2})", "bad list"},
      {R"({"f": "sin"})", "unknown expression node"},
      {R"({"f": "sqrt", "a": []})", "unsupported function sqrt"},
      {R"({"f": 3, "a": []})", "unsupported function "},
      {R"({"f": "sin", "a": {}})", "bad list"},
      {R"({"f": "LambertW", "a": []})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": {}})", "bad LambertW arguments"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"s": "k"}]})", "bad LambertW branch"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1}]})", "unsupported LambertW branch 1"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": -2}]})", "unsupported LambertW branch -2"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 0.5}]})", "unsupported LambertW branch 0.5"},
      {R"({"f": "LambertW", "a": [{"s": "x"}, {"n": 1e20}]})", "unsupported LambertW branch 100000000000000000000"},
  };
  for (const auto& c : cases) {
    auto node = expr_from_node(*json_parse(c.text));
    ASSERT_FALSE(node.has_value()) << c.text;
    EXPECT_EQ(node.error(), c.message) << c.text;
  }
}

// A small pack with every kind of record, damaged at random: the reader must
// either load it or give a message, never crash or hang.
TEST(PackLoad, DamagedPacksLoadOrFailCleanly) {
  const std::string pack = R"({"kinds": {"speed": {"dim": ["0", "1", "-1/2"], "unit": "m/s"}},
    "relations": [{"key": "r", "order": ["x"], "symbols": {"x": {"default": {"value": "2.5"}, "role": ""}},
      "forms": {"x": [{"form": {"^": [{"s": "y"}, {"q": [1, 3]}]}, "terms": [], "bounded_terms": [{"c": [1, 2]}]}]},
      "residual_terms": [{"f": "LambertW", "a": [{"s": "x"}, {"n": -1}]}], "residual_bounded": []}],
    "procedures": [{"key": "p", "inputs": [{"symbol": "a", "min": 0, "max_length": 3}],
      "outputs": [{"symbol": "y", "expr": {"+": [{"s": "a"}, {"k": "pi"}]}}],
      "conditions": [{"text": "a > 0", "diff": {"s": "a"}, "op": ">"}],
      "equations": [{"lhs": {"s": "y"}, "rhs": {"*": [{"n": 1e3}, {"f": "log", "a": [{"s": "a"}]}]}}]}],
    "labels": {"speed": ["speed", "plain"]}, "terms": {"sign": []}, "forms": [{"q": "?"}]})";
  // The undamaged pack must load. Otherwise every damaged copy might fail for the same first
  // reason, and the loop would test very little.
  ASSERT_TRUE(pack_load(pack).has_value());
  // Mostly characters with a meaning in JSON or in numbers, so that the damage hits structure,
  // quoting and number reading.
  const std::string damage = "{}[]\":,0-1.e/ \\\"";
  uint64_t state = 7;
  auto next = [&state](uint64_t bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % bound;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text = pack;
    // One to four edits are made. Each removes at most eight characters, so the long text cannot
    // become empty, which next(text.size()) needs because a bound of zero would divide by zero.
    for (uint64_t edits = 1 + next(4); edits > 0; --edits) {
      size_t at = next(text.size());
      switch (next(3)) {
        case 0: text.erase(at, 1 + next(8)); break;
        case 1: text.insert(at, 1, damage[next(damage.size())]); break;
        default: text[at] = damage[next(damage.size())]; break;
      }
    }
    auto loaded = pack_load(text);
    if (!loaded) {
      // The message itself depends on the damage, so only its presence is checked. A copy that
      // loads is also fine, as some edits leave a valid pack.
      EXPECT_FALSE(loaded.error().empty()) << text;
    }
  }
}

struct RationalCase {
  const char* text;
  std::optional<Rational64> expected;
};

TEST(ParseRational, ReadsRatiosDecimalsAndIntegers) {
  // Results are in lowest terms with a positive denominator: 6/-4 is divided by 2 and the sign
  // moves up, giving -3/2. A decimal is a ratio over a power of ten, so 2.5 is 25/10 and then 5/2.
  // Whether a part fits is judged partly after reduction: -9223372036854775808/-2 is accepted as
  // 4611686018427387904, while the same numerator over -1 is refused.
  const RationalCase cases[] = {
      {" 6/-4 ", Rational64{-3, 2}},
      {"0", Rational64{0, 1}},
      {"-0", Rational64{0, 1}},
      {"2.5", Rational64{5, 2}},
      {"-0.5", Rational64{-1, 2}},
      {".5", Rational64{1, 2}},
      {"3.", Rational64{3, 1}},
      {"+7", Rational64{7, 1}},
      {" 1 / 2 ", Rational64{1, 2}},
      {"0/5", Rational64{0, 1}},
      {"1/0", std::nullopt},
      {"+", std::nullopt},
      {"", std::nullopt},
      {"1/2/3", std::nullopt},
      {"1e3", std::nullopt},
      {".", std::nullopt},
      {"1.-5", std::nullopt},
      {"0.0000000000000000001", std::nullopt},  // 10^19 does not fit
      {"9223372036854775807/1", Rational64{9223372036854775807, 1}},
      // The sign flip of the most negative numerator would overflow 64 bits.
      {"-9223372036854775808/-1", std::nullopt},
      {"-9223372036854775808/-2", Rational64{4611686018427387904, 1}},
      {"1/-9223372036854775808", std::nullopt},
      {"99999999999999999999", std::nullopt},
      // Just inside and at the bound below which parts are reduced in 64 bits.
      {"4611686018427387903/-3", Rational64{-1537228672809129301, 1}},
      {"-4611686018427387904/6", Rational64{-2305843009213693952, 3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_rational(c.text), c.expected) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace qo
