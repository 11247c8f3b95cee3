// The siblings of each procedure, found once for the pack's index: the
// procedures that take the same inputs, and the words of the procedure's
// name that tell it from each. A reading whose question says none of the
// words that tell its procedure from a sibling cannot tell the two apart
// (note_sibling_words).
#include <algorithm>
#include <map>
#include <utility>

#include "ask/index_build.h"
#include "qo/ask/reader.h"

namespace qo {

namespace {

constexpr size_t kMaxSiblings = 64;

// (type, kind) of each declared input, sorted.
using InputSignature = std::vector<std::pair<std::string, std::string>>;

InputSignature input_signature(const std::vector<InputSpec>& inputs, bool required_only) {
  InputSignature signature;
  for (const InputSpec& input : inputs) {
    if (required_only && !input.required) continue;
    signature.emplace_back(input.type.empty() ? "number" : input.type, input.kind);
  }
  std::stable_sort(signature.begin(), signature.end());
  return signature;
}

// The signature of a procedure's required inputs, and of all its inputs
// (marked apart from the first, which it may equal).
std::pair<InputSignature, InputSignature> signatures_of(const Procedure& procedure) {
  InputSignature all = input_signature(procedure.inputs, false);
  all.emplace_back("*", "all");
  return {input_signature(procedure.inputs, true), std::move(all)};
}

// Per signature, the procedures with it in pack order, each as the first
// procedure with its key: a key names that one.
using SignatureTable = std::map<InputSignature, std::vector<size_t>>;

SignatureTable signature_table(const Pack& pack, const KeyPositions& procedures) {
  SignatureTable table;
  for (const Procedure& procedure : pack.procedures) {
    const size_t named = procedures.at(procedure.key);
    auto [required, all] = signatures_of(procedure);
    table[std::move(required)].push_back(named);
    table[std::move(all)].push_back(named);
  }
  return table;
}

// The procedures with the procedure's required inputs, then those with all
// its inputs, each once.
std::vector<size_t> sibling_candidates(const SignatureTable& table, const Procedure& procedure) {
  std::vector<size_t> candidates;
  auto [required, all] = signatures_of(procedure);
  for (const InputSignature* signature : {&required, &all}) {
    auto it = table.find(*signature);
    if (it == table.end()) continue;
    for (size_t p : it->second) {
      if (std::find(candidates.begin(), candidates.end(), p) == candidates.end()) candidates.push_back(p);
    }
  }
  return candidates;
}

// The words of a name that can tell it from another: its index words but
// the data nouns, sorted, each once.
std::vector<std::string> telling_name_words(const std::vector<std::string>& name_words) {
  std::vector<std::string> words;
  std::copy_if(name_words.begin(), name_words.end(), std::back_inserter(words),
               [](const std::string& w) { return !is_data_noun(w); });
  std::sort(words.begin(), words.end());
  dedup_strings(words);
  return words;
}

// Adds a sibling whose name lacks some words of the procedure's, and those
// words to the table's.
void add_sibling(SiblingTable& table, const Procedure& sibling, const std::vector<std::string>& mine,
                 const std::vector<std::string>& theirs) {
  SiblingWords words{sibling.key, sibling.name, {}, {}};
  std::set_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(words.own));
  if (words.own.empty()) return;
  for (const std::string& w : words.own) {
    auto at = std::find(table.words.begin(), table.words.end(), w);
    if (at == table.words.end()) at = table.words.insert(at, w);
    words.own_at.push_back(static_cast<uint32_t>(at - table.words.begin()));
  }
  table.siblings.push_back(std::move(words));
}

}  // namespace

std::vector<SiblingTable> sibling_tables(const Pack& pack, const std::vector<ProcedureRecord>& records,
                                         const KeyPositions& procedures) {
  const SignatureTable signatures = signature_table(pack, procedures);
  std::vector<std::vector<std::string>> name_words;
  for (const ProcedureRecord& record : records) name_words.push_back(telling_name_words(record.name_words));
  std::vector<SiblingTable> tables(pack.procedures.size());
  for (size_t p = 0; p < pack.procedures.size(); ++p) {
    const Procedure& procedure = pack.procedures[p];
    const std::vector<size_t> candidates = sibling_candidates(signatures, procedure);
    if (candidates.size() < 2) continue;
    size_t examined = 0;
    for (size_t sibling : candidates) {
      if (pack.procedures[sibling].key == procedure.key) continue;
      if (examined++ == kMaxSiblings) break;
      add_sibling(tables[p], pack.procedures[sibling], name_words[p], name_words[sibling]);
    }
  }
  return tables;
}

}  // namespace qo
