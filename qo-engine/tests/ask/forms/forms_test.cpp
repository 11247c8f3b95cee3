// Compiling documented questions and matching questions against them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ask/forms/forms.h"
#include "ask/index/index.h"
#include "ask/tokens/tokens.h"

namespace qo {
namespace {

// Wraps form JSON in a minimal pack, compiles it, and checks two things: which inputs of a
// documented question become slots read from a new question and which stay fixed values, and what
// inputs a reworded question then yields. The compile tests go from load_pack through compile_one
// to describe_bindings. The match tests send a question through match_text, which tokenizes it,
// trims filler and matches what is left. Both sides are flattened to short strings, so a table row
// can state a whole result. A failed load is reported and gives an empty pack.
Pack load_pack(const std::string& forms) {
  auto pack = pack_load(R"({"kinds": {}, "relations": [], "procedures": [], "forms": )" + forms + "}");
  EXPECT_TRUE(pack.has_value()) << (pack ? "" : pack.error());
  return pack ? std::move(*pack) : Pack{};
}

// The pack is local and gone by the time the caller uses the result, so the tests rely on a
// CompiledForm holding its own data rather than pointing into the pack.
std::optional<CompiledForm> compile_one(const std::string& form) {
  Pack pack = load_pack("[" + form + "]");
  return compile_form(pack, pack.forms.at(0));
}

// "name=slot@position" for slots, "name=json" for fixed bindings.
std::string describe_slot(const FormSlot& slot) {
  // One overload stands for one kind of slot, with no catch-all, so a new kind added to FormSlot
  // does not compile here until it is given a name.
  struct Namer {
    std::string operator()(const SlotNumber& s) const { return s.integer ? "int" : "num"; }
    std::string operator()(const SlotPercent&) const { return "percent"; }
    // A quantity in kg is written "qty(kg)", or "qty(kg,neg)" when its sign is to be turned round.
    std::string operator()(const SlotQuantity& s) const { return "qty(" + s.unit + (s.negated ? ",neg)" : ")"); }
    std::string operator()(const SlotConvertedNumber& s) const { return "conv(" + s.unit + ")"; }
    std::string operator()(const SlotListElement& s) const {
      return "elem" + std::to_string(s.index) + (s.integer ? "i" : "");
    }
    std::string operator()(const SlotList&) const { return "list"; }
    std::string operator()(const SlotListText& s) const { return s.bracketed ? "ltext[]" : "ltext"; }
  };
  return std::visit(Namer{}, slot);
}

std::vector<std::string> describe_bindings(const CompiledForm& form) {
  std::vector<std::string> out;
  for (const FormBinding& b : form.bindings) {
    // A binding holds either a slot with its token position or a fixed Json value; "@" in the
    // result therefore marks an input that is read from the question.
    if (const auto* placed = std::get_if<PlacedSlot>(&b.value)) {
      out.push_back(b.name + "=" + describe_slot(placed->slot) + "@" + std::to_string(placed->position));
    } else {
      out.push_back(b.name + "=" + json_write(std::get<Json>(b.value)));
    }
  }
  return out;
}

// "name=i:3", "name=d:5.0", "name=t:5 kg", "name=j:[1,2]".
std::vector<std::string> describe_inputs(const std::vector<NamedInput>& inputs) {
  std::vector<std::string> out;
  for (const NamedInput& input : inputs) {
    // The tag keeps the type visible: an integer 5 and a double 5.0 are different results here,
    // and the text "7" would differ from the number 7. Text is written without quotes, anything
    // else as JSON.
    const char* tag = std::holds_alternative<int64_t>(input.value)       ? "i:"
                      : std::holds_alternative<double>(input.value)      ? "d:"
                      : std::holds_alternative<std::string>(input.value) ? "t:"
                                                                         : "j:";
    Json json = ask_input_to_json(input.value);
    out.push_back(input.name + "=" + tag + (json.is_string() ? json.text() : json_write(json)));
  }
  return out;
}

// The positions in a compiled form count from the first token after the filler, so the question
// has to be trimmed the same way before matching. The span points into the local tokens, which
// live until the inputs have been described.
std::optional<std::vector<std::string>> match_text(const CompiledForm& form, const std::string& question) {
  auto tokens = ask_tokenize(question);
  auto [start, end] = form_trim_filler(tokens);
  auto inputs = match_form(form, std::span<const Token>(tokens).subspan(start, end - start));
  if (!inputs) return std::nullopt;
  return describe_inputs(*inputs);
}

using V = std::vector<std::string>;

// The result is a half-open range of tokens. "Find the percent change from 80 to 100." has nine
// tokens; two leading words and the full stop go, which gives 2 to 8. A filler word with no token
// after it is kept ("find" gives 0 to 1), while filler followed by nothing but punctuation leaves
// an empty range ("the ?" gives 1 to 1). In ". Solve x." the leading stop is not filler and so
// shields "Solve".
TEST(FormFiller, LeadingPhrasesAndClosingPunctuation) {
  struct Case {
    const char* text;
    size_t start, end;
  } cases[] = {
      {"the ?", 1, 1},
      {"find", 0, 1},
      {"Find the percent change from 80 to 100.", 2, 8},
      {"Please can you tell me the sum?!", 6, 7},
      {"can u find 15% of 80", 3, 7},
      {"What's 2 + 2", 1, 4},
      {"whats 2 + 2", 1, 4},
      {"what's", 0, 1},
      {"What is the the area", 4, 5},
      {". Solve x.", 0, 3},
      // Any word of politeness is filler, with the comma after it.
      {"kindly find 15% of 80", 2, 6},
      {"please, what is 15% of 80?", 4, 8},
      {"pls", 0, 1},
      {"thanks, ?", 2, 2},
  };
  for (const auto& c : cases) {
    auto tokens = ask_tokenize(c.text);
    EXPECT_EQ(form_trim_filler(tokens), std::make_pair(c.start, c.end)) << c.text;
  }
}

// One check varies a and the other varies b. No check varies c or rel, so these two must stay
// fixed at 7.0 and "<" even though both appear in the wording.
const char* const kAbsForm = R"({"q": "Solve |2x + 3| < 7.", "outcome": "SOLVED", "key": "abs_ineq",
    "inputs": {"a": 2, "b": 3, "c": 7.0, "rel": "<"},
    "checks": [{"q": "Solve |3x + 3| < 7.", "inputs": {"a": 3, "b": 3, "c": 7.0, "rel": "<"}},
               {"q": "Solve |2x + 4| < 7.", "inputs": {"a": 2, "b": 4, "c": 7.0, "rel": "<"}}]})";

