// Truth table and Karnaugh map.
#include "figures/truth_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "figures/figure_text.h"
#include "figures/inputs.h"
#include "figures/logic.h"
#include "figures/plot.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// Runs a capability over propositional logic again with changed text inputs and tabulates its
// answers. plot_truth_table hands the first text that reads as an assignment to assignment_table;
// without one, formula_table fills a FormulaPlan step by step and derives a column per influential
// formula and, where needed, an answer column. Both paths number rows by their bits, first
// variable most significant, and the drawing routines rely on that numbering. Runs come out of one
// shared budget, so each path checks what is left before it fills a table. tabulated_body then
// picks between rows and a map.
constexpr size_t kMaxTableVariables = 4;
constexpr size_t kMaxVariables = 6;
constexpr size_t kMaxFormulaInputs = 3;
// Both paths give up below two computed cells, since a single value shows no dependence on the
// variables.
constexpr size_t kMinFilledCells = 2;
constexpr size_t kAssignmentTitleChars = 40;
constexpr size_t kAssignmentTextChars = 40;
constexpr size_t kFormulaTitleChars = 30;

struct TextValue {
  std::string name;
  std::string text;
};

// The occurrences were read from this very text, and substituted() passes the two on together, so
// changing the text means reading it again.
struct FormulaInput {
  std::string name;
  std::string text;
  std::vector<FormulaOccurrence> occurrences;
};

// Views, not copies: choose_words points them at string literals, which live as long as the
// program. Words built at run time would have to outlive the plan.
struct TruthWords {
  std::string_view yes;
  std::string_view no;
};

std::string n1(double x) { return svg_num1(x); }

