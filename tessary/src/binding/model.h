// The tessary model as the engine sees it: one loaded pack per process.
//
// The pack is the JSON document compiled into the program, read by the
// engine's pack reader with the model's native dispatcher installed in its
// slot. It is built on first use from any thread and read-only afterwards;
// this module never changes it and keeps nothing else.
#pragma once

namespace qo {
struct Pack;
}  // namespace qo

namespace tessary {

// The loaded pack, shared and read-only for the rest of the process. The
// first call on any thread loads it; concurrent first callers wait for that
// one load. A compiled-in pack that does not load is a defect of the build:
// the process stops with "the bundled model data is valid: \"{reason}\"".
const qo::Pack& model_pack();
// The slow path of model_pack: runs the one-time load if nobody has yet.
const qo::Pack& model_pack_force();

}  // namespace tessary
