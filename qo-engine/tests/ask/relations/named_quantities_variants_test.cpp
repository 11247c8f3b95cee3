// Every relation example of both relation models, with a quantity named by
// one of the model's labels written into its story. Where the relation has
// no such quantity, the question is refused for it: a label of a kind the
// relation lacks, or of a kind it has in a role it lacks, even right beside
// a value of that kind ("at 20 m/s in initial speed" of a constant speed).
// Where the label changes nothing, the question is answered as before, with
// the same relation, inputs and answer: a label of a quantity the relation
// has, a label that opens a sentence as its verb ("Time a car ..."), one
// inside the words an assumption sets aside ("with no air resistance"), and
// one of a kind the relation lacks right beside a value of its dimension
// that the relation places ("by 10 K in temperature"). Every variant comes
// from the model: its labels, its relations' quantities and assumptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ask/index/condition_texts.h"
#include "ask/index/term_tables.h"
#include "ask/relations/relation_ledger.h"
#include "ask/tokens/lexicon.h"
#include "qo/ask/ask.h"
#include "qo/base/text.h"
#include "relation_variants.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

constexpr std::string_view kUnread = "named_quantity_unread";

bool names_quantity_of(const LabelEntry& label, const Relation& relation) {
  return std::any_of(relation.symbols.begin(), relation.symbols.end(), [&](const RelationSymbol& symbol) {
    return symbol.kind == label.kind && (label.role == "plain" || symbol.role == label.role);
  });
}

bool has_kind(const Relation& relation, const std::string& kind) {
  return std::any_of(relation.symbols.begin(), relation.symbols.end(),
                     [&](const RelationSymbol& symbol) { return symbol.kind == kind; });
}

bool any_word_has(const LabelEntry& label, WordClasses classes) {
  return std::any_of(label.words.begin(), label.words.end(),
                     [&](const std::string& word) { return lexicon_classes(word).has(classes); });
}

// A label that writes a word the relation route reads as changing a value
// wherever it stands ("power", "difference"): that rule reads it, the
// variants that keep the answer leave it out.
bool changes_values(const LabelEntry& label) { return any_word_has(label, kRelationLedger.changes_away); }

// A label whose words heat or cool the story's body ("heat"): the rule of a
// temperature that changes reads it, and its variants test it.
bool heats_or_cools(const LabelEntry& label) {
  return std::all_of(label.words.begin(), label.words.end(),
                     [](const std::string& word) { return lexicon_classes(word).has(WordClass::HeatsOrCools); });
}

std::string with_article(const std::string& phrase) {
  return (std::string("aeiou").find(phrase.front()) != std::string::npos ? "with an " : "with a ") + phrase;
}

// A value the example states and the relation places, as written, with the
// dimension of the quantity it fills.
struct Placed {
  std::string text;
  DimVector dimension;
};

std::vector<Placed> placed_values(const Pack& pack, const Relation& relation, const std::string& example,
                                  const AskReport& before) {
  std::vector<Placed> placed;
  const Json* inputs = before.outcome.find("inputs");
  for (const auto& [name, value] : inputs->members()) {
    const RelationSymbol* symbol = relation_symbol(relation, name);
    const QuantityKind* kind = symbol != nullptr ? pack_kind(pack, symbol->kind) : nullptr;
    // An implied value ("on the moon") is written nowhere in the example.
    if (kind == nullptr || !value.is_string() || example.find(value.text()) == std::string::npos) continue;
    placed.push_back({value.text(), kind->dim});
  }
  return placed;
}

std::string after_value(const std::string& example, const std::string& value, const std::string& words) {
  const size_t end = example.find(value) + value.size();
  return example.substr(0, end) + " " + words + example.substr(end);
}

struct Variant {
  std::string question;
  bool refused;
  const LabelEntry* label;
};

// The labels written into the story as quantities: with an article after
// its first sentence, and right after each value of the label's dimension.
void add_labels_named(const Pack& pack, const Relation& relation, const std::string& example,
                      const std::vector<LabelEntry>& labels, std::vector<Variant>& variants,
                      const std::vector<Placed>& placed) {
  for (const LabelEntry& label : labels) {
    const std::string story = with_words(example, with_article(label.phrase));
    if (names_quantity_of(label, relation)) {
      if (!changes_values(label)) variants.push_back({story, false, &label});
      continue;
    }
    if (heats_or_cools(label)) continue;
    const QuantityKind* kind = pack_kind(pack, label.kind);
    bool beside_its_dimension = false;
    for (const Placed& value : placed) {
      if (kind == nullptr || !dim_equal(value.dimension, kind->dim)) continue;
      beside_its_dimension = true;
      // A kind the relation has in another role names another quantity,
      // whichever value it stands beside.
      const bool refused = has_kind(relation, label.kind);
      if (refused || !changes_values(label))
        variants.push_back({after_value(example, value.text, "in " + label.phrase), refused, &label});
    }
    if (!beside_its_dimension || has_kind(relation, label.kind)) variants.push_back({story, true, &label});
  }
}

