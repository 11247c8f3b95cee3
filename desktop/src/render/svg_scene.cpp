// Reading the figure documents' part of SVG into shapes (see svg_scene.h).
//
// The reader is strict on purpose: every construct it does not know, and
// every XML fault, refuses the document, so that the full SVG library draws
// (or refuses) it exactly as before. A document it accepts is one the
// library accepts too.
#include "render/svg_scene.h"

#include <algorithm>
#include <initializer_list>

#include "qo/base/text.h"
#include "render/svg_style.h"
#include "render/svg_xml.h"

namespace desk {
namespace {

// The readers of the documents' XML and of their values and style.
using namespace svg;

// The root's `xmlns` must equal this text exactly; a root with another value or without the
// attribute refuses the document.
constexpr std::string_view svg_namespace = "http://www.w3.org/2000/svg";

// SVG's default white-space handling of a text's characters: line feeds
// dropped, tabs read as spaces, runs of spaces collapsed, both ends trimmed.
std::u32string collapse_white_space(std::string_view text) {
  // One pass, with `space` telling whether the last kept character was a space. For example "  a
  // \n\t b " becomes "a b": the leading spaces meet an empty `out`, the tab and the space after it
  // follow a kept space, and the last space is removed at the end.
  std::u32string out;
  bool space = false;
  size_t at = 0;
  while (at < text.size()) {
    char32_t c = qo::text_next_char(text, at);
    // Skipped before `space` is touched, so "a\nb" joins to "ab" and "a \n b" still keeps a single
    // space.
    if (c == '\n') continue;
    if (c == '\t') c = ' ';
    if (c == ' ' && (space || out.empty())) continue;
    space = c == ' ';
    out.push_back(c);
  }
  // One removal is enough, since the loop never keeps two spaces in a row.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// These are accepted on drawn elements and the root without changing geometry; of them only
// `class` affects the drawing, through the rules in styled().
bool is_annotation_attribute(std::string_view name) {
  return name == "id" || name == "class" || name == "role" || name.starts_with("aria-");
}

// The attributes each element may carry besides the annotations and the
// style properties.
bool is_geometry_attribute(std::string_view element, std::string_view name) {
  auto among = [name](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  if (element == "svg") return among({"xmlns", "width", "height", "viewBox"});
  if (element == "line") return among({"x1", "y1", "x2", "y2", "transform"});
  if (element == "rect") return among({"x", "y", "width", "height", "transform"});
  if (element == "circle") return among({"cx", "cy", "r", "transform"});
  if (element == "path") return among({"d", "transform"});
  if (element == "text") return among({"x", "y", "transform"});
  // A group may not carry a transform, so a shape's own transform is the only one it has, and clip
  // rectangles stay in the scene's user units.
  if (element == "g") return among({"clip-path"});
  return false;
}

// Builds one scene in a single forward pass over the text. Each reader consumes its element from
// `xml_`, up to and including the end tag, and returns false to refuse the whole document; no step
// is ever undone, so a half-filled scene is simply dropped. Style and clip index travel down as
// arguments, while the rules, clip ids and finished shapes collect in the members.
class SceneBuilder {
 public:
  explicit SceneBuilder(std::string_view text) : xml_(text) {}

  // Works once per builder, because the finished scene is moved out.
  std::optional<SvgScene> build() {
    xml_.skip_space();
    std::optional<Element> root = xml_.start_tag();
    // A root without content is refused too, even though its size could be read.
    if (!root || root->name != "svg" || root->empty || !read_root(*root)) return std::nullopt;
    // Children start from the root's style and with clip -1, meaning unclipped.
    if (!children(*root, Style(base_style_), -1)) return std::nullopt;
    xml_.skip_space();
    // Only white space may follow the root's end tag.
    if (!xml_.done()) return std::nullopt;
    return std::move(scene_);
  }

 private:
  bool read_root(const Element& root) {
    const std::string* ns = root.find("xmlns");
    const std::string* width = root.find("width");
    const std::string* height = root.find("height");
    if (!ns || *ns != svg_namespace || !width || !height) return false;
    const std::optional<double> w = read_number(trim_spaces(*width));
    const std::optional<double> h = read_number(trim_spaces(*height));
    // `!(x > 0)` sizes never reach the scene, so a painter can rely on a positive canvas in both
    // directions.
    if (!w || !h || *w <= 0 || *h <= 0) return false;
    scene_.width = *w;
    scene_.height = *h;
    if (const std::string* classes = root.find("class")) root_classes_ = *classes;
    // A view box other than the canvas itself would scale the drawing.
    if (const std::string* box = root.find("viewBox")) {
      // With width 200 and height 100, only a box of the numbers 0, 0, 200, 100 passes, whether
      // they are parted by spaces or commas.
      const std::optional<std::vector<double>> v = read_number_list(*box);
      if (!v || *v != std::vector<double>{0, 0, *w, *h}) return false;
    }
    // No rules have been read yet, so only the root's attributes count here; read_style() later
    // refuses a sheet that would have matched the root.
    return styled(root, base_style_);
  }

  // The element's style: inherited, then its presentation attributes, then
  // the class rules that match it, in the style sheet's order.
  bool styled(const Element& element, Style& style) const {
    // Attributes go first so that the class rules below can overwrite them. A name that is neither
    // style, annotation nor geometry of this element refuses the document.
    for (const auto& [name, value] : element.attributes) {
      if (is_style_property(name)) {
        if (!apply_property(style, name, value)) return false;
      } else if (!is_annotation_attribute(name) && !is_geometry_attribute(element.name, name)) {
        return false;
      }
    }
    const std::string* classes = element.find("class");
    if (!classes) return true;
    const std::vector<std::string_view> names = class_names(*classes);
    // Selectors are single classes of equal weight, so the later rule wins, whatever the order in
    // the `class` attribute. With fill="#f00", then .a{fill:#0f0} and .b{fill:#00f}, an element of
    // class "b a" ends up blue.
    for (const CssRule& rule : rules_) {
      if (!matches(rule, names)) continue;
      for (const auto& [name, value] : rule.declarations)
        if (!apply_property(style, name, value)) return false;
    }
    return true;
  }

  // One shared class is enough, because a rule's classes come from a comma-separated selector
  // list.
  static bool matches(const CssRule& rule, const std::vector<std::string_view>& names) {
    return std::any_of(rule.classes.begin(), rule.classes.end(),
                       [&](const std::string& c) { return std::find(names.begin(), names.end(), c) != names.end(); });
  }

  // The names are views into `text`, which must outlive them.
  static std::vector<std::string_view> class_names(std::string_view text) {
    std::vector<std::string_view> names;
    size_t at = 0;
    while (at < text.size()) {
      while (at < text.size() && text[at] == ' ') ++at;
      const size_t end = std::min(text.find(' ', at), text.size());
      // Trailing spaces leave `at` at the end of the text, and this test keeps them from adding an
      // empty name.
      if (end > at) names.push_back(text.substr(at, end - at));
      at = end;
    }
    return names;
  }

  // The content of a container (the root or a group) up to its end tag.
  bool children(const Element& parent, const Style& style, int clip) {
    // Groups recurse through child_element() and read_group() back to here, each level consuming
    // its own end tag before the parent goes on.
    for (;;) {
      xml_.skip_space();
      if (xml_.at_end_tag()) return xml_.end_tag(parent.name);
      std::optional<Element> child = xml_.start_tag();
      if (!child || !child_element(*child, style, clip)) return false;
    }
  }

  bool child_element(const Element& element, const Style& parent, int clip) {
    const std::string_view name = element.name;
    if (name == "title" || name == "desc") return skip_annotation(element);
    if (name == "style") return read_style(element);
    if (name == "clipPath") return read_clip_path(element);
    // From here on a style sheet is refused, since this element is styled with the rules known
    // now. Titles, descriptions and clip paths return earlier because no rule applies to them, so
    // they may stand before the sheet.
    seen_drawing_ = true;
    // A copy, so that what this element sets reaches its children but not its siblings.
    Style style = parent;
    if (!styled(element, style)) return false;
    if (name == "g") return read_group(element, style, clip);
    if (name == "text") return read_text(element, style, clip);
    // Groups and texts read their own content above; a shape has none, so its end tag must come
    // next.
    if (!element.empty && !xml_.end_tag(name)) return false;
    return read_shape(element, style, clip);
  }

  bool skip_annotation(const Element& element) {
    if (element.empty) return true;
    // The characters are thrown away, but must be read to bring the cursor to the end tag.
    if (!xml_.characters() || !xml_.end_tag(element.name)) return false;
    return std::all_of(element.attributes.begin(), element.attributes.end(),
                       [](const auto& a) { return is_annotation_attribute(a.first); });
  }

  bool read_style(const Element& element) {
    // Accepts no attribute at all, and no second sheet once a first one has given rules.
    if (seen_drawing_ || !rules_.empty() || !element.attributes.empty()) return false;
    if (element.empty) return true;
    std::optional<std::string> css = xml_.characters();
    if (!css || !xml_.end_tag("style")) return false;
    std::optional<std::vector<CssRule>> rules = read_style_sheet(*css);
    if (!rules) return false;
    rules_ = std::move(*rules);
    // The root was styled before the sheet was read; a rule for it would
    // have changed what it passes down.
    return std::none_of(rules_.begin(), rules_.end(),
                        [&](const CssRule& rule) { return matches(rule, class_names(root_classes_)); });
  }

  bool read_clip_path(const Element& element) {
    const std::string* id = element.find("id");
    // With `id` as the only attribute, the clip keeps SVG's default units, the user space of the
    // element that refers to it.
    if (!id || element.attributes.size() != 1 || element.empty) return false;
    SceneClip clip;
    for (;;) {
      xml_.skip_space();
      if (xml_.at_end_tag()) break;
      std::optional<Element> rect = xml_.start_tag();
      if (!rect || rect->name != "rect" || (!rect->empty && !xml_.end_tag("rect"))) return false;
      // An absent attribute stays 0, as SVG defines.
      std::array<double, 4> box{};
      for (const auto& [name, value] : rect->attributes) {
        // Slot 4 marks an unknown name and must be refused before `box`, which has four entries,
        // is indexed.
        const size_t slot = name == "x" ? 0 : name == "y" ? 1 : name == "width" ? 2 : name == "height" ? 3 : 4;
        const std::optional<double> number = read_number(trim_spaces(value));
        if (slot == 4 || !number) return false;
        box[slot] = *number;
      }
      clip.rects.push_back(box);
    }
    if (!xml_.end_tag("clipPath")) return false;
    // Both lists grow together, so a position in `clip_ids_` is also the index into the scene's
    // clips that read_group() hands on.
    clip_ids_.push_back(*id);
    scene_.clips.push_back(std::move(clip));
    return true;
  }

  bool read_group(const Element& element, const Style& style, int clip) {
    if (const std::string* reference = element.find("clip-path")) {
      // One clip at a time: a clip inside a clipped group is not needed by
      // the figures.
      if (clip >= 0 || !reference->starts_with("url(#") || !reference->ends_with(")")) return false;
      // Five characters of "url(#" and the closing bracket make six: "url(#c1)" has 8, so 2 remain
      // from position 5, "c1".
      const std::string_view id = std::string_view(*reference).substr(5, reference->size() - 6);
      const auto found = std::find(clip_ids_.begin(), clip_ids_.end(), id);
      // Only clip paths already read are found, so one defined after its use refuses the document.
      if (found == clip_ids_.end()) return false;
      clip = static_cast<int>(found - clip_ids_.begin());
    }
    if (element.empty) return true;
    return children(element, style, clip);
  }

  static std::optional<double> attribute_number(const Element& element, std::string_view name) {
    const std::string* value = element.find(name);
    // Absent means 0, whereas a value that is present but unreadable gives none and refuses the
    // document.
    if (!value) return 0.0;
    return read_number(trim_spaces(*value));
  }

  // The numbers of the listed attributes (0 where absent).
  static bool read_points(const Element& element, std::initializer_list<std::string_view> names, SceneShape& shape) {
    // The order of `names` fixes the layout of `points` that SceneShape promises for each kind.
    for (std::string_view name : names) {
      const std::optional<double> value = attribute_number(element, name);
      if (!value) return false;
      shape.points.push_back(*value);
    }
    return true;
  }

  SceneShape shape_with(SceneKind kind, const Style& style, int clip) const {
    SceneShape shape;
    shape.kind = kind;
    shape.fill = style.fill;
    // The fill's opacity is folded into its alpha, so a painter needs no separate value: an alpha
    // of 0.8 at opacity 0.5 gives 0.4. The stroke's alpha is left alone.
    if (shape.fill) shape.fill->a *= style.fill_opacity;
    shape.stroke = style.stroke;
    shape.stroke_width = style.stroke_width;
    shape.join = style.join;
    shape.cap = style.cap;
    shape.dashes = style.dashes;
    shape.clip = clip;
    shape.face = SceneFace::Sans;
    shape.font_size = style.font_size;
    shape.anchor = style.anchor;
    return shape;
  }

  static bool read_own_transform(const Element& element, SceneShape& shape) {
    const std::string* text = element.find("transform");
    if (!text) return true;
    const std::optional<SceneMatrix> matrix = read_transform(*text);
    if (!matrix) return false;
    shape.transform = *matrix;
    return true;
  }

  bool read_shape(const Element& element, const Style& style, int clip) {
    const std::string_view name = element.name;
    // Line is both the starting value and the answer for "line"; any other unmatched name is
    // refused.
    SceneKind kind = SceneKind::Line;
    if (name == "rect")
      kind = SceneKind::Rect;
    else if (name == "circle")
      kind = SceneKind::Circle;
    else if (name == "path")
      kind = SceneKind::Path;
    else if (name != "line")
      return false;
    SceneShape shape = shape_with(kind, style, clip);
    if (!read_own_transform(element, shape)) return false;
    bool read = true;
    switch (kind) {
      case SceneKind::Line: read = read_points(element, {"x1", "y1", "x2", "y2"}, shape); break;
      case SceneKind::Rect: read = read_points(element, {"x", "y", "width", "height"}, shape); break;
      case SceneKind::Circle: read = read_points(element, {"cx", "cy", "r"}, shape); break;
      case SceneKind::Path: {
        const std::string* data = element.find("d");
        // A path without `d` becomes a shape with no points, but an empty `d` is refused, because
        // read_path() asks for at least one command.
        read = !data || read_path(*data, shape);
        break;
      }
      case SceneKind::Text: break;
    }
    if (!read) return false;
    scene_.shapes.push_back(std::move(shape));
    return true;
  }

  bool read_text(const Element& element, const Style& style, int clip) {
    std::string characters;
    if (!element.empty) {
      std::optional<std::string> content = xml_.characters();
      if (!content || !xml_.end_tag("text")) return false;
      characters = std::move(*content);
    }
    // The family is resolved only here, so an unknown one inherited by a line or a rectangle does
    // no harm.
    const std::optional<SceneFace> face = resolve_face(style.font_family, style.font_weight);
    // Text is drawn only filled; a stroked text is left to the library.
    if (!face || style.stroke) return false;
    SceneShape shape = shape_with(SceneKind::Text, style, clip);
    shape.face = *face;
    shape.text = collapse_white_space(characters);
    if (!read_own_transform(element, shape) || !read_points(element, {"x", "y"}, shape)) return false;
    scene_.shapes.push_back(std::move(shape));
    return true;
  }

  XmlCursor xml_;
  SvgScene scene_;
  // The root's computed style, from which each top-level child starts.
  Style base_style_;
  std::vector<CssRule> rules_;
  std::vector<std::string> clip_ids_;
  // Kept from the root's tag until the style sheet, which comes later, can be checked against it.
  std::string root_classes_;
  bool seen_drawing_ = false;
};

}  // namespace

std::optional<SvgScene> svg_scene_read(std::string_view svg) { return SceneBuilder(svg).build(); }

}  // namespace desk