// Without a "checks" member, a number found at one place becomes a slot. Once the member is there,
// even as an empty list, a slot needs a check that changes its number, so "checks": [] leaves
// everything fixed. An input equal to two tokens stays fixed, as 2 does in "2x + 2". The value may
// be derived from the token: 3% gives 0.03 and 3 km gives 3000. An input written 2.0 makes a "num"
// slot, one written 2 an "int" slot.
TEST(FormCompile, SlotsConfirmedByChecks) {
  struct Case {
    std::string form;
    V bindings;
    // Counted after trimming: "Solve |2x + 3| < 7." has 9, without its full stop. A bracketed list
    // is one token, so "(1, 2)" takes a single position.
    size_t tokens;
  } cases[] = {
      {kAbsForm, {"a=int@2", "b=int@5", "c=7.0", "rel=\"<\""}, 9},
      {R"({"q": "Solve |2x + 3| < 7.", "outcome": "SOLVED", "key": "k",
           "inputs": {"a": 2.0, "b": 3, "c": 7.0}})",
       {"a=num@2", "b=int@5", "c=num@8"},
       9},
      {R"({"q": "Solve |2x + 3| < 7.", "outcome": "SOLVED", "key": "k",
           "inputs": {"a": 2.0, "b": 3, "c": 7.0}, "checks": []})",
       {"a=2.0", "b=3", "c=7.0"},
       9},
      {R"({"q": "What is 15% of 80?", "outcome": "SOLVED", "key": "pct", "inputs": {"p": 15, "x": 80}})",
       {"p=int@0", "x=int@3"},
       4},
      {R"({"q": "A population of 500 grows continuously at 3% per year. Find the population after 10 years.",
           "outcome": "SOLVED", "key": "growth", "inputs": {"p0": 500, "k": 0.03, "t": 10},
           "checks": [{"q": "A population of 500 grows continuously at 4% per year. Find the population after 10 years.",
                       "inputs": {"p0": 500, "k": 0.04, "t": 10}}]})",
       {"p0=500", "k=percent@7", "t=10"},
       18},
      {R"({"q": "Find the distance from the point (1, 2) to the line 3x + 4y - 5 = 0.", "outcome": "SOLVED",
           "key": "dist", "inputs": {"a": 3, "b": 4, "c": -5, "x0": 1, "y0": 2},
           "checks": [{"q": "Find the distance from the point (2, 2) to the line 3x + 4y - 5 = 0.",
                       "inputs": {"a": 3, "b": 4, "c": -5, "x0": 2, "y0": 2}},
                      {"q": "Find the distance from the point (1, 3) to the line 3x + 4y - 5 = 0.",
                       "inputs": {"a": 3, "b": 4, "c": -5, "x0": 1, "y0": 3}},
                      {"q": "Find the distance from the point (1, 2) to the line 4x + 4y - 5 = 0.",
                       "inputs": {"a": 4, "b": 4, "c": -5, "x0": 1, "y0": 2}},
                      {"q": "Find the distance from the point (1, 2) to the line 3x + 5y - 5 = 0.",
                       "inputs": {"a": 3, "b": 5, "c": -5, "x0": 1, "y0": 2}},
                      {"q": "Find the distance from the point (1, 2) to the line 3x + 4y - 6 = 0.",
                       "inputs": {"a": 3, "b": 4, "c": -6, "x0": 1, "y0": 2}}]})",
       {"a=int@8", "b=int@11", "c=-5", "x0=1", "y0=2"},
       17},
      // A number right after "^" is neither a candidate nor a rival.
      {R"({"q": "Solve x^2 + 2x = 0", "outcome": "SOLVED", "key": "k", "inputs": {"b": 2}})", {"b=int@5"}, 9},
      {R"({"q": "Solve 2x + 2 = 0", "outcome": "SOLVED", "key": "k", "inputs": {"b": 2}})", {"b=2"}, 7},
      // One token carrying two inputs makes neither a slot.
      {R"({"q": "Square 4", "outcome": "SOLVED", "key": "k", "inputs": {"x": 4, "y": 4}})", {"x=4", "y=4"}, 2},
      {R"({"q": "Drive 3 km at 60 km/h", "outcome": "SOLVED", "key": "k", "inputs": {"d": 3000, "v": "60 km/h"}})",
       {"d=conv(km)@1", "v=qty(km/h)@4"},
       8},
      {R"j({"q": "Sum [1, 2, 3] and (4, 5)", "outcome": "SOLVED", "key": "k",
           "inputs": {"xs": [1, 2, 3], "ys": "[4, 5]", "zs": "1, 2, 3"}})j",
       {"xs=[1,2,3]", "ys=ltext[]@3", "zs=\"1, 2, 3\""},
       4},
      {R"j({"q": "Sum (1, 2, 3)", "outcome": "SOLVED", "key": "k", "inputs": {"zs": "1, 2, 3"}})j", {"zs=ltext@1"}, 2},
      {R"({"q": "Nothing to do.", "outcome": "INVALID_INPUT", "key": "k", "inputs": {"x": 1}})", {}, 3},
  };
  for (const auto& c : cases) {
    auto form = compile_one(c.form);
    ASSERT_TRUE(form) << c.form;
    EXPECT_EQ(describe_bindings(*form), c.bindings) << c.form;
    EXPECT_EQ(form->tokens.size(), c.tokens) << c.form;
    // There is one flag for each token, in step with the tokens, whatever the form.
    EXPECT_EQ(form->exact.size(), form->tokens.size());
  }
}

