// The readers' shared vocabulary: the classes of the lexicon as the readers
// ask them, the noun phrase at a token (`read_content_words`), the question
// words and the words of a symbol. The words belong to the engine, not to a
// model; every class but the falls is an exact membership test on
// lower-case text, never a prefix match.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Phase 2 of read_content_words: the words after an opener such as "of".
void read_qualifiers(std::span<const Token> tokens, size_t opener, size_t end, ContentWords& out) {
  // The bound is tested before each word, so a sixth qualifier can still be added when five are
  // held, and none after it. Skipped words do not count towards the six.
  for (size_t k = opener + 1; k < end && out.qualifiers.size() <= 5; ++k) {
    if (tokens[k].kind != TokenKind::Word) return;
    std::string w = ask_remove_apostrophes(tokens[k].lower);
    // Tested before the filler test, so a word in both classes is passed over and does not end the
    // phrase.
    if (word_has_class(w, WordClass::QualifierSkip)) continue;
    if (word_has_class(w, WordClass::Filler)) return;
    out.qualifiers.push_back(std::move(w));
  }
}

}  // namespace

bool is_question_verb(std::string_view word) { return word_has_class(word, WordClass::QuestionVerb); }
bool is_task_verb(std::string_view word) { return word_has_class(word, WordClass::TaskVerb); }
bool is_data_noun(std::string_view word) { return word_has_class(word, WordClass::DataNoun); }
bool is_plain_word(std::string_view word) {
  return word_has_class(word, WordClass::StopWord | WordClass::DataNoun | WordClass::Politeness);
}
bool is_operation_word(std::string_view word) { return word_has_class(word, WordClass::Operation); }
bool is_relation_word(std::string_view word) { return word_has_class(word, WordClass::Relation); }
bool is_function_word(std::string_view word) { return word_has_class(word, WordClass::Function); }
bool is_ordinal_word(std::string_view word) { return word_has_class(word, WordClass::Order); }
bool is_fraction_word(std::string_view word) { return word_has_class(word, WordClass::Part); }

// Looks the word up in its normal form and, where that differs, as written too. `classes` joins
// what both forms and their inflections give, while `function_word` and `stop_word` follow the
// normal form alone.
WordPart read_word_part(std::string written) {
  std::string normal = ask_normalize_word(written);
  const WordClasses own = lexicon_classes(normal);
  WordClasses classes = own | lexicon_inflection_classes(normal);
  WordClasses written_own = own;
  // When both spellings are equal, the classes already found hold for the written form too, and
  // the second lookups are spared.
  if (written != normal) {
    written_own = lexicon_classes(written);
    classes = classes | written_own | lexicon_inflection_classes(written);
  }
  const bool function_word = !normal.empty() && own.has(WordClass::Function);
  // The last value fills the field `own`, which holds the classes of the written form; the local
  // `own` holds those of the normal form. The order must follow the fields of WordPart.
  return {std::move(written), std::move(normal), function_word, classes, own.has(WordClass::StopWord), written_own};
}

// Apostrophes go first, so that the normal form is taken of a plain word: "root's" becomes
// "roots", then "root".
std::string normal_word_of(const Token& t) { return ask_normalize_word(ask_remove_apostrophes(t.lower)); }

// The normal form always stands first. The lemmas come from the written form, since normalising
// may already have removed the ending they are found by, and one equal to a form already listed is
// dropped.
std::vector<std::string> word_part_forms(const WordPart& part) {
  std::vector<std::string> forms = {part.normal};
  for (std::string& lemma : word_lemmas(part.written)) {
    if (std::find(forms.begin(), forms.end(), lemma) == forms.end()) forms.push_back(std::move(lemma));
  }
  return forms;
}

bool is_negation_word(std::string_view word) { return word_has_class(word, kNegationClasses); }

bool negates_what_follows(std::string_view word) { return word_has_class(word, WordClass::Negation); }

// A plural is tried by taking off one "s": "thousands" is looked up as "thousand".
bool is_scale_word(std::string_view word) {
  if (word_has_class(word, WordClass::Scale)) return true;
  return word.ends_with('s') && word_has_class(word.substr(0, word.size() - 1), WordClass::Scale);
}

std::optional<size_t> scale_word_power(std::string_view word) { return lexicon_scale_power(word); }

// Asks for the classes of the word's stem, where the tests around it ask for those of the word
// itself.
bool is_decrease_word(std::string_view word) { return lexicon_stem_classes(word).has(WordClass::Decrease); }

// Reads the token's text, because the suffix is kept only there: the value of "8th" is the plain
// number 8.
bool is_ordinal_number(const Token& token) {
  const std::string& t = token.text;
  return token.kind == TokenKind::Number &&
         (t.ends_with("st") || t.ends_with("nd") || t.ends_with("rd") || t.ends_with("th"));
}

