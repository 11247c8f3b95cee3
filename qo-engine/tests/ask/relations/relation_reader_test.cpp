// Questions in words read against the physics relation model: the asked
// quantity found through the labels, stated values placed by their units and
// the words around them, situations and implied values from the term tables,
// the remarks that keep a reading from being complete, and the relation
// route of ask() beside the procedure readings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/index/term_tables.h"
#include "ask/procedure/reading.h"
#include "ask/question/question_tokens.h"
#include "ask/relations/relation_reader.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/words.h"
#include "qo/ask/ask.h"
#include "relation_outcomes.h"
#include "relations_pack.h"

namespace qo {
namespace {

struct Asked {
  std::string question;
  std::string outcome;
  std::string capability;  // JSON
  std::string inputs;      // JSON
  std::string value;       // JSON of answer.value, or "<absent>"
  std::string message;     // JSON
};

TEST(RelationQuestions, AreAnsweredOrSayWhatTheyLack) {
  const std::vector<Asked> cases = {
      {"A 3 kg object moves at 4 m/s. What is its kinetic energy?", "SOLVED", R"("kinetic_energy")",
       R"({"m":"3 kg","v":"4 m/s"})", "24.0", R"("Kinetic energy.")"},
      {"A current of 2 A flows through a 5 ohm resistor. What is the voltage?", "SOLVED", R"("ohms_law")",
       R"({"I":"2 A","R":"5 ohm"})", "10.0", R"("Ohm's law.")"},
      {"A car drives at 20 m/s for 30 s. What distance does it cover?", "SOLVED", R"("uniform_motion")",
       R"({"v":"20 m/s","t":"30 s"})", "600.0", R"("Distance at constant speed.")"},
      // A wording implies a value ...
      {"What is the weight of a 70 kg astronaut on the moon?", "SOLVED", R"("weight")",
       R"({"m":"70 kg","g":"1.62 m/s^2"})", "113.4", R"("Weight.")"},
      {"A cart starts from rest and accelerates at 3 m/s^2 for 4 s. What is its final speed?", "SOLVED",
       R"("accelerated_motion")", R"({"u":"0.0 m/s","a":"3 m/s^2","t":"4 s"})", "12.0",
       R"("Speed under constant acceleration.")"},
      // ... or the runner's default stands in.
      {"What is the weight of a 70 kg astronaut?", "SOLVED", R"("weight")", R"({"m":"70 kg"})", "686.7",
       R"("Weight.")"},
      {"2 mol of gas fill 0.05 m^3. What is the pressure?", "SOLVED", R"("ideal_gas")",
       R"({"V":"0.05 m^3","n":"2 mol"})", "97495.388658668", R"("Ideal gas law.")"},
      // A stated temperature keeps its unit as written, the degree sign and
      // all; "℃" is written as the "°C" it stands for.
      {"What is the pressure of 1 mol of gas in a volume of 22.4 L at 0 \u00b0C?", "SOLVED", R"("ideal_gas")",
       "{\"V\":\"22.4 L\",\"n\":\"1 mol\",\"T\":\"0 \u00b0C\"}", "101388.19036190627", R"("Ideal gas law.")"},
      {"What is the pressure of 1 mol of gas in a volume of 22.4 L at 0 \u2103?", "SOLVED", R"("ideal_gas")",
       "{\"V\":\"22.4 L\",\"n\":\"1 mol\",\"T\":\"0 \u00b0C\"}", "101388.19036190627", R"("Ideal gas law.")"},
      // A situation the wording cancels the default of.
      {"2 mol of heated gas fill 0.05 m^3. What is the pressure?", "NEEDS_INPUT", R"("ideal_gas")",
       R"({"V":"0.05 m^3","n":"2 mol"})", "<absent>",
       R"("This looks like Ideal gas law, but the question could not be read completely (it needs: T). Check the )"
       R"(inputs and solve it from the form.")"},
      // Required situations.
      {"A stone is dropped and falls for 3 s. What height does it fall?", "SOLVED", R"("free_fall")", R"({"t":"3 s"})",
       "44.145", R"("Free fall from rest.")"},
      {"A stone falls for 3 s. What height does it fall?", "NEEDS_INPUT", R"("free_fall")", R"({"t":"3 s"})",
       "<absent>",
       R"("This looks like Free fall from rest, but the question could not be read completely (the situation 'free )"
       R"(fall' is not stated). Check the inputs and solve it from the form.")"},
      // Wordings the reader does not read.
      {"What is the average speed of a car that drives 100 m in 20 s?", "NEEDS_INPUT", R"("uniform_motion")",
       R"({"d":"100 m","t":"20 s"})", "<absent>",
       R"("This looks like Distance at constant speed, but the question could not be read completely (the wording )"
       R"('average' is not read by this reader; the asked 'average' is not part of constant speed). Check )"
       R"(the inputs and solve it from the form.")"},
      {"A decelerating car has a mass of 3 kg and moves at 4 m/s. What is its kinetic energy?", "NEEDS_INPUT",
       R"("kinetic_energy")", R"({"m":"3 kg","v":"4 m/s"})", "<absent>",
       R"("This looks like Kinetic energy, but the question could not be read completely (the wording 'deceler' is )"
       R"(not read by this reader; 'decelerating' tells what the story's thing does, which this reading does not )"
       R"(read). Check the inputs and solve it from the form.")"},
      {"The masses [1, 2] move at 4 m/s. What is their kinetic energy?", "NEEDS_INPUT", R"("kinetic_energy")",
       R"({"v":"4 m/s"})", "<absent>",
       R"("This looks like Kinetic energy, but the question could not be read completely (it needs: m; a list of )"
       R"(values). Check the inputs and solve it from the form.")"},
      {"A car speeds up from 2 m/s to 6 m/s in 4 s. What is its acceleration?", "OUT_OF_SCOPE", "null", "{}",
       "<absent>",
       R"("No capability of this model reads this question (the wording sets which state a stated quantity belongs )"
       R"(to). Search the capabilities, or use a documented example.")"},
      // A stated acceleration establishes a situation that constant speed excludes.
      {"A car drives at 20 m/s for 30 s with 2 m/s^2. What distance does it cover?", "OUT_OF_SCOPE", "null", "{}",
       "<absent>",
       R"("No capability of this model reads this question. Search the capabilities, or use a documented )"
       R"(example.")"},
      // Every number must find its quantity.
      {"A 3 kg object moves at 4 m/s. What is its mass?", "OUT_OF_SCOPE", "null", "{}", "<absent>",
       R"("No capability of this model reads this question. Search the capabilities, or use a documented )"
       R"(example.")"},
      // The runner's refusal comes back as the outcome.
      {"A spring with spring constant 200 N/m stores 4 J. What is its extension?", "AMBIGUOUS", R"("elastic_energy")",
       R"({"E":"4 J","k":"200 N/m"})", "null",
       R"("Elastic potential energy: these inputs allow 2 values of extension of the spring (x): 0.2 m, -0.2 m. )"
       R"(The formula alone cannot choose between them; use a capability or a condition that tells them apart.")"},
      // No label names the asked quantity: the procedures answer.
      {"A body of mass 3 kg moves with velocity 4 m/s. What is its momentum?", "SOLVED", R"("momentum")",
       R"({"m":"3 kg","v":"4 m/s"})", "12.0", R"("Momentum.")"},
  };
  for (const Asked& c : cases) {
    Json outcome = read_question(relations_pack(), c.question);
    EXPECT_EQ(member(outcome, "outcome"), "\"" + c.outcome + "\"") << c.question;
    EXPECT_EQ(member(outcome, "capability"), c.capability) << c.question;
    EXPECT_EQ(member(outcome, "inputs"), c.inputs) << c.question;
    const Json* answer = outcome.find("answer");
    EXPECT_EQ(answer == nullptr ? "<absent>" : member(*answer, "value"), c.value) << c.question;
    EXPECT_EQ(member(outcome, "message"), c.message) << c.question;
  }
}

