// The reader's lexicon; see lexicon.h. One row per word, in byte order, so
// that the words of one stem stand together; a word is found by a hash
// table of the rows built when the program is compiled. The classes that a
// fixed table of the content-word reader once held keep its members: the
// 14 question verbs, the 5 qualifier openers, the 10 qualifier skip words, the 26 data nouns, the 55 filler words and
// the 50 statement openers. Two tables grew with the reader: the leading skip words add "all", "both" and "every" to
// their 29, since they count the asked quantities ("find all the roots") as "many" does; and the operation words add 14
// to their 30 ("sqrt", "cube", "cubed", "doubled", "tripled", "quadruple", "quadrupled", "halved", "tenfold",
// "negative", "opposite", "absolute", "factorial", "power"), each of which changes the value it is written beside as
// "squared" does. The words only a step looks for came from that step's own list, or from the words it compared a token
// with, each list or kind a class of its own.
#include "ask/tokens/lexicon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "ask/tokens/lexicon_words_a_to_l.h"
#include "ask/tokens/lexicon_words_m_to_z.h"

namespace qo {

namespace {

using C = WordClass;

// The rows of both halves, one table.
constexpr auto kLexicon = [] {
  std::array<LexiconWord, lexicon_rows::kAToL.size() + lexicon_rows::kMToZ.size()> rows{};
  std::copy(lexicon_rows::kAToL.begin(), lexicon_rows::kAToL.end(), rows.begin());
  std::copy(lexicon_rows::kMToZ.begin(), lexicon_rows::kMToZ.end(), rows.begin() + lexicon_rows::kAToL.size());
  return rows;
}();

constexpr bool in_byte_order() {
  if (kLexicon.front().word.empty()) return false;
  for (size_t i = 1; i < kLexicon.size(); ++i) {
    if (!(kLexicon[i - 1].word < kLexicon[i].word)) return false;
  }
  return true;
}
static_assert(in_byte_order(), "each word once, and the words of one stem side by side");

// A word of these classes stands for the word in its `form`, the only
// column that says so: a word has a form when it has one of them, and one
// of them at most. A word of a verb's class and of none of them may stand
// for its verb there, a form no inflection makes ("drew": "draw").
constexpr bool forms_as_said() {
  constexpr WordClass kFormClasses[] = {C::Rate,   C::AngleUnit,   C::OtherSpelling, C::IrregularPlural, C::Arithmetic,
                                        C::Digits, C::Denominator, C::WritesMark,    C::NamesResultNoun};
  for (const LexiconWord& w : kLexicon) {
    size_t classes = 0;
    for (WordClass c : kFormClasses) classes += w.classes.has(c) ? 1 : 0;
    if (classes > 1) return false;
    if (classes == 1 ? w.form.empty() : !w.form.empty() && !w.classes.has(kVerbClasses)) return false;
  }
  return true;
}
static_assert(forms_as_said(), "each word of a form class has its form");

// Every word of every question is looked up, many of them by every reading:
// the words are found in an open-addressed table of their positions, built
// when the program is compiled. A word of at most 16 bytes is two 64-bit
// halves, zero-padded: the hash mixes the halves and a probe compares them
// and the length, with no loop over the bytes whose end the processor would
// have to guess.
constexpr size_t kSlotText = 16;

struct Halves {
  uint64_t low = 0, high = 0;
};

// The halves as a little-endian load of the padded bytes reads them.
constexpr Halves halves_of(std::string_view word) {
  Halves h;
  for (size_t i = 0; i < word.size(); ++i) {
    const uint64_t byte = static_cast<unsigned char>(word[i]);
    if (i < 8)
      h.low |= byte << (8 * i);
    else
      h.high |= byte << (8 * (i - 8));
  }
  return h;
}

constexpr size_t kSlotBits = 12;
constexpr size_t kSlots = size_t{1} << kSlotBits;  // over twice the words
static_assert(kLexicon.size() * 2 < kSlots, "a sparse table finds a word, or no word, in a probe or two");

// The high bits of the product, which every byte of the word reaches.
constexpr size_t slot_of(const Halves& h) {
  const uint64_t mixed = (h.low * 0x9E3779B97F4A7C15ull) ^ (h.high * 0xC2B2AE3D27D4EB4Full);
  return static_cast<size_t>(mixed >> (64 - kSlotBits));
}

// The table holds each word's row + 1 (0 for an empty slot), two bytes a
// slot, so that it stays in the processor's first cache with the words'
// halves, lengths and classes, kept by row apart from the rows: a probe
// for a word the lexicon does not hold reads the table alone, and one for
// a word it holds reads three short arrays, while the rows are read only
// for a word's form or scale.
constexpr bool words_fit_slots() {
  return std::all_of(kLexicon.begin(), kLexicon.end(),
                     [](const LexiconWord& w) { return !w.word.empty() && w.word.size() <= kSlotText; });
}
static_assert(words_fit_slots(), "each word fits its slot");

constexpr auto kRowHalves = [] {
  std::array<Halves, kLexicon.size()> halves{};
  for (size_t w = 0; w < kLexicon.size(); ++w) halves[w] = halves_of(kLexicon[w].word);
  return halves;
}();

constexpr auto kRowSizes = [] {
  std::array<uint8_t, kLexicon.size()> sizes{};
  for (size_t w = 0; w < kLexicon.size(); ++w) sizes[w] = static_cast<uint8_t>(kLexicon[w].word.size());
  return sizes;
}();

constexpr auto kRowClasses = [] {
  std::array<WordClasses, kLexicon.size()> classes{};
  for (size_t w = 0; w < kLexicon.size(); ++w) classes[w] = kLexicon[w].classes;
  return classes;
}();

// The words nearly every question writes, "the", "of", "is", take their
// slots first, where a probe finds them at once; the others take the first
// free slot from their own, so that a word added to the lexicon moves none
// of the words looked up most.
constexpr auto kSlotRows = [] {
  std::array<uint16_t, kSlots> slots{};
  constexpr WordClasses kInEveryQuestion = WordClass::Function | WordClass::StopWord;
  auto place = [&](bool in_every_question) {
    for (size_t w = 0; w < kLexicon.size(); ++w) {
      if (kRowClasses[w].has(kInEveryQuestion) != in_every_question) continue;
      size_t slot = slot_of(kRowHalves[w]);
      while (slots[slot] != 0) slot = (slot + 1) & (kSlots - 1);
      slots[slot] = static_cast<uint16_t>(w + 1);
    }
  };
  place(true);
  place(false);
  return slots;
}();

// The word's row + 1, or 0 where the lexicon does not hold it.
size_t probe_table(const Halves& text, size_t size) {
  for (size_t slot = slot_of(text);; slot = (slot + 1) & (kSlots - 1)) {
    const size_t row = kSlotRows[slot];
    if (row == 0) return 0;
    const Halves& found = kRowHalves[row - 1];
    if ((kRowSizes[row - 1] == size) & (found.low == text.low) & (found.high == text.high)) return row;
  }
}

template <typename T>
T load(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The halves of a word of 1 to 16 bytes, read in place by loads of whole
// words that overlap rather than by a copy into a padded buffer, which the
// processor could not forward to the loads that read it back.
Halves halves_in_place(std::string_view word) {
  const char* p = word.data();
  const size_t n = word.size();
  Halves h;
  if (n >= 8) {
    h.low = load<uint64_t>(p);
    if (n > 8) h.high = load<uint64_t>(p + n - 8) >> (8 * (16 - n));
  } else if (n >= 4) {
    h.low = load<uint32_t>(p) | (static_cast<uint64_t>(load<uint32_t>(p + n - 4)) << (8 * (n - 4)));
  } else {
    const auto byte = [&](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i); };
    h.low = byte(0) | byte(n / 2) | byte(n - 1);
  }
  return h;
}

// The word's row + 1: 0 for a word the lexicon does not hold, of no byte
// or of more than a slot holds.
size_t find_row(std::string_view word) {
  static_assert(std::endian::native == std::endian::little, "the halves are read as the table was built");
  if (word.empty() || word.size() > kSlotText) return 0;
  return probe_table(halves_in_place(word), word.size());
}

const LexiconWord* find_word(std::string_view word) {
  const size_t row = find_row(word);
  return row ? &kLexicon[row - 1] : nullptr;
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

}  // namespace

std::span<const LexiconWord> lexicon() { return kLexicon; }

const WordClasses& lexicon_classes(std::string_view word) {
  static constexpr WordClasses kNone;
  const size_t row = find_row(word);
  return row ? kRowClasses[row - 1] : kNone;
}

std::vector<WordClasses> lexicon_token_classes(std::span<const Token> tokens) {
  std::vector<WordClasses> classes(tokens.size());
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Word) classes[i] = lexicon_classes(tokens[i].lower);
  }
  return classes;
}