// Each one-word label as the verb that opens the first sentence, where the
// example opens with an article: "Time a car drives at 20 m/s ...".
void add_labels_as_verbs(const std::string& example, const std::vector<LabelEntry>& labels,
                         std::vector<Variant>& variants) {
  if (!example.starts_with("A ") && !example.starts_with("An ")) return;
  for (const LabelEntry& label : labels) {
    if (label.words.size() != 1 || changes_values(label)) continue;
    std::string verb = label.phrase;
    verb.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(verb.front())));
    variants.push_back({verb + " a" + example.substr(1), false, &label});
  }
}

// The words each assumption sets aside that hold a label, written set aside
// ("with no air resistance") into the examples of its relation and written
// plainly ("with air resistance") into every other's, which that
// assumption's own rule reads.
void add_labels_set_aside(const Pack& pack, const Relation& relation, const std::string& example,
                          const std::vector<LabelEntry>& labels, std::vector<Variant>& variants) {
  for (const Relation& assuming : pack.relations) {
    for (const std::string& assumption : assuming.assumptions) {
      const std::optional<AssumedAway> away = assumption_set_aside(assumption);
      if (!away) continue;
      const auto held = std::find_if(labels.begin(), labels.end(), [&](const LabelEntry& label) {
        return std::search(away->words.begin(), away->words.end(), label.words.begin(), label.words.end()) !=
               away->words.end();
      });
      if (held == labels.end()) continue;
      const std::string words = join_texts(away->words, " ");
      const std::string setting_aside = assuming.key == relation.key ? "with no " : "with ";
      variants.push_back({with_words(example, setting_aside + words), false, &*held});
    }
  }
}

bool holds_doubt(const AskReport& report, std::string_view id) {
  return std::find(report.doubts.begin(), report.doubts.end(), id) != report.doubts.end();
}

// Whether another relation than `relation` answers, one with the quantity
// the label names: a label may lead the question to a relation that reads
// it ("with a weight" of a force on a body to the weight).
bool answered_by_one_with(const Pack& pack, const AskReport& report, const Relation& relation,
                          const LabelEntry& label) {
  if (!solved(report)) return false;
  const std::string key = member(report.outcome, "capability");
  if (key == "\"" + relation.key + "\"") return false;
  return std::any_of(pack.relations.begin(), pack.relations.end(), [&](const Relation& other) {
    return "\"" + other.key + "\"" == key && names_quantity_of(label, other);
  });
}

struct LabelTally {
  size_t refused = 0;
  size_t answered = 0;
  size_t moved = 0;
};

void read_variant(const std::shared_ptr<const Pack>& pack, const Relation& relation, const AskReport& before,
                  const Variant& variant, LabelTally& tally) {
  const AskReport report = read_question_report(pack, variant.question);
  if (answered_by_one_with(*pack, report, relation, *variant.label)) {
    ++tally.moved;
    return;
  }
  if (!variant.refused) {
    expect_as_before(before, report, variant.question);
    ++tally.answered;
    return;
  }
  EXPECT_FALSE(solved(report)) << variant.question << ": " << member(report.outcome, "inputs");
  EXPECT_TRUE(holds_doubt(report, kUnread)) << variant.question << ": " << joined(report.doubts);
  ++tally.refused;
}

LabelTally read_label_variants(const std::shared_ptr<const Pack>& pack) {
  const std::vector<LabelEntry> labels = labels_in_order(*pack);
  LabelTally tally;
  for (const Relation& relation : pack->relations) {
    for (const std::string& example : relation.examples) {
      const AskReport before = read_question_report(pack, example);
      if (!solved(before)) continue;
      std::vector<Variant> variants;
      add_labels_named(*pack, relation, example, labels, variants, placed_values(*pack, relation, example, before));
      add_labels_as_verbs(example, labels, variants);
      add_labels_set_aside(*pack, relation, example, labels, variants);
      for (const Variant& variant : variants) read_variant(pack, relation, before, variant, tally);
    }
  }
  std::printf("%zu answered as before, %zu refused, %zu answered by a relation with the label's quantity\n",
              tally.answered, tally.refused, tally.moved);
  return tally;
}

TEST(NamedQuantitiesVariants, TheFirstModel) {
  const LabelTally tally = read_label_variants(relations_pack());
  EXPECT_GT(tally.refused, 0u);
  EXPECT_GT(tally.answered, 0u);
}

TEST(NamedQuantitiesVariants, TheSecondModel) {
  const LabelTally tally = read_label_variants(second_relations_pack());
  EXPECT_GT(tally.refused, 0u);
  EXPECT_GT(tally.answered, 0u);
}

}  // namespace
}  // namespace qo
