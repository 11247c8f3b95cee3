// Which output of a procedure a question asks for. The noun route takes one
// key noun of the asked words and scores the outputs that name it; without a
// usable noun, the clause route counts the words each output shares with the
// asked clause. Either answers only when one output is strictly best: a tie
// is no answer, never the first of equals, except where the tied outputs
// are the parts of what the noun names ("the centre": the x- and
// y-coordinate of the centre), which are asked together.
#include <algorithm>
#include <span>

#include "ask/index/asked_output.h"
#include "ask/index/index.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// What the reading compares of a procedure's name and outputs: its record's
// words of them, each output's at the output's position.
class ProcedureWords {
 public:
  ProcedureWords(const Procedure& procedure, const ProcedureRecord& record) : procedure_(procedure), record_(record) {}

  const Procedure& procedure() const { return procedure_; }
  const std::vector<std::string>& name_words() const { return record_.name_words; }
  const std::string& name_head_word() const { return record_.name_head_word; }
  const OutputTexts& output(size_t position) const { return record_.outputs[position]; }

 private:
  const Procedure& procedure_;
  const ProcedureRecord& record_;
};

// Whether the procedure's name or an output's meaning writes the word.
bool spells(const ProcedureWords& words, const std::string& word) {
  auto written = [&](const std::vector<std::string>& text_words) {
    return std::find(text_words.begin(), text_words.end(), word) != text_words.end();
  };
  if (written(words.name_words())) return true;
  for (size_t k = 0; k < words.procedure().outputs.size(); ++k) {
    if (written(words.output(k).meaning_words)) return true;
  }
  return false;
}

bool output_named_by(const OutputTexts& output, const std::string& noun) {
  if (output.head_word == noun) return true;
  const std::vector<std::string>& parts = output.symbol_words.parts;
  return std::find(parts.begin(), parts.end(), noun) != parts.end();
}

bool is_asked_noun(const std::string& word) { return !is_plain_word(word); }

using Nouns = std::vector<const std::string*>;

// The asked nouns, each as the pack spells it ("center" as "centre" when
// its outputs say "centre"). A letter that is an output's symbol names it,
// though it is written as a plain word ("angle A"); one a written
// expression holds names nothing else.
Nouns asked_nouns(const ProcedureWords& words, const NamingWords& naming) {
  static const std::string nth = "n-th";
  Nouns nouns;
  if (naming.ordinal) nouns.push_back(&nth);
  for (const NamingWord& w : naming.words) {
    const bool symbol = text_length(w.normal) == 1 && names_an_output(words.procedure(), w.normal);
    if (w.expression_letter && !symbol) continue;
    const bool other_spelt = !w.part && !w.other.empty() && spells(words, w.other);
    if (w.noun || symbol) nouns.push_back(other_spelt ? &w.other : &w.normal);
  }
  // A noun a word names the result by ("ordered" ways: permutations) is
  // the key noun where an output is named so; elsewhere it names nothing.
  for (const NamingWord& w : naming.words) {
    if (w.result_noun.empty()) continue;
    for (size_t k = 0; k < words.procedure().outputs.size(); ++k) {
      if (output_named_by(words.output(k), w.result_noun)) {
        nouns.push_back(&w.result_noun);
        break;
      }
    }
  }
  return nouns;
}

const std::string* key_noun(const Nouns& nouns) {
  if (nouns.size() == 1) return nouns[0];
  for (size_t i = nouns.size(); i-- > 0;) {
    if (text_length(*nouns[i]) > 1) return nouns[i];
  }
  return nullptr;
}

// The words that name an output: its meaning's index words, the parts of
// its symbol when they count, and its symbol, lower case and normalised. Kept
// where the record holds them, since a reading only asks whether a word is
// among them.
struct OutputWords {
  const std::vector<std::string>& meaning;
  std::span<const std::string> parts;  // empty when the parts do not count
  const std::string& normalized;

