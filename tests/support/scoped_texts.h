#pragma once
// Texts of a test in the process-wide text base while an instance lives;
// afterwards each of those keys is as it was before (its earlier text, or no
// text at all), so that a test's texts never reach the tests run after it in
// the same process.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "core/textbase.h"

namespace vsk::test {

// What the text base held under some keys, put back on destruction.
class KeptTexts {
 public:
  explicit KeptTexts(const std::vector<vsk::StringBaseRecord>& records) {
    for (const auto& r : records) {
      const wchar_t* text = textBase().findText(r.key);
      before_.emplace_back(r.key, text ? std::optional<std::wstring>(text) : std::nullopt);
    }
  }
  ~KeptTexts() {
    std::vector<vsk::StringBaseRecord> back;
    for (const auto& [key, text] : before_) {
      if (text)
        back.push_back({key, *text});
      else
        textBase().forget(key);
    }
    std::string bytes;
    if (!back.empty() && vsk::encodeStringBase(back, bytes)) textBase().loadBytes(bytes, true, L"test");
  }
  KeptTexts(const KeptTexts&) = delete;
  KeptTexts& operator=(const KeptTexts&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::wstring>>> before_;
};

class ScopedTexts {
 public:
  explicit ScopedTexts(const std::vector<vsk::StringBaseRecord>& records) : kept_(records) {
    std::string bytes;
    if (vsk::encodeStringBase(records, bytes)) textBase().loadBytes(bytes, true, L"test");
  }
  ScopedTexts(const ScopedTexts&) = delete;
  ScopedTexts& operator=(const ScopedTexts&) = delete;

 private:
  KeptTexts kept_;
};

}  // namespace vsk::test
