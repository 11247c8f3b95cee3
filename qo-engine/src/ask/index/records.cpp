// The records of a pack's procedures and relations: what the index derives
// from each, read once from its texts so that no reading reads them again.
//
// A record is made of the procedure's texts as read for its search entry
// (ProcedureSource) and of what the pack's documented questions write
// around its values; it never points into the pack. The same code makes the
// one-off record of a procedure no index was built from.
#include <algorithm>
#include <cassert>
#include <string_view>

#include "ask/expressions/expression.h"
#include "ask/forms/forms.h"
#include "ask/index/asked_output.h"
#include "ask/index/condition_texts.h"
#include "ask/index/index.h"
#include "ask/index/index_build.h"
#include "ask/question/question_tokens.h"
#include "ask/question/verb_phrases.h"
#include "ask/question/words_to_read.h"
#include "ask/tokens/lexicon.h"
#include "ask/tokens/marks.h"
#include "ask/tokens/pack_texts.h"
#include "ask/tokens/tokens.h"
#include "ask/tokens/unit_tokens.h"
#include "ask/words/asked_clause.h"
#include "ask/words/asked_writing.h"
#include "ask/words/value_context.h"
#include "ask/words/value_kinds.h"
#include "ask/words/words.h"
#include "qo/base/ascii.h"
#include "qo/base/text.h"
#include "qo/pack/units.h"

