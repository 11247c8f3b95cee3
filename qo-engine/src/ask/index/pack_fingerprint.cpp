// The fingerprint by which the index cache tells whether a pack object still
// holds the texts its index was built from: SipHash-1-3 of the pack's model
// and version, its number of forms, its relations' keys and its
// procedures' keys, names and numbers of templates and inputs, the texts the
// index depends on most. A change to a pack after its index was built that
// none of these shows is not seen; packs are read-only once loaded.
#include "ask/index/index.h"
#include "base/text_stream.h"

namespace qo {

namespace {

// The byte stream the fingerprint covers, fed to any sink with the
// hasher's two writes.
template <class Sink>
void feed_fingerprint_stream(const Pack& pack, Sink& sink) {
  sink.write_text(pack.model);
  sink.write_text(pack.version);
  sink.write_u64(pack.forms.size());
  for (const Relation& relation : pack.relations) sink.write_text(relation.key);
  for (const Procedure& procedure : pack.procedures) {
    sink.write_text(procedure.key);
    sink.write_text(procedure.name);
    sink.write_u64(procedure.templates.size());
    sink.write_u64(procedure.inputs.size());
  }
}

// Flattened, so that the hasher's lanes stay in registers from the first
// text to the last instead of going through memory at every text.
[[gnu::flatten]] uint64_t sip_fingerprint(const Pack& pack) {
  SipHasher13 h;
  feed_fingerprint_stream(pack, h);
  return h.finish();
}

}  // namespace

// Taken on every lookup, and nearly always of the pack the thread took it of
// last: comparing the stream with the one hashed last on this thread is a
// few times cheaper than hashing it, and an equal stream has the same hash.
uint64_t ask_pack_fingerprint(const Pack& pack) {
  struct Last {
    std::string stream;
    uint64_t fingerprint = 0;
  };
  thread_local Last last;
  StreamCompare compare(last.stream);
  feed_fingerprint_stream(pack, compare);
  if (compare.same()) return last.fingerprint;
  StreamCopy copy(last.stream);
  feed_fingerprint_stream(pack, copy);
  last.fingerprint = sip_fingerprint(pack);
  return last.fingerprint;
}

}  // namespace qo
