// The capability search: a typed query to ranked hits.
//
// Runs on the user-interface thread at every keystroke, so its work is
// bounded (200 characters, 12 words, 40 variants a word, edit distances only
// on short prefixes) and it reads only the shared immutable index. Scores are
// single-precision sums formed in a fixed order, so a query gives the same
// hits text on every run and machine; nothing depends on hash order.
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "ask/index/index.h"
#include "ask/index/search.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr size_t kMaxQueryChars = 200;
constexpr size_t kMaxQueryWords = 12;
constexpr size_t kMaxVariants = 40;
constexpr size_t kEditPrefix = 40;
constexpr size_t kMaxSnippetChars = 160;

size_t utf8_length(std::string_view text) {
  return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

using PrefixChars = std::array<char32_t, kEditPrefix>;

// The first 40 characters of a text, decoded into the caller's buffer:
// only they take part in an edit distance.
std::u32string_view prefix_chars(std::string_view text, PrefixChars& buffer) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size() && count < kEditPrefix;) buffer[count++] = text_next_char(text, pos);
  return {buffer.data(), count};
}

// Levenshtein distance of the first 40 characters of both words, or none
// when it exceeds `bound`; rows stop early once every cell exceeds it. The
// rows are on the stack, as every word of the vocabulary may ask for one.
std::optional<size_t> bounded_edit_distance(std::u32string_view a, std::u32string_view b, size_t bound) {
  a = a.substr(0, std::min(a.size(), kEditPrefix));
  b = b.substr(0, std::min(b.size(), kEditPrefix));
  size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > bound) return std::nullopt;
  std::array<size_t, kEditPrefix + 1> rows[2];
  size_t* row = rows[0].data();
  size_t* next = rows[1].data();
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    next[0] = i;
    size_t smallest = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t substitution = row[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, substitution});
      smallest = std::min(smallest, next[j]);
    }
    if (smallest > bound) return std::nullopt;
    std::swap(row, next);
  }
  if (row[b.size()] > bound) return std::nullopt;
  return row[b.size()];
}

// The weight of vocabulary word `v` as a variant of `word` (n characters).
std::optional<float> variant_weight(std::string_view v, std::string_view word, std::u32string_view word_chars, size_t n,
                                    bool typed) {
  if (v == word) return 1.0f;
  if (v.size() > word.size() && v.starts_with(word)) {
    if (n <= 1 || (n == 2 && !typed)) return std::nullopt;
    return typed ? 0.85f : 0.7f;
  }
  if (n < 4) return std::nullopt;
  size_t bound = n <= 6 ? 1 : 2;
  size_t v_length = utf8_length(v);
  size_t a_length = std::min(n, kEditPrefix);
  size_t b_length = std::min(v_length, kEditPrefix);
  if ((a_length > b_length ? a_length - b_length : b_length - a_length) > bound) return std::nullopt;
  PrefixChars buffer;
  auto distance = bounded_edit_distance(word_chars, prefix_chars(v, buffer), bound);
  if (!distance) return std::nullopt;
  return *distance < 2 ? 0.65f : 0.5f;
}

bool variant_before(const WordVariant& a, const WordVariant& b) {
  if (a.weight != b.weight) return a.weight > b.weight;
  return a.word < b.word;
}

// The best weight of each word over every variant of every group.
std::unordered_map<std::string, float> best_variant_weights(const std::vector<WordGroup>& groups) {
  std::unordered_map<std::string, float> best;
  for (const WordGroup& group : groups) {
    for (const WordVariant& variant : group) {
      auto [it, inserted] = best.emplace(variant.word, variant.weight);
      if (!inserted) it->second = std::max(it->second, variant.weight);
    }
  }
  return best;
}

