// The reading's ledger of the question's words: a reading accounts for what
// the question says around every value it places and every expression it
// reads, or it is no reading. "the reciprocal of 8/3 is what" read as 8/3,
// "the legs are √7 and 3" read with a leg of 7, "3 thousandths" read as 3:
// each drops a word or a mark beside a value and answers what is left as if
// it were the whole question.
//
// Beside each value placed (with its unit) and each expression read stand
// the words that say what it is: on its left the noun phrase before it,
// past the words that carry no value of their own ("the third term is 3",
// "the hypotenuse of a right triangle is 25"), and on its right the word
// after it ("15 cm long", "3 half-lives"). Whether the reading accounts for
// such a word is ledger_accounts.cpp's to say. A word left over doubts the reading when it changes the value (an
// operation, an order, a part, a fall, the time it is offset by in "a
// year after 3 years", a rate's period the reading did not read as the
// value's in "$2000 annually" or "3% per month p.a."), or when the model
// gives it a meaning and nothing beside the value names it; a story's
// nouns ("5 apples", "a car costs") may stay. A mark beside a value that
// no step read ("^", "!", "/") doubts the reading whatever it is.
#include <algorithm>
#include <span>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/procedure/ledger.h"
#include "ask/procedure/procreader.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/marks.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/words.h"
#include "qo/base/text.h"
#include "qo/pack/units.h"

namespace qo {

namespace {

using Anchor = LedgerAnchor;

// An anchor and the tokens beside it that say what it is.
struct Beside {
  const Anchor* anchor;
  std::vector<size_t> tokens;
};

// The tokens beside each anchor, and per token the anchors it stands
// beside: a word is weighed against those few anchors, not against every
// anchor of a question that holds many values.
struct Besides {
  struct TokenAnchor {
    size_t token;
    const Anchor* anchor;
  };
  std::vector<Beside> of_anchor;      // in the anchors' order
  std::vector<TokenAnchor> by_token;  // each token beside an anchor with the anchor, by token

