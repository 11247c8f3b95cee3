// The network drawing.
#include "qo/base/ascii.h"
#include "figures/network.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "figures/figure_text.h"
#include "figures/plot.h"
#include "figures/points.h"
#include "pack/coerce.h"
#include "qo/base/num.h"
#include "qo/base/text.h"

namespace qo {

namespace {

// The limit works in two ways. output_edges reads at most this many items from one list, while
// graph_edges tests the total, so an input with 61 edges gives no figure, and neither do two
// outputs of 40 edges each.
constexpr size_t kMaxEdges = 60;
constexpr size_t kMaxNodes = 32;
// Compared with the number of edges, not of weights: 31 edges get no weight labels even if only
// one of them has a weight.
constexpr size_t kMaxWeightLabels = 30;
constexpr size_t kMaxNamingItems = 64;
constexpr size_t kLargeGraphNodes = 16;
constexpr size_t kNodeLabelChars = 4;
// Centre and half-axes of an ellipse in drawing units: node centres fall between x 163.75 and
// 436.25 and between y 56 and 274.
constexpr double kCircleX = 300;
constexpr double kCircleY = 165;
constexpr double kCircleAcross = 136.25;
constexpr double kCircleDown = 109;

struct EdgeSource {
  std::vector<GraphEdge> edges;
  std::string name;
  bool is_output = false;
};

struct XY {
  double x = 0;
  double y = 0;
};

// texts runs parallel to the node list, and append_nodes reads texts[i] without a bounds check. It
// must therefore hold one entry per node, which is why read_answer_marks offers only arrays of
// exactly that length.
struct NodeValues {
  std::string output;
  std::vector<std::string> texts;
};

// Outputs set filled and values, inputs set ringed. The three are independent, so one node can be
// filled, ringed and have a value under it.
struct Marks {
  std::vector<std::string> filled;
  std::vector<std::string> ringed;
  std::optional<NodeValues> values;
};

bool contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Keeps the order of first appearance, which fixes the node order and the order of names in the
// caption.
void add_unique(std::vector<std::string>& list, const std::string& name) {
  if (!contains(list, name)) list.push_back(name);
}

// An undeclared input, a declared type other than the one asked for and a value that does not
// coerce all give nullopt, so callers simply move on to the next input.
std::optional<CoercedInput> coerced(const FigureContext& ctx, const NamedInput& input, std::string_view type) {
  const InputDecl* decl = fig_find_decl(ctx.input_specs, input.name);
  if (!decl || decl->type != type) return std::nullopt;
  auto value = coerce_input(decl->spec, input.value);
  if (!value) return std::nullopt;
  return std::move(*value);
}

// The first edges input that reads as an edge list; found even when empty.
std::optional<EdgeSource> input_edges(const FigureContext& ctx) {
  for (const NamedInput& input : ctx.inputs) {
    // The pointer taken on the next line points into this value, so the value has to outlive the
    // loop that copies the edges.
    auto value = coerced(ctx, input, "edges");
    const auto* edges = value ? std::get_if<std::vector<InputEdge>>(&*value) : nullptr;
    if (!edges) continue;
    EdgeSource source{{}, input.name, false};
    for (const InputEdge& e : *edges) source.edges.push_back({e.u, e.v, e.weight});
    return source;
  }
  return std::nullopt;
}

std::string end_name(const Json& item) { return item.is_string() ? item.text() : json_write(item); }

// Every output naming edges adds its first 60 items; an item that is not a
// pair makes the whole graph unreadable.
std::optional<EdgeSource> output_edges(const FigureContext& ctx) {
  EdgeSource source{{}, "", true};
  for (const FigureOutput& o : ctx.outputs) {
    // A substring test on the name: "tree_edges" and "edge_count" both match, but the second is
    // passed over when its value is a plain number.
    if (o.name.find("edge") == std::string::npos || !o.value.is_array()) continue;
    const auto& items = o.value.items();
    for (size_t i = 0; i < items.size() && i < kMaxEdges; ++i) {
      // Only the first two elements count, so [1, 2, 5] is read as an edge from 1 to 2 without a
      // weight. A shorter item also discards the edges already collected from earlier outputs.
      if (!items[i].is_array() || items[i].items().size() < 2) return std::nullopt;
      source.edges.push_back({end_name(items[i].items()[0]), end_name(items[i].items()[1]), std::nullopt});
    }
    source.name = o.name;
  }
  return source;
}

std::optional<EdgeSource> graph_edges(const FigureContext& ctx) {
  std::optional<EdgeSource> source = input_edges(ctx);
  // An edges input that reads as an empty list falls through to the outputs just as a missing one
  // does.
  if (!source || source->edges.empty()) source = output_edges(ctx);
  if (!source || source->edges.empty() || source->edges.size() > kMaxEdges) return std::nullopt;
  return source;
}

// Nodes are numbered by first appearance: edges A-B and C-A give A, B, C. The positions and the
// value texts use this same index, so the list must not be reordered later.
std::vector<std::string> node_names(const std::vector<GraphEdge>& edges) {
  std::vector<std::string> nodes;
  for (const GraphEdge& e : edges) {
    add_unique(nodes, e.from);
    add_unique(nodes, e.to);
  }
  return nodes;
}

// A node name that reads as a row number: digits with an optional "+".
std::optional<size_t> row_number(std::string_view name) {
  if (name.starts_with("+")) name.remove_prefix(1);
  // A lone "+" ends up here and is not a number.
  if (name.empty()) return std::nullopt;
  size_t k = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
    size_t digit = static_cast<size_t>(c - '0');
    // Tested before multiplying, so k never wraps round. A number too large for size_t becomes
    // SIZE_MAX, which the caller's range check then turns down like any other missing row.
    if (k > (SIZE_MAX - digit) / 10) return SIZE_MAX;
    k = k * 10 + digit;
  }
  return k;
}

// The coordinates of the last two-column matrix input with a row for every
// node named by its row number.
std::optional<std::vector<XY>> given_coordinates(const FigureContext& ctx, const std::vector<std::string>& nodes) {
  std::optional<std::vector<XY>> found;
  for (const NamedInput& input : ctx.inputs) {
    auto value = coerced(ctx, input, "matrix");
    const auto* rows = value ? std::get_if<std::vector<std::vector<double>>>(&*value) : nullptr;
    if (!rows || rows->empty() || rows->front().size() != 2) continue;
    std::vector<XY> at;
    for (const std::string& name : nodes) {
      auto k = row_number(name);
      // Stopping early leaves fewer points than nodes, and the size test below then rejects this
      // matrix. Row numbers count from 0: nodes 1, 2 and 3 with a three-row matrix fail at 3,
      // since the last row is 2.
      if (!k || *k >= rows->size()) break;
      at.push_back({(*rows)[*k][0], (*rows)[*k][1]});
    }
    if (at.size() == nodes.size()) found = std::move(at);
  }
  return found;
}

std::vector<XY> circle_positions(size_t n) {
  std::vector<XY> at;
  for (size_t i = 0; i < n; ++i) {
    // Starting at minus a quarter turn puts the first node at the top, and because y grows
    // downwards in SVG the rest follow clockwise. Four nodes land at (300, 56), (436.25, 165),
    // (300, 274) and (163.75, 165).
    double theta = static_cast<double>(i) * 2 * std::numbers::pi / static_cast<double>(n) - std::numbers::pi / 2;
    at.push_back({kCircleX + kCircleAcross * std::cos(theta), kCircleY + kCircleDown * std::sin(theta)});
  }
  return at;
}

std::vector<XY> scaled_positions(const std::vector<XY>& given) {
  std::vector<double> xs;
  std::vector<double> ys;
  for (const XY& p : given) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  // The axes are built from all the points together, so every node is placed on one common scale,
  // and the result keeps the order of the input.
  PlaneAxes axes = fig_plane_axes(xs, ys);
  std::vector<XY> at;
  for (const XY& p : given) at.push_back({plot_coord(axes.x, p.x), plot_coord(axes.y, p.y)});
  return at;
}

// The decimal text of a JSON number written as a whole number within the
// signed 64-bit range.
std::optional<std::string> whole_number_text(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  std::string_view text = value.text();
  std::string_view digits = text.starts_with("-") ? text.substr(1) : text;
  // The test is on the written form, so 3.0 and 1e3 are refused although their values are whole.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_ascii_digit)) return std::nullopt;
  // Accumulated negatively so that the smallest 64-bit integer fits too.
  int64_t n = 0;
  for (char c : digits) {
    int64_t digit = c - '0';
    // True when n * 10 - digit would fall below INT64_MIN. With n at -922337203685477580, a
    // further 8 gives exactly the minimum and passes, while a 9 is refused.
    if (n < (INT64_MIN + digit) / 10) return std::nullopt;
    n = n * 10 - digit;
  }
  if (!text.starts_with("-")) {
    // 9223372036854775808 without a sign gets this far but has no positive 64-bit form, and
    // negating it would overflow.
    if (n == INT64_MIN) return std::nullopt;
    n = -n;
  }
  return i64_to_text(n);
}

// Lets a number name a node: 3 matches the node "3", while 3.5 or true names nothing.
std::optional<std::string> naming_text(const Json& item) {
  if (item.is_string()) return item.text();
  return whole_number_text(item);
}

// Asked only for single values. An output "best_node" of 3 fills node 3, but an output "total" of
// 3 does not, though the number is the same.
bool names_node_output(std::string_view name) {
  for (std::string_view word : {"best", "most", "node", "nearest", "farthest"}) {
    if (name.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// One number per node, unless the items merely name the nodes.
void take_node_values(const FigureOutput& o, const std::vector<std::string>& nodes, Marks& marks) {
  const auto& items = o.value.items();
  // The first output that supplies values wins, as only one text fits under each node.
  if (marks.values) return;
  auto numbers = fig_numbers_of(items);
  if (!numbers) return;
  // With nodes 0, 1 and 2, the list [2, 0, 1] is an ordering of the nodes and is not written as
  // values, whereas [0.5, 1, 2] is, since 0.5 names no node.
  bool all_names = std::all_of(items.begin(), items.end(), [&](const Json& item) {
    auto text = naming_text(item);
    return text && contains(nodes, *text);
  });
  if (all_names) return;
  NodeValues values{o.name, {}};
  for (double x : *numbers) values.texts.push_back(format_sig(x, 3));
  marks.values = std::move(values);
}

void mark_named_nodes(const FigureOutput& o, const std::vector<std::string>& nodes, Marks& marks) {
  std::vector<std::string> named;
  for (const Json& item : o.value.items()) {
    auto text = naming_text(item);
    // One item that names no node drops the whole list. Names are gathered first and added only
    // after the loop, so a rejected list leaves no partial marks behind.
    if (!text || !contains(nodes, *text)) return;
    named.push_back(*text);
  }
  for (const std::string& name : named) add_unique(marks.filled, name);
}

void read_answer_marks(const FigureContext& ctx, const std::vector<std::string>& nodes, Marks& marks) {
  for (const FigureOutput& o : ctx.outputs) {
    if (o.value.is_array()) {
      size_t count = o.value.items().size();
      if (count == 0 || count > kMaxNamingItems) continue;
      // The length decides the reading: as many items as nodes may be values, fewer may be names,
      // more are ignored. A full-length list of names therefore fills nothing.
      if (count == nodes.size()) take_node_values(o, nodes, marks);
      if (count < nodes.size()) mark_named_nodes(o, nodes, marks);
      continue;
    }
    auto text = naming_text(o.value);
    if (text && contains(nodes, *text) && names_node_output(o.name)) add_unique(marks.filled, *text);
  }
}

// A "number" is kept as one trimmed piece and not split at commas. Types not listed here, such as
// a matrix, give no pieces and so ring nothing.
std::vector<std::string> input_pieces(const InputDecl& decl, const std::string& text) {
  if (decl.type == "text" || decl.type == "integer" || decl.type == "vector") return fig_split_pieces(text);
  if (decl.type == "number") return {std::string(text_trim(text))};
  return {};
}

void read_input_marks(const FigureContext& ctx, const std::vector<std::string>& nodes, const std::string& source,
                      Marks& marks) {
  for (const NamedInput& input : ctx.inputs) {
    // The input that supplied the graph is left out, since its text is the edge list itself.
    if (input.name == source) continue;
    const InputDecl* decl = fig_find_decl(ctx.input_specs, input.name);
    if (!decl) continue;
    std::vector<std::string> pieces = input_pieces(*decl, fig_value_short_text(input.value).value_or(""));
    // Only a proper selection counts: an input with as many pieces as there are nodes, or more,
    // rings none. Below that, every piece must be a node, so "A; C" rings both but "A, X" rings
    // neither if X is not a node.
    if (pieces.empty() || pieces.size() >= nodes.size()) continue;
    if (!std::all_of(pieces.begin(), pieces.end(), [&](const std::string& p) { return contains(nodes, p); })) continue;
    for (const std::string& p : pieces) add_unique(marks.ringed, p);
  }
}

std::string n1(double x) { return svg_num1(x); }

// One finite weight is enough to turn labels on, and append_edges then skips the edges without
// one. The caption uses the same result, so it mentions weights only when they are meant to be
// drawn.
bool draws_weights(const std::vector<GraphEdge>& edges) {
  if (edges.size() > kMaxWeightLabels) return false;
  return std::any_of(edges.begin(), edges.end(),
                     [](const GraphEdge& e) { return e.weight && std::isfinite(*e.weight); });
}

void append_edges(std::string& body, const std::vector<GraphEdge>& edges, const std::vector<std::string>& nodes,
                  const std::vector<XY>& at, bool weights) {
  for (const GraphEdge& e : edges) {
    // The search always succeeds because node_names built the list from these same edges. With any
    // other list the index could run past the end of at.
    auto from = std::find(nodes.begin(), nodes.end(), e.from) - nodes.begin();
    auto to = std::find(nodes.begin(), nodes.end(), e.to) - nodes.begin();
    XY a = at[static_cast<size_t>(from)];
    XY b = at[static_cast<size_t>(to)];
    if (!svg_all_finite({a.x, a.y, b.x, b.y})) continue;
    body += "<line class=\"qop-k\" x1=\"" + n1(a.x) + "\" y1=\"" + n1(a.y) + "\" x2=\"" + n1(b.x) + "\" y2=\"" +
            n1(b.y) + "\"/>";
    if (!weights || !e.weight || !std::isfinite(*e.weight)) continue;
    // The label sits at the midpoint, moved 4 right and 4 up off the line: an edge from (100, 100)
    // to (200, 200) has its weight at (154, 146).
    body += "<text class=\"qop-vt\" x=\"" + n1((a.x + b.x) / 2 + 4) + "\" y=\"" + n1((a.y + b.y) / 2 - 4) +
            "\" text-anchor=\"middle\">" + svg_escape(format_sig(*e.weight, 4)) + "</text>";
  }
}

void append_nodes(std::string& body, const std::vector<std::string>& nodes, const std::vector<XY>& at,
                  const Marks& marks) {
  // The radius is held twice, as a number for the offsets below and as text for the attribute, so
  // both lines must change together.
  double r = nodes.size() <= kLargeGraphNodes ? 13 : 9;
  std::string radius = nodes.size() <= kLargeGraphNodes ? "13" : "9";
  for (size_t i = 0; i < nodes.size(); ++i) {
    XY p = at[i];
    if (!svg_all_finite({p.x, p.y})) continue;
    std::string cx = n1(p.x);
    std::string cy = n1(p.y);
    if (contains(marks.ringed, nodes[i])) {
      // The ring is 5 wider than the disc, radius 18 or 14, and is written before the disc so that
      // the disc lies on top.
      body += "<circle class=\"qop-k\" cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"" + n1(r + 5) + "\"/>";
    }
    std::string_view css = contains(marks.filled, nodes[i]) ? "qop-d" : "qop-d4";
    body += "<circle class=\"" + std::string(css) + "\" cx=\"" + cx + "\" cy=\"" + cy + "\" r=\"" + radius +
            "\"/><text class=\"qop-bt\" x=\"" + cx + "\" y=\"" + n1(p.y + 4.5) + "\" text-anchor=\"middle\">" +
            svg_escape(fig_truncate(nodes[i], kNodeLabelChars)) + "</text>";
    if (!marks.values) continue;
    // The value's baseline is 15 below the edge of the disc, so 28 or 24 below its centre
    // depending on the graph's size.
    body += "<text class=\"qop-vt\" x=\"" + cx + "\" y=\"" + n1(p.y + r + 15) + "\" text-anchor=\"middle\">" +
            svg_escape(marks.values->texts[i]) + "</text>";
  }
}

// Lists the node names in full, unlike the discs, which carry a shortened form.
std::string network_caption(const EdgeSource& source, bool weights, bool given, const Marks& marks) {
  std::string caption = "The " + std::to_string(source.edges.size()) + " edges as given" +
                        (weights ? " (weights written on them)" : "") + ", drawn " +
                        (given ? "at the given coordinates" : "with the nodes on a circle") + ".";
  if (!marks.filled.empty()) caption += " Filled: nodes named by the answer (" + join_texts(marks.filled, ", ") + ").";
  if (!marks.ringed.empty()) caption += " Ringed: nodes named in the inputs (" + join_texts(marks.ringed, ", ") + ").";
  if (marks.values) caption += " Under each node: its " + marks.values->output + ".";
  return caption;
}

}  // namespace

std::vector<std::string> fig_split_pieces(std::string_view text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // Runs one step past the last character so that the final piece is closed without a trailing
  // separator. "A, B;C" gives A, B and C, the blank after the comma yielding only an empty piece.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ',' && text[i] != ';' && text[i] != ' ') continue;
    std::string_view piece = text_trim(text.substr(start, i - start));
    if (!piece.empty()) pieces.emplace_back(piece);
    start = i + 1;
  }
  return pieces;
}

std::optional<PaintedFigure> plot_network(const FigureContext& ctx) {
  std::optional<EdgeSource> source = graph_edges(ctx);
  if (!source) return std::nullopt;
  std::vector<std::string> nodes = node_names(source->edges);
  // Needed besides the edge limit, since 60 separate edges could name 120 nodes.
  if (nodes.size() > kMaxNodes) return std::nullopt;
  std::optional<std::vector<XY>> given = given_coordinates(ctx, nodes);
  std::vector<XY> at = given ? scaled_positions(*given) : circle_positions(nodes.size());
  Marks marks;
  read_answer_marks(ctx, nodes, marks);
  read_input_marks(ctx, nodes, source->name, marks);
  bool weights = draws_weights(source->edges);

  std::string body;
  plot_top_note(body, ctx.answer);
  // Edges go in before nodes because later SVG elements cover earlier ones: the lines run from
  // centre to centre and the discs hide their ends.
  append_edges(body, source->edges, nodes, at, weights);
  append_nodes(body, nodes, at, marks);
  std::string title = source->is_output ? "The computed " + source->name + " as a graph"
                                        : "The network of " + source->name + " (" + std::to_string(nodes.size()) +
                                              " nodes, " + std::to_string(source->edges.size()) + " edges)";
  return PaintedFigure{std::move(title), std::move(body), network_caption(*source, weights, given.has_value(), marks)};
}

}  // namespace qo