// The fifth check agrees with a (9 in the question, 9 in the inputs), yet a stays fixed: the
// fourth has already contradicted it with 7 against 8, and later agreement does not undo that. No
// usable check varies c.
TEST(FormCompile, ChecksThatConfirmOrRefute) {
  // The first check changes two numbers and the second adds a token: both
  // are ignored; the third confirms b; the fourth contradicts a.
  auto form = compile_one(R"({"q": "Solve 2x + 3 = 11", "outcome": "SOLVED", "key": "k",
      "inputs": {"a": 2, "b": 3, "c": 11},
      "checks": [{"q": "Solve 5x + 6 = 11", "inputs": {"a": 5, "b": 6, "c": 11}},
                 {"q": "Solve 2x + 3 = 11 now", "inputs": {"a": 2, "b": 3, "c": 11}},
                 {"q": "Solve 2x + 4 = 11", "inputs": {"a": 2, "b": 4, "c": 11}},
                 {"q": "Solve 7x + 3 = 11", "inputs": {"a": 8, "b": 3, "c": 11}},
                 {"q": "Solve 9x + 3 = 11", "inputs": {"a": 9, "b": 3, "c": 11}}]})");
  ASSERT_TRUE(form);
  EXPECT_EQ(describe_bindings(*form), (V{"a=2", "b=int@4", "c=11"}));
}