  std::span<const TokenAnchor> anchors_at(size_t i) const {
    const auto [first, last] =
        std::equal_range(by_token.begin(), by_token.end(), TokenAnchor{i, nullptr},
                         [](const TokenAnchor& a, const TokenAnchor& b) { return a.token < b.token; });
    return {first, last};
  }
};

// The ledger's steps, in the order note_unread_neighbours takes them, each
// defined below in that order with what it alone uses.
void note_vanished_numbers(ProcedureRead& r);
bool power_unread(const ProcedureRead& r, const std::vector<Anchor>& anchors);
Besides tokens_beside(const ProcedureRead& r, const std::vector<Anchor>& anchors);
std::optional<Doubt> anchor_doubt(const ProcedureRead& r, const Besides& beside, const Beside& b);
std::optional<Doubt> unsigned_fall(const ProcedureRead& r, const Anchor& anchor);
std::optional<Doubt> parts_counted(const ProcedureRead& r, const Anchor& anchor);

}  // namespace

void note_unread_neighbours(ProcedureRead& r) {
  note_vanished_numbers(r);
  const std::vector<Anchor> anchors = ledger_anchors(r);
  if (power_unread(r, anchors)) {
    r.reading.doubts.push_back(doubt(DoubtId::PowerNotRead));
    return;
  }
  if (std::optional<Doubt> condition = ledger_condition_doubt(r, anchors)) {
    r.reading.doubts.push_back(std::move(*condition));
    return;
  }
  const Besides beside = tokens_beside(r, anchors);
  std::vector<bool> read_beside_value(r.tokens.size(), false);
  for (const Beside& b : beside.of_anchor) {
    std::optional<Doubt> doubt = anchor_doubt(r, beside, b);
    if (!doubt) doubt = unsigned_fall(r, *b.anchor);
    if (!doubt) doubt = parts_counted(r, *b.anchor);
    if (doubt) {
      r.reading.doubts.push_back(std::move(*doubt));
      return;
    }
    for (size_t i : b.tokens) read_beside_value[i] = true;
  }
  // The notes may have named the same word already.
  std::optional<Doubt> away = ledger_away_doubt(r, anchors, read_beside_value);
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
    anchors.push_back({i, i + 1, std::nullopt});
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
  for (auto [begin, end] : r.expression_spans) anchors.push_back({begin, end, std::nullopt});
  for (const auto& [symbol, position] : r.placed_numbers) {
    if (r.placed.contains(symbol))
      anchors.push_back({position, value_end(r, position), input_position(r.procedure, symbol)});
  }
  for (const StatedList& list : r.lists) anchors.push_back({list.position, list.position + 1, std::nullopt});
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

bool ledger_anchored(const std::vector<LedgerAnchor>& anchors, size_t i) {
  return std::any_of(anchors.begin(), anchors.end(), [&](const Anchor& a) { return a.begin <= i && i < a.end; });
}

// ---- A power sign no step took ----

namespace {

// A power sign that no value, unit or expression of the reading took:
// "the determinant of A^2" read as that of A.
bool power_unread(const ProcedureRead& r, const std::vector<Anchor>& anchors) {
  const std::vector<size_t>& signs = r.question.ledger_marks.power_signs;
  return std::any_of(signs.begin(), signs.end(), [&](size_t i) { return !r.used[i] && !ledger_anchored(anchors, i); });
}

}  // namespace

// ---- The tokens beside each anchor ----

namespace {

std::string word_of(const Token& t) { return ask_normalize_word(ask_remove_apostrophes(t.lower)); }

// Whether the scan beside a value stops at the token: a value, a token
// some step read, or the end of a clause.
bool stops_scan(const ProcedureRead& r, const std::vector<bool>& anchored, size_t i) {
  const Token& t = r.tokens[i];
  return r.used[i] || anchored[i] || t.kind == TokenKind::Number || t.kind == TokenKind::List ||
         r.question.ends.clause(i);
}

// The first token from `from` in the direction `step` that says something of
// the value: a word past the function words, or an operation mark. None
// when the scan stops first.
std::optional<size_t> nearest(const ProcedureRead& r, size_t from, int step, const std::vector<bool>& anchored) {
  for (size_t i = from; i < r.tokens.size(); i += static_cast<size_t>(step)) {
    if (stops_scan(r, anchored, i)) return std::nullopt;
    const Token& t = r.tokens[i];
    if (t.kind == TokenKind::Symbol) {
      if (is_operation_mark(r.tokens, i)) return i;
      continue;
    }
    if (!r.question.word(i).function_word) return i;
  }
  return std::nullopt;
}

// The noun phrase that ends at the word `i` left of a value: the words
// written close before it ("the third term", "decays continuously"), and,
// where that phrase qualifies a noun by "of", that noun: the hypotenuse is
// 25 in "the hypotenuse of a right triangle is 25", and the square in "the
// square of the hypotenuse is 25".
std::vector<size_t> phrase_before(const ProcedureRead& r, const std::vector<bool>& anchored, size_t i) {
  constexpr size_t kPhraseWords = 3;
  std::vector<size_t> phrase = {i};
  size_t k = i;
  while (k > 0 && phrase.size() < kPhraseWords) {
    --k;
    if (stops_scan(r, anchored, k) || r.tokens[k].kind != TokenKind::Word || r.question.word(k).function_word) break;
    phrase.push_back(k);
  }
  // Past the articles between the phrase and "of", the noun before "of".
  const auto of = [&](size_t w) { return r.question.word(w).normal == "of"; };
  while (k > 0 && r.tokens[k].kind == TokenKind::Word && !of(k) && r.question.word(k).function_word) --k;
  if (k == 0 || !of(k)) return phrase;
  if (std::optional<size_t> head = nearest(r, k - 1, -1, anchored); head && r.tokens[*head].kind == TokenKind::Word)
    phrase.push_back(*head);
  return phrase;
}

// The words after a value that say what it is: the first word past the
// function words, and after "per" or "each" the word it is per ("3 per
// mille", "6 years each month").
std::vector<size_t> words_after(const ProcedureRead& r, const std::vector<bool>& anchored, size_t end) {
  std::vector<size_t> after;
  std::optional<size_t> right = nearest(r, end, 1, anchored);
  if (!right) return after;
  after.push_back(*right);
  // "3 per mille": the word the value is per; "sin(t) = 4/5 and t
  // thousandths": the word after the letter of the expression.
  const bool per = word_has_class(r.question.word(*right).normal, WordClass::PerTime);
  if ((per || ledger_expression_letter(r, r.tokens[*right])) && *right + 1 < r.tokens.size()) {
    if (std::optional<size_t> next = nearest(r, *right + 1, 1, anchored)) after.push_back(*next);
  }
  return after;
}

Besides tokens_beside(const ProcedureRead& r, const std::vector<Anchor>& anchors) {
  std::vector<bool> anchored(r.tokens.size(), false);
  for (const Anchor& a : anchors) {
    for (size_t i = a.begin; i < a.end && i < anchored.size(); ++i) anchored[i] = true;
  }
  Besides beside;
  for (const Anchor& a : anchors) {
    Beside b{&a, {}};
    if (std::optional<size_t> left = a.begin > 0 ? nearest(r, a.begin - 1, -1, anchored) : std::nullopt)
      b.tokens = r.tokens[*left].kind == TokenKind::Word ? phrase_before(r, anchored, *left) : std::vector{*left};
    for (size_t i : words_after(r, anchored, a.end)) b.tokens.push_back(i);
    for (size_t i : b.tokens) beside.by_token.push_back({i, &a});
    beside.of_anchor.push_back(std::move(b));
  }
  std::sort(beside.by_token.begin(), beside.by_token.end(),
            [](const Besides::TokenAnchor& a, const Besides::TokenAnchor& b) { return a.token < b.token; });
  return beside;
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
  if (part.classes.has(kValueChanging)) return Unread::Changes;
  if (part.classes.has(kKnownClasses) || part.stop_word) return Unread::None;
  if (text_length(part.normal) == 1) return Unread::Letter;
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
bool accounted_beside_by(const ProcedureRead& r, const Besides& beside, size_t i, const Accounts& accounts) {
  const std::span<const Besides::TokenAnchor> anchors = beside.anchors_at(i);
  const bool close = std::any_of(anchors.begin(), anchors.end(),
                                 [&](const Besides::TokenAnchor& a) { return ledger_applies_to(r, *a.anchor, i); });
  return std::any_of(anchors.begin(), anchors.end(), [&](const Besides::TokenAnchor& a) {
    return (!close || ledger_applies_to(r, *a.anchor, i)) && accounts(*a.anchor);
  });
}

bool accounted_beside(const ProcedureRead& r, const Besides& beside, size_t i, const std::string& word) {
  return accounted_beside_by(r, beside, i,
                             [&](const Anchor& anchor) { return ledger_accounts_for(r, anchor, i, word); });
}

// Whether the word at `i` speaks a second part of the anchor's value, joined
// to it by "and" and a count: "6 years and a month", "6 years and three
// months", "6 and a quarter of an hour". The reading placed the first part
// alone, which is another value.
bool second_part_of(const ProcedureRead& r, const Anchor& anchor, size_t i) {
  if (i <= anchor.end || r.tokens[anchor.end].lower != "and") return false;
  for (size_t k = anchor.end + 1; k < i; ++k) {
    if (!ask_counts_part(r.tokens[k].lower)) return false;
  }
  if (i == anchor.end + 1) return word_has_class(r.tokens[i].lower, WordClass::Digits);
  return r.question.word(i).unit || r.question.word(i).classes.has(kValueChanging);
}

// Whether the word at `i` is a unit of time written right before "after"
// or "before" and the anchor: "the amount a year after 3 years" asks of
// another time than the value, which the reading does not add to it.
bool offsets_time(const ProcedureRead& r, const Anchor& anchor, size_t i) {
  if (i + 2 != anchor.begin) return false;
  const std::string& link = r.question.word(i + 1).normal;
  if (link != "after" && link != "before") return false;
  const std::optional<UnitValue> unit = unit_name_lookup(r.question.word(i).normal);
  return unit && unit->dim.exps[kTimeDim].num != 0;
}

// What the token beside a value leaves unread.
Unread read_beside(const ProcedureRead& r, const Besides& beside, size_t i) {
  const Token& t = r.tokens[i];
  if (t.kind == TokenKind::Symbol || per_joins_nothing(r.question, i)) return Unread::Changes;
  // The one the story is about says nothing of a value ("Tom invests
  // $2000"), nor does talk before the task ("can u find 8^(2/3)").
  const std::vector<size_t>& subjects = r.question.story_subjects;
  const std::vector<size_t>& talk = r.question.talk_words;
  if (std::find(subjects.begin(), subjects.end(), i) != subjects.end() ||
      std::find(talk.begin(), talk.end(), i) != talk.end())
    return Unread::None;
  const auto changes_value = [&](const Besides::TokenAnchor& a) {
    return second_part_of(r, *a.anchor, i) || offsets_time(r, *a.anchor, i);
  };
  const std::span<const Besides::TokenAnchor> anchors = beside.anchors_at(i);
  if (std::any_of(anchors.begin(), anchors.end(), changes_value)) return Unread::Changes;
  // A rate's period the reading did not read with the value before it.
  if (ledger_names_period(r.question, i)) {
    const auto accounted = [&](const Anchor& anchor) { return ledger_period_accounted(r, anchor, i); };
    return accounted_beside_by(r, beside, i, accounted) ? Unread::None : Unread::Changes;
  }
  // A hyphened word the capability names whole is read whole: "the
  // half-life of 5 years" is no half, while "3 half-lives" may be.
  const std::string& whole = r.question.word(i).normal;
  if (t.lower.find('-') != std::string::npos && accounted_beside(r, beside, i, whole)) return Unread::None;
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

// The doubt of what stands beside one anchor, if any.
std::optional<Doubt> anchor_doubt(const ProcedureRead& r, const Besides& beside, const Beside& b) {
  for (size_t k = 0; k < b.tokens.size(); ++k) {
    const Unread unread = read_beside(r, beside, b.tokens[k]);
    if (unread == Unread::None) continue;
    const Token& t = r.tokens[b.tokens[k]];
    const std::string value = tokens_written(r.tokens, b.anchor->begin, b.anchor->end);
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
  return after.empty() || after[0].kind != TokenKind::Word ? std::string() : word_of(after[0]);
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
  for (const Token& t : r.tokens) {
    if (t.kind != TokenKind::Word) continue;
    const std::string word = word_of(t);
    if (is_decrease_word(word) || same_word_stem(word, fall))
      return doubt(DoubtId::FallUnsigned, {t.text, input.symbol});
  }
  return std::nullopt;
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
