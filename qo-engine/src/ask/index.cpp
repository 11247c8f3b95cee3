// The shared search index of a pack and the process-wide cache that keeps it.
//
// Building an index tokenizes every text of the pack, so it happens once per
// pack: the cache holds each indexed pack (never a bare address, which a
// later pack could reuse) with a fingerprint of the texts the index depends
// on most, and threads that ask for the same pack while it is being built
// wait for that one build instead of starting their own. An index never
// changes after it is built and is shared read-only between threads.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <unordered_map>

#include "ask/expression.h"
#include "ask/procreader.h"
#include "ask/relation_reader.h"
#include "base/text_stream.h"
#include "qo/ask/ask.h"
#include "qo/ask/reader.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Each cached item also keeps its pack alive, so this bounds the packs held in memory as well as
// the indexes: inserting a 65th item first drops the oldest.
constexpr size_t kCacheItems = 64;

std::string with_spaces(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

// `a` is taken by value, so the lists of the pack that callers pass in stay unchanged.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Fills `text_words` in step with `texts`, one word set per text at the same position. It appends,
// so it runs once per entry, after `texts`, `key` and `name` are set.
void add_search_texts(SearchEntry& entry) {
  for (const std::string& text : entry.texts) {
    WordSet words;
    word_set_extend(words, index_words(text));
    entry.text_words.push_back(std::move(words));
  }
  entry.key_lower = text_lower(entry.key);
  entry.name_lower = text_lower(entry.name);
}

// The braces fill SearchEntry by position, so they must follow its member order; the empty ones
// are filled afterwards. The equation goes last in the entry's texts but into no weighted field,
// so its words get no posting from here. A relation without a family is grouped under "formulas",
// a word that is not indexed for it either.
SearchEntry relation_entry(const Relation& relation) {
  SearchEntry entry{relation.key,
                    relation.name,
                    relation.family.empty() ? "formulas" : with_spaces(relation.family),
                    {},
                    concat(relation.examples, {relation.equation}),
                    relation.equation,
                    "formula",
                    {},
                    {},
                    {}};
  std::vector<std::string> symbols;
  for (const RelationSymbol& symbol : relation.symbols) symbols.push_back(symbol.desc + " " + with_spaces(symbol.kind));
  // The weights rank where a word was found, from 4.0 for the name down to 0.7 for the
  // assumptions. `add_postings` keeps the heaviest one per word, so a word repeated in a lighter
  // field adds nothing to its posting.
  search_add_field(entry.fields, {relation.name}, 4.0f);
  search_add_field(entry.fields, {with_spaces(relation.key)}, 3.5f);
  search_add_field(entry.fields, {with_spaces(relation.family)}, 2.0f);
  search_add_field(entry.fields, symbols, 1.5f);
  search_add_field(entry.fields, relation.examples, 1.0f);
  search_add_field(entry.fields, relation.assumptions, 0.7f);
  add_search_texts(entry);
  return entry;
}

// Works like `relation_entry`, with two differences: keywords form a field of their own just below
// the key, and the method is both the last of the texts and a field of the lowest weight. The
// fallback topic "other" is not indexed.
SearchEntry procedure_entry(const Procedure& procedure) {
  SearchEntry entry{procedure.key,
                    procedure.name,
                    procedure.topic.empty() ? "other" : with_spaces(procedure.topic),
                    {},
                    concat(concat(procedure.templates, procedure.questions), {procedure.method}),
                    procedure.method,
                    "procedure",
                    {},
                    {},
                    {}};
  // Input and output meanings share one field, so a word found in either weighs the same.
  std::vector<std::string> meanings;
  for (const InputSpec& input : procedure.inputs) meanings.push_back(input.meaning);
  for (const OutputSpec& output : procedure.outputs) meanings.push_back(output.meaning);
  search_add_field(entry.fields, {procedure.name}, 4.0f);
  search_add_field(entry.fields, {with_spaces(procedure.key)}, 3.5f);
  search_add_field(entry.fields, procedure.keywords, 3.0f);
  search_add_field(entry.fields, {with_spaces(procedure.topic)}, 2.0f);
  search_add_field(entry.fields, meanings, 1.5f);
  search_add_field(entry.fields, concat(procedure.templates, procedure.questions), 1.0f);
  search_add_field(entry.fields, {procedure.method}, 0.7f);
  add_search_texts(entry);
  return entry;
}

// In how many entries each word occurs, in any field.
std::unordered_map<std::string, uint32_t> document_frequencies(const std::vector<SearchEntry>& entries) {
  std::unordered_map<std::string, uint32_t> df;
  for (const SearchEntry& entry : entries) {
    // Gathering an entry's words in a set first makes a word in both its name and its key count
    // once, which keeps every count at or below the number of entries.
    WordSet seen;
    for (const SearchField& field : entry.fields) seen.insert(field.words.begin(), field.words.end());
    for (const std::string& word : seen) ++df[word];
  }
  return df;
}

// A word's weight is ln(1 + n / count). With 100 entries, a word in one of them gets ln(101),
// about 4.6, and a word in all of them gets ln(2), about 0.69, so even the commonest word keeps
// some weight. The vocabulary is sorted because the map it comes from has no fixed order.
void add_idf_and_vocabulary(AskIndex& index) {
  auto df = document_frequencies(index.entries);
  float n = static_cast<float>(index.entries.empty() ? 1 : index.entries.size());
  for (const auto& [word, count] : df) {
    index.idf.emplace(word, std::log(1.0f + n / static_cast<float>(count)));
    index.vocabulary.push_back(word);
  }
  std::sort(index.vocabulary.begin(), index.vocabulary.end());
}

// Gives each entry the place of its key among the distinct sorted keys, so that comparing two
// ranks orders entries as comparing their keys would. Keys b, a, b get ranks 1, 0, 1: equal keys
// share a rank. The views in `keys` point into the entries, which must not change meanwhile.
void add_key_ranks(AskIndex& index) {
  std::vector<std::string_view> keys;
  for (const SearchEntry& entry : index.entries) keys.push_back(entry.key);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const SearchEntry& entry : index.entries) {
    const auto rank = std::lower_bound(keys.begin(), keys.end(), std::string_view(entry.key)) - keys.begin();
    index.key_ranks.push_back(static_cast<uint32_t>(rank));
  }
}