// Entry totals: per group, the best (field weight × variant weight) × idf
// over the group's variants and the fields holding them, summed in group
// order. The best field of a word is the heaviest field holding it, since
// rounding keeps the order of products. A group adds only to the entries its
// postings name: a best starts at zero and only grows, so every other entry
// adds zero, which leaves its total as it is.
std::vector<float> entry_totals(const AskIndex& index, const std::vector<WordGroup>& groups) {
  std::vector<float> totals(index.entries().size(), 0.0f);
  std::vector<float> best(index.entries().size(), 0.0f);
  std::vector<uint32_t> touched;
  for (const WordGroup& group : groups) {
    for (const WordVariant& variant : group) {
      auto postings = index.postings().find(variant.word);
      if (postings == index.postings().end()) continue;
      float idf = index.idf_of(variant.word);
      for (const auto& [entry, weight] : postings->second) {
        float product = (weight * variant.weight) * idf;
        if (best[entry] == 0.0f) touched.push_back(entry);
        if (product > best[entry]) best[entry] = product;
      }
    }
    for (uint32_t entry : touched) {
      totals[entry] += best[entry];
      best[entry] = 0.0f;
    }
    touched.clear();
  }
  return totals;
}

// The bonus of each candidate for the share of its name's words (by idf)
// that the query writes exactly.
void add_name_coverage(const AskIndex& index, const std::vector<WordGroup>& groups,
                       std::vector<Candidate>& candidates) {
  std::unordered_set<std::string_view> exact;
  for (const WordGroup& group : groups) {
    for (const WordVariant& variant : group) {
      if (variant.weight >= 1.0f) exact.insert(variant.word);
    }
  }
  if (exact.empty()) return;
  for (Candidate& candidate : candidates) {
    const NameWords& name = index.name_words(candidate.entry);
    if (!(name.idf_sum > 0.0f)) continue;
    float covered = 0.0f;
    for (size_t w = 0; w < name.words.size(); ++w) {
      if (exact.contains(name.words[w])) covered += name.idfs[w];
    }
    candidate.score += (covered * 4.0f) / name.idf_sum;
  }
}

// The groups of a query: one per kept word (stop words only when still being
// typed), then one per hyphen part of at least two bytes.
std::vector<WordGroup> query_groups(const AskIndex& index, std::string_view cut, bool typing) {
  std::vector<std::string> words;
  for (const Token& token : ask_tokenize(cut)) {
    if (token.kind != TokenKind::Word) continue;
    words.push_back(ask_remove_apostrophes(token.lower));
    if (words.size() == kMaxQueryWords) break;
  }
  std::vector<WordGroup> groups;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    bool last = typing && i + 1 == words.size();
    if (is_search_stop_word(word) && !last) continue;
    groups.push_back(search_expand_word(index.vocabulary(), ask_normalize_word(word), last));
    if (word.find('-') == std::string::npos) continue;
    for (std::string_view part : ask_split_dashes(word)) {
      if (part.size() >= 2) groups.push_back(search_expand_word(index.vocabulary(), ask_normalize_word(part), false));
    }
  }
  return groups;
}

void add_search_bonuses(const AskIndex& index, const std::vector<WordGroup>& groups, const std::string& lowered,
                        std::vector<Candidate>& candidates) {
  auto best = best_variant_weights(groups);
  std::string key_query = lowered;
  std::replace(key_query.begin(), key_query.end(), ' ', '_');
  for (Candidate& candidate : candidates) {
    const NameWords& name = index.name_words(candidate.entry);
    if (!name.words.empty()) {
      float sum = 0.0f;
      for (const std::string& word : name.words) {
        auto found = best.find(word);
        sum += found == best.end() ? 0.0f : found->second;
      }
      candidate.score += (3.0f * sum) / static_cast<float>(name.words.size());
    }
    if (lowered.empty()) continue;
    const SearchEntry& entry = index.entries()[candidate.entry];
    if (entry.key_lower == key_query) {
      candidate.score += 10.0f;
    } else if (text_length(lowered) >= 3 && entry.name_lower.find(lowered) != std::string::npos) {
      candidate.score += 3.0f;
    }
  }
}

std::string cut_chars(std::string_view text, size_t count) {
  std::u32string chars = text_to_chars(text);
  if (chars.size() <= count) return std::string(text);
  return chars_to_text(std::u32string_view(chars).substr(0, count));
}

