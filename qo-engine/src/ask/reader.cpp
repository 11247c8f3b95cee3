// `read_question`, the ask entry: limits, the documented questions, then the
// capability readings, their ranking and the decision between answering,
// asking for what is missing and reporting an ambiguity. A question that
// matches a documented question is answered from it and nothing else is
// tried; otherwise the pack's relations (when it has any) and at most 12
// candidate procedures are read. Never fails.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "ask/doubts/doubts.h"
#include "ask/expressions/expression.h"
#include "ask/forms/forms.h"
#include "ask/index/index.h"
#include "ask/index/search.h"
#include "ask/outcome.h"
#include "ask/procedure/procreader.h"
#include "ask/procedure/reading.h"
#include "ask/question/question_document.h"
#include "ask/question/story_subject.h"
#include "ask/question_steps.h"
#include "ask/rank.h"
#include "ask/relations/relation_reader.h"
#include "ask/tokens/marks.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/wrapper.h"
#include "ask/words/asked_clause.h"
#include "ask/words/student_words.h"
#include "ask/words/words.h"
#include "qo/ask/ask.h"
#include "qo/base/ascii.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr size_t kMaxQuestionChars = 2000;
constexpr size_t kMaxTokens = 399;
constexpr size_t kMaxFormMatches = 17;
constexpr size_t kMaxQueryGroups = 60;
constexpr size_t kMaxCandidates = 12;
constexpr size_t kMaxAlternatives = 4;
constexpr size_t kMaxTraceLines = 8;

struct Question {
  const Pack& pack;
  const AskIndex& index;
  std::span<const Token> tokens;
  std::span<const Token> trimmed;
  const std::vector<WrittenExpr>& exprs;  // the expressions the tokens write, read once
  // What the tokens say, read at the first procedure reading and kept for
  // the others, and the shapes' readings of the expressions; none for
  // documented forms.
  std::optional<QuestionFacts>* facts = nullptr;
  ShapeReadings* shape_readings = nullptr;
  std::vector<size_t> story_subjects = {};  // ask_story_subjects, which no reading reads
  // The question read into its document, once for every reader; none for
  // documented forms.
  const QuestionDocument* doc = nullptr;
  // Whether the decision says which rule read each word to read.
  bool report_words_read = false;
};

const QuestionFacts& question_facts(const Question& q) {
  if (!*q.facts) {
    q.facts->emplace(read_question_facts(q.index, *q.doc, q.exprs));
    (*q.facts)->shape_readings = q.shape_readings;
    (*q.facts)->story_subjects = q.story_subjects;
  }
  return **q.facts;
}

// An outcome and why the reading it reports is incomplete: that reading's
// doubts and unplaced values, or the remarks that say why no capability
// reads the question.
struct Decision {
  Json outcome;
  std::vector<Doubt> doubts{};
  std::vector<Unplaced> unplaced{};
  std::vector<WordRead> words_read{};
};

// Each word to read with the rule of every reading, or else of the
// reading, that marks it; empty where none does.
std::vector<WordRead> words_read(const QuestionDocument& doc, const Reading& reading) {
  const std::vector<size_t>& to_read = doc.words_to_read();
  const MarksOfWords marks = marks_of_words(to_read, doc.marks, reading.marks);
  std::vector<WordRead> words;
  for (size_t w = 0; w < to_read.size(); ++w) {
    const ReadMark* mark = marks.applied[w];
    words.push_back({doc.tokens[to_read[w]].text, mark ? std::string(read_rule_name(mark->rule)) : std::string()});
  }
  return words;
}

Decision reported(const Question& q, Json outcome, const Reading& reading) {
  Decision decision{std::move(outcome), reading.doubts, reading.unplaced};
  if (q.report_words_read) decision.words_read = words_read(*q.doc, reading);
  return decision;
}

Json with_member(Json outcome, std::string key, Json value) {
  outcome.set(std::move(key), std::move(value));
  return outcome;
}

// ---- Documented forms ----

std::string match_key(const FormMatch& match) {
  return match.form->key.empty() ? "!" + match.form->outcome : match.form->key;
}

