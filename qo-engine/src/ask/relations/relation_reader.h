// The relation reader: a question in words read against the pack's
// relations, driven by the pack's term tables and labels.
//
// `read_with_terms` analyses the question once (its words, the wordings it
// cannot read, the situations it establishes, the numbers it states with
// their units, the asked quantity named by a label) and then reads each
// candidate relation from that analysis: which quantity is asked, which
// stated value goes to which given, which givens a wording implies and which
// are still needed, and which words that change a value (relation_ledger.cpp)
// it leaves unread. It holds no domain words of its own: every phrase comes
// from the pack. It never fails and keeps nothing between calls.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/index/search.h"
#include "ask/index/term_tables.h"
#include "ask/question/question_document.h"
#include "ask/question/reading.h"
#include "ask/question/token_marks.h"
#include "ask/question/value_span.h"
#include "ask/relations/condition_words.h"
#include "ask/relations/story_rules.h"
#include "ask/tokens/tokens.h"
#include "ask/words/value_context.h"

namespace qo {

struct StatedValue {
  std::string text;                      // "3 kg", or the number as written
  std::span<const ContextWord> context;  // the words around it, the document's
  DimVector dimension;
  ValueSpan tokens;  // its number and its unit
  // The thing it is said of: the first place of it (value_things.h) that
  // names a thing, its words there that name no quantity, normalised
  // ("satellite" of "the satellite has a mass of 1200 kg", "cell" of "the
  // cell's emf is 1.2 V"), and those words as written. None where no place
  // names one.
  std::vector<std::string> thing = {};
  std::string thing_written = {};
};

struct AskedLabel {
  std::optional<std::string> kind;
  std::optional<std::string> role;
  std::vector<std::string> words;
};

// A term of the pack's term tables the question writes: its place in its
// table, and the tokens [first, end) of each place the question writes it.
struct WrittenTerm {
  size_t term;
  std::vector<std::pair<size_t, size_t>> places;
};

struct QuestionAnalysis {
  const QuestionDocument* doc = nullptr;
  std::span<const std::string> question_words;  // the question's words, as read with its tokens
  std::vector<Doubt> remarks;
  WordSet situations;
  std::vector<StatedValue> stated;
  std::vector<std::string> asked_list;
  WordSet asked_set;
  AskedLabel label;
  // Where the asked clause writes the asked label's words, by token.
  std::vector<std::pair<size_t, size_t>> label_tokens;
  bool names_subject = false;                       // a name says whose story it is ("Tom has")
  std::vector<WrittenTerm> contexts;                // the "context" terms the question writes
  std::vector<WrittenTerm> implied;                 // the "implied" terms it writes that give a finite value
  const RelationTerms* terms = nullptr;             // the pack's, from its index
  const std::vector<LabelEntry>* labels = nullptr;  // in label order
  StoryFacts facts;                                 // what the story rules read (story_rules.h)
};

// `story_subjects` are where the story's subject is named ("Tom invests"),
// who is no thing of the story. The analysis reads the question's words
// where the document holds them, and lives no longer than it.
QuestionAnalysis analyse_question(const Pack& pack, const AskIndex& index, const QuestionDocument& doc,
                                  std::span<const size_t> story_subjects = {});

// One relation read from the analysis, or none.
// `relation` is the position of the relation in the pack's relations.
std::optional<Reading> read_relation(size_t relation, float score, const QuestionAnalysis& analysis, const Pack& pack,
                                     const AskIndex& index);

struct RelationReadings {
  std::vector<Reading> readings;
  std::vector<Doubt> remarks;
  // The tokens of the nouns the story makes known ("a 3 kg rock"), with the
  // verbs' forms that modify them ("a cooling fan draws 0.5 A"): no word of
  // a relation reading's doubt, whatever table holds them.
  TokenMarks known_nouns;
  // What the relations' assumptions set aside, as the question writes it:
  // a word that sets it aside ("with no heat loss") is read by the readings
  // of those relations.
  std::vector<AssumedAwayWritten> assumed_away;
};
RelationReadings read_with_terms(const Pack& pack, const AskIndex& index, const QuestionDocument& doc,
                                 const std::vector<Candidate>& candidates, std::span<const size_t> story_subjects);

// Keeps only the readings of relations.
void readings_keep_relations(std::vector<Reading>& readings, const std::vector<Relation>& relations);

}  // namespace qo