std::string snippet_for(const SearchEntry& entry, const WordSet& variant_words) {
  const std::string* chosen = &entry.method;
  for (size_t t = 0; t < entry.texts.size() && !variant_words.empty(); ++t) {
    const WordSet& words = entry.text_words[t];
    if (std::any_of(variant_words.begin(), variant_words.end(),
                    [&](const std::string& w) { return words.contains(w); })) {
      chosen = &entry.texts[t];
      break;
    }
  }
  if (text_length(*chosen) <= kMaxSnippetChars) return *chosen;
  return cut_chars(*chosen, kMaxSnippetChars) + "\u2026";
}

// The f32 score rounded to 3 decimals, halves away from zero.
Json score_json(float score) { return Json::number(std::round(static_cast<double>(score) * 1000.0) / 1000.0); }

}  // namespace

void sort_candidates(const AskIndex& index, std::vector<Candidate>& candidates) {
  std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    assert(!std::isnan(a.score) && !std::isnan(b.score));
    if (a.score != b.score) return a.score > b.score;
    return index.key_rank(a.entry) < index.key_rank(b.entry);
  });
}

WordGroup search_expand_word(const std::vector<std::string>& vocabulary, std::string_view word, bool typed) {
  WordGroup group;
  std::u32string word_chars = text_to_chars(word);
  size_t n = word_chars.size();
  for (const std::string& v : vocabulary) {
    if (auto weight = variant_weight(v, word, word_chars, n, typed)) group.push_back({v, *weight});
  }
  std::stable_sort(group.begin(), group.end(), variant_before);
  if (group.size() > kMaxVariants) group.resize(kMaxVariants);
  return group;
}

// The candidates ranked by their scores with the name bonus: the order that
// sorting them stably by their totals and again after the bonus gives, in
// one sort, as candidates of equal final scores and equal keys stay in the
// order of their totals, then of their entries.
std::vector<Candidate> search_score(const AskIndex& index, const std::vector<WordGroup>& groups) {
  if (index.entries().empty() || groups.empty()) return {};
  const std::vector<float> totals = entry_totals(index, groups);
  std::vector<Candidate> candidates;
  for (size_t e = 0; e < totals.size(); ++e) {
    if (totals[e] > 0.0f) candidates.push_back({e, totals[e]});
  }
  add_name_coverage(index, groups, candidates);
  std::sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    if (a.score != b.score) return a.score > b.score;
    if (index.key_rank(a.entry) != index.key_rank(b.entry)) return index.key_rank(a.entry) < index.key_rank(b.entry);
    if (totals[a.entry] != totals[b.entry]) return totals[a.entry] > totals[b.entry];
    return a.entry < b.entry;
  });
  return candidates;
}

std::string search_capabilities(const std::shared_ptr<const Pack>& pack, std::string_view query, size_t limit) {
  std::shared_ptr<const AskIndex> index = ask_index_get(pack);
  std::string cut = cut_chars(utf8_sanitize(query), kMaxQueryChars);
  std::u32string cut_chars_seq = text_to_chars(cut);
  bool typing = cut_chars_seq.empty() || !char_is_white_space(cut_chars_seq.back());
  std::vector<WordGroup> groups = query_groups(*index, cut, typing);
  std::vector<Candidate> candidates = search_score(*index, groups);
  add_search_bonuses(*index, groups, text_lower(text_trim(cut)), candidates);
  sort_candidates(*index, candidates);
  if (candidates.size() > limit) candidates.resize(limit);
  WordSet variant_words;
  for (const WordGroup& group : groups) {
    for (const WordVariant& variant : group) variant_words.insert(variant.word);
  }
  Json hits = Json::array();
  for (const Candidate& candidate : candidates) {
    const SearchEntry& entry = index->entries()[candidate.entry];
    hits.push(Json::object({{"key", Json::string(entry.key)},
                            {"name", Json::string(entry.name)},
                            {"kind", Json::string(std::string(entry.kind))},
                            {"topic", Json::string(entry.topic)},
                            {"score", score_json(candidate.score)},
                            {"snippet", Json::string(snippet_for(entry, variant_words))}}));
  }
  return json_write(hits);
}

}  // namespace qo
