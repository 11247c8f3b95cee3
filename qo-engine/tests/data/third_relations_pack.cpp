// The third relation model, embedded from third_relations_pack.json (see
// third_relations_pack.h).
#include "third_relations_pack.h"

#include "qo/base/embed.h"
#include "relations_pack.h"

QO_RESOURCE_DECLARE(third_relations_pack);

namespace qo {

std::string_view third_relations_pack_text() { return QO_RESOURCE(third_relations_pack); }

std::shared_ptr<const Pack> third_relations_pack() {
  static const std::shared_ptr<const Pack> pack = relation_model_load(third_relations_pack_text(), "kinesis");
  return pack;
}

}  // namespace qo
