// The kind of thing the words before a thing's noun say; see thing_kinds.h.
// A thing's words and the words after a value's noun ("bottle" of "a 2 kg
// water bottle") are the story's things' own (story_things.h): its noun
// here is the last of them, the word the others are said of.
#include "ask/relations/thing_kinds.h"

#include <algorithm>
#include <optional>

#include "ask/question/thing_places.h"
#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"

namespace qo {

namespace {

// The classes of the words before a noun that say which or how many things
// it means, or whose: no kind of thing.
constexpr WordClasses kNoKind = WordClass::Article | WordClass::Determiner | WordClass::Count | WordClass::Number |
                                WordClass::PossessivePronoun | WordClass::SingleThing;

// What the kinds are read over: the story's phrases, the phrase each word
// to read belongs to, and the labels.
struct KindReader {
  const StoryPhrases& phrases;
  const WordOwners& owners;
  std::span<const LabelEntry> labels;
};

// Whether the word at `i` may say what kind of thing the noun after it is:
// a word in no value, of none of the classes that say which things or how
// many, that closes no value's phrase ("long" of "a 2 m long pendulum"). A
// verb's form tells what the thing does ("a moving object"), which the
// verbs told before a thing's noun read (thing_verbs.h), but one that
// heats, cools, raises or lowers, a word to read ("heating fuel").
bool may_say_kind(const KindReader& r, size_t i) {
  const QuestionTokens& q = r.phrases.question();
  if (!q.is_word(i) || r.phrases.in_value(i) || q.written_as(i, kNoKind) || after_possessive(q, i).has_value())
    return false;
  if (q.token_words[i].classes.has(kVerbClasses) && r.owners.of(i) == nullptr) return false;
  return !(r.phrases.ends_value(i) && q.written_as(i, WordClass::Measure));
}

// Whether the label alone names the quantity the word names: "speed", never
// "spring" of a "spring constant".
bool names_quantity(std::span<const LabelEntry> labels, const std::string& normal) {
  return std::any_of(labels.begin(), labels.end(), [&](const LabelEntry& label) {
    return label.words.size() == 1 && ask_normalize_word(label.words.front()) == normal;
  });
}

// Whether the word at `i` may be the noun of a thing's words: no form an
// inflection makes of a verb ("lifted" of "a 4 kg box lifted to 2 m") and
// no quantity's name ("speed" of "a 3 kg cart's speed").
bool may_be_noun(const KindReader& r, size_t i) {
  if (lexicon_inflection_classes(r.phrases.question().tokens[i].lower).has(kVerbClasses)) return false;
  return !names_quantity(r.labels, ask_normalize_word(r.phrases.thing_words().at(i)));
}

// The kind the words [begin, end) say of the last of them, a thing's noun.
std::optional<ThingKind> kind_of_words(const KindReader& r, size_t begin, size_t end) {
  if (end < begin + 2 || !may_be_noun(r, end - 1)) return std::nullopt;
  const std::span<const std::string_view> words = r.phrases.thing_words().of(begin, end);
  ThingKind kind{end - 1, std::string(words.back()), ask_normalize_word(words.back()), {}};
  const std::span<const std::string_view> leading = words.first(words.size() - 1);
  for (size_t k = 0; k < leading.size(); ++k) {
    if (may_say_kind(r, begin + k)) kind.words.push_back({begin + k, ask_normalize_word(leading[k])});
  }
  if (kind.words.empty()) return std::nullopt;
  return kind;
}

// A thing's words and those after its noun ("a 2 kg water bottle").
std::optional<ThingKind> thing_kind(const KindReader& r, const StoryThing& thing) {
  if (thing.refers) return std::nullopt;
  return kind_of_words(r, thing.begin, thing.begin + thing.words.size() + thing.after.size());
}

// The thing's phrase a particle of no direction opens, past its leads:
// "a heavy spring" of "hangs on a heavy spring".
std::optional<ThingKind> opened_kind(const KindReader& r, size_t particle) {
  const std::optional<ThingPhrase> phrase = r.phrases.thing_phrase(r.phrases.past_leads(particle + 1));
  if (!phrase) return std::nullopt;
  return kind_of_words(r, phrase->first, phrase->end);
}

bool texts_write(const RelationRecord& record, const std::string& word) {
  return record.own_words.contains(word) || std::any_of(record.default_words.begin(), record.default_words.end(),
                                                        [&](const auto& named) { return named.second.contains(word); });
}

// Whether a doubt of the reading names the word already: "non-ohmic" of
// the assumption it contradicts.
bool named_by(std::span<const Doubt> doubts, const std::string& word) {
  return std::any_of(doubts.begin(), doubts.end(),
                     [&](const Doubt& d) { return std::find(d.args.begin(), d.args.end(), word) != d.args.end(); });
}

struct UnreadKind {
  const ThingKind* kind;
  const KindWord* word;
};

// The first word of the kinds that the relation's texts, which write the
// noun, do not write, and that no other rule of the reading applied,
// doubted or named in its doubt ("heated" of "2 mol of heated gas", which
// the situation it sets reads; "non-ohmic" of the assumption it
// contradicts); none for none. A noun the texts write only as a default's
// body or stuff ("water" of "the fluid is fresh water") is the default's
// rule's: other stuff takes no default ("in sea water", condition_words.h),
// and a value stated for it reads it ("sea water of density 1025 kg/m^3").
std::optional<UnreadKind> unread_kind_word(std::span<const ThingKind> kinds, const RelationRecord& record,
                                           const MarksOfWords& marks, std::span<const size_t> tokens,
                                           const QuestionTokens& q, std::span<const Doubt> doubts) {
  const auto marked = [&](size_t token) {
    const auto at = static_cast<size_t>(std::lower_bound(tokens.begin(), tokens.end(), token) - tokens.begin());
    return marks.applied[at] != nullptr || marks.doubted[at] || named_by(doubts, q.tokens[token].text);
  };
  for (const ThingKind& kind : kinds) {
    if (!record.own_words.contains(kind.normal)) continue;
    for (const KindWord& word : kind.words) {
      if (!texts_write(record, word.normal) && !marked(word.token)) return UnreadKind{&kind, &word};
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<ThingKind> read_thing_kinds(const QuestionDocument& doc, std::span<const StoryThing> things,
                                        std::span<const LabelEntry> labels) {
  const KindReader reader{doc.story(), doc.word_owners(), labels};
  std::vector<ThingKind> kinds;
  const auto add = [&](std::optional<ThingKind> kind) {
    const auto same = [&](const ThingKind& other) { return kind && other.head == kind->head; };
    if (kind && std::none_of(kinds.begin(), kinds.end(), same)) kinds.push_back(std::move(*kind));
  };
  for (const StoryThing& thing : things) add(thing_kind(reader, thing));
  for (size_t i : doc.words_to_read()) {
    if (doc.written_as(i, WordClass::Particle) && reader.owners.owned_by(i, PhraseKind::Thing))
      add(opened_kind(reader, i));
  }
  return kinds;
}

void thing_kinds_read(const StoryInput& input, StoryFacts& facts) {
  facts.thing_kinds = read_thing_kinds(input.doc, facts.things, *input.analysis.labels);
}

void thing_kinds_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                       std::vector<Doubt>& doubts) {
  const std::vector<ThingKind>& kinds = analysis.facts.thing_kinds;
  if (kinds.empty()) return;
  std::vector<size_t> tokens;
  for (const ThingKind& kind : kinds) {
    for (const KindWord& word : kind.words) tokens.push_back(word.token);
  }
  std::sort(tokens.begin(), tokens.end());
  const MarksOfWords marks = marks_of_words(tokens, analysis.doc->marks, placement.marks);
  const std::optional<UnreadKind> unread =
      unread_kind_word(kinds, placement.record, marks, tokens, *analysis.doc, doubts);
  if (!unread) return;
  const size_t token = unread->word->token;
  placement.marks.doubt(ReadRule::ThingPhrase, token, token + 1);
  doubts.push_back(doubt(DoubtId::ThingKindUnread, {analysis.doc->tokens[token].text, unread->kind->noun}));
}

}  // namespace qo
