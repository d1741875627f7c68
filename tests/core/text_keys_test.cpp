// Every text key that an error path shows or logs has a plain sentence in the
// English text source, so a player never reads a raw key as the reason.
#include <gtest/gtest.h>

#include <cwctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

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

// The alliance names carry their own article ("the Allies", "The Axis"), so
// a text that takes one says no "the" of its own before it.
TEST(TextKeys, TextsThatTakeAnAllianceNameAddNoSecondArticle) {
  const fs::path root = VSK_SOURCE_DIR;
  std::string source;
  ASSERT_TRUE(vsk::readWholeFile(root / "data/lang/ENG.txt", source));
  const auto parsed = vsk::langdb::parseSource(source, "ENG.txt");
  ASSERT_TRUE(parsed.errors.empty());
  std::map<std::string, std::wstring> texts;
  for (const auto& r : parsed.records) texts[r.key] = r.text;
  const std::wstring allies = texts["allies"], axis2 = texts["axis2"];
  ASSERT_TRUE(allies.starts_with(L"the ") && axis2.starts_with(L"The ")) << "the names carry their article";

  // Each text with what its "%s" receive in order (A an alliance name, C a
  // country, and A2 the name opening a sentence).
  const struct {
    const char* key;
    std::vector<const wchar_t*> args;
  } cases[] = {
      {"diplomacy_can_declare_war_on_country_social_unrest_increase_country_join_alliance", {L"C", L"C", L"A"}},
      {"diplomacy_exert_pressure_country_joins_alliance_pressure_from_country", {L"C", L"A", L"C"}},
      {"diplomacy_coup_detat_attempt_in_country_failed_strength_of_country_increased_country_joins_alliance",
       {L"C", L"C", L"C", L"A"}},
      {"diplomacy_country_declare_war_on_country_country_join_alliance", {L"C", L"C", L"C", L"A"}},
      {"diplomacy_country_declare_war_on_alliance", {L"C", L"A"}},
      {"diplomacy_country_declare_war_on_country_all_alliance_countries_at_war_with_country", {L"C", L"C", L"A", L"C"}},
      {"diplomacy_country_declare_war_on_country_country_join_alliance_alliance_at_war_with_alliance",
       {L"C", L"C", L"C", L"A", L"A", L"A"}},
      {"diplomacy_country_declare_war_on_country_alliance_at_war_with_alliance", {L"C", L"C", L"A", L"A"}},
      {"with_%s_surrendered,_%s_becomes_new_leader_of_%s", {L"C", L"C", L"A"}},
      {"leader_of_%s_eliminated!", {L"A"}},
      {"since_%s_is_eliminated_%s_changes_alignment_to_%i", {L"A", L"C"}},
      {"%s_eliminated!", {L"A2"}},
      {"%s_joins_%s", {L"C", L"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const auto it = texts.find(c.key);
    ASSERT_NE(it, texts.end());
    std::wstring out = it->second;
    std::size_t at = 0;
    for (const wchar_t* arg : c.args) {
      at = out.find(L"%s", at);
      ASSERT_NE(at, std::wstring::npos) << "fewer %s than the code gives";
      const std::wstring name = std::wstring(arg) == L"A" ? allies : std::wstring(arg) == L"A2" ? axis2 : L"Poland";
      out.replace(at, 2, name);
      at += name.size();
    }
    EXPECT_EQ(out.find(L"%s", at), std::wstring::npos) << "more %s than the code gives";
    std::wstring lower = out;
    for (wchar_t& ch : lower) ch = static_cast<wchar_t>(std::towlower(ch));
    EXPECT_EQ(lower.find(L"the the "), std::wstring::npos) << vsk::toUtf8(out);
  }
}