// Writes one posting per entry and word, with the heaviest weight of the fields that hold the
// word: a word in the name (4.0) and in an example (1.0) is posted once with 4.0. Entries are
// visited in order, so each word's postings are in ascending entry order.
void add_postings(AskIndex& index) {
  for (size_t e = 0; e < index.entries.size(); ++e) {
    std::unordered_map<std::string, float> heaviest;
    for (const SearchField& field : index.entries[e].fields) {
      for (const std::string& word : field.words) {
        auto [it, inserted] = heaviest.emplace(word, field.weight);
        if (!inserted) it->second = std::max(it->second, field.weight);
      }
    }
    for (const auto& [word, weight] : heaviest) index.postings[word].emplace_back(static_cast<uint32_t>(e), weight);
  }
}

// Needs the idf table, so it runs after `add_idf_and_vocabulary`; before it, every weight read
// here would be 0. `idfs` runs parallel to the sorted, distinct `words`, and `idf_sum` is their
// total.
void add_name_words(AskIndex& index) {
  for (const SearchEntry& entry : index.entries) {
    NameWords name{index_words(entry.name), {}, 0.0f};
    std::sort(name.words.begin(), name.words.end());
    dedup_strings(name.words);
    for (const std::string& word : name.words) {
      name.idfs.push_back(index.idf_of(word));
      name.idf_sum += name.idfs.back();
    }
    index.name_words.push_back(std::move(name));
  }
}