// The 32 malformed checks use up the allowance although they confirm nothing, so the 33rd, which
// would turn x into a slot, is not read and x stays fixed at 4.
TEST(FormCompile, OnlyThirtyTwoChecksCount) {
  std::string checks;
  for (int i = 0; i < 32; ++i) checks += R"({"q": "malformed"},)";
  auto form = compile_one(R"({"q": "Double 4", "outcome": "SOLVED", "key": "k", "inputs": {"x": 4},
      "checks": [)" + checks +
                          R"({"q": "Double 5", "inputs": {"x": 5}}]})");
  ASSERT_TRUE(form);
  EXPECT_EQ(describe_bindings(*form), (V{"x=4"}));
}

// A form is dropped when its question is no text, when a solved form has a missing or empty key,
// or when its inputs are not an object.
TEST(FormCompile, FormsLeftOut) {
  const char* cases[] = {
      R"({"q": 3, "outcome": "SOLVED", "key": "k", "inputs": {}})",
      R"({"q": "x", "outcome": "SOLVED", "inputs": {}})",
      R"({"q": "x", "outcome": "SOLVED", "key": "", "inputs": {}})",
      R"({"q": "x", "outcome": "SOLVED", "key": "k", "inputs": []})",
  };
  for (const char* form : cases) EXPECT_FALSE(compile_one(form)) << form;
  // A form with another outcome than SOLVED compiles without inputs, and its key and target are
  // ignored even when given.
  auto keyless = compile_one(R"({"q": "Why?", "outcome": "INVALID_INPUT", "key": "k", "target": "t"})");
  ASSERT_TRUE(keyless);
  EXPECT_EQ(keyless->key, "");
  EXPECT_EQ(keyless->outcome, "INVALID_INPUT");
  EXPECT_FALSE(keyless->target);
  // An empty target is still a target: it must come back as an empty text, not as none.
  auto targeted = compile_one(R"({"q": "x", "outcome": "SOLVED", "key": "k", "inputs": {}, "target": ""})");
  ASSERT_TRUE(targeted && targeted->target);
  EXPECT_EQ(*targeted->target, "");
}