std::vector<std::string> ask_symbol_parts(std::string_view symbol) {
  std::vector<std::string> parts;
  ask_each_symbol_part(symbol, [&parts](std::string part) { parts.push_back(std::move(part)); });
  return parts;
}

// Works in two phases that share `i`: the loop collects the head and leaves `i` at the token that
// ended it, and if that token is an opener, the qualifiers are read after it. A `from` at or past
// the end gives two empty lists.
ContentWords read_content_words(std::span<const Token> tokens, size_t from, size_t to) {
  ContentWords out;
  const size_t end = std::min(to, tokens.size());
  size_t i = from;
  for (; i < end; ++i) {
    const Token& t = tokens[i];
    const std::string_view sign = degree_sign_word(t);
    if (out.head.empty()) {
      // Only before the first head word are numbers, "'" and "%" passed over; once the head has
      // begun, a number ends it.
      if (t.kind == TokenKind::Number || t.text == "'" || t.text == "%") continue;
      if (t.kind != TokenKind::Word && sign.empty()) break;
      std::string w = sign.empty() ? ask_remove_apostrophes(t.lower) : std::string(sign);
      // Leading words are left out only while the head is empty; the same word later in the phrase
      // is kept unless it is a filler.
      if (!word_has_class(w, WordClass::LeadingSkip)) out.head.push_back(std::move(w));
      continue;
    }
    if (t.kind != TokenKind::Word && sign.empty()) break;
    std::string w = sign.empty() ? ask_remove_apostrophes(t.lower) : std::string(sign);
    if (word_has_class(w, WordClass::Filler)) break;
    out.head.push_back(std::move(w));
    if (out.head.size() == 8) {
      // Steps past the eighth word, so that the opener test below sees the token after the head
      // and not the head's own last word.
      ++i;
      break;
    }
  }
  if (i < end && word_has_class(tokens[i].lower, WordClass::QualifierOpener)) read_qualifiers(tokens, i, end, out);
  return out;
}

std::vector<std::string> text_head_words(std::string_view text) {
  std::vector<Token> tokens = ask_tokenize(text);
  return read_content_words(tokens, 0, tokens.size()).head;
}

// Returns a pointer into `set`, valid only while that element stays there. An equal word wins over
// one that merely shares the stem, and a word shorter than kStemLength can match only by being
// equal.
const std::string* word_set_find_stem(const WordSet& set, const std::string& word) {
  if (auto it = set.find(word); it != set.end()) return &*it;
  if (word.size() < kStemLength) return nullptr;
  // The set holds no word equal to it: a word of its stem begins with the
  // same stem, which is compared here before the rest of the rule.
  const std::string_view stem(word.data(), kStemLength);
  for (const std::string& w : set) {
    if (w.size() >= kStemLength && std::string_view(w.data(), kStemLength) == stem && same_word_stem(w, word))
      return &w;
  }
  return nullptr;
}

std::string ask_irregular_singular(std::string_view word) {
  const std::string_view singular = lexicon_form(word, WordClass::IrregularPlural);
  return std::string(singular.empty() ? word : singular);
}

// The whole form must read as an integer: an empty form, one that does not start with a number,
// one too large for an int or one with characters left over gives none.
std::optional<int> ask_form_number(std::string_view word, WordClass c) {
  const std::string_view form = lexicon_form(word, c);
  int value = 0;
  const auto [end, error] = std::from_chars(form.data(), form.data() + form.size(), value);
  if (form.empty() || error != std::errc() || end != form.data() + form.size()) return std::nullopt;
  return value;
}

// The word as given is tried first and counts as singular. Only then is a plural undone, by the
// irregular form or else by dropping one "s": "quarters" without a form of its own becomes
// "quarter", giving 4 parts and `plural` true.
std::optional<PartWord> ask_part_word(std::string_view word) {
  if (const std::optional<int> parts = ask_form_number(word, WordClass::Denominator))
    return PartWord{std::string(word), *parts, false};
  std::string singular = ask_irregular_singular(word);
  if (singular == word && word.ends_with('s')) singular.pop_back();
  // If nothing was changed, the lookup above has already failed for this word and is not repeated.
  const std::optional<int> parts = singular == word ? std::nullopt : ask_form_number(singular, WordClass::Denominator);
  if (!parts) return std::nullopt;
  return PartWord{std::move(singular), *parts, true};
}

std::string ask_other_spelling(std::string_view word) {
  const std::string_view other = lexicon_form(word, WordClass::OtherSpelling);
  return std::string(other.empty() ? word : other);
}

