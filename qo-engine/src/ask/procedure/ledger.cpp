// The reading's ledger of the question's words: a reading accounts for what
// the question says around every value it places and every expression it
// reads, or it is no reading. "the reciprocal of 8/3 is what" read as 8/3,
// "the legs are √7 and 3" read with a leg of 7, "3 thousandths" read as 3:
// each drops a word or a mark beside a value and answers what is left as if
// it were the whole question.
//
// Beside each value placed (with its unit) and each expression read stand
// the words that say what it is, which the question's ledger finds
// (ask/ledger/beside.h): on its left the noun phrase before it, past the
// words that carry no value of their own ("the third term is 3", "the
// hypotenuse of a right triangle is 25"), and on its right the word after
// it ("15 cm long", "3 half-lives"). Whether the reading accounts for such
// a word is ledger_accounts.cpp's to say. A word left over doubts the
// reading when it changes the value (an operation, an order, a part, a
// fall, a second part "and a month", the time it is offset by in "a year
// after 3 years", a "per" that joins nothing in "2% per gram", a rate's
// period the reading did not read as the value's in "$2000 annually" or
// "3% per month p.a."), or when the model gives it a meaning and nothing
// beside the value names it; a story's nouns ("5 apples", "a car costs")
// may stay. A mark beside a value that no step read ("^", "!", "/") doubts
// the reading whatever it is.
#include <algorithm>
#include <span>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/ledger/beside.h"
#include "ask/ledger/scan.h"
#include "ask/procedure/ledger.h"
#include "ask/procedure/procreader.h"
#include "ask/question/verb_phrases.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/words.h"

