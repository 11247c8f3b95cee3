// The readers' shared vocabulary: fixed English word tables, the noun phrase
// at a token (`read_content_words`), the question words and the words of a
// symbol. The tables belong to the engine, not to a model; every use is an
// exact membership test on lower-case text, never a prefix match.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ask/tokens/tokens.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr std::array<std::string_view, 14> kQuestionVerbs = {"how",      "what",     "find",      "give",     "which",
                                                             "state",    "obtain",   "compute",   "express",  "predict",
                                                             "estimate", "evaluate", "calculate", "determine"};

// "all", "both" and "every" count the asked quantities ("find all the
// roots"), as "many" does: they are passed over too.
constexpr std::array<std::string_view, 32> kLeadingSkipWords = {
    "a",        "is",        "an",        "be",          "are",           "was",    "the",    "its",
    "new",      "were",      "this",      "that",        "will",          "much",   "many",   "their",
    "these",    "would",     "value",     "exact",       "total",         "values", "needed", "required",
    "expected", "resulting", "numerical", "approximate", "corresponding", "all",    "both",   "every"};

constexpr std::array<std::string_view, 5> kQualifierOpeners = {"of", "in", "for", "about", "around"};

constexpr std::array<std::string_view, 10> kQualifierSkipWords = {"a",   "an",   "of",   "the",   "its",
                                                                  "for", "this", "each", "these", "their"};

constexpr std::array<std::string_view, 26> kDataNouns = {
    "set",    "data",   "list",    "item",    "value",     "given",      "score",       "point",      "these",
    "those",  "above",  "below",   "entry",   "group",     "sample",     "number",      "series",     "result",
    "figure", "record", "dataset", "reading", "following", "collection", "observation", "measurement"};

constexpr std::array<std::string_view, 55> kFillerWords = {
    "given",  "with", "when",   "if",     "where",  "using", "that",   "which", "whose",  "assuming", "for",
    "from",   "of",   "in",     "at",     "to",     "by",    "on",     "after", "before", "under",    "between",
    "while",  "as",   "than",   "and",    "or",     "is",    "are",    "was",   "were",   "be",       "will",
    "does",   "do",   "would",  "should", "can",    "could", "must",   "has",   "have",   "had",      "about",
    "around", "over", "across", "among",  "within", "per",   "versus", "vs",    "into",   "onto",     "through"};

constexpr auto kOperationWords = std::to_array<std::string_view>(
    {"divided",  "divide",     "ratio",     "times",       "plus",       "minus",    "multiplied", "multiply",
     "product",  "squared",    "square",    "root",        "twice",      "double",   "triple",     "half",
     "adding",   "add",        "subtract",  "subtracting", "difference", "quotient", "reciprocal", "inverse",
     "percent",  "percentage", "fraction",  "proportion",  "total",      "combined", "sqrt",       "cube",
     "cubed",    "doubled",    "tripled",   "quadruple",   "quadrupled", "halved",   "tenfold",    "negative",
     "opposite", "absolute",   "factorial", "power"});

// Verbs that set a task on what the question writes ("solve 2x + 3 = 11",
// "factor x^2 - 9"): like a question verb they open the asked clause.
constexpr std::array<std::string_view, 23> kTaskVerbs = {
    "solve", "factor",   "factorise", "factorize", "expand", "simplify", "divide", "multiply",
    "add",   "subtract", "decompose", "convert",   "write",  "rewrite",  "round",  "combine",
    "foil",  "raise",    "invert",    "put",       "change", "complete", "reduce"};

// Phase 2 of read_content_words: the words after an opener such as "of".
void read_qualifiers(std::span<const Token> tokens, size_t opener, size_t end, ContentWords& out) {
  for (size_t k = opener + 1; k < end && out.qualifiers.size() <= 5; ++k) {
    if (tokens[k].kind != TokenKind::Word) return;
    std::string w = ask_remove_apostrophes(tokens[k].lower);
    if (word_in_table(kQualifierSkipWords, w)) continue;
    if (word_in_table(kFillerWords, w)) return;
    out.qualifiers.push_back(std::move(w));
  }
}

}  // namespace

bool is_question_verb(std::string_view word) { return word_in_table(kQuestionVerbs, word); }
bool is_task_verb(std::string_view word) { return word_in_table(kTaskVerbs, word); }
bool is_data_noun(std::string_view word) { return word_in_table(kDataNouns, word); }
bool is_operation_word(std::string_view word) { return word_in_table(kOperationWords, word); }

