// The tests of the asked words against a procedure reading, after its
// target is read (target.cpp): the words it keeps, the score they give the
// target, and the forms, letters, nouns and words of the asked span that
// the reading must read. Each failed test adds one doubt; none changes the
// score.
#include <algorithm>
#include <span>

#include "ask/doubts/doubts.h"
#include "ask/index/index.h"
#include "ask/procedure/procreader.h"
#include "ask/procedure/reading.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/value_kinds.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

bool has_word(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The asked content words this reading reads, a bit each in the order of
// the question's asked head words and qualifiers (at most 8 and 6).
struct KeptWords {
  uint32_t head = 0;
  uint32_t qualifiers = 0;
  static bool has(uint32_t kept, size_t i) { return (kept >> i & 1) != 0; }
};

// The kept words normalised, without the plain ones, each once after those
// already in `asked`.
void add_asked_words(std::vector<std::string>& asked, const std::vector<AskedContentWord>& words, uint32_t kept) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& v = words[i].normal;
    if (KeptWords::has(kept, i) && !is_plain_word(v) && !has_word(asked, v)) asked.push_back(v);
  }
}

// The target's words shared with the asked words; the reader score adds 1.5
// for the procedure's main output.
size_t score_target(ProcedureRead& r) {
  if (!r.reading.target) return 0;
  const std::string& target = *r.reading.target;
  r.reading.reader_score = target == r.procedure.primary ? 1.5f : 0.0f;
  // A question read for the main result has no asked words to share.
  if (r.asked_words.empty()) return 0;
  // The target's words are its symbol and the meaning words of the outputs
  // of that symbol; the asked words are each counted once.
  const std::string symbol = ask_normalize_word(target);
  auto names_target = [&](const std::string& word) {
    if (word == symbol) return true;
    for (size_t k = 0; k < r.procedure.outputs.size(); ++k) {
      if (r.procedure.outputs[k].symbol == target && has_word(r.record.outputs[k].meaning_words, word)) return true;
    }
    return false;
  };
  const auto c = static_cast<size_t>(std::count_if(r.asked_words.begin(), r.asked_words.end(), names_target));
  r.reading.reader_score += static_cast<float>(c);
  return c;
}

// The asked head words alone: the words of the phrase that qualifies them
// ("for continuous growth constant 0.02") name what is given.
void check_input_instead(ProcedureRead& r, size_t c, std::span<const std::string> head) {
  if (!r.reading.target) return;
  for (size_t k = 0; k < r.procedure.inputs.size(); ++k) {
    const WordSet& words = input_texts(r, k).words;
    auto says = [&](const std::string& w) { return words.contains(w); };
    if (static_cast<size_t>(std::count_if(head.begin(), head.end(), says)) > c) {
      r.reading.doubts.push_back(doubt(DoubtId::AskedIsInput, {r.procedure.inputs[k].symbol}));
      return;
    }
  }
}

// The procedure's words: its name, topic and keywords, the words of its
// documented questions ("How far is (0, 0) from (5, 12)?"), and the target
// output's words: its meaning's, its symbol's parts and its symbol.
struct ProcedureWords {
  const WordSet& own;
  const OutputTexts* target = nullptr;
  bool contains(const std::string& word) const {
    if (own.contains(word)) return true;
    if (!target) return false;
    const SymbolWords& symbol = target->symbol_words;
    return word == symbol.normalized || has_word(target->meaning_words, word) || has_word(symbol.parts, word);
  }
};

ProcedureWords procedure_words(const ProcedureRead& r) {
  ProcedureWords p{r.record.words, nullptr};
  if (!r.reading.target) return p;
  if (const std::optional<size_t> output = output_position(r.procedure, *r.reading.target))
    p.target = &r.record.outputs[*output];
  return p;
}

bool hyphen_parts_pass(const std::string& head, const ProcedureWords& p) {
  if (head.find('-') == std::string::npos) return false;
  for (std::string_view part : ask_split_dashes(head)) {
    std::string v = ask_normalize_word(part);
    if (text_length(v) >= 3 && !is_plain_word(v) && !p.contains(v)) return false;
  }
  return true;
}

