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

#include "ask/tokens/lexicon.h"
#include "ask/words/words.h"
#include "qo/base/text.h"
#include "qo/pack/units.h"

namespace qo {

namespace {

// English names a process or an event by a noun in "-tion" or "-sion":
// "fusion", "oscillation", "expansion".
bool names_process(std::string_view word) { return word.ends_with("tion") || word.ends_with("sion"); }

// A description's tokens with the lexicon's facts of each word, the few a
// reading of it asks: a description is a few words, read once for the
// index, and no question's facts are made of it.
class Description {
 public:
  Description(std::vector<Token> tokens, const OwnerLabels& labels) : tokens_(std::move(tokens)), labels_(labels) {
    for (const Token& t : tokens_)
      words_.push_back(t.kind == TokenKind::Word ? read_word_part(ask_remove_apostrophes(t.lower)) : WordPart{});
  }

  size_t size() const { return tokens_.size(); }
  std::span<const Token> tokens() const { return tokens_; }
  const WordPart& word(size_t i) const { return words_[i]; }
  const OwnerLabels& labels() const { return labels_; }
  // What the lexicon gives the word at `i`, as written; false past the last.
  bool written_as(size_t i, WordClasses classes) const { return i < size() && words_[i].own.has(classes); }
  bool is_article(size_t i) const { return written_as(i, WordClass::Article); }
  bool is_of(size_t i) const { return written_as(i, WordClass::OfWhat); }
  // A word of neither the function nor the stop-word class, as written.
  bool is_thing_word(size_t i) const {
    return i < size() && tokens_[i].kind == TokenKind::Word &&
           !written_as(i, WordClass::Function | WordClass::StopWord);
  }
  // A word of a verb's class, as written or as an inflection.
  bool is_verb(size_t i) const { return i < size() && words_[i].classes.has(kVerbClasses); }
  // A noun that may name a thing: no verb, unit, process or quantity a
  // label names alone.
  bool may_be_noun(size_t i) const {
    if (!is_thing_word(i) || is_verb(i) || names_process(words_[i].written)) return false;
    return !labels_.quantities.contains(words_[i].normal) && !unit_name_lookup(tokens_[i].lower);
  }

