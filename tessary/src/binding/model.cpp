// The tessary model's pack, loaded once per process.
//
// The pack is the JSON document compiled into the program. The first caller
// on any thread reads it with the engine's pack reader and installs the
// native dispatcher in it; every later caller gets the same read-only pack.
// A compiled-in pack that does not load is a defect of the build, not an
// outcome, so the process stops with the reader's reason.
#include "binding/model.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "binding/dispatch.h"
#include "qo/base/embed.h"
#include "qo/pack/pack.h"

QO_RESOURCE_DECLARE(tessary_pack);

namespace tessary {

namespace {

// ---------------------------------------------------------------------------
// The loaded pack

std::atomic<const qo::Pack*> pack_cell{nullptr};
std::once_flag pack_once;

[[noreturn]] void pack_panic(const std::string& reason) {
  std::fprintf(stderr, "the bundled model data is valid: \"%s\"\n", reason.c_str());
  std::fflush(stderr);
  std::abort();
}

void model_pack_load() {
  auto loaded = qo::pack_load(QO_RESOURCE(tessary_pack));
  if (!loaded) pack_panic(loaded.error());
  // Lives until the process ends: every caller holds references into it.
  auto* pack = new qo::Pack(std::move(*loaded));
  pack->native = model_native_dispatch;
  pack_cell.store(pack, std::memory_order_release);
}

}  // namespace

const qo::Pack& model_pack() {
  if (const qo::Pack* pack = pack_cell.load(std::memory_order_acquire)) return *pack;
  return model_pack_force();
}

const qo::Pack& model_pack_force() {
  std::call_once(pack_once, model_pack_load);
  return *pack_cell.load(std::memory_order_acquire);
}

}  // namespace tessary
