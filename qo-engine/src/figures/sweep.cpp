// Sweep ranges, sample values and their evaluation order.
#include "figures/sweep.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace qo {

namespace {

// Turns a varied input into the inputs of a sweep: an axis range, the values to sample and the
// order to visit them in. The range starts from a width chosen by the kind of input, then is cut
// to the declared limits, and the generated samples are laid out inside it. The sample order works
// on indices alone, so a caller pairs it with the value list by position. The functions share no
// state.
constexpr size_t kMaxExplicitValues = 64;
constexpr int64_t kMaxStepsEachSide = 8;

// The first matching case wins, so a step outranks every other trait. An integer 4 gives d =
// max(3, 4) and the range 0 to 8; a plain -2 gives -0.5 and -3.5, which min and max put in
// ascending order.
std::pair<double, double> raw_range(const VariedInput& in) {
  double v = in.value;
  if (in.step) return {v - 8 * *in.step, 8 * *in.step + v};
  if (in.positive_only && v > 0) return {v / 10, v * 10};
  if (in.symmetric) {
    double d = v == 0 ? 3 : 2 * std::fabs(v);
    return {v - d, d + v};
  }
  if (in.integer && v >= 10) return {v - 20, v + 20};
  if (in.integer) {
    double d = std::max(std::ceil(0.75 * std::fabs(v)), 4.0);
    return {v < 0 ? v - d : std::max(v - d, 0.0), d + v};
  }
  if (v != 0) {
    double a = 0.25 * v;
    double b = 1.75 * v;
    return {std::min(a, b), std::max(a, b)};
  }
  return {-1, 1};
}

std::vector<double> explicit_values(const std::vector<double>& values) {
  std::vector<double> out;
  for (double x : values) {
    if (out.size() == kMaxExplicitValues) break;
    if (std::isfinite(x)) out.push_back(x);
  }
  return out;
}

std::vector<double> step_values(const VariedInput& in, double lo, double hi, size_t count) {
  int64_t h = std::clamp<int64_t>(static_cast<int64_t>(count / 2), 1, kMaxStepsEachSide);
  std::vector<double> out;
  for (int64_t m = -h; m <= h; ++m) {
    double x = static_cast<double>(m) * *in.step + in.value;
    if (lo <= x && x <= hi) out.push_back(x);
  }
  return out;
}

// The stride rounds up to keep within count: 0 to 20 with count 8 has 21 integers, stride 3, and
// ends at 18, short of hi.
std::vector<double> integer_values(double lo, double hi, size_t count) {
  uint64_t span = fig_saturating_u64(hi - lo);
  uint64_t n = span == UINT64_MAX ? UINT64_MAX : span + 1;
  uint64_t stride =
      std::max<uint64_t>(fig_saturating_u64(std::ceil(static_cast<double>(n) / static_cast<double>(count))), 1);
  std::vector<double> out;
  for (uint64_t k = 0; k < n; k += stride) {
    out.push_back(static_cast<double>(k) + lo);
    // Stops before k += stride could wrap round to small values and loop again.
    if (k > UINT64_MAX - stride) break;
  }
  return out;
}

// Needs lo above zero. Neighbours share a constant ratio: 1 to 100 with count 3 gives 1, 10, 100.
std::vector<double> geometric_values(double lo, double hi, size_t count) {
  double r = hi / lo;
  double t = static_cast<double>(std::max<size_t>(count - 1, 1));
  std::vector<double> out;
  for (size_t i = 0; i < count; ++i) out.push_back(std::pow(r, static_cast<double>(i) / t) * lo);
  return out;
}

std::vector<double> even_values(double lo, double hi, size_t count) {
  double d = static_cast<double>(std::max<size_t>(count - 1, 1));
  std::vector<double> out;
  for (size_t i = 0; i < count; ++i) out.push_back((static_cast<double>(i) * (hi - lo)) / d + lo);
  return out;
}

std::vector<double> first_values(const VariedInput& in, size_t count) {
  auto [lo, hi] = plot_input_range(in);
  // Listed values bypass the range, so min and max do not filter them.
  if (in.values) return explicit_values(*in.values);
  if (in.step) return step_values(in, lo, hi, count);
  if (in.integer) return integer_values(lo, hi, count);
  if (in.positive_only && lo > 0) return geometric_values(lo, hi, count);
  return even_values(lo, hi, count);
}

}  // namespace

std::pair<double, double> plot_input_range(const VariedInput& input) {
  auto [lo, hi] = raw_range(input);
  if (input.min && !std::isnan(*input.min)) lo = std::max(lo, *input.min);
  if (input.max && !std::isnan(*input.max)) hi = std::min(hi, *input.max);
  if (input.integer) {
    lo = std::ceil(lo);
    hi = std::floor(hi);
  }
  // Rounding inwards can cross the ends: integer limits 2.2 and 2.8 become 3 and 2, then 3 to 7.
  if (lo >= hi) hi = lo + (input.integer ? 4 : 1);
  return {lo, hi};
}

std::vector<double> plot_sample_values(const VariedInput& input, size_t count) {
  std::vector<double> values = first_values(input, count);
  double v = input.value;
  if (values.empty()) return {v};
  bool has_v = std::any_of(values.begin(), values.end(), [&](double x) { return fig_near_value(x, v); });
  // A NaN must stay out, since it would break the ordering the sort relies on. Without an
  // insertion, listed values keep their given order.
  if (has_v || std::isnan(v)) return values;
  values.push_back(v);
  std::stable_sort(values.begin(), values.end());
  return values;
}

// Ends first, then midpoints breadth first, so a sweep cut short still covers the whole range
// coarsely: n = 5 gives 0, 4, 2, 1, 3.
std::vector<uint64_t> plot_sample_order(uint64_t n) {
  if (n == 0) return {};
  std::vector<uint64_t> order = {0};
  if (n > 1) order.push_back(n - 1);
  std::deque<std::pair<uint64_t, uint64_t>> queue = {{0, n - 1}};
  while (!queue.empty()) {
    auto [a, b] = queue.front();
    queue.pop_front();
    uint64_t m = a + (b - a) / 2;
    if (m == a || m == b) continue;
    order.push_back(m);
    queue.emplace_back(a, m);
    queue.emplace_back(m, b);
  }
  return order;
}

std::vector<double> fig_spread_pick(const std::vector<double>& values, size_t k) {
  size_t len = values.size();
  // Returning early for k below 2 also keeps the divisor k - 1 from being zero. Otherwise both
  // ends are kept: 10 values with k = 4 pick indices 0, 3, 6, 9.
  if (k >= len || k < 2) return values;
  std::vector<double> out;
  for (size_t i = 0; i < k; ++i) out.push_back(values[i * (len - 1) / (k - 1)]);
  return out;
}

}  // namespace qo