  // The symbol words: the parts, then the normalised symbol.
  size_t symbol_count() const { return parts.size() + 1; }
  const std::string& symbol_word(size_t i) const { return i < parts.size() ? parts[i] : normalized; }
  // Whether the word is among the first `count` symbol words.
  bool symbol_has(const std::string& word, size_t count) const {
    for (size_t i = 0; i < count; ++i) {
      if (symbol_word(i) == word) return true;
    }
    return false;
  }
  bool contains(const std::string& word) const {
    return std::find(meaning.begin(), meaning.end(), word) != meaning.end() || symbol_has(word, symbol_count());
  }
  // How many different words of the output the set holds.
  size_t overlap(const WordSet& set) const {
    size_t count = 0;
    for (size_t i = 0; i < meaning.size(); ++i) {
      const bool first = std::find(meaning.begin(), meaning.begin() + static_cast<std::ptrdiff_t>(i), meaning[i]) ==
                         meaning.begin() + static_cast<std::ptrdiff_t>(i);
      if (first && set.contains(meaning[i])) ++count;
    }
    for (size_t i = 0; i < symbol_count(); ++i) {
      const std::string& word = symbol_word(i);
      const bool first = !symbol_has(word, i) && std::find(meaning.begin(), meaning.end(), word) == meaning.end();
      if (first && set.contains(word)) ++count;
    }
    return count;
  }
};

OutputWords output_words(const OutputTexts& output, bool with_parts) {
  const SymbolWords& symbol = output.symbol_words;
  return {output.meaning_words,
          with_parts ? std::span<const std::string>(symbol.parts) : std::span<const std::string>(), symbol.normalized};
}

std::optional<std::string> name_rule(const ProcedureWords& words, const std::string& noun) {
  const Procedure& procedure = words.procedure();
  if (procedure.outputs.empty() || words.name_head_word() != noun) return std::nullopt;
  if (procedure_output(procedure, procedure.primary)) return procedure.primary;
  if (procedure.outputs.size() == 1) return procedure.outputs[0].symbol;
  return std::nullopt;
}

// Whether the tied outputs are qualified by one phrase that holds the noun
// ("x-coordinate of the centre", "y-coordinate of the centre"): each is a
// part of what the noun names, not one of several things it names alike
// ("the constant of the first factor", "... of the second factor").
bool tied_parts_of(const ProcedureWords& words, const std::vector<size_t>& tied, const std::string& noun) {
  const std::vector<std::string>& phrase = words.output(tied[0]).meaning_qualifiers;
  const bool holds =
      std::any_of(phrase.begin(), phrase.end(), [&](const std::string& q) { return ask_normalize_word(q) == noun; });
  return holds && std::all_of(tied.begin() + 1, tied.end(),
                              [&](size_t output) { return words.output(output).meaning_qualifiers == phrase; });
}

// The outputs that hold the most of the nouns, among those that hold the
// key noun.
std::vector<size_t> best_scored(const ProcedureWords& words, const std::vector<size_t>& candidates, const Nouns& nouns,
                                const std::string& noun) {
  size_t best = 0;
  std::vector<size_t> chosen;
  for (size_t output : candidates) {
    const OutputWords named = output_words(words.output(output), true);
    if (!named.contains(noun)) continue;
    const auto score = static_cast<size_t>(
        std::count_if(nouns.begin(), nouns.end(), [&](const std::string* n) { return named.contains(*n); }));
    if (score == 0 || score < best) continue;
    if (score > best) chosen.clear();
    best = score;
    chosen.push_back(output);
  }
  return chosen;
}

AskedOutputs named_one(const ProcedureWords& words, size_t output) {
  return {words.procedure().outputs[output].symbol, {}, {}};
}

AskedOutputs noun_route(const ProcedureWords& words, const Nouns& nouns, const std::string& noun, bool by_name_only) {
  const size_t outputs = words.procedure().outputs.size();
  std::vector<size_t> candidates;
  for (size_t k = 0; k < outputs; ++k) {
    if (output_named_by(words.output(k), noun)) candidates.push_back(k);
  }
  const bool named = !candidates.empty();
  if (!named && by_name_only) return {name_rule(words, noun), {}, {}};
  if (!named) {
    for (size_t k = 0; k < outputs; ++k) candidates.push_back(k);
  }
  std::vector<size_t> chosen = best_scored(words, candidates, nouns, noun);
  if (chosen.empty()) return {name_rule(words, noun), {}, {}};
  if (chosen.size() == 1) return named_one(words, chosen[0]);
  if (tied_parts_of(words, chosen, noun))
    return {words.procedure().outputs[chosen[0]].symbol, {chosen.begin() + 1, chosen.end()}, {}};
  if (!named) chosen.clear();
  return {std::nullopt, {}, std::move(chosen)};
}

