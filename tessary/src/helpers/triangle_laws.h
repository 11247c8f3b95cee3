// The laws of sines and cosines as the triangle procedures and their checks
// use them, in forms that keep their digits at the ends of the doubles.
//
// Each is formed in plain doubles through the runtime's operators wherever
// every sine, product and quotient on the way is a normal double, and then
// gives exactly what those doubles give; elsewhere (the sine of a tiny
// angle, sides near the smallest or largest doubles) the same steps run on
// Scaled numbers (helpers/scaled.h), whose powers of two have no bound. An
// output that itself lies below the normal doubles is refused in words,
// named by its symbol, rather than shown with the digits a subnormal double
// has lost. Angles are degrees. Plain functions, no state.
#pragma once

#include <string_view>

#include "helpers/calc.h"

namespace tessary {

// The angle opposite the shorter side p of a triangle whose sides p <= q
// enclose the angle A: atan2(p·sin A, q − p·cos A), the second argument
// written (q − p) + 2p·sin²(A/2) so that nothing cancels. It is the
// smaller of the two angles, so at most 90 degrees. In doubles where every
// product and the quotient of the two arguments are normal doubles;
// elsewhere (a sine of a tiny angle, 2p past the largest double, sides so
// far apart that the angle in radians would be subnormal) on Scaled
// numbers. An angle below the normal doubles is refused in words.
qo::PyResult smaller_angle(const qo::Value& p, const qo::Value& q, const qo::Value& A, std::string_view symbol);

// 2^−e for the power 2^e at or below x (e kept within ±1000, so that the
// factor itself is a double): multiplying by it is exact.
Calc unit_scale(const Calc& x);

// How far the side x is from the law of cosines with the sides y and z and
// the angle X between them, written x² = (y − z)² + 4yz·sin²(X/2), whose
// terms are never negative and so never cancel: relative to x², the sides
// first scaled exactly by a power of two near the longest. Where sin(X/2),
// its square, x² or the spread term lies outside the normal doubles (a
// needle, a tiny angle) their doubles would have lost digits, or all of
// them, so the same terms are formed and compared on Scaled numbers.
Calc cosines_gap(const Calc& x, const Calc& y, const Calc& z, const Calc& X);

// The angle whose sine is sin X for an angle X of a triangle whose other
// two angles add to rest: rest when X is obtuse, where a rounded X near 180
// would have lost the digits of its sine, else X.
Calc angle_for_sine(const Calc& X, const Calc& rest);

// The law of sines for the sides p and q opposite the angles P and Q, sin Q
// taken of the angle Q_sine (Q, or what angle_for_sine gives for it):
// |p·sin Q − q·sin P| relative to the larger product. Where a sine or a
// product lies outside the normal doubles its double has lost digits, or
// all of them, and a wrong side would pass as well as the right one, so
// the products are formed and compared on Scaled numbers, with no floor.
Calc sines_gap(const Calc& p, const Calc& P, const Calc& q, const Calc& Q_sine);

// The side x = a·sin X / sin A opposite the angle X, sin X taken of the
// angle X_sine (X, or what angle_for_sine gives for it), as a·(sin X /
// sin A): in doubles where both sines and their quotient are normal
// doubles, and then so is the side or it overflows (which the result
// wrapper refuses in words). Elsewhere a sine below the normal doubles has
// lost its digits, or the quotient leaves them although the side may fit,
// and the same steps on Scaled numbers keep them. A side below the normal
// doubles is refused in words: its double would have lost its digits.
qo::PyResult side_by_sines(const qo::Value& a, const qo::Value& A, const Calc& X_sine, std::string_view symbol);

// The side a opposite the angle A between the sides b and c, as hypot(b −
// c, 2·sqrt(b)·sqrt(c)·sin(A/2)), since a² = (b − c)² + 4bc·sin²(A/2): no
// term cancels, and hypot keeps the squares of sides near the ends of the
// doubles in range. In doubles where sin(A/2) and every product of the
// spread are normal doubles; elsewhere (a tiny angle or tiny sides, or
// 2·sqrt(b)·sqrt(c) past the largest double) the spread on Scaled numbers.
// An a below the normal doubles is refused in words.
qo::PyResult sas_third_side(const qo::Value& b, const qo::Value& c, const qo::Value& A);

}  // namespace tessary