// Outside the slots a question must repeat the documented tokens. The first letter of "Solve" may
// change case, but "SOLVE" and the variable "X" are refused. A fixed number is compared as
// written, so "7.0" does not match "7". An integer slot refuses 2.5 and 1e16. Units must be
// spelled as documented, so "KM" fails. A converted number comes back as a double, 5 km as 5000.0.
// A list may be empty but not nested, and its text is rewritten with square brackets and even
// spacing.
TEST(FormMatch, QuestionsOfTheDocumentedWording) {
  auto abs_form = compile_one(kAbsForm);
  auto unit_form = compile_one(
      R"({"q": "Drive 3 km at 60 km/h", "outcome": "SOLVED", "key": "k", "inputs": {"d": 3000, "v": "60 km/h"}})");
  auto list_form = compile_one(R"j({"q": "Sum [1, 2, 3] and (4, 5)", "outcome": "SOLVED", "key": "k",
      "inputs": {"xs": [1, 2, 3], "ys": "[4, 5]"}})j");
  auto pct_form = compile_one(R"({"q": "Grow 500 at 3% a year", "outcome": "SOLVED", "key": "g",
      "inputs": {"k": 0.03}})");
  // The table below takes the address of each form's value, so all four must have compiled first.
  ASSERT_TRUE(abs_form && unit_form && list_form && pct_form);
  struct Case {
    const CompiledForm* form;
    const char* question;
    std::optional<V> inputs;
  } cases[] = {
      {&*abs_form, "solve |5x + 1| < 7.", V{"a=i:5", "b=i:1", "c=d:7.0", "rel=t:<"}},
      {&*abs_form, "Please solve |5x + 1| < 7?", V{"a=i:5", "b=i:1", "c=d:7.0", "rel=t:<"}},
      {&*abs_form, "solve |5x + 1| < 9.", std::nullopt},
      {&*abs_form, "Solve |5X + 1| < 7.", std::nullopt},
      {&*abs_form, "SOLVE |5x + 1| < 7.", std::nullopt},
      {&*abs_form, "Solve |5x + 1| <= 7.", std::nullopt},
      {&*abs_form, "Solve |2.5x + 1| < 7.", std::nullopt},
      {&*abs_form, "Solve |1e16 x + 1| < 7.", std::nullopt},
      {&*abs_form, "Solve |5x + 1| < 7.0", std::nullopt},
      {&*abs_form, "Solve |5x + 1| < 7 now", std::nullopt},
      {&*abs_form, "Solve |x + 1| < 7", std::nullopt},
      {&*unit_form, "Drive 5 km at 30 km/h", V{"d=d:5000.0", "v=t:30 km/h"}},
      {&*unit_form, "Drive 5 m at 30 km/h", std::nullopt},
      {&*unit_form, "Drive 5 KM at 30 km/h", std::nullopt},
      {&*list_form, "Sum [4, 5] and [1,2]", V{"xs=j:[4,5]", "ys=t:[1,2]"}},
      {&*list_form, "Sum [] and (7, 8, 9)", V{"xs=j:[]", "ys=t:[7, 8, 9]"}},
      {&*list_form, "Sum [[4, 5]] and (4, 5)", std::nullopt},
      {&*pct_form, "Grow 500 at 12% a year", V{"k=d:0.12"}},
  };
  for (const auto& c : cases) EXPECT_EQ(match_text(*c.form, c.question), c.inputs) << c.question;
}

// The index compares first the word that tells a form from the others of
// its length; each of its forms still matches exactly the questions the
// form compiled alone matches, whatever word that is, and never by a list
// (its spaces do not count) or a slot's token.
TEST(FormMatch, IndexFormsMatchAsTheFormAlone) {
  // The forms fall into two groups of equal length, seven tokens and four. The two "Sum" forms
  // differ in nothing but their nested list, so no word tells them apart.
  const std::vector<std::string> forms = {
      R"({"q": "Area of a circle of radius 3", "outcome": "SOLVED", "key": "circle", "inputs": {"r": 3}})",
      R"({"q": "Area of a square of side 3", "outcome": "SOLVED", "key": "square", "inputs": {"s": 3}})",
      R"({"q": "Volume of a cube of side 3", "outcome": "SOLVED", "key": "cube", "inputs": {"s": 3}})",
      R"j({"q": "Sum [1, 2] and [[4,5],[6]]", "outcome": "SOLVED", "key": "sum", "inputs": {"xs": [1, 2]}})j",
      R"j({"q": "Sum [1, 2] and [[6,7],[8]]", "outcome": "SOLVED", "key": "sum", "inputs": {"xs": [1, 2]}})j",
      R"({"q": "Radius 9 circle area", "outcome": "SOLVED", "key": "circle", "inputs": {"r": 9}})",
      R"({"q": "Radius 3 sphere volume", "outcome": "SOLVED", "key": "sphere", "inputs": {"r": 3}})",
  };
  std::string list = "[";
  // A list longer than its opening bracket already holds a form, so a comma is needed before the
  // next.
  for (const std::string& form : forms) list += (list.size() > 1 ? ", " : "") + form;
  const Pack pack = load_pack(list + "]");
  const AskIndex index = ask_index_build(pack);
  // Equal counts mean no form was left out, so the same number picks the same form in both lists
  // below.
  ASSERT_EQ(index.forms().size(), forms.size());
  const char* questions[] = {"Area of a circle of radius 5",
                             "Area of a square of side 5",
                             "area of a Square of side 5",
                             "Volume of a cube of side 2",
                             "Volume of a square of side 2",
                             "Area of a cube of side 2",
                             "Sum [7, 8] and [ [4, 5] , [6] ]",
                             "Sum [7, 8] and [[6, 7], [8]]",
                             "Sum [7, 8] and [[4,5],[7]]",
                             "Sum [7, 8] or [[4,5],[6]]",
                             "Radius 5 circle area",
                             "Radius 5 sphere volume",
                             "Radius 9 sphere area"};
  for (size_t f = 0; f < forms.size(); ++f) {
    const CompiledForm& indexed = index.forms()[f];
    EXPECT_LT(indexed.telling_position, indexed.tokens.size()) << forms[f];
    const std::optional<CompiledForm> alone = compile_one(forms[f]);
    ASSERT_TRUE(alone.has_value());
    // Two failures to match also count as equal here, so the checks after the loop make sure that
    // some questions really do match.
    for (const char* q : questions) EXPECT_EQ(match_text(indexed, q), match_text(*alone, q)) << forms[f] << " / " << q;
  }
  EXPECT_TRUE(match_text(index.forms()[3], "Sum [7, 8] and [ [4, 5] , [6] ]").has_value());
  EXPECT_TRUE(match_text(index.forms()[1], "area of a Square of side 5").has_value());
  EXPECT_TRUE(match_text(index.forms()[5], "Radius 5 circle area").has_value());
}

