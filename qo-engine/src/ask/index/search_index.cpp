// The search's part of a pack's index: one entry per relation and
// procedure, with the index words of its fields weighted by where they
// stand (name, key, keywords, topic, meanings, documented questions,
// method), and the tables a query is scored with: the words' inverse
// document frequencies, their postings, each name's words and the keys'
// order. A procedure's entry is made of its texts as read for its record.
#include <algorithm>
#include <cmath>

#include "ask/index/index.h"
#include "ask/index/index_build.h"
#include "ask/tokens/pack_texts.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"
#include "qo/base/text.h"

namespace qo {

namespace {

std::string with_spaces(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

void add_field(std::vector<SearchField>& fields, const std::vector<std::string>& texts, float weight) {
  SearchField field{weight, {}};
  for (const std::string& text : texts) word_set_extend(field.words, index_words(text));
  fields.push_back(std::move(field));
}

void add_read_field(std::vector<SearchField>& fields, std::initializer_list<ReadTexts> texts, float weight) {
  SearchField field{weight, {}};
  for (ReadTexts read : texts) {
    for (const ReadText* text : read) word_set_extend(field.words, text->words);
  }
  fields.push_back(std::move(field));
}

void add_lower_key_and_name(SearchEntry& entry) {
  entry.key_lower = text_lower(entry.key);
  entry.name_lower = text_lower(entry.name);
}

}  // namespace

SearchEntry relation_entry(const Relation& relation, const ReadText& name) {
  SearchEntry entry{relation.key,
                    relation.name,
                    relation.family.empty() ? "formulas" : with_spaces(relation.family),
                    {},
                    relation.examples,
                    relation.equation,
                    "formula",
                    {},
                    {},
                    {}};
  entry.texts.push_back(relation.equation);
  std::vector<std::string> symbols;
  for (const RelationSymbol& symbol : relation.symbols) symbols.push_back(symbol.desc + " " + with_spaces(symbol.kind));
  const ReadText* const read_name = &name;
  add_read_field(entry.fields, {ReadTexts(&read_name, 1)}, 4.0f);
  add_field(entry.fields, {with_spaces(relation.key)}, 3.5f);
  add_field(entry.fields, {with_spaces(relation.family)}, 2.0f);
  add_field(entry.fields, symbols, 1.5f);
  add_field(entry.fields, relation.examples, 1.0f);
  add_field(entry.fields, relation.assumptions, 0.7f);
  for (const std::string& text : entry.texts) entry.text_words.push_back(word_set_from(index_words(text)));
  add_lower_key_and_name(entry);
  return entry;
}

SearchEntry procedure_entry(const Procedure& procedure, const ProcedureSource& source) {
  SearchEntry entry{procedure.key,
                    procedure.name,
                    procedure.topic.empty() ? "other" : with_spaces(procedure.topic),
                    {},
                    {},
                    procedure.method,
                    "procedure",
                    {},
                    {},
                    {}};
  for (const std::vector<std::string>* texts : {&procedure.templates, &procedure.questions})
    entry.texts.insert(entry.texts.end(), texts->begin(), texts->end());
  entry.texts.push_back(procedure.method);
  add_read_field(entry.fields, {ReadTexts(&source.name, 1)}, 4.0f);
  add_field(entry.fields, {with_spaces(procedure.key)}, 3.5f);
  add_read_field(entry.fields, {source.keywords}, 3.0f);
  add_field(entry.fields, {with_spaces(procedure.topic)}, 2.0f);
  add_read_field(entry.fields, {source.input_meanings, source.output_meanings}, 1.5f);
  add_read_field(entry.fields, {source.documented}, 1.0f);
  add_read_field(entry.fields, {ReadTexts(&source.method, 1)}, 0.7f);
  for (const ReadText* text : source.documented) entry.text_words.push_back(word_set_from(text->words));
  entry.text_words.push_back(word_set_from(source.method->words));
  add_lower_key_and_name(entry);
  return entry;
}

namespace {

// Per word, the entries holding it, each with the heaviest weight of the
// fields that hold it there, in entry order: gathered in one pass over the
// fields, the words viewed where the entries keep them.
std::unordered_map<std::string_view, std::vector<std::pair<uint32_t, float>>> word_postings(
    const std::vector<SearchEntry>& entries) {
  std::unordered_map<std::string_view, std::vector<std::pair<uint32_t, float>>> postings;
  for (size_t e = 0; e < entries.size(); ++e) {
    const auto entry = static_cast<uint32_t>(e);
    for (const SearchField& field : entries[e].fields) {
      for (const std::string& word : field.words) {
        std::vector<std::pair<uint32_t, float>>& list = postings[word];
        if (list.empty() || list.back().first != entry) {
          list.emplace_back(entry, field.weight);
        } else {
          list.back().second = std::max(list.back().second, field.weight);
        }
      }
    }
  }
  return postings;
}

// A word's idf is ln(1 + n / the number of entries holding it), in single
// precision.
void add_idf_vocabulary_and_postings(const std::vector<SearchEntry>& entries, SearchTables& tables) {
  const float n = static_cast<float>(entries.empty() ? 1 : entries.size());
  for (auto& [word, list] : word_postings(entries)) {
    tables.idf.emplace(word, std::log(1.0f + n / static_cast<float>(list.size())));
    tables.vocabulary.emplace_back(word);
    tables.postings.emplace(word, std::move(list));
  }
  std::sort(tables.vocabulary.begin(), tables.vocabulary.end());
}

void add_key_ranks(const std::vector<SearchEntry>& entries, SearchTables& tables) {
  std::vector<std::string_view> keys;
  for (const SearchEntry& entry : entries) keys.push_back(entry.key);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const SearchEntry& entry : entries) {
    const auto rank = std::lower_bound(keys.begin(), keys.end(), std::string_view(entry.key)) - keys.begin();
    tables.key_ranks.push_back(static_cast<uint32_t>(rank));
  }
}

void add_name_words(ReadTexts names, SearchTables& tables) {
  for (const ReadText* read : names) {
    NameWords name{read->words, {}, 0.0f};
    std::sort(name.words.begin(), name.words.end());
    dedup_strings(name.words);
    for (const std::string& word : name.words) {
      auto idf = tables.idf.find(word);
      name.idfs.push_back(idf == tables.idf.end() ? 0.0f : idf->second);
      name.idf_sum += name.idfs.back();
    }
    tables.name_words.push_back(std::move(name));
  }
}

}  // namespace

SearchTables search_tables(const std::vector<SearchEntry>& entries, ReadTexts names) {
  SearchTables tables;
  add_key_ranks(entries, tables);
  add_idf_vocabulary_and_postings(entries, tables);
  add_name_words(names, tables);
  return tables;
}

}  // namespace qo
