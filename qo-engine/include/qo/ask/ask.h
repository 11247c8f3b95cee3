// The question reader: capability search, documented questions and ask().
//
// Two entries serve the program: `search_capabilities` ranks the pack's
// capabilities for a short query, and `read_question` reads a question in
// words and answers it. Both work on one shared, immutable `AskIndex` per
// pack, built on first use and kept in a small process-wide cache. This
// header also declares the records and readers that the parts of the reader
// share (unit and list tokens, compiled documented questions, scored
// candidates). Nothing here throws or reports failure other than as a value:
// a question that cannot be read is an outcome with a code and a sentence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "qo/ask/tokens.h"
#include "qo/base/json.h"
#include "qo/pack/request.h"
#include "qo/pack/pack.h"
#include "qo/pack/units.h"

namespace qo {

struct ExprShape;
struct RelationTerms;

// ---- Units and lists written in a question ----

// The unit written right after a number token.
struct UnitSpan {
  std::string text;   // the covered tokens as written, joined without spaces
  size_t tokens = 0;  // how many tokens after the number it covers (1 to 7)
  ParsedUnit unit;    // what the unit reader made of `text`
};

// The longest run of at most 7 tokens after the number at `index` that reads
// as a unit, or none.
std::optional<UnitSpan> read_unit_after(std::span<const Token> tokens, size_t index);

// A list token's text ("[1, 2]", "(4, -5)", "[[1, 2], [3, 4]]") as a JSON
// array of numbers and arrays (at most three levels, 2000 elements each), or
// none for text that is not such a list.
std::optional<Json> ask_parse_list(std::string_view text);
// The lenient bracket reader behind ask_parse_list: reads a "[...]" at `pos`
// (advanced past it on success) with relaxed numbers and a trailing comma.
std::optional<Json> ask_parse_list_loose(std::u32string_view chars, size_t& pos, int depth);
bool ask_list_item_valid(const Json& item, int depth);
// How deep a list nests, counted along first elements: 0 for what is not an
// array, 1 for [] and [1, 2], 2 for [[1, 2], [3]] and [[]].
size_t ask_list_depth(const Json& value);

bool dim_equal(const DimVector& a, const DimVector& b);
bool dim_is_dimensionless(const DimVector& d);

// ---- Documented questions ----

// How the token at a slot's position supplies an input value.
struct SlotNumber {
  bool integer = false;
};
struct SlotPercent {};
struct SlotQuantity {
  std::string unit;
  bool negated = false;
};
struct SlotConvertedNumber {
  std::string unit;
};
struct SlotListElement {
  size_t index = 0;
  bool integer = false;
};
struct SlotList {};
struct SlotListText {
  bool bracketed = false;
};
using FormSlot =
    std::variant<SlotNumber, SlotPercent, SlotQuantity, SlotConvertedNumber, SlotListElement, SlotList, SlotListText>;

// A slot and the position of its token in the form's tokens.
struct PlacedSlot {
  FormSlot slot;
  size_t position = 0;
};

// One documented input: a fixed documented value, or a slot.
struct FormBinding {
  std::string name;
  std::variant<Json, PlacedSlot> value;
};

// A documented question compiled for matching.
struct CompiledForm {
  std::vector<Token> tokens;  // without leading filler words and closing punctuation
  std::vector<bool> exact;    // per token: compare as written
  std::string outcome;
  std::string key;  // empty unless the outcome is "SOLVED"
  std::vector<FormBinding> bindings;
  std::optional<std::string> target;
  // The position of the fixed word that the fewest forms of the same length
  // have there, which a question must have there too: the index compares
  // it first. Past the tokens when there is none, or no index set it.
  size_t telling_position = SIZE_MAX;
};

// A documented question that a question matched, with the inputs it read.
struct FormMatch {
  const CompiledForm* form = nullptr;  // owned by the shared index
  std::vector<NamedInput> inputs;
};

// The range [start, end) of `tokens` left after leading filler phrases
// ("please", "what is", "find", "the", ...) and trailing ".", "?", "!".
std::pair<size_t, size_t> form_trim_filler(std::span<const Token> tokens);
std::optional<CompiledForm> compile_form(const Pack& pack, const Json& form);
// The inputs of `question` (already trimmed) read by `form`, or none.
std::optional<std::vector<NamedInput>> match_form(const CompiledForm& form, std::span<const Token> question);

bool form_is_case_sensitive(const Token& token);
std::string ask_remove_spaces(std::string_view text);
Json ask_input_to_json(const InputValue& value);
// Whether a value read from a question agrees with a documented one.
bool ask_values_agree(const Json& a, const Json& b, bool by_si);
bool ask_tokens_differ(std::span<const Token> a, std::span<const Token> b);
bool list_values_equal(const Json& a, const Json& b);
// |a − b| ≤ tolerance × max(|a|, |b|, 1e-300), both finite.
bool ask_numbers_agree(double a, double b, double tolerance);
// JSON equality with number and string texts compared byte for byte and
// object members compared whatever their order.
bool ask_json_equal(const Json& a, const Json& b);

// ---- The shared search index ----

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

// (type, kind) of each declared input, sorted.
using InputSignature = std::vector<std::pair<std::string, std::string>>;

// What an input's meaning says beyond its words: the words of the meaning
// without its remarks in parentheses, the values it names by words ("12
// monthly" names monthly 12) and the words it writes after "per".
struct MeaningWords {
  std::vector<std::string> plain;
  std::vector<std::pair<std::string, double>> named;
  std::vector<std::string> per;
};

// A procedure with the inputs of another, and the words of the other's name
// that its own name lacks, sorted.
struct SiblingWords {
  std::string key;
  std::string name;
  std::vector<std::string> own;
  std::vector<uint32_t> own_at;  // where each word of `own` stands in its table's `words`
};

// A procedure's siblings in the order they are examined, and each word of
// theirs once: most siblings share their words, so a reading asks of each
// word once whether the question says it.
struct SiblingTable {
  std::vector<SiblingWords> siblings;
  std::vector<std::string> words;
};

// What placing a value into one input of a procedure looks up, found once
// for the pack: what its meaning says, its words (its "key/symbol" in
// number_input_words), the words that make inputs alike, the dimensions
// of the units its documented questions write after its value, and the
// words of each of its choices.
struct InputTexts {
  MeaningWords meaning;
  WordSet number_words;
  std::vector<std::string> alike_words;
  std::vector<DimVector> documented_units;
  WordSet words;                                       // its meaning's index words and its symbol's parts
  std::vector<std::vector<std::string>> choice_words;  // symbol_words of each choice, in order
};

// The words an output's symbol names: the parts of the lower-case symbol
// ("x1" names "x"), and the lower-case symbol normalised.
struct SymbolWords {
  std::vector<std::string> parts;
  std::string normalized;
};

// The words of an output that the asked-output reading compares, with the
// meaning and symbol they were read from: an output that no longer says
// those is looked up by its texts instead. The head words and qualifiers of
// its meaning, not normalised, tell it from the outputs of the same noun.
struct OutputTexts {
  std::string meaning;
  std::string symbol;
  std::vector<std::string> meaning_words;
  std::string head_word;  // the meaning's normalised last head word
  SymbolWords symbol_words;
  std::vector<std::string> meaning_head;
  std::vector<std::string> meaning_qualifiers;
};

// Per procedure, what its readings look up by its key, found once for the
// pack: its search entry, the index words of its name, its inputs' texts
// and its outputs' words in declaration order, and the name they were read
// from with its last head word.
struct ProcedureTexts {
  std::optional<size_t> entry;  // the first search entry with the procedure's key
  std::vector<std::string> name_words;
  std::vector<InputTexts> inputs;
  std::string name;
  std::string name_head_word;
  std::vector<OutputTexts> outputs;
};

// Hashing that finds a std::string key by a std::string_view.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct AskIndex {
  std::vector<SearchEntry> entries;  // relations, then procedures, in pack order
  // Per entry, the rank of its key among the entries' keys in text order
  // (equal keys, equal ranks): candidates of equal scores are ordered by it.
  std::vector<uint32_t> key_ranks;
  std::vector<std::string> vocabulary;
  std::vector<CompiledForm> forms;
  // Per token count, the positions in `forms` of the forms of that length,
  // in order: a question is compared with those alone.
  std::vector<std::vector<size_t>> forms_by_length;
  std::vector<NameWords> name_words;
  std::unordered_map<std::string, float> idf;
  WordSet input_symbols;
  std::map<InputSignature, std::vector<std::string>> signatures;
  // Per word, the entries holding it with the heaviest field weight that
  // holds it there, in entry order: the search's inverted lists.
  std::unordered_map<std::string, std::vector<std::pair<uint32_t, float>>> postings;
  // The shapes of the documented questions' written expressions, and per
  // procedure key the positions of its shapes among them, in order.
  std::shared_ptr<const std::vector<ExprShape>> shapes;
  std::unordered_map<std::string, std::vector<size_t>, TextHash, std::equal_to<>> shape_positions;
  // The words the documented questions write right before "(", lower-cased:
  // the pack's own way of writing its functions ("log_b(M)").
  WordSet call_words;
  // The pack's term tables and labels with the words of their phrases.
  std::shared_ptr<const RelationTerms> relation_terms;
  // Per "key/symbol" of an input, the words nearest its value in the
  // documented questions ("population" in "a population of 500").
  std::unordered_map<std::string, WordSet> documented_context;
  // Per "key/symbol" of a pure-number input, the dimensions of the units its
  // documented questions write after its value ("12.5 m long").
  std::unordered_map<std::string, std::vector<DimVector>> documented_units;
  // Per procedure key, the nouns each of its documented questions asks for
  // ("the population after 10 years"), sorted and joined by spaces: each
  // asks for the procedure's main result.
  std::unordered_map<std::string, WordSet> documented_asked;
  // The index words of every text of the pack's capabilities and relations
  // (names, topics, keywords, documented questions, meanings, descriptions,
  // label phrases), split once for the pack; and what each input meaning
  // says beyond its words.
  std::unordered_map<std::string, std::vector<std::string>> text_words;
  std::unordered_map<std::string, MeaningWords> meanings;
  // Per procedure key, the words of its name, topic, keywords and documented
  // questions; and those that describe it: its name, outputs (with their
  // symbols), inputs and keywords.
  std::unordered_map<std::string, WordSet> procedure_words;
  std::unordered_map<std::string, WordSet> description_words;
  // Per "key/symbol" of an input, its plain meaning's words, its symbol's
  // parts and the words nearest its value in the documented questions.
  std::unordered_map<std::string, WordSet> number_input_words;
  // Per capability name and output meaning, the normalised last head word
  // of its noun phrase ("root" of "first root (the smaller)"), or empty.
  std::unordered_map<std::string, std::string> head_words;
  // Per output symbol of the pack, the words it names.
  std::unordered_map<std::string, SymbolWords> symbol_words;
  // Per procedure key, its siblings in the order they are examined, each
  // with the words of the procedure's name that the sibling's name lacks.
  std::unordered_map<std::string, SiblingTable> sibling_words;