namespace qo {

ProcedureSource read_procedure_source(const Procedure& procedure, PackTexts& texts) {
  ProcedureSource source{&texts.read(procedure.name),  &texts.read(procedure.topic), {}, {}, {}, {},
                         &texts.read(procedure.method)};
  for (const std::string& keyword : procedure.keywords) source.keywords.push_back(&texts.read(keyword));
  for (const std::vector<std::string>* documented : {&procedure.templates, &procedure.questions}) {
    for (const std::string& text : *documented) source.documented.push_back(&texts.read(text));
  }
  for (const InputSpec& input : procedure.inputs) source.input_meanings.push_back(&texts.read(input.meaning));
  for (const OutputSpec& output : procedure.outputs) source.output_meanings.push_back(&texts.read(output.meaning));
  return source;
}

namespace {

// The normalised last of the head words of a noun phrase, or empty.
std::string last_head_word(const std::vector<std::string>& head) {
  return head.empty() ? std::string() : ask_normalize_word(head.back());
}

MeaningWords meaning_words(std::string_view meaning, const ReadText& read) {
  const std::string plain = ask_meaning_without_remarks(meaning);
  // Most meanings make no remark: their plain words are their words.
  return {plain == meaning ? read.words : index_words(plain), ask_named_values(read.tokens),
          ask_per_words(read.tokens)};
}

// The words of a meaning that tell alike inputs apart are their symbols and
// ordinals: "side a", "side b" and "side c" are alike, and so are "first
// term of the ratio (positive)" and "third term of the ratio (optional,
// positive)". The other words, sorted, each once, make inputs alike.
std::vector<std::string> alike_words(const std::vector<std::string>& meaning_words, std::string_view symbol) {
  const std::string lower_symbol = text_lower(symbol);
  std::vector<std::string> words;
  for (const std::string& w : meaning_words) {
    if (w == lower_symbol || word_has_class(w, WordClass::TellsApart)) continue;
    words.push_back(w);
  }
  std::sort(words.begin(), words.end());
  dedup_strings(words);
  return words;
}

// A meaning's index words and a symbol's '_' parts as written, so that a
// capital symbol such as A never equals a lower-case question word.
WordSet meaning_and_symbol_words(const std::vector<std::string>& meaning_words, std::string_view symbol) {
  WordSet set = word_set_from(meaning_words);
  word_set_extend(set, ask_symbol_parts(symbol));
  return set;
}

InputTexts input_texts_from(const InputSpec& input, const ReadText& meaning, const WordSet* context,
                            const std::vector<DimVector>* units, const std::vector<DocumentedNeighbour>* neighbours) {
  InputTexts texts{meaning.words,
                   meaning_words(input.meaning, meaning),
                   {},
                   alike_words(meaning.words, input.symbol),
                   units ? *units : std::vector<DimVector>(),
                   meaning_and_symbol_words(meaning.words, input.symbol),
                   {},
                   ValueKind::Unsaid,
                   neighbours ? *neighbours : std::vector<DocumentedNeighbour>(),
                   false,
                   {},
                   {}};
  texts.number_words = word_set_from(texts.meaning.plain);
  word_set_extend(texts.number_words, ask_symbol_parts(input.symbol));
  if (context) texts.number_words.insert(context->begin(), context->end());
  for (const std::string& choice : input.choices) texts.choice_words.push_back(symbol_words(choice));
  texts.kind = meaning_value_kind(meaning.tokens);
  const std::vector<std::string>& words = texts.meaning_words;
  texts.time_named = std::find(words.begin(), words.end(), "time") != words.end() ||
                     std::any_of(texts.neighbours.begin(), texts.neighbours.end(), [](const DocumentedNeighbour& n) {
                       const std::optional<UnitValue> unit = n.before ? std::nullopt : unit_name_lookup(n.word);
                       return unit && unit->dim.exps[kTimeDim].num != 0;
                     });
  return texts;
}

std::vector<WholeName> output_whole_names(const OutputSpec& output, std::span<const Token> meaning) {
  std::vector<std::string> names;
  std::string symbol = text_lower(output.symbol);
  names.push_back(symbol);
  for (std::string& part : ask_symbol_parts(symbol)) names.push_back(std::move(part));
  std::replace(symbol.begin(), symbol.end(), '_', '-');
  names.push_back(std::move(symbol));
  for (const Token& t : meaning) {
    if (t.kind == TokenKind::Word) names.push_back(ask_normalize_word(ask_remove_apostrophes(t.lower)));
  }
  std::vector<WholeName> whole;
  for (std::string& name : names) {
    std::string other = ask_other_spelling(name);
    whole.push_back({std::move(name), std::move(other)});
  }
  return whole;
}

OutputTexts output_texts_from(const OutputSpec& output, const ReadText& meaning) {
  ContentWords content = read_content_words(meaning.tokens, 0, meaning.tokens.size());
  const std::string lower_symbol = text_lower(output.symbol);
  OutputTexts texts{meaning.words,
                    last_head_word(content.head),
                    {ask_symbol_parts(lower_symbol), ask_normalize_word(lower_symbol)},
                    std::move(content.head),
                    std::move(content.qualifiers),
                    meaning_and_symbol_words(meaning.words, output.symbol),
                    meaning_value_kind(meaning.tokens),
                    output_whole_names(output, meaning.tokens)};
  return texts;
}

// The words of the procedure's name, topic, keywords and documented
// questions.
WordSet procedure_words(const ProcedureSource& source) {
  WordSet words;
  word_set_extend(words, source.name->words);
  word_set_extend(words, source.topic->words);
  for (const ReadText* keyword : source.keywords) word_set_extend(words, keyword->words);
  for (const ReadText* text : source.documented) word_set_extend(words, text->words);
  return words;
}

// The words that describe the procedure: its name, outputs (with their
// symbols), inputs and keywords.
WordSet description_words(const Procedure& procedure, const ProcedureSource& source) {
  WordSet words;
  word_set_extend(words, source.name->words);
  for (size_t k = 0; k < procedure.outputs.size(); ++k) {
    word_set_extend(words, source.output_meanings[k]->words);
    words.insert(ask_normalize_word(procedure.outputs[k].symbol));
  }
  for (const ReadText* meaning : source.input_meanings) word_set_extend(words, meaning->words);
  for (const ReadText* keyword : source.keywords) word_set_extend(words, keyword->words);
  return words;
}

// The asked clause of each documented question, in the order of
// `source.documented`, read once for what each step reads of it.
using AskedClauses = std::vector<std::pair<size_t, size_t>>;

AskedClauses documented_clauses(const ProcedureSource& source) {
  AskedClauses clauses;
  for (const ReadText* text : source.documented) clauses.push_back(read_asked_clause(text->tokens));
  return clauses;
}

WordSet documented_asked(const ProcedureSource& source, const AskedClauses& clauses) {
  WordSet phrases;
  for (size_t k = 0; k < source.documented.size(); ++k) {
    const ReadText* text = source.documented[k];
    std::string phrase = ask_asked_phrase(read_asked_words(text->tokens, clauses[k]));
    if (!phrase.empty()) phrases.insert(std::move(phrase));
  }
  return phrases;
}

// Reading the expressions is the dearest step of building the index, and a
// documented question needs them only where it may ask of an expression
// that relates nothing (it writes no "=", "<" or ">") or solve "for" a
// letter; the form it names is read from its words alone.
bool asks_of_expressions(std::span<const Token> tokens) {
  bool relates = false;
  for (size_t k = 0; k < tokens.size(); ++k) {
    const Token& t = tokens[k];
    if (word_of_class(t, WordClass::SolvesFor) && k + 1 < tokens.size() && tokens[k + 1].text.size() == 1) return true;
    relates = relates || is_relation_mark(t);
  }
  return !relates;
}

std::string lower_texts(const Procedure& procedure) {
  std::string texts = text_lower(procedure.name);
  auto add = [&](const std::string& text) { texts += '\n' + text_lower(text); };
  std::for_each(procedure.keywords.begin(), procedure.keywords.end(), add);
  std::for_each(procedure.questions.begin(), procedure.questions.end(), add);
  for (const OutputSpec& output : procedure.outputs) add(output.meaning);
  for (const InputSpec& input : procedure.inputs) add(input.meaning);
  return texts;
}

// What the documented questions ask of the expressions they write: the
// verbs that ask about an expression relating its letters to nothing, the
// letters they solve for and the forms they name. Each question's
// expressions are read once for all three.
void read_documented_asks(const ProcedureSource& source, const AskedClauses& clauses, ProcedureRecord& record) {
  for (size_t k = 0; k < source.documented.size(); ++k) {
    const ReadText* text = source.documented[k];
    const std::vector<WrittenExpr> written =
        asks_of_expressions(text->tokens) ? read_written_expressions(text->tokens) : std::vector<WrittenExpr>();
    if (std::optional<OpenExpressionAsk> asked = ask_open_expression(text->tokens, written, clauses[k]))
      word_set_extend(record.open_expression_verbs, std::move(asked->verbs));
    AskedWriting writing = ask_asked_writing(text->tokens, written);
    if (!writing.solved_for.empty()) record.solved_letters.insert(std::move(writing.solved_for));
    if (!writing.form_name.empty()) record.form_names.insert(std::move(writing.form_name));
  }
  for (const OutputTexts& output : record.outputs) {
    for (const std::string& part : output.symbol_words.parts) {
      if (part.size() == 1) record.solved_letters.insert(part);
    }
  }
}

// The output a documented question asks for, as a reading of it takes it:
// what a task names by an output's own noun ("Solve ... for y"), else what
// its asked words name, else the primary output.
std::optional<size_t> documented_target(const Procedure& procedure, const ProcedureRecord& record,
                                        std::span<const Token> tokens, std::pair<size_t, size_t> clause) {
  const std::optional<size_t> task = ask_task_verb(tokens);
  const bool question_verb =
      clause.first < tokens.size() && word_of_class(tokens[clause.first], WordClass::QuestionVerb);
  std::optional<std::string> target;
  if (task && !question_verb) {
    const size_t from = *task + 1;
    const std::vector<std::string> words = read_content_words(tokens, from, next_clause_end(tokens, from)).head;
    target =
        read_asked_outputs(procedure, record, tokens, clause, read_naming_words(tokens, clause, words), true).target;
  } else {
    target = read_asked_output(procedure, record, tokens, clause, read_asked_words(tokens, clause));
  }
  return output_position(procedure, target ? *target : procedure.primary);
}

void add_asking_words(const std::vector<std::string>& words, uint64_t outputs, ProcedureRecord& record) {
  for (const std::string& word : words) record.asking_words[word] |= outputs;
}

// The words that ask for each output (ProcedureRecord::asking_words). The
// documented questions are the capability's `questions`: its templates
// show what it computes, and may ask for another output than a reading of
// them takes ("In how many ordered ways ...").
void read_asking_words(const Procedure& procedure, const ProcedureSource& source, const AskedClauses& clauses,
                       ProcedureRecord& record) {
  add_asking_words(source.name->words, ~uint64_t{0}, record);
  for (const ReadText* keyword : source.keywords) add_asking_words(keyword->words, ~uint64_t{0}, record);
  for (size_t k = procedure.templates.size(); k < source.documented.size(); ++k) {
    const ReadText* question = source.documented[k];
    if (const std::optional<size_t> target = documented_target(procedure, record, question->tokens, clauses[k]))
      add_asking_words(question->words, output_bit(*target), record);
  }
}

// A free number is no value of an optional input unless the question
// names that input: a word the required inputs share with it ("ratio",
// "term") names them as much, and a number near it ("Divide 120 (week 4)
// in the ratio 3:5") would otherwise become the third term.
void add_optional_own_words(const Procedure& procedure, std::vector<InputTexts>& inputs) {
  WordSet required;
  for (size_t k = 0; k < inputs.size(); ++k) {
    if (procedure.inputs[k].required) word_set_extend(required, inputs[k].meaning_words);
  }
  for (size_t k = 0; k < inputs.size(); ++k) {
    if (procedure.inputs[k].required) continue;
    for (const std::string& word : inputs[k].meaning.plain) {
      if (!required.contains(word)) inputs[k].own_words.insert(word);
    }
    word_set_extend(inputs[k].own_words, ask_symbol_parts(procedure.inputs[k].symbol));
  }
}

// Whether a word of a capability's text says something of its own beside a
// symbol: never a stop word, a function word or a letter ("after t
// years", "the new value", "a1 x + b1 y").
bool frames_symbol(const Token& t) {
  if (t.kind != TokenKind::Word || text_length(t.text) < 2) return false;
  const std::string word = ask_remove_apostrophes(t.lower);
  return !word_has_class(word, WordClass::Function | WordClass::StopWord) &&
         !is_search_stop_word(ask_normalize_word(word));
}

// The words the capability's meanings write on both sides of each input's
// symbol: a number the question writes between the same two words ("the
// first 12 terms" of "the sum of the first n terms") is that input's value,
// in the capability's own words.
void add_symbol_frames(const Procedure& procedure, const ProcedureSource& source, std::vector<InputTexts>& inputs) {
  std::vector<const ReadText*> texts(source.input_meanings.begin(), source.input_meanings.end());
  texts.insert(texts.end(), source.output_meanings.begin(), source.output_meanings.end());
  for (size_t k = 0; k < inputs.size(); ++k) {
    for (const ReadText* text : texts) {
      const std::vector<Token>& t = text->tokens;
      for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (t[i].kind != TokenKind::Word || t[i].text != procedure.inputs[k].symbol) continue;
        if (!frames_symbol(t[i - 1]) || !frames_symbol(t[i + 1])) continue;
        inputs[k].frames.emplace_back(ask_normalize_word(ask_remove_apostrophes(t[i - 1].lower)),
                                      ask_normalize_word(ask_remove_apostrophes(t[i + 1].lower)));
      }
    }
  }
}

// The neighbour keys of every text of the procedure: its name, keywords,
// documented questions and the meanings of its inputs and outputs.
WordSet neighbour_keys(const ProcedureSource& source) {
  WordSet keys;
  add_neighbour_keys(source.name->tokens, keys);
  for (const auto* texts : {&source.keywords, &source.documented, &source.input_meanings, &source.output_meanings}) {
    for (const ReadText* text : *texts) add_neighbour_keys(text->tokens, keys);
  }
  return keys;
}

}  // namespace

