// A value kind the runtime does not own, plugged in as another layer plugs
// in its kinds: every operation reaches the right slot with the operator as
// the runtime's enum and the operands in their order, and an empty optional
// slot answers as for any kind the operation does not accept.
#include "runtime/extension.h"

#include <gtest/gtest.h>

#include <string>

#include "qo/runtime/builtins.h"
#include "qo/runtime/methods.h"
#include "qo/runtime/value_json.h"
#include "runtime/script_outcome.h"

namespace qo {
namespace {

using namespace qo::test;

// Each slot answers with a text naming what it was given; the probe itself
// is "P".
std::string operand_text(const Value& v) { return kind_is_extension(v.kind()) ? "P" : value_repr(v); }

PyResult probe_binary(ArithOp op, const Value& a, const Value& b) {
  return value_from_str(operand_text(a) + " " + std::string(arith_op_text(op)) + " " + operand_text(b));
}
PyResult probe_negative(const Value& v) { return value_from_str("-" + operand_text(v)); }
// Equal to the Int 7 only.
bool probe_equal(const Value& a, const Value& b) {
  const Value& other = kind_is_extension(a.kind()) ? b : a;
  return other.is(Kind::Int) && other.as_i64() == 7;
}
Result<double> probe_to_float(const Value&) { return 2.5; }
PyResult probe_to_int(const Value&) { return value_int(2); }
bool probe_truthy(const Value&) { return false; }
std::string probe_repr(const Value& v) { return operand_text(v); }
Json probe_to_json(const Value&) { return Json::string("P"); }
PyResult probe_call_method(const Value& v, std::string_view name, std::span<const Value> args) {
  return value_from_str(operand_text(v) + "." + std::string(name) + "/" + std::to_string(args.size()));
}

constexpr ExtensionSlots number_slots{
    .binary = probe_binary,
    .negative = probe_negative,
    .equal = probe_equal,
    .to_float = probe_to_float,
    .to_int = probe_to_int,
    .truthy = probe_truthy,
    .repr = probe_repr,
    .to_json = probe_to_json,
    .call_method = probe_call_method,
};

constexpr ExtensionSlots non_number_slots = [] {
  ExtensionSlots slots = number_slots;
  slots.to_float = nullptr;
  slots.to_int = nullptr;
  return slots;
}();

struct Probe : ExtensionPayload {
  using ExtensionPayload::ExtensionPayload;
};

Value probe(const ExtensionSlots& slots) { return Value::adopt(Kind::SymExpr, new Probe(slots)); }

TEST(ExtensionKinds, OperatorsReachTheBinarySlotWithTheirEnum) {
  Value p = probe(number_slots);
  struct Case {
    PyResult result;
    const char* expected;
  };
  const Case cases[] = {
      {value_add(p, value_int(1)), "'P + 1'"},       {value_sub(value_int(1), p), "'1 - P'"},
      {value_mul(value_float(0.5), p), "'0.5 * P'"}, {value_truediv(p, p), "'P / P'"},
      {value_pow(value_int(2), p), "'2 ** P'"},      {value_neg(p), "'-P'"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.result), c.expected);
}

TEST(ExtensionKinds, ConversionsTruthTextsJsonAndMethodsReachTheirSlots) {
  Value p = probe(number_slots);
  EXPECT_TRUE(value_eq(value_int(7), p));
  EXPECT_TRUE(value_eq(p, value_int(7)));
  EXPECT_FALSE(value_eq(p, value_int(8)));
  EXPECT_EQ(*value_to_float(p), 2.5);
  EXPECT_EQ(*value_to_complex(p), (std::pair{2.5, 0.0}));
  EXPECT_EQ(outcome(builtin_float(p)), "2.5");
  EXPECT_EQ(outcome(builtin_int(p)), "2");
  EXPECT_FALSE(value_truthy(p));
  EXPECT_EQ(value_repr(value_list({p, value_tuple({p})})), "[P, (P,)]");
  EXPECT_EQ(value_str(p), "P");
  EXPECT_EQ(json_write(value_to_json(value_list({p}))), "[\"P\"]");
  EXPECT_EQ(outcome(call_method(p, "diff", {value_int(1), value_int(2)})), "'P.diff/2'");
}

TEST(ExtensionKinds, WithoutNumberSlotsTheyAreNoNumbers) {
  Value p = probe(non_number_slots);
  EXPECT_EQ(value_to_float(p).error(), (ScriptError{ErrorKind::Type, "a number is required"}));
  EXPECT_FALSE(value_to_complex(p).has_value());
  EXPECT_EQ(outcome(builtin_int(p)), err(ErrorKind::Type, "unsupported operand for int"));
  EXPECT_EQ(outcome(value_add(p, value_int(1))), "'P + 1'");
}

}  // namespace
}  // namespace qo
