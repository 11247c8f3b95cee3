// Run inputs as script values, and script values as JSON text.
#include <cmath>

#include <gtest/gtest.h>

#include "qo/runtime/value_json.h"

namespace qo {
namespace {

// Covers both directions between a run and its surroundings: coerced inputs become script values,
// compared by their repr, and script values become JSON text, compared literally. JSON has no form
// for some values, such as infinities and functions, and those are expected as null. The last two
// tests build containers that cannot be written in full, and expect null at the place where
// writing stops while the levels around it stay intact.
TEST(ValuesFromInputs, BuildTheKindOfEachVariant) {
  struct Case {
    CoercedInput input;
    const char* repr;
  };
  // An edge with a weight becomes a triple and one without becomes a pair. Whole doubles keep
  // their ".0", so they stay floats.
  const Case cases[] = {
      {2.5, "2.5"},
      {int64_t(-7), "-7"},
      {std::string("it's"), "\"it's\""},
      {true, "True"},
      {std::vector<double>{3, 4.5}, "[3.0, 4.5]"},
      {std::vector<double>{}, "[]"},
      {std::vector<std::vector<double>>{{1, 2}, {3, 4}}, "[[1.0, 2.0], [3.0, 4.0]]"},
      {std::vector<std::vector<double>>{}, "[]"},
      {std::vector<InputEdge>{{"A", "B", 4.0}, {"B", "C", std::nullopt}}, "[('A', 'B', 4.0), ('B', 'C')]"},
  };
  for (const Case& c : cases) EXPECT_EQ(value_repr(value_from_input(c.input)), c.repr);
}

TEST(ValuesToJson, WriteEachKind) {
  ExactInt ten30;
  mpz_ui_pow_ui(ten30.get_mpz_t(), 10, 30);
  ExactInt ten4300;
  mpz_ui_pow_ui(ten4300.get_mpz_t(), 10, 4300);
  Value fn = value_function([](std::span<const Value>) -> PyResult { return value_none(); });
  struct Case {
    Value v;
    const char* json;
  };
  // The keys 1 and "1" both become the JSON name "1": the later value "b" wins, and the name
  // appears once. 10^30 is written in full, but 10^4300, with 4301 digits, becomes null.
  const Case cases[] = {
      {value_none(), "null"},
      {value_bool(true), "true"},
      {value_int(-12), "-12"},
      {value_from_int(ten30), "1000000000000000000000000000000"},
      {value_from_int(ten4300), "null"},
      {value_float(-0.0), "0.0"},
      {value_float(3.0), "3.0"},
      {value_float(1e16), "1e+16"},
      {value_float(0.00001), "0.00001"},
      {value_float(INFINITY), "null"},
      {value_float(NAN), "null"},
      {value_complex(1, INFINITY), "{\"re\":1.0,\"im\":null}"},
      {value_from_rational(ExactRational(1, 3)), "0.3333333333333333"},
      {value_from_str("a\"b"), "\"a\\\"b\""},
      {value_dict({{value_int(1), value_from_str("a")},
                   {value_from_str("1"), value_from_str("b")},
                   {value_bool(true), value_int(2)}}),
       "{\"1\":\"b\",\"True\":2}"},
      {value_dict({}), "{}"},
      {value_set_of({}), "[]"},
      {value_list({value_tuple({value_int(1)}), value_dict({{value_from_str("k"), value_none()}})}),
       "[[1],{\"k\":null}]"},
      {fn, "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(json_write(value_to_json(c.v)), c.json) << value_repr(c.v);
  Value items[] = {value_int(1), value_from_str("x")};
  EXPECT_EQ(json_write(values_to_json_array(items)), "[1,\"x\"]");
}

TEST(ValuesToJson, AContainerInsideItselfBecomesNull) {
  Value list = value_list({value_int(1)});
  list.seq().items.push_back(list);
  EXPECT_EQ(json_write(value_to_json(list)), "[1,null]");
  Value dict = value_dict({});
  dict.dict().entries.push_back({value_from_str("self"), value_list({dict})});
  EXPECT_EQ(json_write(value_to_json(dict)), "{\"self\":[null]}");
  // The list holds itself, so its holder count could not reach zero; emptying it breaks the cycle
  // and lets it be freed.
  list.seq().items.clear();
  dict.dict().entries.clear();
}

TEST(ValuesToJson, AContainerBeyondTheNestingLimitBecomesNull) {
  Value nested = value_list({});
  for (uint32_t i = 0; i < max_nesting_depth + 10; ++i) nested = value_list({nested});
  // The value has max_nesting_depth + 11 levels: the outermost max_nesting_depth are written and
  // the next one turns into null.
  std::string expected = std::string(max_nesting_depth, '[') + "null" + std::string(max_nesting_depth, ']');
  EXPECT_EQ(json_write(value_to_json(nested)), expected);
}

}  // namespace
}  // namespace qo
