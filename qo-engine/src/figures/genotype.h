// Genotype charts: for a capability that takes at least two genotypes in
// letter notation (one letter pair per gene, AaBb) over the same genes, a bar
// chart of the plotted entry for the three genotypes of each gene of the last
// genotype input, and a 3 x 3 heat map over the first gene of the first two.
//
// Recomputes through the plan's one FigureBudget, one gene changed at a
// time; the entered genotype reuses the base outputs. Nothing fails: a figure
// with too few values is left out.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qo/figures/budget.h"
#include "qo/figures/data.h"
#include "qo/figures/svg.h"

namespace qo {

using Gene = std::pair<char, char>;  // the gene's two letters as written

struct GenotypeInput {
  std::string name;
  std::string text;  // trimmed, case kept
  std::vector<Gene> genes;
};

// The genotype inputs of the request, in request order.
std::vector<GenotypeInput> fig_genotype_inputs(const FigureContext& ctx);
// The first letter of every gene, lower-cased: AaBb and aabB give "ab".
std::string fig_gene_letters(const std::vector<Gene>& genes);
// Homozygous dominant, mixed (as written unless both letters are the same),
// homozygous recessive.
std::array<std::string, 3> fig_gene_genotypes(char c1, char c2);
std::string fig_genotype_with_gene(const std::vector<Gene>& genes, size_t i, std::string_view replacement);

// The bar chart and the grid, in this order, each only when it has values.
std::vector<PaintedFigure> plot_genotypes(FigureBudget& budget, const FigureContext& ctx);

}  // namespace qo
