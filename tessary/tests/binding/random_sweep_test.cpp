// A random sweep of ordinary magnitudes: requests drawn by
// gen_random_sweep.py for every capability (numbers between 1e-12 and 1e12,
// whole numbers up to 2^53), each with the answer the mathematics gives it,
// worked out there with mpmath apart from the procedures, or null where the
// request must be refused in words. An answer must be shown, and each of its
// numbers must lie within the tolerance the table gives it (1e-9 of its
// size); nothing may be withheld.
//
// QO_SWEEP_SAMPLES sets how many rows of each capability run ("all" runs
// every row); QO_SWEEP_SEED picks them. Without a seed one is drawn; it is
// printed either way, so that a failing run can be repeated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "binding/model.h"
#include "qo/base/json.h"
#include "qo/pack/runner.h"

namespace {

struct SweepCase {
  const char* request;
  const char* expected;  // JSON: the outputs as the table writes them, or null
};

const SweepCase kCases[] = {
#include "random_sweep_cases.inc"
};

// Rows per capability when QO_SWEEP_SAMPLES is not set: enough to meet
// every branch of most capabilities on every run, cheap enough for the
// sanitizer build.
constexpr size_t kDefaultSamples = 12;

double number_of(const qo::Json& text) { return std::strtod(text.text().c_str(), nullptr); }

// Why `got` is not the expected value, or "" when it is. An expected number
// is {"v", "tol"} (and "turn" for an angle, compared around the circle), a
// complex number {"re", "im"} of such, a list a list, a text a string.
std::string mismatch(const qo::Json& expected, const qo::Json& got) {
  if (expected.is_string()) return got.is_string() && got.text() == expected.text() ? "" : "another text";
  if (expected.is_array()) {
    if (!got.is_array() || got.items().size() != expected.items().size()) return "another list";
    for (size_t k = 0; k < expected.items().size(); ++k) {
      std::string why = mismatch(expected.items()[k], got.items()[k]);
      if (!why.empty()) return "item " + std::to_string(k) + ": " + why;
    }
    return "";
  }
  if (const qo::Json* re = expected.find("re")) {
    double real = 0.0;
    if (got.number_as_f64(real)) return mismatch(*re, got) + mismatch(*expected.find("im"), qo::Json::number(0.0));
    const qo::Json* got_re = got.is_object() ? got.find("re") : nullptr;
    const qo::Json* got_im = got.is_object() ? got.find("im") : nullptr;
    if (got_re == nullptr || got_im == nullptr) return "not a complex number";
    return mismatch(*re, *got_re) + mismatch(*expected.find("im"), *got_im);
  }
  double value = 0.0;
  if (!got.number_as_f64(value)) return "not a number";
  double gap = std::fabs(value - number_of(*expected.find("v")));
  if (const qo::Json* turn = expected.find("turn")) {
    const double whole = number_of(*turn);
    gap = std::fmod(gap, whole);
    gap = std::min(gap, whole - gap);
  }
  if (gap <= number_of(*expected.find("tol"))) return "";
  return "off by " + std::to_string(gap) + " from " + expected.find("v")->text();
}

std::string outputs_text(const qo::Outcome& outcome) {
  std::string out;
  for (const qo::OutcomeOutput& output : outcome.outputs)
    out += " " + output.symbol + "=" + qo::json_write(output.value);
  return out;
}

// Why the request's outcome is not the expected one, or "".
std::string failure(const SweepCase& c) {
  const qo::Json expected = *qo::json_parse(c.expected);
  const qo::Outcome outcome = qo::run_request_text(tessary::model_pack(), c.request);
  const std::string code(qo::outcome_code_text(outcome.code));
  if (expected.is_null()) {
    if (outcome.code == qo::OutcomeCode::InvalidInput) return "";
    return "expected a refusal in words, got " + code + " " + outcome.message + outputs_text(outcome);
  }
  if (outcome.code != qo::OutcomeCode::Solved) return "expected an answer, got " + code + " " + outcome.message;
  std::string why;
  for (const qo::Json::Member& member : expected.members()) {
    auto output = std::ranges::find(outcome.outputs, member.first, &qo::OutcomeOutput::symbol);
    if (output == outcome.outputs.end()) {
      why += " " + member.first + " missing;";
      continue;
    }
    std::string off = mismatch(member.second, output->value);
    if (!off.empty()) why += " " + member.first + ": " + off + ";";
  }
  return why.empty() ? "" : why + " got" + outputs_text(outcome);
}

// The rows to run: each capability's rows shuffled by the seed, the first
// `samples` of them (all when samples is 0).
std::vector<const SweepCase*> chosen_rows(uint64_t seed, size_t samples) {
  std::map<std::string, std::vector<const SweepCase*>> by_key;
  for (const SweepCase& c : kCases) {
    const qo::Json request = *qo::json_parse(c.request);
    by_key[*request.find_string("key")].push_back(&c);
  }
  std::mt19937_64 random(seed);
  std::vector<const SweepCase*> rows;
  for (auto& [key, cases] : by_key) {
    std::ranges::shuffle(cases, random);
    const size_t n = samples == 0 ? cases.size() : std::min(samples, cases.size());
    rows.insert(rows.end(), cases.begin(), cases.begin() + ptrdiff_t(n));
  }
  return rows;
}

size_t samples_from_environment() {
  const char* text = std::getenv("QO_SWEEP_SAMPLES");
  if (text == nullptr) return kDefaultSamples;
  if (std::string_view(text) == "all") return 0;
  return std::strtoull(text, nullptr, 10);
}

uint64_t seed_from_environment() {
  if (const char* text = std::getenv("QO_SWEEP_SEED")) return std::strtoull(text, nullptr, 10);
  return std::random_device{}();
}

TEST(RandomSweep, OrdinaryMagnitudesAreAnsweredWithinTheirTolerance) {
  const uint64_t seed = seed_from_environment();
  const size_t samples = samples_from_environment();
  const std::vector<const SweepCase*> rows = chosen_rows(seed, samples);
  std::printf("random sweep: QO_SWEEP_SEED=%llu, %zu of %zu rows\n", static_cast<unsigned long long>(seed), rows.size(),
              std::size(kCases));
  for (const SweepCase* c : rows) {
    const std::string why = failure(*c);
    EXPECT_TRUE(why.empty()) << c->request << ":" << why << " (QO_SWEEP_SEED=" << seed << ")";
  }
}

}  // namespace
