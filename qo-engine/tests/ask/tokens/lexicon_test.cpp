// The reader's lexicon: the classes the content-word reader once kept as
// fixed tables hold their words, no more and no fewer; a word is found as
// written, or by its inflection, never by a stem it shares with a longer
// word; the words a step looks for make no word known by themselves; and a
// step that looks for a kind of word finds no word of the kind beside it.
#include "ask/tokens/lexicon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/expressions/expression_parse.h"
#include "ask/tokens/tokens.h"

namespace qo {
namespace {

using Words = std::vector<std::string_view>;

Words words_of_class(WordClass c) {
  Words words;
  for (const LexiconWord& w : lexicon()) {
    if (w.classes.has(c)) words.push_back(w.word);
  }
  return words;
}

Words sorted(Words words) {
  std::sort(words.begin(), words.end());
  return words;
}

TEST(Lexicon, FixedClassesKeepTheirWords) {
  struct Case {
    const char* name;
    WordClass c;
    Words words;
  } cases[] = {
      {"question verbs",
       WordClass::QuestionVerb,
       {"how", "what", "find", "give", "which", "state", "obtain", "compute", "express", "predict", "estimate",
        "evaluate", "calculate", "determine"}},
      {"leading skip words",
       WordClass::LeadingSkip,
       {"a",        "is",        "an",        "be",          "are",           "was",    "the",    "its",
        "new",      "were",      "this",      "that",        "will",          "much",   "many",   "their",
        "these",    "would",     "value",     "exact",       "total",         "values", "needed", "required",
        "expected", "resulting", "numerical", "approximate", "corresponding", "all",    "both",   "every"}},
      {"qualifier openers", WordClass::QualifierOpener, {"of", "in", "for", "about", "around"}},
      {"qualifier skip words",
       WordClass::QualifierSkip,
       {"a", "an", "of", "the", "its", "for", "this", "each", "these", "their"}},
      {"data nouns",
       WordClass::DataNoun,
       {"set",    "data",   "list",    "item",    "value",     "given",      "score",       "point",      "these",
        "those",  "above",  "below",   "entry",   "group",     "sample",     "number",      "series",     "result",
        "figure", "record", "dataset", "reading", "following", "collection", "observation", "measurement"}},
      {"filler words",
       WordClass::Filler,
       {"given", "with",    "when",  "if",    "where",  "using",  "that",   "which", "whose", "assuming",
        "for",   "from",    "of",    "in",    "at",     "to",     "by",     "on",    "after", "before",
        "under", "between", "while", "as",    "than",   "and",    "or",     "is",    "are",   "was",
        "were",  "be",      "will",  "does",  "do",     "would",  "should", "can",   "could", "must",
        "has",   "have",    "had",   "about", "around", "over",   "across", "along", "among", "within",
        "per",   "versus",  "vs",    "into",  "onto",   "through"}},
      {"statement openers",
       WordClass::StatementOpener,
       {"verify",   "check",  "show", "prove", "decide", "test",  "confirm", "is",    "are",     "does",
        "do",       "can",    "will", "would", "should", "could", "if",      "given", "suppose", "assume",
        "consider", "let",    "use",  "using", "with",   "for",   "in",      "a",     "an",      "there",
        "we",       "i",      "you",  "they",  "it",     "here",  "this",    "that",  "these",   "those",
        "imagine",  "assess", "tell", "say",   "on",     "at",    "after",   "when",  "two",     "three"}},
      {"operation words",
       WordClass::Operation,
       {"divided",  "divide",     "ratio",     "times",       "plus",       "minus",    "multiplied", "multiply",
        "product",  "squared",    "square",    "root",        "twice",      "double",   "triple",     "half",
        "adding",   "add",        "subtract",  "subtracting", "difference", "quotient", "reciprocal", "inverse",
        "percent",  "percentage", "fraction",  "proportion",  "total",      "combined", "sqrt",       "cube",
        "cubed",    "doubled",    "tripled",   "quadruple",   "quadrupled", "halved",   "tenfold",    "negative",
        "opposite", "absolute",   "factorial", "power"}},
      {"stop words",
       WordClass::StopWord,
       {"a",     "an",     "the",     "of",        "in",        "on",      "at",       "to",     "for",      "and",
        "or",    "is",     "are",     "was",       "were",      "be",      "been",     "by",     "with",     "from",
        "as",    "that",   "this",    "these",     "those",     "it",      "its",      "what",   "which",    "who",
        "whom",  "find",   "compute", "calculate", "determine", "given",   "give",     "using",  "use",      "how",
        "does",  "do",     "if",      "when",      "where",     "there",   "then",     "than",   "into",     "per",
        "has",   "have",   "had",     "will",      "would",     "can",     "could",    "should", "must",     "we",
        "you",   "your",   "our",     "i",         "me",        "my",      "they",     "their",  "he",       "she",
        "his",   "her",    "them",    "so",        "such",      "each",    "any",      "all",    "some",     "about",
        "after", "before", "over",    "under",     "between",   "through", "during",   "out",    "up",       "down",
        "off",   "not",    "no",      "only",      "also",      "very",    "just",     "please", "evaluate", "obtain",
        "get",   "whats",  "what's",  "let",       "suppose",   "assume",  "consider", "value",  "result",   "answer"}},
  };
  for (const Case& c : cases) EXPECT_EQ(words_of_class(c.c), sorted(c.words)) << c.name;
}

TEST(Lexicon, AWordIsFoundAsWrittenOrByItsInflectionNeverByALongerWordsStem) {
  struct Case {
    std::string_view word;
    WordClass c;
    bool as_written;
    bool by_inflection;
  } cases[] = {
      {"decay", WordClass::Decrease, true, true},
      {"decays", WordClass::Decrease, false, true},
      {"squared", WordClass::Operation, true, true},
      {"factor", WordClass::TaskVerb, true, true},
      {"factorial", WordClass::TaskVerb, false, false},
      {"factorial", WordClass::Operation, true, true},
      {"rounds", WordClass::Rounding, true, true},
      {"roundly", WordClass::Rounding, false, true},
      {"Round", WordClass::Rounding, false, false},
      // A consonant doubled before the ending.
      {"running", WordClass::StoryVerb, false, true},
      {"spinning", WordClass::Story, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(word_has_class(c.word, c.c), c.as_written) << c.word;
    EXPECT_EQ(lexicon_word_classes(c.word).has(c.c), c.by_inflection) << c.word;
  }
  for (std::string_view word : {"negated", "", "zeta", "decayz"}) {
    EXPECT_TRUE(lexicon_classes(word).empty()) << word;
    EXPECT_TRUE(lexicon_word_classes(word).empty()) << word;
  }
}

// A verb's form in "-ing" is told by its inflection alone, whether or not
// a table holds the verb: a vowel before the "ing", as every verb has, and
// no row of the lexicon for the word as written, which says what it is.
TEST(Lexicon, AVerbsFormInIngHasAVowelBeforeItsEndingAndNoRowOfItsOwn) {
  struct Case {
    std::string_view word;
    bool verb_form;
  } cases[] = {
      {"braking", true}, {"skidding", true},  {"flowing", true},  {"accelerating", true}, {"flying", true},
      {"bowling", true}, {"string", false},   {"spring", false},  {"ring", false},        {"thing", false},
      {"bring", false},  {"building", false}, {"heating", false}, {"following", false},   {"braked", false},
      {"ing", false},    {"brakings", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_ing_verb_form(c.word), c.verb_form) << c.word;
}

TEST(Lexicon, ALemmaUndoesAConsonantDoubledBeforeItsEnding) {
  struct Case {
    std::string_view word;
    std::string_view lemma;
    bool found;
  } cases[] = {
      {"skidding", "skid", true}, {"stopped", "stop", true}, {"running", "run", true},
      {"freeing", "fre", false},  {"sawwing", "saw", false}, {"dressing", "dress", true},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lemmas = word_lemmas(c.word);
    EXPECT_EQ(std::find(lemmas.begin(), lemmas.end(), c.lemma) != lemmas.end(), c.found) << c.word;
  }
}

// Every word of every length is found by its own bytes, wherever they
// stand, and a word that differs from it by its last byte, by one byte
// more or by a byte less is found only as the word it is; asked twice over
// the whole lexicon, so that the words a thread looked up last answer as
// the table does.
TEST(Lexicon, EveryWordIsFoundByItsBytesAndNoWordByAnother) {
  auto expected = [&](const std::string& text) {
    auto it = std::find_if(lexicon().begin(), lexicon().end(), [&](const LexiconWord& w) { return w.word == text; });
    return it == lexicon().end() ? WordClasses() : it->classes;
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const LexiconWord& w : lexicon()) {
      // A copy on the heap, so that no byte past the word is read unseen.
      const std::string word(w.word);
      EXPECT_TRUE(lexicon_classes(word) == w.classes) << word;
      for (std::string other : {word.substr(0, word.size() - 1), word + "s", word + std::string(1, '\0')}) {
        EXPECT_TRUE(lexicon_classes(other) == expected(other)) << other;
      }
      std::string changed = word;
      changed.back() = changed.back() == 'q' ? 'z' : 'q';
      EXPECT_TRUE(lexicon_classes(changed) == expected(changed)) << changed;
    }
  }
  EXPECT_TRUE(lexicon_classes("abcdefghijklmnopq").empty());
}

TEST(Lexicon, AWordOfAFormClassStandsForItsForm) {
  struct Case {
    std::string_view word;
    WordClass c;
    std::string_view form;
  } cases[] = {
      {"foci", WordClass::IrregularPlural, "focus"},
      {"vertices", WordClass::IrregularPlural, "vertex"},
      {"focus", WordClass::IrregularPlural, ""},
      {"foci", WordClass::OtherSpelling, ""},
      {"center", WordClass::OtherSpelling, "centre"},
      {"centre", WordClass::OtherSpelling, "center"},
      {"annually", WordClass::Rate, "year"},
      {"hourly", WordClass::Rate, "hour"},
      {"deg", WordClass::AngleUnit, "degree"},
      {"radians", WordClass::AngleUnit, "radian"},
      {"quotient", WordClass::Arithmetic, "divide"},
      {"added", WordClass::Arithmetic, "add"},
      {"difference", WordClass::Arithmetic, ""},
      {"billion", WordClass::Scale, ""},
      {"seven", WordClass::Digits, "7"},
      {"quarter", WordClass::Denominator, "4"},
      {"halves", WordClass::IrregularPlural, "half"},
      {"thirds", WordClass::Denominator, ""},
      {"over", WordClass::WritesMark, "/"},
      {"percent", WordClass::WritesMark, "%"},
      {"percentage", WordClass::WritesMark, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lexicon_form(c.word, c.c), c.form) << c.word;
  EXPECT_EQ(lexicon_scale_power("billion"), 9u);
  EXPECT_EQ(lexicon_scale_power("dozen"), std::nullopt);
}

// Every form of one verb carries the verb's classes and its direction:
// each form the reader's inflections make of a row ("heats", "heated",
// "heating" of "heat"; "cooled" of "cool"), and each form no inflection
// makes, a row of its own ("fell" of "fall", "carries" of "carry"). A
// class that changes a value beside the verb ("cools", "falls") is no
// verb's class, and stays on the forms that have it.
TEST(Lexicon, EveryFormOfAVerbCarriesItsVerbClasses) {
  constexpr WordClasses kClasses = kVerbClasses | kDirectionClasses;
  auto verb_classes = [&](std::string_view word) { return lexicon_classes(word) & kClasses; };
  for (const LexiconWord& w : lexicon()) {
    for (const std::string& lemma : word_lemmas(w.word)) {
      if (lexicon_classes(lemma).empty() || (verb_classes(lemma).empty() && verb_classes(w.word).empty())) continue;
      EXPECT_TRUE(verb_classes(w.word) == verb_classes(lemma)) << w.word << " of " << lemma;
    }
  }
  const std::pair<std::string_view, std::string_view> irregular[] = {
      {"fell", "fall"},
      {"fallen", "fall"},
      {"rose", "rise"},
      {"risen", "rise"},
      {"went", "go"},
      {"gone", "go"},
      {"drove", "drive"},
      {"driven", "drive"},
      {"ran", "run"},
      {"rode", "ride"},
      {"ridden", "ride"},
      {"flew", "fly"},
      {"flown", "fly"},
      {"flies", "fly"},
      {"sank", "sink"},
      {"sunk", "sink"},
      {"slid", "slide"},
      {"swam", "swim"},
      {"spun", "spin"},
      {"threw", "throw"},
      {"thrown", "throw"},
      {"held", "hold"},
      {"froze", "freeze"},
      {"frozen", "freeze"},
      {"drew", "draw"},
      {"drawn", "draw"},
      {"carries", "carry"},
      {"carried", "carry"},
      {"applies", "apply"},
      {"applied", "apply"},
      {"occupies", "occupy"},
      {"occupied", "occupy"},
      {"shrank", "shrink"},
      {"shrunk", "shrink"},
      {"swung", "swing"},
      {"hung", "hang"},
      {"shone", "shine"},
      {"solidifies", "solidify"},
      {"solidified", "solidify"},
      {"took", "take"},
      {"taken", "take"},
  };
  for (const auto& [form, verb] : irregular) {
    EXPECT_FALSE(verb_classes(verb).empty()) << verb;
    EXPECT_TRUE(verb_classes(form) == verb_classes(verb)) << form << " of " << verb;
    const std::vector<std::string> verbs = lexicon_verbs_of(form);
    EXPECT_NE(std::find(verbs.begin(), verbs.end(), verb), verbs.end()) << form << " of " << verb;
  }
  // A verb's own row is its verb; a word of no verb's class has none.
  EXPECT_EQ(lexicon_verbs_of("switches"), std::vector<std::string>{"switch"});
  EXPECT_EQ(lexicon_verbs_of("switch"), std::vector<std::string>{"switch"});
  EXPECT_EQ(lexicon_verbs_of("heats"), (std::vector<std::string>{"heats", "heat"}));
  EXPECT_TRUE(lexicon_verbs_of("oil").empty());
}

// A verb's form is known to the reader as its verb is, wherever it stands:
// a form no inflection makes ("fallen", "carried") is found by its own row,
// which names its verb and carries the classes that make its verb known.
TEST(Lexicon, EveryVerbFormIsKnownAsItsVerbIs) {
  for (const LexiconWord& w : lexicon()) {
    if (!w.classes.has(kVerbClasses)) continue;
    const std::vector<std::string> verbs = lexicon_verbs_of(w.word);
    EXPECT_FALSE(verbs.empty()) << w.word << " is the form of no verb";
    if (w.form.empty()) continue;
    EXPECT_NE(std::find(verbs.begin(), verbs.end(), w.form), verbs.end()) << w.word << " of " << w.form;
    EXPECT_EQ(lexicon_knows(w.word), lexicon_knows(w.form)) << w.word << " of " << w.form;
  }
}

// The verbs of physical stories are verbs to the reader in every form, on
// any model: of motion, of lifting and lowering, of heating and cooling,
// of melting and freezing, of stretching and compressing, of switching,
// flowing, pressing and acting. A verb's direction is its own ("rises",
// "cools") or, for a verb with none, its particle's ("goes up"); "on" and
// "off" are read as written.
TEST(Lexicon, AVerbOfAPhysicalStoryHasAVerbClassAndItsDirection) {
  struct Case {
    const char* kind;
    Words verbs;
    WordClasses direction;
  } cases[] = {
      {"motion", {"moves", "goes", "went", "slides", "rolls", "travels", "accelerates", "decelerated"}, {}},
      {"lifting", {"lifted", "raised", "rises", "rose", "climbs", "hoisted", "ascends"}, WordClass::Raises},
      {"lowering", {"lowered", "drops", "falls", "fell", "sinks", "descends"}, WordClass::Lowers},
      {"heating", {"heats", "heated", "warms", "warming"}, WordClass::Raises},
      {"cooling", {"cools", "cooled", "chills", "chilling"}, WordClass::Lowers},
      {"melting and freezing", {"melts", "melted", "freezes", "froze", "boils", "evaporates", "solidifies"}, {}},
      {"stretching", {"stretches", "compressed", "expands", "squeezed"}, {}},
      {"switching", {"switched", "switches", "turned"}, {}},
      {"flowing", {"flows", "pours", "leaks"}, {}},
      {"pressing", {"presses", "pushes", "pulled"}, {}},
      {"acting",
       {"acts", "exerts", "draws", "applied", "stores", "fills", "carries", "takes", "absorbs", "released"},
       {}},
  };
  for (const Case& c : cases) {
    for (std::string_view verb : c.verbs) {
      const WordClasses classes = lexicon_word_classes(verb);
      EXPECT_TRUE(classes.has(kVerbClasses)) << c.kind << ": " << verb;
      EXPECT_TRUE((classes & kDirectionClasses) == c.direction) << c.kind << ": " << verb;
    }
  }
  EXPECT_TRUE(lexicon_classes("up").has(WordClass::Raises));
  EXPECT_TRUE(lexicon_classes("down").has(WordClass::Lowers));
  for (std::string_view particle : {"on", "off", "out"}) EXPECT_FALSE(lexicon_classes(particle).has(kDirectionClasses));
}

// "x" after an inch mark, "gon" as a unit no capability reads and "during"
// as a stop word are looked for by one step each; that makes them no words
// the reader knows wherever they stand.
TEST(Lexicon, OnlyAClassThatGivesAMeaningMakesAWordKnown) {
  for (std::string_view word : {"the", "bank", "squared", "please", "kidding"})
    EXPECT_TRUE(lexicon_knows(word)) << word;
  // A verb's class and its direction make no word known: "melts" is known
  // where a model writes it.
  for (std::string_view word :
       {"x", "gon", "during", "foci", "centre", "rad", "deg", "sinh", "were", "melt", "switch", "draw"}) {
    EXPECT_FALSE(lexicon_classes(word).empty()) << word;
    EXPECT_EQ(lexicon_knows(word), word == "were") << word;
  }
}

// A step that looks for one kind of word at its place finds that kind and
// no word of a kind beside it: "how much" names no unit to ask the result
// in as "how many months" does, "6 then a half" speaks no number as "6 and
// a half" does, and "into" before a unit turns a value into it where "in"
// asks the result in it.
TEST(Lexicon, AStepFindsTheKindOfWordItLooksForAndNoNeighbour) {
  struct Case {
    WordClass c;
    Words words;
    Words neighbours;
  } cases[] = {
      {WordClass::ListJoin, {"and"}, {"or", "then", "with", "plus"}},
      {WordClass::Alternative, {"or"}, {"and", "nor"}},
      {WordClass::CountAsked, {"many"}, {"much", "long", "far"}},
      {WordClass::DistanceAsked, {"far"}, {"long", "many"}},
      {WordClass::ValueLink, {"is", "are"}, {"was", "were", "be", "equals"}},
      {WordClass::CountsOne, {"a", "an"}, {"the", "one", "each"}},
      {WordClass::AskedIn, {"in"}, {"into", "to", "as"}},
      {WordClass::ConvertsTo, {"to", "into"}, {"in", "as", "from"}},
      {WordClass::SolvesFor, {"for"}, {"find", "what's"}},
      {WordClass::AsksLetter, {"for", "find", "what's", "whats"}, {"what", "solve"}},
      {WordClass::VertexLead, {"at", "of"}, {"in", "on"}},
      {WordClass::NamesPercent, {"percent", "percentage"}, {"per", "cent", "percentile"}},
      {WordClass::Count, {"two", "both", "pair", "dozen", "ten"}, {"one", "each", "single", "a"}},
      {WordClass::SingleThing, {"one", "each", "single"}, {"a", "two", "both"}},
      {WordClass::GroupNoun, {"team", "group", "set"}, {"pair", "two"}},
      {WordClass::PluralPronoun, {"they", "them", "their", "these", "those"}, {"it", "its", "this"}},
      {WordClass::PossessivePronoun, {"its", "his", "her", "their", "my"}, {"it", "they", "the"}},
      {WordClass::Together, {"with"}, {"and", "without", "within"}},
      {WordClass::TimeLink, {"after", "before"}, {"next", "previous", "following"}},
      {WordClass::Later, {"after"}, {"before", "next", "following", "later"}},
  };
  for (const Case& c : cases) {
    for (std::string_view word : c.words) EXPECT_TRUE(word_has_class(word, c.c)) << word;
    for (std::string_view word : c.neighbours) EXPECT_FALSE(word_has_class(word, c.c)) << word;
  }
}

// A token is of a class as its lower-case text is, when it is a word: a
// number or a mark is of none, and past the last token there is nothing.
TEST(Lexicon, ATokenIsOfTheClassOfItsWord) {
  const std::vector<Token> tokens = ask_tokenize("6 And a half, 4");
  EXPECT_TRUE(word_of_class_at(tokens, 1, WordClass::ListJoin));
  EXPECT_TRUE(word_of_class_at(tokens, 2, WordClass::CountsOne));
  EXPECT_FALSE(word_of_class_at(tokens, 0, WordClass::ListJoin | WordClass::CountsOne));
  EXPECT_FALSE(word_of_class_at(tokens, 4, WordClass::ListJoin));
  EXPECT_FALSE(word_of_class_at(tokens, tokens.size(), WordClass::Digits));
}

// The expression grammar looks a word up only when its first letter may
// begin a word read alone.
TEST(Lexicon, EveryWordReadAloneBeginsWithALetterTheGrammarLooksUp) {
  for (std::string_view word : words_of_class(WordClass::ReadsAlone)) EXPECT_TRUE(expr_may_read_alone(word)) << word;
}

}  // namespace
}  // namespace qo