  // Per key, the position of the first procedure of the pack with it; per
  // procedure in pack order, its texts.
  std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> procedure_positions;
  std::vector<ProcedureTexts> procedure_texts;
  // Where the procedures the index was built from lay, as an address and a
  // count: kept as numbers, to recognise a procedure of that pack by its
  // address, never to reach one.
  uintptr_t procedures_address = 0;
  size_t procedure_count = 0;

  float idf_of(const std::string& word) const;
  // The position of the first procedure with the key in the pack the index
  // was built for, as pack_find_procedure finds it, by one lookup.
  std::optional<size_t> procedure_position(std::string_view key) const;
  // The texts of `procedure` when it is one of those the index was built
  // from, at its place, with the name it had then; nullptr for any other.
  const ProcedureTexts* texts_if_indexed(const Procedure& procedure) const;
  // The index words of a text of the pack. A text the pack does not hold is
  // split on the call, into storage that the next such call reuses.
  const std::vector<std::string>& words_of(const std::string& text) const;
  const MeaningWords& meaning_of(const std::string& meaning) const;
  // The normalised last head word of a text's noun phrase; for a text the
  // pack does not hold, read on the call into storage that the next such
  // call reuses.
  const std::string& last_head_word(const std::string& text) const;
  // The words an output symbol names; for a symbol the pack does not hold,
  // read on the call into storage that the next such call reuses.
  const SymbolWords& symbol_words_of(const std::string& symbol) const;
};

