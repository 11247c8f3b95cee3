// Estimates of arbitrary-precision work (see mpf_cost.h).
//
// A product of two n-limb numbers costs MPFR about 0.066·n·log2(n)^2.35
// units (ten nanoseconds each) from a few limbs up to the 65536 limbs of
// the largest precision, through the schoolbook, Toom and FFT ranges,
// besides a call's overhead; a quotient or a square root costs about 2.3
// products. The transcendental functions run on
// binary splitting and the arithmetic-geometric mean, about
// 0.18·b·log2(b)² units at b bits, times a weight per family: twice for
// the logarithms and the trigonometric functions, three times for a
// general power. The trigonometric functions reduce their argument modulo
// π with as many bits as its exponent, and the exponential ones divide
// by ln 2 with the bits of theirs (at most 64 before the result
// overflows), so those bits count with the precision.
#include "runtime/mpf_cost.h"

#include <algorithm>
#include <cmath>

#include "qo/runtime/error.h"
#include "qo/runtime/mpf.h"

namespace qo {

namespace {

constexpr double product_overhead_units = 5;
constexpr double product_units_per_limb = 0.066;
constexpr double product_log_exponent = 2.35;
constexpr double quotient_products = 2.3;
constexpr double transcendental_units_per_bit = 0.18;
constexpr double transcendental_floor_units = 100;
constexpr int64_t exponential_reduction_bits = 64;

uint64_t saturated_units(double units) {
  if (!(units < 1.8e19)) return UINT64_MAX;
  return uint64_t(std::ceil(units));
}

double log2_squared(double x) {
  const double l = std::log2(std::max(x, 2.0));
  return l * l;
}

double product_units(uint64_t p) {
  // The operators ask at one precision over and over: the last answer is
  // kept, so that the estimate costs a comparison, not a power.
  thread_local uint64_t last_p = 0;
  thread_local double last_units = 0;
  if (p == last_p) return last_units;
  const double limbs = std::ceil(double(p) / 64.0);
  const double log_limbs = std::log2(std::max(limbs, 2.0));
  last_units = product_overhead_units + product_units_per_limb * limbs * std::pow(log_limbs, product_log_exponent);
  last_p = p;
  return last_units;
}

// The bits of the argument's reduction beside the precision.
int64_t reduction_bits(MpfWork work, int64_t exponent) {
  const int64_t bits = std::max<int64_t>(exponent, 0);
  if (work == MpfWork::Trigonometric) return bits;
  if (work == MpfWork::Exponential || work == MpfWork::Power) return std::min(bits, exponential_reduction_bits);
  return 0;
}

double weight(MpfWork work) {
  switch (work) {
    case MpfWork::Exponential: return 1;
    case MpfWork::Logarithm:
    case MpfWork::Trigonometric: return 2;
    case MpfWork::Power: return 3;
    case MpfWork::Product:
    case MpfWork::Quotient: break;
  }
  return 1;
}

}  // namespace

uint64_t mpf_work_units(MpfWork work, uint64_t p, int64_t exponent) {
  if (work == MpfWork::Product) return saturated_units(product_units(p));
  if (work == MpfWork::Quotient) return saturated_units(quotient_products * product_units(p));
  const double bits = double(p) + double(reduction_bits(work, exponent));
  const double units = weight(work) * transcendental_units_per_bit * bits * log2_squared(bits);
  return saturated_units(std::max(units, transcendental_floor_units));
}

bool mpf_charge(MpfWork work, uint64_t p, mpfr_srcptr x) {
  // Every charged MPFR function may fill MPFR's cache of constants.
  mpf_detail::note_mpfr_cache();
  const int64_t exponent = x && mpfr_regular_p(x) ? int64_t(mpfr_get_exp(x)) : 0;
  return meter_charge(mpf_work_units(work, p, exponent));
}

}  // namespace qo
