// The value of one declared run input after coercion by its declared type.
//
// Input coercion produces these values, the runner keeps one per input symbol,
// and the model's native dispatcher turns each into a script value. This
// header only declares the shape; it owns no behaviour and never allocates
// beyond what its members hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qo {

// One edge of an "edges" input: the two node names (trimmed) and an optional
// weight.
struct InputEdge {
  std::string u;
  std::string v;
  std::optional<double> weight;

  friend bool operator==(const InputEdge&, const InputEdge&) = default;
};

// The variants, in this order: Number (a double, from the runner's number
// path), Integer, Text (types "text" and "choice"), Boolean, Vector, Matrix
// (rows of doubles), Edges. Every alternative is a distinct type, so
// std::get<double>, std::get<std::string>, ... name them unambiguously;
// CoercedKind gives the index of each alternative by name.
using CoercedInput = std::variant<double, int64_t, std::string, bool, std::vector<double>,
                                  std::vector<std::vector<double>>, std::vector<InputEdge>>;

enum class CoercedKind : size_t { Number, Integer, Text, Boolean, Vector, Matrix, Edges };

inline CoercedKind coerced_kind(const CoercedInput& input) { return CoercedKind(input.index()); }

}  // namespace qo
