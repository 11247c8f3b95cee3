// The units a question writes after its numbers and asks its result in, and
// the rule that a reading places pure numbers in one unit per dimension.
//
// A capability whose inputs are pure numbers computes in whatever unit its
// numbers are written in, so every number of one dimension must be written
// in the same unit: "2 m long and 50 cm wide" gives no perimeter, nor does
// "a half-life of 5 years" with "after 15 months". The reader converts
// nothing: a number whose unit disagrees with one placed before it, or with
// a unit its input's meaning names ("the time in years"), is left unplaced,
// so the reading is not answered, and a result asked in another unit than the values
// are written in ("the perimeter in m" of lengths in cm) is doubted. Units
// are compared per base dimension by the scale each measures it in, so
// "3% per year" and "after 10 years" agree, and "per year" and "after 18
// months" do not. Words of time ("15 months", "per year", "yearly") count
// as units of time, words of angle ("60 degrees") as units of angle, and
// units written out ("8 feet", "60 inches") as the units they name. The
// words of a rate's period are read, and marked used, only with a value
// that goes into a rate: "$2000 annually" is no principal. A sum of money
// is read in its currency's own unit, and one whose point may separate
// thousands ("1.200 €", unit_tokens.cpp) is doubted wherever it is placed.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/procedure/reading.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "qo/base/text.h"
#include "qo/pack/units.h"

