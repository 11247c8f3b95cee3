// The assignment by margin against the straightforward way to make it, kept
// here as the reference: every round scans the whole table for the best
// open pair and weighs it against every rival of its row and column. The
// engine's own picks from the scores sorted once; both must give the same
// pairs in the same order and leave the same rows and columns, on tables
// of every size, with ties, zeros, NaN and pairs that win by exactly the
// margin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "ask/words/value_context.h"

namespace qo {
namespace {

bool taken_clearly(float pair_score, float margin, float score) {
  return !std::isnan(pair_score) && pair_score >= margin * score;
}

float row_rival(const std::vector<float>& row, size_t except, const std::vector<float>& column_taken, float margin) {
  float best = 0.0f;
  for (size_t c = 0; c < row.size(); ++c) {
    if (c != except && row[c] > best && !taken_clearly(column_taken[c], margin, row[c])) best = row[c];
  }
  return best;
}

float column_rival(const ScoreMatrix& scores, size_t column, size_t except, const std::vector<float>& row_taken,
                   float margin) {
  float best = 0.0f;
  for (size_t r = 0; r < scores.size(); ++r) {
    const float s = scores[r][column];
    if (r != except && s > best && !taken_clearly(row_taken[r], margin, s)) best = s;
  }
  return best;
}

// Each pair accepted reopens what its rivals closed; every round closes or
// pairs one more row or column, so this many rounds always suffice.
Assignment reference_assign_by_margin(const ScoreMatrix& scores, float margin) {
  const size_t rows = scores.size();
  const size_t columns = rows ? scores[0].size() : 0;
  std::vector<float> row_taken(rows, std::nanf("")), column_taken(columns, std::nanf(""));
  std::vector<bool> row_done(rows, false), column_done(columns, false);
  Assignment result;
  const size_t rounds = (rows + columns) * (std::min(rows, columns) + 1);
  for (size_t round = 0; round < rounds; ++round) {
    float s = 0.0f;
    size_t pr = rows, pc = columns;
    for (size_t r = 0; r < rows; ++r) {
      for (size_t c = 0; c < columns; ++c) {
        if (!row_done[r] && !column_done[c] && scores[r][c] > s) {
          s = scores[r][c];
          pr = r;
          pc = c;
        }
      }
    }
    if (pr == rows) break;
    if (margin * row_rival(scores[pr], pc, column_taken, margin) > s) {
      row_done[pr] = true;
      continue;
    }
    if (margin * column_rival(scores, pc, pr, row_taken, margin) > s) {
      column_done[pc] = true;
      continue;
    }
    result.pairs.emplace_back(pr, pc);
    row_taken[pr] = column_taken[pc] = s;
    for (size_t r = 0; r < rows; ++r) row_done[r] = !std::isnan(row_taken[r]);
    for (size_t c = 0; c < columns; ++c) column_done[c] = !std::isnan(column_taken[c]);
  }
  for (size_t r = 0; r < rows; ++r) {
    if (std::isnan(row_taken[r])) result.unassigned_rows.push_back(r);
  }
  for (size_t c = 0; c < columns; ++c) {
    if (std::isnan(column_taken[c])) result.unassigned_columns.push_back(c);
  }
  return result;
}

// Scores drawn from a few values, so that ties are common and a score is
// often exactly 1.25 or 1.5 times another; `spread` of them are drawn at
// random instead.
ScoreMatrix random_scores(std::mt19937& random, size_t rows, size_t columns, double spread) {
  static const float kValues[] = {0.0f, 0.0f, 0.0f, 1.0f, 1.2f, 1.5f, 1.8f, 2.0f, 2.25f, 2.5f, 3.0f, 3.75f, 4.5f};
  std::uniform_int_distribution<size_t> pick(0, std::size(kValues));
  std::uniform_real_distribution<float> any(0.0f, 5.0f);
  std::bernoulli_distribution drawn(spread);
  ScoreMatrix scores(rows, std::vector<float>(columns));
  for (auto& row : scores) {
    for (float& s : row) {
      const size_t k = pick(random);
      s = drawn(random) ? any(random) : k == std::size(kValues) ? std::nanf("") : kValues[k];
    }
  }
  return scores;
}

void expect_same_as_reference(const ScoreMatrix& scores, float margin) {
  const Assignment fast = assign_by_margin(scores, margin);
  const Assignment reference = reference_assign_by_margin(scores, margin);
  ASSERT_EQ(fast.pairs, reference.pairs) << scores.size() << " rows, margin " << margin;
  ASSERT_EQ(fast.unassigned_rows, reference.unassigned_rows);
  ASSERT_EQ(fast.unassigned_columns, reference.unassigned_columns);
}

TEST(AssignByMargin, SameAsTheReferenceOnSmallTables) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<size_t> size(0, 7);
  for (int trial = 0; trial < 20000; ++trial) {
    const size_t rows = size(random);
    const ScoreMatrix scores = random_scores(random, rows, rows ? size(random) : 0, trial % 4 == 0 ? 0.3 : 0.0);
    for (float margin : {1.25f, 1.5f}) expect_same_as_reference(scores, margin);
  }
}

// A long question's tables: many values against a capability's few inputs,
// and as many of each.
TEST(AssignByMargin, SameAsTheReferenceOnLargeTables) {
  std::mt19937 random(7);
  struct Shape {
    size_t rows, columns;
  } shapes[] = {{200, 6}, {399, 2}, {6, 200}, {40, 40}};
  for (const Shape& shape : shapes) {
    for (double spread : {0.0, 0.5}) {
      for (int trial = 0; trial < 6; ++trial) {
        const ScoreMatrix scores = random_scores(random, shape.rows, shape.columns, spread);
        for (float margin : {1.25f, 1.5f}) expect_same_as_reference(scores, margin);
      }
    }
  }
}

// Every value read against the same inputs alike, as in "what is x 5 x 5 x
// 5 ...": each row closes in turn before any column does.
TEST(AssignByMargin, SameAsTheReferenceOnRepeatedRows) {
  for (const std::vector<float>& row : std::vector<std::vector<float>>{{2.0f, 2.0f}, {2.0f, 1.5f, 0.0f}, {3.0f}}) {
    for (size_t rows : {1, 2, 50, 399}) {
      for (float margin : {1.25f, 1.5f}) expect_same_as_reference(ScoreMatrix(rows, row), margin);
    }
  }
}

}  // namespace
}  // namespace qo