std::optional<std::string> clause_route(const ProcedureWords& words, std::span<const Token> tokens,
                                        std::pair<size_t, size_t> asked_clause) {
  const Procedure& procedure = words.procedure();
  if (procedure.outputs.empty()) return std::nullopt;
  auto [start, end] = asked_clause;
  WordSet clause;
  for (size_t i = start; i < end; ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    std::string w = ask_normalize_word(ask_remove_apostrophes(tokens[i].lower));
    if (is_asked_noun(w)) clause.insert(std::move(w));
  }
  std::vector<std::pair<size_t, const std::string*>> counts;
  for (size_t k = 0; k < procedure.outputs.size(); ++k)
    counts.emplace_back(output_words(words.output(k), false).overlap(clause), &procedure.outputs[k].symbol);
  if (counts.size() == 1) return counts[0].first == 0 ? std::nullopt : std::optional<std::string>(*counts[0].second);
  std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  if (counts[0].first == 0 || counts[0].first <= counts[1].first) return std::nullopt;
  return *counts[0].second;
}

}  // namespace

std::optional<size_t> output_position(const Procedure& procedure, std::string_view symbol) {
  for (size_t k = 0; k < procedure.outputs.size(); ++k) {
    if (procedure.outputs[k].symbol == symbol) return k;
  }
  return std::nullopt;
}

const OutputSpec* procedure_output(const Procedure& procedure, std::string_view symbol) {
  const std::optional<size_t> position = output_position(procedure, symbol);
  return position ? &procedure.outputs[*position] : nullptr;
}

bool names_an_output(const Procedure& procedure, std::string_view word) {
  return std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                     [&](const OutputSpec& o) { return text_lower_is(o.symbol, word); });
}

NamingWords read_naming_words(std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause,
                              const std::vector<std::string>& asked_words,
                              std::span<const std::string> expression_letters) {
  NamingWords naming;
  const auto [start, end] = asked_clause;
  for (size_t i = start; i < end && i < tokens.size() && !naming.ordinal; ++i)
    naming.ordinal = is_ordinal_number(tokens[i]);
  auto add = [&](std::string written, bool part) {
    std::string normal = ask_normalize_word(written);
    std::string other = part ? std::string() : ask_other_spelling(normal);
    if (other == normal) other.clear();
    const bool noun = is_asked_noun(normal);
    const bool letter = std::binary_search(expression_letters.begin(), expression_letters.end(), normal);
    std::string result_noun(lexicon_form(normal, WordClass::NamesResultNoun));
    naming.words.push_back(
        {std::move(written), std::move(normal), std::move(other), noun, part, letter, std::move(result_noun)});
  };
  for (const std::string& word : asked_words) {
    add(word, false);
    if (word.find('-') == std::string::npos) continue;
    for (std::string_view part : ask_split_dashes(word)) {
      if (!part.empty()) add(std::string(part), true);
    }
  }
  return naming;
}

std::optional<std::string> read_asked_output(const Procedure& procedure, const ProcedureRecord& record,
                                             std::span<const Token> tokens) {
  const std::pair<size_t, size_t> asked_clause = read_asked_clause(tokens);
  return read_asked_output(procedure, record, tokens, asked_clause, read_asked_words(tokens, asked_clause));
}

std::optional<std::string> read_asked_output(const Procedure& procedure, const ProcedureRecord& record,
                                             std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause,
                                             const std::vector<std::string>& asked_words) {
  const NamingWords naming = read_naming_words(tokens, asked_clause, asked_words);
  return read_asked_outputs(procedure, record, tokens, asked_clause, naming, false).target;
}

AskedOutputs read_asked_outputs(const Procedure& procedure, const ProcedureRecord& record,
                                std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause,
                                const NamingWords& naming, bool by_name_only) {
  const ProcedureWords words(procedure, record);
  const Nouns nouns = asked_nouns(words, naming);
  if (const std::string* noun = key_noun(nouns)) return noun_route(words, nouns, *noun, by_name_only);
  if (by_name_only) return {};
  return {clause_route(words, tokens, asked_clause), {}, {}};
}

}  // namespace qo
