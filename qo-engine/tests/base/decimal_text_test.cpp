// The decimal scanner: the parts it finds in each dialect, the plain
// grammar, and float() of a str held to Python on the shared texts.
#include "base/decimal_text.h"

#include <gtest/gtest.h>

#include "base/decimal_text_cases.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {
namespace {

// The parts as one text: sign, word or runs, "." and "e" where present,
// "/" and the denominator; "refused" when the text is no number.
std::string parts_text(std::string_view text, DecimalDialect dialect) {
  std::optional<DecimalParts> p = scan_decimal(text, dialect);
  if (!p) return "refused";
  std::string out = p->negative ? "-" : "+";
  if (p->word == DecimalParts::Word::Infinity) return out + "inf";
  if (p->word == DecimalParts::Word::NaN) return out + "nan";
  out += std::string(p->whole);
  if (p->has_point) out += "." + std::string(p->fraction);
  if (p->has_exponent) out += "e" + std::string(p->exponent);
  if (!p->denominator.empty()) out += "/" + std::string(p->denominator);
  return out;
}

TEST(DecimalScanner, FindsThePartsEachDialectAllows) {
  struct Case {
    const char* text;
    DecimalDialect dialect;
    const char* parts;
  };
  const Case cases[] = {
      {"-12.5e+3", DecimalDialect::Plain, "-12.5e+3"},
      {"5.", DecimalDialect::Plain, "+5."},
      {".5", DecimalDialect::Plain, "+.5"},
      {"1e-0", DecimalDialect::Plain, "+1e-0"},
      {" 1", DecimalDialect::Plain, "refused"},
      {"1_0", DecimalDialect::Plain, "refused"},
      {"inf", DecimalDialect::Plain, "refused"},
      {"1e", DecimalDialect::Plain, "refused"},
      {".", DecimalDialect::Plain, "refused"},
      {"", DecimalDialect::Plain, "refused"},
      {"1/2", DecimalDialect::Plain, "refused"},
      {" -1_0.2_5e-1_2\n", DecimalDialect::PythonFloat, "-1_0.2_5e-1_2"},
      {"-Infinity", DecimalDialect::PythonFloat, "-inf"},
      {"+NaN", DecimalDialect::PythonFloat, "+nan"},
      {"-Infinity", DecimalDialect::Standard, "-inf"},
      {" 1", DecimalDialect::Standard, "refused"},
      {"1_0", DecimalDialect::Standard, "refused"},
      {" -1_000 ", DecimalDialect::PythonInt, "-1_000"},
      {"1.0", DecimalDialect::PythonInt, "refused"},
      {"1e3", DecimalDialect::PythonInt, "refused"},
      {" -6/8 ", DecimalDialect::Fraction, "-6/8"},
      {"1.5e-3", DecimalDialect::Fraction, "+1.5e-3"},
      {"1/2.0", DecimalDialect::Fraction, "refused"},
      {"inf", DecimalDialect::Fraction, "refused"},
      {"-INF", DecimalDialect::Mpf, "-inf"},
      {"infinity", DecimalDialect::Mpf, "refused"},
      {"1_0", DecimalDialect::Mpf, "refused"},
      {" 1", DecimalDialect::Mpf, "refused"},
      {"1_0.5e1_0", DecimalDialect::Expression, "+1_0.5e1_0"},
      {"-1", DecimalDialect::Expression, "refused"},
      {"1_e5", DecimalDialect::Expression, "refused"},
  };
  for (const Case& c : cases) EXPECT_EQ(parts_text(c.text, c.dialect), c.parts) << c.text;
}

TEST(DecimalScanner, FloatOfATextReadsAsPythonDoes) {
  for (const test::DecimalTextCase& c : test::decimal_text_cases) {
    double x = 0;
    std::string got = parse_float_text(c.text, x) ? float_repr(x) : "refused";
    EXPECT_EQ(got, c.as_float) << "float('" << c.text << "')";
  }
}

// The standard reading of request and pack texts is float() of the texts
// without white space around them or underscores, and refuses the rest.
TEST(DecimalScanner, StandardFloatIsFloatOfTheBareTexts) {
  for (const test::DecimalTextCase& c : test::decimal_text_cases) {
    std::string_view text = c.text;
    const bool bare = text == text_trim(text) && !text.contains('_');
    double x = 0;
    std::string got = parse_standard_float(text, x) ? float_repr(x) : "refused";
    EXPECT_EQ(got, bare ? c.as_float : "refused") << "'" << text << "'";
  }
}

TEST(DecimalScanner, WithoutUnderscoresKeepsEverythingElse) {
  EXPECT_EQ(without_underscores("-1_0.2_5e-1_2"), "-10.25e-12");
  EXPECT_EQ(without_underscores(""), "");
}

}  // namespace
}  // namespace qo
