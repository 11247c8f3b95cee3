// The relation model of the tests and benchmarks: a pack of textbook physics
// relations (kinetic energy, Ohm's law, density, the ideal gas law, ...)
// with kinds, roles, defaults, situations, labels and term tables, loaded
// once by the real pack reader and shared read-only.
#pragma once

#include <memory>
#include <string_view>

#include "qo/pack/pack.h"

namespace qo {

std::string_view relations_pack_text();
// The loaded pack; loading it is expected to succeed.
std::shared_ptr<const Pack> relations_pack();

// A relation model of the tests loaded from its text: one that does not load
// is a fault of the test data, which stops the program naming the model.
std::shared_ptr<const Pack> relation_model_load(std::string_view text, const char* model);

// A relation model of the tests with every relation's examples taken out,
// as a model is written that lists none: what a reading reads by the
// examples it reads by nothing there.
std::shared_ptr<const Pack> relation_model_without_examples(std::string_view text, const char* model);

}  // namespace qo
