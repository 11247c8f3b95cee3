// The relation model, embedded from relations_pack.json (see relations_pack.h).
#include "relations_pack.h"

#include <cstdio>
#include <cstdlib>

#include "qo/base/embed.h"
#include "qo/base/json.h"

QO_RESOURCE_DECLARE(relations_pack);

namespace qo {

std::shared_ptr<const Pack> relation_model_load(std::string_view text, const char* model) {
  auto loaded = pack_load(text);
  // Stopping here means that callers get a loaded pack and need no null check.
  if (!loaded) {
    std::fprintf(stderr, "the relation model %s does not load: %s\n", model, loaded.error().c_str());
    std::abort();
  }
  return std::make_shared<const Pack>(std::move(*loaded));
}

std::shared_ptr<const Pack> relation_model_without_examples(std::string_view text, const char* model) {
  std::expected<Json, JsonError> pack = json_parse(text);
  // Text that is not JSON is passed on unchanged, so that relation_model_load alone deals with the
  // failure.
  if (!pack) return relation_model_load(text, model);
  // The key stays, with an empty list. The result is then written back to text so that it goes
  // through the same loader as the full model.
  for (Json& relation : pack->find("relations")->items()) relation.set("examples", Json::array());
  return relation_model_load(json_write(*pack), model);
}

std::string_view relations_pack_text() { return QO_RESOURCE(relations_pack); }

std::shared_ptr<const Pack> relations_pack() {
  // Loaded on the first call; later calls share the same pack.
  static const std::shared_ptr<const Pack> pack = relation_model_load(relations_pack_text(), "mechanica");
  return pack;
}

}  // namespace qo
