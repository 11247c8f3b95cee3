// What a question asks of a capability with more than one output, by its
// asked words: the output they name is the reading's target, the primary
// output where they ask for the whole result ("Solve ...", "Find the roots
// ..."), and a refusal where they name none the capability gives or pick
// another part of what is asked ("How far apart vertically ...").
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "qo/ask/ask.h"
#include "shared/ask_model.h"

namespace {

using ask_model::model_pack;
using ask_model::text_member;

// A question with the capability that reads it and either the output it
// answers with or the doubt that refuses it.
struct Case {
  std::string_view question;
  std::string_view key;
  std::string_view target = {};
  std::string_view doubt = {};
};

const Case kCases[] = {
    // ratio_split: a share asked by its order, the whole division asked by the task.
    {"Divide 90 in the ratio 4:5. What is the second share?", "ratio_split", "part2"},
    {"Divide 84 in the ratio 1:2:4. What is the third share?", "ratio_split", "part3"},
    {"Divide 84 in the ratio 1:2:4", "ratio_split", "part1"},
    {"Divide 90 in the ratio 4:5. What is the largest share?", "ratio_split", {}, "no_result_named"},
    // linear_system_2x2: a letter that names an output, after the task or in a question of its own.
    {"Solve x + y = 10 and x - y = 4. Find y.", "linear_system_2x2", "y"},
    {"Solve x + y = 10 and x - y = 4 for y.", "linear_system_2x2", "y"},
    {"Solve x + y = 10 and x - y = 4.", "linear_system_2x2", "x"},
    {"Solve x + y = 10 and x - y = 4. Find z.", "linear_system_2x2", {}, "no_result_named"},
    // A verb that asks, joined after the task in its sentence, asks anew.
    {"Solve the system 2x + y = 7, x - y = 2 and find y.", "linear_system_2x2", "y"},
    // The triangle solvers: an angle asked by its vertex, the angles or the triangle asked whole.
    {"In triangle ABC, a = 5, b = 6 and c = 7. Find the angle at C.", "law_of_cosines_sss", "C"},
    {"In triangle ABC, a = 5, b = 6 and c = 7. Find angle B.", "law_of_cosines_sss", "B"},
    {"In triangle ABC, a = 5, b = 6 and c = 7. Find the angles.", "law_of_cosines_sss", "A"},
    {"In triangle ABC, a = 5, b = 6 and c = 7. Solve the triangle.", "law_of_cosines_sss", "A"},
    {"In triangle ABC, a = 5, b = 6 and c = 7. Find the angle between sides a and b.",
     "law_of_cosines_sss",
     {},
     "no_result_named"},
    {"In triangle ABC, a = 5, b = 6 and c = 7. Find the largest angle.", "law_of_cosines_sss", {}, "no_result_named"},
    {"A triangle has angles A = 35 degrees and B = 65 degrees, and side a = 8. Find side c.", "law_of_sines_aas", "c"},
    {"A triangle has angles A = 35 degrees and B = 65 degrees, and side a = 8. Find angle C.", "law_of_sines_aas", "C"},
    {"A triangle has angles A = 35 degrees and B = 65 degrees, and side a = 8. Find the third angle.",
     "law_of_sines_aas",
     {},
     "word_unread"},
    {"In triangle ABC, b = 8, c = 6 and A = 60 degrees. Find angle B.", "law_of_cosines_sas", "B"},
    {"In triangle ABC, b = 8, c = 6 and A = 60 degrees. Find the angle at C.", "law_of_cosines_sas", "C"},
    {"A right triangle has legs 3 and 4. Find the hypotenuse.", "right_triangle_legs", "c"},
    // The thing the capability's texts write, in its other spelling.
    {"Find the hypotenuse of a right-angled triangle with legs 5 and 12.", "right_triangle_legs", "c"},
    {"A right triangle has legs 3 and 4. Find angle A.", "right_triangle_legs", "A"},
    {"A right triangle has legs 3 and 4. Find the perimeter.", "right_triangle_legs", {}, "no_result_named"},
    // vertex_form: the vertex is both its coordinates, the first named; one asked by its qualifier.
    {"Find the vertex of y = x^2 + 4x + 1.", "vertex_form", "h"},
    {"Find the y-coordinate of the vertex of y = x^2 + 4x + 1.", "vertex_form", "k"},
    {"Write y = x^2 - 10x + 22 in vertex form.", "vertex_form", "h"},
    // counting_choices: ways asked "ordered" are permutations, as the word is meant; a word
    // only another capability's texts write picks nothing of either.
    {"How many ways can 3 books be chosen from 10?", "counting_choices", "combinations"},
    {"How many ordered ways can 3 books be chosen from 10?", "counting_choices", "permutations"},
    // quadratic_roots: a root asked by its order, in the question or after the task.
    {"Solve x^2 - 5x + 6 = 0. What is the second root?", "quadratic_roots", "x2"},
    {"What is the second root of x^2 - 5x + 6 = 0?", "quadratic_roots", "x2"},
    {"Solve x^2 - 5x + 6 = 0 and find the second root.", "quadratic_roots", "x2"},
    {"Find the roots of x^2 - 7x + 12 = 0", "quadratic_roots", "x1"},
    {"Solve x^2 - 7x + 12 = 0", "quadratic_roots", "x1"},
    {"Solve x^2 - 5x + 6 = 0. What is the product of the roots?", "quadratic_roots", {}, "no_result_named"},
    // The sequences: the sum asked by its noun, the term by its order.
    {"An arithmetic sequence has first term 10 and common difference -3. Find the sum of the first 12 terms.",
     "arithmetic_sequence", "sn"},
    {"An arithmetic sequence has first term 10 and common difference -3. Find the 12th term.", "arithmetic_sequence",
     "an"},
    {"An arithmetic sequence has first term 10 and common difference -3. Find the average of the first 12 terms.",
     "arithmetic_sequence",
     {},
     "no_result_named"},
    {"The first term of a geometric sequence is 3 and the common ratio is 2. Find the sum of the first 8 terms.",
     "geometric_sequence", "sn"},
    {"The first term of a geometric sequence is 3 and the common ratio is 2. Find the 8th term.", "geometric_sequence",
     "an"},
    {"the 5th term of a geometric sequence is 48 and the common ratio is 2, find the first term",
     "geometric_sequence",
     {},
     "telling_word_unsaid"},
    // circle_from_general_form: the centre is h and k, asked with the radius or alone; never r.
    {"find the center of the circle x^2 - 2x + y^2 + 8y = 8", "circle_from_general_form", "h"},
    {"find the center and radius of the circle x^2 - 2x + y^2 + 8y = 8", "circle_from_general_form", "h"},
    {"find the radius of the circle x^2 - 2x + y^2 + 8y = 8", "circle_from_general_form", "r"},
    {"find the y-coordinate of the centre of the circle x^2 - 2x + y^2 + 8y = 8", "circle_from_general_form", "k"},
    {"find the center and area of the circle x^2 - 2x + y^2 + 8y = 8",
     "circle_from_general_form",
     {},
     "asked_not_given"},
    {"find the diameter of the circle x^2 - 2x + y^2 + 8y = 8", "circle_from_general_form", {}, "no_result_named"},
    // distance_between_points: words that pick a part of its one output.
    {"How far apart are the points (2, 3) and (7, 15)?", "distance_between_points", "d"},
    {"How far apart are the x-coordinates of (2, 3) and (7, 15)?", "distance_between_points", {}, "word_unread"},
    {"How far apart vertically are the points (2, 3) and (7, 15)?", "distance_between_points", {}, "word_unread"},
    {"How far apart horizontally are the points (1, 2) and (5, 5)?", "distance_between_points", {}, "word_unread"},
    {"What is the horizontal distance between (1, 2) and (5, 5)?", "distance_between_points", {}, "word_unread"},
    {"What is the distance from (0, 0) to (-6, 8) in seconds?", "distance_between_points", {}, "asked_form"},
};

TEST(AskedOutput, AskedWordsNameTheTargetOrRefuse) {
  for (const Case& c : kCases) {
    const qo::AskReport report = qo::read_question_report(model_pack(), c.question);
    SCOPED_TRACE(std::string(c.question));
    EXPECT_EQ(text_member(report.outcome, "capability"), c.key);
    if (!c.target.empty()) {
      EXPECT_EQ(text_member(report.outcome, "outcome"), "SOLVED");
      EXPECT_EQ(text_member(report.outcome, "target"), c.target);
      continue;
    }
    EXPECT_NE(text_member(report.outcome, "outcome"), "SOLVED");
    EXPECT_NE(std::find(report.doubts.begin(), report.doubts.end(), c.doubt), report.doubts.end());
  }
}

}  // namespace