// Words that name how one figure stands to another: like an operation, one
// changes what is asked however common it is, and a capability that names
// none of them computes none of them ("parallel" is no "perpendicular").
constexpr std::array<std::string_view, 10> kRelationWords = {
    "parallel",   "perpendicular", "tangent",       "normal",        "bisector",
    "complement", "supplement",    "complementary", "supplementary", "reflection"};

bool is_relation_word(std::string_view word) { return word_in_table(kRelationWords, word); }

// The words that carry no value of their own: articles, pronouns, forms of
// "be", "have" and "do", the modal verbs, prepositions and conjunctions that
// only join, question words, the verbs that set a task, and the nouns that
// only point at a value ("the value 5"). Words that change a value ("off",
// "up", "each", "per", "only", "not", "below") are none of them.
constexpr auto kFunctionWords = std::to_array<std::string_view>(
    {"a",        "an",    "the",   "this",   "that",   "these", "those",  "it",        "its",     "i",
     "me",       "my",    "we",    "us",     "our",    "you",   "your",   "he",        "him",     "his",
     "she",      "her",   "they",  "them",   "their",  "is",    "are",    "was",       "were",    "be",
     "been",     "being", "am",    "has",    "have",   "had",   "do",     "does",      "did",     "will",
     "would",    "can",   "could", "should", "shall",  "may",   "might",  "must",      "of",      "in",
     "on",       "at",    "to",    "for",    "with",   "by",    "from",   "as",        "into",    "onto",
     "and",      "or",    "if",    "then",   "so",     "what",  "whats",  "which",     "who",     "whose",
     "when",     "where", "how",   "there",  "here",   "find",  "solve",  "calculate", "compute", "determine",
     "evaluate", "give",  "get",   "work",   "show",   "tell",  "please", "let",       "suppose", "given",
     "equals",   "equal", "value", "values", "number", "one",   "other",  "another",   "every"});

bool is_function_word(std::string_view word) { return word_in_table(kFunctionWords, word); }

// The words that give a place in an order: "the third term", "the last
// term".
constexpr auto kOrdinalWords =
    std::to_array<std::string_view>({"first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth",
                                     "ninth", "tenth", "last", "next", "previous", "nth", "penultimate"});

bool is_ordinal_word(std::string_view word) { return word_in_table(kOrdinalWords, word); }

// The words of a part that scale the number before them: "3 thousandths",
// "2 thirds", "8 quarters", normalised to the singular.
constexpr auto kFractionWords =
    std::to_array<std::string_view>({"third", "quarter", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth",
                                     "hundredth", "thousandth", "millionth", "billionth", "trillionth"});

bool is_fraction_word(std::string_view word) { return word_in_table(kFractionWords, word); }

namespace {

// What a negation word does to what the question asks.
enum class Negation : uint8_t {
  kNot,        // negates the words after it
  kLeavesOut,  // leaves a thing out, or puts another in its place
  kTurns,      // a direction of turning, which no capability reads
};
struct NegationWord {
  std::string_view word;
  Negation does;
};
constexpr auto kNegationWords = std::to_array<NegationWord>({
    {"no", Negation::kNot},
    {"not", Negation::kNot},
    {"nor", Negation::kNot},
    {"never", Negation::kNot},
    {"neither", Negation::kNot},
    {"without", Negation::kNot},
    {"cannot", Negation::kNot},
    {"cant", Negation::kNot},
    {"dont", Negation::kNot},
    {"isnt", Negation::kNot},
    {"wont", Negation::kNot},
    {"arent", Negation::kNot},
    {"doesnt", Negation::kNot},
    {"shouldnt", Negation::kNot},
    {"omit", Negation::kLeavesOut},
    {"omitting", Negation::kLeavesOut},
    {"except", Negation::kLeavesOut},
    {"excluding", Negation::kLeavesOut},
    {"ignore", Negation::kLeavesOut},
    {"ignoring", Negation::kLeavesOut},
    {"neglect", Negation::kLeavesOut},
    {"neglecting", Negation::kLeavesOut},
    {"rather", Negation::kLeavesOut},
    {"instead", Negation::kLeavesOut},
    {"clockwise", Negation::kTurns},
    {"anticlockwise", Negation::kTurns},
    {"counterclockwise", Negation::kTurns},
});

const NegationWord* find_negation_word(std::string_view word) {
  for (const NegationWord& negation : kNegationWords) {
    if (negation.word == word) return &negation;
  }
  return nullptr;
}

// The words that multiply the number before them, in the singular, with the
// power of ten each is; a dozen is none.
struct ScaleWord {
  std::string_view singular;
  std::optional<size_t> power_of_ten;
};
constexpr std::array<ScaleWord, 6> kScaleWords = {
    {{"hundred", 2}, {"thousand", 3}, {"million", 6}, {"billion", 9}, {"trillion", 12}, {"dozen", std::nullopt}}};

const ScaleWord* find_scale_word(std::string_view singular) {
  for (const ScaleWord& scale : kScaleWords) {
    if (scale.singular == singular) return &scale;
  }
  return nullptr;
}

}  // namespace

