// JSON reading and writing, and the number texts underneath them.
#include <benchmark/benchmark.h>

#include <string>

#include "qo/base/json.h"
#include "qo/base/num.h"

namespace {

// A document shaped like a pack: many small objects with texts and numbers.
std::string sample_document(int procedures) {
  std::string out = "{\"procedures\":[";
  for (int i = 0; i < procedures; ++i) {
    if (i) out += ',';
    out += "{\"key\":\"cap_" + std::to_string(i) +
           "\",\"name\":\"A capability\",\"inputs\":[{\"symbol\":\"x\",\"kind\":\"number\",\"min\":0,\"max\":2.5}],"
           "\"outputs\":[{\"symbol\":\"y\",\"expr\":{\"+\":[{\"s\":\"x\"},{\"n\":1.25e-3}]}}]}";
  }
  return out + "]}";
}

void BM_JsonParse(benchmark::State& state) {
  std::string text = sample_document(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qo::json_parse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParse)->Arg(100);

// One object of many members: the reader's repeated-key check must keep it
// linear, so the time per byte stays flat as the object grows.
void BM_JsonParseWideObject(benchmark::State& state) {
  std::string text = "{";
  for (int64_t i = 0; i < state.range(0); ++i) {
    if (i) text += ',';
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
  }
  text += '}';
  for (auto _ : state) benchmark::DoNotOptimize(qo::json_parse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParseWideObject)->Arg(100)->Arg(100000);

void BM_JsonWrite(benchmark::State& state) {
  auto value = qo::json_parse(sample_document(100));
  for (auto _ : state) benchmark::DoNotOptimize(qo::json_write(*value));
}
BENCHMARK(BM_JsonWrite);

void BM_FloatRepr(benchmark::State& state) {
  double x = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(qo::float_repr(x));
    x += 1.0 / 3.0;
  }
}
BENCHMARK(BM_FloatRepr);

void BM_FormatSig(benchmark::State& state) {
  double x = 0.1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(qo::format_sig(x, 6));
    x += 1.0 / 3.0;
  }
}
BENCHMARK(BM_FormatSig);

void BM_ParseFloatText(benchmark::State& state) {
  double out;
  for (auto _ : state) benchmark::DoNotOptimize(qo::parse_float_text("  12345.678e-3 ", out));
}
BENCHMARK(BM_ParseFloatText);

}  // namespace