// The measure word of a "how" question ("how long is the hypotenuse") says
// how the result is asked, not which; a word of talk or filler
// ("simultaneous") says nothing of it.
void check_head_words(ProcedureRead& r, uint32_t kept) {
  const ProcedureWords p = procedure_words(r);
  const std::vector<std::string>& head = r.question.asked_content.head;
  for (size_t i = 0; i < head.size(); ++i) {
    if (!KeptWords::has(kept, i)) continue;
    const std::string& h = head[i];
    const std::string& v = r.question.asked_head[i].normal;
    if (is_plain_word(v) || word_has_class(v, WordClass::HowMuch | WordClass::Talk | WordClass::Filler)) continue;
    if (text_length(v) < 3 && names_an_output(r.procedure, v)) continue;
    if (text_length(v) < 3) {
      r.reading.doubts.push_back(doubt(DoubtId::AskedAsSymbol, {v}));
      return;
    }
    if (p.contains(v) || hyphen_parts_pass(h, p) || p.contains(ask_other_spelling(v))) continue;
    r.reading.doubts.push_back(doubt(DoubtId::AskedWordUnknown, {v}));
    return;
  }
}

void check_qualifier_words(ProcedureRead& r, uint32_t kept) {
  const std::vector<std::string>& qualifiers = r.question.asked_content.qualifiers;
  const WordSet& d = r.record.description_words;
  for (size_t i = 0; i < qualifiers.size(); ++i) {
    if (!KeptWords::has(kept, i)) continue;
    const std::string& q = qualifiers[i];
    // "passing" in "the slope of the line passing through ..." describes
    // the line; it names no result.
    if (text_length(q) >= 5 && q.ends_with("ing")) continue;
    // The unit the result is asked in is read by the unit checks.
    if (ask_is_unit_word(q)) continue;
    // "a right-angled triangle" is the right triangle the texts write.
    if (d.contains(ask_other_spelling(ask_normalize_word(q)))) continue;
    for (std::string_view part : ask_split_dashes(q)) {
      std::string v = ask_normalize_word(part);
      if (is_plain_word(v) || d.contains(v)) continue;
      r.reading.doubts.push_back(doubt(DoubtId::AskedResultOfWord, {v}));
      return;
    }
  }
}

// A value asked in a form the capability does not write ("write 4500 as a
// number", "in words") is not answered by the capability's own form.
void check_asked_form(ProcedureRead& r) {
  if (r.question.asked_form.empty()) return;
  const ProcedureWords p = procedure_words(r);
  for (const std::string& w : r.question.asked_form) {
    if (p.contains(w) || p.contains(ask_other_spelling(w))) continue;
    r.reading.doubts.push_back(doubt(DoubtId::AskedForm, {w}));
    return;
  }
}

// Whether the question defines the letter as a function: "f" of "f(x) =
// 2x + 3".
bool defines_function(const ProcedureRead& r, const std::string& letter) {
  return std::any_of(r.written.begin(), r.written.end(), [&](const WrittenExpr& e) { return e.defines == letter; });
}

// The first letter the question asks for that is neither a letter of the
// expressions the reading reads nor a result the capability names by it
// ("find c for the hyperbola ...", "find r and theta for the point ..."):
// "solve for y: 2x + 3 = 11" or "solve for a: 2x + 3 = 11" answered with x
// = 4, or "solve for m: the right triangle with legs a = 5 and b = 12"
// answered with its hypotenuse, shows what was not asked. The name of a
// function the question defines is no letter of its expressions: "f(x) =
// 2x + 3, find f" asks for what the question gives, not for its inverse.
std::optional<std::string> asked_letter_unread(const ProcedureRead& r) {
  auto read = [&](const std::string& letter) {
    return std::any_of(r.expression_spans.begin(), r.expression_spans.end(), [&](std::pair<size_t, size_t> span) {
      for (size_t i = span.first; i < span.second && i < r.tokens.size(); ++i) {
        if (r.tokens[i].kind == TokenKind::Word && r.tokens[i].text == letter) return true;
      }
      return false;
    });
  };
  for (size_t asked : r.question.asked_writing.asked_letters) {
    const Token& letter = r.tokens[asked];
    if (names_an_output(r.procedure, letter.lower)) continue;
    if (!read(letter.text) || defines_function(r, letter.lower)) return letter.text;
  }
  return std::nullopt;
}