// Files each procedure under two signatures: its required inputs, and all its inputs followed by
// the pair ("*", "all"). The marker is added after sorting, so it stays last, and it keeps the two
// apart even when every input is required and the lists would otherwise be equal.
void add_signatures(AskIndex& index, const Pack& pack) {
  for (const Procedure& procedure : pack.procedures) {
    index.signatures[ask_input_signature(procedure.inputs, true)].push_back(procedure.key);
    InputSignature all = ask_input_signature(procedure.inputs, false);
    all.emplace_back("*", "all");
    index.signatures[all].push_back(procedure.key);
  }
}

// The positions of a form whose token a question must have in lower case:
// those of no slot and no list (lists are also compared without spaces).
std::vector<bool> must_match_positions(const CompiledForm& form) {
  // The result has one flag per token. A fixed list is excluded because `match_form` tests the
  // telling position by lower-case text alone, which would reject a list that differs just in its
  // spaces.
  std::vector<bool> must(form.tokens.size());
  for (size_t p = 0; p < form.tokens.size(); ++p) must[p] = form.tokens[p].kind != TokenKind::List;
  for (const FormBinding& binding : form.bindings) {
    const auto* placed = std::get_if<PlacedSlot>(&binding.value);
    if (placed && placed->position < must.size()) must[placed->position] = false;
  }
  return must;
}

// Most forms a question is compared with share their first words with
// others of their length ("area of a circle ..."), so each form's rarest
// must-match word among them tells it from the question soonest.
void set_telling_positions(AskIndex& index, const std::vector<size_t>& same_length) {
  // Counts how many forms of this length have a given word at a given position. For "area of
  // circle", "area of square" and "volume of square", "area" counts 2 at position 0, "of" 3 at
  // position 1, "circle" 1 and "square" 2 at position 2. The first form is then told by "circle",
  // the third by "volume". The keys are views into the forms' tokens, which stay untouched here.
  std::map<std::pair<size_t, std::string_view>, size_t> counts;
  std::vector<std::vector<bool>> must;
  for (size_t f : same_length) {
    must.push_back(must_match_positions(index.forms[f]));
    for (size_t p = 0; p < must.back().size(); ++p) {
      if (must.back()[p]) ++counts[{p, index.forms[f].tokens[p].lower}];
    }
  }
  for (size_t i = 0; i < same_length.size(); ++i) {
    CompiledForm& form = index.forms[same_length[i]];
    size_t fewest = SIZE_MAX;
    for (size_t p = 0; p < must[i].size(); ++p) {
      if (!must[i][p]) continue;
      const size_t count = counts.at({p, form.tokens[p].lower});
      // A tie keeps the earlier position: "area of square" has 2 at both ends and is told by
      // position 0. A form with no must-match position keeps SIZE_MAX, which makes `match_form`
      // skip this first test.
      if (count < fewest) {
        fewest = count;
        form.telling_position = p;
      }
    }
  }
}

// Groups are indexed directly by token count, and lengths that no form has get an empty group.
// Telling positions are set in a second pass because their counts need the whole group. The groups
// store positions in `index.forms`, so the forms must not be reordered afterwards.
void add_forms_by_length(AskIndex& index) {
  for (size_t f = 0; f < index.forms.size(); ++f) {
    const size_t length = index.forms[f].tokens.size();
    if (index.forms_by_length.size() <= length) index.forms_by_length.resize(length + 1);
    index.forms_by_length[length].push_back(f);
  }
  for (const std::vector<size_t>& same_length : index.forms_by_length) set_telling_positions(index, same_length);
}

