// The asked quantity of a procedure reading: the target output the asked
// words name, what tells it from the other outputs, and what a question
// asks of it (a length, a count). The tests of the asked words against the
// procedure are asked_word_checks.cpp's.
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

std::optional<std::string> first_unsaid_part(std::span<const std::string> words, const QuestionFacts& question) {
  for (const std::string& word : words) {
    for (std::string_view part : ask_split_dashes(word)) {
      std::string v = ask_normalize_word(part);
      if (text_length(v) >= 3 && !is_plain_word(v) && !word_has_class(v, WordClass::Quantifier) &&
          !question_says_stem(question, v) && !question.normalized_words.contains(ask_other_spelling(v)))
        return v;
    }
  }
  return std::nullopt;
}

// The parts of a hyphened noun before the part the question asks: "semi"
// of "semi-perimeter" asked as "the perimeter" is no word the question
// says, and tells the half from the whole.
std::vector<std::string> parts_before_noun(std::span<const std::string> head, const std::string& noun) {
  if (head.empty()) return {};
  const std::vector<std::string_view> parts = ask_split_dashes(head.back());
  if (parts.size() < 2 || ask_normalize_word(parts.back()) != noun) return {};
  return {parts.begin(), parts.end() - 1};
}

// The words of the target's meaning the question must say: the words before
// its noun ("smaller" in "the smaller boundary point") and the words of the
// phrase that qualifies it ("inverse" in "intercept of the inverse"). A noun
// asked in the plural ("the roots") asks for every output it names, so the
// words that tell those outputs apart ("first", "second") need not be said;
// the words they share ("rational") still must.
std::vector<std::string> telling_words(const ProcedureRead& r, size_t output, bool plural, const std::string& noun) {
  const std::vector<OutputTexts>& outputs = r.record.outputs;
  const OutputTexts& texts = outputs[output];
  // The meaning's noun is the asked one where it stands ("the vertical
  // asymptote x = -d/c"), else its last head word.
  std::span<const std::string> head = texts.meaning_head;
  auto at = std::find_if(head.begin(), head.end(), [&](const std::string& w) { return ask_normalize_word(w) == noun; });
  const bool by_own_noun = at != head.end();
  if (by_own_noun) head = head.first(static_cast<size_t>(at - head.begin()) + 1);
  std::vector<std::string> telling = parts_before_noun(head, noun);
  // Only a plural noun needs the head words the outputs of the same noun
  // share: they are read once, for every word before the noun.
  std::vector<const std::vector<std::string>*> same_noun_heads;
  if (plural && head.size() >= 2) {
    const std::string noun_here = ask_normalize_word(head.back());
    for (const OutputTexts& other : outputs) {
      if (!other.meaning_head.empty() && ask_normalize_word(other.meaning_head.back()) == noun_here)
        same_noun_heads.push_back(&other.meaning_head);
    }
  }
  for (size_t i = 0; i + 1 < head.size(); ++i) {
    const bool shared =
        std::all_of(same_noun_heads.begin(), same_noun_heads.end(), [&](const std::vector<std::string>* other) {
          return std::find(other->begin(), other->end(), head[i]) != other->end();
        });
    if (!plural || shared) telling.push_back(head[i]);
  }
  // A symbol the meaning writes ("S_n" of "the sum of the first n terms
  // S_n") names the output asked by its own noun, and tells it from no
  // other; asked by the words that qualify it ("the first term"), the
  // output is told by all of them.
  for (const std::string& q : texts.meaning_qualifiers) {
    if (!by_own_noun || q.find('_') == std::string::npos) telling.push_back(q);
  }
  return telling;
}

// Where the words of a form asked end: at a mark that ends a context, and at
// the dots after a number, which say the value goes on past what is written
// ("write 21... in vertex form"): no form is read of a value not written.
bool ends_form_words(std::span<const Token> tokens, size_t k) {
  return ends_context(tokens, k) || is_number_dots(tokens, k);
}

// "the x-intercept" asks for another result than "the y-intercept": the
// hyphened nouns end alike and differ before that.
std::optional<std::string> other_qualified_noun(const OutputTexts& texts, const std::string& asked) {
  const std::vector<std::string_view> asked_parts = ask_split_dashes(asked);
  if (asked_parts.size() < 2) return std::nullopt;
  const std::string asked_end = ask_normalize_word(asked_parts.back());
  for (const std::string& word : texts.meaning_head) {
    const std::vector<std::string_view> parts = ask_split_dashes(word);
    if (parts.size() < 2 || ask_normalize_word(parts.back()) != asked_end) continue;
    if (ask_normalize_word(word) != ask_normalize_word(asked)) return word;
  }
  return std::nullopt;
}

