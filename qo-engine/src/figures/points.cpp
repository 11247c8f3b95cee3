// Points and vectors in the plane: the scatter form over a two-column matrix
// input, the vector form over two-entry vectors of answers and inputs.
#include "figures/points.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "pack/coerce.h"
#include "figures/plot.h"
#include "qo/base/text.h"

namespace qo {
namespace {

// Draws one of two figures from the working record, chosen by plot_points. The inputs are first
// sorted into two-entry points and at most one main matrix; with a main matrix scatter_form paints
// its rows and marks the points as stars, and without one vector_form paints the points together
// with the two-entry answers. Both gather the values to show, let fig_plane_axes fix the window
// from them, and only then turn values into canvas coordinates through at(). Whatever is left out
// of the gathering may therefore fall outside the plot.
constexpr size_t kMinMatrixRows = 3;
constexpr size_t kMaxMatrixRows = 400;
// square_sets leaves a longer input matrix out altogether; it does not cut it to this length.
constexpr size_t kMaxInputSquareRows = 20;
// Matches the largest set square_sets can deliver: 40 rows from an output (kMaxJsonMatrixSize), 20
// from an input. If only this limit were lowered, the caption would count points that are not
// drawn.
constexpr size_t kMaxSquaresDrawn = 40;
constexpr size_t kMaxJsonMatrixSize = 40;
constexpr size_t kMaxVectors = 5;
// The dot classes repeat after four, so a longer legend would show one colour under two labels.
constexpr size_t kMaxLegendGroups = 4;
// Magnitudes up to this count as zero, both for the divisors of the separating line and for the
// spread of the values.
constexpr double kTiny = 1e-300;

// A pair read from an input, or from an output when is_answer is set; unit_of relies on the flag
// to know where to look the name up.
struct PlanePoint {
  std::string name;
  double x = 0;
  double y = 0;
  bool is_answer = false;
};

struct XY {
  double x = 0;
  double y = 0;
};

struct SquareSet {
  std::string name;
  std::vector<XY> points;
};

// One label per row of the main matrix, in row order; source names the output or input they came
// from, for the legend and the caption.
struct PointGroups {
  std::string source;
  std::vector<std::string> labels;
};

struct MainMatrix {
  std::string name;
  std::vector<XY> rows;
};

// Reads the first two entries of every row unchecked, so callers test for two columns first.
std::vector<XY> pairs_of(const std::vector<std::vector<double>>& rows) {
  std::vector<XY> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back({row[0], row[1]});
  return out;
}

// The input's value read by its declaration, or absent when it has none or
// refuses the value.
std::optional<CoercedInput> coerced(const FigureContext& ctx, const NamedInput& input) {
  const InputDecl* decl = fig_find_decl(ctx.input_specs, input.name);
  if (!decl) return std::nullopt;
  auto value = coerce_input(decl->spec, input.value);
  if (!value) return std::nullopt;
  return std::move(*value);
}

// The pointer leads into the optional passed in, so callers hold that optional in a variable while
// they use the vector; with a temporary it would dangle. Null when the value is absent or of
// another kind.
const std::vector<double>* vector_of(const std::optional<CoercedInput>& value) {
  return value ? std::get_if<std::vector<double>>(&*value) : nullptr;
}

// The same lifetime rule as for vector_of applies to the matrix returned here.
const std::vector<std::vector<double>>* matrix_of(const std::optional<CoercedInput>& value) {
  return value ? std::get_if<std::vector<std::vector<double>>>(&*value) : nullptr;
}

struct InputReading {
  std::vector<PlanePoint> points;
  std::optional<MainMatrix> matrix;
};

// Takes the inputs in their given order: every two-entry vector becomes a point, and the first
// fitting matrix becomes the main one. Inputs that coerced() cannot read are passed over silently.
InputReading read_inputs(const FigureContext& ctx) {
  InputReading reading;
  for (const NamedInput& input : ctx.inputs) {
    auto value = coerced(ctx, input);
    if (const auto* v = vector_of(value); v && v->size() == 2) {
      reading.points.push_back({input.name, (*v)[0], (*v)[1], false});
      continue;
    }
    const auto* m = matrix_of(value);
    // Once a main matrix is set, later ones are skipped here, but square_sets may still pick them
    // up.
    if (!m || reading.matrix || m->front().size() != 2) continue;
    // A two-row matrix cannot be the main one, yet it can appear as squares beside a main matrix.
    if (m->size() < kMinMatrixRows || m->size() > kMaxMatrixRows) continue;
    reading.matrix = MainMatrix{input.name, pairs_of(*m)};
  }
  return reading;
}

// Goes by the declared type alone, so an edges input suppresses the figure even when its value
// could not be read.
bool has_edges_input(const FigureContext& ctx) {
  return std::ranges::any_of(ctx.inputs, [&](const NamedInput& input) {
    const InputDecl* decl = fig_find_decl(ctx.input_specs, input.name);
    return decl && decl->type == "edges";
  });
}

// A window that is not a proper range is widened at both ends.
void widen_if_degenerate(double& lo, double& hi) {
  // The finite test also catches bounds whose difference overflows. Equal bounds open by a tenth
  // of their size: 5 and 5 become 4.5 and 5.5, while 0 and 0 become -1 and 1.
  if (hi > lo && std::isfinite(hi - lo)) return;
  double p = lo == 0 ? 1 : 0.1 * std::fabs(lo);
  lo -= p;
  hi += p;
}

XY at(const PlaneAxes& win, double x, double y) { return {plot_coord(win.x, x), plot_coord(win.y, y)}; }

// ---------------------------------------------------------------------------
// Scatter form

std::optional<PointGroups> output_groups(const FigureContext& ctx, size_t n) {
  // The first output with exactly one number or string per row gives the groups; a single entry of
  // another kind rules the whole output out.
  for (const FigureOutput& o : ctx.outputs) {
    if (!o.value.is_array() || o.value.items().size() != n) continue;
    const auto& items = o.value.items();
    if (!std::ranges::all_of(items, [](const Json& j) { return j.is_number() || j.is_string(); })) continue;
    PointGroups groups{o.name, {}};
    // Numbers are grouped by their printed form, so two values that fig_sig4 writes alike share
    // one colour.
    for (const Json& j : items)
      groups.labels.push_back(j.is_string() ? j.text() : fig_sig4(fig_number_of(j).value_or(0)));
    return groups;
  }
  return std::nullopt;
}

// The fallback when no output gives groups. As the main matrix has at least three rows, a
// two-entry vector never matches n and stays a star.
std::optional<PointGroups> input_groups(const FigureContext& ctx, size_t n) {
  for (const NamedInput& input : ctx.inputs) {
    auto value = coerced(ctx, input);
    const auto* v = vector_of(value);
    if (!v || v->size() != n) continue;
    PointGroups groups{input.name, {}};
    for (double x : *v) groups.labels.push_back(fig_sig4(x));
    return groups;
  }
  return std::nullopt;
}

// Collects outputs first, then inputs, which is also the order of the caption's sentences. The
// main matrix is skipped by name, since its rows are already drawn as dots.
std::vector<SquareSet> square_sets(const FigureContext& ctx, const std::string& main_name) {
  std::vector<SquareSet> sets;
  for (const FigureOutput& o : ctx.outputs) {
    auto rows = fig_matrix_rows(o.value);
    if (rows && rows->front().size() == 2) sets.push_back({o.name, pairs_of(*rows)});
  }
  for (const NamedInput& input : ctx.inputs) {
    if (input.name == main_name) continue;
    auto value = coerced(ctx, input);
    const auto* m = matrix_of(value);
    if (m && m->front().size() == 2 && m->size() <= kMaxInputSquareRows) sets.push_back({input.name, pairs_of(*m)});
  }
  return sets;
}

// Reads the offset of the separating line from the value's short text and drops a unit if there is
// one. The first input of that name decides; if its text holds no number there is no line.
std::optional<double> input_b(const FigureContext& ctx) {
  for (const NamedInput& input : ctx.inputs) {
    if (input.name != "b") continue;
    auto text = fig_value_short_text(input.value);
    auto split = text ? fig_split_number_unit(*text) : std::nullopt;
    if (!split) return std::nullopt;
    return split->number;
  }
  return std::nullopt;
}

// Draws w.x * x + w.y * y + b = 0 across the window. The ends may lie far above or below the plot,
// so this has to run while the clip group is open.
void append_separating_line(std::string& body, const PlaneAxes& win, XY w, double b) {
  XY a, e;
  // Solved for y at the left and right edges: w = (1, 2) and b = -4 give y = 2 at x = 0. With w.y
  // near zero the line is upright at x = -b / w.x and runs from bottom to top instead; with both
  // near zero there is no line.
  if (std::fabs(w.y) > kTiny) {
    a = {win.x.lo, -(w.x * win.x.lo + b) / w.y};
    e = {win.x.hi, -(w.x * win.x.hi + b) / w.y};
  } else if (std::fabs(w.x) > kTiny) {
    a = {-b / w.x, win.y.lo};
    e = {-b / w.x, win.y.hi};
  } else {
    return;
  }
  XY p1 = at(win, a.x, a.y);
  XY p2 = at(win, e.x, e.y);
  if (!svg_all_finite({p1.x, p1.y, p2.x, p2.y})) return;
  body += "<line class=\"qop-c4\" stroke-dasharray=\"6 4\" x1=\"" + svg_num1(p1.x) + "\" y1=\"" + svg_num1(p1.y) +
          "\" x2=\"" + svg_num1(p2.x) + "\" y2=\"" + svg_num1(p2.y) + "\"/>";
}

// Five corners around p joined in one stroke, each step skipping one corner, which makes the
// crossing lines of a star. Canvas y grows downwards, so the offset -9 is the upper tip.
void append_star(std::string& body, XY p) {
  auto pt = [&](double dx, double dy) { return svg_num1(p.x + dx) + "," + svg_num1(p.y + dy); };
  body += "<path class=\"qop-m\" d=\"M" + pt(0, -9) + " L" + pt(8, 6) + " L" + pt(-8, -3) + " L" + pt(8, -3) + " L" +
          pt(-8, 6) + " Z\"/>";
}

std::string sentence_point(const std::string& name, double x, double y) {
  return name + " = (" + fig_sig4(x) + ", " + fig_sig4(y) + ")";
}

// Needs a main matrix within the row limits of read_inputs. Elements are appended from back to
// front: the line, the dots, the squares, then the stars on top.
PaintedFigure scatter_form(const FigureContext& ctx, const std::vector<PlanePoint>& points, const MainMatrix& main) {
  size_t n = main.rows.size();
  std::optional<PointGroups> groups = output_groups(ctx, n);
  if (!groups) groups = input_groups(ctx, n);
  std::vector<SquareSet> squares = square_sets(ctx, main.name);
  auto w = std::ranges::find_if(points, [](const PlanePoint& p) { return p.name == "w"; });
  // b is only looked up when a point w exists, so a value in b also guarantees that the iterator w
  // can be dereferenced below.
  std::optional<double> b = w != points.end() ? input_b(ctx) : std::nullopt;
  std::vector<const PlanePoint*> stars;
  for (const PlanePoint& p : points) {
    if (p.name != "w") stars.push_back(&p);
  }

  std::vector<double> xs, ys;
  auto show = [&](XY p) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  };
  // The point w is not shown to the window: it is a direction, and counting it could shrink the
  // real points.
  for (XY p : main.rows) show(p);
  for (const SquareSet& s : squares) std::ranges::for_each(s.points, show);
  for (const PlanePoint* s : stars) show({s->x, s->y});
  PlaneAxes win = fig_plane_axes(xs, ys);