// The words nearest each input's value in the documented questions: the two
// before it and the one after it (and its unit).
void add_documented_context(AskIndex& index) {
  // Results are keyed by form key, "/" and input name, the same key that `add_pack_texts` and
  // `add_procedure_texts` build from a procedure's key and an input's symbol. Both read what is
  // gathered here, so this step must come before them.
  for (const CompiledForm& form : index.forms) {
    for (const FormBinding& binding : form.bindings) {
      const PlacedSlot* placed = std::get_if<PlacedSlot>(&binding.value);
      if (!placed || form.tokens[placed->position].kind != TokenKind::Number) continue;
      // A percent slot counts one token as its unit, so the context after the value starts beyond
      // it. For other slots the unit's own length is used, and its dimension is recorded unless it
      // is dimensionless.
      size_t unit = std::holds_alternative<SlotPercent>(placed->slot) ? 1 : 0;
      const std::string input = form.key + "/" + binding.name;
      if (auto span = read_unit_after(form.tokens, placed->position); span && unit == 0) {
        unit = span->tokens;
        if (!dim_is_dimensionless(span->unit.dim)) index.documented_units[input].push_back(span->unit.dim);
      }
      WordSet& words = index.documented_context[input];
      for (const ContextWord& c : value_context_words(form.tokens, placed->position, unit)) {
        if (c.weight >= 1.0f) words.insert(c.word);
      }
    }
  }
}

// Every procedure gets a set, even if no phrase can be read from its questions. Empty phrases are
// left out, and templates and questions that ask for the same thing share one phrase.
void add_documented_asked(AskIndex& index, const Pack& pack) {
  for (const Procedure& procedure : pack.procedures) {
    WordSet& phrases = index.documented_asked[procedure.key];
    for (const std::vector<std::string>* texts : {&procedure.templates, &procedure.questions}) {
      for (const std::string& text : *texts) {
        std::string phrase = ask_asked_phrase(read_asked_words(ask_tokenize(text)));
        if (!phrase.empty()) phrases.insert(std::move(phrase));
      }
    }
  }
}

// An index that is built, or being built by the thread that first missed.
using PendingIndex = std::shared_future<std::shared_ptr<const AskIndex>>;

// The shared pointer keeps the pack's address from being reused while the item exists, which is
// what makes comparing addresses in `cache_lookup` sound. `index` may still be waiting for its
// build when the item is already in the cache.
struct CacheItem {
  std::shared_ptr<const Pack> pack;
  uint64_t fingerprint = 0;
  PendingIndex index;
};

// The mutex guards `items` and is not held during a build, so a slow build does not block lookups
// of other packs.
struct IndexCache {
  std::mutex mutex;
  std::vector<CacheItem> items;  // oldest first
};

// A static local is created on first use, and the language guarantees that this happens once even
// when several threads arrive together.
IndexCache& index_cache() {
  static IndexCache cache;
  return cache;
}

// Lookups do not reorder the cache; the caller holds its lock.
std::optional<PendingIndex> cache_lookup(const IndexCache& cache, const Pack* pack, uint64_t fingerprint) {
  // Both address and fingerprint must match, so a pack whose fingerprinted parts changed in place
  // counts as a different one. The future is returned as a copy, which lets the caller wait on it
  // after releasing the lock, even if the item is evicted meanwhile.
  for (const CacheItem& item : cache.items) {
    if (item.pack.get() == pack && item.fingerprint == fingerprint) return item.index;
  }
  return std::nullopt;
}

// The caller must hold the lock here too. Evicting an item drops just the cache's own references:
// threads that already have the future or the index keep theirs.
void cache_insert(IndexCache& cache, CacheItem item) {
  if (cache.items.size() == kCacheItems) cache.items.erase(cache.items.begin());
  cache.items.push_back(std::move(item));
}

}  // namespace

