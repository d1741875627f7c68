#pragma once
// Runs a reader on the valid input, on cut-off copies of it and on seeded
// mutations, with fatal errors thrown. A reader may accept an input, refuse
// it (false) or end it with a fatal data error; anything else fails the test:
// another exception, a sanitizer report, a crash or a case that runs too long.
//
// For a crash or a hang the input being read is written to
// "fuzz-crash-<reader>.bin" in the working folder before the process ends;
// a failure of the other kinds writes "fuzz-fail-<reader>-<case>.bin".
// VSK_FUZZ_SCALE=<n> runs n times as many mutations (longer runs by hand);
// in a program's whole run (VSK_WHOLE_RUN, set by CTest) every eighth cut-off
// copy and mutation runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "fuzz/mutator.h"

namespace fuzz {

enum class Kind { Text, Binary };

struct Options {
  Kind kind = Kind::Text;
  std::uint64_t seed = 1;
  int mutations = 300;                 // before VSK_FUZZ_SCALE
  std::size_t denseCuts = 48;          // every cut length up to this one
  std::size_t maxCuts = 200;           // at most this many cut-off copies
  std::vector<BinaryField> fields;     // header fields of a binary file
  bool refusalLogs = true;             // a refusal must write a log line
};

struct Stats {
  int cases = 0, accepted = 0, refused = 0, fatal = 0;
  double milliseconds = 0;
};

// The reader under test: true when it accepted the bytes, false when it
// refused them.
using Reader = std::function<bool(const std::string& bytes)>;

// Runs every case; the valid input must be accepted.
Stats run(const std::string& name, const std::string& valid, const Options& options, const Reader& reader);

// One case on its own (a reproducer kept as a table case): the outcome the
// reader gave, or a test failure when it gave none of the three.
enum class Outcome { Accepted, Refused, Fatal, Failed };
Outcome runOne(const std::string& name, const std::string& bytes, const Reader& reader);

// Log lines written since the last call (the harness discards the text).
int takeLogCount();

// Repository files and a scratch folder of the test's own.
std::string readRepoFile(const std::filesystem::path& relative);
std::filesystem::path repoPath(const std::filesystem::path& relative);

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path& path() const { return path_; }
  // Writes the bytes as `name` in the folder and returns its path.
  std::filesystem::path write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace fuzz