// `word` is kept as a view, so the caller's text must outlive the result. The two lookups come
// before `normal` is moved away.
WordForms ask_word_forms(std::string_view word, std::string normal) {
  const std::string_view other = lexicon_form(normal, WordClass::OtherSpelling);
  const std::string_view singular = lexicon_form(normal, WordClass::IrregularPlural);
  return {word, std::move(normal), other, singular};
}

bool ask_is_word_form(const WordForms& forms, std::string_view form) {
  // A missing other spelling or singular is stored as empty, so an empty `form` would otherwise
  // compare equal to it.
  if (form.empty()) return false;
  return form == forms.word || form == forms.normal || form == forms.other_spelling || form == forms.singular ||
         word_has_lemma(forms.word, form);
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
  // Walks the smaller set and looks up in the larger: sets of 3 and 200 words take 3 lookups. Both
  // lines use the same test, so sets of equal size still give one of each.
  const WordSet& small = a.size() <= b.size() ? a : b;
  const WordSet& large = a.size() <= b.size() ? b : a;
  return static_cast<size_t>(
      std::count_if(small.begin(), small.end(), [&](const std::string& w) { return large.contains(w); }));
}

// Dashes and underscores become spaces before tokenizing, so the parts are separate tokens.
std::vector<std::string> symbol_words(std::string_view text) {
  std::string spaced = text_lower(text);
  std::replace(spaced.begin(), spaced.end(), '-', ' ');
  std::replace(spaced.begin(), spaced.end(), '_', ' ');
  return ask_question_words(ask_tokenize(spaced));
}

std::vector<std::string> ask_question_words(std::span<const Token> tokens) {
  std::vector<std::string> words;
  for (const Token& token : tokens) {
    // Comes before the word test, so a degree sign gives its word even when its token is not a
    // word.
    if (std::string_view sign = degree_sign_word(token); !sign.empty()) words.emplace_back(sign);
    if (token.kind != TokenKind::Word) continue;
    if (token.lower.find('-') == std::string::npos) {  // most words: one part, nothing to split
      if (!token.lower.empty()) words.push_back(ask_remove_apostrophes(token.lower));
      continue;
    }
    for (std::string_view part : ask_split_dashes(token.lower)) {
      // A leading, trailing or doubled dash leaves an empty part, which is no word.
      if (!part.empty()) words.push_back(ask_remove_apostrophes(part));
    }
  }
  return words;
}

// Copies the text between parentheses and drops what they enclose unless it starts with "the ". A
// kept remark loses its parentheses: "the principal (the amount invested)" gives "the principal
// the amount invested".
std::string ask_meaning_without_remarks(std::string_view meaning) {
  std::string out;
  size_t at = 0;
  while (at < meaning.size()) {
    const size_t open = meaning.find('(', at);
    const size_t close = open == std::string_view::npos ? open : meaning.find(')', open);
    // Covers both no "(" and a "(" never closed; the rest of the text, from `at`, is then kept as
    // it stands.
    if (close == std::string_view::npos) break;
    out += meaning.substr(at, open - at);
    const std::string_view inside = meaning.substr(open + 1, close - open - 1);
    if (inside.starts_with("the ")) out += inside;
    at = close + 1;
  }
  if (at < meaning.size()) out += meaning.substr(at);
  return out;
}

// In "2 = square roots" the "=" is stepped over, `word` is "square", `value` 2 and `next` "root",
// since both words are normalised.
std::vector<NamedValue> ask_named_values(std::span<const Token> tokens) {
  std::vector<NamedValue> named;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::Number) continue;
    const size_t w = i + 1 < tokens.size() && is_one_char(tokens[i + 1], '=') ? i + 2 : i + 1;
    // Needed after an "=" that is the last token, where `w` lies past the end.
    if (w >= tokens.size() || tokens[w].kind != TokenKind::Word) continue;
    std::string word = ask_normalize_word(tokens[w].lower);
    // Words under three characters and stop words name no value, so the number before them is left
    // out.
    if (text_length(word) < 3 || is_search_stop_word(word)) continue;
    const bool followed = w + 1 < tokens.size() && tokens[w + 1].kind == TokenKind::Word;
    named.push_back({std::move(word), tokens[i].value, followed ? ask_normalize_word(tokens[w + 1].lower) : ""});
  }
  return named;
}

// Words come in the order written, with repeats kept; "per" before a number or a mark adds
// nothing.
std::vector<std::string> ask_per_words(std::span<const Token> tokens) {
  std::vector<std::string> words;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (word_has_class(tokens[i].lower, WordClass::PerUnit) && tokens[i + 1].kind == TokenKind::Word)
      words.push_back(ask_normalize_word(tokens[i + 1].lower));
  }
  return words;
}

}  // namespace qo