namespace {

// Remarks are removed for the plain words alone; named values and "per" words are read from the
// full meaning, remarks included.
MeaningWords read_meaning(std::string_view meaning) {
  return {index_words(ask_meaning_without_remarks(meaning)), ask_named_values(meaning), ask_per_words(meaning)};
}

// What the index holds for a text, or, for a text the pack does not hold,
// what `read` makes of it, kept until the thread's next such call.
template <typename Value, typename Read>
const Value& found_or_read(const std::unordered_map<std::string, Value>& held, const std::string& text, Read read) {
  // A hit refers into the index and stays valid as long as the index does. The spare is separate
  // for each pair of `Value` and `Read` types, so looking up a head word does not overwrite a word
  // list still in use.
  auto found = held.find(text);
  if (found != held.end()) return found->second;
  thread_local Value spare;
  spare = read(text);
  return spare;
}

void add_text_words(AskIndex& index, const std::string& text) {
  // The check comes first because `emplace` would evaluate `index_words` even for a text already
  // held, and packs may repeat the same topic or meaning in many procedures.
  if (!index.text_words.contains(text)) index.text_words.emplace(text, index_words(text));
}

// Words are read from the lower-case symbol, while the index files them under the symbol as
// written: "a" and "A" have separate entries with the same words.
SymbolWords read_symbol_words(const std::string& symbol) {
  const std::string lower = text_lower(symbol);
  return {ask_symbol_parts(lower), ask_normalize_word(lower)};
}

// The normalised last head word of a text's noun phrase, or empty.
std::string text_last_head_word(std::string_view text) {
  std::vector<std::string> head = text_head_words(text);
  return head.empty() ? std::string() : ask_normalize_word(head.back());
}

// Works in two passes over the procedures. The first reads each distinct text into the shared
// tables; the second combines those results with `at`, which throws for a text that was not
// entered. A text newly used in the second pass must therefore be added in the first.
void add_pack_texts(AskIndex& index, const Pack& pack) {
  for (const Procedure& procedure : pack.procedures) {
    add_text_words(index, procedure.name);
    add_text_words(index, procedure.topic);
    for (const auto* texts : {&procedure.keywords, &procedure.templates, &procedure.questions}) {
      for (const std::string& text : *texts) add_text_words(index, text);
    }
    for (const InputSpec& input : procedure.inputs) {
      add_text_words(index, input.meaning);
      if (!index.meanings.contains(input.meaning)) index.meanings.emplace(input.meaning, read_meaning(input.meaning));
    }
    index.head_words.emplace(procedure.name, text_last_head_word(procedure.name));
    for (const OutputSpec& output : procedure.outputs) {
      add_text_words(index, output.meaning);
      index.head_words.emplace(output.meaning, text_last_head_word(output.meaning));
      index.symbol_words.emplace(output.symbol, read_symbol_words(output.symbol));
    }
  }
  for (const Procedure& procedure : pack.procedures) {
    // `procedure_words` covers how a procedure is asked for, with its topic, templates and
    // questions. `description_words` below leaves those three out and takes the meanings of inputs
    // and outputs instead; name and keywords are in both.
    WordSet& p = index.procedure_words[procedure.key];
    word_set_extend(p, index.text_words.at(procedure.name));
    word_set_extend(p, index.text_words.at(procedure.topic));
    for (const auto* texts : {&procedure.keywords, &procedure.templates, &procedure.questions}) {
      for (const std::string& text : *texts) word_set_extend(p, index.text_words.at(text));
    }
    WordSet& d = index.description_words[procedure.key];
    word_set_extend(d, index.text_words.at(procedure.name));
    for (const OutputSpec& output : procedure.outputs) {
      word_set_extend(d, index.text_words.at(output.meaning));
      d.insert(ask_normalize_word(output.symbol));
    }
    for (const InputSpec& input : procedure.inputs) word_set_extend(d, index.text_words.at(input.meaning));
    for (const std::string& keyword : procedure.keywords) word_set_extend(d, index.text_words.at(keyword));
    // An input's words come from three sources: its meaning without remarks, the parts of its
    // symbol, and the words next to its value in documented questions. The last is looked up with
    // `find`, since an input may have no numeric slot in any compiled form.
    for (const InputSpec& input : procedure.inputs) {
      const std::string key = procedure.key + "/" + input.symbol;
      WordSet words = word_set_from(index.meanings.at(input.meaning).plain);
      word_set_extend(words, ask_symbol_parts(input.symbol));
      auto documented = index.documented_context.find(key);
      if (documented != index.documented_context.end())
        words.insert(documented->second.begin(), documented->second.end());
      index.number_input_words.emplace(key, std::move(words));
    }
  }
  for (const Relation& relation : pack.relations) {
    for (const RelationSymbol& symbol : relation.symbols) add_text_words(index, symbol.desc);
  }
  for (const auto& [phrase, label] : pack.labels) add_text_words(index, phrase);
}

// Relies on `add_pack_texts` having entered the output's meaning and symbol, so the lookups read
// the index instead of analysing the text again. Head and qualifiers are read here from the tokens
// of the whole meaning.
OutputTexts output_texts(const AskIndex& index, const OutputSpec& output) {
  const std::vector<Token> tokens = ask_tokenize(output.meaning);
  ContentWords content = read_content_words(tokens, 0, tokens.size());
  return {output.meaning,
          output.symbol,
          index.words_of(output.meaning),
          index.last_head_word(output.meaning),
          index.symbol_words_of(output.symbol),
          std::move(content.head),
          std::move(content.qualifiers)};
}

// Pushes one ProcedureTexts per procedure in pack order, so a position in `procedure_texts` is
// also the position in `pack.procedures`. `texts_if_indexed` depends on this. It joins tables
// filled by the earlier steps and so runs after them.
void add_procedure_texts(AskIndex& index, const Pack& pack) {
  std::unordered_map<std::string_view, size_t> entry_positions;  // the first entry of each key
  for (size_t e = 0; e < index.entries.size(); ++e) entry_positions.emplace(index.entries[e].key, e);
  for (size_t p = 0; p < pack.procedures.size(); ++p) {
    const Procedure& procedure = pack.procedures[p];
    index.procedure_positions.emplace(procedure.key, p);
    ProcedureTexts texts;
    texts.name_words = index.words_of(procedure.name);
    texts.name = procedure.name;
    texts.name_head_word = index.last_head_word(procedure.name);
    for (const OutputSpec& output : procedure.outputs) texts.outputs.push_back(output_texts(index, output));
    if (auto entry = entry_positions.find(procedure.key); entry != entry_positions.end()) texts.entry = entry->second;
    for (const InputSpec& input : procedure.inputs) {
      const std::string key = procedure.key + "/" + input.symbol;
      // The two empty braces are the choice words and the documented units, filled just below.
      // Choice words keep the order of the input's choices, and the units stay empty when no
      // documented question gives this input one.
      InputTexts input_texts{index.meaning_of(input.meaning), index.number_input_words.at(key),
                             alike_words(index, input),       {},
                             input_word_set(index, input),    {}};
      for (const std::string& choice : input.choices) input_texts.choice_words.push_back(symbol_words(choice));
      if (auto units = index.documented_units.find(key); units != index.documented_units.end())
        input_texts.documented_units = units->second;
      texts.inputs.push_back(std::move(input_texts));
    }
    index.procedure_texts.push_back(std::move(texts));
  }
  // The start of the procedure array is kept as a number, for address arithmetic in
  // `texts_if_indexed`, and is not dereferenced.
  index.procedures_address = reinterpret_cast<uintptr_t>(pack.procedures.data());
  index.procedure_count = pack.procedures.size();
}

}  // namespace