TEST(RelationQuestions, TheRequestNamesTheTargetOfARelation) {
  Json outcome = read_question(relations_pack(), "A 3 kg object moves at 4 m/s. What is its kinetic energy?");
  EXPECT_EQ(member(outcome, "kind"), R"("formula")");
  EXPECT_EQ(member(outcome, "target"), R"("E")");
  EXPECT_EQ(member(outcome, "request"), R"({"key":"kinetic_energy","inputs":{"m":"3 kg","v":"4 m/s"},"target":"E"})");
  EXPECT_EQ(member(*outcome.find("answer"), "unit"), R"("J")");
}

// A wording that another model lists as one it does not compute ("ago" of
// growth that runs forward, an amount "after" a discount) is no word of
// this model: the relation that reads the question answers it.
TEST(RelationQuestions, AnotherModelsWordingsLeaveTheQuestionToTheRelations) {
  for (const char* question : {"A 3 kg object moved at 4 m/s a minute ago. What was its kinetic energy?",
                               "Earlier, a 3 kg object moved at 4 m/s. What was its kinetic energy?",
                               "After a discount, a 3 kg trolley moves at 4 m/s. What is its kinetic energy?"}) {
    const AskReport report = read_question_report(relations_pack(), question);
    EXPECT_EQ(member(report.outcome, "outcome"), R"("SOLVED")") << question;
    EXPECT_EQ(member(report.outcome, "capability"), R"("kinetic_energy")") << question;
    EXPECT_TRUE(report.doubts.empty()) << question;
  }
}

