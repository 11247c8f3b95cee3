// What a reading leaves unread away from its values, the other half of the
// ledger (ledger.cpp reads what stands beside them). Of what the question's
// ledger finds there (ask/ledger/), a condition must hold a value the
// reading placed ("if Sam must be on it" holds none), and a word that
// changes a value must be one the capability names wherever it stands ("a
// population shrinks ... how long to double"). The rest is this route's
// own: a sentence after what is asked must hold a value or be talk
// ("Multiply the roots." after "solve x^2 - 5x + 6 = 0" asks for what the
// reading does not give, "Show your working." does not); a word that
// changes a value written twice is applied twice ("the inverse of the
// inverse of f"), which no reading does; a unit must be a value's, the
// asked one, or the capability's own ("... answer in cm"); a number written
// in words that counts is read by no reading, and a figure's kind must be
// one the capability computes with.
#include <algorithm>
#include <string>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/ledger/away.h"
#include "ask/ledger/beside.h"
#include "ask/ledger/condition.h"
#include "ask/procedure/ledger.h"
#include "ask/procedure/procreader.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// The classes of the word at `i` as written or as normalised.
WordClasses classes_at(const QuestionFacts& q, size_t i) { return q.word(i).classes; }
WordClasses classes_at(const ProcedureRead& r, size_t i) { return classes_at(r.question, i); }

// A word of talk that says nothing of what is asked: "show your working",
// "thanks", "just kidding".
constexpr WordClasses kTalk = WordClass::Talk | WordClass::Politeness | WordClass::Retraction;
constexpr WordClasses kNoValue = kTalk | WordClass::Function | WordClass::StopWord;

// A sentence after what is asked that holds none of the reading's values
// and is not talk alone: its first word that is neither talk nor a word of
// no value of its own.
std::optional<size_t> unread_in_sentence(const ProcedureRead& r, const LedgerScan& scan, size_t begin, size_t end) {
  // The sentence that sets the task asks as the asked clause does: "In
  // triangle ABC, A = 41 degrees and a = 11. Solve the triangle."
  const std::optional<size_t> task = r.question.task_verb;
  if (task && begin <= *task && *task < end) return std::nullopt;
  bool talk = false;
  std::optional<size_t> other;
  for (size_t i = begin; i < end; ++i) {
    if (scan.held[i]) return std::nullopt;
    const Token& t = r.tokens[i];
    if (t.kind == TokenKind::Number || t.kind == TokenKind::List) return i;
    if (t.kind != TokenKind::Word) continue;
    const WordClasses classes = classes_at(r, i);
    talk = talk || classes.has(kTalk);
    if (!other && !classes.has(kNoValue)) other = i;
  }
  if (other) return other;
  return talk || begin == end ? std::nullopt : std::optional<size_t>(begin);
}

// The sentences after the asked clause: "Solve x^2 - 5x + 6 = 0. Square each
// root." is read for its roots alone.
std::optional<Doubt> unread_sentence_after(const ProcedureRead& r, const LedgerScan& scan) {
  const TokenEnds& ends = r.question.read.ends;
  size_t begin = r.question.asked_clause.second;
  while (begin < r.tokens.size()) {
    if (ends.clause(begin)) {
      ++begin;
      continue;
    }
    size_t end = begin;
    while (end < r.tokens.size() && !ends.clause(end)) ++end;
    if (std::optional<size_t> unread = unread_in_sentence(r, scan, begin, end))
      return doubt(DoubtId::SentenceNotRead, {r.tokens[*unread].text});
    begin = end;
  }
  return std::nullopt;
}

// Whether the capability names the word: its description's or its
// documented questions' words, as written or by an inflection.
bool capability_names(const ProcedureRead& r, const Token& t) {
  std::vector<std::string> forms = word_lemmas(ask_remove_apostrophes(t.lower));
  forms.push_back(normal_word_of(t));
  return std::any_of(forms.begin(), forms.end(), [&](const std::string& w) {
    return word_set_has_stem(r.record.description_words, w) || word_set_has_stem(r.record.words, w);
  });
}

// Whether the capability describes itself with the word (its name,
// inputs, outputs and keywords): "radians" of degrees to radians; the
// units its documented questions write are theirs, not its own.
bool describes(const ProcedureRead& r, const Token& t) {
  return word_set_has_stem(r.record.description_words, normal_word_of(t));
}

