// The window's door: every operation the game may ask of the screen, the
// speakers and the player has a headless default, and the real window (the
// framework's presentation and the game's dialogs over it) gives each one
// itself. A default left standing in the window is what a test's fake gives
// and the player never gets (a Shift-click, a sound), so the walk reads the
// interface's header and fails for any operation the window does not give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string doorSource(const char* relative) {
  std::ifstream in(fs::path(VSK_SOURCE_DIR) / relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text without its comments (a comment may name an operation).
std::string withoutComments(const std::string& text) { return std::regex_replace(text, std::regex(R"(//[^\n]*)"), ""); }

// The operations a header declares virtual.
std::set<std::string> virtualsOf(const std::string& header) {
  std::set<std::string> names;
  const std::string text = withoutComments(header);
  const std::regex decl(R"(virtual\s+[^;{(]*?(~?\w+)\s*\()");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), decl); it != std::sregex_iterator(); ++it)
    if ((*it)[1].str()[0] != '~') names.insert((*it)[1].str());
  return names;
}

// The operations a header overrides.
std::set<std::string> overridesOf(const std::string& header) {
  std::set<std::string> names;
  const std::string text = withoutComments(header);
  const std::regex decl(R"((~?\w+)\s*\([^;{}]*\)\s*(?:const\s*)?override\b)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), decl); it != std::sregex_iterator(); ++it)
    if ((*it)[1].str()[0] != '~') names.insert((*it)[1].str());
  return names;
}

TEST(PresentationDoor, TheWalkReadsTheHeadersItWalks) {
  // The reading itself: a multi-line declaration, a const one, a commented
  // one that is not there.
  const std::string base =
      "class B {\n  virtual int a() const { return 1; }\n  virtual void b(int x,\n    int y) {}\n"
      "  // virtual void c() {}\n  virtual ~B() = default;\n};\n";
  EXPECT_EQ(virtualsOf(base), (std::set<std::string>{"a", "b"}));
  const std::string derived =
      "  ~D() override;\n  int a() const override;\n  void b(int x,\n    int y) override;\n"
      "  // void c() override;\n";
  EXPECT_EQ(overridesOf(derived), (std::set<std::string>{"a", "b"}));
}

TEST(PresentationDoor, TheRealWindowGivesEveryOperationOfThePresentation) {
  const std::set<std::string> asked = virtualsOf(doorSource("src/platform/presentation.h"));
  // Far fewer would mean the header moved or its form changed under the walk.
  ASSERT_GE(asked.size(), 60u);
  std::map<std::string, std::string> givenBy;
  for (const char* window : {"src/framework/frame_presentation.h", "src/dialogs/game_presentation.h"})
    for (const std::string& name : overridesOf(doorSource(window))) givenBy.emplace(name, window);
  for (const char* name : {"shiftHeld", "playSoundFile", "cancelGuiDrag", "showGameDialog"})
    EXPECT_TRUE(asked.count(name)) << name << " is read from the interface";
  for (const std::string& name : asked)
    EXPECT_TRUE(givenBy.count(name)) << "Presentation::" << name
                                     << " answers with its headless default in the real window: give it in "
                                        "FramePresentation or cGamePresentation (a deliberate nothing says "
                                        "why there)";
  for (const auto& [name, window] : givenBy)
    EXPECT_TRUE(asked.count(name)) << window << " overrides " << name << ", which the interface does not declare";
}

}  // namespace