// Builds forms without compiling them, to reach slots by position and setting alone. The text is
// not trimmed here, so it must have no filler at its start and no closing punctuation, or its
// positions would not line up with the trimmed question.
TEST(FormMatch, SlotsBuiltByHand) {
  auto tokens_of = [](const char* text) { return ask_tokenize(text); };
  auto form_of = [&](const char* text, std::vector<FormBinding> bindings) {
    auto tokens = tokens_of(text);
    // The size is taken before the tokens are moved: the braces below are evaluated from left to
    // right, so asking there would read a vector already moved from.
    size_t n = tokens.size();
    return CompiledForm{std::move(tokens), std::vector<bool>(n, false), "SOLVED", "k", std::move(bindings), {}};
  };
  auto quantity = form_of("Lift 5", {{"m", PlacedSlot{SlotQuantity{"kg", false}, 1}}});
  // The sign is turned round, not merely added: "5" and "+5" give "-5 kg", and "-5" gives "5 kg".
  auto negated = form_of("Lift 5", {{"m", PlacedSlot{SlotQuantity{"kg", true}, 1}}});
  // Elements count from zero, so 1 is the second item. The other items must still be as
  // documented: [3, 10] gives 10, while [4, 10] is refused, as are a third item, a nested list
  // and, for an integer element, 2.5.
  auto element = form_of("Point [3, 4]", {{"y", PlacedSlot{SlotListElement{1, true}, 1}}});
  auto whole_list = form_of("Mean of [1, 2, 3]", {{"xs", PlacedSlot{SlotList{}, 2}}});
  // The flag decides whether the text given back has square brackets: (4, 5) gives "4, 5" here and
  // "[4, 5]" for the form below.
  auto text_list = form_of("Mean of (1, 2, 3)", {{"xs", PlacedSlot{SlotListText{false}, 2}}});
  auto bracketed = form_of("Mean of (1, 2, 3)", {{"xs", PlacedSlot{SlotListText{true}, 2}}});
  struct Case {
    const CompiledForm* form;
    const char* question;
    std::optional<V> inputs;
  } cases[] = {
      {&quantity, "Lift 5", V{"m=t:5 kg"}},
      {&negated, "Lift 5", V{"m=t:-5 kg"}},
      {&negated, "Lift +5", V{"m=t:-5 kg"}},
      {&negated, "Lift -5", V{"m=t:5 kg"}},
      {&element, "Point [3, 10]", V{"y=i:10"}},
      {&element, "Point [3,10]", V{"y=i:10"}},
      {&element, "Point [4, 10]", std::nullopt},
      {&element, "Point [3, 10, 1]", std::nullopt},
      {&element, "Point [3, [1]]", std::nullopt},
      {&element, "Point [3, 2.5]", std::nullopt},
      {&whole_list, "Mean of [4, 5]", V{"xs=j:[4,5]"}},
      {&whole_list, "Mean of [[4, 5]]", std::nullopt},
      {&text_list, "Mean of (4, 5)", V{"xs=t:4, 5"}},
      {&bracketed, "Mean of (4, 5)", V{"xs=t:[4, 5]"}},
  };
  for (const auto& c : cases) EXPECT_EQ(match_text(*c.form, c.question), c.inputs) << c.question;
}

}  // namespace
}  // namespace qo