// "solve 3x + 2y = 8 for x", "x in terms of y", "in the form x = ..." or
// "in standard form" asked of a capability that gives y = mx + b: the
// result would be shown solved for another letter, or in another form.
// The letters a capability solves for are its outputs' and those its
// documented questions solve for; the forms, those they name.
void check_asked_writing(ProcedureRead& r) {
  const AskedWriting& asked = r.question.asked_writing;
  if (asked.in_terms_of_only) {
    r.reading.doubts.push_back(doubt(DoubtId::AskedForm, {"in terms of a letter"}));
    return;
  }
  if (!asked.solved_for.empty() && !r.record.solved_letters.contains(asked.solved_for)) {
    r.reading.doubts.push_back(doubt(DoubtId::AskedForm, {asked.solved_for + " = ..."}));
    return;
  }
  if (const std::optional<std::string> letter = asked_letter_unread(r)) {
    r.reading.doubts.push_back(doubt(DoubtId::AskedForm, {*letter + " = ..."}));
    return;
  }
  const WordSet& forms = r.record.form_names;
  if (!asked.form_name.empty() && !forms.empty() && !forms.contains(asked.form_name))
    r.reading.doubts.push_back(doubt(DoubtId::AskedForm, {asked.form_name + " form"}));
}

// Whether the output is named by the asked noun as a whole word of its
// meaning or its symbol (OutputTexts::whole_names): "and also its
// perimeter" is no result of a capability that gives the semi-perimeter.
bool output_named_whole(const OutputTexts& output, const AskedNoun& asked) {
  return std::any_of(output.whole_names.begin(), output.whole_names.end(), [&](const WholeName& whole) {
    return whole.name == asked.noun || whole.name == asked.hyphened || whole.other_spelling == asked.noun;
  });
}

// A percentage asked of a capability that takes the percentage and gives
// none ("what percent is 12? the whole is 80" of the percent of a number)
// asks for what the capability is given.
void check_percent_asked(ProcedureRead& r, uint32_t kept) {
  // The head words are lower case: one that does not write "percent" asks
  // for none.
  std::vector<std::string> head;
  bool percent = false;
  for (size_t i = 0; i < r.question.asked_content.head.size(); ++i) {
    const std::string& w = r.question.asked_content.head[i];
    if (!KeptWords::has(kept, i)) continue;
    head.push_back(w);
    percent = percent || w.find("percent") != std::string::npos;
  }
  if (!percent) return;
  const std::optional<AskedNoun> asked = asked_noun(head);
  if (!asked || !word_has_class(asked->noun, WordClass::NamesPercent)) return;
  if (std::any_of(r.record.outputs.begin(), r.record.outputs.end(),
                  [&](const OutputTexts& o) { return output_named_whole(o, *asked); }))
    return;
  for (const InputSpec& input : r.procedure.inputs) {
    if (input.meaning.find("percent") == std::string::npos) continue;
    r.reading.doubts.push_back(doubt(DoubtId::AskedIsInput, {input.symbol}));
    return;
  }
}

// Every noun asked must be a result the capability gives, named by a whole
// word of its meaning or its symbol: "and also its perimeter" is no result
// of a capability that gives the area and the semi-perimeter.
void check_further_asked(ProcedureRead& r) {
  for (const AskedNoun& asked : r.question.read.further_asked) {
    const bool given = std::any_of(r.record.outputs.begin(), r.record.outputs.end(),
                                   [&](const OutputTexts& output) { return output_named_whole(output, asked); });
    if (given) continue;
    r.reading.doubts.push_back(doubt(DoubtId::AskedNotGiven, {asked.noun}));
    return;
  }
}

// Whether the reading reads the word only inside what an earlier step
// used: "x²" of "the radius of the circle x² + y² = 9" is no asked word.
bool written_only(const ProcedureRead& r, const AskedContentWord& word) {
  return !word.tokens.empty() &&
         std::all_of(word.tokens.begin(), word.tokens.end(), [&](size_t i) { return r.used[i]; });
}

uint32_t kept_of(const ProcedureRead& r, const std::vector<AskedContentWord>& words, bool letters_asked) {
  uint32_t kept = 0;
  for (size_t i = 0; i < words.size() && i < 32; ++i) {
    const AskedContentWord& w = words[i];
    if (written_only(r, w)) continue;
    if (letters_asked && w.expression_letter && !names_an_output(r.procedure, w.normal)) continue;
    kept |= uint32_t{1} << i;
  }
  return kept;
}

// The asked clause's content words as this reading reads them. A letter the
// written expressions hold that names no output asks for the expression's
// unknown, no quantity ("find all x with ..."): it is no head word.
KeptWords asked_kept(const ProcedureRead& r) {
  return {kept_of(r, r.question.asked_head, true), kept_of(r, r.question.asked_qualifiers, false)};
}

