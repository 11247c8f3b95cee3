// The question reader's speed on the embedded model pack: building the
// pack's search index, one search per keystroke of a query typed into the
// search box, and `ask` over every documented question (the capability run
// included) and over the questions students type, reported per question as a
// median and a 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qo/ask/ask.h"
#include "qo/ask/reader.h"
#include "qo/base/embed.h"
#include "binding/model.h"
#include "qo/pack/pack.h"

QO_RESOURCE_DECLARE(question_set);

namespace {

// The model's own pack, native dispatcher installed, so that a question
// read completely runs its capability as it does in the program.
std::shared_ptr<const qo::Pack> embedded_pack() {
  return std::shared_ptr<const qo::Pack>(std::shared_ptr<const qo::Pack>(), &tessary::model_pack());
}

void BM_AskIndexBuild(benchmark::State& state) {
  auto pack = embedded_pack();
  for (auto _ : state) benchmark::DoNotOptimize(qo::ask_index_build(*pack));
}
BENCHMARK(BM_AskIndexBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Each iteration is one search, for the next prefix of a 20-character query,
// as the search box sends one per keystroke.
void BM_SearchPerKeystroke(benchmark::State& state) {
  auto pack = embedded_pack();
  const std::string query = "circle area of radiu";
  qo::search_capabilities(pack, "warm", 1);
  size_t typed = 0;
  for (auto _ : state) {
    typed = typed % query.size() + 1;
    benchmark::DoNotOptimize(qo::search_capabilities(pack, query.substr(0, typed), 60));
  }
}
BENCHMARK(BM_SearchPerKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Each iteration asks every question of the list once; the counters give the
// median and the 99th percentile of the time of one question.
void time_questions(benchmark::State& state, const std::vector<std::string>& questions) {
  auto pack = embedded_pack();
  qo::read_question(pack, "warm");
  std::vector<double> micros;
  for (auto _ : state) {
    for (const std::string& question : questions) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(qo::read_question(pack, question));
      micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["questions"] = static_cast<double>(questions.size());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_AskEveryDocumentedQuestion(benchmark::State& state) {
  std::vector<std::string> questions;
  for (const qo::Json& form : embedded_pack()->forms) {
    if (const std::string* q = form.find_string("q")) questions.push_back(*q);
  }
  time_questions(state, questions);
}
BENCHMARK(BM_AskEveryDocumentedQuestion)->Unit(benchmark::kMillisecond);

// The questions students type (the binding tests' question set): the first
// column of every line that is not a comment.
void BM_AskEveryStudentQuestion(benchmark::State& state) {
  std::vector<std::string> questions;
  std::string_view table = QO_RESOURCE(question_set);
  for (size_t start = 0; start < table.size();) {
    const size_t end = std::min(table.find('\n', start), table.size());
    const std::string_view line = table.substr(start, end - start);
    if (!line.empty() && line.front() != '#') questions.emplace_back(line.substr(0, line.find('\t')));
    start = end + 1;
  }
  time_questions(state, questions);
}
BENCHMARK(BM_AskEveryStudentQuestion)->Unit(benchmark::kMillisecond);

}  // namespace