// A count answers "how many": an output whose meaning says it is the number
// of something, or one that says in words what the counted things are
// ("two distinct real roots").
bool output_counts(const OutputSpec& output, const std::string& noun) {
  if (output.meaning.find("number of") != std::string::npos) return true;
  return output.kind == "text" && output.meaning.find(noun) != std::string::npos;
}

// Whether the question asks with the nouns of one of the procedure's own
// documented questions ("the population" for continuous growth), all of them.
bool asks_documented_result(const ProcedureRead& r) {
  const std::string& phrase = r.question.asked_phrase;
  return !phrase.empty() && r.record.documented_asked.contains(phrase);
}

}  // namespace

bool asks_plural(const std::vector<std::string>& asked_words) {
  for (const std::string& w : asked_words) {
    if (w.ends_with("s") && ask_normalize_word(w) != w && !is_plain_word(ask_normalize_word(w))) return true;
  }
  return false;
}

namespace {

// "find the side opposite B" read for the opposite side of A: a result
// named by its letter in the asked clause beside another target tells the
// target relative to it, which the reading does not read. A letter listed
// ("find b and c", "find b and angle C") is one more result asked.
void doubt_other_result_letter(ProcedureRead& r) {
  auto symbol_of = [](const std::string& letter) { return [&letter](const auto& s) { return s.symbol == letter; }; };
  const Procedure& p = r.procedure;
  const auto [first, last] = r.question.asked_clause;
  for (size_t i = first; i < last && i < r.tokens.size(); ++i) {
    const Token& t = r.tokens[i];
    if (t.kind != TokenKind::Word || t.text.size() != 1 || t.text == *r.reading.target) continue;
    if (r.question.written_or_unit[i]) continue;
    if (i > 0 && (is_one_char(r.tokens[i - 1], ',') || word_has_class(r.tokens[i - 1].lower, WordClass::Listing)))
      continue;
    if (std::none_of(p.outputs.begin(), p.outputs.end(), symbol_of(t.text)) ||
        std::any_of(p.inputs.begin(), p.inputs.end(), symbol_of(t.text)))
      continue;
    r.reading.doubts.push_back(doubt(DoubtId::OtherResultLetter, {t.text, *r.reading.target}));
    return;
  }
}

// The last asked word that may name an output of this reading's
// procedure, a part of a hyphened word apart: a letter the written
// expressions hold names one only as its symbol. None where no word may.
const NamingWord* last_naming_word(const ProcedureRead& r) {
  const std::vector<NamingWord>& words = r.question.naming.words;
  for (size_t k = words.size(); k-- > 0;) {
    const NamingWord& w = words[k];
    if (!w.part && (!w.expression_letter || names_an_output(r.procedure, w.normal))) return &w;
  }
  return nullptr;
}

// A letter of the asked clause, outside the written expressions, that is a
// symbol of the capability other than the primary output's: "between
// sides a and b" asks of the inputs a and b, which the documented
// question's nouns do not say.
bool asked_letter_names_symbol(const ProcedureRead& r) {
  const std::vector<size_t>& letters = r.question.asked_letters;
  const std::string& primary = r.procedure.primary;
  return std::any_of(letters.begin(), letters.end(), [&](size_t i) {
    const Token& t = r.tokens[i];
    const bool names_primary = r.record.letters_keep_case ? t.text == primary : text_lower_is(primary, t.lower);
    return !names_primary && capability_names_word(r.pack, r.index, r.procedure.key, t);
  });
}

// Whether the question asks for the whole result, which the primary output
// stands for: a task or an expression asked with no noun ("solve the
// triangle", "what is 3/4 + 1/2?"), a plural noun that names the primary
// output and others alike ("find the roots"), or the nouns of one of the
// capability's documented questions with no letter that names another of
// its symbols.
bool asks_whole_result(const ProcedureRead& r, const AskedOutputs& named) {
  if (r.main_result) return true;
  const std::optional<size_t> primary = output_position(r.procedure, r.procedure.primary);
  if (r.question.asks_plural && std::find(named.alike.begin(), named.alike.end(), primary) != named.alike.end())
    return true;
  return asks_documented_result(r) && !asked_letter_names_symbol(r);
}

// One that names a result in the singular must say what tells it from the
// other outputs its noun names; `asked` is the last word that named it.
void check_named_output(ProcedureRead& r, const NamingWord* asked) {
  doubt_other_result_letter(r);
  const std::optional<size_t> output = output_position(r.procedure, *r.reading.target);
  if (!output) return;
  const std::string noun = asked ? asked->normal : std::string();
  // Asked by its own symbol ("find b", "find S_n" of sn), the output is
  // named outright.
  std::string symbol_asked = noun;
  std::erase(symbol_asked, '_');
  if (!noun.empty() && r.record.outputs[*output].symbol_words.normalized == symbol_asked) return;
  if (auto other = asked ? other_qualified_noun(r.record.outputs[*output], asked->written) : std::nullopt) {
    r.reading.doubts.push_back(doubt(DoubtId::OtherQualifiedResult, {*other, asked->written}));
    return;
  }
  // The parts of what the noun names ("the centre": its x- and
  // y-coordinates) are asked together, none told from the others.
  if (!r.parts_asked.empty()) return;
  if (auto part = first_unsaid_part(telling_words(r, *output, r.question.asks_plural, noun), r.question)) {
    r.reading.doubts.push_back(doubt(DoubtId::TellingWordUnsaid, {*part}));
  }
}

// The output the asked words name is the target wherever they name one; the
// primary output stands for a whole result asked; else no result is named.
void read_target_output(ProcedureRead& r) {
  const NamingWord* last = last_naming_word(r);
  // A main result asked with no word but the expression's letters reads
  // no output from the clause's other words.
  const AskedOutputs named = r.main_result && !last
                                 ? AskedOutputs{}
                                 : read_asked_outputs(r.procedure, r.record, r.tokens, r.question.asked_clause,
                                                      r.question.naming, r.question.asked_by_task);
  r.parts_asked = named.parts;
  const bool primary_named = !named.target || *named.target == r.procedure.primary;
  if (primary_named && procedure_output(r.procedure, r.procedure.primary) && asks_whole_result(r, named)) {
    r.reading.target = r.procedure.primary;
    r.whole_result = true;
    return;
  }
  if (!named.target) {
    r.reading.doubts.push_back(doubt(DoubtId::NoResultNamed));
    return;
  }
  r.reading.target = named.target;
  check_named_output(r, last);
}

// Where "all", "each" or "every" may stand before what is asked: right
// after the verb that opens the asked clause ("find all x"), or after its
// form of "be" ("what are all the angles").
size_t each_place(const QuestionDocument& doc, size_t opening) {
  return doc.written_as(opening + 1, WordClass::ChangeLink) ? opening + 2 : opening + 1;
}

// "all", "each" or "every" right before the asked noun or letter, there,
// "all" past an article too ("find all x", "all the angles", "find all
// rational roots"): the reading that gives what is asked reads which of it
// is asked. A letter an expression reads is no letter asked. `asked` is
// the output asked, none where the target is no output.
void mark_each_asked(ProcedureRead& r, std::optional<size_t> asked) {
  const QuestionDocument& doc = r.question.read;
  const size_t i = each_place(doc, r.question.asked_clause.first);
  const bool each = doc.written_as(i, WordClass::Determiner) && doc.written_as(i, WordClass::Quantifier) &&
                    !doc.written_as(i, WordClass::Indefinite | WordClass::Count);
  if (!each) return;
  // "all the angles": only "all" stands before an article, before a noun
  // in the plural.
  size_t noun = i + 1;
  while (!doc.written_as(i, WordClass::PerTime) && doc.is_article(noun)) ++noun;
  const TokenWord& word = doc.token_words[noun < doc.tokens.size() ? noun : i];
  if (!doc.is_word(noun) || doc.written_as(noun, WordClass::StopWord | WordClass::HowMuch | WordClass::Measure)) return;
  if (noun > i + 1 && word.normal == word.written) return;
  if (doc.tokens[noun].text.size() == 1) {
    const bool called = noun + 1 < doc.tokens.size() && is_one_char(doc.tokens[noun + 1], '(');
    if (!r.used[noun] && !called) r.reading.marks.add(ReadRule::TargetEach, i, i + 1);
    return;
  }
  // The noun names the output asked: "roots" of the roots, "angles" of an
  // angle.
  if (asked && r.record.outputs[*asked].words.contains(word.normal))
    r.reading.marks.add(ReadRule::TargetEach, i, i + 1);
}

// "per year" right after the asked noun, where the output asked is that
// one per year ("the interest per year" of a yearly interest).
void mark_per_asked(ProcedureRead& r, std::optional<size_t> asked) {
  if (!asked) return;
  const std::string& meaning = r.procedure.outputs[*asked].meaning;
  const QuestionDocument& doc = r.question.read;
  for (const WordToRead& word : r.question.words_to_read) {
    const size_t i = word.token;
    if (!word.per_after_asked_noun || !doc.is_word(i + 1)) continue;
    if (meaning.find("per " + doc.tokens[i + 1].lower) != std::string::npos)
      r.reading.marks.add(ReadRule::AskedOutput, i, i + 2);
  }
}

}  // namespace

