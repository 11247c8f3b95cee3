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

// What the reading compares of a procedure's name and outputs: the index's
// record of them for a procedure the index was built from, each output's
// as long as it still has the meaning and symbol recorded; anything else is
// looked up by its text, and read on the call when the pack does not hold it.
class ProcedureWords {
 public:
  ProcedureWords(const AskIndex& index, const Procedure& procedure)
      : index_(index), procedure_(procedure), texts_(index.texts_if_indexed(procedure)) {}

  const Procedure& procedure() const { return procedure_; }
  const std::vector<std::string>& name_words() const {
    return texts_ ? texts_->name_words : index_.words_of(procedure_.name);
  }
  const std::string& name_head_word() const {
    return texts_ ? texts_->name_head_word : index_.last_head_word(procedure_.name);
  }
  const std::vector<std::string>& meaning_words(const OutputSpec& output) const {
    const OutputTexts* kept = recorded(output);
    return kept ? kept->meaning_words : index_.words_of(output.meaning);
  }
  const std::string& head_word(const OutputSpec& output) const {
    const OutputTexts* kept = recorded(output);
    return kept ? kept->head_word : index_.last_head_word(output.meaning);
  }
  const SymbolWords& symbol_words(const OutputSpec& output) const {
    const OutputTexts* kept = recorded(output);
    return kept ? kept->symbol_words : index_.symbol_words_of(output.symbol);
  }

 private:
  // `output` is one of the procedure's own outputs.
  const OutputTexts* recorded(const OutputSpec& output) const {
    if (!texts_) return nullptr;
    const OutputTexts& kept = texts_->outputs[static_cast<size_t>(&output - procedure_.outputs.data())];
    return kept.meaning == output.meaning && kept.symbol == output.symbol ? &kept : nullptr;
  }

  const AskIndex& index_;
  const Procedure& procedure_;
  const ProcedureTexts* texts_;
};

// The word as the procedure's texts spell it: its other spelling when its
// name or an output's meaning uses that one.
std::string pack_spelling(const ProcedureWords& words, const std::string& word) {
  const std::string other = ask_other_spelling(word);
  if (other == word) return word;
  auto spells = [&](const std::vector<std::string>& text_words) {
    return std::find(text_words.begin(), text_words.end(), other) != text_words.end();
  };
  const std::vector<OutputSpec>& outputs = words.procedure().outputs;
  const bool other_spelt =
      spells(words.name_words()) ||
      std::any_of(outputs.begin(), outputs.end(), [&](const OutputSpec& o) { return spells(words.meaning_words(o)); });
  return other_spelt ? other : word;
}

bool is_asked_noun(const std::string& word) { return !is_search_stop_word(word) && !is_data_noun(word); }

// The asked nouns, each as the pack spells it ("center" as "centre" when
// its outputs say "centre").
std::vector<std::string> asked_nouns(const ProcedureWords& words, std::span<const Token> tokens,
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
    std::vector<std::string> candidates = {pack_spelling(words, ask_normalize_word(word))};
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

OutputWords output_words(const ProcedureWords& words, const OutputSpec& output, bool with_parts) {
  const std::vector<std::string>& meaning = words.meaning_words(output);
  const SymbolWords& symbol = words.symbol_words(output);
  return {meaning, with_parts ? std::span<const std::string>(symbol.parts) : std::span<const std::string>(),
          symbol.normalized};
}

bool output_named_by(const ProcedureWords& words, const OutputSpec& output, const std::string& noun) {
  if (words.head_word(output) == noun) return true;
  const std::vector<std::string>& parts = words.symbol_words(output).parts;
  return std::find(parts.begin(), parts.end(), noun) != parts.end();
}

std::optional<std::string> name_rule(const ProcedureWords& words, const std::string& noun) {
  const Procedure& procedure = words.procedure();
  if (procedure.outputs.empty() || words.name_head_word() != noun) return std::nullopt;
  if (procedure_output(procedure, procedure.primary)) return procedure.primary;
  if (procedure.outputs.size() == 1) return procedure.outputs[0].symbol;
  return std::nullopt;
}

std::optional<std::string> noun_route(const ProcedureWords& words, const std::vector<std::string>& nouns,
                                      const std::string& noun) {
  const Procedure& procedure = words.procedure();
  std::vector<const OutputSpec*> candidates;
  for (const OutputSpec& output : procedure.outputs) {
    if (output_named_by(words, output, noun)) candidates.push_back(&output);
  }
  if (candidates.empty()) {
    for (const OutputSpec& output : procedure.outputs) candidates.push_back(&output);
  }
  size_t best = 0;
  size_t best_count = 0;
  const OutputSpec* chosen = nullptr;
  for (const OutputSpec* output : candidates) {
    const OutputWords named = output_words(words, *output, true);
    if (!named.contains(noun)) continue;
    size_t score = static_cast<size_t>(
        std::count_if(nouns.begin(), nouns.end(), [&](const std::string& n) { return named.contains(n); }));
    if (score > best) {
      best = score;
      best_count = 1;
      chosen = output;
    } else if (score == best) {
      ++best_count;
    }
  }
  if (!chosen) return name_rule(words, noun);
  if (best_count > 1) return std::nullopt;
  return chosen->symbol;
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
  for (const OutputSpec& output : procedure.outputs) {
    counts.emplace_back(output_words(words, output, false).overlap(clause), &output.symbol);
  }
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

std::optional<std::string> read_asked_output(const AskIndex& index, const Procedure& procedure,
                                             std::span<const Token> tokens) {
  const std::pair<size_t, size_t> asked_clause = read_asked_clause(tokens);
  return read_asked_output(index, procedure, tokens, asked_clause, read_asked_words(tokens, asked_clause));
}

std::optional<std::string> read_asked_output(const AskIndex& index, const Procedure& procedure,
                                             std::span<const Token> tokens, std::pair<size_t, size_t> asked_clause,
                                             const std::vector<std::string>& asked_words) {
  const ProcedureWords words(index, procedure);
  std::vector<std::string> nouns = asked_nouns(words, tokens, asked_clause, asked_words);
  std::optional<std::string> noun = key_noun(nouns);
  if (!noun) return clause_route(words, tokens, asked_clause);
  return noun_route(words, nouns, *noun);
}

}  // namespace qo
