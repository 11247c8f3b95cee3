// The second relation model, embedded from second_relations_pack.json (see
// second_relations_pack.h).
#include "second_relations_pack.h"

#include "qo/base/embed.h"
#include "relations_pack.h"

QO_RESOURCE_DECLARE(second_relations_pack);

namespace qo {

std::string_view second_relations_pack_text() { return QO_RESOURCE(second_relations_pack); }

std::shared_ptr<const Pack> second_relations_pack() {
  static const std::shared_ptr<const Pack> pack = relation_model_load(second_relations_pack_text(), "dynamis");
  return pack;
}

}  // namespace qo
