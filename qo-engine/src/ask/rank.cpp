// Readings: what makes one complete, the order in which they are ranked, and
// the rivals of the best complete reading. Scores are single-precision and
// every comparison here is made in single precision, so the same question
// ranks the same on every machine.
#include <algorithm>

#include "ask/procedure/reading.h"
#include "ask/rank.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"

namespace qo {

namespace {

bool same_target(const Pack& pack, const Reading& a, const Reading& b) {
  if (a.target && b.target && *a.target == *b.target) return true;
  auto words_a = target_meaning_words(pack, a);
  if (!words_a) return false;
  auto words_b = target_meaning_words(pack, b);
  return words_b && *words_a == *words_b;
}

// Whether the reading places every value the question states.
bool places_all(const Reading& r) { return r.needs.empty() && r.unplaced.empty(); }

bool is_rival(const Pack& pack, const Reading& best, const Reading& r) {
  if (r.written != best.written) return false;
  if (best.score <= 1.2f * r.score) return true;
  return best.score <= r.score + r.score && same_target(pack, best, r);
}

}  // namespace

bool reading_complete(const Reading& reading) {
  return reading.needs.empty() && reading.doubts.empty() && reading.unplaced.empty();
}

// A written expression says which capability the question writes only of a
// reading that places every value: one that leaves a value unplaced may have
// read no more than a stray number ("y = 7"), and ranks by its words.
void sort_readings(std::vector<Reading>& readings) {
  std::stable_sort(readings.begin(), readings.end(), [](const Reading& a, const Reading& b) {
    if (places_all(a) != places_all(b)) return places_all(a);
    if (places_all(a) && a.written != b.written) return a.written > b.written;
    if (a.score != b.score) return a.score > b.score;
    return a.key < b.key;
  });
}

std::vector<size_t> ask_rivals(const Pack& pack, const std::vector<Reading>& readings, size_t best) {
  std::vector<size_t> rivals;
  for (size_t i = best + 1; i < readings.size(); ++i) {
    if (reading_complete(readings[i]) && is_rival(pack, readings[best], readings[i])) rivals.push_back(i);
  }
  return rivals;
}

std::optional<std::vector<std::string>> target_meaning_words(const Pack& pack, const Reading& reading) {
  if (!reading.target) return std::nullopt;
  const Procedure* procedure = pack_find_procedure(pack.procedures, reading.key);
  if (!procedure) return std::nullopt;
  const OutputSpec* output = procedure_output(*procedure, *reading.target);
  if (!output) return std::nullopt;
  std::vector<std::string> head = text_head_words(output->meaning);
  if (head.empty()) return std::nullopt;
  for (std::string& w : head) w = ask_normalize_word(w);
  return head;
}

}  // namespace qo
