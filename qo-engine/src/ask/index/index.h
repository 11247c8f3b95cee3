// The index of a pack (index.cpp): its search entries, compiled documented
// questions and expression shapes, and one record per procedure and
// relation, built once and shared read-only by every question of the pack.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ask/forms/forms.h"
#include "ask/index/symbol_owners.h"
#include "ask/question/verb_phrases.h"
#include "ask/tokens/tokens.h"
#include "ask/words/value_kinds.h"
#include "ask/words/words.h"
#include "qo/pack/pack.h"

namespace qo {

struct ExprShape;
struct RelationTerms;
struct MeaningChangeTerm;

struct SearchField {
  float weight = 0;
  WordSet words;
};

struct SearchEntry {
  std::string key;
  std::string name;
  std::string topic;
  std::vector<SearchField> fields;
  std::vector<std::string> texts;  // snippet candidates; the last is the method
  std::string method;
  std::string_view kind;  // "procedure" or "formula"
  // Kept with the entry so that a keystroke's search tokenizes nothing of
  // the pack: the index words of each snippet text, and the lower-case key
  // and name.
  std::vector<WordSet> text_words;
  std::string key_lower;
  std::string name_lower;
};

struct NameWords {
  std::vector<std::string> words;  // sorted, each once
  std::vector<float> idfs;         // of each word
  float idf_sum = 0;
};

// What an input's meaning says beyond its words: the words of the meaning
// without its remarks in parentheses, the values it names by words ("12
// monthly" names monthly 12) and the words it writes after "per".
struct MeaningWords {
  std::vector<std::string> plain;
  std::vector<NamedValue> named;
  std::vector<std::string> per;
};

// A procedure with the inputs of another, by its position in the pack, and
// the words of the other's name that its own name lacks, in text order, each
// as where it stands in its table's `words`.
struct SiblingWords {
  size_t procedure = 0;
  std::vector<uint32_t> own_at;
};

// A procedure's siblings in the order they are examined, and each word of
// theirs once: most siblings share their words, so a reading asks of each
// word once whether the question says it.
struct SiblingTable {
  std::vector<SiblingWords> siblings;
  std::vector<std::string> words;
};

// What placing a value into one input of a procedure looks up: its
// meaning's index words in order and what its meaning says, the words that
// find its value (its plain meaning's words, its symbol's parts and the
// words nearest its value in the documented questions), the words that make
// inputs alike, the dimensions of the units its documented questions write
// after its value, its meaning's and symbol's words, and the words of each
// of its choices.
// A word the documented questions write beside one input's value, with the
// words that join it to the value and the side it stands on: "double" in
// "to double at 7%" stands before the value, joined by "at".
struct DocumentedNeighbour {
  std::string word;   // normalised
  std::string joins;  // the lower-case texts between word and value, space-separated
  bool before = true;
};

struct InputTexts {
  std::vector<std::string> meaning_words;
  MeaningWords meaning;
  WordSet number_words;
  std::vector<std::string> alike_words;
  std::vector<DimVector> documented_units;
  WordSet words;                                       // its meaning's index words and its symbol's parts
  std::vector<std::vector<std::string>> choice_words;  // symbol_words of each choice, in order
  ValueKind kind = ValueKind::Unsaid;                  // what its meaning names: "side b", "angle A"
  std::vector<DocumentedNeighbour> neighbours;         // beside its value in the documented questions
  // Its meaning says "time", or a documented question writes a unit of time
  // after its value.
  bool time_named = false;
  // An optional input's words that name it alone, what a free number is
  // scored against for it: its symbol's parts and the words of its plain
  // meaning that no required input's meaning has ("third" of the third term
  // of a ratio, never "ratio" or "term"). Empty for a required input.
  WordSet own_words;
  // The words a text of the capability writes on both sides of the input's
  // symbol, normalised, where each says something of its own: "first" and
  // "term" of "the sum of the first n terms".
  std::vector<std::pair<std::string, std::string>> frames;
};

// The words an output's symbol names: the parts of the lower-case symbol
// ("x1" names "x"), and the lower-case symbol normalised.
struct SymbolWords {
  std::vector<std::string> parts;
  std::string normalized;
};

// A whole word an output is named by, and its other spelling.
struct WholeName {
  std::string name;
  std::string other_spelling;
};

// The words of an output that the readings compare: its meaning's index
// words and last head word, its symbol's words, and the head words and
// qualifiers of its meaning, not normalised, which tell it from the outputs
// of the same noun; and its meaning's words with its symbol's parts as
// written, which the words around a number are scored against.
struct OutputTexts {
  std::vector<std::string> meaning_words;
  std::string head_word;  // the meaning's normalised last head word
  SymbolWords symbol_words;
  std::vector<std::string> meaning_head;
  std::vector<std::string> meaning_qualifiers;
  WordSet words;
  ValueKind kind = ValueKind::Unsaid;  // what its meaning names: "the hypotenuse", "angle C"
  // The whole words the output is named by, each with its other spelling:
  // its symbol, lower case, whole, by its parts and hyphened ("y_intercept"
  // is the y-intercept and an intercept), and each word of its meaning as
  // written, normalised ("semi-perimeter" never "perimeter").
  std::vector<WholeName> whole_names;
};

// Everything the index derives from one procedure of the pack, built once:
// what its readings look up instead of reading the pack's texts again.
struct ProcedureRecord {
  std::optional<size_t> entry;  // the first search entry with the procedure's key
  std::vector<std::string> name_words;
  std::string name_head_word;  // the name's normalised last head word
  std::vector<InputTexts> inputs;
  std::vector<OutputTexts> outputs;
  // The words of its name, topic, keywords and documented questions; and
  // those that describe it: its name, outputs (with their symbols), inputs
  // and keywords.
  WordSet words;
  WordSet description_words;
  // The nouns each of its documented questions asks for ("the population
  // after 10 years"), sorted and joined by spaces: each asks for its main
  // result.
  WordSet documented_asked;
  SiblingTable siblings;
  std::vector<size_t> shapes;  // the positions of its expression shapes among the index's, in order
  // Whether its inputs and outputs use both cases of a letter (side a and
  // angle A): a letter of a question then names the symbol of its own case.
  bool letters_keep_case = false;
  // The verbs (and operations) its documented questions ask with of an
  // expression that relates its letters to nothing ("factor x^2 - 9",
  // "simplify ..."): what it gives of such an expression.
  WordSet open_expression_verbs;
  // The letters it gives a result solved for: its outputs' letters ("x" of
  // "x1") and those its documented questions solve for ("as y = mx + b");
  // and the names of the forms they ask for ("slope intercept").
  WordSet solved_letters;
  WordSet form_names;
  // Its name, keywords, documented questions and the meanings of its
  // inputs and outputs, lower case, one a line: what the question's words
  // are looked for in as phrases ("right triangle").
  std::string lower_texts;
  // The words its texts write beside a word every reading must read, each
  // pair as neighbour_key makes it ("out of", "other leg", "on []"): the
  // capability reads such a word of a question written beside the same
  // neighbour.
  WordSet neighbour_keys = {};
  // The words that ask for its outputs besides their own: each word of its
  // name and keywords, with every output's bit, and each word of a
  // documented question, with the bit of the output a reading of that
  // question gives ("apart" of "How far apart are the points ...?"), a bit
  // per output's position (all above the 64th share the last). Never a
  // template's word, an input's or another output's alone.
  std::unordered_map<std::string, uint64_t> asking_words = {};
};

// The bit of the output at `position` among a record's asking words.
inline uint64_t output_bit(size_t position) { return uint64_t{1} << std::min<size_t>(position, 63); }

// The record of a procedure on its own, for one that no index was built
// from: what the index derives from the procedure's own texts, without a
// search entry, siblings, shapes or the words and units of documented
// questions.
ProcedureRecord ask_procedure_record(const Procedure& procedure);

// The words an assumption of a relation sets aside ("air resistance" of
// "air resistance is neglected", "heat loss" of "no heat loss"), as the
// question's words are compared with them, and the assumption.
struct AssumedAway {
  std::vector<std::string> words;
  std::string assumption;
};

// What an assumption of a relation says holds, in one of the two shapes a
// question is read to contradict: a quantity that does not change ("the
// mass does not change": the noun "mass", the verb "change") or a thing an
// adjective holds of ("the resistor is ohmic": "resistor", "ohmic"); each
// word in its normal form, and the assumption.
struct AssumedHeld {
  enum class Shape : uint8_t { Unchanging, Adjective };
  Shape shape;
  std::string noun;
  std::string word;  // the verb or the adjective
  std::string assumption;
};

// The stuff a default is held for, where its assumption names one and its
// body does not: "fresh water" of "the fluid is fresh water", "air" of
// "the sound travels through air at room temperature".
struct DefaultMedium {
  std::string symbol;
  WordSet words;  // normalised
  std::string assumption;
};

// What the index derives from one relation: the index words of each of its
// symbols' descriptions, in the relation's order; the index words of its own
// texts (its name, its symbols' descriptions and its examples), which say
// what words a reading of it applies ("falls" of a fall); the words its
// examples write right before a value, or before its "by" ("warms 2 kg",
// "heated by 50 K"); the index words of its assumptions and its defaults',
// which with its own texts say what its thing may be called ("a 2 m steel
// rod"); the possessives its texts write, each the word it is of and the
// word after it, lower case ("ohm" and "law" of "Ohm's law"), which name no
// thing of a story; what its assumptions set aside, and what they say holds;
// the stuff each default without a body is held for.
// And per symbol, in the relation's order, whose quantity its description
// says it is (symbol_owners.h).
struct RelationRecord {
  std::vector<WordSet> description_words;
  std::vector<SymbolOwner> owners;
  WordSet words;
  // Every word its examples write, as written, normalised and as each
  // form its inflection may be of ("accelerates": "accelerate"): a verb
  // the relation's stories tell, in any of its forms.
  WordSet example_forms;
  // Whether its examples write any of `forms`.
  bool examples_write(std::span<const std::string> forms) const {
    return std::any_of(forms.begin(), forms.end(),
                       [&](const std::string& form) { return example_forms.contains(form); });
  }
  // Every verb its examples tell, each with the particle written right
  // after it ("switched on"): a verb phrase of a question is the relation's
  // where one of these says what it says.
  std::vector<VerbSense> example_verbs;
  WordSet assumption_words;
  // The words its own texts write of its things, normalised: its name, its
  // quantities' descriptions and its assumptions; and apart, by the
  // quantity each default is of, the default's assumption and body ("the
  // fluid is fresh water" of a density).
  WordSet own_words;
  std::vector<std::pair<std::string, WordSet>> default_words;
  std::vector<std::pair<std::string, std::string>> possessives;
  std::vector<AssumedAway> assumed_away;
  std::vector<AssumedHeld> assumed_held;
  std::vector<DefaultMedium> default_media;
};

// Hashing that finds a std::string key by a std::string_view.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Per word, the entries holding it, each with the heaviest field weight
// that holds it there, in entry order: the search's inverted lists.
using Postings = std::unordered_map<std::string, std::vector<std::pair<uint32_t, float>>>;

// The index of one pack: its search entries, compiled documented questions
// and expression shapes, and one record per procedure and relation, reached
// by position. Built once by ask_index_build and never changed after.
class AskIndex {
 public:
  // Relations, then procedures, in pack order.
  const std::vector<SearchEntry>& entries() const { return entries_; }
  // The rank of the entry's key among the entries' keys in text order (equal
  // keys, equal ranks): candidates of equal scores are ordered by it.
  uint32_t key_rank(size_t entry) const { return key_ranks_[entry]; }
  const NameWords& name_words(size_t entry) const { return name_words_[entry]; }
  // Every word of the entries, sorted; the idf of each; and the postings.
  const std::vector<std::string>& vocabulary() const { return vocabulary_; }
  const std::unordered_map<std::string, float>& idf() const { return idf_; }
  float idf_of(const std::string& word) const;
  const Postings& postings() const { return postings_; }

