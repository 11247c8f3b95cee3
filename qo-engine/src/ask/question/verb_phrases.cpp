// The verbs a text tells with their particles; see verb_phrases.h. A
// particle stands right after a word the lexicon gives a verb's class, as
// written or as an inflection ("heats", "is switched"); "up to" and "down
// from" bound a value or say where it starts, and are no particle's.
#include "ask/question/verb_phrases.h"

#include <algorithm>
#include <optional>

namespace qo {

namespace {

bool is_verb(const QuestionTokens& q, size_t i) { return q.is_word(i) && q.token_words[i].classes.has(kVerbClasses); }

// A particle after a word, before no "to" or "from" that makes it bound a
// value or say where it starts ("up to 3 litres").
bool is_particle(const QuestionTokens& q, size_t i) {
  return i > 0 && q.written_as(i, WordClass::Particle) && !q.written_as(i + 1, WordClass::ConversionDirection);
}

// A verb's sense: its classes of a verb but `ChangingVerb`, which says how
// a value after it is read and nothing of what the verb does ("is raised"
// and "is lifted" are one lifting), unless the verb has no other.
constexpr WordClasses kSenseClasses =
    WordClass::StoryVerb | WordClass::PhysicalVerb | WordClass::HeatsOrCools | WordClass::BodyVerb;
static_assert((kSenseClasses | WordClass::ChangingVerb) == kVerbClasses);

WordClasses verb_sense(WordClasses classes) {
  const WordClasses sense = classes & kSenseClasses;
  return sense.empty() ? classes & kVerbClasses : sense;
}

VerbSense sense_of(const QuestionTokens& q, size_t verb, std::optional<size_t> particle) {
  const WordClasses classes = q.token_words[verb].classes;
  VerbSense sense{verb_sense(classes), classes & kDirectionClasses, {}};
  if (!particle) return sense;
  const TokenWord& word = q.token_words[*particle];
  sense.direction = sense.direction | (word.own & kDirectionClasses);
  if (sense.direction.empty()) sense.particle = word.written;
  return sense;
}

// Whether the word at `i` opens the phrase of the value after it, as a
// preposition does ("for 30 s", "at 12 V"): a function word that says no
// state the value is reached from or brought to ("to", "from") and joins
// no other clause ("and").
bool opens_value(const QuestionTokens& q, size_t i) {
  return q.written_as(i, WordClass::Function) &&
         !q.written_as(i, WordClass::ConversionDirection | WordClass::Joining | WordClass::ListJoin);
}

// Whether the particle at `i` right before a value, its article or its
// "by", says the way the verb takes it: "goes down 3 m", "heats up by 10 K".
// One with no direction there opens what the verb acts on ("acts on a 2 kg
// body"), and is no particle. After a word of no verb's class ("is let down
// 3 m", "pulls a box up 5 m") it is read with that word, a verb phrase of no
// sense, which no relation's examples tell.
bool directs_value(const QuestionTokens& q, size_t i) {
  return q.written_as(i, kDirectionClasses) && is_particle(q, i);
}

// Where a particle stands before a value, and whether it says how the verb
// changes the value.
struct ParticleAt {
  size_t token = 0;
  bool on_value = false;
};

std::optional<ParticleAt> particle_before(const QuestionTokens& q, const ValueSpan& value) {
  size_t opened = value.begin;
  while (opened > 0 && q.is_article(opened - 1)) --opened;
  // Before the "by" or "through" that makes the value a change, a particle
  // says how the verb changes it.
  const size_t changed = opened > 0 && q.written_as(opened - 1, WordClass::ChangeBy) ? opened - 1 : opened;
  if (changed > 0 && directs_value(q, changed - 1)) return ParticleAt{changed - 1, true};
  if (opened < 2 || !opens_value(q, opened - 1) || !is_particle_after_verb(q, opened - 2)) return std::nullopt;
  return ParticleAt{opened - 2, false};
}

// A particle of a direction right after a value that follows its verb:
// "down" of "goes 3 m down", which says what "goes down 3 m" says.
std::optional<size_t> particle_after(const QuestionTokens& q, const ValueSpan& value) {
  if (value.begin == 0 || !is_verb(q, value.begin - 1) || !directs_value(q, value.end)) return std::nullopt;
  return value.end;
}

// The particle after the verb a clause opens with, before what the verb
// acts on, where the value `v` is the first of the clause after it: "off"
// of "Switch off a current of 2 A for 30 s", "up" of "Warm up the oil by 10
// K". It tells what the verb does, as "is switched off" does, and says
// nothing of how the verb takes the value.
std::optional<size_t> opening_particle(const QuestionTokens& q, std::span<const ValueSpan> values, size_t v) {
  size_t verb = values[v].begin;
  while (verb > 0 && !q.ends.clause(verb - 1)) --verb;
  const size_t particle = verb + 1;
  if (particle + 1 >= values[v].begin || !is_particle_after_verb(q, particle)) return std::nullopt;
  if (v > 0 && values[v - 1].end > particle) return std::nullopt;
  return particle;
}

}  // namespace

bool is_particle_after_verb(const QuestionTokens& q, size_t i) { return is_particle(q, i) && is_verb(q, i - 1); }

bool told_otherwise(const VerbSense& phrase, const VerbSense& told) {
  const bool has_direction = !told.direction.empty() || !told.particle.empty();
  return has_direction && told.sense == phrase.sense && told != phrase;
}

std::vector<VerbPhrase> read_verb_phrases(const QuestionTokens& question, std::span<const ValueSpan> values) {
  std::vector<VerbPhrase> phrases;
  for (size_t v = 0; v < values.size(); ++v) {
    if (const std::optional<ParticleAt> at = particle_before(question, values[v])) {
      phrases.push_back({at->token, v, at->on_value, sense_of(question, at->token - 1, at->token)});
    } else if (const std::optional<size_t> after = particle_after(question, values[v])) {
      phrases.push_back({*after, v, true, sense_of(question, values[v].begin - 1, *after)});
    } else if (const std::optional<size_t> opening = opening_particle(question, values, v)) {
      phrases.push_back({*opening, v, false, sense_of(question, *opening - 1, *opening)});
    }
  }
  return phrases;
}

std::vector<VerbSense> told_verbs(const QuestionTokens& text) {
  std::vector<VerbSense> verbs;
  for (size_t i = 0; i < text.tokens.size(); ++i) {
    if (!is_verb(text, i)) continue;
    const bool particle = is_particle_after_verb(text, i + 1);
    VerbSense sense = sense_of(text, i, particle ? std::optional<size_t>(i + 1) : std::nullopt);
    if (std::find(verbs.begin(), verbs.end(), sense) == verbs.end()) verbs.push_back(std::move(sense));
  }
  return verbs;
}

}  // namespace qo
