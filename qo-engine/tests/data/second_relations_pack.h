// The second relation model of the tests: textbook relations the first does
// not have (power, charge, pressure, waves, momentum, work, Hooke's law,
// melting, thermal expansion, potential energy), with labels and term tables
// of its own. A rule of the relation reader holds on a model it was not
// written against only if it holds here too.
#pragma once

#include <memory>
#include <string_view>

#include "qo/pack/pack.h"

namespace qo {

std::string_view second_relations_pack_text();
// The loaded pack; loading it is expected to succeed.
std::shared_ptr<const Pack> second_relations_pack();

}  // namespace qo
