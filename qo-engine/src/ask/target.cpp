// The asked quantity of a procedure reading: the target output, the reader
// score, and the tests of the asked words against the procedure. Each failed
// test adds one doubt; none changes the score.
#include "ask/procreader.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Words too general to tell one quantity from another; the checks below pass over them.
bool is_plain_word(const std::string& word) { return is_search_stop_word(word) || is_data_noun(word); }

void asked_word_insert(WordSet& set, const std::string& word) {
  // Normalized before the test and the insert, because the set is later compared with normalized
  // words.
  std::string v = ask_normalize_word(word);
  if (!is_plain_word(v)) set.insert(std::move(v));
}

// Gives the first part, normalized, that the question lacks, or none when nothing is missing.
// Parts under three characters and plain words are not held against the question.
std::optional<std::string> first_unsaid_part(std::span<const std::string> words, const WordSet& question_words) {
  for (const std::string& word : words) {
    for (std::string_view part : ask_split_dashes(word)) {
      std::string v = ask_normalize_word(part);
      if (text_length(v) >= 3 && !is_plain_word(v) && !question_words.contains(v)) return v;
    }
  }
  return std::nullopt;
}

// The target's words shared with the asked words; the reader score adds 1.5
// for the procedure's main output.
size_t score_target(ProcedureRead& r) {
  // Without a target the reader score is left as it was.
  if (!r.reading.target) return 0;
  const std::string& target = *r.reading.target;
  WordSet words;
  // Takes the meaning of every output with the target's symbol, then the symbol itself.
  for (const OutputSpec& output : r.procedure.outputs) {
    if (output.symbol == target) word_set_extend(words, index_words(output.meaning));
  }
  words.insert(ask_normalize_word(target));
  size_t c = word_set_overlap(words, r.asked_words);
  // Two shared words and the main output give 3.5. The returned count leaves the 1.5 out, so
  // check_input_instead compares word counts with word counts.
  r.reading.reader_score = static_cast<float>(c) + (target == r.procedure.primary ? 1.5f : 0.0f);
  return c;
}

void check_input_instead(ProcedureRead& r, size_t c) {
  if (!r.reading.target) return;
  for (const InputSpec& input : r.procedure.inputs) {
    // The input must share strictly more words than the target; a tie stays with the target. The
    // first such input ends the search, so one doubt at most is added.
    if (word_set_overlap(input_word_set(input), r.asked_words) > c) {
      r.reading.doubts.push_back("the asked quantity is the input " + input.symbol);
      return;
    }
  }
}

// Of the outputs only the target adds its words, so a head word that fits just another output
// still raises a doubt.
WordSet procedure_words(const ProcedureRead& r) {
  WordSet p = word_set_from(index_words(r.procedure.name));
  word_set_extend(p, index_words(r.procedure.topic));
  for (const std::string& keyword : r.procedure.keywords) word_set_extend(p, index_words(keyword));
  if (!r.reading.target) return p;
  if (const OutputSpec* output = procedure_output(r.procedure, *r.reading.target)) {
    word_set_extend(p, index_words(output->meaning));
    word_set_extend(p, ask_symbol_parts(*r.reading.target));
    p.insert(ask_normalize_word(*r.reading.target));
  }
  return p;
}

// Second chance for a hyphenated head word not found whole: it passes when each part is known,
// plain or under three characters.
bool hyphen_parts_pass(const std::string& head, const WordSet& p) {
  if (head.find('-') == std::string::npos) return false;
  for (std::string_view part : ask_split_dashes(head)) {
    std::string v = ask_normalize_word(part);
    if (text_length(v) >= 3 && !is_plain_word(v) && !p.contains(v)) return false;
  }
  return true;
}

void check_head_words(ProcedureRead& r, const std::vector<std::string>& head) {
  const WordSet p = procedure_words(r);
  for (const std::string& h : head) {
    std::string v = ask_normalize_word(h);
    if (is_plain_word(v)) continue;
    // Tested before the lookup, so a short symbol raises the doubt even when the procedure has the
    // same symbol.
    if (text_length(v) < 3) {
      r.reading.doubts.push_back("the asked quantity is written as the symbol '" + v + "'");
      return;
    }
    if (p.contains(v) || hyphen_parts_pass(h, p)) continue;
    r.reading.doubts.push_back("the asked '" + v + "' is not a word of this capability");
    return;
  }
}

// Wider than procedure_words, as it takes in the meanings of all outputs and inputs: a qualifier
// may well describe an input. The topic is not included.
WordSet description_words(const Procedure& procedure) {
  WordSet d = word_set_from(index_words(procedure.name));
  for (const OutputSpec& output : procedure.outputs) {
    word_set_extend(d, index_words(output.meaning));
    d.insert(ask_normalize_word(output.symbol));
  }
  for (const InputSpec& input : procedure.inputs) word_set_extend(d, index_words(input.meaning));
  for (const std::string& keyword : procedure.keywords) word_set_extend(d, index_words(keyword));
  return d;
}

void check_qualifier_words(ProcedureRead& r, const std::vector<std::string>& qualifiers) {
  if (qualifiers.empty()) return;
  const WordSet d = description_words(r.procedure);
  for (const std::string& q : qualifiers) {
    for (std::string_view part : ask_split_dashes(q)) {
      std::string v = ask_normalize_word(part);
      // Unlike head words, parts of any length are tested here.
      if (is_plain_word(v) || d.contains(v)) continue;
      r.reading.doubts.push_back("the question asks about a result of '" + v +
                                 "', which this capability does not name");
      return;
    }
  }
}

}  // namespace

// Sets the target that the score and the checks in check_asked_words read, so it has to run before
// them.
void read_target(ProcedureRead& r) {
  r.reading.target = read_asked_output(r.procedure, r.tokens);
  if (!r.reading.target) {
    r.reading.doubts.push_back("the question does not name a result this capability gives");
    return;
  }
  const OutputSpec* output = procedure_output(r.procedure, *r.reading.target);
  if (!output) return;
  std::vector<std::string> head = text_head_words(output->meaning);
  if (head.size() < 2) return;
  // The last head word is left out of the test: with the head words "angular" and "speed", only
  // "angular" must be said in the question. A single head word leaves nothing to test, hence the
  // return above.
  if (auto part = first_unsaid_part(std::span(head).first(head.size() - 1), r.question_words)) {
    r.reading.doubts.push_back("the result is the '" + *part + "' one, which the question does not say");
  }
}

void check_asked_words(ProcedureRead& r) {
  auto [start, end] = read_asked_clause(r.tokens);
  // A question verb at the start of the clause is skipped below, so that it is not taken for part
  // of the quantity.
  const bool verb =
      start < r.tokens.size() && r.tokens[start].kind == TokenKind::Word && is_question_verb(r.tokens[start].lower);
  ContentWords asked;
  // When no asked words are found, asked stays empty and the next line adds the doubt.
  if (!read_asked_words(r.tokens).empty()) asked = read_content_words(r.tokens, start + (verb ? 1 : 0), end);
  if (asked.head.empty()) r.reading.doubts.push_back("the question does not say which quantity it asks for");
  for (const std::string& w : asked.head) asked_word_insert(r.asked_words, w);
  for (const std::string& w : asked.qualifiers) asked_word_insert(r.asked_words, w);
  // Needs asked_words filled by the loops above. score_target runs first, as the argument, and its
  // count is the one an input has to beat.
  check_input_instead(r, score_target(r));
  check_head_words(r, asked.head);
  check_qualifier_words(r, asked.qualifiers);
}

}  // namespace qo