// Whether the token is a word the reading read nothing of: no step took it,
// no value holds it, no expression writes it, and it stands beside no
// value (whose words the ledger read there).
bool away_from_values(const ProcedureRead& r, const LedgerScan& scan, const std::vector<bool>& beside, size_t i) {
  // The unit of a stated number is its own, whatever the reading did with
  // the number (a number left unplaced already leaves the reading).
  return r.tokens[i].kind == TokenKind::Word && !scan.held[i] && !beside[i] && !r.question.written_or_unit[i];
}

// A word that changes a value away from the values, which the capability
// never names: "a population shrinks ... how long to double".
std::optional<Doubt> unnamed_change(const ProcedureRead& r, const LedgerScan& scan, const std::vector<bool>& beside) {
  for (const ChangingWord& word : ledger_away(scan, r.question.ledger_marks.changing_words, beside)) {
    const size_t i = word.token;
    if (r.question.written_or_unit[i] || capability_names(r, r.tokens[i])) continue;
    return doubt(DoubtId::WordUnmentioned, {r.tokens[i].lower});
  }
  return std::nullopt;
}

// The lexicon's word a written word is, as written or without its
// inflection: "roots" is "root", "squared" stays "squared".
std::string lexicon_word_of(const Token& t) {
  const std::string written = ask_remove_apostrophes(t.lower);
  if (!lexicon_classes(written).empty()) return written;
  for (const std::string& lemma : word_lemmas(written)) {
    if (!lexicon_classes(lemma).empty()) return lemma;
  }
  return written;
}

// How often the capability's name writes the word: "Area of a square of a
// square" computes the square twice.
size_t times_named(const ProcedureRead& r, const std::string& word) {
  const std::vector<std::string>& name = r.record.name_words;
  return static_cast<size_t>(std::count(name.begin(), name.end(), ask_normalize_word(word)));
}

// A noun asked of itself, "the modulus of the modulus of 3 - 4i", "the
// reference angle of the reference angle of 150°": the capability gives
// the noun once, unless its name writes the noun as often.
std::optional<Doubt> noun_of_itself(const ProcedureRead& r) {
  for (const auto& [position, noun] : r.question.ledger_marks.nouns_of_themselves) {
    if (times_named(r, noun) < 2) return doubt(DoubtId::ChangingWordRepeated, {r.tokens[position].lower});
  }
  return std::nullopt;
}

// The nouns written before "of" and again within three words after it and
// its articles.
std::vector<std::pair<size_t, std::string>> nouns_of_themselves(const QuestionFacts& q) {
  std::span<const Token> tokens = q.tokens;
  std::vector<std::pair<size_t, std::string>> nouns;
  for (size_t k = 1; k + 1 < tokens.size(); ++k) {
    const Token& before = tokens[k - 1];
    if (!word_of_class(tokens[k], WordClass::OfWhat) || before.kind != TokenKind::Word ||
        classes_at(q, k - 1).has(kNoValue))
      continue;
    size_t after = k + 1;
    while (after < tokens.size() && word_has_class(tokens[after].lower, WordClass::Article)) ++after;
    const std::string noun = normal_word_of(before);
    for (size_t i = after; i < tokens.size() && i < after + 3 && tokens[i].kind == TokenKind::Word; ++i) {
      if (normal_word_of(tokens[i]) != noun) continue;
      nouns.emplace_back(k - 1, noun);
      break;
    }
  }
  return nouns;
}

// An operation written twice applies twice: "perpendicular to a line
// perpendicular to a line with slope 4", "the inverse of the inverse of
// f(x)", unless the capability's name writes it as often. An operation
// that joins operands may join several.
std::optional<Doubt> operation_twice(const ProcedureRead& r) {
  const std::vector<std::pair<size_t, std::string>>& applied = r.question.ledger_marks.applied_words;
  for (auto at = applied.begin(); at != applied.end(); ++at) {
    const std::string& word = at->second;
    const auto same = [&](const auto& other) { return other.second == word; };
    const size_t seen = static_cast<size_t>(std::count_if(applied.begin(), at + 1, same));
    if (seen > std::max<size_t>(1, times_named(r, word)))
      return doubt(DoubtId::ChangingWordRepeated, {r.tokens[at->first].lower});
  }
  return noun_of_itself(r);
}

