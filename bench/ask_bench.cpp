// The question reader's speed on the embedded model pack: building the
// pack's question index, the fingerprint the index cache takes on every
// lookup, one search per keystroke of a query typed into the
// search box, and `ask` over every documented question and documented form
// (the capability run included) and over the questions students type, and
// over the documented questions of the engine tests' relation model, and
// over the questions that cost the reader most to read, on the main pack
// and on that relation model, reported per
// question as a median, a 99th percentile and the worst, per set and over
// the main pack's three sets together.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index/index.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "qo/base/embed.h"
#include "binding/model.h"
#include "qo/pack/pack.h"
#include "relations_pack.h"
#include "shared/ask_model.h"
#include "shared/question_tables.h"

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

// The fingerprint the index cache takes of the pack on every lookup.
void BM_AskPackFingerprint(benchmark::State& state) {
  auto pack = embedded_pack();
  for (auto _ : state) benchmark::DoNotOptimize(qo::ask_pack_fingerprint(*pack));
}
BENCHMARK(BM_AskPackFingerprint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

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

// The processor time of the calling thread in microseconds: on a machine
// shared with other work, the time a question is preempted is not its own.
double thread_micros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The median time the two clock reads around an empty interval take: where
// reading a thread's clock is a system call (on a virtual machine, over a
// microsecond), that is no small part of a question's time, and is not the
// reader's.
double clock_reads_micros() {
  std::vector<double> empty;
  for (int i = 0; i < 1001; ++i) {
    const double start = thread_micros();
    empty.push_back(thread_micros() - start);
  }
  std::nth_element(empty.begin(), empty.begin() + 500, empty.end());
  return empty[500];
}

// Each iteration asks every question of the list once; the counters give the
// median, the 99th percentile and the worst of the time of one question,
// without the clock reads around it, and the time of those reads.
void time_questions(benchmark::State& state, const std::vector<std::string>& questions,
                    std::shared_ptr<const qo::Pack> pack = embedded_pack()) {
  qo::read_question(pack, "warm");
  const double clock_reads = clock_reads_micros();
  std::vector<double> micros;
  for (auto _ : state) {
    for (const std::string& question : questions) {
      const double start = thread_micros();
      benchmark::DoNotOptimize(qo::read_question(pack, question));
      micros.push_back(thread_micros() - start - clock_reads);
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["questions"] = static_cast<double>(questions.size());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["worst_us"] = micros.back();
  state.counters["clock_us"] = clock_reads;
}

std::vector<std::string> documented_questions() {
  std::vector<std::string> questions;
  for (const qo::Json& form : embedded_pack()->forms) {
    if (const std::string* q = form.find_string("q")) questions.push_back(*q);
  }
  return questions;
}

// The worked questions each capability documents.
std::vector<std::string> worked_questions() {
  std::vector<std::string> questions;
  for (const qo::Procedure& procedure : embedded_pack()->procedures)
    questions.insert(questions.end(), procedure.questions.begin(), procedure.questions.end());
  return questions;
}

// The questions students type (the binding tests' question set).
std::vector<std::string> student_questions() { return question_tables::table_questions(QO_RESOURCE(question_set)); }

void BM_AskEveryDocumentedQuestion(benchmark::State& state) { time_questions(state, documented_questions()); }
BENCHMARK(BM_AskEveryDocumentedQuestion)->Unit(benchmark::kMillisecond);

void BM_AskEveryWorkedQuestion(benchmark::State& state) { time_questions(state, worked_questions()); }
BENCHMARK(BM_AskEveryWorkedQuestion)->Unit(benchmark::kMillisecond);

void BM_AskEveryStudentQuestion(benchmark::State& state) { time_questions(state, student_questions()); }
BENCHMARK(BM_AskEveryStudentQuestion)->Unit(benchmark::kMillisecond);

// The three sets above as one: the median and the 99th percentile over
// every question of the main pack.
void BM_AskAllThreeSets(benchmark::State& state) {
  std::vector<std::string> questions = documented_questions();
  for (const auto& set : {worked_questions(), student_questions()})
    questions.insert(questions.end(), set.begin(), set.end());
  time_questions(state, questions);
}
BENCHMARK(BM_AskAllThreeSets)->Unit(benchmark::kMillisecond);

// The relation model's documented forms and relation examples.
void BM_AskRelationModelQuestions(benchmark::State& state) {
  auto pack = qo::relations_pack();
  std::vector<std::string> questions;
  for (const qo::Json& form : pack->forms) {
    if (const std::string* q = form.find_string("q")) questions.push_back(*q);
  }
  const std::vector<std::string> examples = ask_model::relation_examples(*pack);
  questions.insert(questions.end(), examples.begin(), examples.end());
  time_questions(state, questions, pack);
}
BENCHMARK(BM_AskRelationModelQuestions)->Unit(benchmark::kMillisecond);

// The longest question `write(n)` writes, for n = 0, 1, 2, ..., that a
// question may be: 2,000 characters and 399 tokens.
template <class Write>
std::string longest(Write write) {
  std::string fits = write(0);
  for (size_t n = 1;; ++n) {
    std::string question = write(n);
    if (question.size() > 2000 || qo::ask_tokenize(question).size() > 399) return fits;
    fits = std::move(question);
  }
}

std::string repeated(std::string_view unit, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += unit;
  return out;
}

// `head`, then `unit` as often as a question holds, then `tail`.
std::string filled(std::string_view head, std::string_view unit, std::string_view tail = "") {
  return longest([&](size_t n) { return std::string(head) + repeated(unit, n) + std::string(tail); });
}

// The questions the expression grammar and the readers after it work
// longest on, each as long as a question may be: towers of powers whose
// bars never close, brackets and bars opened deep and closed or never,
// functions of functions, chains of powers and relations, long lists and
// runs of numbers, and words and marks repeated: one hyphened word of
// one-letter parts beside a value, talk before the task, a relation
// chained by words, conditions that run to the end of one clause, a
// function of a function written bare, a letter before each of many
// numbers ("x" or "y") and a unit asked for again and again; many lists
// side by side, in brackets or each after a word, a run of separators, and
// a run of dots after a word or after a number.
std::vector<std::string> worst_questions() {
  std::vector<std::string> questions = {
      filled("Solve x", "^9^9^||9^9^9", " = 1"),
      filled("what is x", "^||9^9"),
      filled("what is ", "("),
      longest([](size_t n) { return "what is " + repeated("(", n) + "x" + repeated(")", n); }),
      longest([](size_t n) { return "what is " + repeated("(|", n) + "x" + repeated("|)", n); }),
      filled("what is ", "(|"),
      filled("what is ", "([|<x"),
      filled("what is ", "sqrt "),
      filled("what is ", "log "),
      filled("what is ", "f(g("),
      filled("what is x", "^x"),
      filled("what is ", "e^"),
      filled("what is x", "-x"),
      filled("solve x", " = x"),
      filled("find the mean of [1", ",2", "]"),
      filled("find the mean of (", "1, ", ")"),
      filled("find the mean of (", "1, "),
      filled("find the mean of", " 1"),
      filled("a car goes", " 5 km"),
      filled("what is", " the"),
      std::string(2000, 'a'),
      filled("what is x", "\u00b2"),
      filled("what is ", "x\u0301"),
      filled("Solve ", "n-", "n = 1"),
      filled("", "u ", "solve x = 1"),
      filled("find the mean of 5", " equals 5"),
      filled("", "assume ", "solve x = 1"),
      filled("what is 5", " ln", " 3"),
      filled("what is ", "x 5 "),
      filled("what is", " y 5"),
      filled("solve x = 1", " in"),
      filled("solve x", " [1]", " = 1"),
      filled("find the mean of", " (1, 2)"),
      filled("what is", " point (1, 2)"),
      filled("a car goes", " ,", " find the speed"),
      filled("solve x = 1 ", "\u2026"),
      filled("write 21", ".", " in vertex form"),
  };
  return questions;
}

// The stories the relation route reads longest, asked of the engine tests'
// relation model, each as long as a question may be: a run of one verb
// (each a plural the counts weigh), a run of things (each pair of which the
// things weigh), and runs of words every reading must read, particles and
// verbs of change alike (each a mark a reading looks up).
std::vector<std::string> worst_relation_questions() {
  return {
      filled("A stone moves", " moves", " for 3 s. How far does it travel?"),
      filled("A cart", " and a cart", " moves at 2 m/s for 3 s. How far does it travel?"),
      filled("A 2 kg cart", ", a 2 kg ball", " moves at 2 m/s. What is its momentum?"),
      filled("A stone is dropped and falls", " and falls", " for 3 s. What height does it fall?"),
      filled("A 3 kg object moves at 4 m/s", " up", ". What is its kinetic energy?"),
      filled("A 3 kg object moves at 4 m/s as it heats up", " and heats up", ". What is its kinetic energy?"),
  };
}

void BM_AskWorstQuestions(benchmark::State& state) { time_questions(state, worst_questions()); }
BENCHMARK(BM_AskWorstQuestions)->Unit(benchmark::kMillisecond);

void BM_AskWorstRelationQuestions(benchmark::State& state) {
  time_questions(state, worst_relation_questions(), qo::relations_pack());
}
BENCHMARK(BM_AskWorstRelationQuestions)->Unit(benchmark::kMillisecond);

// The questions one by one: a counter per question ("q07_us", in the order
// of their list) with the median of its time, so that the one shape that
// grows faster than its length is named, not hidden in the set's worst.
void time_each_question(benchmark::State& state, const std::vector<std::string>& questions,
                        const std::shared_ptr<const qo::Pack>& pack) {
  qo::read_question(pack, "warm");
  const double clock_reads = clock_reads_micros();
  std::vector<std::vector<double>> micros(questions.size());
  for (auto _ : state) {
    for (size_t k = 0; k < questions.size(); ++k) {
      const double start = thread_micros();
      benchmark::DoNotOptimize(qo::read_question(pack, questions[k]));
      micros[k].push_back(thread_micros() - start - clock_reads);
    }
  }
  for (size_t k = 0; k < questions.size(); ++k) {
    std::vector<double>& times = micros[k];
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
    const std::string name = (k < 10 ? "q0" : "q") + std::to_string(k) + "_us";
    state.counters[name] = times[times.size() / 2];
  }
}

void BM_AskWorstQuestionsEach(benchmark::State& state) {
  time_each_question(state, worst_questions(), embedded_pack());
}
BENCHMARK(BM_AskWorstQuestionsEach)->Unit(benchmark::kMillisecond);

void BM_AskWorstRelationQuestionsEach(benchmark::State& state) {
  time_each_question(state, worst_relation_questions(), qo::relations_pack());
}
BENCHMARK(BM_AskWorstRelationQuestionsEach)->Unit(benchmark::kMillisecond);

}  // namespace
