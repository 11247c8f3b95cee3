// The steps that build a pack's AskIndex (ask_index_build, index.cpp), each
// in the module of what it builds: the search entries and their tables
// (search_index.cpp), the forms by length (form_compile.cpp), the expression
// shapes (shape_learn.cpp) and the records of the procedures and relations
// (records.cpp, siblings.cpp).
//
// Every text of a procedure is read once, into a ProcedureSource that both
// its search entry and its record are made from; the sources live for the
// build alone.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ask/forms/forms.h"
#include "ask/index/index.h"
#include "ask/index/term_tables.h"
#include "ask/tokens/pack_texts.h"
#include "ask/tokens/tokens.h"

namespace qo {

// The texts of one procedure, as read in `texts`.
struct ProcedureSource {
  const ReadText* name;
  const ReadText* topic;  // as written, '_' kept
  std::vector<const ReadText*> keywords;
  std::vector<const ReadText*> documented;  // its templates, then its questions
  std::vector<const ReadText*> input_meanings;
  std::vector<const ReadText*> output_meanings;
  const ReadText* method;
};
ProcedureSource read_procedure_source(const Procedure& procedure, PackTexts& texts);

// ---- The search (search_index.cpp) ----

SearchEntry relation_entry(const Relation& relation, const ReadText& name);
SearchEntry procedure_entry(const Procedure& procedure, const ProcedureSource& source);

// What the search looks up besides the entries.
struct SearchTables {
  std::vector<uint32_t> key_ranks;
  std::vector<NameWords> name_words;
  std::vector<std::string> vocabulary;
  std::unordered_map<std::string, float> idf;
  Postings postings;
};
// `names` are the entries' names as read, in the entries' order.
SearchTables search_tables(const std::vector<SearchEntry>& entries, ReadTexts names);

// ---- The records (records.cpp, siblings.cpp) ----

// Per procedure key, the position of the first procedure with it.
using KeyPositions = std::unordered_map<std::string, size_t, TextHash, std::equal_to<>>;

// What the documented questions write around the values of one
// procedure's inputs: per input, the words nearest its value ("population"
// in "a population of 500") and, for a pure number, the dimensions of the
// units written after it ("12.5 m long").
struct DocumentedValues {
  std::vector<WordSet> context;
  std::vector<std::vector<DimVector>> units;
  std::vector<std::vector<DocumentedNeighbour>> neighbours;
};
// Per procedure of the pack, in order.
std::vector<DocumentedValues> documented_values(const Pack& pack, const std::vector<CompiledForm>& forms,
                                                const KeyPositions& procedures);

// The record of a procedure from its texts read and what its documented
// questions write around its values (none for a procedure on its own); its
// entry, siblings and shapes are the index's to set.
ProcedureRecord procedure_record(const Procedure& procedure, const ProcedureSource& source,
                                 const DocumentedValues* documented);
// `labels` are the pack's, read once for its descriptions.
RelationRecord relation_record(const Relation& relation, const OwnerLabels& labels);
// Per procedure of the pack, its siblings: the procedures with its inputs,
// and the words of its name that tell it from each.
std::vector<SiblingTable> sibling_tables(const Pack& pack, const std::vector<ProcedureRecord>& records,
                                         const KeyPositions& procedures);
// The words the procedures' documented questions write right before "(",
// and the marks beyond ASCII they write.
WordSet documented_call_words(const std::vector<ProcedureSource>& sources);
WordSet documented_marks(const std::vector<ProcedureSource>& sources);

// ---- The words of the pack (pack_words.cpp) ----

// Every word the pack's texts write, normalised, hyphened words whole and
// by their parts: once every text of the index is read. The term tables
// are read by what each holds (`terms`, `meaning_changes`): their tags and
// member names are no words.
WordSet pack_words(const Pack& pack, const PackTexts& texts, const RelationTerms& terms,
                   std::span<const MeaningChangeTerm> meaning_changes);
// The verbs whose forms those words are ("switched": "switch"): a verb the
// pack writes in one form is known in all of them.
WordSet pack_verbs(const WordSet& pack_words);
// The phrases of the term tables read as the start of a word.
std::vector<std::string> pack_word_prefixes(const RelationTerms& terms);

}  // namespace qo