std::vector<std::pair<size_t, std::string>> applied_words(const QuestionFacts& q) {
  constexpr WordClasses kApplied = WordClass::Operation | WordClass::Relation;
  std::vector<std::pair<size_t, std::string>> applied;
  for (size_t i = 0; i < q.tokens.size(); ++i) {
    const WordClasses classes = classes_at(q, i);
    if (q.tokens[i].kind != TokenKind::Word || q.written_or_unit[i] || !classes.has(kApplied) ||
        classes.has(WordClass::Joins))
      continue;
    applied.emplace_back(i, lexicon_word_of(q.tokens[i]));
  }
  return applied;
}

// A unit no value of the reading is written in, that is not the unit the
// result is asked in nor one the capability names: "the perimeter of a
// rectangle 2 m by 3 m, answer in cm" read in metres.
std::optional<Doubt> unit_without_value(const ProcedureRead& r, const LedgerScan& scan,
                                        const std::vector<bool>& beside) {
  const std::vector<size_t>& units = r.question.ledger_marks.unit_words;
  if (units.empty()) return std::nullopt;
  const std::string asked = text_lower(r.question.asked_unit.text);
  for (size_t i : units) {
    const Token& t = r.tokens[i];
    if (!away_from_values(r, scan, beside, i)) continue;
    if (!asked.empty() && asked.find(t.lower) != std::string::npos) continue;
    const std::string written = ask_remove_apostrophes(t.lower);
    if (describes(r, t) || ledger_names_choice(r, written) || ledger_names_choice(r, ask_normalize_word(written)))
      continue;
    return doubt(DoubtId::UnitNotRead, {t.text});
  }
  return std::nullopt;
}

// A number written in words that counts something the capability reads,
// how often ("compounded four times yearly") or how much of a unit ("for
// six years"): no reading reads it, so the value it states goes unread.
std::optional<size_t> counting_number_word(const QuestionFacts& q) {
  for (size_t i = 0; i + 1 < q.tokens.size(); ++i) {
    const WordClasses classes = classes_at(q, i);
    if (!classes.has(WordClass::Number) || classes.has(WordClass::Function | WordClass::LeadingSkip)) continue;
    const Token& next = q.tokens[i + 1];
    const bool counts = next.lower == "times" || q.word(i + 1).unit || is_one_char(next, '%') ||
                        classes_at(q, i + 1).has(WordClass::Rate | WordClass::PerTime);
    if (counts) return i;
  }
  return std::nullopt;
}

// The noun a figure's kind is said of, after the kind and an "-angled":
// "right triangle", "right-angled triangle", "obtuse angle".
std::optional<size_t> figure_noun_after(std::span<const Token> tokens, size_t kind) {
  size_t k = kind + 1;
  while (k < tokens.size() && (is_one_char(tokens[k], '-') || tokens[k].lower == "angled")) ++k;
  if (k < tokens.size() && tokens[k].kind == TokenKind::Word) return k;
  return std::nullopt;
}

// Whether one of the capability's own texts says the kind of the figure as
// the question does, with or without "-angled": "right triangle" of the
// right triangle's legs.
bool texts_say(const ProcedureRecord& record, const std::string& kind, const Token& noun) {
  std::vector<std::string> nouns = word_lemmas(noun.lower);
  nouns.push_back(noun.lower);
  return std::any_of(nouns.begin(), nouns.end(), [&](const std::string& n) {
    return record.lower_texts.find(kind + " " + n) != std::string::npos ||
           record.lower_texts.find(kind + "-angled " + n) != std::string::npos;
  });
}

// A kind of figure the capability does not compute with: "an obtuse
// triangle has legs 3 and 4" or "the right triangle with sides 13, 14 and
// 15" states what the data contradict, and a reading of the data alone
// answers of another figure than the one asked about.
std::optional<Doubt> unnamed_figure_kind(const ProcedureRead& r) {
  for (const auto& [kind, noun] : r.question.ledger_marks.figure_kinds) {
    if (texts_say(r.record, r.tokens[kind].lower, r.tokens[noun])) continue;
    return doubt(DoubtId::WordUnmentioned, {r.tokens[kind].lower + " " + r.tokens[noun].lower});
  }
  return std::nullopt;
}