  std::string body;
  plot_frame(body, win.x, win.y, "First column", "Second column", ctx.answer);
  fig_open_plot_clip(body);
  if (b) append_separating_line(body, win, {w->x, w->y}, *b);
  std::vector<std::string> distinct;
  for (size_t i = 0; i < n; ++i) {
    size_t k = 0;
    if (groups) {
      // Groups are numbered by first appearance: labels 1, 0, 1 give k = 0, 1, 0. The label is
      // recorded before the finite test below, so a row that cannot be drawn still holds its
      // group's place in the legend.
      const std::string& label = groups->labels[i];
      auto found = std::ranges::find(distinct, label);
      k = static_cast<size_t>(found - distinct.begin());
      if (found == distinct.end()) distinct.push_back(label);
    }
    XY p = at(win, main.rows[i].x, main.rows[i].y);
    if (!svg_all_finite({p.x, p.y})) continue;
    body += "<circle class=\"" + std::string(plot_dot_class(k)) + "\" cx=\"" + svg_num1(p.x) + "\" cy=\"" +
            svg_num1(p.y) + "\" r=\"5\"/>";
  }
  for (const SquareSet& s : squares) {
    for (size_t i = 0; i < s.points.size() && i < kMaxSquaresDrawn; ++i) {
      XY p = at(win, s.points[i].x, s.points[i].y);
      if (!svg_all_finite({p.x, p.y})) continue;
      body += "<rect class=\"qop-k\" x=\"" + svg_num1(p.x - 6) + "\" y=\"" + svg_num1(p.y - 6) +
              "\" width=\"12\" height=\"12\"/>";
    }
  }
  for (const PlanePoint* s : stars) {
    XY p = at(win, s->x, s->y);
    if (svg_all_finite({p.x, p.y})) append_star(body, p);
  }
  body += "</g>";
  if (groups && distinct.size() <= kMaxLegendGroups) {
    std::vector<LegendEntry> legend;
    for (size_t k = 0; k < distinct.size(); ++k)
      legend.push_back({groups->source + " " + distinct[k], plot_dot_class(k)});
    plot_legend(body, legend);
  }

