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

// A column sum of 128-bit partial products and the carries out of it.
struct LimbColumn {
  unsigned __int128 sum = 0;
  mp_limb_t carries = 0;
};

// Adds a[I] × b[K − I] for every I < N with K − I < M to the column: the
// terms are chosen at compile time, so the code is straight-line whatever
// the optimisation level.
template <size_t N, size_t M, size_t K, size_t I = 0>
[[gnu::always_inline]] inline void add_column_terms(LimbColumn& column, const mp_limb_t* a, const mp_limb_t* b) {
  if constexpr (I < N) {
    if constexpr (I <= K && K - I < M) {
      const unsigned __int128 term = static_cast<unsigned __int128>(a[I]) * b[K - I];
      column.sum += term;
      column.carries += column.sum < term ? 1 : 0;
    }
    add_column_terms<N, M, K, I + 1>(column, a, b);
  }
}

// a[0..N) × b[0..M) into out[0..N + M), column by column from column K:
// the partial products of each output limb are summed in three limbs (a
// column of a few 128-bit products cannot carry beyond them). For runs this
// short it costs a fraction of GMP's call, which first chooses among its
// methods.
template <size_t N, size_t M, size_t K = 0>
[[gnu::always_inline]] inline void short_limb_product(mp_limb_t* out, const mp_limb_t* a, const mp_limb_t* b,
                                                      LimbColumn column = {}) {
  if constexpr (K + 1 < N + M) {
    add_column_terms<N, M, K>(column, a, b);
    out[K] = mp_limb_t(column.sum);
    column.sum = (column.sum >> 64) | (static_cast<unsigned __int128>(column.carries) << 64);
    column.carries = 0;
    short_limb_product<N, M, K + 1>(out, a, b, column);
  } else {
    out[K] = mp_limb_t(column.sum);
  }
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
