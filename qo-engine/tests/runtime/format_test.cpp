// format(value, spec): the texts CPython prints for the layouts shared with
// it (a generated table), the runtime's own choices where it prints
// otherwise, every refusal with its exact message, the bounds on width and
// precision, and the absence of allocation for short results.
#include "qo/runtime/format.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <random>

#include <gtest/gtest.h>

#include "qo/base/num.h"
#include "qo/base/text.h"
#include "qo/runtime/fraction.h"
#include "qo/runtime/operations.h"

// Counts the allocations of the calling thread, for the test that a short
// result is built without one.
namespace {
// The counter is per thread, so allocations made by other threads cannot disturb a difference
// taken around one call.
thread_local size_t allocations = 0;
}

// This replaces the global operator for the whole test program. The standard array forms forward
// to it, so they are counted as well.
void* operator new(size_t size) {
  ++allocations;
  // malloc(0) may return null, but operator new must return a usable pointer even for size zero,
  // so one byte is requested instead.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Every form that the replaced delete may free must come from this malloc,
// the standard library's nothrow requests included (its temporary buffers).
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  // This form reports failure by returning null, so the result of malloc is passed on unchecked.
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
// The sized form is replaced too, so that memory from the malloc above goes back through free
// whichever form the compiler calls.
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace qo {
namespace {

enum class FormatKind { Int, Bool, Float, Fraction, Complex };

struct TableCase {
  FormatKind kind;
  const char* value;
  const char* spec;
  const char* expected;
};

// The included rows are aggregate initialisers, so their fields must follow the order of
// TableCase: kind, value, spec, expected.
const TableCase python_table[] = {
#include "format_table.inc"
};

double read_float(std::string_view text) {
  double x = 0.0;
  // A text that cannot be read marks the test as failed but does not stop it, so the remaining
  // rows still run.
  EXPECT_TRUE(parse_float_text(text, x)) << text;
  return x;
}

Value table_value(FormatKind kind, std::string_view text) {
  switch (kind) {
    case FormatKind::Int: return value_from_int(ExactInt(std::string(text)));
    case FormatKind::Bool: return value_bool(text == "True");
    case FormatKind::Float: return value_float(read_float(text));
    // The parse result is dereferenced without a check, so each Fraction row of the table must
    // hold a text that rat_parse_fraction accepts.
    case FormatKind::Fraction: return value_from_rational(*rat_parse_fraction(text));
    case FormatKind::Complex: {
      // A complex value is written as its two parts with one comma between them, for example
      // "1.5,-2".
      size_t comma = text.find(',');
      return value_complex(read_float(text.substr(0, comma)), read_float(text.substr(comma + 1)));
    }
  }
  return value_none();
}

Value frac(long n, long d) {
  ExactRational q(n, d);
  q.canonicalize();
  return value_from_rational(q);
}

// Success and refusal are folded into one string, so a table can list an expected error beside
// expected texts. The "error: " prefix keeps the two apart.
std::string format_or_error(const Value& v, std::string_view spec) {
  auto text = value_format(v, spec);
  if (!text) return "error: " + error_debug_text(text.error());
  return *text;
}

struct Case {
  Value v;
  const char* spec;
  const char* expected;
};

void expect_all(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(format_or_error(c.v, c.spec), c.expected) << value_repr(c.v) << " with '" << c.spec << "'";
  }
}

TEST(Format, AgreesWithPythonOnEverySharedLayout) {
  for (const TableCase& c : python_table) {
    Value v = table_value(c.kind, c.value);
    EXPECT_EQ(format_or_error(v, c.spec), c.expected) << c.value << " with '" << c.spec << "'";
  }
}

TEST(Format, IntegerLayouts) {
  // The width counts sign and prefix: "#010x" gives 0x plus eight digits. With '=' the fill goes
  // between sign and digits, so -42 in six columns is a minus, three blanks and 42. The '_'
  // separator groups binary and octal digits by four, while ',' groups decimal digits by three.
  expect_all({
      {value_int(255), "x", "ff"},
      {value_int(255), "#x", "0xff"},
      {value_int(255), "#010x", "0x000000ff"},
      {value_int(255), "X", "FF"},
      {value_int(255), "b", "11111111"},
      {value_int(255), "o", "377"},
      {value_int(255), "c", "\u00ff"},
      {value_int(255), "_b", "1111_1111"},
      {value_int(1234567), ",", "1,234,567"},
      {value_int(5), "+d", "+5"},
      {value_int(5), " d", " 5"},
      {value_int(-42), "=+6d", "-   42"},
      {value_int(5), ".2f", "5.00"},
      {value_int(5), "e", "5.000000e+00"},
      {value_int(5), "%", "500.000000%"},
      {value_int(5), "g", "5"},
      {value_int(0x1F600), "c", "\U0001F600"},
      {value_int(65), ">3c", "  A"},
      {value_int(65), "*^5c", "**A**"},
      {value_int(65), "3c", "A  "},
      {value_bool(true), "", "True"},
      {value_bool(true), "d", "1"},
      {value_from_int(ExactInt(1) << 100), "x", "10000000000000000000000000"},
      {value_from_int(-(ExactInt(1) << 64)), "#_o", "-0o20_0000_0000_0000_0000_0000"},
  });
}

TEST(Format, PaddingIsNeverGrouped) {
  // Grouping is done first and the zeros are added afterwards: 1234 becomes "1,234", five
  // characters, and five zeros fill it to ten. Grouping the zeros as well would give "00,001,234".
  expect_all({
      {value_int(1234), "010,d", "000001,234"},
      {value_float(1234.5), "012,.1f", "000001,234.5"},
      {value_int(-1234), "010_d", "-00001_234"},
  });
}

TEST(Format, FloatLayouts) {
  // 2.5 and 0.125 are exact in binary, so they are true ties, and they go to the even digit: "2"
  // and "0.12". Without a type, the precision counts significant digits, hence "1.23e+03" for
  // ".3".
  expect_all({
      {value_float(1234.5678), ".2f", "1234.57"},
      {value_float(1234.5678), ",.2f", "1,234.57"},
      {value_float(1234.5678), "10.1f", "    1234.6"},
      {value_float(1234.5678), "<10.1f", "1234.6    "},
      {value_float(1234.5678), "^10.1f", "  1234.6  "},
      {value_float(1234.5678), "010.1f", "00001234.6"},
      {value_float(1234.5678), "e", "1.234568e+03"},
      {value_float(1234.5678), ".3", "1.23e+03"},
      {value_float(1234.5678), "g", "1234.57"},
      {value_float(1234.5678), "", "1234.5678"},
      {value_float(2.5), ".0f", "2"},
      {value_float(0.125), ".2f", "0.12"},
      {value_float(-0.0), ".1f", "-0.0"},
      {value_float(NAN), "+f", "+nan"},
      {value_float(INFINITY), "e", "inf"},
      {value_float(0.5), "%", "50.000000%"},
      {value_float(5e-7), ".0e", "5e-07"},
      {value_float(1234.5), "_.1f", "1_234.5"},
  });
}

TEST(Format, ComplexAndFractionLayouts) {
  // Ties go to the even digit here too: 5/2 gives 2 and 7/2 gives 4, 1/8 gives 0.12 and 3/8 gives
  // 0.38. A negative fraction that rounds to zero keeps its sign.
  expect_all({
      {value_complex(1, 2), ".1f", "1.0+2.0j"},
      {value_complex(1, -2), ".1f", "1.0-2.0j"},
      {value_complex(1, 2), "", "(1+2j)"},
      {frac(1, 3), ".5f", "0.33333"},
      {frac(5, 2), ".0f", "2"},
      {frac(7, 2), ".0f", "4"},
      {frac(1, 3), ".3e", "3.333e-01"},
      {frac(-1, 1000), ".2f", "-0.00"},
      {frac(1, 8), ".2f", "0.12"},
      {frac(3, 8), ".2f", "0.38"},
      {frac(1, 3), "", "1/3"},
      {frac(4, 1), "", "4"},
  });
}

// Where the runtime prints otherwise than CPython, by design: upper-case
// types keep lower-case letters, the empty type with a precision or a sign
// drops the ".0" as 'g' does (12 digits without a precision), '#' and 'z'
// change nothing for floats, an unknown float type prints repr, an invalid
// specification is read as far as it goes, a complex number pads each
// part, and a fraction other than ".Nf" goes through its nearest double.
TEST(Format, RuntimeChoicesWherePythonDiffers) {
  // The width 2000000 is over the limit and is dropped, yet the type after it can still count: pi
  // with "2000000f" prints six decimals. For a complex number the width 5 applies to each part, so
  // "5.1f" yields eleven characters.
  expect_all({
      {value_float(1e20), "E", "1.000000e+20"},
      {value_float(1e20), "G", "1e+20"},
      {value_float(INFINITY), "F", "inf"},
      {value_float(2.0), ".3", "2"},
      {value_float(1.0), "+", "+1"},
      {value_float(0.1 + 0.2), "+", "+0.3"},
      {value_float(1234567.0), ",", "1,234,567"},
      {value_float(1.5), "#.5g", "1.5"},
      {value_float(2.5), "#.0f", "2"},
      {value_float(-0.0), "z.1f", "-0.0"},
      {value_float(1.25), "-.1f", "1.2"},
      {value_float(1234567.0), "n", "1234567.0"},
      {value_float(1.5), "d", "1.5"},
      {value_float(M_PI), "2000000f", "3.141593"},
      {value_float(M_PI), ".2fx", "3.141592653589793"},
      {value_int(5), "2000000d", "5.0"},
      {value_int(1234), "n", "1234"},
      {value_int(65), "+c", "A"},
      {value_complex(1, 2), "5.1f", "  1.0+  2.0j"},
      {frac(1, 3), "10.2f", "      0.33"},
      {frac(1, 3), ".2F", "0.33"},
  });
}

// Two rules where CPython prints otherwise or refuses: the zero flag pads
// with zeros only where no alignment is given (an explicit one keeps the
// fill, a blank unless one is given), and a type that is neither a letter
// nor "%" leaves the plain 12-digit layout, its precision unread.
TEST(Format, ZeroFlagUnderAnAlignmentAndTypesThatAreNoLetter) {
  // In "<<<" the first character is the fill, the second the alignment and the third a type that
  // is no letter. In ",," the first comma groups and the second is the type. When centring leaves
  // an odd number of blanks, the extra one goes to the right: 1 in twenty columns has nine before
  // it and ten after.
  expect_all({
      {value_float(1.0), "^020.3g", "         1          "},
      {value_float(-2.5), "<08.1f", "-2.5    "},
      {value_float(-2.5), "=+08.1f", "-    2.5"},
      {value_int(810567), "=031_o", "                       305_7107"},
      {value_int(-42), "^07", "  -42  "},
      {value_int(5), ">+08x", "      +5"},
      {value_int(5), "*<05", "5****"},
      {value_int(5), "08", "00000005"},
      {value_int(-5), "+08", "-0000005"},
      {value_int(42), "<<<", "42"},
      {value_int(42), ",,", "42"},
      {value_int(1234567), ",,", "1,234,567"},
      {value_float(42.0), "<<<", "42"},
      {value_float(2.0 / 3.0), ".2<", "0.666666666667"},
      {value_float(2.0 / 3.0), "*>16.2!", "**0.666666666667"},
      {value_float(1e20), "+é", "+1e+20"},
  });
}

TEST(Format, RefusalsCarryTheirMessages) {
  // The 'c' rows probe the edges of the valid characters: a negative number, 0x110000 just past
  // the last code point, a surrogate, and an integer too large for 64 bits. 2^1100 exceeds the
  // largest double, which is just under 2^1024, so 'g' overflows.
  expect_all({
      {value_int(5), ".2d", "error: Value(\"Precision not allowed in integer format specifier\")"},
      {value_int(5), ".2", "error: Value(\"Precision not allowed in integer format specifier\")"},
      {value_int(5), ",x", "error: Value(\"Cannot specify ',' with 'x'.\")"},
      {value_int(5), ",b", "error: Value(\"Cannot specify ',' with 'b'.\")"},
      {value_int(-1), "c", "error: Value(\"%c arg not in range(0x110000)\")"},
      {value_int(0x110000), "c", "error: Value(\"%c arg not in range(0x110000)\")"},
      {value_int(0xD800), "c", "error: Value(\"%c arg not in range(0x110000)\")"},
      {value_from_int(ExactInt(1) << 70), "c", "error: Value(\"%c arg not in range(0x110000)\")"},
      {value_from_str("abc"), "d", "error: Unsupported(\"format spec d for this value\")"},
      {value_list({value_int(1)}), "d", "error: Unsupported(\"format spec d for this value\")"},
      {value_none(), ">5", "error: Unsupported(\"format spec >5 for this value\")"},
      {value_from_int(ExactInt(1) << 1100), "g", "error: Overflow"},
  });
  // The kinds refused above do accept the empty specification, which prints their plain text.
  expect_all({
      {value_from_str("abc"), "", "abc"},
      {value_list({value_int(1)}), "", "[1]"},
      {value_none(), "", "None"},
  });
}

TEST(Format, DecimalIntegersObeyTheDigitLimit) {
  ExactInt longest;
  // Despite its name, this value is one past the longest that is allowed: 10^4300 has 4301 digits,
  // and subtracting 1 leaves 4300 nines.
  mpz_ui_pow_ui(longest.get_mpz_t(), 10, 4300);
  const std::string limit =
      "error: Value(\"Exceeds the limit (4300 digits) for integer string conversion; use "
      "sys.set_int_max_str_digits() to increase the limit\")";
  EXPECT_EQ(format_or_error(value_from_int(longest), ""), limit);
  EXPECT_EQ(format_or_error(value_from_int(longest), ",d"), limit);
  EXPECT_EQ(format_or_error(value_from_int(-longest), "n"), limit);
  EXPECT_EQ(value_format(value_from_int(longest - 1), "d")->size(), 4300u);
  // The minus sign is not counted against the limit, so a negative number may print 4301
  // characters.
  EXPECT_EQ(value_format(value_from_int(1 - longest), "")->size(), 4301u);
  // Other radixes have no limit.
  EXPECT_EQ(value_format(value_from_int(longest), "x")->size(), 3572u);
}

// Widths above a million and precisions that no layout can print are
// refused or clamped, never allocated.
TEST(Format, WidthAndPrecisionAreBounded) {
  // 1048576, or 2^20, is the largest width the parser accepts; the next integer is refused below.
  EXPECT_EQ(value_format(value_int(7), "1048576")->size(), 1048576u);
  EXPECT_FALSE(format_spec_parse("1048577").has_value());
  EXPECT_FALSE(format_spec_parse("99999999999999999999").has_value());
  EXPECT_FALSE(format_spec_parse(".99999999999999999999f").has_value());
  // value_format does not fail on a width that the parser refuses: it prints the number without
  // padding.
  EXPECT_EQ(format_or_error(value_int(7), "1048577"), "7");
  // 65535 decimals plus the leading "1." make 65537 characters, at the highest precision that the
  // fixed layout accepts.
  EXPECT_EQ(value_format(value_float(1.5), ".65535f")->size(), 65537u);
  const char* too_big = "error: Value(\"precision too big\")";
  // The limit applies only where digits are printed, so NaN passes with a large precision. Counts
  // too large for 64 bits must give this same error instead of wrapping round to a small number.
  expect_all({
      {value_float(1.5), ".65536f", too_big},
      {value_float(1.5), ".65536e", too_big},
      {value_float(1.5), ".65536%", too_big},
      {value_float(1.5), ".18446744073709551615f", too_big},
      {value_float(1.5), ".99999999999999999999f", too_big},
      {value_int(3), ".100000f", too_big},
      {frac(1, 3), ".65536f", too_big},
      {frac(1, 3), ".99999999999999999999999f", too_big},
      {value_float(NAN), ".99999f", "nan"},
  });
  // The general layouts print the exact value for any larger count.
  const char* exact_tenth = "0.1000000000000000055511151231257827021181583404541015625";
  expect_all({
      {value_float(0.1), ".100000g", exact_tenth},
      {value_float(0.1), ".18446744073709551615g", exact_tenth},
      {value_float(0.1), ".99999999999999999999g", exact_tenth},
  });
  // 1e300 is a whole number of 301 digits, so both precisions already cover its exact value and
  // give the same text.
  EXPECT_EQ(value_format(value_float(1e300), ".100000"), value_format(value_float(1e300), ".800"));
  EXPECT_EQ(value_format(value_float(1e300), ".100000")->size(), 301u);
}

TEST(Format, SpecificationParts) {
  // The specification uses every part at once, in the order the grammar asks for. Its fill is a
  // character of two bytes in UTF-8, so the parser has to step by characters to find the alignment
  // after it.
  auto spec = format_spec_parse("é^+z#012_.3e");
  ASSERT_TRUE(spec.has_value());
  EXPECT_EQ(spec->fill, U'é');
  EXPECT_EQ(spec->align, '^');
  EXPECT_EQ(spec->sign, '+');
  EXPECT_TRUE(spec->alternate);
  EXPECT_TRUE(spec->zero);
  EXPECT_EQ(spec->width, 12u);
  EXPECT_EQ(spec->grouping, '_');
  EXPECT_EQ(spec->precision, 3u);
  EXPECT_EQ(spec->type, U'e');

  // The zero flag is shorthand for fill '0' with alignment '=', but only where no alignment is
  // given. An explicit '<' keeps a blank fill, or the fill written before it.
  auto zero = format_spec_parse("08");
  ASSERT_TRUE(zero.has_value());
  EXPECT_EQ(zero->fill, U'0');
  EXPECT_EQ(zero->align, '=');
  auto zero_left = format_spec_parse("<08");
  ASSERT_TRUE(zero_left.has_value());
  EXPECT_EQ(zero_left->fill, U' ');
  EXPECT_EQ(zero_left->align, '<');
  auto filled = format_spec_parse("x<08");
  ASSERT_TRUE(filled.has_value());
  EXPECT_EQ(filled->fill, U'x');

  // These fail because something required is absent or something is left over: ".f" and "10." have
  // no digits after the point, and "<<<<" has one character too many after fill, alignment and
  // type.
  for (const char* invalid : {".f", "ff", "10.", "<<<<", ".2ff", "+-5"}) {
    EXPECT_FALSE(format_spec_parse(invalid).has_value()) << invalid;
  }
  for (const char* valid : {"", "<", "<<", "x<", "é", ".0", ",", "_x"}) {
    EXPECT_TRUE(format_spec_parse(valid).has_value()) << valid;
  }
}

TEST(Format, Helpers) {
  // Only the digits before the decimal point are grouped.
  EXPECT_EQ(format_group_commas("-1234567.891"), "-1,234,567.891");
  EXPECT_EQ(format_group_commas("123inf"), "123inf");
  EXPECT_EQ(format_group_commas("1234", '_'), "1_234");
  EXPECT_EQ(text_repeat_char(3, U'€'), "€€€");
  EXPECT_EQ(digits_len_without_sign("-1234"), 4u);
  EXPECT_EQ(format_fixed(-0.0, 2, 0), "-0.00");
  EXPECT_EQ(format_fixed(1e22, 0, ','), "10,000,000,000,000,000,000,000");
  EXPECT_EQ(format_fixed(-INFINITY, 3, ','), "-inf");
  FormatSpec spec;
  spec.width = 7;
  spec.fill = U'·';
  // The specification sets no alignment, so the '^' passed in applies. Sign, prefix and digit take
  // four of the seven columns, leaving one fill character before them and two after.
  EXPECT_EQ(format_align(spec, "-", "0x", "f", '^'), "·-0xf··");
}

// Random specifications over every number kind: each call returns a text
// or a refusal, under the sanitizers too, and a text is never shorter than
// the width asked for.
TEST(Format, SurvivesRandomSpecifications) {
  const Value values[] = {value_int(-42),     value_int(0),
                          value_bool(true),   value_float(-1234.5678),
                          value_float(NAN),   value_float(5e-324),
                          value_float(1e300), value_complex(1, -2),
                          frac(-22, 7),       value_from_int(ExactInt(1) << 90)};
  const char* pieces[] = {"<", ">", "=", "^", "+", "-", " ", "z", "#", "0", "1", "2", "5", "9", ",", "_",
                          ".", "b", "c", "d", "e", "E", "f", "F", "g", "G", "n", "o", "x", "X", "%", "é"};
  // The fixed seed gives the same specifications on each run, so a failure can be reproduced.
  std::mt19937_64 rng(5);
  for (int i = 0; i < 30000; ++i) {
    std::string spec;
    // At most six pieces are joined, so a width has at most six digits and stays below the limit
    // of 1048576. A precision can still reach five digits, enough to pass 65535.
    for (size_t n = rng() % 7; n > 0; --n) spec += pieces[rng() % std::size(pieces)];
    auto parsed = format_spec_parse(spec);
    for (const Value& v : values) {
      auto text = value_format(v, spec);
      // The width is known only if the specification parsed, and a refused value has no text to
      // measure, so both are checked first.
      if (text && parsed && !v.is(Kind::Complex)) {
        // The length is taken with text_length, not size(), because an "é" used as fill takes two
        // bytes and would make a short text look long enough.
        EXPECT_GE(text_length(*text), parsed->width) << spec;
      }
    }
  }
}

TEST(Format, ShortResultsAllocateNothing) {
  // The values are built before counting starts, so that only the formatting call itself is
  // measured.
  Value x = value_float(1234.5678);
  Value n = value_int(-1234567);
  Value big = value_from_int(ExactInt(1) << 80);
  for (const char* spec : {".10g", ",.2f", "", ".3e", "10.1f", "+g", "%"}) {
    size_t before = allocations;
    // Nothing else may stand between the two readings of the counter, since a string built there
    // would be counted as well.
    auto text = value_format(x, spec);
    EXPECT_EQ(allocations, before) << spec;
    EXPECT_TRUE(text.has_value());
  }
  for (const char* spec : {"", ",", "x", "+12", ".2f"}) {
    size_t before = allocations;
    auto text = value_format(n, spec);
    EXPECT_EQ(allocations, before) << spec;
  }
  // This result has 33 characters, so it is checked for its text only and no claim is made about
  // allocations.
  auto long_text = value_format(big, ",");
  EXPECT_EQ(*long_text, "1,208,925,819,614,629,174,706,176");
}

}  // namespace
}  // namespace qo
