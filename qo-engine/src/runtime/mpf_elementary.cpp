// The elementary kernels of the arbitrary-precision floats.
//
// MPFR's exp, sin and cos are correctly rounded at every precision, which is
// within the one unit in the last place these kernels promise, and at the
// precisions the runtime uses (a few hundred bits) they are as fast as a
// fixed-point series of our own would be, without the argument-reduction
// cases such a series has to argue. So the kernels are MPFR's, each called
// at exactly the precision asked for.
#include "qo/runtime/mpf_elementary.h"

namespace qo {

MpfNum mpf_exp(const MpfNum& x, uint64_t p) {
  MpfNum out(p);
  mpfr_exp(out.get(), x.get(), MPFR_RNDN);
  return out;
}

MpfNum mpf_sin_cos(const MpfNum& x, uint64_t p, int which) {
  MpfNum out(p);
  if (which == 0) {
    mpfr_sin(out.get(), x.get(), MPFR_RNDN);
  } else {
    mpfr_cos(out.get(), x.get(), MPFR_RNDN);
  }
  return out;
}

MpfNum mpf_sin(const MpfNum& x, uint64_t p) { return mpf_sin_cos(x, p, 0); }

MpfNum mpf_cos(const MpfNum& x, uint64_t p) { return mpf_sin_cos(x, p, 1); }

}  // namespace qo