bool matches_agree(const std::vector<FormMatch>& matches, const std::vector<std::string>& keys) {
  if (keys.size() != 1) return false;
  const FormMatch& first = matches.front();
  return std::all_of(matches.begin(), matches.end(), [&](const FormMatch& m) {
    return m.form->target == first.form->target && same_inputs(m.inputs, first.inputs);
  });
}

std::vector<FormMatch> match_forms(const Question& q) {
  std::vector<FormMatch> matches;
  for (size_t f : q.index.forms_of_length(q.trimmed.size())) {
    if (matches.size() == kMaxFormMatches) break;
    const CompiledForm& form = q.index.forms()[f];
    if (auto inputs = match_form(form, q.trimmed)) matches.push_back({&form, std::move(*inputs)});
  }
  return matches;
}

Json form_outcome(const Question& q, const std::vector<FormMatch>& matches) {
  std::vector<std::string> keys;
  for (const FormMatch& m : matches) keys.push_back(match_key(m));
  std::sort(keys.begin(), keys.end());
  dedup_strings(keys);
  if (!matches_agree(matches, keys)) {
    std::vector<std::string> named;
    std::copy_if(keys.begin(), keys.end(), std::back_inserter(named), [](const std::string& k) { return k[0] != '!'; });
    Json outcome = base_outcome(outcome_code_text(OutcomeCode::Ambiguous),
                                "This question matches documented questions of different capabilities, or reads its "
                                "values differently: choose one.");
    outcome.set("alternatives", Json::array(alternatives_json(q.pack, named)));
    return with_member(std::move(outcome), "reading", Json::string("form"));
  }
  const CompiledForm& form = *matches.front().form;
  if (form.key.empty()) {
    Json outcome =
        base_outcome(form.outcome.empty() ? outcome_code_text(OutcomeCode::UnrecognizedFormat) : form.outcome,
                     "This documented question is not answered by the package: see the capability's guide "
                     "for what it computes.");
    return with_member(std::move(outcome), "reading", Json::string("form"));
  }
  // The output the asked words name, else the form's own target.
  Reading reading{form.key, matches.front().inputs, {}, {}, form.target, {}, 0, 0};
  if (const std::optional<size_t> procedure = q.index.procedure_position(form.key)) {
    if (std::optional<std::string> named =
            read_asked_output(q.pack.procedures[*procedure], q.index.procedure(*procedure), q.tokens))
      reading.target = std::move(named);
  }
  return reading_outcome(q.pack, reading, "form", {});
}

// ---- Capability readings ----

// The words of the tokens [begin, end) the search scores, each once.
std::vector<WordGroup> ask_query_words(const QuestionTokens& question, size_t begin, size_t end) {
  std::vector<WordGroup> groups;
  WordSet seen;
  for (size_t i = begin; i < end; ++i) {
    if (groups.size() == kMaxQueryGroups) break;
    const Token& token = question.tokens[i];
    const std::string_view sign = degree_sign_word(token);
    if (token.kind != TokenKind::Word && sign.empty()) continue;
    std::string word = sign.empty() ? question.token_words[i].normal : std::string(sign);
    const bool stop_word = sign.empty() ? question.token_words[i].stop_word : is_search_stop_word(word);
    if (stop_word || word_set_insert(seen, word)) continue;
    groups.push_back({WordVariant{std::move(word), 1.0f}});
  }
  return groups;
}

// The positions of the procedures whose documented expressions the
// question writes alike.
std::vector<size_t> shaped_procedures(const Question& q) {
  std::vector<size_t> procedures;
  if (q.exprs.empty()) return procedures;
  const std::vector<ExprShape>& shapes = q.index.shapes();
  for (size_t position = 0; position < shapes.size(); ++position) {
    const size_t procedure = shapes[position].procedure;
    if (std::find(procedures.begin(), procedures.end(), procedure) != procedures.end()) continue;
    if (q.shape_readings->of(position)) procedures.push_back(procedure);
  }
  return procedures;
}