// ---- The relation route beside the procedure readings ----

std::shared_ptr<const Pack> route_pack(const std::string& relations, const std::string& procedures) {
  auto pack = pack_load(R"({"kinds": {"number": {"dim": [], "unit": "1"}, "length": {"dim": ["0", "1"], "unit": "m"},
      "area": {"dim": ["0", "2"], "unit": "m^2"}},
    "labels": {"area": ["area", "plain"]},
    "terms": {"unsupported": ["tiled"]},
    "relations": )" + relations +
                        R"(, "procedures": )" + procedures + "}");
  EXPECT_TRUE(pack) << (pack ? "" : pack.error());
  return std::make_shared<const Pack>(pack ? std::move(*pack) : Pack{});
}

const char* kSquareRelation = R"([{"key": "square_relation", "name": "Square", "equation": "A = s^2", "lhs": "A",
    "dimensions_consistent": true, "order": ["A", "s"],
    "symbols": {"A": {"kind": "area", "sign": "nonnegative", "desc": "area"},
                "s": {"kind": "length", "sign": "positive", "desc": "side"}},
    "residual_terms": [{"s": "A"}, {"*": [{"n": -1}, {"^": [{"s": "s"}, {"n": 2}]}]}], "residual_bounded": [],
    "forms": {"A": [{"form": {"^": [{"s": "s"}, {"n": 2}]}, "terms": [], "bounded_terms": []}]}}])";

const char* kSquareProcedure = R"([{"key": "square_area_of_a_square", "name": "Area of a square of a square",
    "primary": "A", "topic": "area square area square",
    "inputs": [{"symbol": "s", "kind": "length", "type": "number", "meaning": "side of the square"}],
    "outputs": [{"symbol": "A", "kind": "area", "meaning": "the area of the square",
                 "expr": {"*": [{"s": "s"}, {"s": "s"}]}}],
    "equations": [{"lhs": {"s": "A"}, "rhs": {"*": [{"s": "s"}, {"s": "s"}]}}]}])";

TEST(RelationRoute, ACompleteRelationReadingDropsTheProcedureReadings) {
  // The procedure's words score it well above the relation (14.1 against
  // 8.9), and its reading is complete too.
  auto pack = route_pack(kSquareRelation, kSquareProcedure);
  Json outcome = read_question(pack, "What is the area of a square of a square with side 3 m?");
  EXPECT_EQ(member(outcome, "capability"), R"("square_relation")");
  EXPECT_EQ(member(outcome, "outcome"), R"("SOLVED")");
  EXPECT_EQ(member(outcome, "alternatives"), "<absent>");
}