// The score of the target by the asked words, and whether they name an
// input rather than it. The whole result shares no asked words: a task
// names what it is done to ("divide 84 in the ratio 1:2:4"), and a
// documented question's nouns what the capability gives of what it takes
// ("the polar coordinates of (-1, 2)"), either of which may be an input's.
void score_asked_words(ProcedureRead& r, KeptWords kept) {
  if (r.whole_result) {
    score_target(r);
    return;
  }
  if (kept.head == 0 && !r.main_result) r.reading.doubts.push_back(doubt(DoubtId::AskedQuantityUnsaid));
  add_asked_words(r.asked_words, r.question.asked_head, kept.head);
  const size_t head_words = r.asked_words.size();
  add_asked_words(r.asked_words, r.question.asked_qualifiers, kept.qualifiers);
  const size_t c = score_target(r);
  check_input_instead(r, c, std::span<const std::string>(r.asked_words).first(head_words));
}

bool set_holds(const WordSet& set, const std::vector<std::string>& forms) {
  return std::any_of(forms.begin(), forms.end(), [&](const std::string& f) { return set.contains(f); });
}

// The outputs asked, a bit each as the record's asking words keep them:
// the target, the parts asked with it ("the centre": h and k) and each
// further output asked ("the centre and radius").
uint64_t outputs_asked(const ProcedureRead& r, size_t target) {
  uint64_t asked = output_bit(target);
  for (size_t part : r.parts_asked) asked |= output_bit(part);
  const std::vector<OutputTexts>& outputs = r.record.outputs;
  for (const AskedNoun& noun : r.question.read.further_asked) {
    for (size_t k = 0; k < outputs.size(); ++k) {
      if (output_named_whole(outputs[k], noun)) asked |= output_bit(k);
    }
  }
  return asked;
}

// Whether a word that asks for one of the outputs asked is one of the
// forms: a word of the output's own, or of the capability's texts that ask
// for it (ProcedureRecord::asking_words).
bool asked_outputs_read(const ProcedureRead& r, uint64_t asked, const std::vector<std::string>& forms) {
  const std::vector<OutputTexts>& outputs = r.record.outputs;
  for (size_t k = 0; k < outputs.size(); ++k) {
    if ((asked & output_bit(k)) != 0 && set_holds(outputs[k].words, forms)) return true;
  }
  return std::any_of(forms.begin(), forms.end(), [&](const std::string& f) {
    const auto it = r.record.asking_words.find(f);
    return it != r.record.asking_words.end() && (it->second & asked) != 0;
  });
}

// Each word of the asked span that the pack's texts write is read by a step
// that placed a value ("rel = below"), by the outputs asked, or, after the
// asked noun, as a word the capability's texts write of the story's thing
// ("the points", "the triangle"). Else it picks
// another part of what is asked than the reading gives: "vertically" of
// "how far apart vertically", "x-coordinates" of "how far apart are the
// x-coordinates of ...", words only an input's meaning, the method,
// another output's texts or another capability's write.
void check_asked_span_words(ProcedureRead& r) {
  if (!r.reading.target) return;
  const std::optional<size_t> target = output_position(r.procedure, *r.reading.target);
  if (!target) return;
  if (r.question.asked_span_words.empty()) return;
  const uint64_t asked = outputs_asked(r, *target);
  for (const AskedSpanWord& word : r.question.asked_span_words) {
    if (r.used[word.token] || asked_outputs_read(r, asked, word.forms)) continue;
    if (word.after_noun && set_holds(r.record.words, word.forms)) continue;
    r.reading.doubts.push_back(doubt(DoubtId::WordUnread, {r.tokens[word.token].text}));
    return;
  }
}

}  // namespace

void check_asked_words(ProcedureRead& r) {
  check_asked_form(r);
  check_asked_writing(r);
  check_further_asked(r);
  check_asked_span_words(r);
  const KeptWords kept = asked_kept(r);
  score_asked_words(r, kept);
  check_head_words(r, kept.head);
  // What qualifies a task's object tells the form or the unit the result is
  // asked in ("write y in terms of x", "express 15 degrees in terms of
  // pi"), which the form checks read.
  if (!(r.whole_result && (r.question.asked_by_task || r.question.asks_form)))
    check_qualifier_words(r, kept.qualifiers);
  check_percent_asked(r, kept.head);
}

}  // namespace qo