namespace qo {

namespace {

using Anchor = LedgerAnchor;

// The anchors and what the question's ledger finds beside them, anchor by
// anchor: the ledger's values are the anchors, in their order.
struct Beside {
  const std::vector<Anchor>& anchors;
  const LedgerBeside& ledger;
};

// The ledger's steps, in the order note_unread_neighbours takes them, each
// defined below in that order with what it alone uses.
void note_vanished_numbers(ProcedureRead& r);
bool power_unread(const ProcedureRead& r, const LedgerScan& scan);
std::optional<Doubt> anchor_doubt(const ProcedureRead& r, const Beside& beside, size_t anchor);
std::optional<Doubt> unsigned_fall(const ProcedureRead& r, const Anchor& anchor);
std::optional<Doubt> parts_counted(const ProcedureRead& r, const Anchor& anchor);
std::optional<size_t> first_fall_phrase(const QuestionDocument& doc);
std::optional<Doubt> fall_phrase(const ProcedureRead& r, const Anchor& anchor, std::optional<size_t> fall);

}  // namespace

void note_unread_neighbours(ProcedureRead& r) {
  note_vanished_numbers(r);
  const std::vector<Anchor> anchors = ledger_anchors(r);
  const std::vector<ValueSpan> values(anchors.begin(), anchors.end());
  const LedgerScan scan = ledger_scan(r.question.read, kProcedureLedger, values, r.used, &r.question.expression_words);
  if (power_unread(r, scan)) {
    r.reading.doubts.push_back(doubt(DoubtId::PowerNotRead));
    return;
  }
  if (std::optional<Doubt> condition = ledger_condition_doubt(r, scan)) {
    r.reading.doubts.push_back(std::move(*condition));
    return;
  }
  const LedgerBeside ledger = ledger_beside(scan, r.question.ledger_marks.pers_joining_nothing);
  const Beside beside{anchors, ledger};
  const std::optional<size_t> fall = first_fall_phrase(r.question.read);
  for (size_t a = 0; a < anchors.size(); ++a) {
    std::optional<Doubt> doubt = anchor_doubt(r, beside, a);
    if (!doubt) doubt = unsigned_fall(r, anchors[a]);
    if (!doubt) doubt = fall_phrase(r, anchors[a], fall);
    if (!doubt) doubt = parts_counted(r, anchors[a]);
    if (doubt) {
      r.reading.doubts.push_back(std::move(*doubt));
      return;
    }
  }
  // The notes may have named the same word already.
  std::optional<Doubt> away = ledger_away_doubt(r, scan, ledger.beside);
  const auto same = [&](const Doubt& d) { return away && d.id == away->id && d.args == away->args; };
  if (away && std::none_of(r.reading.doubts.begin(), r.reading.doubts.end(), same))
    r.reading.doubts.push_back(std::move(*away));
}

// ---- Numbers with no role ----

namespace {

// Whether a stated number has a role in the reading: a step read it, it is
// the value an input keeps, or the reading says why it was left (`left`,
// per token).
bool number_has_role(const ProcedureRead& r, size_t position, const std::vector<bool>& left) {
  if (r.used[position] || left[position]) return true;
  for (auto [begin, end] : r.expression_spans) {
    if (begin <= position && position < end) return true;
  }
  // The last number placed into an input is the one it keeps.
  for (auto it = r.placed_numbers.rbegin(); it != r.placed_numbers.rend(); ++it) {
    const bool kept =
        std::none_of(r.placed_numbers.rbegin(), it, [&](const auto& later) { return later.first == it->first; });
    if (it->second == position && kept && r.placed.contains(it->first)) return true;
  }
  return false;
}

// A number that no step placed, read or left with a cause would vanish from
// the reading, and the question be answered without it: it is unplaced.
void note_vanished_numbers(ProcedureRead& r) {
  std::vector<bool> left(r.tokens.size(), false);
  for (const Unplaced& u : r.reading.unplaced) {
    if (u.position < left.size()) left[u.position] = true;
  }
  for (const StatedNumber& n : r.question.numbers) {
    if (!number_has_role(r, n.position, left)) r.reading.unplaced.push_back({n.position, UnplacedCause::NoInputLeft});
  }
}

}  // namespace

// ---- What the reading placed and read ----

namespace {

std::optional<size_t> input_position(const Procedure& procedure, const std::string& symbol) {
  for (size_t k = 0; k < procedure.inputs.size(); ++k) {
    if (procedure.inputs[k].symbol == symbol) return k;
  }
  return std::nullopt;
}

Anchor anchor_of(size_t begin, size_t end, std::optional<size_t> input = std::nullopt) {
  return {{.begin = begin, .end = end}, input};
}

// An anchor takes in the tokens a step read with its value: the name and
// "=" of "side a = 8", the words of "monthly". Each run of such tokens is
// measured once, however many anchors it joins: "[1] [1] [1] ..." is one
// run that every list of it takes in whole.
class UsedRuns {
 public:
  explicit UsedRuns(const std::vector<bool>& used) : begin_(used.size() + 1), end_(used.size() + 1) {
    for (size_t i = 1; i <= used.size(); ++i) begin_[i] = used[i - 1] ? begin_[i - 1] : i;
    end_[used.size()] = used.size();
    for (size_t i = used.size(); i-- > 0;) end_[i] = used[i] ? end_[i + 1] : i;
  }
  void take_in(Anchor& anchor) const {
    if (anchor.begin < begin_.size()) anchor.begin = begin_[anchor.begin];
    if (anchor.end < end_.size()) anchor.end = end_[anchor.end];
  }

