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

// a[0..N) × b[0..M) into out[0..N + M), column by column: the partial
// products of each output limb are summed in three limbs (a column of at
// most a few 128-bit products cannot carry beyond them). For runs this
// short the loops unroll completely, and this costs a fraction of GMP's
// call, which first chooses among its methods.
template <size_t N, size_t M>
inline void short_limb_product(mp_limb_t* out, const mp_limb_t* a, const mp_limb_t* b) {
  using Wide = unsigned __int128;
  Wide column = 0;
  mp_limb_t carries = 0;
#pragma GCC unroll 8
  for (size_t k = 0; k + 1 < N + M; ++k) {
#pragma GCC unroll 4
    for (size_t i = k < M ? 0 : k - M + 1; i <= k && i < N; ++i) {
      const Wide term = Wide(a[i]) * b[k - i];
      column += term;
      carries += column < term ? 1 : 0;
    }
    out[k] = mp_limb_t(column);
    column = (column >> 64) | (Wide(carries) << 64);
    carries = 0;
  }
  out[N + M - 1] = mp_limb_t(column);
}

// a[0..an) × b[0..bn) into out[0..an + bn), both runs nonempty and out
// apart from them. Runs of two and three limbs, the root iteration's, are
// multiplied inline; for the others GMP wants the longer factor first, and
// squares a run that is both factors in about half the time.
inline void limb_product(mp_limb_t* out, const mp_limb_t* a, size_t an, const mp_limb_t* b, size_t bn) {
  if (an == 3 && bn == 3) {
    short_limb_product<3, 3>(out, a, b);
  } else if (an == 3 && bn == 2) {
    short_limb_product<3, 2>(out, a, b);
  } else if (an == 2 && bn == 3) {
    short_limb_product<2, 3>(out, a, b);
  } else if (an == 2 && bn == 2) {
    short_limb_product<2, 2>(out, a, b);
  } else if (a == b && an == bn) {
    mpn_sqr(out, a, mp_size_t(an));
  } else if (an >= bn) {
    mpn_mul(out, a, mp_size_t(an), b, mp_size_t(bn));
  } else {
    mpn_mul(out, b, mp_size_t(bn), a, mp_size_t(an));
  }
}

}  // namespace qo
