#pragma once
// A deterministic mutator for the file readers: from one valid input and a
// seed it makes the damaged variants a file from someone else may hold
// (flipped bytes, cut-off files, doubled or missing separators and line ends,
// huge and negative numbers, very long fields, false counts and lengths in
// binary headers). The same seed gives the same inputs on every machine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// A little-endian integer field of a binary header that the mutator aims at.
struct BinaryField {
  std::size_t offset;
  int width;  // 1, 2, 4 or 8 bytes
};

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  // A variant of `base` with one to four stacked mutations. Text mutations
  // work on lines, ';' fields and numbers; binary ones on bytes and on the
  // header fields given.
  std::string text(const std::string& base);
  std::string binary(const std::string& base, const std::vector<BinaryField>& fields);

  std::uint32_t next();
  std::size_t below(std::size_t n) { return n ? next() % n : 0; }

 private:
  void textStep(std::string& s);
  void binaryStep(std::string& s, const std::vector<BinaryField>& fields);
  void byteStep(std::string& s);

  std::uint64_t state_;
};

// Lengths worth cutting a file at: every length up to `dense`, each line end
// and ';' (just before and after it), the ends of the header fields, and the
// last bytes of the file.
std::vector<std::size_t> cutLengths(const std::string& base, std::size_t dense,
                                    const std::vector<BinaryField>& fields = {});

}  // namespace fuzz
