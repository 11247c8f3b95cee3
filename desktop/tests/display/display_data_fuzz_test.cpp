// The desktop's data documents damaged by seeded random edits, read by each
// record reader: a document is read or refused, a refusal names a place
// inside the text, the same text gives the same outcome again, and a JSON
// list that reads writes back to a text that reads to the same values.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "mutation.h"
#include "display/display_data.h"

namespace desk {
namespace {

// The place a refusal names lies within the text (a line past the last by
// one at most, for an unexpected end).
void expect_place_inside(const ReadError& error, std::string_view text) {
  EXPECT_FALSE(error.description.empty()) << text;
  if (error.line == 0) return;
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  EXPECT_LE(error.line, lines + 1) << error.text() << "\n" << text;
  EXPECT_GE(error.column, 1u) << error.text();
}

// The outcome of every reader on `text`, as one comparable text.
std::string read_all(std::string_view text) {
  std::string out;
  auto note = [&](const auto& read) {
    if (read) {
      out += "ok;";
      return;
    }
    expect_place_inside(read.error(), text);
    out += read.error().text() + ";";
  };
  note(catalog_read_capdata(text));
  note(catalog_read_index_topic(text));
  note(catalog_read_output(text));
  note(catalog_read_index(text));
  note(catalog_read_model_data(text));
  auto list = catalog_read_json_list(text);
  note(list);
  if (list) {
    std::string written = "[";
    for (size_t i = 0; i < list->size(); ++i) written += (i ? "," : "") + qo::json_write((*list)[i]);
    written += "]";
    auto reread = catalog_read_json_list(written);
    EXPECT_TRUE(reread && *reread == *list) << text;
  }
  return out;
}

const std::string kAlphabet = "{}[]\",:0123456789-.e \\untrfalsxyz\u00e9\xff\n";

TEST(DisplayDataFuzz, DamagedRecordsAreReadOrRefusedAtAPlace) {
  const std::vector<std::string> seeds = {
      R"({"k": {"example": {"x": ["2, 3", "m"]}, "name": "N", "kind": "procedure", "purpose": "P",
          "eq": [["x", 0], ["2", 1]], "math": ["s", 1.50], "conditions": ["a != 0", 7],
          "cond_math": [null, ["n", "7"]], "outputs": [{"meaning": "m", "symbol": "y"}, ["z", "w", "u"]],
          "question": "Q?", "target": "y"}})",
      R"({"k": ["N", "procedure", "P", [["x", 0]], ["s", 1.50], ["a != 0", 7], [null, ["n", "7"]],
          [{"meaning": "m", "symbol": "y"}], "Q?", "y", {"x": ["4", ""]}]})",
      R"([{"name": "T", "caps": ["a", "b"]}, {"name": "U", "caps": []}])",
      R"([{"meaning": "m", "symbol": "y"}, ["z", "w", "u"]])",
      R"({"id": "t", "display": "T", "topics": [{"name": "T", "caps": ["a"]}], "caps": {"k": ["N"]}})",
      R"([{"b": 1, "a": -0}, 1e400, "\u00e9\ud83d\ude00", true, null])",
  };
  const uint32_t seed = qo_test::fuzz_seed(9101);
  SCOPED_TRACE("QO_FUZZ_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 4000; ++round) {
    const std::string text = qo_test::mutate(seeds[rng() % seeds.size()], rng, kAlphabet, 4);
    EXPECT_EQ(read_all(text), read_all(text)) << text;
  }
}

TEST(DisplayDataFuzz, DamagedShippedDocumentsAreReadOrRefusedAtAPlace) {
  const std::string documents[] = {std::string(catalog_index_document()), std::string(catalog_display_document())};
  const uint32_t seed = qo_test::fuzz_seed(9102);
  SCOPED_TRACE("QO_FUZZ_SEED=" + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 60; ++round) {
    const std::string& document = documents[round % 2];
    const std::string text = qo_test::mutate(document, rng, kAlphabet, 3);
    auto index = catalog_read_index(text);
    if (!index) expect_place_inside(index.error(), text);
    auto model = catalog_read_model_data(text);
    if (!model) expect_place_inside(model.error(), text);
  }
}

}  // namespace
}  // namespace desk