TEST(RelationRoute, WordingRemarksMakeProcedureReadingsIncomplete) {
  auto pack = route_pack(kSquareRelation, kSquareProcedure);
  Json outcome = read_question(pack, "What is the area of a tiled square of a square with side 3 m?");
  EXPECT_EQ(member(outcome, "outcome"), R"("NEEDS_INPUT")");
  // The incomplete relation reading leaves the procedure reading in place.
  EXPECT_EQ(member(outcome, "capability"), R"("square_area_of_a_square")");
  EXPECT_NE(member(outcome, "message").find("the wording 'tiled' is not read by this reader"), std::string::npos);
}

TEST(RelationRoute, WithoutRelationsTheTermTablesAreNotRead) {
  auto pack = route_pack("[]", kSquareProcedure);
  Json plain = read_question(pack, "What is the area of a square of a square with side 3 m?");
  EXPECT_EQ(member(plain, "capability"), R"("square_area_of_a_square")");
  EXPECT_EQ(member(plain, "outcome"), R"("SOLVED")");
  Json tiled = read_question(pack, "What is the area of a tiled square of a square with side 3 m?");
  EXPECT_EQ(member(tiled, "message").find("is not read by this reader"), std::string::npos);
}

TEST(RelationRoute, ReadingsKeepRelations) {
  auto pack = route_pack(kSquareRelation, kSquareProcedure);
  std::vector<Reading> readings = {{"square_area_of_a_square", {}, {}, {}, {}, {}, 2, 0},
                                   {"square_relation", {}, {}, {}, {}, {}, 1, 0},
                                   {"square_relation", {}, {"s"}, {}, {}, {}, 0, 0}};
  readings_keep_relations(readings, pack->relations);
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_EQ(readings[0].key, "square_relation");
  EXPECT_EQ(readings[1].needs, std::vector<std::string>{"s"});
}

// A speed relation whose time a label names by "how long", beside a
// procedure the question's words do not read.
std::shared_ptr<const Pack> speed_pack(bool how_long_labelled = true) {
  const std::string how_long = how_long_labelled ? R"("how long": ["time", "plain"], )" : "";
  auto pack = pack_load(R"({"kinds": {"number": {"dim": [], "unit": "1"}, "length": {"dim": ["0", "1"], "unit": "m"},
      "time": {"dim": ["0", "0", "1"], "unit": "s"}, "speed": {"dim": ["0", "1", "-1"], "unit": "m/s"}},
    "labels": {)" + how_long +
                        R"("time": ["time", "plain"], "speed": ["speed", "plain"],
               "distance": ["length", "plain"]},
    "relations": [{"key": "speed", "name": "Speed", "equation": "v = d/t", "lhs": "v", "dimensions_consistent": true,
      "order": ["v", "d", "t"],
      "symbols": {"v": {"kind": "speed", "desc": "speed"}, "d": {"kind": "length", "desc": "distance travelled"},
                  "t": {"kind": "time", "sign": "positive", "desc": "travel time"}},
      "residual_terms": [{"s": "v"}, {"*": [{"n": -1}, {"s": "d"}, {"^": [{"s": "t"}, {"n": -1}]}]}],
      "residual_bounded": [],
      "forms": {"v": [{"form": {"*": [{"s": "d"}, {"^": [{"s": "t"}, {"n": -1}]}]}, "terms": [], "bounded_terms": []}],
                "d": [{"form": {"*": [{"s": "v"}, {"s": "t"}]}, "terms": [], "bounded_terms": []}],
                "t": [{"form": {"*": [{"s": "d"}, {"^": [{"s": "v"}, {"n": -1}]}]}, "terms": [], "bounded_terms": []}]}}],
    "procedures": )" + std::string(kSquareProcedure) +
                        "}");
  EXPECT_TRUE(pack) << (pack ? "" : pack.error());
  return std::make_shared<const Pack>(pack ? std::move(*pack) : Pack{});
}