ProcedureRecord procedure_record(const Procedure& procedure, const ProcedureSource& source,
                                 const DocumentedValues* documented) {
  const AskedClauses clauses = documented_clauses(source);
  ProcedureRecord record{std::nullopt,
                         source.name->words,
                         last_head_word(read_content_words(source.name->tokens, 0, source.name->tokens.size()).head),
                         {},
                         {},
                         procedure_words(source),
                         description_words(procedure, source),
                         documented_asked(source, clauses),
                         {},
                         {},
                         procedure_letters_keep_case(procedure),
                         {},
                         {},
                         {},
                         lower_texts(procedure)};
  for (size_t k = 0; k < procedure.inputs.size(); ++k) {
    record.inputs.push_back(input_texts_from(
        procedure.inputs[k], *source.input_meanings[k], documented ? &documented->context[k] : nullptr,
        documented ? &documented->units[k] : nullptr, documented ? &documented->neighbours[k] : nullptr));
  }
  add_optional_own_words(procedure, record.inputs);
  add_symbol_frames(procedure, source, record.inputs);
  for (size_t k = 0; k < procedure.outputs.size(); ++k)
    record.outputs.push_back(output_texts_from(procedure.outputs[k], *source.output_meanings[k]));
  read_documented_asks(source, clauses, record);
  read_asking_words(procedure, source, clauses, record);
  record.neighbour_keys = neighbour_keys(source);
  return record;
}

