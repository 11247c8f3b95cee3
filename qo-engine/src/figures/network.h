// The network drawing: the graph of an edge list (an input of type "edges"
// or an output whose name contains "edge") as labelled discs joined by
// straight lines, weights written on the edges, the nodes placed evenly on a
// circle or at coordinates another input gives. Nodes the answer names are
// filled, nodes the other inputs name are ringed, and one number per node
// from an output is written under each node.
//
// Reads only the planner's working record; never recomputes and never fails:
// a graph that cannot be drawn gives no figure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qo/figures/data.h"
#include "qo/figures/svg.h"

namespace qo {

struct GraphEdge {
  std::string from;
  std::string to;
  std::optional<double> weight;
};

std::optional<PaintedFigure> plot_network(const FigureContext& ctx);

// The pieces of a text between ",", ";" and blanks, each trimmed of white
// space, empty pieces skipped.
std::vector<std::string> fig_split_pieces(std::string_view text);

}  // namespace qo
