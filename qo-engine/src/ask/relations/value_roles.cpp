// The role each stated value plays in the story; see value_roles.h. A value
// says by the words before it what it is of a quantity: "by 10 K" is how
// much the quantity changes, "to 40 °C", "from 20 °C" and "at 10 °C" what it
// is at some time. A value of a difference is read only where those words
// say a change, or name the value by the quantity itself ("the temperature
// change ... is 10 K", "dT = 10 K"); every other place ("now 40 °C", "to
// reach 40 °C", "2 kg of 20 °C water") leaves the reading in doubt, since
// nothing there says which of a state and a change the value is. The
// nearest word before each value is the ledger's; the phrases that name a
// value are read on from it, each said of the next by "of" or "in", past an
// article and a value (role_phrases_before, role_phrases.h), so
// that the label of "the temperature change of a 2 m steel rod is 50 K"
// names the 50 K and the verb of "warm 2 kg of water 10 K" acts on the body
// right before the 10 K.
#include "ask/relations/value_roles.h"

#include <algorithm>

#include "ask/question/role_phrases.h"
#include "ask/question/verb_phrases.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"
#include "ask/relations/relation_reader.h"
#include "ask/relations/story_rules.h"

namespace qo {

namespace {

// The nearest word before the value that the ledger found beside it; none
// where a mark stands there, or nothing.
std::optional<size_t> nearest_word(const QuestionTokens& q, const ValueSpan& value,
                                   std::span<const BesideToken> beside) {
  for (const BesideToken& b : beside) {
    if (b.token >= value.begin) continue;
    if (b.kind == BesideKind::Mark || !q.is_word(b.token)) return std::nullopt;
    return b.token;
  }
  return std::nullopt;
}

bool has_word_of(std::span<const std::string> phrase, WordClass c) {
  return std::any_of(phrase.begin(), phrase.end(),
                     [&](const std::string& word) { return lexicon_word_classes(word).has(c); });
}

bool any_word_of(std::span<const std::span<const std::string>> phrases, WordClass c) {
  return std::any_of(phrases.begin(), phrases.end(),
                     [&](std::span<const std::string> phrase) { return has_word_of(phrase, c); });
}

// Whether the verb says how much what it acts on changes by a value after
// it: one that heats, cools, stretches or compresses it ("warm", "is
// stretched"), or one that raises it ("is lifted", "rises", "raise"). A
// verb that lowers a body, but one that cools it, tells a change the other
// way, which a value placed as written does not read ("is lowered 3 m").
bool changes_by_value(WordClasses verb) {
  if (verb.has(WordClass::ChangingVerb)) return true;
  return verb.has(WordClass::Raises) && verb.has(kVerbClasses) && !verb.has(WordClass::Lowers);
}

// Whether the verb raises a body, a height it is at, and no temperature:
// "is lifted", "rises", "raise".
bool raises_body(WordClasses verb) {
  return verb.has(WordClass::Raises) && verb.has(kVerbClasses) &&
         !verb.has(WordClass::Lowers | WordClass::HeatsOrCools);
}

// Whether the phrase ends in such a verb, or in one with its direction
// ("warm up"): it acts on what follows it.
bool ends_in_changing_verb(std::span<const std::string> phrase) {
  const std::string* verb = last_word_before_directions(phrase);
  return verb != nullptr && changes_by_value(lexicon_word_classes(*verb));
}

bool changes_by(const QuestionTokens& q, size_t i) {
  return lexicon_word_classes(q.tokens[i].lower).has(WordClass::Change);
}

// "a 10 K rise": the value says how much of the change the word after it
// names.
bool before_change_word(const QuestionTokens& q, const ValueSpan& value) {
  if (value.begin == 0 || !q.is_word(value.end)) return false;
  return q.is_article(value.begin - 1) && changes_by(q, value.end);
}

// "a 50 K temperature rise", "the 20 °C water": the words right after a
// value with an article before it, which it says how much of.
std::span<const std::string> measured(const StoryPhrases& p, const ValueSpan& value) {
  const QuestionTokens& q = p.question();
  if (value.begin == 0 || !q.is_article(value.begin - 1)) return {};
  return q.words_of(value.end, p.role_phrase_end(value.end));
}

// "the 20 °C water": the value says what the word right after it is, and
// the words before it name that word, not the value.
bool describes_next(const StoryPhrases& p, const ValueSpan& value) {
  return p.is_role_word(value.end) && !changes_by(p.question(), value.end);
}

// The token of the heating, cooling or raising verb that acts on the
// value, where one does: right before it ("heated 10 K") or on the body
// right before it ("warm 2 kg of water 10 K"); never a noun ("what heat
// gets 2 kg of water 40 °C").
std::optional<size_t> acting_verb(const QuestionTokens& q, const RolePhrasesBefore& phrases) {
  for (std::span<const std::string> phrase : {phrases.naming.front(), phrases.acting}) {
    if (!ends_in_changing_verb(phrase)) continue;
    const std::string* verb = last_word_before_directions(phrase);
    return q.token_of_word(static_cast<size_t>(verb - q.words.data()));
  }
  return std::nullopt;
}

// The verb of change a phrase from `begin` follows: right after the verb
// or its particle, or after the "by", "through" or "to" right after either
// ("is lifted 10 m", "heats up by 10 K", "is lifted to 3 m", "is lifted to
// a height of 10 m"), with whether "to" leads the phrase, which then says
// where the verb leaves what it changes.
struct VerbBefore {
  size_t verb;
  bool to;
};

std::optional<VerbBefore> verb_before(const QuestionTokens& q, size_t begin) {
  const bool to = begin > 0 && q.written_as(begin - 1, WordClass::ChangeEnd);
  const size_t end = to || (begin > 0 && q.written_as(begin - 1, WordClass::ChangeBy)) ? begin - 1 : begin;
  if (end == 0) return std::nullopt;
  const size_t verb = is_particle_after_verb(q, end - 1) ? end - 2 : end - 1;
  if (!q.is_word(verb) || !changes_by_value(q.token_words[verb].classes)) return std::nullopt;
  return VerbBefore{verb, to};
}

// The verb of change before the phrases that name the value, past their
// articles: "lifted" of "is lifted to a height of 10 m".
std::optional<size_t> verb_before_naming(const QuestionTokens& q, const RolePhrasesBefore& phrases) {
  const std::optional<size_t> begin = naming_begin(q, phrases);
  if (!begin) return std::nullopt;
  const std::optional<VerbBefore> before = verb_before(q, *begin);
  if (!before) return std::nullopt;
  return before->verb;
}

// "by 10 K", "through 10 K", "a 10 K rise": the words right beside the
// value say that it is a change, whatever names it.
bool change_beside(const QuestionTokens& q, const ValueSpan& value) {
  return (value.begin > 0 && q.written_as(value.begin - 1, WordClass::ChangeBy)) || before_change_word(q, value);
}

// Whether the phrases naming a value say that it is a change: a change word
// among them ("a rise of 10 K", "the change in temperature is 10 K"), or,
// where nothing stands between the value and them (`bare`), a verb acting
// on it (`verb_acts`: "raised 10 °C", "warm 2 kg of water 10 K").
bool change_named(const RolePhrasesBefore& phrases, bool bare, bool verb_acts) {
  return any_word_of(phrases.naming, WordClass::Change) || (bare && verb_acts);
}

ValueRole read_role(const StoryPhrases& p, const ValueSpan& value, std::span<const BesideToken> beside) {
  const QuestionTokens& q = p.question();
  ValueRole role;
  role.value = tokens_written(q.tokens, value.begin, value.end);
  role.change = change_beside(q, value);
  role.measures = measured(p, value);
  // Right after its verb of change, or that verb's "by", a value is the
  // change the verb makes; after its "to", where the verb leaves what it
  // changes, whatever else names it.
  if (const std::optional<VerbBefore> before = verb_before(q, value.begin)) {
    role.verb = before->verb;
    role.reached = before->to;
    role.change = !before->to;
    if (role.reached) return role;
  }
  const std::optional<size_t> nearest = nearest_word(q, value, beside);
  if (!nearest) return role;
  RolePhrasesBefore phrases = role_phrases_before(p, *nearest);
  // "now 40 °C", "reaching 40 °C": the words close before it say what the
  // quantity is then, whatever else names it; "of the 20 °C water": they
  // name the water. Only links may stand between them and the value.
  const size_t link = *nearest + 1;
  role.named = !has_word_of(phrases.naming.front(), WordClass::State) && !describes_next(p, value) &&
               only_name_links(q, link, value.begin);
  if (role.named && link + 1 == value.begin && q.tokens[link].kind == TokenKind::Symbol)
    role.assigned = q.tokens[*nearest].text;
  if (!role.verb) role.verb = acting_verb(q, phrases);
  if (!role.verb && role.named) role.verb = verb_before_naming(q, phrases);
  role.change = role.change || (role.named && change_named(phrases, link == value.begin, role.verb.has_value()));
  role.naming = std::move(phrases.naming);
  return role;
}

bool is_difference(const Pack& pack, const RelationSymbol& symbol) {
  const QuantityKind* kind = pack_kind(pack, symbol.kind);
  return kind != nullptr && kind->difference;
}

bool is_label_of(const LabelEntry& label, const RelationSymbol& symbol) {
  return label.kind == symbol.kind && label.role == symbol.role;
}

// Whether a word of the label other than a change word or a function word
// is a word of the quantity's own names, its description or its labels:
// "temperature" of a "temperature change" or a "temperature gap" and the
// gas's "absolute temperature", never "extension" and a "height the body is
// lifted".
bool shares_a_name(const LabelEntry& label, const RelationSymbol& symbol, std::span<const LabelEntry> labels,
                   const std::vector<std::string>& description) {
  const auto own_word = [&](const std::string& word) {
    if (std::find(description.begin(), description.end(), word) != description.end()) return true;
    return std::any_of(labels.begin(), labels.end(), [&](const LabelEntry& own) {
      return is_label_of(own, symbol) && std::find(own.words.begin(), own.words.end(), word) != own.words.end();
    });
  };
  return std::any_of(label.words.begin(), label.words.end(), [&](const std::string& word) {
    return !lexicon_word_classes(word).has(WordClass::Change | WordClass::Function) && own_word(word);
  });
}

// Whether the pack has a difference of the symbol's dimension that a label
// names as the change of the symbol itself, so that a change the words
// state is that difference's and not the symbol's: a temperature beside a
// temperature change. A difference of another quantity of the dimension, a
// spring's extension, says nothing of a height lifted or a distance moved,
// which a change fills as well as a state does.
bool names_its_change(const Pack& pack, const RelationSymbol& symbol, std::span<const LabelEntry> labels) {
  const QuantityKind* kind = pack_kind(pack, symbol.kind);
  if (kind == nullptr) return false;
  const std::vector<std::string> description = symbol_words(symbol.desc);
  return std::any_of(labels.begin(), labels.end(), [&](const LabelEntry& label) {
    const QuantityKind* of_label = pack_kind(pack, label.kind);
    return of_label != nullptr && of_label->difference && of_label->dim == kind->dim &&
           shares_a_name(label, symbol, labels, description);
  });
}

bool ends_with(std::span<const std::string> words, std::span<const std::string> phrase) {
  return !phrase.empty() && phrase.size() <= words.size() &&
         std::equal(phrase.begin(), phrase.end(), words.end() - static_cast<std::ptrdiff_t>(phrase.size()));
}

bool starts_with(std::span<const std::string> words, std::span<const std::string> phrase) {
  return !phrase.empty() && phrase.size() <= words.size() && std::equal(phrase.begin(), phrase.end(), words.begin());
}

// Whether the words name the quantity, as `fits` matches a name of it in
// them: its description or a label of its kind and role.
template <typename Fits>
bool names_quantity(std::span<const std::string> words, const RelationSymbol& symbol,
                    std::span<const LabelEntry> labels, const std::vector<std::string>& description, Fits fits) {
  if (fits(words, description)) return true;
  return std::any_of(labels.begin(), labels.end(),
                     [&](const LabelEntry& label) { return is_label_of(label, symbol) && fits(words, label.words); });
}

// "a 10 K temperature rise": the words the value measures are a label of
// the quantity's dimension and a change word, a change of that quantity.
bool measures_change(const ValueRole& role, const RelationSymbol& symbol, const Pack& pack,
                     std::span<const LabelEntry> labels) {
  if (role.measures.size() < 2 || !lexicon_word_classes(role.measures.back()).has(WordClass::Change)) return false;
  const std::span<const std::string> quantity = role.measures.first(role.measures.size() - 1);
  const QuantityKind* kind = pack_kind(pack, symbol.kind);
  return kind != nullptr && std::any_of(labels.begin(), labels.end(), [&](const LabelEntry& label) {
           if (!std::equal(quantity.begin(), quantity.end(), label.words.begin(), label.words.end())) return false;
           const QuantityKind* of_label = pack_kind(pack, label.kind);
           return of_label != nullptr && of_label->dim == kind->dim;
         });
}

// Whether the words around the value name the quantity: its symbol
// assigned, a phrase naming it that ends with the quantity's description or
// label, or the words it measures that open with one.
bool named_as(const ValueRole& role, const RelationSymbol& symbol, std::span<const LabelEntry> labels) {
  if (role.assigned == symbol.name) return true;
  const std::vector<std::string> description = symbol_words(symbol.desc);
  if (names_quantity(role.measures, symbol, labels, description, starts_with)) return true;
  if (!role.named) return false;
  return std::any_of(role.naming.begin(), role.naming.end(), [&](std::span<const std::string> phrase) {
    return names_quantity(phrase, symbol, labels, description, ends_with);
  });
}

}  // namespace

std::vector<ValueRole> read_value_roles(const StoryPhrases& phrases, const LedgerBeside& beside) {
  const std::span<const ValueSpan> values = phrases.values();
  std::vector<ValueRole> roles;
  roles.reserve(values.size());
  for (size_t v = 0; v < values.size(); ++v) roles.push_back(read_role(phrases, values[v], beside.of_value(v)));
  return roles;
}

namespace {

// Whether the reading reads the value into a length that is no difference
// as its verb says: the height a body is raised by or to ("is lifted 10 m",
// "rises 10 m", "is lifted to 3 m"), or a length the words around it name
// ("is lifted to a height of 10 m").
bool raised_into(const QuestionTokens& q, const ValueRole& role, const RelationSymbol& symbol, const Pack& pack,
                 std::span<const LabelEntry> labels) {
  if (!role.verb || !raises_body(q.token_words[*role.verb].classes)) return false;
  const QuantityKind* kind = pack_kind(pack, symbol.kind);
  if (kind == nullptr || kind->dim != base_dimension(kLengthDim)) return false;
  return role.change || role.reached || named_as(role, symbol, labels);
}

}  // namespace

std::optional<Doubt> value_role_doubt(const QuestionDocument& doc, std::span<const ValueRole> roles,
                                      std::span<const std::string* const> filled, const Relation& relation,
                                      const Pack& pack, std::span<const LabelEntry> labels, ReadMarks& marks) {
  const auto mark_verb = [&](const ValueRole& role, bool doubted) {
    if (!role.verb) return;
    if (doubted) return doc.word_owners().doubt(marks, ReadRule::ValueRole, *role.verb);
    doc.word_owners().apply(marks, ReadRule::ValueRole, *role.verb);
  };
  for (size_t row = 0; row < filled.size() && row < roles.size(); ++row) {
    if (filled[row] == nullptr) continue;
    const ValueRole& role = roles[row];
    const RelationSymbol* symbol = relation_symbol(relation, *filled[row]);
    if (symbol == nullptr) continue;
    if (!is_difference(pack, *symbol)) {
      if (role.change && names_its_change(pack, *symbol, labels)) {
        mark_verb(role, true);
        return doubt(DoubtId::ChangeReadAsState, {role.value, symbol->desc});
      }
      if (raised_into(doc, role, *symbol, pack, labels)) mark_verb(role, false);
      continue;
    }
    if (!role.reached &&
        (role.change || named_as(role, *symbol, labels) || measures_change(role, *symbol, pack, labels))) {
      mark_verb(role, false);
      continue;
    }
    mark_verb(role, true);
    return doubt(DoubtId::StateReadAsChange, {role.value, symbol->desc});
  }
  return std::nullopt;
}

void value_roles_read(const StoryInput& input, StoryFacts& facts) {
  facts.roles = read_value_roles(input.doc.story(), facts.beside);
}

void value_roles_check(const QuestionAnalysis& analysis, const RelationPlacement& placement,
                       std::vector<Doubt>& doubts) {
  add_doubt(value_role_doubt(*analysis.doc, analysis.facts.roles, placement.filled, placement.relation, placement.pack,
                             *analysis.labels, placement.marks),
            doubts);
}

}  // namespace qo
