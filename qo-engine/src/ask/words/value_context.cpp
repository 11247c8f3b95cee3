// Which stated value goes into which input: the words around a value, their
// match against an input's words weighted by rarity, and a one-to-one
// assignment that accepts a pair only when it beats every rival of its row
// and column by a margin. Where the words do not tell, nothing is assigned.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/value_context.h"
#include "ask/words/words.h"

namespace qo {

namespace {

// Adds the parts of one word token with `weight`, stop words left out; the
// word of a degree sign.
void add_context_parts(const Token& t, float weight, std::vector<ContextWord>& out) {
  if (std::string_view sign = degree_sign_word(t); !sign.empty()) {
    out.push_back({std::string(sign), weight});
    return;
  }
  // Every word around every value is read so: a word without an apostrophe
  // is normalised where it stands.
  ask_each_dash_part(t.lower, [&](std::string_view part) {
    std::string v = part.find('\'') == std::string_view::npos ? ask_normalize_word(part)
                                                              : ask_normalize_word(ask_remove_apostrophes(part));
    if (!is_search_stop_word(v)) out.push_back({std::move(v), weight});
  });
}

enum class Step { Stop, Skip, Word };

// The dots written after a number are the number's ("0.111..."), passed
// over as its unit is, as is any other mark but the degree sign's word.
bool passed_over(const Token& t) { return t.kind == TokenKind::Symbol && degree_sign_word(t).empty(); }

Step classify(std::span<const Token> tokens, const TokenEnds& ends, size_t i) {
  if (stops_value_context(tokens, ends, i)) return Step::Stop;
  return passed_over(tokens[i]) ? Step::Skip : Step::Word;
}

// The pair accepted for each row and each column, with its score.
struct Taken {
  std::vector<float> row;     // NaN while the row is in no pair
  std::vector<float> column;  // likewise for columns
};

// A score that another pair already took by the margin rivals no more: once
// "a hypotenuse of 10" has taken the hypotenuse, the 6 of "a leg of 6" is no
// longer also read against it.
bool taken_clearly(float pair_score, float margin, float score) {
  return !std::isnan(pair_score) && pair_score >= margin * score;
}

float row_rival(const std::vector<float>& row, size_t except, const Taken& taken, float margin) {
  float best = 0.0f;
  for (size_t c = 0; c < row.size(); ++c) {
    if (c != except && row[c] > best && !taken_clearly(taken.column[c], margin, row[c])) best = row[c];
  }
  return best;
}

float column_rival(const ScoreMatrix& scores, size_t column, size_t except, const Taken& taken, float margin) {
  float best = 0.0f;
  for (size_t r = 0; r < scores.size(); ++r) {
    const float s = scores[r][column];
    if (r != except && s > best && !taken_clearly(taken.row[r], margin, s)) best = s;
  }
  return best;
}

}  // namespace

bool stops_value_context(std::span<const Token> tokens, const TokenEnds& ends, size_t i) {
  const Token& t = tokens[i];
  return t.kind == TokenKind::Number || t.kind == TokenKind::List || ends.context(i) ||
         word_of_class(t, WordClass::ListJoin);
}

std::pair<size_t, size_t> value_context_span(std::span<const Token> tokens, const TokenEnds& ends, size_t position,
                                             size_t unit_tokens) {
  size_t first = position;
  size_t words = 0;
  for (size_t i = position; i-- > 0 && words < 6;) {
    const Step step = classify(tokens, ends, i);
    if (step == Step::Stop) break;
    first = i;
    if (step == Step::Word) ++words;
  }
  size_t last = position + unit_tokens + 1;
  words = 0;
  for (size_t i = last; i < tokens.size() && words < 3; ++i) {
    const Step step = classify(tokens, ends, i);
    if (step == Step::Stop) break;
    last = i + 1;
    if (step == Step::Word) ++words;
  }
  return {first, last};
}

std::vector<ContextWord> value_context_words(std::span<const Token> tokens, const TokenEnds& ends, size_t position,
                                             size_t unit_tokens) {
  const auto [first, last] = value_context_span(tokens, ends, position, unit_tokens);
  std::vector<ContextWord> out;
  size_t words = 0;
  // No token of the span stops the context: only the marks are passed over.
  for (size_t i = position; i-- > first;) {
    if (passed_over(tokens[i])) continue;
    add_context_parts(tokens[i], words < 2 ? 1.0f : 0.8f, out);
    ++words;
  }
  words = 0;
  for (size_t i = position + unit_tokens + 1; i < last; ++i) {
    if (passed_over(tokens[i])) continue;
    add_context_parts(tokens[i], words == 0 ? 1.5f : 0.5f, out);
    ++words;
  }
  return out;
}

float context_match_score(std::span<const ContextWord> context, const WordSet& words, const IdfMap& idf) {
  if (words.empty() || context.empty()) return 0.0f;
  float total = 0.0f;
  // Each word counts once, at its first place: whether a word matches
  // depends on the word alone, so a word written earlier in the context
  // was counted there or matches nothing.
  for (auto c = context.begin(); c != context.end(); ++c) {
    if (std::any_of(context.begin(), c, [&](const ContextWord& earlier) { return earlier.word == c->word; })) continue;
    const std::string* word = word_set_find_stem(words, c->word);
    if (!word) continue;
    float factor = 1.0f;
    auto it = idf.find(c->word);
    if (it == idf.end()) it = idf.find(*word);
    if (it != idf.end()) factor = std::isnan(it->second) ? 0.5f : std::max(it->second, 0.5f);
    total += factor * c->weight;
  }
  return total;
}

namespace {

// The rows and columns of the scores that no pair takes, in order.
void add_unassigned(const Taken& taken, Assignment& result) {
  for (size_t r = 0; r < taken.row.size(); ++r) {
    if (std::isnan(taken.row[r])) result.unassigned_rows.push_back(r);
  }
  for (size_t c = 0; c < taken.column.size(); ++c) {
    if (std::isnan(taken.column[c])) result.unassigned_columns.push_back(c);
  }
}

// A positive score of the table, with its place.
struct Entry {
  float score;
  size_t row;
  size_t column;
};

// The positive scores in the order a round picks them: the largest first,
// ties by the lower row, then the lower column. A round then takes the first
// entry whose row and column are both still open, and a long question's
// table is not scanned again round after round.
std::vector<Entry> entries_in_pick_order(const ScoreMatrix& scores, size_t columns) {
  std::vector<Entry> entries;
  for (size_t r = 0; r < scores.size(); ++r) {
    for (size_t c = 0; c < columns; ++c) {
      const float s = scores[r][c];
      if (s > 0.0f) {
        if (entries.empty()) entries.reserve(scores.size() * columns);
        entries.push_back({s, r, c});
      }
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.score != b.score ? a.score > b.score : std::pair(a.row, a.column) < std::pair(b.row, b.column);
  });
  return entries;
}

// Accepts the pairs that win by the margin, in the order they win, into
// `result`, each with its score in `taken`.
void accept_pairs(const ScoreMatrix& scores, float margin, const std::vector<Entry>& entries, Taken& taken,
                  Assignment& result) {
  const size_t rows = taken.row.size();
  const size_t columns = taken.column.size();
  std::vector<bool> row_done(rows, false), column_done(columns, false);
  // A row or column closed stays closed until the next pair is accepted, so
  // the entries passed over in the meantime need no second look; a pair
  // accepted reopens what its rivals closed, and the picking starts over.
  size_t next = 0;
  while (next < entries.size()) {
    const auto [s, pr, pc] = entries[next];
    if (row_done[pr] || column_done[pc]) {
      ++next;
      continue;
    }
    if (margin * row_rival(scores[pr], pc, taken, margin) > s) {
      row_done[pr] = true;
      continue;
    }
    if (margin * column_rival(scores, pc, pr, taken, margin) > s) {
      column_done[pc] = true;
      continue;
    }
    result.pairs.emplace_back(pr, pc);
    taken.row[pr] = taken.column[pc] = s;
    for (size_t r = 0; r < rows; ++r) row_done[r] = !std::isnan(taken.row[r]);
    for (size_t c = 0; c < columns; ++c) column_done[c] = !std::isnan(taken.column[c]);
    next = 0;
  }
}

}  // namespace

Assignment assign_by_margin(const ScoreMatrix& scores, float margin) {
  const size_t rows = scores.size();
  const size_t columns = rows ? scores[0].size() : 0;
  Taken taken{std::vector<float>(rows, std::nanf("")), std::vector<float>(columns, std::nanf(""))};
  Assignment result;
  result.unassigned_rows.reserve(rows);
  result.unassigned_columns.reserve(columns);
  // Most numbers of a question share no word with a procedure's inputs:
  // where no score is positive, no pair is ever accepted.
  const std::vector<Entry> entries = entries_in_pick_order(scores, columns);
  if (!entries.empty()) accept_pairs(scores, margin, entries, taken, result);
  add_unassigned(taken, result);
  return result;
}

}  // namespace qo