std::optional<size_t> AskIndex::procedure_position(std::string_view key) const {
  auto found = procedure_positions.find(key);
  return found == procedure_positions.end() ? std::nullopt : std::optional<size_t>(found->second);
}

// Finds a procedure's texts from its address, without hashing its key: one that lies two
// `sizeof(Procedure)` past the start is at position 2. An address below the start wraps to a huge
// unsigned offset and fails the range test, and one between elements fails the remainder test.
// Such procedures, for example copies held elsewhere, give null.
const ProcedureTexts* AskIndex::texts_if_indexed(const Procedure& procedure) const {
  const uintptr_t offset = reinterpret_cast<uintptr_t>(&procedure) - procedures_address;
  const size_t position = offset / sizeof(Procedure);
  if (offset % sizeof(Procedure) != 0 || position >= procedure_count) return nullptr;
  const ProcedureTexts& texts = procedure_texts[position];
  // An address alone does not prove identity, as other procedures could later occupy the same
  // memory, so the name and the number of outputs must agree too.
  return texts.name == procedure.name && texts.outputs.size() == procedure.outputs.size() ? &texts : nullptr;
}

// For a text the index does not hold, the reference points to this thread's spare value. A caller
// that needs two such results at once must copy the first before asking for the second.
const std::vector<std::string>& AskIndex::words_of(const std::string& text) const {
  return found_or_read(text_words, text, [](const std::string& t) { return index_words(t); });
}

