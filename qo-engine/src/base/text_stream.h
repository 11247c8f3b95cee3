// A byte stream written as texts and 64-bit numbers, and three sinks for it:
// SipHash-1-3 with both keys zero, a copy of its bytes, and a comparison with
// a copy kept earlier.
//
// A text goes in as its bytes followed by the byte 0xff, which no UTF-8
// text holds, so that no two sequences of texts give the same bytes; a
// number goes in as its eight little-endian bytes. Every sink has the same
// two writes, so one writer of a stream (a template over its sink) feeds
// them all. The sinks are defined here, inline, because their callers flatten
// a whole stream's writes into one function: the hasher's lanes then stay in
// registers from the first text to the last.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qo {

// The 8 bytes at `bytes` as a little-endian number.
inline uint64_t little_endian_at(const char* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, 8);
  return std::endian::native == std::endian::little ? word : std::byteswap(word);
}

// SipHash-1-3 with both keys zero over a stream fed in pieces.
//
// A piece's bytes are loaded as little-endian words and shifted into the
// pending tail whatever its alignment, which gives the same blocks, and so
// the same value, as feeding the bytes one by one.
class SipHasher13 {
 public:
  // The whole words go through a local copy of the lanes, which the compiler
  // keeps in registers across the blocks; the last bytes and the end byte go
  // in as one word.
  void write_text(std::string_view text) {
    const char* p = text.data();
    size_t n = text.size();
    const unsigned filled = pending_bits();
    Lanes lanes = lanes_;
    for (; n >= 8; p += 8, n -= 8) {
      const uint64_t word = little_endian_at(p);
      lanes.compress(tail_ | (word << filled));
      tail_ = filled == 0 ? 0 : word >> (64 - filled);
    }
    lanes_ = lanes;
    length_ += text.size() - n;
    // The last bytes of a long text are read as the word ending with them,
    // not assembled byte by byte.
    const uint64_t last = n == 0             ? 0
                          : text.size() >= 8 ? little_endian_at(p + n - 8) >> (8 * (8 - n))
                                             : short_word(p, n);
    absorb(last | (uint64_t(0xff) << (8 * n)), n + 1);
  }
  void write_u64(uint64_t n) { absorb(n, 8); }
  uint64_t finish() {
    lanes_.compress(tail_ | (uint64_t(length_ & 0xff) << 56));
    lanes_.v2 ^= 0xff;
    for (int i = 0; i < 3; ++i) lanes_.round();
    return lanes_.v0 ^ lanes_.v1 ^ lanes_.v2 ^ lanes_.v3;
  }

 private:
  struct Lanes {
    uint64_t v0 = 0x736f6d6570736575ULL;
    uint64_t v1 = 0x646f72616e646f6dULL;
    uint64_t v2 = 0x6c7967656e657261ULL;
    uint64_t v3 = 0x7465646279746573ULL;

    static uint64_t rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }
    void round() {
      v0 += v1;
      v1 = rotl(v1, 13);
      v1 ^= v0;
      v0 = rotl(v0, 32);
      v2 += v3;
      v3 = rotl(v3, 16);
      v3 ^= v2;
      v0 += v3;
      v3 = rotl(v3, 21);
      v3 ^= v0;
      v2 += v1;
      v1 = rotl(v1, 17);
      v1 ^= v2;
      v2 = rotl(v2, 32);
    }
    void compress(uint64_t m) {
      v3 ^= m;
      round();
      v0 ^= m;
    }
  };

  Lanes lanes_;
  uint64_t tail_ = 0;  // the bytes of the block not yet complete
  uint64_t length_ = 0;

  unsigned pending_bits() const { return static_cast<unsigned>(8 * (length_ % 8)); }

  // The first `count` bytes at `bytes` as a little-endian number.
  static uint64_t short_word(const char* bytes, size_t count) {
    uint64_t word = 0;
    for (size_t k = count; k-- > 0;) word = (word << 8) | static_cast<unsigned char>(bytes[k]);
    return word;
  }
  // Appends the low `count` (1 to 8) bytes of `word` to the stream: they
  // complete the pending tail into a block when they reach its end, and the
  // bytes beyond that block start the next tail.
  void absorb(uint64_t word, size_t count) {
    const unsigned filled = pending_bits();
    tail_ |= word << filled;
    length_ += count;
    if (filled + 8 * count < 64) return;
    lanes_.compress(tail_);
    tail_ = filled == 0 ? 0 : word >> (64 - filled);
  }
};

// Keeps the bytes of the stream in `bytes`, replacing what it held.
class StreamCopy {
 public:
  explicit StreamCopy(std::string& bytes) : bytes_(bytes) { bytes_.clear(); }
  void write_text(std::string_view text) {
    bytes_.append(text);
    bytes_.push_back('\xff');
  }
  void write_u64(uint64_t n) {
    for (size_t k = 0; k < 8; ++k) bytes_.push_back(static_cast<char>(n >> (8 * k)));
  }

 private:
  std::string& bytes_;
};

// Compares the stream with bytes kept earlier, a word at a time and inline:
// the pieces are short and many, so a library call per piece would cost more
// than the comparing. The streams nearly always agree, so the differing bits
// of every word are gathered without a branch per word or per piece, and
// only the room left in the kept bytes is checked as the pieces come.
class StreamCompare {
 public:
  explicit StreamCompare(const std::string& bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}
  void write_text(std::string_view text) {
    const size_t n = text.size();
    if (!room_for(n + 1)) return;
    differ_ |= differing_bits(at_, text.data(), n) | (static_cast<unsigned char>(at_[n]) ^ 0xffu);
    at_ += n + 1;
  }
  void write_u64(uint64_t n) {
    if (!room_for(8)) return;
    differ_ |= little_endian_at(at_) ^ n;
    at_ += 8;
  }
  // Whether the stream written so far is the whole of the kept bytes.
  bool same() const { return differ_ == 0 && at_ == end_; }

 private:
  // A piece longer than the bytes left differs, and so does the stream.
  bool room_for(size_t count) {
    if (static_cast<size_t>(end_ - at_) >= count) return true;
    differ_ = 1;
    at_ = end_;
    return false;
  }

  // Nonzero when the n bytes differ. A text of 8 bytes or more is read as
  // words from its start, two at a time, and ends with the word that ends
  // it, which may overlap the words before it: most keys and names take two
  // to four words and no loop at all.
  static uint64_t differing_bits(const char* a, const char* b, size_t n) {
    if (n < 8) return std::memcmp(a, b, n) != 0;
    auto word_differ = [&](size_t at) { return little_endian_at(a + at) ^ little_endian_at(b + at); };
    uint64_t differ = word_differ(0) | word_differ(n - 8);
    size_t at = 8;
    for (; at + 16 <= n; at += 16) differ |= word_differ(at) | word_differ(at + 8);
    return at + 8 < n ? differ | word_differ(at) : differ;
  }

  const char* at_;  // the next kept byte to compare
  const char* end_;
  uint64_t differ_ = 0;
};

}  // namespace qo