namespace qo {

namespace {

constexpr size_t kTimeBase = kTimeDim;

// The unit of time a rate word names ("5% annually": a year), or "".
std::string_view rate_unit(std::string_view word) { return lexicon_form(word, WordClass::Rate); }

double exponent_value(const Rational64& e) { return static_cast<double>(e.num) / static_cast<double>(e.den); }

// Adds the scales of a unit: a unit of one base measures that base by its
// factor's root; a coherent derived unit (a factor of 1, "N") measures each
// of its bases by 1; any other leaves its bases unsaid. Two units that
// measure one base differently leave it unsaid.
void add_unit(UnitScales& scales, const UnitValue& unit) {
  size_t bases = 0;
  for (const Rational64& e : unit.dim.exps) bases += e.num != 0 ? 1 : 0;
  for (size_t b = 0; b < kDimCount; ++b) {
    const Rational64& e = unit.dim.exps[b];
    if (e.num == 0) continue;
    double scale = std::nan("");
    if (bases == 1) scale = std::pow(unit.factor, 1.0 / exponent_value(e));
    if (bases > 1 && unit.factor == 1.0) scale = 1.0;
    const bool differs = scales.of[b] != 0 && !(scales.of[b] == scale);
    scales.of[b] = differs ? std::nan("") : scale;
  }
}

// The scales of a unit written as `text` over `words` tokens.
UnitScales scales_of(const UnitValue& unit, std::string text, size_t words = 1) {
  UnitScales scales;
  add_unit(scales, unit);
  scales.text = std::move(text);
  scales.words = words;
  return scales;
}

UnitScales one_base(size_t base, double scale, std::string text, size_t words = 1) {
  UnitValue unit;
  unit.dim.exps[base] = Rational64{1, 1};
  unit.factor = scale;
  return scales_of(unit, std::move(text), words);
}

std::string word_at(std::span<const Token> tokens, size_t i) {
  if (i >= tokens.size() || tokens[i].kind != TokenKind::Word) return {};
  return ask_normalize_word(ask_remove_apostrophes(tokens[i].lower));
}

// The word at `i` as a unit's name is written out: not normalised, as the
// plural of a name ("inches", "feet") is a name too.
std::string name_at(std::span<const Token> tokens, size_t i) {
  if (i >= tokens.size() || tokens[i].kind != TokenKind::Word) return {};
  return ask_remove_apostrophes(tokens[i].lower);
}

// Whether "how many" stands at `i`, where a word of `classes` is written,
// which asks the result in the unit after it: "how many months".
bool asks_how_many(WordClasses classes, std::span<const Token> tokens, size_t i) {
  return classes.has(WordClass::AsksHow) && word_has_class(word_at(tokens, i + 1), WordClass::CountAsked);
}

// "in" after a number is an inch where nothing follows it that "in" would
// govern: "60 in." or "8 in by 10 in", not "5 in 2 hours".
bool is_inch(std::span<const Token> tokens, size_t i) {
  if (i + 1 >= tokens.size()) return true;
  const Token& next = tokens[i + 1];
  if (next.kind == TokenKind::Symbol) return next.text != "(" && next.text != "[";
  return next.kind == TokenKind::Word && word_has_class(next.lower, WordClass::AfterInch);
}

// The unit words at `i` after a number: a unit ("months", "feet",
// "degrees") or a rate's period ("yearly", "per year"), with where its
// words stand; nothing when the words there name none.
UnitScales scales_of_words(std::span<const Token> tokens, size_t i) {
  const std::string word = word_at(tokens, i);
  if (word.empty()) return {};
  std::optional<UnitValue> unit = unit_name_lookup(name_at(tokens, i));
  if (!unit && word == "in" && is_inch(tokens, i)) unit = unit_name_lookup("inch");
  if (unit) return scales_of(*unit, tokens[i].text);
  if (word == "right" && word_at(tokens, i + 1) == "angle")
    return one_base(kAngleBase, std::numbers::pi / 2, tokens[i].text + " " + tokens[i + 1].text, 2);
  if (const std::optional<UnitValue> period = unit_name_lookup(rate_unit(word))) {
    UnitScales scales = scales_of(*period, tokens[i].text);
    scales.period = {i, i + 1};
    return scales;
  }
  if (!word_has_class(word, WordClass::PerTime)) return {};
  const std::optional<UnitValue> per = unit_name_lookup(name_at(tokens, i + 1));
  if (!per || per->dim.exps[kTimeBase].num == 0) return {};
  UnitScales scales = scales_of(*per, tokens[i].text + " " + tokens[i + 1].text, 2);
  scales.period = {i, i + 2};
  return scales;
}

bool is_atom_char(char32_t c) { return char_is_alphabetic(c) || c == U'\u00b5' || c == U'\u03a9' || c == U'\u00b0'; }

// Adds the scales of one atom of a unit text ("km" of "km/h").
void add_atom(UnitScales& scales, std::string_view atom) {
  if (auto unit = parse_quantity(atom)) add_unit(scales, *unit);
}

// The scales of a unit the unit parser read ("cm", "km/h", "m/s^2"), from
// the atoms of its text. A base its dimension measures that no atom says
// is left unsaid.
UnitScales scales_of_unit(const UnitSpan& unit) {
  UnitScales scales;
  scales.text = unit.text;
  const std::u32string chars = text_to_chars(unit.text);
  for (size_t i = 0; i < chars.size();) {
    size_t end = i;
    while (end < chars.size() && is_atom_char(chars[end])) ++end;
    if (end > i) add_atom(scales, chars_to_text(std::u32string_view(chars).substr(i, end - i)));
    i = std::max(end, i + 1);
  }
  for (size_t b = 0; b < kDimCount; ++b) {
    if (unit.unit.dim.exps[b].num != 0 && scales.of[b] == 0) scales.of[b] = std::nan("");
  }
  return scales;
}

bool same_scale(double a, double b) {
  return std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

// Whether two units measure every base both measure by the same scale, the
// bases in `skipped` apart. Units written alike always agree.
bool scales_agree(const UnitScales& a, const UnitScales& b, size_t skipped = kDimCount) {
  if (!a.text.empty() && a.text == b.text) return true;
  for (size_t i = 0; i < kDimCount; ++i) {
    if (i == skipped || a.of[i] == 0 || b.of[i] == 0) continue;
    if (!same_scale(a.of[i], b.of[i])) return false;
  }
  return true;
}

// The units a meaning names with words of time, rate or angle: "the time
// in years", "compounding periods per year", "the annual interest rate",
// "the angle in degrees". Other unit words in meanings are symbols ("the
// slope m"), not units.
UnitScales read_scales_named_by(std::string_view meaning) {
  const std::vector<Token> tokens = ask_tokenize(meaning);
  UnitScales named;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const UnitScales here = scales_of_words(tokens, i);
    for (size_t base : {kTimeBase, kAngleBase}) {
      if (here.of[base] == 0 || named.of[base] != 0) continue;
      named.of[base] = here.of[base];
      named.text = here.text;
    }
  }
  return named;
}

// The pack's meanings and choices are few and every reading asks them
// again, so each text is read once per thread, which needs no lock. The
// texts are the pack's own and stay where they are: a text is found by
// where it stands, and its bytes are compared only there, since another
// pack may have put another text at the same place. The scales a call
// gives stand until the next call.
struct NamedScales {
  std::string text;
  UnitScales scales;
};

const UnitScales& scales_named_by(std::string_view meaning) {
  // More places than any pack has texts: the packs loaded before.
  constexpr size_t kMostPlaces = 4096;
  thread_local std::unordered_map<const char*, NamedScales> read;
  auto found = read.find(meaning.data());
  if (found != read.end() && found->second.text == meaning) return found->second.scales;
  if (found == read.end() && read.size() >= kMostPlaces) read.clear();
  NamedScales& entry = read[meaning.data()];
  entry = {std::string(meaning), read_scales_named_by(meaning)};
  return entry.scales;
}

const InputSpec* input_named(const Procedure& procedure, const std::string& symbol) {
  for (const InputSpec& input : procedure.inputs) {
    if (input.symbol == symbol) return &input;
  }
  return nullptr;
}

// The unit "in" at i names ("in m", "in years"); nothing when it names none.
UnitScales unit_after_in(std::span<const Token> tokens, size_t i) {
  UnitScales words = scales_of_words(tokens, i + 1);
  if (words.measures_any()) return words;
  std::optional<UnitSpan> unit = read_unit_after(tokens, i);
  if (unit && !dim_is_dimensionless(unit->unit.dim)) return scales_of_unit(*unit);
  return {};
}

// The unit the asked clause asks the result in: "in m", "in years", "how
// many months"; nothing when it names none.
UnitScales asked_unit_of(std::span<const Token> tokens, std::pair<size_t, size_t> clause) {
  for (size_t i = clause.first; i < clause.second && i < tokens.size(); ++i) {
    const WordClasses classes = lexicon_classes(word_at(tokens, i));
    if (classes.has(WordClass::AskedIn)) {
      UnitScales unit = unit_after_in(tokens, i);
      if (unit.measures_any()) return unit;
    }
    if (asks_how_many(classes, tokens, i)) {
      UnitScales words = scales_of_words(tokens, i + 2);
      if (words.measures_any()) return words;
    }
  }
  return {};
}

// Whether a number's unit measures none of what the input measures: "45
// seconds" for an angle, "8 feet" for a time. An input measures the bases
// of the units its meaning names and that of the kind it names ("side b",
// "the included angle A"); an input that measures none takes any unit the
// other rules let it.
bool of_other_dimension(const UnitScales& stated, const UnitScales& named, ValueKind kind) {
  std::array<bool, kDimCount> measures{};
  for (size_t b = 0; b < kDimCount; ++b) measures[b] = named.of[b] != 0;
  if (kind == ValueKind::Angle) measures[kAngleBase] = true;
  if (kind == ValueKind::Length) measures[kLengthBase] = true;
  bool any = false;
  for (size_t b = 0; b < kDimCount; ++b) {
    if (!measures[b]) continue;
    if (stated.of[b] != 0) return false;
    any = true;
  }
  return any;
}

}  // namespace

bool UnitScales::measures_any() const {
  return std::any_of(of.begin(), of.end(), [](double s) { return s != 0; });
}

// The period a rate names before its number: "a quarterly rate of 3%",
// "a monthly interest rate of 1%". The words count for no tokens after the
// number.
UnitScales rate_period_before(std::span<const Token> tokens, size_t position) {
  if (position < 3 || !word_has_class(word_at(tokens, position - 1), WordClass::OfWhat) ||
      word_at(tokens, position - 2) != "rate")
    return {};
  size_t period = position - 3;
  if (word_at(tokens, period) == "interest" && period > 0) --period;
  UnitScales scales = rate_unit(word_at(tokens, period)).empty() ? UnitScales{} : scales_of_words(tokens, period);
  scales.words = 0;
  return scales;
}

// The period of a rate written after the noun of what it is a rate of:
// "3% interest per month", "2% growth a year". A period word of its own
// after the noun ("5% compounded monthly") says how often, not per what.
// The noun is no unit: the words count for no tokens after the number,
// whose neighbours are read as any others.
UnitScales period_after_rate_noun(std::span<const Token> tokens, size_t noun) {
  if (noun >= tokens.size() || tokens[noun].kind != TokenKind::Word) return {};
  if (!word_has_class(word_at(tokens, noun + 1), WordClass::PerTime)) return {};
  UnitScales period = scales_of_words(tokens, noun + 1);
  period.words = 0;
  return period;
}

namespace {

bool has_unit(const StatedNumber& n) { return n.unit && !dim_is_dimensionless(n.unit->unit.dim); }

// The unit after the number at `after`, its unit's tokens past: its unit,
// or the words of time, rate or angle after it.
UnitScales written_unit_scales(std::span<const Token> tokens, const StatedNumber& n, size_t after) {
  if (has_unit(n)) return scales_of_unit(*n.unit);
  UnitScales words = scales_of_words(tokens, after);
  if (!words.measures_any() && n.percent) words = period_after_rate_noun(tokens, after);
  return words.measures_any() ? words : rate_period_before(tokens, n.position);
}

// The unit after a "per" at `i`: a unit's name ("second", "hours") or a
// unit the unit reader reads ("s", "km"), with its tokens; none before a
// number ("per 2 s") or a word that is no unit.
UnitScales unit_after_per(std::span<const Token> tokens, size_t i) {
  if (std::optional<UnitValue> named = unit_name_lookup(name_at(tokens, i + 1)))
    return scales_of(*named, tokens[i + 1].text);
  const std::optional<UnitSpan> unit = read_unit_after(tokens, i);
  if (!unit || dim_is_dimensionless(unit->unit.dim)) return {};
  UnitScales scales = scales_of_unit(*unit);
  scales.words = unit->tokens;
  return scales;
}

// "per" right after a number's unit ("8 m per s") or its unit's name ("8
// metres per second") and before a unit makes one unit of the two, which
// measures both. A rate ("3% per year", "0.35 per hour") is no unit a
// second one joins.
UnitScales joined_by_per(std::span<const Token> tokens, const StatedNumber& n, size_t after, UnitScales first) {
  const bool named = !has_unit(n) && first.words == 1 && unit_name_lookup(name_at(tokens, after));
  if (!has_unit(n) && !named) return first;
  const size_t per = after + first.words;
  if (!word_has_class(word_at(tokens, per), WordClass::PerUnit)) return first;
  const UnitScales second = unit_after_per(tokens, per);
  if (!second.measures_any()) return first;
  for (size_t b = 0; b < kDimCount; ++b) {
    if (second.of[b] == 0) continue;
    // "years per second": a base both measure is said by neither.
    first.of[b] = first.of[b] == 0 ? second.of[b] : std::nan("");
  }
  first.text += " " + tokens[per].text + " " + second.text;
  first.words = per + 1 + second.words - after;
  first.per = true;
  return first;
}

}  // namespace

UnitScales stated_unit_scales(std::span<const Token> tokens, const StatedNumber& n) {
  const size_t after = n.position + 1 + (n.percent ? 1 : (n.unit ? n.unit->tokens : 0));
  return joined_by_per(tokens, n, after, written_unit_scales(tokens, n, after));
}

UnitScales question_asked_unit(std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause) {
  return asked_unit_of(tokens, asked_clause);
}

bool input_takes_time(const ProcedureRead& r, size_t input) {
  return input_texts(r, input).time_named || scales_named_by(r.procedure.inputs[input].meaning).of[kTimeBase] != 0;
}

bool compound_unit_as_time(const ProcedureRead& r, const StatedNumber& n, size_t input) {
  return n.kind == ValueKind::CompoundUnit && input_takes_time(r, input);
}

void note_placed_number(ProcedureRead& r, const std::string& symbol, size_t position) {
  std::erase_if(r.placed_numbers, [&](const auto& placed) { return placed.first == symbol; });
  r.placed_numbers.emplace_back(symbol, position);
}

bool input_is_rate(const ProcedureRead& r, size_t input) {
  const InputTexts& texts = input_texts(r, input);
  return !texts.meaning.per.empty() || std::any_of(texts.meaning_words.begin(), texts.meaning_words.end(),
                                                   [](const std::string& w) { return !rate_unit(w).empty(); });
}

namespace {

// The words of a rate's period are read with the rate placed into an input
// that is one; beside any other value, the ledger reads them.
void read_period(ProcedureRead& r, const StatedNumber& n, size_t input) {
  const auto [begin, end] = n.scales.period;
  if (begin == end || !input_is_rate(r, input)) return;
  consume_tokens(r, ReadRule::RatePeriod, begin, end);
}

}  // namespace

// The numbers of the written expressions a shape read take no unit apart
// from each other: when their units disagree, the reading doubts them all.
void keep_expression_units_agreeing(ProcedureRead& r) {
  for (const StatedNumber& n : r.question.numbers) {
    const bool read = std::any_of(r.expression_spans.begin(), r.expression_spans.end(),
                                  [&](auto span) { return span.first <= n.position && n.position < span.second; });
    if (!read || !n.scales.measures_any()) continue;
    const bool agrees = std::all_of(r.stated_units.begin(), r.stated_units.end(),
                                    [&](const UnitScales* stated) { return scales_agree(n.scales, *stated); });
    if (!agrees) {
      r.reading.doubts.push_back(doubt(DoubtId::ExpressionUnitsDiffer));
      return;
    }
    r.stated_units.push_back(&n.scales);
  }
}

void keep_units_agreeing(ProcedureRead& r) {
  keep_expression_units_agreeing(r);
  std::vector<std::pair<std::string, size_t>> sources = r.placed_numbers;
  std::sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [symbol, position] : sources) {
    const InputSpec* input = input_named(r.procedure, symbol);
    const StatedNumber* n = stated_number_at(r.question, position);
    // A dimensioned input takes the unit with the number and is converted.
    if (!input || !n || !n->scales.measures_any() || dimensioned_kind(r.pack, *input)) continue;
    const UnitScales named = scales_named_by(input->meaning);
    const size_t k = static_cast<size_t>(input - r.procedure.inputs.data());
    const ValueKind kind = input_texts(r, k).kind;
    const bool agrees = scales_agree(n->scales, named) && !of_other_dimension(n->scales, named, kind) &&
                        !compound_unit_as_time(r, *n, k) &&
                        std::all_of(r.stated_units.begin(), r.stated_units.end(),
                                    [&](const UnitScales* stated) { return scales_agree(n->scales, *stated); });
    if (agrees) {
      r.stated_units.push_back(&n->scales);
      read_period(r, *n, k);
      continue;
    }
    r.placed.erase(symbol);
    r.reading.unplaced.push_back({position, UnplacedCause::UnitDisagrees});
  }
}

