// Genotype charts.
#include "qo/base/ascii.h"
#include "figures/genotype.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "figures/figure_text.h"
#include "figures/grid.h"
#include "figures/inputs.h"
#include "figures/plot.h"
#include "qo/base/text.h"

namespace qo {

namespace {

constexpr size_t kMinLetters = 2;
// Sixteen letters are eight genes, which bounds the bar chart at 24 bars.
constexpr size_t kMaxLetters = 16;
constexpr size_t kMinBarValues = 2;
// The grid has nine cells and the entered pair of genotypes fills one from the base outputs, so
// eight are left to compute.
constexpr uint64_t kGridRuns = 8;
constexpr size_t kMinGridCells = 4;
constexpr size_t kBarTitleChars = 50;
constexpr size_t kGridTitleChars = 40;

std::string gene_text(const Gene& g) { return std::string{g.first, g.second}; }

// The genes of a genotype text, or none when it is not one. Every character
// must be an ASCII letter, so a byte walk sees every character whole.
std::optional<std::vector<Gene>> genes_of(std::string_view text) {
  // Splits the text into pairs and refuses all of it if one pair is wrong. "AaBb" gives two genes;
  // "Aab" fails on its odd length and "AB" because its letters differ beyond case.
  if (text.size() < kMinLetters || text.size() > kMaxLetters || text.size() % 2 != 0) return std::nullopt;
  std::vector<Gene> genes;
  for (size_t i = 0; i < text.size(); i += 2) {
    char a = text[i];
    char b = text[i + 1];
    if (!is_ascii_letter(a) || !is_ascii_letter(b) || ascii_lower(a) != ascii_lower(b)) return std::nullopt;
    genes.push_back({a, b});
  }
  return genes;
}

// What both figures say about the plotted entry.
struct EntryTexts {
  OutputKey key;
  std::optional<double> base;
  std::string axis;
  std::string label;
  std::string lead;
  std::string entry;
  std::string value;
};

// Needs a non-empty ctx.series, which plot_genotypes checks before the call. When the plotted
// entry has no number, base stays empty and the value text is blank.
EntryTexts entry_texts(const FigureContext& ctx) {
  EntryTexts t;
  t.key = ctx.series.front();
  t.base = fig_entry_number(ctx.outputs, t.key);
  t.axis = fig_axis_title(ctx.outputs, t.key);
  t.label = fig_strip_paren_suffix(t.axis);
  t.lead = fig_lowercase_start(t.label);
  t.entry = fig_entry_label(t.key);
  t.value = t.base ? fig_sig4(*t.base) : "";
  return t;
}

// Gives nothing both when the run has no outputs and when the entry in them is not a number; the
// callers treat the two alike, as a missing value.
std::optional<double> run_entry(FigureBudget& budget, const std::vector<NamedInput>& inputs, const OutputKey& key) {
  auto outputs = fig_budget_outputs(budget, inputs);
  if (!outputs) return std::nullopt;
  return fig_entry_number(*outputs, key);
}

std::optional<PaintedFigure> bar_chart(FigureBudget& budget, const FigureContext& ctx, const GenotypeInput& t,
                                       const EntryTexts& e) {
  // The entered genotype is exactly one of the three for each gene, so two remain to be computed:
  // three genes need 6 runs for 9 bars. Checking this first avoids spending runs on a chart that
  // could not be completed.
  if (fig_budget_runs_left(budget) < 2 * t.genes.size()) return std::nullopt;
  std::vector<std::string> labels;
  BarSeries series;
  std::vector<size_t> highlights;
  for (size_t i = 0; i < t.genes.size(); ++i) {
    std::string entered = gene_text(t.genes[i]);
    for (const std::string& g : fig_gene_genotypes(t.genes[i].first, t.genes[i].second)) {
      labels.push_back(g);
      if (g == entered) {
        // Recorded before the push, so the current size is the position of the bar about to be
        // added. Every gene contributes one highlighted bar.
        highlights.push_back(series.values.size());
        series.values.push_back(e.base);
        continue;
      }
      auto inputs = fig_inputs_with_text(ctx.inputs, t.name, fig_genotype_with_gene(t.genes, i, g));
      // A failed run still adds an empty value. Skipping it would shift the later values under the
      // wrong labels.
      series.values.push_back(run_entry(budget, inputs, e.key));
    }
  }
  // Empty values do not count. When the entered genotype has a number, one successful run is
  // enough to reach two, even if the chart has a single gene.
  if (std::count_if(series.values.begin(), series.values.end(), [](const auto& v) { return v.has_value(); }) <
      static_cast<std::ptrdiff_t>(kMinBarValues))
    return std::nullopt;
  std::string body = plot_bars(labels, {series}, highlights, "Genotype of one gene of " + t.name, e.axis, ctx.answer);
  std::string title =
      fig_truncate(fig_capitalize(e.label), kBarTitleChars) + " for each genotype of each gene of " + t.name;
  std::string caption = "Each bar: " + e.lead + " with one gene of " + t.name +
                        " changed to the genotype under it, every other gene and input as you entered them. "
                        "Highlighted: your " +
                        t.name + " = " + t.text + ", which gives " + e.entry + " = " + e.value + ".";
  return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
}

std::optional<PaintedFigure> grid(FigureBudget& budget, const FigureContext& ctx, const GenotypeInput& a,
                                  const GenotypeInput& b, const EntryTexts& e) {
  if (fig_budget_runs_left(budget) < kGridRuns) return std::nullopt;
  auto rows = fig_gene_genotypes(a.genes[0].first, a.genes[0].second);
  auto columns = fig_gene_genotypes(b.genes[0].first, b.genes[0].second);
  std::string a_entered = gene_text(a.genes[0]);
  std::string b_entered = gene_text(b.genes[0]);
  // Cells without a value stay NaN, which append_cell draws as a plain box without number or
  // shade.
  double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::vector<double>> table(3, std::vector<double>(3, nan));
  size_t finite = 0;
  for (size_t r = 0; r < 3; ++r) {
    for (size_t c = 0; c < 3; ++c) {
      std::optional<double> value;
      // Both genes must be the entered ones for the base value to apply, which holds for one cell
      // of the nine.
      if (rows[r] == a_entered && columns[c] == b_entered) {
        value = e.base;
      } else {
        auto inputs = fig_inputs_with_text(ctx.inputs, a.name, fig_genotype_with_gene(a.genes, 0, rows[r]));
        // Starts from the inputs changed on the line above, not from ctx.inputs, so that both
        // replacements reach the run.
        inputs = fig_inputs_with_text(inputs, b.name, fig_genotype_with_gene(b.genes, 0, columns[c]));
        value = run_entry(budget, inputs, e.key);
      }
      if (!value) continue;
      table[r][c] = *value;
      ++finite;
    }
  }
  // With fewer than four of the nine cells filled, the map is dropped, although its runs are
  // already spent.
  if (finite < kMinGridCells) return std::nullopt;
  std::vector<std::string> row_labels;
  std::vector<std::string> column_labels;
  for (size_t i = 0; i < 3; ++i) {
    row_labels.push_back(a.name + " " + rows[i]);
    column_labels.push_back(b.name + " " + columns[i]);
  }
  std::string body = plot_heat_map(table, row_labels, column_labels, ctx.answer);
  std::string title = fig_truncate(fig_capitalize(e.label), kGridTitleChars) +
                      " for every genotype of the first gene of " + a.name + " and " + b.name;
  std::string caption = "Each cell: " + e.lead + " with the first gene of " + a.name + " (row) and of " + b.name +
                        " (column) as labelled, every other gene and input as you entered them (your " + a.name +
                        " = " + a.text + ", " + b.name + " = " + b.text + "; " + e.entry + " = " + e.value + ").";
  return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
}

}  // namespace

std::vector<GenotypeInput> fig_genotype_inputs(const FigureContext& ctx) {
  std::vector<GenotypeInput> found;
  for (const NamedInput& input : ctx.inputs) {
    const InputDecl* decl = fig_find_decl(ctx.input_specs, input.name);
    // An input counts only if it is declared, has a short text value and is declared as text. The
    // others are passed over without ending the search.
    if (!decl) continue;
    auto text = fig_value_short_text(input.value);
    if (!text || decl->type != "text") continue;
    // Trimmed before parsing, since a surrounding blank would make genes_of refuse the text. The
    // trimmed form is also what the captions quote.
    std::string trimmed(text_trim(*text));
    auto genes = genes_of(trimmed);
    if (genes) found.push_back({input.name, std::move(trimmed), std::move(*genes)});
  }
  return found;
}

// One letter per gene is enough because genes_of accepts a pair only when both letters are the
// same apart from case.
std::string fig_gene_letters(const std::vector<Gene>& genes) {
  std::string letters;
  for (const Gene& g : genes) letters += ascii_lower(g.first);
  return letters;
}

// Upper and lower come from c1 alone, so c2 must be the same letter apart from case. The pair a, A
// gives AA, aA, aa, and the pair a, a gives AA, Aa, aa. Keeping the written order in the middle
// lets the callers find the entered genotype by comparing texts.
std::array<std::string, 3> fig_gene_genotypes(char c1, char c2) {
  char upper = ascii_upper(c1);
  char lower = ascii_lower(c1);
  std::string mixed = c1 == c2 ? std::string{upper, lower} : std::string{c1, c2};
  return {std::string{upper, upper}, mixed, std::string{lower, lower}};
}

// Rebuilds the whole text with gene i replaced: AaBb with i = 1 and "bb" gives "Aabb". An i past
// the last gene replaces nothing.
std::string fig_genotype_with_gene(const std::vector<Gene>& genes, size_t i, std::string_view replacement) {
  std::string out;
  for (size_t k = 0; k < genes.size(); ++k) out += k == i ? std::string(replacement) : gene_text(genes[k]);
  return out;
}

std::vector<PaintedFigure> plot_genotypes(FigureBudget& budget, const FigureContext& ctx) {
  if (ctx.series.empty()) return {};
  std::vector<GenotypeInput> inputs = fig_genotype_inputs(ctx);
  if (inputs.size() < 2) return {};
  std::string letters = fig_gene_letters(inputs.front().genes);
  // Every genotype input must cover the same genes in the same order, including inputs that are
  // not drawn. AaBb beside BbAa gives "ab" and "ba", so there are no figures.
  for (const GenotypeInput& g : inputs) {
    if (fig_gene_letters(g.genes) != letters) return {};
  }
  EntryTexts e = entry_texts(ctx);
  std::vector<PaintedFigure> figures;
  // Both figures draw on one budget and the bar chart goes first, so the grid checks what is left
  // after it. Either can be missing without stopping the other.
  if (auto bars = bar_chart(budget, ctx, inputs.back(), e)) figures.push_back(std::move(*bars));
  if (auto table = grid(budget, ctx, inputs[0], inputs[1], e)) figures.push_back(std::move(*table));
  return figures;
}

}  // namespace qo