std::vector<std::pair<size_t, size_t>> figure_kinds(const QuestionFacts& q) {
  std::vector<std::pair<size_t, size_t>> kinds;
  for (size_t i = 0; i < q.tokens.size(); ++i) {
    if (!classes_at(q, i).has(WordClass::FigureKind)) continue;
    if (const std::optional<size_t> noun = figure_noun_after(q.tokens, i)) kinds.emplace_back(i, *noun);
  }
  return kinds;
}

std::vector<bool> with_withdrawn(const ProcedureRead& r, std::vector<bool> read) {
  std::span<const Token> tokens = r.tokens;
  const TokenEnds& ends = r.question.read.ends;
  size_t begin = 0;
  for (size_t end = 0; end < tokens.size(); ++end) {
    if (!ends.clause(end)) continue;
    bool withdrawn = false;
    for (size_t k = end + 1; k < tokens.size() && k <= end + 3; ++k)
      withdrawn = withdrawn || classes_at(r, k).has(WordClass::Retraction);
    if (withdrawn) {
      for (size_t k = begin; k < end; ++k) read[k] = true;
    }
    begin = end + 1;
  }
  return read;
}

}  // namespace

LedgerMarks read_ledger_marks(const QuestionFacts& q) {
  LedgerMarks marks;
  marks.conditions = ledger_conditions(q.read, kProcedureLedger);
  marks.changing_words = ledger_changing_words(q.read, kProcedureLedger);
  // The task verb is what the question asks done: "double 28".
  std::erase_if(marks.changing_words, [&](const ChangingWord& w) { return w.token == q.task_verb; });
  std::vector<ValueSpan> stated;
  for (const StatedNumber& n : q.numbers) {
    const bool bare = !n.scales.measures_any() && !n.percent && n.kind != ValueKind::Money;
    stated.push_back({.begin = n.position, .end = n.end, .bare = bare});
  }
  marks.pers_joining_nothing = ledger_pers_joining_nothing(q.read, stated);
  for (size_t i = 0; i < q.tokens.size(); ++i) {
    const WordClasses classes = classes_at(q, i);
    if (q.word(i).unit && text_length(q.tokens[i].text) >= 2 &&
        !classes.has(WordClass::Order | WordClass::Function | WordClass::StopWord))
      marks.unit_words.push_back(i);
    if (is_one_char(q.tokens[i], '^')) marks.power_signs.push_back(i);
    // A sentence the question takes back is read as what was read beside
    // the values: "how many seconds are in a day? just kidding: what is
    // 86400 in scientific notation" asks nothing of seconds or days.
    marks.takes_back = marks.takes_back || classes.has(WordClass::Retraction);
  }
  marks.applied_words = applied_words(q);
  marks.nouns_of_themselves = nouns_of_themselves(q);
  marks.counting_number_word = counting_number_word(q);
  marks.figure_kinds = figure_kinds(q);
  return marks;
}

// A condition no value of the reading stands in says something the reading
// does not read: "if Sam must be on it", "unless it was different", "given
// that x is positive".
std::optional<Doubt> ledger_condition_doubt(const ProcedureRead& r, const LedgerScan& scan) {
  const std::vector<ConditionClause> unheld = ledger_unheld_conditions(scan, r.question.ledger_marks.conditions);
  if (unheld.empty()) return std::nullopt;
  return doubt(DoubtId::ConditionNotRead, {r.tokens[unheld.front().word].text});
}

std::optional<Doubt> ledger_away_doubt(const ProcedureRead& r, const LedgerScan& scan,
                                       const std::vector<bool>& read_beside) {
  std::vector<bool> withdrawn;
  if (r.question.ledger_marks.takes_back) withdrawn = with_withdrawn(r, read_beside);
  const std::vector<bool>& beside = withdrawn.empty() ? read_beside : withdrawn;
  if (std::optional<Doubt> d = unit_without_value(r, scan, beside)) return d;
  if (std::optional<Doubt> d = unnamed_change(r, scan, beside)) return d;
  if (std::optional<Doubt> d = operation_twice(r)) return d;
  if (const std::optional<size_t> counting = r.question.ledger_marks.counting_number_word)
    return doubt(DoubtId::NumberWordNotRead, {r.tokens[*counting].text});
  if (std::optional<Doubt> d = unnamed_figure_kind(r)) return d;
  return unread_sentence_after(r, scan);
}

}  // namespace qo