 private:
  std::vector<size_t> begin_;  // per position, where the run of used tokens that ends there begins
  std::vector<size_t> end_;    // per position, where the run of used tokens that starts there ends
};

// Every rule of the ledger asks whether some anchor holds a token or
// accounts for a word, so an anchor the same as the one before it adds
// nothing: the lists of "[1] [1] [1] ..." that take in one another are one
// anchor. The lists and the letters named again, of which a question may
// hold many, come in the order written, so those that take in one run stand
// together.
void drop_repeated(std::vector<Anchor>& anchors) {
  const auto same = [](const Anchor& a, const Anchor& b) {
    return a.begin == b.begin && a.end == b.end && a.input == b.input;
  };
  anchors.erase(std::unique(anchors.begin(), anchors.end(), same), anchors.end());
}

// A variable of the expressions read, named again outside them ("and t is
// in quadrant II", "solve for x"): what stands beside it says what the
// expression's variable is, as beside the expression itself.
void add_variable_mentions(const ProcedureRead& r, std::vector<Anchor>& anchors) {
  if (r.expression_spans.empty()) return;
  std::vector<bool> inside(r.tokens.size(), false);
  std::vector<std::string_view> letters;
  for (auto [begin, end] : r.expression_spans) {
    for (size_t i = begin; i < end && i < r.tokens.size(); ++i) {
      inside[i] = true;
      if (r.tokens[i].kind == TokenKind::Word && r.tokens[i].text.size() == 1) letters.push_back(r.tokens[i].text);
    }
  }
  for (size_t i = 0; i < r.tokens.size(); ++i) {
    const Token& t = r.tokens[i];
    if (inside[i] || t.kind != TokenKind::Word || std::find(letters.begin(), letters.end(), t.text) == letters.end())
      continue;
    anchors.push_back(anchor_of(i, i + 1));
  }
}

// Where the value at `position` and its unit end. The words of a rate's
// period written after them are the value's only where the reading read
// them as its period, and marked them used ("5% annually"): "$2000
// annually" leaves "annually" beside the value.
size_t value_end(const ProcedureRead& r, size_t position) {
  const StatedNumber* n = stated_number_at(r.question, position);
  if (!n) return position + 1;
  const size_t period = n->scales.period.first;
  return std::max(period > position ? std::min(period, n->end) : n->end, position + 1);
}

}  // namespace

std::vector<LedgerAnchor> ledger_anchors(const ProcedureRead& r) {
  std::vector<Anchor> anchors;
  for (auto [begin, end] : r.expression_spans) anchors.push_back(anchor_of(begin, end));
  for (const auto& [symbol, position] : r.placed_numbers) {
    if (r.placed.contains(symbol))
      anchors.push_back(anchor_of(position, value_end(r, position), input_position(r.procedure, symbol)));
  }
  for (const StatedList& list : r.lists) anchors.push_back(anchor_of(list.position, list.position + 1));
  add_variable_mentions(r, anchors);
  // Most anchors have no used token beside them, and take in nothing.
  const auto beside_used = [&](const Anchor& a) {
    return (a.begin > 0 && r.used[a.begin - 1]) || (a.end < r.used.size() && r.used[a.end]);
  };
  if (std::any_of(anchors.begin(), anchors.end(), beside_used)) {
    const UsedRuns runs(r.used);
    for (Anchor& anchor : anchors) runs.take_in(anchor);
  }
  drop_repeated(anchors);
  return anchors;
}

// ---- A power sign no step took ----

namespace {

// A power sign that no value, unit or expression of the reading took:
// "the determinant of A^2" read as that of A.
bool power_unread(const ProcedureRead& r, const LedgerScan& scan) {
  const std::vector<size_t>& signs = r.question.ledger_marks.power_signs;
  return std::any_of(signs.begin(), signs.end(), [&](size_t i) { return !scan.held[i]; });
}

}  // namespace

// ---- What the reading leaves unread beside an anchor ----

namespace {

// What a word beside a value is to the reading when the reading does not
// account for it: a word the lexicon knows by a class that leaves the value
// as it is ("the", "bank", "please") is the story's; a word whose class
// changes the value ("squared", "third", "thousandths", "over", "lakh",
// "recurring", "falls") or a letter ("500k") says something the reading
// does not read; a word the model gives a meaning names another quantity
// unless something else beside the value names it ("a rectangle is 15 cm
// long").
enum class Unread : uint8_t { None, ModelWord, Letter, Changes };

Unread word_kind(const ProcedureRead& r, const WordPart& part) {
  switch (ledger_word_kind(part, kProcedureLedger.changes_beside)) {
    case BesideWordKind::Changes: return Unread::Changes;
    case BesideWordKind::Letter: return Unread::Letter;
    case BesideWordKind::Leaves: return Unread::None;
    case BesideWordKind::Unknown: break;
  }
  // The capability's own words tell its story ("compounded", "scientific").
  if (word_set_has_stem(r.record.words, part.normal) || word_set_has_stem(r.record.description_words, part.normal))
    return Unread::None;
  return Unread::ModelWord;
}

// A word between two values may say what either is: "first term 5 and
// common ratio 0.4", "15 cm long and 6 cm wide"; but a word that applies to
// a value says what that value is ("after 8 quarters at 3%"). `accounts`
// says whether the reading accounts for the word beside one anchor.
template <typename Accounts>
bool accounted_beside_by(const ProcedureRead& r, const Beside& beside, size_t i, const Accounts& accounts) {
  const std::span<const BesideToken> tokens = beside.ledger.of_token(i);
  const auto anchor_of_token = [&](const BesideToken& b) -> const Anchor& { return beside.anchors[b.value]; };
  const bool close = std::any_of(tokens.begin(), tokens.end(),
                                 [&](const BesideToken& b) { return ledger_applies_to(r, anchor_of_token(b), i); });
  return std::any_of(tokens.begin(), tokens.end(), [&](const BesideToken& b) {
    return (!close || ledger_applies_to(r, anchor_of_token(b), i)) && accounts(anchor_of_token(b));
  });
}

bool accounted_beside(const ProcedureRead& r, const Beside& beside, size_t i, const std::string& word) {
  return accounted_beside_by(r, beside, i,
                             [&](const Anchor& anchor) { return ledger_accounts_for(r, anchor, i, word); });
}

// Whether the token at `i` moves a value it stands beside to another: a
// second part of it ("6 years and a month") or the time it is offset by ("a
// year after 3 years"), which the reading does not add to it.
bool moves_a_value(const Beside& beside, size_t i) {
  const std::span<const BesideToken> tokens = beside.ledger.of_token(i);
  return std::any_of(tokens.begin(), tokens.end(), [](const BesideToken& b) {
    return b.kind == BesideKind::SecondPart || b.kind == BesideKind::TimeOffset;
  });
}

// What the token beside a value leaves unread.
Unread read_beside(const ProcedureRead& r, const Beside& beside, const BesideToken& b) {
  const size_t i = b.token;
  if (b.kind == BesideKind::Mark || b.kind == BesideKind::Per) return Unread::Changes;
  // The one the story is about says nothing of a value ("Tom invests
  // $2000"), nor does talk before the task ("can u find 8^(2/3)").
  const std::vector<size_t>& subjects = r.question.story_subjects;
  const std::vector<size_t>& talk = r.question.read.talk;
  if (std::find(subjects.begin(), subjects.end(), i) != subjects.end() ||
      std::find(talk.begin(), talk.end(), i) != talk.end())
    return Unread::None;
  if (moves_a_value(beside, i)) return Unread::Changes;
  // A rate's period the reading did not read with the value before it.
  if (ledger_names_period(r.question, i)) {
    const auto accounted = [&](const Anchor& anchor) { return ledger_period_accounted(r, anchor, i); };
    return accounted_beside_by(r, beside, i, accounted) ? Unread::None : Unread::Changes;
  }
  // A hyphened word the capability names whole is read whole: "the
  // half-life of 5 years" is no half, while "3 half-lives" may be.
  const std::string& whole = r.question.word(i).normal;
  if (r.tokens[i].lower.find('-') != std::string::npos && accounted_beside(r, beside, i, whole)) return Unread::None;
  Unread unread = Unread::None;
  for (const WordPart& part : r.question.read.parts(i)) {
    if (part.normal.empty() || part.function_word) continue;
    // What the word would leave unread first: most words beside a value
    // leave nothing, and asking the capability to account for them is the
    // ledger's dearest step.
    const Unread kind = word_kind(r, part);
    if (kind > unread && !accounted_beside(r, beside, i, part.normal)) unread = kind;
  }
  return unread;
}

// The doubt of what stands beside the anchor at `a`, if any.
std::optional<Doubt> anchor_doubt(const ProcedureRead& r, const Beside& beside, size_t a) {
  for (const BesideToken& b : beside.ledger.of_value(a)) {
    const Unread unread = read_beside(r, beside, b);
    if (unread == Unread::None) continue;
    const Token& t = r.tokens[b.token];
    const Anchor& anchor = beside.anchors[a];
    const std::string value = tokens_written(r.tokens, anchor.begin, anchor.end);
    if (t.kind == TokenKind::Symbol) return doubt(DoubtId::MarkBesideValue, {t.text, value});
    if (unread == Unread::Letter) return doubt(DoubtId::LetterAfterNumber, {t.text, value});
    if (unread == Unread::Changes) return doubt(DoubtId::ChangingWordBesideValue, {t.text, value});
    return doubt(DoubtId::WordBesideValue, {t.text, value});
  }
  return std::nullopt;
}

}  // namespace

// ---- A fall without its sign, parts counted ----

namespace {

// The word after "negative for" in an input's meaning ("continuous rate ...
// (negative for decay)"): the capability takes the value of such a quantity
// as negative, so the question's sign must say it.
std::string negative_for(std::string_view meaning) {
  constexpr std::string_view kLead = "negative for ";
  const size_t at = meaning.find(kLead);
  if (at == std::string_view::npos) return {};
  const std::vector<Token> after = ask_tokenize(meaning.substr(at + kLead.size()));
  return after.empty() || after[0].kind != TokenKind::Word ? std::string() : normal_word_of(after[0]);
}

// "decays at 2%" read as a growth of 2%: the question says the quantity
// falls, and the positive number placed makes it grow.
std::optional<Doubt> unsigned_fall(const ProcedureRead& r, const Anchor& anchor) {
  if (!anchor.input) return std::nullopt;
  const InputSpec& input = r.procedure.inputs[*anchor.input];
  const std::string fall = negative_for(input.meaning);
  const auto placed = r.placed.find(input.symbol);
  const double* value = placed == r.placed.end() ? nullptr : std::get_if<double>(&placed->second);
  if (fall.empty() || !value || *value <= 0) return std::nullopt;
  for (size_t i = 0; i < r.tokens.size(); ++i) {
    const Token& t = r.tokens[i];
    if (t.kind != TokenKind::Word) continue;
    const std::string& word = r.question.word(i).normal;
    if (is_decrease_word(word) || same_word_stem(word, fall) || tells_fall(r.question.read, i))
      return doubt(DoubtId::FallUnsigned, {t.text, input.symbol});
  }
  return std::nullopt;
}

// "goes down at 2%", "is taken out at 2%": a verb phrase that tells a fall
// changes the value as a word of decrease does, which no reading applies
// from the words. The first such word, if any.
std::optional<size_t> first_fall_phrase(const QuestionDocument& doc) {
  const std::vector<size_t>& words = doc.words_to_read();
  const auto fall = std::find_if(words.begin(), words.end(), [&](size_t i) { return tells_fall(doc, i); });
  return fall == words.end() ? std::nullopt : std::optional<size_t>(*fall);
}

std::optional<Doubt> fall_phrase(const ProcedureRead& r, const Anchor& anchor, std::optional<size_t> fall) {
  if (!fall) return std::nullopt;
  return doubt(DoubtId::ChangingWordBesideValue,
               {r.tokens[*fall].text, tokens_written(r.tokens, anchor.begin, anchor.end)});
}

// A number that counts parts of one in the plural ("a ratio of 3
// quarters", "3 halves") speaks a fraction, of which the reading placed the
// count alone. A part that names a unit of time too counts periods into an
// input that takes time: "after 8 quarters" is 2 years. (A rate "per
// quarter" names its period, which the units agree on.)
std::optional<Doubt> parts_counted(const ProcedureRead& r, const Anchor& anchor) {
  for (const StatedNumber& n : r.question.numbers) {
    const size_t counted = n.position + 1;
    if (n.position < anchor.begin || n.position >= anchor.end || counted >= r.tokens.size()) continue;
    const std::optional<PartWord> part = ask_part_word(r.tokens[counted].lower);
    if (!part || !part->plural) continue;
    if (r.question.word(counted).unit && anchor.input && input_takes_time(r, *anchor.input)) continue;
    return doubt(DoubtId::ChangingWordBesideValue, {r.tokens[counted].text, r.tokens[n.position].text});
  }
  return std::nullopt;
}

}  // namespace

}  // namespace qo