void check_rates_written(ProcedureRead& r) {
  for (const auto& [symbol, position] : r.placed_numbers) {
    const InputSpec* input = input_named(r.procedure, symbol);
    const StatedNumber* n = stated_number_at(r.question, position);
    if (!input || !n || n->percent) continue;
    const double size = std::fabs(r.tokens[position].value);
    const bool in_percent = input->meaning.find("percent") != std::string::npos;
    const bool decimal = input->meaning.find("as a decimal") != std::string::npos;
    if ((in_percent && size > 0 && size < 1) || (decimal && size >= 1)) {
      r.reading.doubts.push_back(doubt(DoubtId::RateFormUnsaid, {r.tokens[position].text, symbol}));
      return;
    }
  }
}

void check_money_points(ProcedureRead& r) {
  for (const auto& [symbol, position] : r.placed_numbers) {
    if (std::optional<std::string> money = money_point_unsaid(r.tokens, position)) {
      r.reading.doubts.push_back(doubt(DoubtId::MoneyPointUnsaid, {std::move(*money)}));
      return;
    }
  }
}

namespace {

bool names_angle_unit(std::string_view text) { return scales_named_by(text).of[kAngleBase] != 0; }

// Whether the capability gives an angle or takes the unit of one: an
// output that is an angle or is named in an angle unit, an input in one or
// a choice of one.
bool deals_in_angles(const ProcedureRead& r) {
  const Procedure& p = r.procedure;
  for (size_t k = 0; k < p.outputs.size(); ++k) {
    if (r.record.outputs[k].kind == ValueKind::Angle || names_angle_unit(p.outputs[k].meaning)) return true;
  }
  return std::any_of(p.inputs.begin(), p.inputs.end(), [](const InputSpec& input) {
    return names_angle_unit(input.meaning) || std::any_of(input.choices.begin(), input.choices.end(),
                                                          [](const std::string& c) { return names_angle_unit(c); });
  });
}

// Whether the unit asked measures another dimension than the target,
// where its meaning names a length or an angle: "the distance ... in
// seconds" is no distance.
bool asked_in_other_dimension(const ProcedureRead& r, const UnitScales& asked) {
  const std::optional<size_t> target =
      r.reading.target ? output_position(r.procedure, *r.reading.target) : std::nullopt;
  if (!target) return false;
  const ValueKind kind = r.record.outputs[*target].kind;
  const size_t base = kind == ValueKind::Length ? kLengthBase : kind == ValueKind::Angle ? kAngleBase : kDimCount;
  if (base == kDimCount) return false;
  for (size_t b = 0; b < kDimCount; ++b) {
    if ((b == base) != (asked.of[b] != 0)) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> question_units_asked(std::span<const Token> tokens) {
  std::optional<UnitScales> first;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const WordClasses& classes = lexicon_classes(word_at(tokens, i));
    UnitScales named;
    // "in a day" says over how long, not what in.
    const bool article = word_has_class(word_at(tokens, i + 1), WordClass::Article);
    if (classes.has(WordClass::AskedIn | WordClass::ConvertsTo) && !article) named = unit_after_in(tokens, i);
    if (asks_how_many(classes, tokens, i)) named = scales_of_words(tokens, i + 2);
    if (!named.measures_any()) continue;
    if (!first) {
      first = std::move(named);
    } else if (!scales_agree(*first, named)) {
      return {first->text, named.text};
    }
  }
  return {};
}

std::optional<UnitScales> question_unit_named_otherwise(std::span<const Token> tokens, const UnitScales& asked) {
  if (!asked.measures_any()) return std::nullopt;
  // "the hypotenuse in cm if the legs are in m": the values are stated in
  // another unit by words, not after the numbers; "the doubling time at 7%
  // growth per year, in months", "at 7% compounded annually, in months": a
  // rate's period is stated apart from it.
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string word = word_at(tokens, i);
    const bool per = word_has_class(word, WordClass::PerTime) || !rate_unit(word).empty();
    if (!word_has_class(word, WordClass::AskedIn) && !per) continue;
    const UnitScales named = per ? scales_of_words(tokens, i) : unit_after_in(tokens, i);
    if (!named.measures_any() || scales_agree(asked, named, kAngleBase)) continue;
    return named;
  }
  return std::nullopt;
}

UnitScales question_angle_asked(std::span<const Token> tokens) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    const WordClasses classes = lexicon_classes(word_at(tokens, i));
    UnitScales named;
    if (classes.has(WordClass::AskedIn | WordClass::ConvertsTo)) named = unit_after_in(tokens, i);
    if (asks_how_many(classes, tokens, i)) named = scales_of_words(tokens, i + 2);
    if (named.of[kAngleBase] != 0) return named;
  }
  return {};
}

