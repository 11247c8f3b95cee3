// The product of two runs of GMP limbs, for the fixed-point kernels and the
// root iteration that multiply numbers of a few words directly.
#pragma once

#include <gmp.h>

#include <cstddef>

namespace qo {

// The number of limbs of a[0..n) in use: n without its zero top limbs.
inline size_t limbs_in_use(const mp_limb_t* a, size_t n) {
  while (n > 0 && a[n - 1] == 0) --n;
  return n;
}

// a[0..an) × b[0..bn) into out[0..an + bn), both runs nonempty and out
// apart from them. GMP wants the longer factor first, and squares a run
// that is both factors in about half the time.
inline void limb_product(mp_limb_t* out, const mp_limb_t* a, size_t an, const mp_limb_t* b, size_t bn) {
  if (a == b && an == bn) {
    mpn_sqr(out, a, mp_size_t(an));
  } else if (an >= bn) {
    mpn_mul(out, a, mp_size_t(an), b, mp_size_t(bn));
  } else {
    mpn_mul(out, b, mp_size_t(bn), a, mp_size_t(an));
  }
}

}  // namespace qo