// Only what nothing reads is refused as an operation no capability covers:
// the relation reads "how long" as its time, so the question is answered.
TEST(RelationRoute, AQuestionARelationReadsIsAnsweredWhateverItsAskedNoun) {
  Json outcome = read_question(speed_pack(), "How long does it take to travel 100 m at a speed of 5 m/s?");
  EXPECT_EQ(member(outcome, "outcome"), R"("SOLVED")");
  EXPECT_EQ(member(outcome, "capability"), R"("speed")");
  EXPECT_EQ(member(outcome, "target"), R"("t")");
  EXPECT_EQ(member(*outcome.find("answer"), "value"), "20.0");
  EXPECT_EQ(member(*outcome.find("answer"), "unit"), R"("s")");
}

// Without the label no relation reads the question and no procedure is a
// candidate: then, and only then, the asked operation is named as one no
// capability covers.
TEST(RelationRoute, AnOperationNoCapabilityCoversIsNamedWhenNothingReadsTheQuestion) {
  Json outcome = read_question(speed_pack(false), "How long does it take to travel 100 m at a speed of 5 m/s?");
  EXPECT_EQ(member(outcome, "outcome"), R"("OUT_OF_SCOPE")");
  EXPECT_EQ(
      member(outcome, "message"),
      R"("No capability of this model reads this question (the asked quantity is not named; 'long' is not an )"
      R"(operation any capability of this model covers). Search the capabilities, or use a documented example.")");
}

// ---- The term tables ----

TEST(TermTables, MissingOrIllTypedPartsReadAsEmpty) {
  for (const char* terms : {"null", "[]", R"({"context": {}, "kind_tags": [], "unsupported": "x"})"}) {
    TermTables tables = term_tables_read(*json_parse(terms));
    EXPECT_TRUE(tables.unsupported.empty() && tables.context.empty() && tables.kind_tags.empty()) << terms;
  }
  TermTables tables = term_tables_read(*json_parse(R"({
      "unsupported": ["a b", 3, "c"], "context": [{"phrase": "x"}, 5], "kind_tags": {"mass": "heavy", "time": 2},
      "role_default_tags": [1, "t"],
      "implied": [{"phrase": "p", "kind": "k", "value": "9.81", "unit": "m"}, {"value": 1e999}, {"value": 2.5}]})"));
  EXPECT_EQ(tables.unsupported, (std::vector<std::string>{"a b", "c"}));
  ASSERT_EQ(tables.context.size(), 2u);
  EXPECT_EQ(tables.context[0].tag, "");
  EXPECT_EQ(tables.context[1].phrase, "");
  ASSERT_EQ(tables.kind_tags.size(), 2u);
  EXPECT_EQ(tables.kind_tags[0].tag, "heavy");
  EXPECT_EQ(tables.kind_tags[1].tag, "");
  EXPECT_EQ(tables.role_default_tags, (std::vector<std::string>{"", "t"}));
  ASSERT_EQ(tables.implied.size(), 3u);
  EXPECT_EQ(tables.implied[0].role, "plain");
  EXPECT_TRUE(std::isnan(tables.implied[0].value));  // a string is no number
  EXPECT_TRUE(std::isnan(tables.implied[1].value));
  EXPECT_EQ(tables.implied[2].value, 2.5);
}

