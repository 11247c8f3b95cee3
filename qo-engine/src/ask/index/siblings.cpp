// The siblings of each procedure, found once for the pack's index: the
// procedures that take the same inputs, and the words of the procedure's
// name that tell it from each. A reading whose question says none of the
// words that tell its procedure from a sibling cannot tell the two apart
// (note_sibling_words).
#include <algorithm>
#include <map>
#include <utility>

#include "ask/index/index.h"
#include "ask/index/index_build.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"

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

// The ids of the two signatures of each procedure, the same for equal
// signatures, and per id the procedures with it in pack order, each as the
// first procedure with its key: a key names that one.
struct SignatureTable {
  std::vector<std::pair<size_t, size_t>> of;  // per procedure: required, all
  std::vector<std::vector<size_t>> procedures;
};

SignatureTable signature_table(const Pack& pack, const KeyPositions& procedures) {
  SignatureTable table;
  std::map<InputSignature, size_t> ids;
  auto id_of = [&](InputSignature signature) {
    auto [it, added] = ids.emplace(std::move(signature), ids.size());
    if (added) table.procedures.emplace_back();
    return it->second;
  };
  for (const Procedure& procedure : pack.procedures) {
    auto [required, all] = signatures_of(procedure);
    table.of.emplace_back(id_of(std::move(required)), id_of(std::move(all)));
    const size_t named = procedures.at(procedure.key);
    table.procedures[table.of.back().first].push_back(named);
    table.procedures[table.of.back().second].push_back(named);
  }
  return table;
}

// The procedures with the procedure's required inputs, then those with all
// its inputs, each once.
std::vector<size_t> sibling_candidates(const SignatureTable& table, size_t procedure) {
  std::vector<size_t> candidates;
  for (size_t signature : {table.of[procedure].first, table.of[procedure].second}) {
    for (size_t p : table.procedures[signature]) {
      if (std::find(candidates.begin(), candidates.end(), p) == candidates.end()) candidates.push_back(p);
    }
  }
  return candidates;
}

// The words of each name that can tell it from another: its index words but
// the data nouns, each once, as their ranks among all such words, so that
// ranks order as the words do.
struct NameWordRanks {
  std::vector<std::string> words;              // sorted, each once
  std::vector<std::vector<uint32_t>> of_name;  // per procedure, sorted
};

NameWordRanks name_word_ranks(const std::vector<ProcedureRecord>& records) {
  NameWordRanks ranks;
  for (const ProcedureRecord& record : records) {
    for (const std::string& w : record.name_words) {
      if (!is_data_noun(w)) ranks.words.push_back(w);
    }
  }
  std::sort(ranks.words.begin(), ranks.words.end());
  dedup_strings(ranks.words);
  for (const ProcedureRecord& record : records) {
    std::vector<uint32_t> name;
    for (const std::string& w : record.name_words) {
      if (is_data_noun(w)) continue;
      name.push_back(
          static_cast<uint32_t>(std::lower_bound(ranks.words.begin(), ranks.words.end(), w) - ranks.words.begin()));
    }
    std::sort(name.begin(), name.end());
    name.erase(std::unique(name.begin(), name.end()), name.end());
    ranks.of_name.push_back(std::move(name));
  }
  return ranks;
}

// A procedure's siblings, and the words of their names that its own name
// lacks, as ranks while the table is built.
struct TableBuilder {
  SiblingTable table;
  std::vector<uint32_t> ranks;  // of the table's words, in their order

  // Adds a sibling whose name lacks some words of the procedure's.
  void add(size_t sibling, const std::vector<uint32_t>& mine, const std::vector<uint32_t>& theirs) {
    std::vector<uint32_t> own;
    std::set_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(own));
    if (own.empty()) return;
    SiblingWords words{sibling, {}};
    for (uint32_t rank : own) {
      auto at = std::find(ranks.begin(), ranks.end(), rank);
      if (at == ranks.end()) at = ranks.insert(at, rank);
      words.own_at.push_back(static_cast<uint32_t>(at - ranks.begin()));
    }
    table.siblings.push_back(std::move(words));
  }

  SiblingTable finish(const NameWordRanks& names) {
    for (uint32_t rank : ranks) table.words.push_back(names.words[rank]);
    return std::move(table);
  }
};

}  // namespace

std::vector<SiblingTable> sibling_tables(const Pack& pack, const std::vector<ProcedureRecord>& records,
                                         const KeyPositions& procedures) {
  const SignatureTable signatures = signature_table(pack, procedures);
  const NameWordRanks names = name_word_ranks(records);
  std::vector<SiblingTable> tables(pack.procedures.size());
  for (size_t p = 0; p < pack.procedures.size(); ++p) {
    const std::vector<size_t> candidates = sibling_candidates(signatures, p);
    if (candidates.size() < 2) continue;
    TableBuilder builder;
    size_t examined = 0;
    for (size_t sibling : candidates) {
      if (pack.procedures[sibling].key == pack.procedures[p].key) continue;
      if (examined++ == kMaxSiblings) break;
      builder.add(sibling, names.of_name[p], names.of_name[sibling]);
    }
    tables[p] = builder.finish(names);
  }
  return tables;
}

}  // namespace qo
