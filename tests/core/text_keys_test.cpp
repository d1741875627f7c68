// Every text key that an error path shows or logs has a plain sentence in the
// English text source, so a player never reads a raw key as the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "core/paths.h"
#include "core/text.h"
#include "langdb.h"

namespace fs = std::filesystem;

namespace {

// Literal keys of error paths in the sources: keys handed to a text lookup
// whose name says error, or that stand on a line that ends the program or
// shows a message box.
std::map<std::string, std::string> errorKeysInSources(const fs::path& src) {
  static const std::regex call(R"((?:getText|Text|textOf)\(\s*"([^"\\]+)\")");
  static const std::regex errorWord(R"(error|critical|wrong|invalid|cannot|failed|_was_0_)", std::regex::icase);
  std::map<std::string, std::string> keys;  // key -> where
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::string text;
    if (!vsk::readWholeFile(entry.path(), text)) continue;
    size_t lineStart = 0;
    int lineNo = 1;
    while (lineStart < text.size()) {
      size_t end = text.find('\n', lineStart);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(lineStart, end - lineStart);
      const bool errorLine = line.find("fatalError") != std::string::npos ||
                             line.find("messageBox") != std::string::npos;
      for (std::sregex_iterator it(line.begin(), line.end(), call), last; it != last; ++it) {
        const std::string key = (*it)[1];
        if (errorLine || std::regex_search(key, errorWord))
          keys.emplace(key, fs::relative(entry.path(), src).string() + ":" + std::to_string(lineNo));
      }
      lineStart = end + 1;
      ++lineNo;
    }
  }
  return keys;
}

}  // namespace

TEST(TextKeys, ErrorPathKeysHaveEnglishSentences) {
  const fs::path root = VSK_SOURCE_DIR;
  std::string source;
  ASSERT_TRUE(vsk::readWholeFile(root / "data/lang/ENG.txt", source));
  const auto parsed = vsk::langdb::parseSource(source, "ENG.txt");
  ASSERT_TRUE(parsed.errors.empty());
  std::map<std::string, std::wstring> texts;
  for (const auto& r : parsed.records) texts[r.key] = r.text;

  const auto keys = errorKeysInSources(root / "src");
  EXPECT_GT(keys.size(), 5u) << "the collector finds the error keys of the sources";
  for (const auto& [key, where] : keys) {
    const auto it = texts.find(key);
    if (it == texts.end()) {
      ADD_FAILURE() << "the key \"" << key << "\" (" << where << ") has no text in data/lang/ENG.txt";
      continue;
    }
    EXPECT_NE(vsk::toUtf8(it->second), key) << where << ": the text only repeats its key";
    EXPECT_GE(it->second.size(), 10u) << where << ": \"" << key << "\" needs a sentence";
  }
}
