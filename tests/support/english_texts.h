#pragma once
// The game's English texts from data/lang/ENG.txt in the text base while an
// instance lives; afterwards every one of those keys is as it was before (as
// in a run without a string base, unless a test had its own text there).
// Tests link vsk_langdb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "langdb.h"
#include "support/scoped_texts.h"

namespace vsk::test {

class EnglishTexts {
 public:
  EnglishTexts() {
    const char* root = std::getenv("VSK_SOURCE_DIR");
    const std::filesystem::path file = std::filesystem::path(root ? root : VSK_SOURCE_DIR) / "data/lang/ENG.txt";
    std::string source;
    EXPECT_TRUE(vsk::readWholeFile(file, source)) << file;
    const auto parsed = vsk::langdb::parseSource(source, "ENG.txt");
    EXPECT_TRUE(parsed.errors.empty()) << (parsed.errors.empty() ? "" : parsed.errors.front());
    kept_ = std::make_unique<KeptTexts>(parsed.records);
    std::string db;
    EXPECT_TRUE(vsk::encodeStringBase(parsed.records, db));
    EXPECT_TRUE(textBase().loadBytes(db, true, L"ENG.txt"));
  }
  EnglishTexts(const EnglishTexts&) = delete;
  EnglishTexts& operator=(const EnglishTexts&) = delete;

 private:
  std::unique_ptr<KeptTexts> kept_;
};

}  // namespace vsk::test