bool is_negation_word(std::string_view word) { return find_negation_word(word) != nullptr; }

bool negates_what_follows(std::string_view word) {
  const NegationWord* negation = find_negation_word(word);
  return negation && negation->does == Negation::kNot;
}

bool is_scale_word(std::string_view word) {
  if (find_scale_word(word)) return true;
  return word.ends_with('s') && find_scale_word(word.substr(0, word.size() - 1));
}

std::optional<size_t> scale_word_power(std::string_view word) {
  const ScaleWord* scale = find_scale_word(word);
  return scale ? scale->power_of_ten : std::nullopt;
}

// The words that say a quantity goes down, whose value a capability may
// take as a negative number ("decays at 2%"), read by their stems.
constexpr auto kDecreaseWords = std::to_array<std::string_view>(
    {"decrease", "decay", "decline", "fall", "fell", "drop", "dropped", "dropping", "shrink", "shrank", "lose",
     "losing", "lost", "depreciate", "diminish", "reduce", "dwindle", "sink", "sank"});

bool is_decrease_word(std::string_view word) {
  return std::any_of(kDecreaseWords.begin(), kDecreaseWords.end(),
                     [&](std::string_view w) { return same_word_stem(w, word); });
}

bool is_ordinal_number(const Token& token) {
  const std::string& t = token.text;
  return token.kind == TokenKind::Number &&
         (t.ends_with("st") || t.ends_with("nd") || t.ends_with("rd") || t.ends_with("th"));
}

std::vector<std::string> ask_symbol_parts(std::string_view symbol) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= symbol.size()) {
    size_t cut = std::min(symbol.find('_', start), symbol.size());
    if (cut > start) parts.push_back(ask_normalize_word(symbol.substr(start, cut - start)));
    start = cut + 1;
  }
  return parts;
}

ContentWords read_content_words(std::span<const Token> tokens, size_t from, size_t to) {
  ContentWords out;
  const size_t end = std::min(to, tokens.size());
  size_t i = from;
  for (; i < end; ++i) {
    const Token& t = tokens[i];
    const std::string_view sign = degree_sign_word(t);
    if (out.head.empty()) {
      if (t.kind == TokenKind::Number || t.text == "'" || t.text == "%") continue;
      if (t.kind != TokenKind::Word && sign.empty()) break;
      std::string w = sign.empty() ? ask_remove_apostrophes(t.lower) : std::string(sign);
      if (!word_in_table(kLeadingSkipWords, w)) out.head.push_back(std::move(w));
      continue;
    }
    if (t.kind != TokenKind::Word && sign.empty()) break;
    std::string w = sign.empty() ? ask_remove_apostrophes(t.lower) : std::string(sign);
    if (word_in_table(kFillerWords, w)) break;
    out.head.push_back(std::move(w));
    if (out.head.size() == 8) {
      ++i;
      break;
    }
  }
  if (i < end && word_in_table(kQualifierOpeners, tokens[i].lower)) read_qualifiers(tokens, i, end, out);
  return out;
}

std::vector<std::string> text_head_words(std::string_view text) {
  std::vector<Token> tokens = ask_tokenize(text);
  return read_content_words(tokens, 0, tokens.size()).head;
}

// The word without one ending of those that make a verb or an adverb of
// it: "compounded" and "compounding" are "compound", "continuously"
// "continuous". What is left keeps at least a stem's length.
std::string_view word_stem(std::string_view word) {
  for (std::string_view ending : {"ing", "ed", "ly"}) {
    if (word.size() >= ending.size() + kStemLength && word.ends_with(ending))
      return word.substr(0, word.size() - ending.size());
  }
  return word;
}