float candidate_score(const Question& q, const std::vector<Candidate>& candidates, std::string_view key) {
  for (const Candidate& c : candidates) {
    if (q.index.entries()[c.entry].key == key) return c.score;
  }
  return 0.0f;
}

void read_one(const Question& q, size_t procedure, float score, const std::vector<Doubt>& remarks,
              std::vector<Reading>& readings) {
  Reading reading = read_procedure_written(q.index, q.pack, procedure, question_facts(q));
  reading.score = score + reading.reader_score;
  for (const Doubt& remark : remarks) {
    if (doubt_row(remark.id).doubts_every_reading) reading.doubts.push_back(remark);
  }
  readings.push_back(std::move(reading));
}

// Reads at most 12 candidate procedures, and every procedure whose
// documented expressions the question writes, whatever its words score. A
// wording that the relation reader remarked it cannot read makes every
// procedure reading incomplete too.
void read_candidates(const Question& q, const std::vector<Candidate>& candidates, const std::vector<size_t>& shaped,
                     const std::vector<Doubt>& remarks, std::vector<Reading>& readings) {
  std::vector<size_t> read;
  const float threshold = candidates.empty() ? 0.0f : candidates.front().score * 0.3f;
  for (size_t i = 0; i < candidates.size() && i < kMaxCandidates; ++i) {
    if (candidates[i].score < threshold) break;
    const std::optional<size_t> procedure = q.index.entry_procedure(candidates[i].entry);
    if (!procedure) continue;
    read_one(q, *procedure, candidates[i].score, remarks, readings);
    read.push_back(*procedure);
  }
  for (size_t procedure : shaped) {
    if (std::find(read.begin(), read.end(), procedure) != read.end()) continue;
    read_one(q, procedure, candidate_score(q, candidates, q.pack.procedures[procedure].key), remarks, readings);
  }
}

// A sibling whose own reading of the question fails is no reading the
// question could mean: the question tells the two apart by what it states.
// A sibling that was not among the candidates is read for this.
void settle_sibling_doubts(const Question& q, std::vector<Reading>& readings) {
  std::vector<std::pair<std::string, bool>> siblings;  // by key: whether its reading fails
  auto sibling_fails = [&](const std::string& key) {
    auto read = std::find_if(readings.begin(), readings.end(), [&](const Reading& r) { return r.key == key; });
    if (read != readings.end()) return incomplete_of_its_own(*read);
    auto known = std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.first == key; });
    if (known != siblings.end()) return known->second;
    const std::optional<size_t> procedure = q.index.procedure_position(key);
    const bool fails = procedure && reads_incomplete_of_its_own(q.index, q.pack, *procedure, question_facts(q));
    siblings.emplace_back(key, fails);
    return fails;
  };
  std::vector<size_t> settled;
  for (size_t i = 0; i < readings.size(); ++i) {
    if (!readings[i].told_from.empty() && sibling_fails(readings[i].told_from)) settled.push_back(i);
  }
  for (size_t i : settled) {
    std::erase_if(readings[i].doubts, [](const Doubt& d) { return d.id == DoubtId::SiblingUntold; });
    readings[i].told_from.clear();
  }
}

// A complete relation reading wins: the procedure readings are dropped.
void relation_readings_win(const Pack& pack, std::vector<Reading>& readings) {
  for (const Reading& reading : readings) {
    if (!reading_complete(reading) || pack_find_procedure(pack.relations, reading.key) == nullptr) continue;
    readings_keep_relations(readings, pack.relations);
    return;
  }
}

// ---- Trace ----

