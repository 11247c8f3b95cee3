// The relation model, embedded from relations_pack.json (see relations_pack.h).
#include "relations_pack.h"

#include <cstdio>
#include <cstdlib>

#include "qo/base/embed.h"

QO_RESOURCE_DECLARE(relations_pack);

namespace qo {

std::string_view relations_pack_text() { return QO_RESOURCE(relations_pack); }

std::shared_ptr<const Pack> relations_pack() {
  static const std::shared_ptr<const Pack> pack = [] {
    auto loaded = pack_load(relations_pack_text());
    if (!loaded) {
      std::fprintf(stderr, "the relation model does not load: %s\n", loaded.error().c_str());
      std::abort();
    }
    return std::make_shared<const Pack>(std::move(*loaded));
  }();
  return pack;
}

}  // namespace qo
