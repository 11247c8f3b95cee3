// The letter-shift chart.
#include "qo/base/ascii.h"
#include "figures/letter_shift.h"

#include <string>
#include <vector>

#include "figures/plot.h"

namespace qo {

namespace {

constexpr size_t kMinLetters = 2;
constexpr size_t kMaxLetters = 400;
// The caption in shift_figure spells this limit out as "first 40 letters", so the two must change
// together.
constexpr size_t kMaxBars = 40;
constexpr int kAlphabet = 26;

// The ASCII letters of a text, with their case. Bytes of multi-byte UTF-8
// characters are never ASCII letters, so a byte walk drops accented letters
// whole.
std::string ascii_letters(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (is_ascii_letter(c)) out += c;
  }
  return out;
}

// The difference ignores case and wraps into 0 to 25: from Y to b is 66 - 89 = -23, and adding 26
// gives 3.
double shift_of(char from, char to) {
  int d = ascii_upper(to) - ascii_upper(from);
  if (d < 0) d += kAlphabet;
  return static_cast<double>(d);
}

// Indexes both strings by the length of in, so out must be at least as long; matching_output
// ensures this by accepting equal letter counts alone.
PaintedFigure shift_figure(const FigureContext& ctx, const std::string& input_name, const std::string& output_name,
                           const std::string& in, const std::string& out) {
  std::vector<std::string> labels;
  BarSeries series;
  for (size_t p = 0; p < in.size() && p < kMaxBars; ++p) {
    // The braces build a two-character string from the pair, so H moving to K is labelled "HK".
    labels.push_back(std::string{in[p], out[p]});
    series.values.push_back(shift_of(in[p], out[p]));
  }
  std::string body = plot_bars(labels, {series}, {}, "Letter (in, out)", "Shift in the alphabet", ctx.answer);
  std::string title = "How far each letter of " + input_name + " moves";
  std::string caption = "For each letter of " + input_name + " and the same position of " + output_name +
                        ": how many places along the alphabet (A to Z, wrapping round) it moved" +
                        (in.size() > kMaxBars ? " (first 40 letters)" : "") + ".";
  return PaintedFigure{std::move(title), std::move(body), std::move(caption)};
}

// The first output text with exactly as many letters, or nullptr.
const FigureOutput* matching_output(const FigureContext& ctx, size_t letters, std::string& out_letters) {
  // Rejecting the count up front spares the scan of the outputs, and it also rules out a match
  // between two texts without letters.
  if (letters < kMinLetters || letters > kMaxLetters) return nullptr;
  for (const FigureOutput& o : ctx.outputs) {
    if (!o.value.is_string()) continue;
    // Overwritten for each text output tried, so out_letters belongs to the result only when a
    // pointer is returned. The pointer refers into ctx.outputs and lives as long as they do.
    out_letters = ascii_letters(o.value.text());
    if (out_letters.size() == letters) return &o;
  }
  return nullptr;
}

}  // namespace

std::optional<PaintedFigure> plot_letter_shift(const FigureContext& ctx) {
  // Inputs are tried in request order, and a text whose letter count no output shares leaves the
  // search open for the next one.
  for (const NamedInput& input : ctx.inputs) {
    const InputDecl* decl = fig_find_decl(ctx.input_specs, input.name);
    if (!decl || decl->type != "text") continue;
    auto text = fig_value_short_text(input.value);
    if (!text) return std::nullopt;
    std::string in = ascii_letters(*text);
    std::string out;
    if (const FigureOutput* o = matching_output(ctx, in.size(), out))
      return shift_figure(ctx, input.name, o->name, in, out);
  }
  return std::nullopt;
}

}  // namespace qo