  const std::vector<CompiledForm>& forms() const { return forms_; }
  // The positions in forms() of the forms of `length` tokens, in order: a
  // question is compared with those alone.
  std::span<const size_t> forms_of_length(size_t length) const;

  // Whether a lower-case word is the symbol of an input of any capability.
  bool is_input_symbol(const std::string& word) const { return input_symbols_.contains(word); }
  // The shapes of the documented questions' written expressions.
  const std::vector<ExprShape>& shapes() const { return *shapes_; }
  // The words the documented questions write right before "(", lower-cased:
  // the pack's own way of writing its functions ("log_b(M)").
  const WordSet& call_words() const { return call_words_; }
  // The marks beyond letters, white space, ASCII and currency signs that the
  // documented questions write ("∘" of "(f ∘ g)(x)"): marks the pack's
  // readings read.
  const WordSet& marks() const { return marks_; }
  // The words the capabilities describe themselves with: the words of their
  // names, inputs, outputs and keywords. A word of these that a reading
  // drops may be what the question asks.
  const WordSet& described_words() const { return described_words_; }
  // Every word the pack's texts write (pack_words.cpp), and the one-word
  // phrases of its term tables that the relation reader reads as the start
  // of a word ("deceler" of "decelerating").
  const WordSet& pack_words() const { return pack_words_; }
  // The verbs the pack writes in some form (pack_words.cpp).
  const WordSet& pack_verbs() const { return pack_verbs_; }
  const std::vector<std::string>& word_prefixes() const { return word_prefixes_; }
  // The pack's term tables and labels with the words of their phrases.
  const RelationTerms& relation_terms() const { return *relation_terms_; }
  // The words that name a role with a default of its own, apart from the
  // words of every plain label: "gravity" of the weight's g. A possessive
  // before one ("the moon's gravity") says where that default does not
  // hold, and names no thing of the story.
  const WordSet& default_role_words() const { return default_role_words_; }
  // The owners the relations' descriptions name ("sound" of "speed of
  // sound"): a label's word that is one may name the thing a stated value
  // is of, where it heads the value's clause ("a sound travels at 1500
  // m/s").
  const WordSet& owner_words() const { return owner_words_; }
  // The wordings the model says change what its capabilities are asked.
  const std::vector<MeaningChangeTerm>& meaning_changes() const { return *meaning_changes_; }

