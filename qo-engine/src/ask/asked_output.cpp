// Which output of a procedure a question asks for. The noun route takes one
// key noun of the asked words and scores the outputs that name it; without a
// usable noun, the clause route counts the words each output shares with the
// asked clause. Either answers only when one output is strictly best: a tie
// is no answer, never the first of equals.
#include <algorithm>
#include <span>

#include "qo/ask/reader.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// The word as the procedure's texts spell it: its other spelling when its
// name or an output's meaning uses that one.
std::string pack_spelling(const AskIndex& index, const Procedure& procedure, const std::string& word) {
  const std::string other = ask_other_spelling(word);
  if (other == word) return word;
  auto spells = [&](const std::string& text) {
    const std::vector<std::string>& words = index.words_of(text);
    return std::find(words.begin(), words.end(), other) != words.end();
  };
  const bool other_spelt =
      spells(procedure.name) || std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                                            [&](const OutputSpec& o) { return spells(o.meaning); });
  return other_spelt ? other : word;
}

bool is_asked_noun(const std::string& word) { return !is_search_stop_word(word) && !is_data_noun(word); }

// The asked nouns, each as the pack spells it ("center" as "centre" when
// its outputs say "centre").
std::vector<std::string> asked_nouns(const AskIndex& index, const Procedure& procedure, std::span<const Token> tokens,
                                     std::pair<size_t, size_t> asked_clause,
                                     const std::vector<std::string>& asked_words) {
  std::vector<std::string> nouns;
  // "the 6th term" asks for the n-th one.
  auto [start, end] = asked_clause;
  for (size_t i = start; i < end; ++i) {
    if (is_ordinal_number(tokens[i])) {
      nouns.push_back("n-th");
      break;
    }
  }
  for (const std::string& word : asked_words) {
    std::vector<std::string> candidates = {pack_spelling(index, procedure, ask_normalize_word(word))};
    if (word.find('-') != std::string::npos) {
      for (std::string_view part : ask_split_dashes(word)) {
        if (!part.empty()) candidates.push_back(ask_normalize_word(part));
      }
    }
    for (std::string& c : candidates) {
      if (is_asked_noun(c)) nouns.push_back(std::move(c));
    }
  }
  return nouns;
}

std::optional<std::string> key_noun(const std::vector<std::string>& nouns) {
  if (nouns.size() == 1) return nouns[0];
  for (size_t i = nouns.size(); i-- > 0;) {
    if (text_length(nouns[i]) > 1) return nouns[i];
  }
  return std::nullopt;
}

// The words that name an output: its meaning's index words, the parts of
// its symbol when they count, and its symbol, lower case and normalised. Kept
// where the index holds them (or the thread's spare), since a reading only
// asks whether a word is among them.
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

OutputWords output_words(const AskIndex& index, const OutputSpec& output, bool with_parts) {
  const std::vector<std::string>& meaning = index.words_of(output.meaning);
  const SymbolWords& symbol = index.symbol_words_of(output.symbol);
  return {meaning, with_parts ? std::span<const std::string>(symbol.parts) : std::span<const std::string>(),
          symbol.normalized};
}

bool output_named_by(const AskIndex& index, const OutputSpec& output, const std::string& noun) {
  if (index.last_head_word(output.meaning) == noun) return true;
  const std::vector<std::string>& parts = index.symbol_words_of(output.symbol).parts;
  return std::find(parts.begin(), parts.end(), noun) != parts.end();
}

std::optional<std::string> name_rule(const AskIndex& index, const Procedure& procedure, const std::string& noun) {
  if (procedure.outputs.empty() || index.last_head_word(procedure.name) != noun) return std::nullopt;
  if (procedure_output(procedure, procedure.primary)) return procedure.primary;
  if (procedure.outputs.size() == 1) return procedure.outputs[0].symbol;
  return std::nullopt;
}

std::optional<std::string> noun_route(const AskIndex& index, const Procedure& procedure,
                                      const std::vector<std::string>& nouns, const std::string& noun) {
  std::vector<const OutputSpec*> candidates;
  for (const OutputSpec& output : procedure.outputs) {
    if (output_named_by(index, output, noun)) candidates.push_back(&output);
  }
  if (candidates.empty()) {
    for (const OutputSpec& output : procedure.outputs) candidates.push_back(&output);
  }
  size_t best = 0;
  size_t best_count = 0;
  const OutputSpec* chosen = nullptr;
  for (const OutputSpec* output : candidates) {
    const OutputWords words = output_words(index, *output, true);
    if (!words.contains(noun)) continue;
    size_t score = static_cast<size_t>(
        std::count_if(nouns.begin(), nouns.end(), [&](const std::string& n) { return words.contains(n); }));
    if (score > best) {
      best = score;
      best_count = 1;
      chosen = output;
    } else if (score == best) {
      ++best_count;
    }
  }
  if (!chosen) return name_rule(index, procedure, noun);
  if (best_count > 1) return std::nullopt;
  return chosen->symbol;
}

std::optional<std::string> clause_route(const AskIndex& index, const Procedure& procedure,
                                        std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause) {
  if (procedure.outputs.empty()) return std::nullopt;
  auto [start, end] = asked_clause;
  WordSet clause;
  for (size_t i = start; i < end; ++i) {
    if (tokens[i].kind != TokenKind::Word) continue;
    std::string w = ask_normalize_word(ask_remove_apostrophes(tokens[i].lower));
    if (is_asked_noun(w)) clause.insert(std::move(w));
  }
  std::vector<std::pair<size_t, const std::string*>> counts;
  for (const OutputSpec& output : procedure.outputs) {
    counts.emplace_back(output_words(index, output, false).overlap(clause), &output.symbol);
  }
  if (counts.size() == 1) return counts[0].first == 0 ? std::nullopt : std::optional<std::string>(*counts[0].second);
  std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  if (counts[0].first == 0 || counts[0].first <= counts[1].first) return std::nullopt;
  return *counts[0].second;
}

}  // namespace

const OutputSpec* procedure_output(const Procedure& procedure, std::string_view symbol) {
  for (const OutputSpec& output : procedure.outputs) {
    if (output.symbol == symbol) return &output;
  }
  return nullptr;
}

std::optional<std::string> read_asked_output(const AskIndex& index, const Procedure& procedure,
                                             std::span<const Token> tokens) {
  const std::pair<size_t, size_t> asked_clause = read_asked_clause(tokens);
  return read_asked_output(index, procedure, tokens, asked_clause, read_asked_words(tokens, asked_clause));
}

std::optional<std::string> read_asked_output(const AskIndex& index, const Procedure& procedure,
                                             std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause,
                                             const std::vector<std::string>& asked_words) {
  std::vector<std::string> nouns = asked_nouns(index, procedure, tokens, asked_clause, asked_words);
  std::optional<std::string> noun = key_noun(nouns);
  if (!noun) return clause_route(index, procedure, tokens, asked_clause);
  return noun_route(index, procedure, nouns, *noun);
}

}  // namespace qo