// Then a question that asks how long something is needs a length ("how
// long is the line from (1, 1) to (4, 5)" asks for no slope), and one that
// asks how many solutions there are a count among the results shown.
void read_target(ProcedureRead& r) {
  read_target_output(r);
  const std::optional<size_t> asked = r.reading.target ? output_position(r.procedure, *r.reading.target) : std::nullopt;
  if (r.reading.target) {
    mark_each_asked(r, asked);
    mark_per_asked(r, asked);
  }
  if (r.question.asks_length && asked && r.record.outputs[*asked].kind != ValueKind::Length)
    r.reading.doubts.push_back(doubt(DoubtId::AsksLength, {*r.reading.target}));
  const std::optional<std::string>& noun = r.question.counted_noun;
  if (!noun || std::any_of(r.procedure.outputs.begin(), r.procedure.outputs.end(),
                           [&](const OutputSpec& output) { return output_counts(output, *noun); }))
    return;
  r.reading.doubts.push_back(doubt(DoubtId::AsksCount, {*noun}));
}

// An expression that relates its letters to nothing and gives them no
// value has no value to give and no equation to solve: "evaluate 2^x - 8"
// answered with x = 3, "what is x^2 - 5x + 6?" with its factors or "solve
// 3x + 6" with its inverse shows what was not asked. A capability that
// gives what such a verb asks is documented to be asked so ("simplify
// (4x - 1)/(x + 3) + ...", "what is (x + 10)(x - 3) multiplied out?").
void check_open_expression(ProcedureRead& r) {
  const std::optional<OpenExpressionAsk>& asked = r.question.open_expression;
  if (!asked || !word_has_class(asked->verbs.front(), WordClass::AsksValue)) return;
  const WordSet& documented = r.record.open_expression_verbs;
  if (std::any_of(asked->verbs.begin(), asked->verbs.end(),
                  [&](const std::string& verb) { return documented.contains(verb); }))
    return;
  r.reading.doubts.push_back(doubt(DoubtId::OpenExpressionAsked, {asked->verbs.front(), asked->letter}));
}