// The shortest text that reads back as the same double, never an exponent.
std::string shortest_fixed(double x) {
  // Fixed notation can be long: the largest double takes 309 digits, and the tiniest need over 320
  // characters of leading zeros and digits. 400 characters hold either, with a sign.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

// Four variables give 16 rows, six give 64. The 64-bit one keeps the shift in 64 bits, and
// variables must stay below 64 for it to be defined.
uint64_t row_count(size_t variables) { return uint64_t{1} << variables; }

// A boolean as 1 or 0, a finite number as itself.
std::optional<double> truth_value(const Json& value) {
  if (value.is_bool()) return value.as_bool() ? 1.0 : 0.0;
  return fig_number_of(value);
}

// Empty both when the output is absent and when its value is neither a boolean nor a finite
// number, so callers see one kind of missing value.
std::optional<double> output_value(const std::vector<FigureOutput>& outputs, std::string_view name) {
  const FigureOutput* o = fig_find_output(outputs, name);
  if (!o) return std::nullopt;
  return truth_value(o->value);
}

// Inputs without a declaration, of another type, or without a short text are passed over. The
// order of ctx.inputs is kept, which decides the assignment that wins and the formulas that are
// kept.
std::vector<TextValue> text_values(const FigureContext& ctx) {
  std::vector<TextValue> out;
  for (const NamedInput& input : ctx.inputs) {
    const InputDecl* decl = fig_find_decl(ctx.input_specs, input.name);
    if (!decl || decl->type != "text") continue;
    if (auto text = fig_value_short_text(input.value)) out.push_back({input.name, *text});
  }
  return out;
}

// The primary output wins if it has a truth value; otherwise the first output that has one does.
// The pointer refers into ctx.outputs and lives no longer than that list.
const FigureOutput* value_output(const FigureContext& ctx) {
  for (const FigureOutput& o : ctx.outputs) {
    if (o.name == ctx.primary && truth_value(o.value)) return &o;
  }
  for (const FigureOutput& o : ctx.outputs) {
    if (truth_value(o.value)) return &o;
  }
  return nullptr;
}

// Stricter than value_output: a numeric primary output is passed over in favour of the first
// boolean one, because the formula path tells true from false by comparing answers.
const FigureOutput* boolean_output(const FigureContext& ctx) {
  for (const FigureOutput& o : ctx.outputs) {
    if (o.name == ctx.primary && o.value.is_bool()) return &o;
  }
  for (const FigureOutput& o : ctx.outputs) {
    if (o.value.is_bool()) return &o;
  }
  return nullptr;
}

size_t present_cells(const std::vector<TruthCell>& cells) {
  return static_cast<size_t>(std::count_if(cells.begin(), cells.end(), [](const TruthCell& c) { return c.present; }));
}

// Cells without a value are left out, so the captions do not count a failed run as a zero.
size_t nonzero_cells(const std::vector<TruthCell>& cells) {
  return static_cast<size_t>(
      std::count_if(cells.begin(), cells.end(), [](const TruthCell& c) { return c.present && c.value != 0; }));
}

TruthCell cell_of(std::optional<double> value) { return value ? TruthCell{true, *value} : TruthCell{}; }

// One recomputation for one table cell. A run without outputs and a run without a usable value for
// `name` both come back empty, and the cell then stays blank instead of ending the table.
std::optional<double> run_value(FigureBudget& budget, const std::vector<NamedInput>& inputs, std::string_view name) {
  auto outputs = fig_budget_outputs(budget, inputs);
  if (!outputs) return std::nullopt;
  return output_value(*outputs, name);
}

// A map has room for one value per cell, so it shows just the last column. Callers must pass at
// least one column and put the one that matters most at the end.
std::string tabulated_body(const std::vector<std::string>& variables, const std::vector<TruthColumn>& columns,
                           bool ringed, uint64_t ring_row, std::string_view note) {
  if (variables.size() <= kMaxTableVariables) return plot_truth_rows(variables, columns, ringed, ring_row, note);
  return plot_karnaugh_map(variables, columns.back().cells, ringed, ring_row, note);
}

// ---------------------------------------------------------------------------
// Assignment path

bool written_true(std::string_view text, const AssignmentEntry& e) {
  std::string low = text_lower(text.substr(e.value_start, e.value_end - e.value_start));
  // Any other spelling counts as false, so the ringed row is defined for whatever value the entry
  // holds.
  return low == "true" || low == "t" || low == "1";
}

// Row r is the assignment whose bits, first entry most significant, spell r. `out` must have a
// truth value, as value_output guarantees; the caption and the user's own cell are taken from it.
std::optional<PaintedFigure> assignment_table(FigureBudget& budget, const FigureContext& ctx, const TextValue& input,
                                              const std::vector<AssignmentEntry>& entries, const FigureOutput& out) {
  size_t k = entries.size();
  uint64_t rows = row_count(k);
  // The user's own row is already answered in ctx.outputs, so rows - 1 runs are enough: two
  // variables need 3 runs for 4 rows.
  if (fig_budget_runs_left(budget) + 1 < rows) return std::nullopt;
  uint64_t user = 0;
  // Shifts the entries in from the left. For 'p = 1, q = 0' user goes 0, 1, 2, so row 2 (binary
  // 10) is the one that gets ringed.
  for (const AssignmentEntry& e : entries) user = (user << 1) | (written_true(input.text, e) ? 1 : 0);
  TruthColumn column{out.name, {}};
  for (uint64_t r = 0; r < rows; ++r) {
    // Reuses the entered request's answer instead of paying for a run that would repeat it. The
    // cell is still pushed in its turn, since a cell's position is its row number.
    if (r == user) {
      column.cells.push_back(cell_of(truth_value(out.value)));
      continue;
    }
    std::string text = fig_rewrite_assignment(input.text, entries, fig_row_bits(k, r));
    column.cells.push_back(cell_of(run_value(budget, fig_inputs_with_text(ctx.inputs, input.name, text), out.name)));
  }
  // The user's cell is present in any case, so this asks for at least one recomputed value beside
  // it.
  if (present_cells(column.cells) < kMinFilledCells) return std::nullopt;

  std::vector<std::string> variables;
  for (const AssignmentEntry& e : entries) variables.push_back(e.name);
  std::string names = join_texts(variables, ", ");
  std::string rows_text = std::to_string(rows);
  auto own = truth_value(out.value);
  std::string title = "Truth table: " + out.name + " for every value of " + fig_truncate(names, kAssignmentTitleChars);
  std::string caption =
      fig_capitalize(fig_strip_paren_suffix(fig_entry_title(ctx.outputs, out.name))) + " for each of the " + rows_text +
      " assignments of 0 and 1 to " + names + (k > kMaxTableVariables ? " (cells ordered as a Karnaugh map)" : "") +
      ", each computed with that assignment as " + input.name + " and your other inputs as entered; " +
      std::to_string(nonzero_cells(column.cells)) + " of " + rows_text + " give a nonzero value. " +
      (k > kMaxTableVariables ? "Ringed cell" : "Ringed row") + ": your " + input.name + " (" +
      fig_truncate(input.text, kAssignmentTextChars) + ") gives " + out.name + " = " + (own ? fig_sig4(*own) : "") +
      ".";
  std::string body = tabulated_body(variables, {column}, true, user, ctx.answer);
  return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
}

// ---------------------------------------------------------------------------
// Formula path

std::vector<FormulaInput> formula_inputs(const std::vector<TextValue>& texts) {
  std::vector<FormulaInput> out;
  for (const TextValue& t : texts) {
    // Formula inputs beyond the third are not substituted; they keep their entered text in every
    // run.
    if (out.size() == kMaxFormulaInputs) break;
    if (auto reading = fig_read_formula(t.text)) out.push_back({t.name, t.text, std::move(reading->occurrences)});
  }
  return out;
}

// The variables of all formulas in one list, sorted and without repeats. Formulas over q, p and
// over p, r give p, q, r, and that order fixes which bit of a row number belongs to which
// variable.
std::vector<std::string> formula_variables(const std::vector<FormulaInput>& formulas) {
  std::vector<std::string> names;
  for (const FormulaInput& f : formulas) {
    for (const FormulaOccurrence& o : f.occurrences) names.push_back(o.name);
  }
  std::sort(names.begin(), names.end());
  // unique drops only neighbouring repeats, so it depends on the sort just before it.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// Gives every listed formula input the same text and leaves the other inputs as entered. It works
// on a copy, so ctx.inputs stays intact for later rows.
std::vector<NamedInput> fig_replace_formulas(const std::vector<NamedInput>& inputs,
                                             const std::vector<FormulaInput>& formulas, std::string_view text) {
  std::vector<NamedInput> out = inputs;
  for (const FormulaInput& f : formulas) out = fig_inputs_with_text(out, f.name, text);
  return out;
}

std::optional<double> fig_formula_trial(FigureBudget& budget, const FigureContext& ctx,
                                        const std::vector<FormulaInput>& formulas, std::string_view text,
                                        std::string_view output) {
  return run_value(budget, fig_replace_formulas(ctx.inputs, formulas, text), output);
}

// Replaces the variables of one formula by the truth words of one row. `bits` must be parallel to
// `variables`, as both are used to look up a name.
std::string substituted(const FormulaInput& f, const std::vector<std::string>& variables,
                        const std::vector<uint8_t>& bits, const TruthWords& words) {
  return fig_substitute_formula(
      f.text, f.occurrences, [&](std::string_view name) { return fig_variable_bit(variables, bits, name); }, words.yes,
      words.no);
}

// Filled in order by formula_table: output, formulas, variables and rows, then words and reference
// from a trial run, then base. The column builders need all of it, and `formulas` must not change
// while pointers from influential_inputs are in use.
struct FormulaPlan {
  std::vector<FormulaInput> formulas;
  std::vector<std::string> variables;
  uint64_t rows = 0;
  TruthWords words;
  // The output's value when every formula is true; formula columns are read off by comparing with
  // it.
  double reference = 0;
  // The entered inputs with every formula replaced by the true word, so that one formula can be
  // changed on its own.
  std::vector<NamedInput> base;
  std::string output;
};

// Finds the formulas whose truth shows in the output: all are held true and one at a time is made
// false. If the answer stays at the reference, or none comes back, that formula gets no column.
std::vector<const FormulaInput*> influential_inputs(FigureBudget& budget, const FormulaPlan& p) {
  std::vector<const FormulaInput*> out;
  for (const FormulaInput& f : p.formulas) {
    uint64_t left = fig_budget_runs_left(budget);
    uint64_t spare = left > 0 ? left - 1 : 0;
    // Tests a formula only if the budget covers this probe, the columns already granted, one for
    // this formula and the answer column. With 4 rows and none granted that is 1 + 2 * 4 = 9 runs;
    // with one granted, 13.
    if ((out.size() + 2) * p.rows > spare) continue;
    auto value = run_value(budget, fig_inputs_with_text(p.base, f.name, p.words.no), p.output);
    if (value && *value != p.reference) out.push_back(&f);
  }
  return out;
}

// Works out a formula's own truth value from the capability's answers, without evaluating the
// formula here. The others are held true, so the output equals the reference when this one is
// true. It is meaningful just for formulas that passed influential_inputs.
TruthColumn formula_column(FigureBudget& budget, const FormulaPlan& p, const FormulaInput& f) {
  TruthColumn column{f.name, {}};
  for (uint64_t r = 0; r < p.rows; ++r) {
    std::string text = substituted(f, p.variables, fig_row_bits(p.variables.size(), r), p.words);
    auto value = run_value(budget, fig_inputs_with_text(p.base, f.name, text), p.output);
    // Compares with the reference instead of copying the answer: if all formulas true gives 0, a
    // run giving 0 marks this formula true and a run giving 1 marks it false.
    column.cells.push_back(value ? TruthCell{true, *value == p.reference ? 1.0 : 0.0} : TruthCell{});
  }
  return column;
}

// Unlike formula_column, this substitutes the same row into all formulas at once, starting from
// the entered inputs, and stores the output as it comes.
TruthColumn answer_column(FigureBudget& budget, const FigureContext& ctx, const FormulaPlan& p) {
  TruthColumn column{p.output, {}};
  for (uint64_t r = 0; r < p.rows; ++r) {
    std::vector<uint8_t> bits = fig_row_bits(p.variables.size(), r);
    std::vector<NamedInput> inputs = ctx.inputs;
    for (const FormulaInput& f : p.formulas)
      inputs = fig_inputs_with_text(inputs, f.name, substituted(f, p.variables, bits, p.words));
    column.cells.push_back(cell_of(run_value(budget, inputs, p.output)));
  }
  return column;
}

struct Ring {
  std::string output;
  uint64_t row = 0;
};

// An output that gives some of the variables truth values, read as a row.
std::optional<Ring> ring_of(const FigureContext& ctx, const std::vector<std::string>& variables) {
  for (const FigureOutput& o : ctx.outputs) {
    if (!o.value.is_object()) continue;
    const auto& members = o.value.members();
    // An empty object names no row, and one with more members than there are variables must hold a
    // name outside them.
    if (members.empty() || members.size() > variables.size()) continue;
    // One unknown name or one value without a truth reading rules the output out. This check is
    // also what allows the unguarded dereference of truth_value below.
    bool usable = std::all_of(members.begin(), members.end(), [&](const auto& m) {
      return std::find(variables.begin(), variables.end(), m.first) != variables.end() && truth_value(m.second);
    });
    if (!usable) continue;
    uint64_t row = 0;
    for (const std::string& v : variables) {
      const Json* member = o.value.find(v);
      // A variable the output leaves out is read as 0. Over p, q, r, the object p = true, r = 1
      // gives the bits 1, 0, 1 and thus row 5.
      bool on = member && *truth_value(*member) != 0;
      row = (row << 1) | (on ? 1 : 0);
    }
    return Ring{o.name, row};
  }
  return std::nullopt;
}

std::vector<std::string> fig_assignment_texts(const std::vector<std::string>& variables, uint64_t row) {
  std::vector<uint8_t> bits = fig_row_bits(variables.size(), row);
  std::vector<std::string> out;
  for (size_t i = 0; i < variables.size(); ++i) out.push_back(variables[i] + " = " + std::to_string(bits[i]));
  return out;
}

std::vector<std::string> fig_formula_names(const std::vector<FormulaInput>& formulas) {
  std::vector<std::string> names;
  for (const FormulaInput& f : formulas) names.push_back(f.name);
  return names;
}

std::vector<std::string> fig_column_names_except(const std::vector<TruthColumn>& columns, std::string_view name) {
  std::vector<std::string> names;
  for (const TruthColumn& c : columns) {
    if (c.name != name) names.push_back(c.name);
  }
  return names;
}

// The count in the sentence is of the last column, so the order in which formula_table pushes
// columns matters here too.
std::string column_sentence(const FormulaPlan& p, const std::vector<TruthColumn>& columns, std::string_view t2) {
  std::vector<std::string> others = fig_column_names_except(columns, p.output);
  const std::string& last = columns.back().name;
  std::string rows = std::to_string(p.rows);
  std::string made_true = std::to_string(nonzero_cells(columns.back().cells));
  // Holds when a single formula's column stands alone; its values are then described as the
  // formula's, not as the answer.
  if (others.size() == 1 && last != p.output) {
    return "Column " + others.front() + ": the formula's value in that row; " + made_true + " of " + rows +
           " rows make it true.";
  }
  std::string sentence;
  // A map draws the last column alone, so the formula columns are mentioned only for a table.
  if (!others.empty() && p.variables.size() <= kMaxTableVariables) {
    sentence = "Columns " + join_texts(others, ", ") + ": each formula's value in that row; ";
  }
  return sentence + "column " + p.output + " (" + fig_lowercase_start(t2) +
         "): the answer for that row's values alone; " + made_true + " of " + rows + " rows give true.";
}

PaintedFigure formula_figure(const FigureContext& ctx, const FormulaPlan& p, const std::vector<TruthColumn>& columns,
                             const std::optional<Ring>& ring) {
  std::string names = join_texts(fig_formula_names(p.formulas), " and ");
  std::string variables = join_texts(p.variables, ", ");
  bool map = p.variables.size() > kMaxTableVariables;
  std::string title = "Truth table of " + fig_truncate(names, kFormulaTitleChars) + " over " +
                      fig_truncate(variables, kFormulaTitleChars);
  std::string caption = "Every assignment of true (1) and false (0) to " + variables + " (" + std::to_string(p.rows) +
                        (map ? " cells, ordered as a Karnaugh map" : " rows") +
                        "), each computed with the variables of " + names + " replaced by those values. " +
                        column_sentence(p, columns, fig_entry_title(ctx.outputs, p.output));
  if (ring)
    caption +=
        " Ringed: " + ring->output + " (" + join_texts(fig_assignment_texts(p.variables, ring->row), ", ") + ").";
  // Without a ring the row passed is 0, which the drawing routines ignore because `ringed` is
  // false.
  std::string body = tabulated_body(p.variables, columns, ring.has_value(), ring ? ring->row : 0, ctx.answer);
  return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
}

// The truth words the capability reads, with its answer when every formula
// is true: first "1", then "true".
bool choose_words(FigureBudget& budget, const FigureContext& ctx, FormulaPlan& p) {
  for (TruthWords words : {TruthWords{"1", "0"}, TruthWords{"true", "false"}}) {
    // The first pair that yields a value is taken, whatever that value is, and the second pair
    // costs a run only if the first yields none.
    if (auto v = fig_formula_trial(budget, ctx, p.formulas, words.yes, p.output)) {
      p.words = words;
      p.reference = *v;
      return true;
    }
  }
  return false;
}

// Declines before spending any run when there is no boolean output, no formula, more than six
// variables or too small a budget. After that the word trial must succeed, since both kinds of
// column depend on it.
std::optional<PaintedFigure> formula_table(FigureBudget& budget, const FigureContext& ctx,
                                           const std::vector<TextValue>& texts) {
  const FigureOutput* out = boolean_output(ctx);
  if (!out) return std::nullopt;
  FormulaPlan p;
  p.output = out->name;
  p.formulas = formula_inputs(texts);
  if (p.formulas.empty()) return std::nullopt;
  p.variables = formula_variables(p.formulas);
  if (p.variables.size() > kMaxVariables) return std::nullopt;
  p.rows = row_count(p.variables.size());
  // One trial of the truth words plus one run per row of the answer column: three variables need 9
  // runs. Formula columns are extra and are budgeted in influential_inputs.
  if (fig_budget_runs_left(budget) < p.rows + 1) return std::nullopt;
  if (!choose_words(budget, ctx, p)) return std::nullopt;
  p.base = fig_replace_formulas(ctx.inputs, p.formulas, p.words.yes);

  std::vector<TruthColumn> columns;
  for (const FormulaInput* f : influential_inputs(budget, p)) columns.push_back(formula_column(budget, p, *f));
  // A lone formula that influences the output is shown by its own column. Otherwise the answer is
  // added, and it must come last because the map and the caption read columns.back().
  if (!(p.formulas.size() == 1 && columns.size() == 1)) columns.push_back(answer_column(budget, ctx, p));
  // One column with two values is enough; the others may have gaps. With no variables there is a
  // single row, so the figure would be declined here.
  bool filled = std::any_of(columns.begin(), columns.end(),
                            [](const TruthColumn& c) { return present_cells(c.cells) >= kMinFilledCells; });
  if (!filled) return std::nullopt;
  return formula_figure(ctx, p, columns, ring_of(ctx, p.variables));
}

// Escapes the text but not css or font, which must already be fit for an attribute.
void append_text(std::string& body, std::string_view css, double x, double y, const std::string& font,
                 std::string_view text) {
  body += "<text class=\"" + std::string(css) + "\" x=\"" + n1(x) + "\" y=\"" + n1(y) +
          "\" text-anchor=\"middle\" font-size=\"" + font + "\">" + svg_escape(text) + "</text>";
}

std::string_view cell_class(double value) { return value == 0 ? "qop-b4" : "qop-b"; }

}  // namespace

// Plain binary, with no Gray conversion inside: the map passes in numbers it has already
// converted. The value 6 with 3 digits gives 110, and bits above `digits` are dropped.
std::string fig_gray_digits(uint64_t value, size_t digits) {
  std::string out;
  for (size_t i = digits; i-- > 0;) out += (value >> i) & 1 ? '1' : '0';
  return out;
}

std::string plot_truth_rows(const std::vector<std::string>& variables, const std::vector<TruthColumn>& columns,
                            bool ringed, uint64_t ring_row, std::string_view note) {
  size_t n = variables.size();
  uint64_t rows = row_count(n);
  double R = static_cast<double>(rows);
  double C = static_cast<double>(n + columns.size());
  // Two variables make 5 lines, so 300 / 5 = 60 is capped to 24 and top becomes (300 - 120) / 2 +
  // 34 = 124. Four variables make 17 lines of about 17.6 each.
  double h = std::min(300 / (R + 1), 24.0);
  double w = std::min(440 / C, 72.0);
  double top = (300 - h * (R + 1)) / 2 + 34;
  double left = (520 - C * w) / 2;
  std::string font = shortest_fixed(std::min(14.0, std::max(8.0, 0.72 * h)));
  // Estimates how many characters fit the column at 6.8 units each: a width of 72 allows 10. At
  // least 3 are kept however narrow the column is.
  size_t limit = std::max<size_t>(static_cast<size_t>(w / 6.8), 3);

  std::string body;
  plot_top_note(body, note);
  std::vector<std::string> names = variables;
  for (const TruthColumn& c : columns) names.push_back(c.name);
  for (size_t j = 0; j < names.size(); ++j) {
    // The name is shortened before it is escaped; the other way round the cut could fall inside an
    // entity.
    body += "<text class=\"qop-bt\" x=\"" + n1(left + (static_cast<double>(j) + 0.5) * w) + "\" y=\"" +
            n1(top + 0.72 * h) + "\" text-anchor=\"middle\" font-size=\"" + font + "\">" +
            svg_escape(fig_truncate(names[j], limit)) + "</text>";
  }
  double xs = left + static_cast<double>(n) * w;
  body += "<line class=\"qop-g\" x1=\"" + n1(xs) + "\" y1=\"" + n1(top) + "\" x2=\"" + n1(xs) + "\" y2=\"" +
          n1(top + h * (R + 1)) + "\"/><line class=\"qop-g\" x1=\"" + n1(left) + "\" y1=\"" + n1(top + h) + "\" x2=\"" +
          n1(left + C * w) + "\" y2=\"" + n1(top + h) + "\"/>";
  for (uint64_t r = 0; r < rows; ++r) {
    double row_top = top + (static_cast<double>(r) + 1) * h;
    double ty = row_top + 0.72 * h;
    for (size_t j = 0; j < n; ++j) {
      // The leftmost variable is the highest bit: row 2 of two variables prints (2 >> 1) & 1 = 1,
      // then 2 & 1 = 0. This must agree with the numbering used when the cells were filled.
      append_text(body, "qop-t", left + (static_cast<double>(j) + 0.5) * w, ty, font,
                  (r >> (n - 1 - j)) & 1 ? "1" : "0");
    }
    for (size_t c = 0; c < columns.size(); ++c) {
      double x0 = left + static_cast<double>(n + c) * w;
      const std::vector<TruthCell>& cells = columns[c].cells;
      // A column shorter than the table is treated like a cell without a value: a dash and no box.
      if (r >= cells.size() || !cells[r].present) {
        append_text(body, "qop-t", x0 + w / 2, ty, font, "-");
        continue;
      }
      body += "<rect class=\"" + std::string(cell_class(cells[r].value)) + "\" x=\"" + n1(x0 + 3) + "\" y=\"" +
              n1(row_top + 1) + "\" width=\"" + n1(w - 6) + "\" height=\"" + n1(h - 2) + "\"/>";
      append_text(body, "qop-bt", x0 + w / 2, ty, font, fig_sig4(cells[r].value));
    }
    // Added after the row's cells, because SVG paints later elements on top.
    if (ringed && r == ring_row) {
      body += "<rect class=\"qop-k\" x=\"" + n1(left - 2) + "\" y=\"" + n1(row_top) + "\" width=\"" + n1(C * w + 4) +
              "\" height=\"" + n1(h) + "\"/>";
    }
  }
  return body;
}

std::string plot_karnaugh_map(const std::vector<std::string>& variables, const std::vector<TruthCell>& cells,
                              bool ringed, uint64_t ring_row, std::string_view note) {
  size_t n = variables.size();
  // Five variables split into 2 and 3, giving 4 rows by 8 columns; six split into 3 and 3, giving
  // 8 by 8.
  size_t f = n / 2;
  uint64_t rows = row_count(f);
  uint64_t columns = row_count(n - f);
  double R = static_cast<double>(rows);
  double K = static_cast<double>(columns);
  // The cell side is limited by width, height and a cap of 48: a 4 by 8 map gets 380 / 8 = 47.5,
  // an 8 by 8 map 240 / 8 = 30.
  double s = std::min({380 / K, 240 / R, 48.0});
  double font_size = std::min(14.0, std::max(8.0, 0.4 * s));
  std::string font = shortest_fixed(font_size);
  double x0 = (380 - K * s) / 2 + 120;
  double cx = x0 + K * s / 2;
  // Gives 0, 1, 3, 2, 6, 7, 5, 4, ..., where successive numbers differ in one bit, so neighbouring
  // cells differ in one variable.
  auto gray = [](uint64_t i) { return i ^ (i >> 1); };

  std::string body;
  plot_top_note(body, note);
  std::vector<std::string> row_vars(variables.begin(), variables.begin() + static_cast<std::ptrdiff_t>(f));
  std::vector<std::string> column_vars(variables.begin() + static_cast<std::ptrdiff_t>(f), variables.end());
  body += "<text class=\"qop-l\" x=\"" + n1(cx) + "\" y=\"48\" text-anchor=\"middle\">" +
          svg_escape(join_texts(column_vars, " ")) + "</text><text class=\"qop-l\" x=\"" + n1(x0 - 40) + "\" y=\"" +
          n1(68) + "\" text-anchor=\"end\">" + svg_escape(join_texts(row_vars, " ")) + "</text>";
  for (uint64_t i = 0; i < columns; ++i) {
    body += "<text class=\"qop-lt\" x=\"" + n1(x0 + (static_cast<double>(i) + 0.5) * s) + "\" y=\"" + n1(68) +
            "\" text-anchor=\"middle\">" + fig_gray_digits(gray(i), n - f) + "</text>";
  }
  for (uint64_t d = 0; d < rows; ++d) {
    double y = 74 + static_cast<double>(d) * s;
    body += "<text class=\"qop-lt\" x=\"" + n1(x0 - 6) + "\" y=\"" + n1(y + s / 2 + 4) + "\" text-anchor=\"end\">" +
            fig_gray_digits(gray(d), f) + "</text>";
    for (uint64_t j = 0; j < columns; ++j) {
      double x = x0 + static_cast<double>(j) * s;
      // Turns a place on the map back into a row number: with five variables, d = 2 and j = 1 have
      // the codes 11 and 001, so index = (3 << 3) | 1 = 25. Indexing by d and j directly would put
      // values under the wrong labels.
      uint64_t index = (gray(d) << (n - f)) | gray(j);
      // Starts with the quote that closes the class attribute, so both branches below can put
      // their own class name in front.
      std::string box =
          "\" x=\"" + n1(x) + "\" y=\"" + n1(y) + "\" width=\"" + n1(s - 2) + "\" height=\"" + n1(s - 2) + "\"/>";
      if (index < cells.size() && cells[index].present) {
        body += "<rect class=\"" + std::string(cell_class(cells[index].value)) + box;
        append_text(body, "qop-bt", x + s / 2 - 1, y + s / 2 + 0.35 * font_size, font, fig_sig4(cells[index].value));
      } else {
        body += "<rect class=\"qop-f" + box;
      }
      if (ringed && index == ring_row) {
        // Leaves 2 units round the cell on every side, as the cell itself is s - 2 wide.
        body += "<rect class=\"qop-k\" x=\"" + n1(x - 2) + "\" y=\"" + n1(y - 2) + "\" width=\"" + n1(s + 2) +
                "\" height=\"" + n1(s + 2) + "\"/>";
      }
    }
  }
  return body;
}

std::optional<PaintedFigure> plot_truth_table(FigureBudget& budget, const FigureContext& ctx) {
  std::vector<TextValue> texts = text_values(ctx);
  if (ctx.outputs.empty()) return std::nullopt;
  const FigureOutput* out = value_output(ctx);
  if (!out) return std::nullopt;
  for (const TextValue& t : texts) {
    // The first text that reads as an assignment settles the matter: if its table is declined,
    // neither a later text nor the formula path is tried.
    if (auto entries = fig_parse_assignment(t.text)) return assignment_table(budget, ctx, t, *entries, *out);
  }
  return formula_table(budget, ctx, texts);
}

}  // namespace qo