WordClasses lexicon_stem_classes(std::string_view word) {
  WordClasses classes = lexicon_classes(word);
  if (word.size() < kStemLength) return classes;
  // Words of one stem begin alike, so they stand together in byte order.
  const std::string_view head = word.substr(0, kStemLength);
  auto at = std::lower_bound(kLexicon.begin(), kLexicon.end(), head,
                             [](const LexiconWord& w, std::string_view key) { return w.word < key; });
  for (; at != kLexicon.end() && at->word.starts_with(head); ++at) {
    if (same_word_stem(at->word, word)) classes = classes | at->classes;
  }
  return classes;
}

namespace {

// A consonant a verb doubles before "-ed" and "-ing": "skidded",
// "running". A vowel, "w", "x" and "y" are never doubled so.
bool doubles_before_ending(char c) {
  return c >= 'b' && c <= 'z' && std::string_view("aeiouwxy").find(c) == std::string_view::npos;
}

// Calls `f` with the word without each ending of an inflection, in order:
// "roots" gives "root", "compounding" "compound" and "compounde", and a
// consonant doubled before the ending once ("skidding" "skid"). Most of
// the forms are a view of the word itself; every reading asks this of
// every word beside its values, so none is copied where it need not be.
template <typename F>
void each_lemma(std::string_view word, F&& f) {
  std::string with_e;
  auto without = [&](std::string_view ending, std::string_view added) {
    if (word.size() < ending.size() + 2 || !word.ends_with(ending)) return;
    const std::string_view stem = word.substr(0, word.size() - ending.size());
    if (added.empty()) return f(stem);
    with_e.assign(stem);
    with_e += added;
    f(std::string_view(with_e));
  };
  auto without_doubled = [&](std::string_view ending) {
    if (word.size() < ending.size() + 3 || !word.ends_with(ending)) return;
    const std::string_view stem = word.substr(0, word.size() - ending.size());
    const char last = stem.back();
    if (last == stem[stem.size() - 2] && doubles_before_ending(last)) f(stem.substr(0, stem.size() - 1));
  };
  without("s", "");
  without("es", "");
  without("d", "");
  without("ed", "");
  without_doubled("ed");
  without("ing", "");
  without("ing", "e");
  without_doubled("ing");
  without("ly", "");
}

}  // namespace