const MeaningWords& AskIndex::meaning_of(const std::string& meaning) const {
  return found_or_read(meanings, meaning, read_meaning);
}

const std::string& AskIndex::last_head_word(const std::string& text) const {
  return found_or_read(head_words, text, text_last_head_word);
}

const SymbolWords& AskIndex::symbol_words_of(const std::string& symbol) const {
  return found_or_read(symbol_words, symbol, read_symbol_words);
}

// An unknown word weighs 0, so it adds nothing to a sum of weights.
float AskIndex::idf_of(const std::string& word) const {
  auto found = idf.find(word);
  return found == idf.end() ? 0.0f : found->second;
}

// All texts of a field merge into one word set, so repeating a word does not raise its weight. A
// field is added even when it has no words, which keeps field positions the same for all entries
// of a kind.
void search_add_field(std::vector<SearchField>& fields, const std::vector<std::string>& texts, float weight) {
  SearchField field{weight, {}};
  for (const std::string& text : texts) word_set_extend(field.words, index_words(text));
  fields.push_back(std::move(field));
}

// Sorting makes the signature independent of the order in which inputs are declared, and an empty
// type reads as "number". Untyped inputs of kinds "length" and "angle" give ("number", "angle"),
// ("number", "length") in either order.
InputSignature ask_input_signature(const std::vector<InputSpec>& inputs, bool required_only) {
  InputSignature signature;
  for (const InputSpec& input : inputs) {
    if (required_only && !input.required) continue;
    signature.emplace_back(input.type.empty() ? "number" : input.type, input.kind);
  }
  std::stable_sort(signature.begin(), signature.end());
  return signature;
}

namespace {

// The byte stream the fingerprint covers, fed to any sink with the
// hasher's two writes.
template <class Sink>
void feed_fingerprint_stream(const Pack& pack, Sink& sink) {
  // Templates, inputs and forms enter by their number, not their wording. Comparison, copy and
  // hash all run through this one function, so a field added here reaches all three and they
  // cannot drift apart.
  sink.write_text(pack.model);
  sink.write_text(pack.version);
  sink.write_u64(pack.forms.size());
  for (const Relation& relation : pack.relations) sink.write_text(relation.key);
  for (const Procedure& procedure : pack.procedures) {
    sink.write_text(procedure.key);
    sink.write_text(procedure.name);
    sink.write_u64(procedure.templates.size());
    sink.write_u64(procedure.inputs.size());
  }
}

// Flattened, so that the hasher's lanes stay in registers from the first
// text to the last instead of going through memory at every text.
[[gnu::flatten]] uint64_t sip_fingerprint(const Pack& pack) {
  SipHasher13 h;
  feed_fingerprint_stream(pack, h);
  return h.finish();
}

}  // namespace

// Taken on every lookup, and nearly always of the pack the thread took it of
// last: comparing the stream with the one hashed last on this thread is a
// few times cheaper than hashing it, and an equal stream has the same hash.
uint64_t ask_pack_fingerprint(const Pack& pack) {
  // The stream and its hash belong together and are replaced together. Being per thread, they need
  // no lock.
  struct Last {
    std::string stream;
    uint64_t fingerprint = 0;
  };
  thread_local Last last;
  StreamCompare compare(last.stream);
  feed_fingerprint_stream(pack, compare);
  // On a mismatch the pack is walked twice more, once to store its stream and once to hash it; the
  // next call for the same pack then ends here.
  if (compare.same()) return last.fingerprint;
  StreamCopy copy(last.stream);
  feed_fingerprint_stream(pack, copy);
  last.fingerprint = sip_fingerprint(pack);
  return last.fingerprint;
}