namespace {

double angle_scale_named(std::string_view meaning) { return scales_named_by(meaning).of[kAngleBase]; }

// The scale of angle the asked output is given in by its meaning ("the
// angle in radians"); 0 when it names none.
double result_angle_scale(const ProcedureRead& r) {
  const std::optional<size_t> output =
      r.reading.target ? output_position(r.procedure, *r.reading.target) : std::nullopt;
  return output ? angle_scale_named(r.procedure.outputs[*output].meaning) : 0;
}

// "what is 180 in radians?" read by the capability that gives degrees: the
// unit named after "in", "to" or "how many" is the result's, never the
// value's.
bool result_in_other_angle_unit(const ProcedureRead& r) {
  const double asked = r.question.angle_asked.of[kAngleBase];
  if (asked == 0) return false;
  const double given = result_angle_scale(r);
  return given != 0 && !same_scale(asked, given);
}

// An input of a conversion between angle units placed from a number with
// no unit ("convert 2.5"). Where the question asks the result in the unit
// the capability gives ("express 2.5 in degrees"), the number is in the
// other one, the unit its input takes; asked in neither, it could be in
// either.
std::optional<std::string> conversion_unit_unsaid(const ProcedureRead& r) {
  if (r.question.angle_asked.of[kAngleBase] != 0) return std::nullopt;
  const double given = result_angle_scale(r);
  if (given == 0) return std::nullopt;
  for (const auto& [symbol, position] : r.placed_numbers) {
    const InputSpec* input = input_named(r.procedure, symbol);
    const StatedNumber* n = stated_number_at(r.question, position);
    if (!input || !n || n->scales.measures_any() || !r.placed.contains(symbol)) continue;
    const double takes = angle_scale_named(input->meaning);
    if (takes != 0 && !same_scale(takes, given)) return symbol;
  }
  return std::nullopt;
}

}  // namespace

