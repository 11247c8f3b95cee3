// The texts that the readers sharing the decimal scanner are held to, with
// how Python reads each as float(), int(), Fraction() and a literal of
// source code (written by gen_decimal_text_cases.py). A base, a runtime
// and a symbolic test each check their own columns.
#pragma once

namespace qo::test {

struct DecimalTextCase {
  const char* text;
  const char* as_float;
  const char* as_int;
  const char* as_fraction;
  const char* as_literal;
};

inline constexpr DecimalTextCase decimal_text_cases[] = {
#include "base/decimal_text_cases.inc"
};

}  // namespace qo::test