  // The position of the first procedure (relation) with the key, as
  // pack_find_procedure finds it; and of the one an entry's key names.
  std::optional<size_t> procedure_position(std::string_view key) const;
  std::optional<size_t> relation_position(std::string_view key) const;
  std::optional<size_t> entry_procedure(size_t entry) const;
  std::optional<size_t> entry_relation(size_t entry) const;
  const ProcedureRecord& procedure(size_t position) const { return procedures_[position]; }
  const RelationRecord& relation(size_t position) const { return relations_[position]; }

 private:
  friend AskIndex ask_index_build(const Pack& pack);

  std::vector<SearchEntry> entries_;
  std::vector<uint32_t> key_ranks_;
  std::vector<NameWords> name_words_;
  std::vector<std::string> vocabulary_;
  std::unordered_map<std::string, float> idf_;
  Postings postings_;
  std::vector<CompiledForm> forms_;
  std::vector<std::vector<size_t>> forms_by_length_;
  WordSet input_symbols_;
  std::shared_ptr<const std::vector<ExprShape>> shapes_;
  WordSet call_words_;
  WordSet marks_;
  WordSet described_words_;
  WordSet pack_words_;
  WordSet pack_verbs_;
  std::vector<std::string> word_prefixes_;
  std::shared_ptr<const RelationTerms> relation_terms_;
  WordSet default_role_words_;
  WordSet owner_words_;
  std::shared_ptr<const std::vector<MeaningChangeTerm>> meaning_changes_;
  std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> procedure_positions_;
  std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> relation_positions_;
  std::vector<ProcedureRecord> procedures_;
  std::vector<RelationRecord> relations_;
};

// The pack's index, built once and shared. The cache holds the pack itself,
// so an index is never handed to another pack that reuses an address. A
// pack that lives until the process ends may be passed without an owner:
// std::shared_ptr<const Pack>(std::shared_ptr<const Pack>(), &pack).
std::shared_ptr<const AskIndex> ask_index_get(const std::shared_ptr<const Pack>& pack);
AskIndex ask_index_build(const Pack& pack);
uint64_t ask_pack_fingerprint(const Pack& pack);

}  // namespace qo