void check_asked_unit(ProcedureRead& r) {
  if (const std::vector<std::string>& twice = r.question.units_asked; !twice.empty()) {
    r.reading.doubts.push_back(doubt(DoubtId::AskedUnitNamedOtherwise, {twice[0], twice[1]}));
    return;
  }
  if (result_in_other_angle_unit(r)) {
    r.reading.doubts.push_back(doubt(DoubtId::AskedForm, {r.question.angle_asked.text}));
    return;
  }
  if (const std::optional<std::string> input = conversion_unit_unsaid(r)) {
    r.reading.doubts.push_back(doubt(DoubtId::NeedsUnitOfKind, {*input}));
    return;
  }
  const UnitScales& asked = r.question.asked_unit;
  if (!asked.measures_any()) return;
  // "the slope of a line perpendicular to ..., in degrees": no angle to
  // give in them.
  if ((asked.of[kAngleBase] != 0 && !deals_in_angles(r)) || asked_in_other_dimension(r, asked)) {
    r.reading.doubts.push_back(doubt(DoubtId::AskedForm, {asked.text}));
    return;
  }
  if (const std::optional<UnitScales>& named = r.question.unit_named_otherwise) {
    r.reading.doubts.push_back(doubt(DoubtId::AskedUnitNamedOtherwise, {asked.text, named->text}));
    return;
  }
  // An angle asked in a unit is the unit choice of the capabilities that
  // compute angles, which they read themselves.
  for (const UnitScales* stated : r.stated_units) {
    if (scales_agree(asked, *stated, kAngleBase)) continue;
    r.reading.doubts.push_back(doubt(DoubtId::AskedUnitStatedOtherwise, {asked.text, stated->text}));
    return;
  }
}

}  // namespace qo