ProcedureRecord ask_procedure_record(const Procedure& procedure) {
  PackTexts texts;
  return procedure_record(procedure, read_procedure_source(procedure, texts), nullptr);
}

namespace {

// Each verb the text tells that no text before it told, with its particle.
void add_told_verbs(const std::vector<Token>& tokens, std::vector<VerbSense>& verbs) {
  for (VerbSense& verb : told_verbs(read_question_tokens(tokens))) {
    if (std::find(verbs.begin(), verbs.end(), verb) == verbs.end()) verbs.push_back(std::move(verb));
  }
}

// Each word the text writes, each part of a dashed one, as written,
// normalised and as the forms of its inflection.
void add_word_forms(std::span<const Token> tokens, WordSet& forms) {
  for (const Token& token : tokens) {
    if (token.kind != TokenKind::Word) continue;
    ask_each_dash_part(ask_remove_apostrophes(token.lower), [&](std::string_view part) {
      if (part.empty()) return;
      forms.emplace(part);
      forms.insert(ask_normalize_word(part));
      for (std::string& lemma : word_lemmas(part)) forms.insert(std::move(lemma));
    });
  }
}

// Each possessive the text writes before a word, with that word: "Ohm's
// law", "the Earth's surface".
void add_possessives(std::span<const Token> tokens, std::vector<std::pair<std::string, std::string>>& possessives) {
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    const std::string_view of = without_possessive(tokens[i].lower);
    if (tokens[i].kind != TokenKind::Word || of.size() == tokens[i].lower.size()) continue;
    if (tokens[i + 1].kind == TokenKind::Word) possessives.emplace_back(of, tokens[i + 1].lower);
  }
}