// The pack's index, built once and shared. The cache holds the pack itself,
// so an index is never handed to another pack that reuses an address. A
// pack that lives until the process ends may be passed without an owner:
// std::shared_ptr<const Pack>(std::shared_ptr<const Pack>(), &pack).
std::shared_ptr<const AskIndex> ask_index_get(const std::shared_ptr<const Pack>& pack);
AskIndex ask_index_build(const Pack& pack);
uint64_t ask_pack_fingerprint(const Pack& pack);
void search_add_field(std::vector<SearchField>& fields, const std::vector<std::string>& texts, float weight);
InputSignature ask_input_signature(const std::vector<InputSpec>& inputs, bool required_only);

// ---- Capability search ----

struct WordVariant {
  std::string word;
  float weight = 0;
};
// The weighted variants of one query word, best first, at most 40.
using WordGroup = std::vector<WordVariant>;

struct Candidate {
  size_t entry = 0;  // position in AskIndex::entries
  float score = 0;
};

// The hits JSON text of a query: [{"key","name","kind","topic","score",
// "snippet"}, ...], at most `limit` hits. Never fails; no match gives "[]".
std::string search_capabilities(const std::shared_ptr<const Pack>& pack, std::string_view query, size_t limit);
WordGroup search_expand_word(const std::vector<std::string>& vocabulary, std::string_view word, bool typed);
std::vector<Candidate> search_score(const AskIndex& index, const std::vector<WordGroup>& groups);
// Stable order by score descending, then key ascending.
void sort_candidates(const AskIndex& index, std::vector<Candidate>& candidates);

}  // namespace qo
