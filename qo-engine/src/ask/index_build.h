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

#include "ask/expression.h"
#include "qo/ask/ask.h"

namespace qo {

// A text of the pack read once: its tokens and its index words.
struct ReadText {
  std::vector<Token> tokens;
  std::vector<std::string> words;
};

// The texts of a pack, each read at its first use and kept for the others:
// a text written in several places (a documented question that a form
// documents too, a meaning that several inputs share) is tokenized once,
// for its index words, its form and its expression shapes alike. The texts
// are viewed where the pack keeps them, so the pack outlives this.
class PackTexts {
 public:
  const ReadText& read(std::string_view text);
  // The tokens alone, for a text whose words no index keeps (a check's
  // question); read() of it later adds them.
  std::span<const Token> tokens(std::string_view text);
  // Reads a documented form's question and the tokens of its checks'
  // questions.
  void read_form(const Json& form);
  // A text read before. The steps that run once every text is read (the
  // forms and the shapes, side by side) only look texts up, so that they
  // share the texts without a lock.
  const ReadText& find(std::string_view text) const;

 private:
  struct Kept {
    ReadText read;
    bool has_words = false;
  };
  Kept& kept(std::string_view text);

  std::unordered_map<std::string_view, Kept> read_;
};

using ReadTexts = std::span<const ReadText* const>;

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

// ---- The documented questions (form_compile.cpp) ----

std::vector<CompiledForm> compile_forms(const Pack& pack, const PackTexts& texts);
// Per token count, the positions of the forms of that length, in order;
// sets each form's telling position among them.
std::vector<std::vector<size_t>> forms_by_length(std::vector<CompiledForm>& forms);

// ---- The expression shapes (shape_learn.cpp) ----

// The shapes of the pack's documented questions, in procedure order.
std::vector<ExprShape> learn_expression_shapes(const Pack& pack, const PackTexts& texts);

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
};
// Per procedure of the pack, in order.
std::vector<DocumentedValues> documented_values(const Pack& pack, const std::vector<CompiledForm>& forms,
                                                const KeyPositions& procedures);

// The record of a procedure from its texts read and what its documented
// questions write around its values (none for a procedure on its own); its
// entry, siblings and shapes are the index's to set.
ProcedureRecord procedure_record(const Procedure& procedure, const ProcedureSource& source,
                                 const DocumentedValues* documented);
RelationRecord relation_record(const Relation& relation);
// Whether the procedure's inputs and outputs use both cases of a letter
// (side a and angle A).
bool procedure_letters_keep_case(const Procedure& procedure);
// Per procedure of the pack, its siblings: the procedures with its inputs,
// and the words of its name that tell it from each.
std::vector<SiblingTable> sibling_tables(const Pack& pack, const std::vector<ProcedureRecord>& records,
                                         const KeyPositions& procedures);
// The words the procedures' documented questions write right before "(",
// and the marks beyond ASCII they write.
WordSet documented_call_words(const std::vector<ProcedureSource>& sources);
WordSet documented_marks(const std::vector<ProcedureSource>& sources);

}  // namespace qo
