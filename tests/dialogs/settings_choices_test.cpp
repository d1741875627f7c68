// The resolutions and border colours the settings dialog offers. The game
// folder holds the layout of 1024 x 768 only.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "dialog_fixture.h"
#include "dialogs/settings_choices.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// The display modes come from the driver's application frame; the layout
// files are looked for in the repository's game folder.
class SettingsDialog : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    setApp(&driver.app());
    savedDir_ = std::filesystem::current_path();
    const char* root = std::getenv("VSK_SOURCE_DIR");
    std::filesystem::current_path(root ? root : VSK_SOURCE_DIR);
  }
  void TearDown() override {
    std::filesystem::current_path(savedDir_);
    setApp(nullptr);
    DialogFixture::TearDown();
  }

 private:
  std::filesystem::path savedDir_;
};

std::vector<std::pair<int, int>> sizesOf(const std::vector<sResolution>& list) {
  std::vector<std::pair<int, int>> sizes;
  for (const sResolution& r : list) sizes.emplace_back(r.width, r.height);
  return sizes;
}

TEST_F(SettingsDialog, ResolutionsNeedTheirLayoutAndFitTheDesktopInAWindow) {
  using Sizes = std::vector<std::pair<int, int>>;
  driver.app().modes = {{1280, 1024, 60}, {1024, 768, 75}, {800, 600, 60}, {1024, 768, 60}, {0, 0, 60}};
  const std::vector<sResolution> detected = detectResolutions();
  // Two refresh rates give one entry; sizes without a layout are not offered.
  ASSERT_EQ(sizesOf(detected), (Sizes{{1024, 768}}));
  EXPECT_EQ(detected[0].index, 0);
  EXPECT_TRUE(log.contains(L"Detecting resolutions..."));

  struct Case {
    const char* what;
    bool windowed, desktopKnown;
    int desktopW, desktopH;
    Sizes offered;
  };
  const Case cases[] = {
      {"full screen offers all", false, true, 1024, 768, {{1024, 768}}},
      {"a window as large as the desktop is not offered", true, true, 1024, 768, {}},
      {"as wide but taller than the mode is not enough", true, true, 1024, 1080, {}},
      {"a larger desktop", true, true, 1920, 1080, {{1024, 768}}},
      {"an unknown desktop offers all", true, false, 0, 0, {{1024, 768}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    driver.app().desktopKnown = c.desktopKnown;
    driver.app().desktop = {c.desktopW, c.desktopH, 60};
    EXPECT_EQ(sizesOf(offeredResolutions(detected, c.windowed)), c.offered);
  }

  driver.app().modes.clear();
  EXPECT_TRUE(detectResolutions().empty());
}

TEST_F(SettingsDialog, NamedBorderColours) {
  const auto& rows = namedColours();
  EXPECT_EQ(std::wstring(rows[0].name), L"Default");
  EXPECT_EQ(rows[0].colour, 0xFFF5A52Cu);
  std::set<std::wstring> names;
  for (size_t i = 1; i < rows.size(); ++i) {
    ASSERT_NE(rows[i].name, nullptr) << i;
    const std::wstring name = rows[i].name;
    EXPECT_EQ(name.back(), L' ') << i;
    EXPECT_EQ(rows[i].colour >> 24, 0xFFu) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 147u);
  EXPECT_EQ(std::wstring(rows[147].name), L"YellowGreen ");
  EXPECT_TRUE(names.count(L"IndianRed  ") && names.count(L"Indigo  "));

  const struct {
    std::uint32_t colour;
    const wchar_t* shown;
  } picks[] = {
      {0xFF00FFFF, L"Cyan "},          // after Aqua: the last row of the colour
      {0xFFFF00FF, L"Magenta "},       // after Fuchsia
      {0xFF9370D8, L"MediumPurple "},  // its own value, not the usual one
      {0xFF9370DB, L"Default"},        // unknown colours show the first row
      {0xFFF5A52C, L"Default"},
      {0xFF808080, L"Grey "},
  };
  for (const auto& p : picks) EXPECT_EQ(std::wstring(rows[static_cast<size_t>(namedColourRow(p.colour))].name), p.shown);
}

}  // namespace
