// How the fixture procedures of the tests and benchmarks read their coerced
// inputs. A fixture reads only inputs its pack declares, which the runner
// coerces before it calls the fixture, so each one it asks for is there.
#pragma once

#include <cassert>
#include <string_view>
#include <variant>

#include "qo/pack/native.h"

namespace qo::fixture {

template <class T>
const T& input_as(const InputMap& inputs, std::string_view name) {
  const CoercedInput* input = inputs.value_of(name);
  assert(input != nullptr);
  return std::get<T>(*input);
}

}  // namespace qo::fixture