bool same_word_stem(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // Either rule below needs a stem that both words begin with.
  if (a.size() < kStemLength || b.size() < kStemLength || a.substr(0, kStemLength) != b.substr(0, kStemLength))
    return false;
  std::string_view x = word_stem(a), y = word_stem(b);
  if (x == y && x.size() >= kStemLength) return true;
  std::string_view shorter = x.size() < y.size() ? x : y;
  std::string_view longer = x.size() < y.size() ? y : x;
  return shorter.size() >= 5 && longer.size() <= shorter.size() + 3 && longer.starts_with(shorter);
}

const std::string* word_set_find_stem(const WordSet& set, const std::string& word) {
  if (auto it = set.find(word); it != set.end()) return &*it;
  if (word.size() < kStemLength) return nullptr;
  for (const std::string& w : set) {
    if (same_word_stem(w, word)) return &w;
  }
  return nullptr;
}

std::string ask_other_spelling(std::string_view word) {
  static constexpr std::pair<std::string_view, std::string_view> kSpellings[] = {
      {"center", "centre"}, {"meter", "metre"}, {"liter", "litre"}, {"fiber", "fibre"}};
  for (auto [us, uk] : kSpellings) {
    if (word == us) return std::string(uk);
    if (word == uk) return std::string(us);
  }
  return std::string(word);
}

WordSet word_set_from(std::vector<std::string>&& words) {
  WordSet set;
  word_set_extend(set, std::move(words));
  return set;
}

WordSet word_set_from(std::span<const std::string> words) {
  WordSet set;
  word_set_extend(set, words);
  return set;
}

size_t word_set_overlap(const WordSet& a, const WordSet& b) {
  const WordSet& small = a.size() <= b.size() ? a : b;
  const WordSet& large = a.size() <= b.size() ? b : a;
  return static_cast<size_t>(
      std::count_if(small.begin(), small.end(), [&](const std::string& w) { return large.contains(w); }));
}

std::vector<std::string> symbol_words(std::string_view text) {
  std::string spaced = text_lower(text);
  std::replace(spaced.begin(), spaced.end(), '-', ' ');
  std::replace(spaced.begin(), spaced.end(), '_', ' ');
  return ask_question_words(ask_tokenize(spaced));
}

std::vector<std::string> ask_question_words(std::span<const Token> tokens) {
  std::vector<std::string> words;
  for (const Token& token : tokens) {
    if (std::string_view sign = degree_sign_word(token); !sign.empty()) words.emplace_back(sign);
    if (token.kind != TokenKind::Word) continue;
    if (token.lower.find('-') == std::string::npos) {  // most words: one part, nothing to split
      if (!token.lower.empty()) words.push_back(ask_remove_apostrophes(token.lower));
      continue;
    }
    for (std::string_view part : ask_split_dashes(token.lower)) {
      if (!part.empty()) words.push_back(ask_remove_apostrophes(part));
    }
  }
  return words;
}

std::string ask_meaning_without_remarks(std::string_view meaning) {
  std::string out;
  size_t at = 0;
  while (at < meaning.size()) {
    const size_t open = meaning.find('(', at);
    const size_t close = open == std::string_view::npos ? open : meaning.find(')', open);
    if (close == std::string_view::npos) break;
    out += meaning.substr(at, open - at);
    const std::string_view inside = meaning.substr(open + 1, close - open - 1);
    if (inside.starts_with("the ")) out += inside;
    at = close + 1;
  }
  if (at < meaning.size()) out += meaning.substr(at);
  return out;
}

std::vector<std::pair<std::string, double>> ask_named_values(std::span<const Token> tokens) {
  std::vector<std::pair<std::string, double>> named;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Number) continue;
    const size_t w = i + 1 < tokens.size() && is_one_char(tokens[i + 1], '=') ? i + 2 : i + 1;
    if (w >= tokens.size() || tokens[w].kind != TokenKind::Word) continue;
    std::string word = ask_normalize_word(tokens[w].lower);
    if (text_length(word) >= 3 && !is_search_stop_word(word)) named.emplace_back(std::move(word), tokens[i].value);
  }
  return named;
}

std::vector<std::string> ask_per_words(std::span<const Token> tokens) {
  std::vector<std::string> words;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].lower == "per" && tokens[i + 1].kind == TokenKind::Word)
      words.push_back(ask_normalize_word(tokens[i + 1].lower));
  }
  return words;
}

}  // namespace qo
