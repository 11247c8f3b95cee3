// The stream of texts and numbers: its SipHash-1-3 against CPython's over
// the same bytes, its copy, and the comparison with a copy, which must see
// one changed byte anywhere in a piece of any length and a stream longer or
// shorter than the one kept.
#include "base/text_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qo {
namespace {

using Piece = std::variant<std::string_view, uint64_t>;

Piece T(std::string_view text) { return text; }
Piece N(uint64_t n) { return n; }

template <class Sink>
void write(Sink& sink, const std::vector<Piece>& pieces) {
  for (const Piece& piece : pieces) {
    if (const auto* text = std::get_if<std::string_view>(&piece)) {
      sink.write_text(*text);
    } else {
      sink.write_u64(std::get<uint64_t>(piece));
    }
  }
}

struct HashCase {
  std::vector<Piece> pieces;
  uint64_t hash;
};

const HashCase kHashCases[] = {
#include "text_stream_cases.inc"
};

TEST(TextStream, SipHash13IsCPythonsHashOfTheBytes) {
  for (size_t i = 0; i < std::size(kHashCases); ++i) {
    SipHasher13 hasher;
    write(hasher, kHashCases[i].pieces);
    EXPECT_EQ(hasher.finish(), kHashCases[i].hash) << "case " << i;
  }
}

TEST(TextStream, CopyKeepsTextsWithTheirEndByteAndNumbersLittleEndian) {
  std::string bytes = "left over";
  StreamCopy copy(bytes);
  write(copy, {T("ab"), N(0x0102030405060708ULL), T("")});
  EXPECT_EQ(bytes, std::string("ab\xff\x08\x07\x06\x05\x04\x03\x02\x01\xff", 12));
}

bool same_as_kept(const std::vector<Piece>& kept, const std::vector<Piece>& now) {
  std::string bytes;
  StreamCopy copy(bytes);
  write(copy, kept);
  StreamCompare compare(bytes);
  write(compare, now);
  return compare.same();
}

// Every length up to three words and a half, with each byte changed in
// turn: the comparison reads texts as overlapping words, and a change in
// any of them, or in the last byte alone, must show.
TEST(TextStream, CompareSeesEveryChangedByte) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (size_t length = 0; length <= 28; ++length) {
    const std::string text = letters.substr(0, length);
    EXPECT_TRUE(same_as_kept({N(length), T(text), T("end")}, {N(length), T(text), T("end")})) << length;
    for (size_t at = 0; at < length; ++at) {
      std::string changed = text;
      changed[at] = static_cast<char>(changed[at] ^ 0x20);
      EXPECT_FALSE(same_as_kept({N(length), T(text), T("end")}, {N(length), T(changed), T("end")}))
          << length << " " << at;
    }
  }
}

TEST(TextStream, CompareSeesPiecesMovedAddedOrLeftOut) {
  struct Case {
    std::vector<Piece> kept;
    std::vector<Piece> now;
    bool same;
  } cases[] = {
      {{T("ab"), T("c")}, {T("ab"), T("c")}, true},
      {{T("ab"), T("c")}, {T("a"), T("bc")}, false},  // the end bytes keep texts apart
      {{T("ab"), T("c")}, {T("ab")}, false},          // shorter
      {{T("ab")}, {T("ab"), T("c")}, false},          // longer
      {{T("ab")}, {T("abcdefghijklmnop")}, false},    // a piece beyond the kept bytes
      {{N(1)}, {N(2)}, false},
      {{N(1)}, {T(std::string_view("\x01\0\0\0\0\0\0", 7))}, false},  // only the end byte differs
      {{}, {}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(same_as_kept(c.kept, c.now), c.same);
}

}  // namespace
}  // namespace qo
