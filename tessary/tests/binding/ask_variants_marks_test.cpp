// The documented questions of the model's pack that end on a value, with a
// mark put after that value, asked of the question box:
//
// - a mark with one side: an operation sign ("-", "+", "*", "/", "^", "×",
//   "÷"), a separator of a run (":", ",", ";") or a joining word ("and",
//   "or") after the last value, before the final mark or with none
//   ("Solve 2x + 3 = 11 -.", "Divide 120 in the ratio 3:5:", "... 3:5
//   and"): a term may have been cut off there, so no reading of it is
//   answered;
// - the same mark with both sides: an operation sign before a term that
//   leaves the value as it is, whatever it groups with ("Solve 2x + 3 = 11
//   - 0.", "... 3:5 * 1.", "^ 1"), and a dash or a separator before a
//   clause of words ("... 3:5, please."): the question asks what the
//   documented one asks, and is answered as it is or refused, never
//   answered otherwise.
//
// Each kind asks a few of a question's variants, the marks taken in turn
// across the questions (ask_variants.h judges each answer).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ask_variants.h"

namespace {

using namespace ask_variants;

const char* const kOneSided[] = {" -", " +", " *", " /", " ^", " \u00d7", " \u00f7",
                                 "-",  ":",  " :", ",",  ";",  " and",    " or"};

const char* const kBothSides[] = {" - 0",      " + 0",      " * 1",     " / 1",     " ^ 1",    " \u00d7 1",
                                  " \u00f7 1", " - please", ", please", "; please", ": please"};

constexpr size_t kPerQuestion = 2;

// The question without its final mark, where it ends on a value the mark
// is put after: a number, or also a closing bracket where `brackets`. A
// term put after a bracket may join a point or a vector in a way no
// documented question writes.
std::optional<std::string> ending_on_value(const Documented& d, bool brackets) {
  std::string body = without_final_mark(d.question);
  if (body.empty() || body.ends_with("...")) return std::nullopt;
  const char last = body.back();
  if ((last >= '0' && last <= '9') || (brackets && last == ')')) return body;
  return std::nullopt;
}

// The question with each mark with one side after its last value, the
// final mark kept and left out.
std::vector<Variant> one_sided_marks(const Documented& d, size_t) {
  const std::optional<std::string> body = ending_on_value(d, true);
  if (!body) return {};
  std::vector<Variant> variants;
  for (const char* mark : kOneSided) {
    variants.push_back(doubtful(*body + mark + final_mark(d.question), d));
    variants.push_back(doubtful(*body + mark, d));
  }
  return variants;
}

// The question with each mark with both sides after its last number; it
// asks what the documented question asks.
std::vector<Variant> marks_with_both_sides(const Documented& d, size_t) {
  const std::optional<std::string> body = ending_on_value(d, false);
  if (!body) return {};
  const Reference documented = documented_reference(d);
  std::vector<Variant> variants;
  for (const char* mark : kBothSides) {
    Variant variant{*body + mark + final_mark(d.question), d.question};
    variant.reference = documented;
    variant.answerable = documented.solved;
    variants.push_back(std::move(variant));
  }
  return variants;
}

// ---- The generators and the judge on small cases ----

TEST(AskVariants, AMarkGoesAfterTheLastValueWithOneSideOrBoth) {
  const Documented ratio =
      documented("Divide 120 in the ratio 3:5.", "ratio_split", R"({"total": 120, "a": 3, "b": 5})");
  const std::vector<Variant> cut = one_sided_marks(ratio, 0);
  ASSERT_EQ(cut.size(), 2 * std::size(kOneSided));
  EXPECT_EQ(cut[0].question, "Divide 120 in the ratio 3:5 -.");
  EXPECT_EQ(cut[1].question, "Divide 120 in the ratio 3:5 -");
  EXPECT_EQ(cut[19].question, "Divide 120 in the ratio 3:5 :");
  EXPECT_EQ(cut[24].question, "Divide 120 in the ratio 3:5 and.");
  const std::vector<Variant> both = marks_with_both_sides(ratio, 0);
  ASSERT_EQ(both.size(), std::size(kBothSides));
  EXPECT_EQ(both[0].question, "Divide 120 in the ratio 3:5 - 0.");
  EXPECT_EQ(both[8].question, "Divide 120 in the ratio 3:5, please.");
  // A question that ends on a word, or on the dots of a run that goes on,
  // has no value to put a mark after; a bracket takes only a mark with one
  // side.
  EXPECT_TRUE(one_sided_marks(documented("Convert 120 degrees to radians.", "", "{}"), 0).empty());
  EXPECT_TRUE(one_sided_marks(documented("Find the next term of 2, 6, 18, ...", "", "{}"), 0).empty());
  const Documented product = documented("Expand (x + 3)(x + 8).", "binomial_product", R"({"a": 3, "b": 8})");
  EXPECT_EQ(one_sided_marks(product, 0)[0].question, "Expand (x + 3)(x + 8) -.");
  EXPECT_TRUE(marks_with_both_sides(product, 0).empty());
  // The ratio answered as written is wrong where a term may be cut off,
  // and right where the mark has both sides.
  const qo::Json as_written = read_as("ratio_split", R"({"total": 120, "a": 3, "b": 5})");
  EXPECT_EQ(judge(cut[16], as_written), Verdict::Wrong);
  EXPECT_EQ(judge(both[2], as_written), Verdict::Answered);
  EXPECT_EQ(judge(both[2], read_as("ratio_split", R"({"total": 120, "a": 3, "b": 1})")), Verdict::Wrong);
}

// ---- Every documented question changed ----

TEST(AskVariants, NoMarkWithOneSideIsAnswered) {
  expect_none_answered_wrong(
      variants_of("one-sided mark", documented_questions(), some_in_turn(one_sided_marks, kPerQuestion)));
}

TEST(AskVariants, NoMarkWithBothSidesChangesTheAnswer) {
  expect_none_answered_wrong(
      variants_of("mark both sides", documented_questions(), some_in_turn(marks_with_both_sides, kPerQuestion)));
}

}  // namespace
