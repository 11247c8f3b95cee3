// The result wrapper: what becomes a refusal, a defect or an answer, the
// residual it hands the runner, the answers it makes fail whatever their
// check says, and its debug lines. (The runner's side of the residual rule
// is pinned over the model's pack in the percent tests: this file cannot
// read the pack records beside the script values.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <variant>

#include "helpers/helpers.h"
#include "qo/base/json.h"
#include "helpers/wrap.h"

namespace {

using tessary::proc_wrap;

qo::Value str(const char* text) { return qo::value_from_str(text); }
qo::Value one_output(qo::Value v) { return qo::value_dict({{str("y"), std::move(v)}}); }

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The residual a fake check gives, or its failure.
thread_local qo::PyResult fake_residual = qo::value_float(0.0);
qo::PyResult fake_check(const qo::Value&, const qo::Value&) { return fake_residual; }

// The check that reads an input and an output the way the procedures do.
qo::PyResult subscripting_check(const qo::Value& in, const qo::Value& out) {
  auto given = tessary::proc_subscript(in, "x");
  if (!given) return given;
  auto answer = tessary::proc_subscript(out, "y");
  if (!answer) return answer;
  return qo::value_sub(*answer, *given);
}

double residual_of(const qo::NativeResult& result) {
  const auto* outputs = std::get_if<qo::NativeOutputs>(&result);
  EXPECT_NE(outputs, nullptr);
  return outputs ? outputs->residual : -1.0;
}

class DebugSwitch {
 public:
  explicit DebugSwitch(const char* value) {
    if (value) {
      setenv("QO_DEBUG", value, 1);
    } else {
      unsetenv("QO_DEBUG");
    }
  }
  ~DebugSwitch() { unsetenv("QO_DEBUG"); }
};

std::string stderr_of(qo::PyResult solved, const qo::InputMap& inputs = {}) {
  testing::internal::CaptureStderr();
  proc_wrap(std::move(solved), inputs, fake_check);
  return testing::internal::GetCapturedStderr();
}

TEST(Wrap, RefusalsDefectsAndAnswersKeepTheirShape) {
  auto refused = proc_wrap(qo::error_value("the whole must not be 0"), {}, fake_check);
  ASSERT_TRUE(std::holds_alternative<qo::NativeRejected>(refused));
  EXPECT_EQ(std::get<qo::NativeRejected>(refused).message, "the whole must not be 0");

  const qo::PyResult not_handled[] = {qo::error_zero_division(), qo::error_type("unsupported operand for /"),
                                      qo::error_work_limit(), qo::value_list({}), qo::value_none()};
  for (const qo::PyResult& solved : not_handled) {
    EXPECT_TRUE(std::holds_alternative<qo::NativeNotHandled>(proc_wrap(solved, {}, fake_check)));
  }

  fake_residual = qo::value_float(0.0);
  auto answered = proc_wrap(qo::value_dict({{str("b"), qo::value_float(2.5)}, {str("a"), str("up")}}), {}, fake_check);
  ASSERT_TRUE(std::holds_alternative<qo::NativeOutputs>(answered));
  const auto& outputs = std::get<qo::NativeOutputs>(answered).outputs;
  ASSERT_EQ(outputs.size(), 2u);
  EXPECT_EQ(outputs[0].first, "b");
  EXPECT_EQ(qo::json_write(outputs[0].second), "2.5");
  EXPECT_EQ(outputs[1].first, "a");
  EXPECT_EQ(qo::json_write(outputs[1].second), "\"up\"");
}

TEST(Wrap, ResidualIsTheChecksNumberOrNaNWhenTheCheckFails) {
  struct Case {
    qo::PyResult check;
    double residual;
  };
  const Case cases[] = {
      {qo::value_float(2e-9), 2e-9},
      {qo::value_int(0), 0.0},
      {qo::value_bool(true), 1.0},
      {qo::value_float(kInf), kInf},
      {qo::error_key("'y'"), kNaN},
      {qo::error_value("math domain error"), kNaN},
      {str("0"), kNaN},
  };
  for (const Case& c : cases) {
    fake_residual = c.check;
    double residual = residual_of(proc_wrap(one_output(qo::value_float(1.0)), {}, fake_check));
    if (std::isnan(c.residual)) {
      EXPECT_TRUE(std::isnan(residual));
    } else {
      EXPECT_EQ(residual, c.residual);
    }
  }
}

// The check's inputs dict is the request as given: a missing input is a Key
// error, so the answer cannot pass.
TEST(Wrap, CheckReadsTheRequestsInputsByName) {
  qo::InputMap inputs{{"x", qo::CoercedInput(2.0)}};
  EXPECT_EQ(residual_of(proc_wrap(one_output(qo::value_float(2.0)), inputs, subscripting_check)), 0.0);
  EXPECT_TRUE(std::isnan(residual_of(proc_wrap(one_output(qo::value_float(2.0)), {}, subscripting_check))));
}

// An answer that the JSON writer could only write as null fails, even when
// its check computed 0 (a max over a NaN term skips it).
TEST(Wrap, OutputsWithoutAJsonNumberFailWhateverTheCheckSays) {
  qo::Value self_holding = qo::value_list({});
  self_holding.seq().items.push_back(self_holding);
  const qo::Value unwritable[] = {
      qo::value_float(kNaN),
      qo::value_complex(kNaN, 1.0),
      qo::value_from_int(qo::ExactInt(1) << 20000),
      qo::value_list({qo::value_float(1.0), qo::value_tuple({qo::value_float(kNaN)})}),
      qo::value_dict({{str("inner"), qo::value_float(kInf)}}),
      qo::value_function([](std::span<const qo::Value>) -> qo::PyResult { return qo::value_none(); }),
      self_holding,
  };
  fake_residual = qo::value_float(0.0);
  for (const qo::Value& v : unwritable) {
    EXPECT_TRUE(std::isnan(residual_of(proc_wrap(one_output(v), {}, fake_check)))) << qo::value_repr(v);
  }
  self_holding.seq().items.clear();

  const qo::Value writable[] = {qo::value_none(), qo::value_from_int(qo::ExactInt(1) << 1000),
                                qo::value_list({qo::value_float(-0.0), str("x")}), qo::value_complex(0.0, -1.0)};
  for (const qo::Value& v : writable) {
    EXPECT_EQ(residual_of(proc_wrap(one_output(v), {}, fake_check)), 0.0) << qo::value_repr(v);
  }
}

// An infinite number among the outputs, alone, in a complex number or in a
// list, is an answer beyond the doubles: refused in words that name the
// output, whatever the check says.
TEST(Wrap, InfiniteOutputsAreRefusedAsTooLarge) {
  const qo::Value infinite[] = {qo::value_float(-kInf), qo::value_complex(1.0, kInf),
                                qo::value_list({qo::value_float(1.0), qo::value_float(kInf)})};
  fake_residual = qo::value_float(0.0);
  for (const qo::Value& v : infinite) {
    qo::NativeResult wrapped = proc_wrap(one_output(v), {}, fake_check);
    const auto* rejected = std::get_if<qo::NativeRejected>(&wrapped);
    ASSERT_NE(rejected, nullptr) << qo::value_repr(v);
    EXPECT_EQ(rejected->message,
              "with these inputs, y comes out larger than the largest number this program can represent (about "
              "1e308)");
  }
}

TEST(Wrap, DebugLinesOnlyWhenTheSwitchExists) {
  struct Case {
    const char* debug;
    qo::PyResult solved;
    qo::PyResult check;
    const char* printed;
  };
  const Case cases[] = {
      {"", qo::error_zero_division(), qo::value_float(0.0), "internal error: ZeroDivision\n"},
      {"1", qo::error_type("unsupported operand for /"), qo::value_float(0.0),
       "internal error: Type(\"unsupported operand for /\")\n"},
      {"1", qo::error_value("the whole must not be 0"), qo::value_float(0.0), ""},
      {"1", qo::value_list({}), qo::value_float(0.0), ""},
      {"1", one_output(qo::value_float(1.0)), qo::error_key("'y'"),
       "check error: Key(\"'y'\")\ncheck failed: residual NaN\n"},
      {"1", one_output(qo::value_float(1.0)), qo::value_float(1e-9), ""},
      {"1", one_output(qo::value_float(1.0)), qo::value_float(2e-9), "check failed: residual 0.000000002\n"},
      {"1", one_output(qo::value_float(kNaN)), qo::value_float(0.0), "check failed: residual NaN\n"},
      {nullptr, qo::error_zero_division(), qo::value_float(0.0), ""},
      {nullptr, one_output(qo::value_float(1.0)), qo::error_key("'y'"), ""},
  };
  for (const Case& c : cases) {
    DebugSwitch debug(c.debug);
    fake_residual = c.check;
    EXPECT_EQ(stderr_of(c.solved), c.printed);
  }
}

// A check that returns a double reports its own failure the way the
// wrapper reports the failures of the other checks.
TEST(Wrap, DoubleCheckGivesNaNAndItsDebugLineWhenItRaises) {
  DebugSwitch debug("1");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(std::isnan(tessary::proc_residual_or_nan(qo::error_key("'op'"))));
  EXPECT_EQ(tessary::proc_residual_or_nan(qo::value_float(0.5)), 0.5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "check error: Key(\"'op'\")\n");
}

TEST(Wrap, ErrorDebugTextQuotesTheMessageWithEscapes) {
  struct Case {
    qo::PyResult error;
    const char* text;
  };
  const Case cases[] = {
      {qo::error_zero_division(), "ZeroDivision"},
      {qo::error_overflow(), "Overflow"},
      {qo::error_index(), "Index"},
      {qo::error_type("unsupported operand for /"), "Type(\"unsupported operand for /\")"},
      {qo::error_key("'y'"), "Key(\"'y'\")"},
      {qo::error_unsupported("work limit"), "Unsupported(\"work limit\")"},
      {qo::error_other("re.error: x"), "Other(\"re.error: x\")"},
      {qo::error_value(std::string("a \"b\" \\ \n\r\t") + '\0' + "\x01\x7f"),
       "Value(\"a \\\"b\\\" \\\\ \\n\\r\\t\\0\\u{1}\\u{7f}\")"},
      // Letters of any script print as they are; a no-break space, a zero
      // width space and a combining accent are escaped.
      {qo::error_value("\u00e9\u03c0 \u00a0\u200b\u0301"), "Value(\"\u00e9\u03c0 \\u{a0}\\u{200b}\\u{301}\")"},
  };
  for (const Case& c : cases) EXPECT_EQ(tessary::model_script_error_debug(c.error.error()), c.text);
}

TEST(Wrap, ResidualTextIsPlainDecimalWithTheFewestDigits) {
  struct Case {
    double residual;
    const char* text;
  };
  const Case cases[] = {{2e-9, "0.000000002"},
                        {1.0, "1"},
                        {0.0, "0"},
                        {1.5, "1.5"},
                        {1e21, "1000000000000000000000"},
                        {0.1, "0.1"},
                        {kNaN, "NaN"},
                        {kInf, "inf"},
                        {std::nextafter(1e-9, 1.0), "0.0000000010000000000000003"}};
  for (const Case& c : cases) EXPECT_EQ(tessary::proc_residual_text(c.residual), c.text);
}

}  // namespace