// A default's words apart (its assumption's and its body's), and, for one
// without a body, the stuff its assumption names, if any: the water a body
// is immersed in, the air a sound travels through. Its assumption's words
// and possessives are the relation's too.
void add_default(const RelationSymbol& symbol, RelationRecord& record) {
  const SymbolDefault& held = *symbol.default_value;
  WordSet words;
  if (held.assumption) {
    std::vector<Token> tokens = ask_tokenize(*held.assumption);
    words = word_set_from(index_words(tokens));
    word_set_extend(record.assumption_words, std::vector<std::string>(words.begin(), words.end()));
    add_possessives(tokens, record.possessives);
    WordSet medium = held.body.empty() ? assumption_medium(std::move(tokens)) : WordSet{};
    if (!medium.empty()) record.default_media.push_back({symbol.name, std::move(medium), *held.assumption});
  }
  for (const std::string& body : held.body) word_set_extend(words, index_words(body));
  record.default_words.emplace_back(symbol.name, std::move(words));
}

}  // namespace

RelationRecord relation_record(const Relation& relation, const OwnerLabels& labels) {
  RelationRecord record;
  // Each text is tokenized once. The words its name, descriptions and
  // assumptions write are its own words of its things too.
  const std::vector<Token> name = ask_tokenize(relation.name);
  const std::vector<std::string> name_words = index_words(name);
  word_set_extend(record.words, name_words);
  word_set_extend(record.own_words, name_words);
  add_possessives(name, record.possessives);
  for (const RelationSymbol& symbol : relation.symbols) {
    std::vector<Token> tokens = ask_tokenize(symbol.desc);
    const std::vector<std::string> words = index_words(tokens);
    word_set_extend(record.words, words);
    word_set_extend(record.own_words, words);
    record.description_words.push_back(word_set_from(words));
    add_possessives(tokens, record.possessives);
    record.owners.push_back(read_symbol_owner(symbol, std::move(tokens), record.description_words.back(), labels));
  }
  for (const std::string& example : relation.examples) {
    const std::vector<Token> tokens = ask_tokenize(example);
    word_set_extend(record.words, index_words(tokens));
    add_told_verbs(tokens, record.example_verbs);
    add_word_forms(tokens, record.example_forms);
    add_possessives(tokens, record.possessives);
  }
  for (const std::string& assumption : relation.assumptions) {
    const std::vector<Token> tokens = ask_tokenize(assumption);
    const std::vector<std::string> words = index_words(tokens);
    word_set_extend(record.assumption_words, words);
    word_set_extend(record.own_words, words);
    add_possessives(tokens, record.possessives);
    if (auto away = assumption_set_aside(assumption)) record.assumed_away.push_back(std::move(*away));
    if (auto held = assumption_held(assumption)) record.assumed_held.push_back(std::move(*held));
  }
  for (const RelationSymbol& symbol : relation.symbols) {
    if (symbol.default_value) add_default(symbol, record);
  }
  return record;
}

