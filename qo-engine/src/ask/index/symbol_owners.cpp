// Whose quantity a relation symbol is; see symbol_owners.h.
//
// A description is a noun phrase: the quantity's words, then what it is
// of. The owner is found where an "of" (or "across", "through", "on", "in",
// "to" with its article) leads to a thing's noun; where none does, the
// thing is the subject of a clause about the quantity, after its article
// ("the body is lifted", "the sound travels"). A clause after the owner
// ("the body the satellite orbits") names other things, whose words say
// nothing of the quantity's role. A thing's noun is a word of no verb, no
// unit and no quantity: a word a label names alone ("current") is a
// quantity, and a noun in "-tion" or "-sion" a process ("fusion").
#include "ask/index/symbol_owners.h"

#include <algorithm>
#include <optional>

#include "ask/question/question_tokens.h"
#include "ask/tokens/lexicon.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

struct Description {
  const QuestionTokens& q;
  std::span<const LabelEntry> labels;
};

// Where the description names a thing: its noun, and the end of its words.
struct ThingPlace {
  size_t noun = 0;
  size_t end = 0;
};

// A word a label's whole phrase is: "current", "force".
bool names_quantity(const std::string& normal, std::span<const LabelEntry> labels) {
  return std::any_of(labels.begin(), labels.end(), [&](const LabelEntry& label) {
    return label.words.size() == 1 && ask_normalize_word(label.words.front()) == normal;
  });
}

// English names a process or an event by a noun in "-tion" or "-sion":
// "fusion", "oscillation", "expansion".
bool names_process(std::string_view word) { return word.ends_with("tion") || word.ends_with("sion"); }

bool is_verb(const QuestionTokens& q, size_t i) { return q.token_words[i].classes.has(kVerbClasses); }

bool may_be_noun(const Description& d, size_t i) {
  const QuestionTokens& q = d.q;
  if (!q.is_thing_word(i) || q.is_unit_word(i) || is_verb(q, i)) return false;
  return !names_process(q.token_words[i].written) && !names_quantity(q.token_words[i].normal, d.labels);
}

// Past the words from `first` that may be a thing's, before a verb.
size_t thing_words_end(const QuestionTokens& q, size_t first) {
  size_t end = first;
  while (q.is_thing_word(end) && !is_verb(q, end)) ++end;
  return end;
}

// The thing after an "of", or after an owner's lead and its article: the
// last of its words after an article ("body" of "of the central body the
// satellite orbits"), the noun itself after a bare "of" ("fuel" of "mass of
// fuel burnt").
std::optional<ThingPlace> owner_after_lead(const Description& d) {
  const QuestionTokens& q = d.q;
  for (size_t i = 1; i < q.tokens.size(); ++i) {
    const bool of = q.is_of(i);
    if (!of && !q.written_as(i, WordClass::OwnerLead)) continue;
    // "needed to melt the sample": a lead with no article leads to a verb
    // as often as to a thing, but "of" ("speed of sound").
    const bool article = q.is_article(i + 1);
    if (!of && !article) continue;
    const size_t first = article ? i + 2 : i + 1;
    const size_t end = thing_words_end(q, first);
    const size_t noun = article ? end - 1 : first;
    if (end > first && may_be_noun(d, noun)) return ThingPlace{noun, end};
  }
  return std::nullopt;
}

// The subject of a clause whose words begin at `first`, past its article:
// the word before its verb ("body" of "the body is lifted", "satellite" of
// "the satellite orbits"), the verb a word of a verb's class, a helper
// after the subject, or else the last of two words or more.
std::optional<ThingPlace> clause_subject(const Description& d, size_t first) {
  const QuestionTokens& q = d.q;
  const size_t end = thing_words_end(q, first);
  if (end == first) return std::nullopt;
  const bool verb_after = end < q.tokens.size() && (is_verb(q, end) || q.written_as(end, WordClass::ChangeLink));
  const size_t noun = verb_after || end == first + 1 ? end - 1 : end - 2;
  if (!may_be_noun(d, noun)) return std::nullopt;
  return ThingPlace{noun, noun + 1};
}

// The subjects of the clauses from `from` on, each after its article.
std::vector<ThingPlace> clause_things(const Description& d, size_t from) {
  std::vector<ThingPlace> things;
  for (size_t i = from; i < d.q.tokens.size(); ++i) {
    if (!d.q.is_article(i)) continue;
    if (std::optional<ThingPlace> subject = clause_subject(d, i + 1)) things.push_back(*subject);
  }
  return things;
}

// The index words of the labels of the symbol's kind and its own role.
WordSet role_label_words(const RelationSymbol& symbol, std::span<const LabelEntry> labels) {
  WordSet words;
  for (const LabelEntry& label : labels) {
    if (label.kind == symbol.kind && label.role != "plain" && label.role == symbol.role)
      word_set_extend(words, label.index_words);
  }
  return words;
}

// The words that name a quantity by its kind alone: those of the plain
// labels of the symbol's kind ("kinetic energy" of any energy), a plain
// label's one word of another kind ("current" of "charge carried by the
// current"), and the parts of the symbol's kind ("length" of "original
// length").
WordSet kind_words(const RelationSymbol& symbol, std::span<const LabelEntry> labels) {
  WordSet words;
  for (const LabelEntry& label : labels) {
    if (label.role != "plain") continue;
    if (label.kind == symbol.kind || label.index_words.size() == 1) word_set_extend(words, label.index_words);
  }
  ask_each_symbol_part(symbol.kind, [&words](std::string part) { words.insert(std::move(part)); });
  return words;
}

// The words of the description that lead from the quantity to what it is
// of, with, along or across, which name no role: "across", "along".
WordSet lead_words(const QuestionTokens& q) {
  WordSet words;
  for (size_t i = 0; i < q.tokens.size(); ++i) {
    if (q.written_as(i, WordClass::Filler)) words.insert(q.token_words[i].normal);
  }
  return words;
}

void erase_words(WordSet& words, const WordSet& away) {
  for (const std::string& word : away) words.erase(word);
}

}  // namespace

SymbolOwner read_symbol_owner(const RelationSymbol& symbol, std::span<const LabelEntry> labels) {
  const QuestionTokens q = read_question_tokens(ask_tokenize(symbol.desc));
  const Description d{q, labels};
  SymbolOwner read;
  WordSet apart;  // the words of the owner and of a clause about it
  std::optional<ThingPlace> owner = owner_after_lead(d);
  if (!owner) {
    const std::vector<ThingPlace> named = clause_things(d, 0);
    if (!named.empty()) owner = named.front();
  }
  if (owner) {
    read.owner = q.token_words[owner->noun].normal;
    apart.insert(read.owner);
    for (const ThingPlace& other : clause_things(d, owner->end))
      read.others.push_back(q.token_words[other.noun].normal);
    if (!read.others.empty()) word_set_extend(apart, index_words(std::span<const Token>(q.tokens).subspan(owner->end)));
  }
  read.role_words = word_set_from(index_words(q.tokens));
  const WordSet labelled = role_label_words(symbol, labels);
  read.role_words.insert(labelled.begin(), labelled.end());
  erase_words(read.role_words, kind_words(symbol, labels));
  erase_words(read.role_words, lead_words(q));
  erase_words(read.role_words, apart);
  read.role_named_apart = !read.role_words.empty();
  read.role_words.insert(text_lower(symbol.name));
  return read;
}

}  // namespace qo