// The steps build on each other: entries come before ranks, weights and postings, weights before
// name words, and compiled forms before the documented context. The per-text tables follow, then
// the per-procedure texts that join them. Reordering can leave tables silently empty or make an
// `at` lookup throw.
AskIndex ask_index_build(const Pack& pack) {
  AskIndex index;
  for (const Relation& relation : pack.relations) index.entries.push_back(relation_entry(relation));
  for (const Procedure& procedure : pack.procedures) index.entries.push_back(procedure_entry(procedure));
  add_key_ranks(index);
  add_idf_and_vocabulary(index);
  add_postings(index);
  // A form that does not compile is skipped, so a position in `index.forms` need not be the
  // position in `pack.forms`.
  for (const Json& form : pack.forms) {
    if (auto compiled = compile_form(pack, form)) index.forms.push_back(std::move(*compiled));
  }
  add_forms_by_length(index);
  for (const Relation& relation : pack.relations) {
    for (const RelationSymbol& symbol : relation.symbols) index.input_symbols.insert(text_lower(symbol.name));
  }
  for (const Procedure& procedure : pack.procedures) {
    for (const InputSpec& input : procedure.inputs) index.input_symbols.insert(text_lower(input.symbol));
  }
  add_name_words(index);
  add_signatures(index, pack);
  add_documented_context(index);
  add_documented_asked(index, pack);
  add_pack_texts(index, pack);
  add_procedure_texts(index, pack);
  // Only procedures that have siblings get an entry, so a key absent from this table means none
  // were found.
  for (const Procedure& procedure : pack.procedures) {
    SiblingTable siblings = sibling_words(index, pack, procedure);
    if (!siblings.siblings.empty()) index.sibling_words.emplace(procedure.key, std::move(siblings));
  }
  index.relation_terms = std::make_shared<const RelationTerms>(relation_terms_read(pack));
  index.shapes = std::make_shared<const std::vector<ExprShape>>(learn_expression_shapes(pack));
  // Several shapes may share a key; their positions are listed in the order in which they were
  // learned.
  for (size_t s = 0; s < index.shapes->size(); ++s) index.shape_positions[(*index.shapes)[s].key].push_back(s);
  std::vector<std::string> documented;
  for (const Procedure& procedure : pack.procedures) {
    documented.insert(documented.end(), procedure.templates.begin(), procedure.templates.end());
    documented.insert(documented.end(), procedure.questions.begin(), procedure.questions.end());
  }
  index.call_words = expr_call_words(documented);
  return index;
}

// The pack must not be null, as it is dereferenced at once. The first thread to miss becomes the
// builder, and later ones receive its future.
std::shared_ptr<const AskIndex> ask_index_get(const std::shared_ptr<const Pack>& pack) {
  uint64_t fingerprint = ask_pack_fingerprint(*pack);
  IndexCache& cache = index_cache();
  std::promise<std::shared_ptr<const AskIndex>> building;
  std::optional<PendingIndex> pending;
  {
    // Lookup and insertion happen under one lock; if it were released between them, two threads
    // could both miss and build the same index. The unfinished item is visible to others as soon
    // as the lock is released.
    std::lock_guard lock(cache.mutex);
    pending = cache_lookup(cache, pack.get(), fingerprint);
    if (!pending) cache_insert(cache, {pack, fingerprint, building.get_future().share()});
  }
  // Waits outside the lock until the building thread sets the value, or returns at once if it
  // already has.
  if (pending) return pending->get();
  auto index = std::make_shared<const AskIndex>(ask_index_build(*pack));
  // Wakes every thread waiting on this item; they all share the one index returned here.
  building.set_value(index);
  return index;
}

}  // namespace qo