namespace {

// The words beside a documented value with what joins them to it: the
// first two words before it and the first after it (and its unit), up to a
// number, a list, a mark that ends its context or "and".
void add_neighbours(std::span<const Token> tokens, const TokenEnds& ends, size_t position, size_t unit,
                    std::vector<DocumentedNeighbour>& neighbours) {
  std::string joins;
  size_t words = 0;
  for (size_t i = position; i-- > 0 && words < 2;) {
    const Token& t = tokens[i];
    if (stops_value_context(tokens, ends, i)) break;
    if (t.kind == TokenKind::Word) {
      ++words;
      neighbours.push_back({ask_normalize_word(ask_remove_apostrophes(t.lower)), joins, true});
    }
    joins = joins.empty() ? t.lower : t.lower + " " + joins;
  }
  joins.clear();
  for (size_t i = position + unit + 1; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (stops_value_context(tokens, ends, i)) break;
    if (t.kind == TokenKind::Word) {
      neighbours.push_back({ask_normalize_word(ask_remove_apostrophes(t.lower)), joins, false});
      break;
    }
    joins = joins.empty() ? t.lower : joins + " " + t.lower;
  }
}

// The words nearest a documented value: the two before it and the one
// after it (and its unit), with what joins them to it; and the dimension
// of its unit, when it has one.
void add_documented_value(const CompiledForm& form, const PlacedSlot& placed, DocumentedValues& documented,
                          size_t input) {
  size_t unit = std::holds_alternative<SlotPercent>(placed.slot) ? 1 : 0;
  if (auto span = read_unit_after(form.tokens, placed.position); span && unit == 0) {
    unit = span->tokens;
    if (!dim_is_dimensionless(span->unit.dim)) documented.units[input].push_back(span->unit.dim);
  }
  const TokenEnds ends(form.tokens);
  for (const ContextWord& c : value_context_words(form.tokens, ends, placed.position, unit)) {
    if (c.weight >= 1.0f) documented.context[input].insert(c.word);
  }
  add_neighbours(form.tokens, ends, placed.position, unit, documented.neighbours[input]);
}

}  // namespace

std::vector<DocumentedValues> documented_values(const Pack& pack, const std::vector<CompiledForm>& forms,
                                                const KeyPositions& procedures) {
  std::vector<DocumentedValues> values;
  for (const Procedure& procedure : pack.procedures)
    values.push_back({std::vector<WordSet>(procedure.inputs.size()),
                      std::vector<std::vector<DimVector>>(procedure.inputs.size()),
                      std::vector<std::vector<DocumentedNeighbour>>(procedure.inputs.size())});
  for (const CompiledForm& form : forms) {
    auto position = procedures.find(form.key);
    if (position == procedures.end()) continue;
    const std::vector<InputSpec>& inputs = pack.procedures[position->second].inputs;
    DocumentedValues& documented = values[position->second];
    for (const FormBinding& binding : form.bindings) {
      const PlacedSlot* placed = std::get_if<PlacedSlot>(&binding.value);
      if (!placed || form.tokens[placed->position].kind != TokenKind::Number) continue;
      for (size_t k = 0; k < inputs.size(); ++k) {
        if (inputs[k].symbol == binding.name) add_documented_value(form, *placed, documented, k);
      }
    }
  }
  return values;
}

WordSet documented_call_words(const std::vector<ProcedureSource>& sources) {
  WordSet words;
  for (const ProcedureSource& source : sources) {
    for (const ReadText* text : source.documented) expr_add_call_words(text->tokens, words);
  }
  return words;
}

WordSet documented_marks(const std::vector<ProcedureSource>& sources) {
  WordSet marks;
  for (const ProcedureSource& source : sources) {
    for (const ReadText* text : source.documented) add_written_marks(text->tokens, marks);
  }
  return marks;
}

}  // namespace qo
