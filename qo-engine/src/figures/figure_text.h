// The text shapers of figures: titles, axis titles and labels made from the
// names and descriptions of outputs and inputs, fitted to their widths.
//
// Lengths count Unicode scalar values, white space is the Unicode White_Space
// property and case changes use the full mapping of one character. Every
// shaper is a pure function returning a new text; none fails.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qo/figures/data.h"

namespace qo {

// At most n characters: the first n - 3 without trailing white space, then
// "...".
std::string fig_truncate(std::string_view text, size_t n);
// At most n characters: ".." and the last n - 2.
std::string fig_last_letters(std::string_view text, size_t n);
// The first character upper-cased when the text opens with an ordinary
// lower-case word of two letters or more; a text that opens with a symbol
// or a formula ('x', 'b^2 - 4ac', 'pH') is returned unchanged.
std::string fig_capitalize(std::string_view text);
// Lower-cases the first character of an ordinary capitalised first word
// ('Speed' but not 'NASA', 'McLean', 'X').
std::string fig_lowercase_start(std::string_view text);
std::string fig_push_lowercase_char(char32_t c, std::string_view rest);
// 'Speed (m/s)' gives 'Speed'.
std::string fig_strip_paren_suffix(std::string_view text);

// "{}, as computed" or "The computed {}".
std::string fig_title_of(std::string_view label);
std::string fig_axis_title(const std::vector<FigureOutput>& outputs, const OutputKey& key);
std::string fig_input_axis_title(const VariedInput& input);
std::string fig_entry_label(const OutputKey& key);
std::string fig_entry_title(const std::vector<FigureOutput>& outputs, std::string_view name);
std::string fig_input_label(const VariedInput& input);

}  // namespace qo