TEST(TermTables, PhrasesAreFoundWordByWord) {
  const std::vector<std::string> words = {"a", "stone", "in", "free", "fall", "is", "decelerating"};
  struct Case {
    const char* phrase;
    bool prefix;
    bool found;
  };
  const Case cases[] = {
      {"free fall", false, true},  {"Free_Fall", false, true}, {"free-fall", false, true}, {"fall is", false, true},
      {"fall free", false, false}, {"", false, false},         {"3 4", false, false},      {"deceler", false, false},
      {"deceler", true, true},     {"decel", true, false},  // five bytes: whole words only
      {"stone in", true, true},    {"stones", true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(phrase_occurs(symbol_words(c.phrase), words, c.prefix), c.found) << c.phrase;
  EXPECT_FALSE(phrase_occurs({"fall"}, {}, true));
}

TEST(TermTables, LabelsAreScannedByPhrase) {
  auto pack = pack_load(R"({"kinds": {}, "relations": [],
      "labels": {"speed": ["speed", "plain"], "final speed": ["speed", "final"], "odd": ["a", "b", "c"],
                 "half": ["x"], "bad": "speed", "numbered": ["speed", 5]}})");
  ASSERT_TRUE(pack);
  std::vector<LabelEntry> labels = labels_in_order(*pack);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].phrase, "final speed");
  EXPECT_EQ(labels[1].phrase, "numbered");
  EXPECT_EQ(labels[1].role, "");
  EXPECT_EQ(labels[2].phrase, "speed");
}

// ---- The question analysis ----

std::shared_ptr<const Pack> analysis_pack() {
  auto pack = pack_load(R"({"kinds": {"number": {"dim": [], "unit": "1"}, "mass": {"dim": ["1"], "unit": "kg"},
      "energy": {"dim": ["1", "2", "-2"], "unit": "J"}},
    "labels": {"energy": ["energy", "plain"], "kinetic energy": ["energy", "kinetic"],
               "motion energy": ["energy", "kinetic"], "average kinetic": ["energy", "average"], "mass": ["mass", "plain"]},
    "terms": {"kind_tags": {"mass": "massive", "number": "counted"}, "context": [{"phrase": "x"}],
              "role_default_tags": [7]},
    "relations": []})");
  EXPECT_TRUE(pack);
  return std::make_shared<const Pack>(pack ? std::move(*pack) : Pack{});
}

TEST(RelationAnalysis, StatedValuesAndTheirUnits) {
  auto pack = analysis_pack();
  const QuestionDocument question(
      read_question_tokens(ask_tokenize("What is x^2 where x is 3 and the mass is 2.5 kg?")));
  QuestionAnalysis a = analyse_question(*pack, *ask_index_get(pack), question);
  ASSERT_EQ(a.stated.size(), 2u);
  EXPECT_EQ(a.stated[0].text, "3");
  EXPECT_TRUE(dim_is_dimensionless(a.stated[0].dimension));
  EXPECT_EQ(a.stated[1].text, "2.5 kg");
  EXPECT_EQ(a.stated[1].dimension, pack->kinds.at("mass").dim);
  // The mass establishes its tag; a dimensionless value never does. The
  // context element without a tag establishes the empty tag, and the
  // ill-typed role tag (read as empty) is then found and remarked.
  EXPECT_TRUE(a.situations.contains("massive"));
  EXPECT_FALSE(a.situations.contains("counted"));
  EXPECT_EQ(doubt_texts(a.remarks),
            (std::vector<std::string>{"the wording sets which state a stated quantity belongs to"}));
}

TEST(RelationAnalysis, TheLongestLabelNamesTheAskedQuantity) {
  auto pack = analysis_pack();
  struct Case {
    const char* question;
    std::optional<std::string> role;
    std::vector<std::string> leftover;
  };
  const std::vector<Case> cases = {
      {"What is the kinetic energy?", "kinetic", {}},
      {"What is the energy?", "plain", {}},
      {"What is the rough kinetic energy?", "kinetic", {"rough"}},
      {"What is the kinetic motion energy?", "kinetic", {"kinetic"}},
      // Two labels of two words naming different quantities: neither.
      // The words of the first phrase in order are the label's words, tie or not.
      {"What is the average kinetic energy?", std::nullopt, {"energy"}},
      {"How heavy is it?", std::nullopt, {"heavy"}},
  };
  for (const Case& c : cases) {
    const QuestionDocument question(read_question_tokens(ask_tokenize(c.question)));
    QuestionAnalysis a = analyse_question(*pack, *ask_index_get(pack), question);
    EXPECT_EQ(a.label.role, c.role) << c.question;
    EXPECT_EQ(a.facts.leftover, c.leftover) << c.question;
  }
  const QuestionDocument how_heavy(read_question_tokens(ask_tokenize("How heavy is it?")));
  QuestionAnalysis how = analyse_question(*pack, *ask_index_get(pack), how_heavy);
  ASSERT_FALSE(how.asked_list.empty());
  EXPECT_EQ(how.asked_list.front(), "how");
}