std::optional<std::string> question_counted_noun(const QuestionTokens& question) {
  const std::span<const Token> tokens = question.tokens;
  for (size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (!question.token_words[i].own.has(WordClass::AsksHow) ||
        !question.token_words[i + 1].own.has(WordClass::CountAsked))
      continue;
    for (size_t k = i + 2; k < tokens.size() && k < i + 5 && tokens[k].kind == TokenKind::Word; ++k) {
      std::string noun = ask_normalize_word(tokens[k].lower);
      if (word_has_class(noun, WordClass::CountedNoun)) return noun;
    }
  }
  return std::nullopt;
}

// The words of the form a value is asked to be written in, from the first
// lead after the verb and its value to the end of the sentence; none when
// no verb asks for a form.
std::vector<std::string> question_form_words(std::span<const Token> tokens) {
  size_t lead = 0;
  while (lead < tokens.size() && !word_of_class(tokens[lead], WordClass::RewriteVerb)) ++lead;
  for (lead += 2; lead < tokens.size() && !word_of_class(tokens[lead], WordClass::FormLead); ++lead) {
    if (ends_form_words(tokens, lead)) return {};
  }
  // "in terms of pi" names the form by what follows "of".
  std::vector<std::string> words;
  for (size_t k = lead + 1; k < tokens.size() && !ends_form_words(tokens, k); ++k) {
    const bool before_of = k + 1 < tokens.size() && word_has_class(tokens[k + 1].lower, WordClass::OfWhat);
    if (tokens[k].kind == TokenKind::Word && !before_of) words.push_back(ask_normalize_word(tokens[k].lower));
  }
  return words;
}

std::vector<std::string> asked_form_words(std::vector<std::string> words) {
  std::erase_if(words, [](const std::string& w) { return text_length(w) < 3 || is_search_stop_word(w); });
  return words;
}

}  // namespace qo