std::string quoted_entry(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string bracketed(const std::vector<std::string>& texts) {
  std::vector<std::string> entries;
  for (const std::string& t : texts) entries.push_back(quoted_entry(t));
  return "[" + join_texts(entries, ", ") + "]";
}

// Each doubt as its id and arguments: meaning_change("doubled").
std::string traced_doubts(const std::vector<Doubt>& doubts) {
  std::vector<std::string> entries;
  for (const Doubt& d : doubts) {
    std::vector<std::string> args;
    for (const std::string& arg : d.args) args.push_back(quoted_entry(arg));
    entries.push_back(std::string(doubt_name(d.id)) + "(" + join_texts(args, ", ") + ")");
  }
  return "[" + join_texts(entries, ", ") + "]";
}

// Each unplaced value as its cause and token: no_input_fits@4.
std::string traced_unplaced(const std::vector<Unplaced>& unplaced) {
  std::vector<std::string> entries;
  for (const Unplaced& u : unplaced)
    entries.push_back(std::string(unplaced_cause_name(u.cause)) + "@" + std::to_string(u.position));
  return "[" + join_texts(entries, ", ") + "]";
}

// Each mark as its rule and the tokens it covers: placed_number@3-5.
std::string traced_marks(const ReadMarks& marks) {
  std::vector<std::string> entries;
  for (const ReadMark& m : marks.all())
    entries.push_back(std::string(m.doubted ? "doubted:" : "") + std::string(read_rule_name(m.rule)) + "@" +
                      std::to_string(m.first) + "-" + std::to_string(m.end));
  return "[" + join_texts(entries, ", ") + "]";
}

// The marks every reading shares, then per reading its score, what it
// needs and could not place, its doubts, its target and its own marks.
void trace_readings(const QuestionDocument& doc, const std::vector<Reading>& readings) {
  const char* flag = std::getenv("QO_ASK_DEBUG");
  if (!flag || std::string_view(flag) != "1") return;
  const std::string shared = "question marks " + traced_marks(doc.marks) + "\n";
  std::fwrite(shared.data(), 1, shared.size(), stderr);
  for (size_t i = 0; i < readings.size() && i < kMaxTraceLines; ++i) {
    const Reading& r = readings[i];
    std::string key = r.key;
    if (text_length(key) < 40) key.append(40 - text_length(key), ' ');
    char score[64];
    std::snprintf(score, sizeof score, "%7.3f", static_cast<double>(r.score));
    std::string line = key + " score " + score + " complete " + (reading_complete(r) ? "true" : "false") + " needs " +
                       bracketed(r.needs) + " unplaced " + traced_unplaced(r.unplaced) + " doubt " +
                       traced_doubts(r.doubts) + " target " +
                       (r.target ? "Some(" + quoted_entry(*r.target) + ")" : std::string("None")) + " marks " +
                       traced_marks(r.marks) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
}

// ---- Decision ----

Json ambiguous(Json outcome, std::string message) {
  outcome.set("outcome", Json::string(std::string(outcome_code_text(OutcomeCode::Ambiguous))));
  outcome_remove_answer(outcome);
  outcome.set("message", Json::string(std::move(message)));
  return outcome;
}

Decision decide(const Question& q, const std::vector<Reading>& readings, const std::vector<Candidate>& candidates,
                std::vector<Doubt> remarks) {
  if (readings.empty()) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < candidates.size() && i < kMaxAlternatives; ++i)
      keys.push_back(q.index.entries()[candidates[i].entry].key);
    const std::string why = remarks.empty() ? "" : " (" + join_texts(doubt_texts(remarks), "; ") + ")";
    Json outcome = base_outcome(outcome_code_text(OutcomeCode::OutOfScope),
                                "No capability of this model reads this question" + why +
                                    ". Search the capabilities, or use a documented example.");
    return {with_member(std::move(outcome), "alternatives", Json::array(alternatives_json(q.pack, keys))),
            std::move(remarks)};
  }
  auto complete = std::find_if(readings.begin(), readings.end(), reading_complete);
  if (complete == readings.end()) {
    std::vector<std::string> keys;
    for (const Reading& r : readings) {
      if (keys.size() < kMaxAlternatives && r.key != readings.front().key) keys.push_back(r.key);
    }
    return reported(q, reading_outcome(q.pack, readings.front(), "reader", alternatives_json(q.pack, keys)),
                    readings.front());
  }
  const size_t b = static_cast<size_t>(complete - readings.begin());
  const Reading& best = readings[b];
  std::vector<size_t> rivals = ask_rivals(q.pack, readings, b);
  if (!rivals.empty()) {
    std::vector<std::string> keys;
    for (size_t r : rivals) keys.push_back(readings[r].key);
    Json outcome = reading_outcome(q.pack, best, "reader", alternatives_json(q.pack, keys));
    keys.insert(keys.begin(), best.key);
    return reported(q,
                    ambiguous(std::move(outcome), "This question can be read by several capabilities (" +
                                                      join_texts(keys, ", ") + "): choose one."),
                    best);
  }
  const Reading& first = readings.front();
  if (first.key == best.key || best.score * 1.5f > first.score)
    return reported(q, reading_outcome(q.pack, best, "reader", {}), best);
  Json outcome = reading_outcome(q.pack, first, "reader", alternatives_json(q.pack, {best.key}));
  return reported(q,
                  ambiguous(std::move(outcome), "This could be " + capability_label(q.pack, first.key).first + " or " +
                                                    capability_label(q.pack, best.key).first + ": choose one."),
                  first);
}