 private:
  std::vector<Token> tokens_;
  std::vector<WordPart> words_;
  const OwnerLabels& labels_;
};

// Where the description names a thing: its noun, and the end of its words.
struct ThingPlace {
  size_t noun = 0;
  size_t end = 0;
};

// Past the words from `first` that may be a thing's, before a verb.
size_t thing_words_end(const Description& d, size_t first) {
  size_t end = first;
  while (d.is_thing_word(end) && !d.is_verb(end)) ++end;
  return end;
}

// The thing after an "of", or after an owner's lead and its article: the
// last of its words after an article ("body" of "of the central body the
// satellite orbits"), the noun itself after a bare "of" ("fuel" of "mass of
// fuel burnt").
std::optional<ThingPlace> owner_after_lead(const Description& d) {
  for (size_t i = 1; i < d.size(); ++i) {
    const bool of = d.is_of(i);
    if (!of && !d.written_as(i, WordClass::OwnerLead)) continue;
    // "needed to melt the sample": a lead with no article leads to a verb
    // as often as to a thing, but "of" ("speed of sound").
    const bool article = d.is_article(i + 1);
    if (!of && !article) continue;
    const size_t first = article ? i + 2 : i + 1;
    const size_t end = thing_words_end(d, first);
    const size_t noun = article ? end - 1 : first;
    if (end > first && d.may_be_noun(noun)) return ThingPlace{noun, end};
  }
  return std::nullopt;
}

// The subject of a clause whose words begin at `first`, past its article:
// the word before its verb ("body" of "the body is lifted", "satellite" of
// "the satellite orbits"), the verb a word of a verb's class, a helper
// after the subject, or else the last of two words or more.
std::optional<ThingPlace> clause_subject(const Description& d, size_t first) {
  const size_t end = thing_words_end(d, first);
  if (end == first) return std::nullopt;
  const bool verb_after = d.is_verb(end) || d.written_as(end, WordClass::ChangeLink);
  const size_t noun = verb_after || end == first + 1 ? end - 1 : end - 2;
  if (!d.may_be_noun(noun)) return std::nullopt;
  return ThingPlace{noun, noun + 1};
}

// The subjects of the clauses from `from` on, each after its article.
std::vector<ThingPlace> clause_things(const Description& d, size_t from) {
  std::vector<ThingPlace> things;
  for (size_t i = from; i < d.size(); ++i) {
    if (!d.is_article(i)) continue;
    if (std::optional<ThingPlace> subject = clause_subject(d, i + 1)) things.push_back(*subject);
  }
  return things;
}

// Whether the word names the symbol's quantity by its kind alone: a word of
// the plain labels of its kind ("kinetic energy" of any energy), a plain
// label's one word of another kind ("current" of "charge carried by the
// current"), or a part of its kind ("length" of "original length").
bool names_kind(const RelationSymbol& symbol, const OwnerLabels& labels, const std::string& word) {
  if (labels.plain_quantities.contains(word)) return true;
  const auto plain = labels.plain_by_kind.find(symbol.kind);
  if (plain != labels.plain_by_kind.end() && plain->second.contains(word)) return true;
  bool part = false;
  ask_each_symbol_part(symbol.kind, [&](const std::string& kind_part) { part = part || kind_part == word; });
  return part;
}

// The words of the description that lead from the quantity to what it is
// of, with, along or across, which name no role: "across", "along".
WordSet lead_words(const Description& d) {
  WordSet words;
  for (size_t i = 0; i < d.size(); ++i) {
    if (d.written_as(i, WordClass::Filler)) words.insert(d.word(i).normal);
  }
  return words;
}

}  // namespace

OwnerLabels owner_labels_read(std::span<const LabelEntry> labels) {
  OwnerLabels read{labels, {}, {}, {}};
  for (const LabelEntry& label : labels) {
    if (label.words.size() == 1) read.quantities.insert(ask_normalize_word(label.words.front()));
    if (label.role != "plain") continue;
    word_set_extend(read.plain_by_kind[label.kind], label.index_words);
    if (label.index_words.size() == 1) read.plain_quantities.insert(label.index_words.front());
  }
  return read;
}

SymbolOwner read_symbol_owner(const RelationSymbol& symbol, std::vector<Token> tokens, const WordSet& words,
                              const OwnerLabels& labels) {
  const Description d(std::move(tokens), labels);
  SymbolOwner read;
  WordSet apart;  // the words of the owner and of a clause about it
  std::optional<ThingPlace> owner = owner_after_lead(d);
  if (!owner) {
    const std::vector<ThingPlace> named = clause_things(d, 0);
    if (!named.empty()) owner = named.front();
  }
  if (owner) {
    read.owner = d.word(owner->noun).normal;
    apart.insert(read.owner);
    for (const ThingPlace& other : clause_things(d, owner->end)) read.others.push_back(d.word(other.noun).normal);
    if (!read.others.empty()) word_set_extend(apart, index_words(d.tokens().subspan(owner->end)));
  }
  read.role_words = words;
  for (const LabelEntry& label : labels.labels) {
    if (label.kind == symbol.kind && label.role != "plain" && label.role == symbol.role)
      word_set_extend(read.role_words, label.index_words);
  }
  const WordSet leads = lead_words(d);
  std::erase_if(read.role_words, [&](const std::string& word) {
    return apart.contains(word) || leads.contains(word) || names_kind(symbol, labels, word);
  });
  read.role_named_apart = !read.role_words.empty();
  read.role_words.insert(text_lower(symbol.name));
  return read;
}

}  // namespace qo