std::vector<std::string> word_lemmas(std::string_view word) {
  std::vector<std::string> lemmas;
  each_lemma(word, [&](std::string_view lemma) { lemmas.emplace_back(lemma); });
  return lemmas;
}

bool word_has_lemma(std::string_view word, std::string_view lemma) {
  bool found = false;
  each_lemma(word, [&](std::string_view form) { found = found || form == lemma; });
  return found;
}

bool is_ing_verb_form(std::string_view word) {
  constexpr std::string_view kEnding = "ing";
  if (word.size() < kEnding.size() + 2 || !word.ends_with(kEnding) || find_row(word) != 0) return false;
  return word.substr(0, word.size() - kEnding.size()).find_first_of("aeiouy") != std::string_view::npos;
}

WordClasses lexicon_inflection_classes(std::string_view word) {
  WordClasses classes;
  each_lemma(word, [&](std::string_view lemma) { classes = classes | lexicon_classes(lemma); });
  return classes;
}

WordClasses lexicon_word_classes(std::string_view word) {
  return lexicon_classes(word) | lexicon_inflection_classes(word);
}

std::vector<std::string> lexicon_verbs_of(std::string_view word) {
  std::vector<std::string> verbs;
  auto add = [&](std::string_view verb) {
    if (lexicon_classes(verb).has(kVerbClasses) && std::find(verbs.begin(), verbs.end(), verb) == verbs.end())
      verbs.emplace_back(verb);
  };
  const std::string_view irregular = lexicon_form(word, kVerbClasses);
  add(irregular.empty() ? word : irregular);
  each_lemma(word, add);
  return verbs;
}

std::string_view lexicon_third_person_base(std::string_view word, WordClasses c) {
  const std::string_view verb = word.substr(0, word.find(' '));
  const std::string_view particle = word.substr(verb.size());
  if (!verb.ends_with('s')) return {};
  std::string base;
  auto of_class = [&](size_t dropped, std::string_view ending) {
    // No word shorter than three letters has a third person here: "its",
    // "does", "is" and "as" are words of their own.
    if (verb.size() < dropped + 3 - ending.size()) return std::string_view();
    base.assign(verb.substr(0, verb.size() - dropped));
    base += ending;
    base += particle;
    const LexiconWord* found = find_word(base);
    return found && found->classes.has(c) ? found->word : std::string_view();
  };
  std::string_view found = verb.ends_with("ies") ? of_class(3, "y") : std::string_view();
  if (found.empty() && verb.ends_with("es")) found = of_class(2, "");
  return found.empty() ? of_class(1, "") : found;
}

std::optional<size_t> lexicon_scale_power(std::string_view word) {
  const LexiconWord* found = find_word(word);
  if (!found || found->power_of_ten == 0) return std::nullopt;
  return found->power_of_ten;
}

std::string_view lexicon_form(std::string_view word, WordClasses c) {
  const LexiconWord* found = find_word(word);
  return found && found->classes.has(c) ? found->form : std::string_view();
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

}  // namespace qo
