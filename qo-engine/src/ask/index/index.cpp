// The index of a pack, built in one pass over its texts, and the
// process-wide cache that keeps it.
//
// Building an index reads every text of the pack, so it happens once per
// pack: the cache holds each indexed pack (never a bare address, which a
// later pack could reuse) with a fingerprint of the texts the index depends
// on most, and threads that ask for the same pack while it is being built
// wait for that one build instead of starting their own. An index never
// changes after it is built and is shared read-only between threads.
#include <future>
#include <mutex>

#include "ask/expressions/expression.h"
#include "ask/expressions/shape_learn.h"
#include "ask/forms/forms.h"
#include "ask/index/index.h"
#include "ask/index/index_build.h"
#include "ask/index/term_tables.h"
#include "ask/tokens/pack_texts.h"
#include "ask/tokens/tokens.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr size_t kCacheItems = 64;

template <class Record>
KeyPositions key_positions(const std::vector<Record>& records) {
  KeyPositions positions;
  for (size_t p = 0; p < records.size(); ++p) positions.emplace(records[p].key, p);
  return positions;
}

std::optional<size_t> position_of(const KeyPositions& positions, std::string_view key) {
  auto found = positions.find(key);
  return found == positions.end() ? std::nullopt : std::optional<size_t>(found->second);
}

WordSet input_symbols(const Pack& pack) {
  WordSet symbols;
  for (const Relation& relation : pack.relations) {
    for (const RelationSymbol& symbol : relation.symbols) symbols.insert(text_lower(symbol.name));
  }
  for (const Procedure& procedure : pack.procedures) {
    for (const InputSpec& input : procedure.inputs) symbols.insert(text_lower(input.symbol));
  }
  return symbols;
}

// The records of the pack's procedures, each with the first search entry of
// its key.
std::vector<ProcedureRecord> procedure_records(const Pack& pack, const std::vector<ProcedureSource>& sources,
                                               const std::vector<CompiledForm>& forms, const KeyPositions& procedures,
                                               const KeyPositions& entries) {
  const std::vector<DocumentedValues> documented = documented_values(pack, forms, procedures);
  std::vector<ProcedureRecord> records;
  for (size_t p = 0; p < pack.procedures.size(); ++p) {
    records.push_back(procedure_record(pack.procedures[p], sources[p], &documented[p]));
    records.back().entry = position_of(entries, pack.procedures[p].key);
  }
  std::vector<SiblingTable> siblings = sibling_tables(pack, records, procedures);
  for (size_t p = 0; p < records.size(); ++p) records[p].siblings = std::move(siblings[p]);
  return records;
}

// What the build learns beside the rest of it.
struct LearnedBeside {
  std::vector<ExprShape> shapes;
  WordSet pack_words;
};

// An index that is built, or being built by the thread that first missed.
using PendingIndex = std::shared_future<std::shared_ptr<const AskIndex>>;

struct CacheItem {
  std::shared_ptr<const Pack> pack;
  uint64_t fingerprint = 0;
  PendingIndex index;
};

struct IndexCache {
  std::mutex mutex;
  std::vector<CacheItem> items;  // oldest first
};

IndexCache& index_cache() {
  static IndexCache cache;
  return cache;
}

// Lookups do not reorder the cache; the caller holds its lock.
std::optional<PendingIndex> cache_lookup(const IndexCache& cache, const Pack* pack, uint64_t fingerprint) {
  for (const CacheItem& item : cache.items) {
    if (item.pack.get() == pack && item.fingerprint == fingerprint) return item.index;
  }
  return std::nullopt;
}

void cache_insert(IndexCache& cache, CacheItem item) {
  if (cache.items.size() == kCacheItems) cache.items.erase(cache.items.begin());
  cache.items.push_back(std::move(item));
}

// The words that name a role with a default of its own apart from its
// kind and its owner, and apart from the words of every plain label:
// "gravity", "gravitational" of the weight's gravity. A possessive before
// one ("the moon's gravity") says where the default does not hold, and
// names no thing of the story.
WordSet default_role_words(const Pack& pack, const std::vector<RelationRecord>& records, const RelationTerms& terms) {
  WordSet words;
  for (size_t r = 0; r < pack.relations.size(); ++r) {
    const std::vector<RelationSymbol>& symbols = pack.relations[r].symbols;
    for (size_t k = 0; k < symbols.size(); ++k) {
      if (!symbols[k].default_value || symbols[k].role == "plain") continue;
      // A symbol's own letter names no role in running words.
      const std::string letter = text_lower(symbols[k].name);
      for (const std::string& word : records[r].owners[k].role_words) {
        if (word != letter) words.insert(word);
      }
    }
  }
  for (const LabelEntry& label : terms.labels) {
    if (label.role != "plain") continue;
    for (const std::string& word : label.index_words) words.erase(word);
  }
  return words;
}

WordSet owner_words(const std::vector<RelationRecord>& records) {
  WordSet words;
  for (const RelationRecord& record : records) {
    for (const SymbolOwner& owner : record.owners) {
      if (!owner.owner.empty()) words.insert(owner.owner);
    }
  }
  return words;
}

}  // namespace