// Whether a capability of the model names the word, or a word the search
// reads as it (a letter mistyped), outside the text of its method; a
// hyphened word when one of its parts is named.
bool model_knows_word(const AskIndex& index, const std::string& word) {
  constexpr float kMethodWeight = 0.7f;
  auto named = [&](const std::string& w) {
    auto postings = index.postings().find(w);
    return postings != index.postings().end() &&
           std::any_of(postings->second.begin(), postings->second.end(),
                       [&](const auto& posting) { return posting.second > kMethodWeight; });
  };
  std::vector<std::string> spellings;
  for (std::string_view part : ask_split_dashes(word)) {
    std::string v = ask_normalize_word(part);
    spellings.push_back(ask_other_spelling(v));
    spellings.push_back(std::move(v));
  }
  // A word of the vocabulary is its own best variant: when one is named, no
  // variant needs to be looked for.
  if (std::any_of(spellings.begin(), spellings.end(), named)) return true;
  for (const std::string& w : spellings) {
    for (const WordVariant& variant : search_expand_word(index.vocabulary(), w, false)) {
      if (variant.weight >= 0.65f && named(variant.word)) return true;
    }
  }
  return false;
}

// Why nothing reads the question: the relation reader's remarks, and an
// asked operation that no capability of the model names. Said only when no
// capability reads the question at all; a reading, complete or not, is
// decided on as any other.
std::vector<Doubt> not_covered_remarks(const Question& q, std::vector<Doubt> remarks) {
  if (auto noun = ask_operation_noun(q.tokens, q.exprs, q.doc->asked_clause); noun && !model_knows_word(q.index, *noun))
    remarks.push_back(doubt(DoubtId::OperationNotCovered, {*noun}));
  return remarks;
}