// ---- Reading one relation ----

// Two energies of one relation, told apart only by their descriptions.
const char* kTwoEnergies = R"({"kinds": {"energy": {"dim": ["1", "2", "-2"], "unit": "J"},
    "mass": {"dim": ["1"], "unit": "kg"}, "length": {"dim": ["0", "1"], "unit": "m"}},
  "labels": {"energy": ["energy", "plain"], "height": ["length", "plain"], "start height": ["length", "start"],
             "mass": ["mass", "plain"]},
  "terms": {"context": [{"phrase": "at rest", "tag": "at_rest"}, {"phrase": "sliding", "tag": "sliding"}],
            "implied": [{"phrase": "at ground level", "kind": "length", "role": "plain", "value": 0, "unit": "m"},
                        {"phrase": "at ground level", "kind": "length", "role": "plain", "value": 0, "unit": "m"},
                        {"phrase": "far away", "kind": "length", "role": "plain", "value": "far", "unit": "m"}]},
  "relations": [{"key": "energies", "name": "Energies", "equation": "K + U = E", "lhs": "E",
    "requires": ["at_rest"], "excludes": ["sliding"], "dimensions_consistent": true, "order": ["K", "U", "m", "h", "h0"],
    "symbols": {"K": {"kind": "energy", "role": "kinetic", "desc": "kinetic energy of motion"},
                "U": {"kind": "energy", "role": "potential", "desc": "potential energy of position"},
                "m": {"kind": "mass", "desc": "mass of the body"},
                "h": {"kind": "length", "desc": "height above ground"},
                "h0": {"kind": "length", "role": "start", "desc": "starting height",
                       "default": {"value": 0, "unit": "m", "unless": ["at_rest"]}}},
    "residual_terms": [], "residual_bounded": [], "forms": {}}]})";

std::optional<Reading> read_energies(const std::string& question) {
  auto pack = pack_load(kTwoEnergies);
  EXPECT_TRUE(pack) << (pack ? "" : pack.error());
  auto shared = std::make_shared<const Pack>(std::move(*pack));
  const QuestionDocument read(read_question_tokens(ask_tokenize(question)));
  QuestionAnalysis a = analyse_question(*shared, *ask_index_get(shared), read);
  if (!a.label.kind) return std::nullopt;
  return read_relation(0, 1.5f, a, *shared, *ask_index_get(shared));
}

TEST(RelationReading, TheTargetAndItsDoubts) {
  // "energy" (plain) matches both energies; the asked words decide.
  auto motion = read_energies("A 2 kg body at rest is 3 m above ground. What is its motion energy?");
  ASSERT_TRUE(motion);
  EXPECT_EQ(motion->target, "K");
  EXPECT_EQ(motion->score, 1.5f);
  EXPECT_TRUE(motion->doubts.empty()) << doubt_text(motion->doubts.front());
  // No word tells them apart: no reading.
  EXPECT_FALSE(read_energies("A 2 kg body at rest is 3 m up. What is its energy?"));
  // An excluded situation: no reading.
  EXPECT_FALSE(read_energies("A 2 kg body sliding at rest is 3 m up. What is its motion energy?"));
  // A required situation that is not stated is a doubt, and an asked word
  // outside the target's words is another (only the first in byte order).
  auto doubted = read_energies("A 2 kg body is 3 m above ground. What is its average position energy?");
  ASSERT_TRUE(doubted);
  EXPECT_EQ(doubted->target, "U");
  EXPECT_EQ(doubt_texts(doubted->doubts),
            (std::vector<std::string>{"the situation 'at rest' is not stated",
                                      "the asked 'average' is not part of potential energy of "
                                      "position"}));
}