  std::string caption =
      "The " + std::to_string(n) + " rows of " + main.name + " as points (first column across, second up)";
  if (groups) caption += ", coloured by " + groups->source;
  caption += ".";
  for (const SquareSet& s : squares) {
    caption += " Squares: " + s.name + " (" + std::to_string(s.points.size()) + " points).";
  }
  for (const PlanePoint* s : stars) caption += " Star: " + sentence_point(s->name, s->x, s->y) + ".";
  if (b) caption += " Line: where w.x + b = 0.";
  return {"The points of " + main.name + " in the plane", std::move(body), std::move(caption)};
}

// ---------------------------------------------------------------------------
// Vector form

std::string unit_of(const FigureContext& ctx, const PlanePoint& p) {
  // The pointer is used without a test because an answer's name was taken from ctx.outputs itself.
  if (p.is_answer) return fig_find_output(ctx.outputs, p.name)->unit;
  const InputDecl* decl = fig_find_decl(ctx.input_specs, p.name);
  return decl ? decl->unit : "";
}

// Takes the input points by value, appends the answers, and then filters the list in place. Gives
// no figure unless two nonzero vectors remain, at least one of them an answer.
std::optional<PaintedFigure> vector_form(const FigureContext& ctx, std::vector<PlanePoint> points) {
  for (const FigureOutput& o : ctx.outputs) {
    if (!o.value.is_array() || o.value.items().size() != 2) continue;
    auto numbers = fig_numbers_of(o.value.items());
    if (numbers) points.push_back({o.name, (*numbers)[0], (*numbers)[1], true});
  }
  // The first answer sets the unit and vectors of another unit are dropped, since all share the
  // same two axes. This comes before zeros are removed, so a zero answer still decides the unit.
  auto first_answer = std::ranges::find_if(points, &PlanePoint::is_answer);
  if (first_answer != points.end()) {
    std::string unit = unit_of(ctx, *first_answer);
    std::erase_if(points, [&](const PlanePoint& p) { return unit_of(ctx, p) != unit; });
  }
  // A zero vector has no direction to draw; its name is kept for the caption.
  std::vector<std::string> zeros;
  std::erase_if(points, [&](const PlanePoint& p) {
    bool zero = p.x == 0 && p.y == 0;
    if (zero) zeros.push_back(p.name);
    return zero;
  });
  if (points.size() < 2 || std::ranges::none_of(points, &PlanePoint::is_answer)) return std::nullopt;
  if (points.size() > kMaxVectors) points.resize(kMaxVectors);

  // The single 0 in each list brings the origin, where every arrow starts, into the window.
  std::vector<double> xs{0}, ys{0};
  for (const PlanePoint& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  PlaneAxes win = fig_plane_axes(xs, ys);
  XY origin = at(win, 0, 0);

  std::string body;
  plot_frame(body, win.x, win.y, "First entry", "Second entry", ctx.answer);
  std::vector<std::string> listed;
  for (size_t i = 0; i < points.size(); ++i) {
    const PlanePoint& v = points[i];
    listed.push_back(sentence_point(v.name, v.x, v.y));
    // Inputs share the fourth class while answers take one of the first three by list position:
    // after two inputs, the answers at positions 2 and 3 get classes 2 and 0.
    size_t colour = v.is_answer ? i % 3 : 3;
    XY p = at(win, v.x, v.y);
    if (!svg_all_finite({origin.x, origin.y, p.x, p.y})) continue;
    std::string label = v.name + " (" + fig_sig4(v.x) + ", " + fig_sig4(v.y) + ")";
    body += "<line class=\"" + std::string(plot_line_class(colour)) + "\" x1=\"" + svg_num1(origin.x) + "\" y1=\"" +
            svg_num1(origin.y) + "\" x2=\"" + svg_num1(p.x) + "\" y2=\"" + svg_num1(p.y) + "\"/><circle class=\"" +
            std::string(plot_dot_class(colour)) + "\" cx=\"" + svg_num1(p.x) + "\" cy=\"" + svg_num1(p.y) +
            "\" r=\"4.5\"/><text class=\"qop-bt\" x=\"" + svg_num1(p.x + 7) + "\" y=\"" + svg_num1(p.y - 7) + "\">" +
            svg_escape(label) + "</text>";
  }
  std::string caption = "Each vector drawn from the origin: " + join_texts(listed, ", ") + " (answers drawn bold).";
  if (!zeros.empty()) caption += " Zero (not drawn): " + join_texts(zeros, ", ") + ".";
  return PaintedFigure{"The vectors in the plane", std::move(body), std::move(caption)};
}

}  // namespace

// Each list needs at least one value that is not NaN; otherwise the extremes stay infinite with
// opposite signs and the centre becomes NaN.
PlaneAxes fig_plane_axes(const std::vector<double>& xs, const std::vector<double>& ys) {
  auto extremes = [](const std::vector<double>& values) {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (double v : values) {
      if (std::isnan(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  auto [x_min, x_max] = extremes(xs);
  auto [y_min, y_max] = extremes(ys);
  double h = std::max(x_max - x_min, y_max - y_min);
  // Keeps the height positive when all values coincide. Beside a centre such as 5 so small a
  // height is lost in rounding, and widen_if_degenerate then opens the range.
  if (h <= kTiny) h = kTiny;
  // Half the window's height: 2 * 0.58 gives the 1.16 times spread, leaving 8 % of the spread free
  // on either side.
  h = 0.58 * h;
  double cx = (x_min + x_max) / 2;
  double cy = (y_min + y_max) / 2;
  // 408 by 234 is the size of the plot area, kPlotRight - kPlotLeft by kPlotBottom - kPlotTop, and
  // must follow those constants. For x from 0 to 4 and y from 0 to 2, h is 2.32 and w about 4.05,
  // so both axes get about 50.4 canvas units per unit.
  double w = h * 408 / 234;
  double xlo = cx - w, xhi = cx + w, ylo = cy - h, yhi = cy + h;
  widen_if_degenerate(xlo, xhi);
  widen_if_degenerate(ylo, yhi);
  return {plot_x_axis(xlo, xhi, false), plot_y_axis(ylo, yhi, false)};
}

// A main matrix takes precedence, and vector_form is not tried after it. An edges input rules out
// both forms.
std::optional<PaintedFigure> plot_points(const FigureContext& ctx) {
  InputReading reading = read_inputs(ctx);
  if (has_edges_input(ctx)) return std::nullopt;
  if (reading.matrix) return scatter_form(ctx, reading.points, *reading.matrix);
  return vector_form(ctx, std::move(reading.points));
}

// square_sets reads the front row and two entries of every row without further tests, so the
// checks for an empty array and for uneven rows have to stay.
std::optional<std::vector<std::vector<double>>> fig_matrix_rows(const Json& value) {
  if (!value.is_array() || value.items().empty() || value.items().size() > kMaxJsonMatrixSize) return std::nullopt;
  std::vector<std::vector<double>> rows;
  for (const Json& row : value.items()) {
    if (!row.is_array()) return std::nullopt;
    auto numbers = fig_numbers_of(row.items());
    if (!numbers) return std::nullopt;
    rows.push_back(std::move(*numbers));
  }
  size_t c = rows.front().size();
  if (c < 1 || c > kMaxJsonMatrixSize) return std::nullopt;
  if (!std::ranges::all_of(rows, [&](const auto& row) { return row.size() == c; })) return std::nullopt;
  return rows;
}

}  // namespace qo