AskIndex ask_index_build(const Pack& pack) {
  AskIndex index;
  PackTexts texts;
  std::vector<ProcedureSource> sources;
  for (const Procedure& procedure : pack.procedures) sources.push_back(read_procedure_source(procedure, texts));
  std::vector<const ReadText*> names;  // per search entry
  for (const Relation& relation : pack.relations) names.push_back(&texts.read(relation.name));
  for (const ProcedureSource& source : sources) names.push_back(source.name);
  for (const Json& form : pack.forms) texts.read_form(form);
  // The tables are read first: the pack's words take from them only what a
  // question may write.
  index.relation_terms_ = std::make_shared<const RelationTerms>(relation_terms_read(pack));
  index.meaning_changes_ = std::make_shared<const std::vector<MeaningChangeTerm>>(meaning_changes_read(pack.terms));
  // Every text is read: learning the shapes, near half of the build, and
  // gathering the pack's words read nothing the rest makes, so they run
  // beside it, on another thread when one can start.
  std::future<LearnedBeside> beside = std::async(
      std::launch::async | std::launch::deferred,
      [&pack, &texts, terms = index.relation_terms_, changes = index.meaning_changes_] {
        return LearnedBeside{learn_expression_shapes(pack, texts), pack_words(pack, texts, *terms, *changes)};
      });
  for (size_t r = 0; r < pack.relations.size(); ++r)
    index.entries_.push_back(relation_entry(pack.relations[r], *names[r]));
  for (size_t p = 0; p < pack.procedures.size(); ++p)
    index.entries_.push_back(procedure_entry(pack.procedures[p], sources[p]));
  SearchTables search = search_tables(index.entries_, names);
  index.key_ranks_ = std::move(search.key_ranks);
  index.name_words_ = std::move(search.name_words);
  index.vocabulary_ = std::move(search.vocabulary);
  index.idf_ = std::move(search.idf);
  index.postings_ = std::move(search.postings);
  index.forms_ = compile_forms(pack, texts);
  index.forms_by_length_ = forms_by_length(index.forms_);
  index.input_symbols_ = input_symbols(pack);
  index.procedure_positions_ = key_positions(pack.procedures);
  index.relation_positions_ = key_positions(pack.relations);
  index.procedures_ =
      procedure_records(pack, sources, index.forms_, index.procedure_positions_, key_positions(index.entries_));
  const OwnerLabels owner_labels = owner_labels_read(index.relation_terms_->labels);
  for (const Relation& relation : pack.relations) index.relations_.push_back(relation_record(relation, owner_labels));
  for (const ProcedureRecord& record : index.procedures_)
    index.described_words_.insert(record.description_words.begin(), record.description_words.end());
  index.default_role_words_ = default_role_words(pack, index.relations_, *index.relation_terms_);
  index.owner_words_ = owner_words(index.relations_);
  index.call_words_ = documented_call_words(sources);
  index.marks_ = documented_marks(sources);
  LearnedBeside learned = beside.get();
  index.shapes_ = std::make_shared<const std::vector<ExprShape>>(std::move(learned.shapes));
  index.pack_words_ = std::move(learned.pack_words);
  index.pack_verbs_ = pack_verbs(index.pack_words_);
  index.word_prefixes_ = pack_word_prefixes(*index.relation_terms_);
  for (size_t s = 0; s < index.shapes_->size(); ++s)
    index.procedures_[(*index.shapes_)[s].procedure].shapes.push_back(s);
  return index;
}

float AskIndex::idf_of(const std::string& word) const {
  auto found = idf_.find(word);
  return found == idf_.end() ? 0.0f : found->second;
}

std::span<const size_t> AskIndex::forms_of_length(size_t length) const {
  if (length >= forms_by_length_.size()) return {};
  return forms_by_length_[length];
}

std::optional<size_t> AskIndex::procedure_position(std::string_view key) const {
  return position_of(procedure_positions_, key);
}

std::optional<size_t> AskIndex::relation_position(std::string_view key) const {
  return position_of(relation_positions_, key);
}

std::optional<size_t> AskIndex::entry_procedure(size_t entry) const { return procedure_position(entries_[entry].key); }

std::optional<size_t> AskIndex::entry_relation(size_t entry) const { return relation_position(entries_[entry].key); }

std::shared_ptr<const AskIndex> ask_index_get(const std::shared_ptr<const Pack>& pack) {
  uint64_t fingerprint = ask_pack_fingerprint(*pack);
  IndexCache& cache = index_cache();
  std::promise<std::shared_ptr<const AskIndex>> building;
  std::optional<PendingIndex> pending;
  {
    std::lock_guard lock(cache.mutex);
    pending = cache_lookup(cache, pack.get(), fingerprint);
    if (!pending) cache_insert(cache, {pack, fingerprint, building.get_future().share()});
  }
  if (pending) return pending->get();
  auto index = std::make_shared<const AskIndex>(ask_index_build(*pack));
  building.set_value(index);
  return index;
}

}  // namespace qo
