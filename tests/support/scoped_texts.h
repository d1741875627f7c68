#pragma once
// Texts of a test in the process-wide text base while an instance lives;
// afterwards each of those keys shows as itself again, so that a test's
// texts never reach the tests run after it in the same process.
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "core/textbase.h"

namespace vsk::test {

class ScopedTexts {
 public:
  explicit ScopedTexts(std::vector<vsk::StringBaseRecord> records) : records_(std::move(records)) { load(records_); }
  ~ScopedTexts() {
    std::vector<vsk::StringBaseRecord> keys = records_;
    for (auto& r : keys) r.text = vsk::fromUtf8(r.key);
    load(keys);
  }
  ScopedTexts(const ScopedTexts&) = delete;
  ScopedTexts& operator=(const ScopedTexts&) = delete;

 private:
  static void load(const std::vector<vsk::StringBaseRecord>& records) {
    std::string bytes;
    if (vsk::encodeStringBase(records, bytes)) textBase().loadBytes(bytes, true, L"test");
  }
  std::vector<vsk::StringBaseRecord> records_;
};

}  // namespace vsk::test
