// The forms the known-word test reads a word by: the word, its normal
// form, its lemmas, and its normal form's other spelling and irregular
// singular. The relation reader compares words with them only where their
// first two bytes agree, which holds only while every form opens as the
// word or its normal form does, and a normal form as its word.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ask/tokens/lexicon.h"
#include "ask/tokens/tokens.h"
#include "ask/words/words.h"

namespace qo {
namespace {

WordForms forms_of(std::string_view word) { return ask_word_forms(word, ask_normalize_word(word)); }

TEST(WordForms, AWordIsReadByItsFormsAlone) {
  struct Case {
    std::string_view word;
    std::vector<std::string_view> forms;
    std::vector<std::string_view> not_forms;
  };
  const std::vector<Case> cases = {
      {"accelerated", {"accelerated", "accelerate", "accelerat"}, {"accelerates", "accelerating", "accel"}},
      {"accelerate", {"accelerate"}, {"accelerates", "accelerat"}},
      {"liquids", {"liquids", "liquid"}, {"liquidss", "liq"}},
      {"changing", {"changing", "change", "chang"}, {"changes", "changed"}},
      {"masses", {"masses", "masse", "mass"}, {"mas"}},
      {"centers", {"centers", "center", "centre"}, {"centres"}},
      {"vertices", {"vertices", "vertex", "vertice"}, {"vertexes"}},
      {"\u03c3", {"\u03c3", "sigma"}, {"s"}},
      {"negated", {"negated", "negate"}, {"negative"}},
  };
  for (const Case& c : cases) {
    const WordForms forms = forms_of(c.word);
    for (std::string_view form : c.forms) EXPECT_TRUE(ask_is_word_form(forms, form)) << c.word << ": " << form;
    for (std::string_view form : c.not_forms) EXPECT_FALSE(ask_is_word_form(forms, form)) << c.word << ": " << form;
    EXPECT_FALSE(ask_is_word_form(forms, "")) << c.word;
  }
}

// Of every word of the lexicon that has another spelling or an irregular
// singular, and of that word's inflections, each form opens with the first
// two bytes of the word or of its normal form.
TEST(WordForms, EveryFormOpensAsTheWordOrItsNormalForm) {
  const auto opening = [](std::string_view text) { return text.substr(0, 2); };
  for (const LexiconWord& row : lexicon()) {
    if (!row.classes.has(WordClass::OtherSpelling | WordClass::IrregularPlural)) continue;
    for (const std::string& word : {std::string(row.word), std::string(row.word) + "s"}) {
      const WordForms forms = forms_of(word);
      std::vector<std::string> all = word_lemmas(word);
      all.push_back(forms.normal);
      all.emplace_back(forms.other_spelling);
      all.emplace_back(forms.singular);
      for (const std::string& form : all) {
        if (form.empty()) continue;
        EXPECT_TRUE(opening(form) == opening(word) || opening(form) == opening(forms.normal)) << word << ": " << form;
      }
    }
  }
}

// A normal form opens as its word does, but for a letter outside ASCII,
// which it may name: the reader skips making the normal form of a word
// whose opening no word compared with it has.
TEST(WordForms, ANormalFormOpensAsItsWord) {
  for (const LexiconWord& row : lexicon()) {
    for (std::string_view ending : {"", "s", "es", "ies", "ss"}) {
      const std::string word = std::string(row.word) + std::string(ending);
      EXPECT_EQ(ask_normalize_word(word).substr(0, 2), word.substr(0, 2)) << word;
    }
  }
  EXPECT_EQ(ask_normalize_word("\u03c3"), "sigma");
}

}  // namespace
}  // namespace qo
