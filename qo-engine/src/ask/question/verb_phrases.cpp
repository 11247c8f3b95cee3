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

// Where a particle stands, the verb it is read with, and whether it says
// how the verb changes the value.
struct ParticleAt {
  size_t token = 0;
  size_t verb = 0;
  bool on_value = false;
};

std::optional<ParticleAt> particle_before(const QuestionTokens& q, const ValueSpan& value) {
  size_t opened = value.begin;
  while (opened > 0 && q.is_article(opened - 1)) --opened;
  // Before the "by" or "through" that makes the value a change, a particle
  // says how the verb changes it.
  const size_t changed = opened > 0 && q.written_as(opened - 1, WordClass::ChangeBy) ? opened - 1 : opened;
  if (changed > 0 && directs_value(q, changed - 1)) return ParticleAt{changed - 1, changed - 2, true};
  // Right after its verb and before the article of what the verb acts on,
  // it tells what the verb does: "switches off a 2 A current", "acts on a
  // 2 kg body".
  if (opened < value.begin && is_particle_after_verb(q, opened - 1)) return ParticleAt{opened - 1, opened - 2, false};
  if (opened < 2 || !opens_value(q, opened - 1) || !is_particle_after_verb(q, opened - 2)) return std::nullopt;
  return ParticleAt{opened - 2, opened - 3, false};
}

// The verb whose object the words before `begin` lead: past the noun of a
// value before them ("box" of "takes a 2 kg box 3 m down"), that value,
// and the articles and determiners that lead it.
std::optional<size_t> verb_of_object(const QuestionTokens& q, std::span<const ValueSpan> values, size_t begin) {
  size_t k = begin;
  while (k > 0 && q.is_noun_word(k - 1) && !values_hold(values, k - 1)) --k;
  const auto before = std::find_if(values.begin(), values.end(), [&](const ValueSpan& v) { return v.end == k; });
  if (before != values.end()) k = before->begin;
  while (k > 0 && (q.is_article(k - 1) || q.written_as(k - 1, WordClass::Determiner))) --k;
  if (k == 0 || !is_verb(q, k - 1)) return std::nullopt;
  return k - 1;
}

// A particle after a value that follows its verb or the verb's object: one
// of a direction right after the value ("down" of "goes 3 m down", which
// says what "goes down 3 m" says; "takes a 2 kg box 3 m down"), or any
// right after the noun the value names ("switches a 2 A current off").
std::optional<ParticleAt> particle_after(const QuestionTokens& q, std::span<const ValueSpan> values, size_t v) {
  const ValueSpan& value = values[v];
  if (value.begin > 0 && is_verb(q, value.begin - 1) && directs_value(q, value.end))
    return ParticleAt{value.end, value.begin - 1, true};
  size_t k = value.end;
  while (q.is_noun_word(k)) ++k;
  if (!is_particle(q, k) || (k == value.end && !directs_value(q, k))) return std::nullopt;
  const std::optional<size_t> verb = verb_of_object(q, values, value.begin);
  if (!verb) return std::nullopt;
  return ParticleAt{k, *verb, k == value.end};
}

// The particle after the verb a clause opens with (at `clause`), before
// what the verb acts on, where the value `v` is the first of the clause
// after it: "off"
// of "Switch off a current of 2 A for 30 s", "up" of "Warm up the oil by 10
// K". It tells what the verb does, as "is switched off" does, and says
// nothing of how the verb takes the value.
std::optional<size_t> opening_particle(const QuestionTokens& q, std::span<const ValueSpan> values, size_t v,
                                       size_t clause) {
  const size_t particle = clause + 1;
  if (particle + 1 >= values[v].begin || !is_particle_after_verb(q, particle)) return std::nullopt;
  if (v > 0 && values[v - 1].end > particle) return std::nullopt;
  return particle;
}

}  // namespace

VerbSense verb_word_sense(WordClasses classes) { return {verb_sense(classes), classes & kDirectionClasses, {}}; }

bool is_particle_after_verb(const QuestionTokens& q, size_t i) { return is_particle(q, i) && is_verb(q, i - 1); }

bool tells_fall(const QuestionTokens& q, size_t i) {
  return q.written_as(i, WordClass::Lowers | WordClass::Removes) && is_particle_after_verb(q, i);
}

bool told_otherwise(const VerbSense& phrase, const VerbSense& told) {
  const bool has_direction = !told.direction.empty() || !told.particle.empty();
  return has_direction && told.sense == phrase.sense && told != phrase;
}

std::vector<VerbPhrase> read_verb_phrases(const QuestionTokens& question, std::span<const ValueSpan> values) {
  std::vector<VerbPhrase> phrases;
  const auto add = [&](const ParticleAt& at, size_t v) {
    const bool read =
        std::any_of(phrases.begin(), phrases.end(), [&](const VerbPhrase& p) { return p.particle == at.token; });
    if (!read) phrases.push_back({at.token, at.verb, v, at.on_value, sense_of(question, at.verb, at.token)});
  };
  // Where the clause holding each value opens, read on from the value
  // before it: the values stand in order.
  size_t clause = 0;
  size_t read = 0;
  for (size_t v = 0; v < values.size(); ++v) {
    for (; read < values[v].begin; ++read) {
      if (question.ends.clause(read)) clause = read + 1;
    }
    if (const std::optional<ParticleAt> at = particle_before(question, values[v])) {
      add(*at, v);
    } else if (const std::optional<ParticleAt> after = particle_after(question, values, v)) {
      add(*after, v);
    } else if (const std::optional<size_t> opening = opening_particle(question, values, v, clause)) {
      add({*opening, *opening - 1, false}, v);
    }
  }
  return phrases;
}

VerbSense told_verb_at(const QuestionTokens& text, size_t i) {
  const bool particle = is_particle_after_verb(text, i + 1);
  return sense_of(text, i, particle ? std::optional<size_t>(i + 1) : std::nullopt);
}

std::vector<VerbSense> told_verbs(const QuestionTokens& text) {
  std::vector<VerbSense> verbs;
  for (size_t i = 0; i < text.tokens.size(); ++i) {
    if (!is_verb(text, i)) continue;
    VerbSense sense = told_verb_at(text, i);
    if (std::find(verbs.begin(), verbs.end(), sense) == verbs.end()) verbs.push_back(std::move(sense));
  }
  return verbs;
}

}  // namespace qo
