// Placing what a question writes as expressions: the shapes of the
// procedure's documented questions read the question's expressions, and
// their inputs are placed before any other value. The tokens of the
// expressions read are used: no later step reads their numbers again. Two
// shapes that read the same question differently place nothing: the
// question is then read two ways, and only a doubt is added.
#include <algorithm>

#include "ask/doubts/doubts.h"
#include "ask/expressions/expression.h"
#include "ask/forms/forms.h"
#include "ask/procedure/procreader.h"

namespace qo {

bool same_inputs(const std::vector<NamedInput>& a, const std::vector<NamedInput>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || !ask_json_equal(ask_input_to_json(a[i].value), ask_input_to_json(b[i].value)))
      return false;
  }
  return true;
}

namespace {

// The shape's reading, as the question's reader kept it when the shape was
// learned for this very procedure. Only a reading of the shape here needs
// the question's operation words: they are found at the first one.
std::optional<ExprReading> shape_reading(const ProcedureRead& r, size_t position, std::optional<ExprJoins>& joins) {
  const ExprShape& shape = r.index.shapes()[position];
  if (r.question.shape_readings && shape.procedure == r.position) return r.question.shape_readings->of(position);
  if (!joins) joins = expr_joins(r.tokens, r.written);
  return read_with_shape(shape, r.procedure, r.tokens, r.written, *joins);
}

// "such that" right before an expression placed says what the expression
// asks of its letter ("find x such that 1.05^x = 2"): the reading reads it
// with the expression.
void mark_such_that(ProcedureRead& r, size_t begin) {
  const QuestionDocument& doc = r.question.read;
  if (begin < 2 || !doc.written_as(begin - 1, WordClass::Relative) || !doc.written_as(begin - 2, WordClass::Determiner))
    return;
  r.reading.marks.add(ReadRule::SuchThat, begin - 2, begin);
}

// A particle that leads to an expression placed, past the words that name
// it ("on [0, 2pi)", "on the interval [1, 5]", "lies on the graph of y =
// f(x)"): the reading reads it with the expression.
void mark_value_lead(ProcedureRead& r, size_t begin) {
  constexpr size_t kNamingWords = 4;
  const QuestionDocument& doc = r.question.read;
  size_t k = begin;
  while (k > 0 && begin - k < kNamingWords && (doc.is_article(k - 1) || doc.is_of(k - 1) || doc.is_noun_word(k - 1)))
    --k;
  if (k > 0 && doc.written_as(k - 1, WordClass::Particle)) r.reading.marks.add(ReadRule::ValueLead, k - 1, begin);
}

}  // namespace

void place_expressions(ProcedureRead& r) {
  if (r.written.empty()) return;
  std::optional<ExprJoins> joins;
  std::optional<ExprReading> read;
  for (size_t position : r.record.shapes) {
    std::optional<ExprReading> reading = shape_reading(r, position, joins);
    if (!reading) continue;
    if (read && !same_inputs(read->inputs, reading->inputs)) {
      r.reading.doubts.push_back(doubt(DoubtId::ExpressionReadTwoWays));
      return;
    }
    read = std::move(reading);
  }
  if (!read) return;
  if (read->division_unsaid) r.reading.doubts.push_back(doubt(DoubtId::DivisionOrderUnsaid));
  r.reading.written = read->rewritten ? 1
                      : read->whole   ? 2
                                      : static_cast<uint8_t>(3 + std::min<size_t>(read->fixed, 200));
  for (NamedInput& input : read->inputs) r.placed.insert_or_assign(input.name, std::move(input.value));
  r.expression_spans = read->spans;
  for (auto [begin, end] : read->spans) {
    consume_tokens(r, ReadRule::Expression, begin, end);
    mark_such_that(r, begin);
    mark_value_lead(r, begin);
  }
}

}  // namespace qo
