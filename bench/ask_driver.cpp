// A driver of the question reader for measures no timer gives: the
// instructions a question costs, counted by callgrind, and the outcome of
// each question of a set, for comparing two builds line by line.
//
//   ask_driver index            builds the main pack's question index once
//   ask_driver load             loads the main pack, and builds nothing
//   ask_driver ask SET          asks every question of SET once, after one
//                               question has built its pack's index
//   ask_driver outcomes SET     prints each question of SET with its outcome,
//                               its reported doubts and unplaced causes
//   ask_driver outcomes MODEL - prints the same for the questions on
//                               standard input, one a line, asked of MODEL
//
// A question is one line in and out, its backslashes, line ends and tabs
// written "\\", "\n", "\r" and "\t", and a zero byte "\0".
//
// SET is one of "first", "second" and "third" (each relation test model's
// examples), "documented" (question_set_documented.tsv) and "students"
// (question_set.tsv), the last two on the main pack; MODEL is "main",
// "first", "second" or "third". `scripts/ask-instructions` runs `index`,
// `load` and `ask` under callgrind: a set's questions are counted inside
// `ask_each` alone, so that the index the first question builds is no part
// of what they cost; the index build, which runs on two threads, is what
// `index` costs beyond `load`.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/index/index.h"
#include "qo/ask/ask.h"
#include "qo/base/embed.h"
#include "qo/base/json.h"
#include "qo/pack/pack.h"
#include "relations_pack.h"
#include "second_relations_pack.h"
#include "third_relations_pack.h"
#include "shared/ask_model.h"
#include "shared/question_tables.h"

QO_RESOURCE_DECLARE(question_set);
QO_RESOURCE_DECLARE(question_set_documented);

namespace {

using PackPtr = std::shared_ptr<const qo::Pack>;

PackPtr model_named(std::string_view name) {
  if (name == "main") return ask_model::model_pack();
  if (name == "first") return qo::relations_pack();
  if (name == "second") return qo::second_relations_pack();
  if (name == "third") return qo::third_relations_pack();
  return nullptr;
}

struct QuestionSet {
  PackPtr pack;
  std::vector<std::string> questions;
};

std::optional<QuestionSet> set_named(std::string_view name) {
  if (name == "first" || name == "second" || name == "third") {
    PackPtr pack = model_named(name);
    return QuestionSet{pack, ask_model::relation_examples(*pack)};
  }
  if (name == "documented")
    return QuestionSet{ask_model::model_pack(), question_tables::table_questions(QO_RESOURCE(question_set_documented))};
  if (name == "students")
    return QuestionSet{ask_model::model_pack(), question_tables::table_questions(QO_RESOURCE(question_set))};
  return std::nullopt;
}

// Where callgrind counts a set's questions: kept out of line so that its
// name is in the program as written.

[[gnu::noinline]] size_t ask_each(const QuestionSet& set) {
  size_t solved = 0;
  for (const std::string& question : set.questions) {
    const std::string* outcome = qo::read_question(set.pack, question).find_string("outcome");
    solved += outcome != nullptr && *outcome == "SOLVED";
  }
  return solved;
}

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
  return out;
}

std::string unescaped(std::string_view line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\' || i + 1 == line.size()) {
      out += line[i];
      continue;
    }
    switch (line[++i]) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      default: out += line[i];
    }
  }
  return out;
}

void print_outcome(const PackPtr& pack, const std::string& question) {
  std::fflush(stdout);
  const qo::AskReport report = qo::read_question_report(pack, question);
  std::string line = "Q " + escaped(question) + "\n  " + qo::json_write(report.outcome) + "\n  doubts";
  for (std::string_view id : report.doubts) line += " " + std::string(id);
  line += "\n  unplaced";
  for (std::string_view cause : report.unplaced) line += " " + std::string(cause);
  line += "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

int usage() {
  std::fputs(
      "usage: ask_driver load | index | ask SET | outcomes SET | outcomes MODEL -\n"
      "  SET: first, second, third, documented, students; MODEL: main, first, second, third\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "load") return ask_model::model_pack()->procedures.empty() ? 1 : 0;
  if (args.size() == 1 && args[0] == "index")
    return qo::ask_index_build(*ask_model::model_pack()).entries().empty() ? 1 : 0;
  if (args.size() == 3 && args[0] == "outcomes" && args[2] == "-") {
    const PackPtr pack = model_named(args[1]);
    if (!pack) return usage();
    for (std::string line; std::getline(std::cin, line);) print_outcome(pack, unescaped(line));
    return 0;
  }
  if (args.size() != 2) return usage();
  const std::optional<QuestionSet> set = set_named(args[1]);
  if (!set) return usage();
  if (args[0] == "outcomes") {
    for (const std::string& question : set->questions) print_outcome(set->pack, question);
    return 0;
  }
  if (args[0] != "ask") return usage();
  qo::read_question(set->pack, "warm");
  const size_t solved = ask_each(*set);
  std::printf("%zu questions, %zu solved\n", set->questions.size(), solved);
  return 0;
}