Decision read_tokens(const Pack& pack, const AskIndex& index, std::vector<Token> typed, bool report_words_read) {
  // The formatting around the question is taken off before anything reads
  // it, the documented forms too: "**What is 20% of 150?**" is that
  // documented question, whose "?" the filler trims.
  // A task told of the one who does it is the task itself, to the
  // documented questions too: "Omar finds 15% of 80." is "Find 15% of 80.".
  std::vector<Token> written = ask_tasks_told_of_subject(index, ask_unwrapped(std::move(typed)));
  auto [start, end] = form_trim_filler(written);
  const std::vector<WrittenExpr> none;  // documented forms are matched token by token
  const Question documented{pack, index, written, std::span<const Token>(written).subspan(start, end - start), none};
  std::vector<FormMatch> matches = match_forms(documented);
  if (!matches.empty()) return {form_outcome(documented, matches)};
  // Past the documented forms, the tokens as written are read no more.
  // The expressions are read from the tokens before the document takes
  // them, which keeps them where they are.
  QuestionTokens read = read_question_tokens(tokens_as_read(std::move(written)));
  ExprSteps steps;
  const std::vector<WrittenExpr> exprs = read_written_expressions(read.tokens, {}, &steps);
  QuestionDocument question(std::move(read), exprs);
  const std::span<const Token> tokens = question.tokens;
  std::tie(start, end) = form_trim_filler(tokens, question.ends);
  std::optional<QuestionFacts> facts;
  ShapeReadings shape_readings(pack, index.shapes(), tokens, exprs);
  std::vector<size_t> subjects = ask_story_subjects(tokens, KnownToNoTable{index});
  for (size_t i : subjects) question.marks.add(ReadRule::StorySubject, i, i + 1);
  const Question q{pack,
                   index,
                   tokens,
                   tokens.subspan(start, end - start),
                   exprs,
                   &facts,
                   &shape_readings,
                   std::move(subjects),
                   &question,
                   report_words_read};
  std::vector<Candidate> candidates = search_score(index, ask_query_words(question, start, end));
  const std::vector<size_t> shaped = shaped_procedures(q);
  if (candidates.empty() && shaped.empty()) {
    return {base_outcome(outcome_code_text(OutcomeCode::UnrecognizedFormat),
                         "No capability of this model matches these words. Search the capabilities or use one of the "
                         "documented examples.")};
  }
  RelationReadings relations;
  if (!pack.relations.empty() && !candidates.empty())
    relations = read_with_terms(pack, index, question, candidates, q.story_subjects);
  std::vector<Reading> readings = std::move(relations.readings);
  read_candidates(q, candidates, shaped, relations.remarks, readings);
  settle_sibling_doubts(q, readings);
  sort_readings(readings);
  read_question_wide({pack, index, tokens, exprs, &question, q.story_subjects, relations.known_nouns, steps.spent,
                      relations.assumed_away},
                     readings);
  if (!pack.relations.empty()) relation_readings_win(pack, readings);
  trace_readings(question, readings);
  if (readings.empty()) return decide(q, readings, candidates, not_covered_remarks(q, std::move(relations.remarks)));
  return decide(q, readings, candidates, std::move(relations.remarks));
}

Decision read_text(const std::shared_ptr<const Pack>& pack, std::string_view question, bool report_words_read = false) {
  // ASCII, as nearly every question is, is valid UTF-8 of a character a
  // byte: it is read where it is, neither decoded nor copied.
  const bool ascii = is_ascii_text(question);
  const std::string sanitized = ascii ? std::string() : utf8_sanitize(question);
  const std::string_view text = ascii ? question : std::string_view(sanitized);
  if ((ascii ? text.size() : text_length(text)) > kMaxQuestionChars) {
    return {base_outcome(outcome_code_text(OutcomeCode::InvalidInput),
                         "The question is longer than " + std::to_string(kMaxQuestionChars) + " characters.")};
  }
  std::vector<Token> tokens = ask_tokenize(text);
  if (tokens.size() > kMaxTokens)
    return {base_outcome(outcome_code_text(OutcomeCode::InvalidInput), "The question is too long to read.")};
  if (tokens.empty())
    return {base_outcome(outcome_code_text(OutcomeCode::UnrecognizedFormat),
                         "Type a question, e.g. one of the documented examples.")};
  std::shared_ptr<const AskIndex> index = ask_index_get(pack);
  return read_tokens(*pack, *index, percent_words_as_signs(std::move(tokens)), report_words_read);
}

}  // namespace

Json read_question(const std::shared_ptr<const Pack>& pack, std::string_view question) {
  return read_text(pack, question).outcome;
}

AskReport read_question_report(const std::shared_ptr<const Pack>& pack, std::string_view question) {
  Decision decision = read_text(pack, question);
  AskReport report{std::move(decision.outcome), {}, {}};
  for (const Doubt& d : decision.doubts) report.doubts.push_back(doubt_name(d.id));
  for (const Unplaced& u : decision.unplaced) report.unplaced.push_back(unplaced_cause_name(u.cause));
  return report;
}

AskWordsRead read_question_words(const std::shared_ptr<const Pack>& pack, std::string_view question) {
  Decision decision = read_text(pack, question, true);
  return {std::move(decision.outcome), std::move(decision.words_read)};
}

std::vector<std::string_view> doubt_names() {
  std::vector<std::string_view> names;
  for (const DoubtRow& row : doubt_table()) names.push_back(row.name);
  return names;
}

}  // namespace qo