TEST(RelationReading, ValuesGoToTheirGivens) {
  auto two_lengths = read_energies("A 2 kg body at rest is 3 m above ground. What is its motion energy?");
  ASSERT_TRUE(two_lengths);
  ASSERT_EQ(two_lengths->inputs.size(), 2u);
  EXPECT_EQ(two_lengths->inputs[0].name, "m");
  EXPECT_EQ(std::get<std::string>(two_lengths->inputs[0].value), "2 kg");
  EXPECT_EQ(two_lengths->inputs[1].name, "h");  // "above ground" is h's description
  EXPECT_EQ(std::get<std::string>(two_lengths->inputs[1].value), "3 m");
  // U has no value and no default; h0's default is cancelled at rest.
  EXPECT_EQ(two_lengths->needs, (std::vector<std::string>{"U", "h0"}));

  // A value of a dimension no given has: no reading.
  EXPECT_FALSE(read_energies("A 2 kg body at rest moves for 3 s. What is its motion energy?"));
  // Two lengths with no words to tell them apart: one is left over.
  EXPECT_FALSE(read_energies("A 2 kg body at rest, 3 m and 4 m. What is its motion energy?"));
}

TEST(RelationReading, ImpliedValuesFillOnlyEmptyGivens) {
  auto implied = read_energies("A 2 kg body at rest is at ground level. What is its motion energy?");
  ASSERT_TRUE(implied);
  ASSERT_EQ(implied->inputs.size(), 2u);
  EXPECT_EQ(implied->inputs[1].name, "h");
  EXPECT_EQ(std::get<std::string>(implied->inputs[1].value), "0.0 m");
  // A stated height is never replaced; the second element finds no empty
  // plain length (h0's role differs).
  auto stated = read_energies("A 2 kg body at rest is 3 m above ground at ground level. What is its motion energy?");
  ASSERT_TRUE(stated);
  EXPECT_EQ(std::get<std::string>(stated->inputs[1].value), "3 m");
  // An implied value that is no finite number places nothing ("nan m" would
  // only be refused later, as if the user had typed it).
  auto far = read_energies("A 2 kg body at rest is far away. What is its motion energy?");
  ASSERT_TRUE(far);
  EXPECT_EQ(far->inputs.size(), 1u);
  EXPECT_EQ(far->needs, (std::vector<std::string>{"U", "h", "h0"}));
}

}  // namespace
}  // namespace qo

namespace qo {
namespace {

// Questions of the relation model damaged at random: each gets an outcome
// with a code and a message.
TEST(RelationQuestions, DamagedQuestionsGetAnOutcome) {
  const std::string questions[] = {
      "A 3 kg object moves at 4 m/s. What is its kinetic energy?",
      "A stone is dropped and falls for 3 s. What height does it fall?",
      "What is the weight of a 70 kg astronaut on the moon?",
  };
  const std::string damage = " -^/[],.?0123456789kgms°";
  uint64_t state = 3;
  auto next = [&state](uint64_t bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 33) % bound;
  };
  for (int round = 0; round < 400; ++round) {
    std::string text = questions[next(std::size(questions))];
    for (uint64_t edits = 1 + next(4); edits > 0; --edits) {
      size_t at = next(text.size());
      if (next(2) == 0) {
        text.erase(at, 1 + next(3));
      } else {
        text.insert(at, 1, damage[next(damage.size())]);
      }
    }
    Json outcome = read_question(relations_pack(), text);
    EXPECT_NE(outcome.find_string("outcome"), nullptr) << text;
    EXPECT_NE(outcome.find_string("message"), nullptr) << text;
  }
}

}  // namespace
}  // namespace qo
