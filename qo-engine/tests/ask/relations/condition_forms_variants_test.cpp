// Every relation example of both relation models, with words written into
// its story that the model knows only as a condition: another form of a
// word its situation and implied phrases alone write ("accelerated" of
// "accelerates", "liquids" of "liquid"), and the words that contradict what
// an assumption says holds ("whose mass changes" of "the mass does not
// change", "non-ohmic" of "the resistor is ohmic"). Where they would
// change the reading, the question is refused; where they change nothing
// (a relation that reads no such phrase, or whose example states it
// already; the adjective unprefixed), it is answered as before. Every
// variant is made from the model's own phrases and assumptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ask/index/index.h"
#include "ask/index/term_tables.h"
#include "ask/question/question_tokens.h"
#include "ask/relations/relation_reader.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "qo/ask/ask.h"
#include "relation_variants.h"
#include "relations_pack.h"
#include "second_relations_pack.h"

namespace qo {
namespace {

// A word's inflections as the known-word test reads them back to it: "-s",
// "-ed" ("-d" after an "e") and "-ing" (which drops an "e").
std::vector<std::string> inflections_of(const std::string& word) {
  const bool e = word.ends_with('e');
  return {word + "s", word + (e ? "d" : "ed"), (e ? word.substr(0, word.size() - 1) : word) + "ing"};
}

bool is_phrase_word(const TermTables& tables, const std::string& word) {
  const auto holds = [&](const auto& term) {
    return std::find(term.words.begin(), term.words.end(), word) != term.words.end();
  };
  return std::any_of(tables.context.begin(), tables.context.end(), holds) ||
         std::any_of(tables.implied.begin(), tables.implied.end(), holds);
}

// The forms of a word its phrases alone write, other than any a phrase
// writes: its normal form and that form's inflections. A word that is an
// inflection already ("dropped", "accelerating", "freely"), or one that
// changes a value beside it ("beyond"), has none a student writes.
std::vector<std::string> other_forms(const PhraseWord& bound, const TermTables& tables) {
  const std::string& normal = bound.normal;
  if (normal.ends_with("ed") || normal.ends_with("ing") || normal.ends_with("ly") ||
      lexicon_classes(normal).has(kValueChanging))
    return {};
  std::vector<std::string> forms = inflections_of(normal);
  forms.push_back(normal);
  std::erase_if(forms, [&](const std::string& form) { return is_phrase_word(tables, form); });
  return forms;
}

bool reads_situation(const Relation& relation, const std::string& tag) {
  const auto holds = [&](const std::vector<std::string>& tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
  };
  return holds(relation.requires_) || holds(relation.excludes) ||
         std::any_of(relation.symbols.begin(), relation.symbols.end(), [&](const RelationSymbol& symbol) {
           return symbol.default_value && holds(symbol.default_value->unless);
         });
}

// Whether the example reads no value into a quantity the implied value
// fits: one that is neither asked nor among the inputs it answers with.
bool leaves_empty(const Relation& relation, const AskReport& example, const ImpliedTerm& term) {
  const Json* inputs = example.outcome.find("inputs");
  const std::string target = member(example.outcome, "target");
  return std::any_of(relation.symbols.begin(), relation.symbols.end(), [&](const RelationSymbol& symbol) {
    return symbol.kind == term.kind && symbol.role == term.role && inputs->find(symbol.name) == nullptr &&
           target != json_write(Json::string(symbol.name));
  });
}

// The relations whose example reading a phrase that holds the word would
// change: one that reads its situation where the example does not state
// it, or has a quantity its implied value fits left empty.
std::vector<std::string> changed_by(const std::shared_ptr<const Pack>& pack, const PhraseWord& bound) {
  const std::shared_ptr<const AskIndex> index = ask_index_get(pack);
  const TermTables& tables = index->relation_terms().tables;
  std::vector<std::string> changed;
  for (const Relation& relation : pack->relations) {
    const std::string& example = relation.examples.front();
    const QuestionDocument question(read_question_tokens(ask_tokenize(example)));
    const QuestionAnalysis analysis = analyse_question(*pack, *index, question);
    const AskReport before = read_question_report(pack, example);
    const auto situation = [&](size_t k) {
      const std::string& tag = tables.context[k].tag;
      return reads_situation(relation, tag) && !analysis.situations.contains(tag);
    };
    const auto implied = [&](size_t k) {
      return std::isfinite(tables.implied[k].value) && leaves_empty(relation, before, tables.implied[k]);
    };
    if (std::any_of(bound.contexts.begin(), bound.contexts.end(), situation) ||
        std::any_of(bound.implied.begin(), bound.implied.end(), implied))
      changed.push_back(relation.key);
  }
  return changed;
}

// The relations whose example is one sentence, the asked one: words
// written into it stand after its thing ("2 kg of ice"), where other rules
// read them as the thing's (the body its default is for, a plural of it).
std::vector<std::string> asked_alone(const Pack& pack) {
  std::vector<std::string> keys;
  for (const Relation& relation : pack.relations) {
    if (relation.examples.front().find(". ") == std::string::npos) keys.push_back(relation.key);
  }
  return keys;
}

std::vector<std::string> without(std::vector<std::string> keys, const std::vector<std::string>& taken) {
  std::erase_if(keys,
                [&](const std::string& key) { return std::find(taken.begin(), taken.end(), key) != taken.end(); });
  return keys;
}

std::vector<Wording> situation_forms(const std::shared_ptr<const Pack>& pack) {
  const RelationTerms& terms = ask_index_get(pack)->relation_terms();
  std::vector<Wording> wordings;
  for (const PhraseWord& bound : terms.bound_words) {
    std::vector<std::string> changed = changed_by(pack, bound);
    const std::vector<std::string> unchecked = without(asked_alone(*pack), changed);
    for (const std::string& form : other_forms(bound, terms.tables))
      wordings.push_back({"while it " + form, changed, Expect::AsBefore, Expect::Refused, unchecked});
  }
  return wordings;
}

// The noun and the verb of "the mass does not change" side by side, as a
// subject or an object, with only articles, possessives or auxiliaries
// between.
std::vector<std::string> changes_written(const AssumedHeld& held) {
  const std::vector<std::string> verb = inflections_of(held.word);
  const std::string& noun = held.noun;
  return {
      "whose " + noun + " " + verb[0],          "with " + verb[2] + " " + noun,
      "and its " + noun + " is " + verb[2],     "and then " + verb[0] + " its " + noun,
      "and its " + noun + " does " + held.word, "and its " + noun + " has " + verb[1],
      "; the " + noun + " " + verb[0],
  };
}

// The adjective of "the resistor is ohmic" with each negating prefix the
// lexicon holds, in one word and before a dash.
std::vector<std::string> adjectives_negated(const AssumedHeld& held) {
  std::vector<std::string> written;
  for (const LexiconWord& word : lexicon()) {
    if (!word.classes.has(WordClass::NegatingPrefix)) continue;
    const std::string prefix(word.word);
    written.push_back("and is " + prefix + held.word);
    written.push_back("and is " + prefix + "-" + held.word);
  }
  return written;
}

// Each assumption contradicted refuses its relation, and is never answered
// otherwise than before by another; its negation stays refused; an
// adjective unprefixed changes nothing.
std::vector<Wording> assumptions_contradicted(const std::shared_ptr<const Pack>& pack) {
  const std::shared_ptr<const AskIndex> index = ask_index_get(pack);
  std::vector<Wording> wordings;
  for (size_t r = 0; r < pack->relations.size(); ++r) {
    const std::vector<std::string> relation = {pack->relations[r].key};
    for (const AssumedHeld& held : index->relation(r).assumed_held) {
      // The noun names a quantity, which a relation that does not read it
      // is refused by; a prefixed adjective is no word the model knows
      // elsewhere.
      if (held.shape == AssumedHeld::Shape::Unchanging) {
        for (const std::string& words : changes_written(held)) wordings.push_back({words, relation, Expect::Unchecked});
        wordings.push_back({"and its " + held.noun + " does not " + held.word, relation, Expect::Unchecked});
        continue;
      }
      for (const std::string& words : adjectives_negated(held))
        wordings.push_back({words, relation, Expect::Unchecked});
      wordings.push_back(kept_by("and is " + held.word, relation));
    }
  }
  return wordings;
}

TEST(ConditionFormsVariants, ASituationWordInAnotherForm) {
  for (const auto& pack : {relations_pack(), second_relations_pack()}) {
    const std::vector<Wording> wordings = situation_forms(pack);
    ASSERT_FALSE(wordings.empty());
    const Tally tally = read_variants(pack, wordings);
    EXPECT_GT(tally.refused, 0u);
    EXPECT_GT(tally.answered, 0u);
  }
}

TEST(ConditionFormsVariants, AnAssumptionContradicted) {
  for (const auto& pack : {relations_pack(), second_relations_pack()}) {
    const std::vector<Wording> wordings = assumptions_contradicted(pack);
    ASSERT_FALSE(wordings.empty());
    const Tally tally = read_variants(pack, wordings);
    EXPECT_GT(tally.refused, 0u);
    EXPECT_GT(tally.answered, 0u);
  }
}

}  // namespace
}  // namespace qo
