// The bundled scenarios in the menus' lists: where each one shows, with its
// preview, and a quick game of Europe 1939 for each side.
#include "content/content_fixture.h"
#include "core/paths.h"
#include "gui/control.h"
#include "gui/dialog.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "game/save/saver.h"
#include "menus/scenario_settings_menu.h"
#include "world/country/country.h"

namespace {

using namespace vsk;
namespace fs = std::filesystem;

const std::wstring kEurope = L"Europe 1939";
const std::wstring kTutorial = L"Tutorial: the Polish campaign";

struct BundledMenus : vsk::test::ContentTest {
  // The list's preview: shown, from the scenario's own picture.
  bool previewShown() const {
    auto* m = dynamic_cast<cListMenu*>(currentMenu());
    CDXUTControl* image = m ? m->dialog().getControlById(cListMenu::kPreview) : nullptr;
    return image && image->getVisible() && sharedTexture(texture_slot::kMinimap).isLoaded();
  }
  // The width and height a PNG file's header gives.
  static std::pair<int, int> pngSize(const fs::path& file) {
    std::string bytes;
    if (!readWholeFile(file, bytes) || bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
      int v = 0;
      for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
      return v;
    };
    return {be32(16), be32(20)};
  }
};

TEST_F(BundledMenus, EachScenarioShowsInItsListsWithItsPreview) {
  struct Case {
    const char* list;
    std::function<void()> open;
    std::wstring row;
    const char* folder;
  };
  const Case cases[] = {
      {"scenario list", [this] { open<cScenarioMenu>(); }, kEurope, "Europe1939"},
      {"quick-game list", [this] { open<cQuickGameMenu>(); }, kEurope, "Europe1939"},
      {"tutorial list", [this] { open<cTutorialMenu>(); }, kTutorial, "Tutorial"},
  };
  for (const Case& c : cases) {
    c.open();
    EXPECT_EQ(rowNames(), std::vector<std::wstring>{c.row}) << c.list;
    sharedTexture(texture_slot::kMinimap).release();
    vsk::testing::LogCapture log;
    ASSERT_TRUE(selectRow(c.row)) << c.list;
    EXPECT_TRUE(previewShown()) << c.list;
    const fs::path picture = fs::path("data") / "scenarios" / c.folder / "image.png";
    EXPECT_EQ(vsk::testing::LogCapture::count(log.take(), "Loading file \"" + picture.string() + "\" (1) [OK]"), 1)
        << c.list;
    EXPECT_EQ(pngSize(picture), (std::pair<int, int>{512, 512})) << c.list;
  }
  // Europe 1939 offers every side of the quick game.
  open<cQuickGameMenu>();
  ASSERT_TRUE(selectRow(kEurope));
  for (int id : {cListMenu::kStartComintern, cListMenu::kStartAxis, cListMenu::kStartAllies})
    EXPECT_TRUE(vsk::test::UiDriver::findControl(id) && vsk::test::UiDriver::findControl(id)->getEnabled()) << id;
}

TEST_F(BundledMenus, AQuickGameStartsForEachSide) {
  struct Case {
    int button, mode;
    std::vector<int> alliances;  // of the countries the player takes
  };
  const Case cases[] = {
      {cListMenu::kStartComintern, load_mode::kQuickComintern, {3, 6}},
      {cListMenu::kStartAxis, load_mode::kQuickAxis, {2, 5}},
      {cListMenu::kStartAllies, load_mode::kQuickAllies, {1, 4}},
  };
  for (const Case& c : cases) {
    open<cQuickGameMenu>();
    ASSERT_TRUE(selectRow(kEurope));
    ui->click(c.button);
    ASSERT_NE(gGra, nullptr) << c.button;
    EXPECT_EQ(gGra->loadMode, c.mode);
    EXPECT_EQ(currentMenu(), nullptr);  // the game screen
    int humans = 0;
    for (const cCountry* country : gGra->countries) {
      if (!country->isHumanControlled()) continue;
      ++humans;
      EXPECT_NE(std::find(c.alliances.begin(), c.alliances.end(), country->alliance), c.alliances.end())
          << vsk::toUtf8(country->name);
    }
    EXPECT_GT(humans, 0) << c.button;
    // In play: the player's turn, or the computer's before it.
    ui->runFrames(2);
    const int state = gGra->getGameState();
    EXPECT_TRUE(state == game_state::kHumanInput || state == game_state::kComputerTurn ||
                state == game_state::kComputerMove)
        << c.button << ": state " << state;
    setCurrentMenu(nullptr);
    endGameAndReleaseTextures();
    clearDialogStack();
  }
}

// A saved game of Europe 1939 loads back to its settings menu with the map
// skin of the settings, which has no decorations file of its own there.
TEST_F(BundledMenus, ASavedGameLoadsWithoutAFault) {
  open<cScenarioMenu>();
  ASSERT_TRUE(selectRow(kEurope));
  ui->click(cListMenu::kStart);
  ASSERT_NE(gGra, nullptr);
  ASSERT_NE(gGra->saver, nullptr);
  ASSERT_TRUE(gGra->saver->saveGame(L"bundled-save", true));
  setCurrentMenu(nullptr);
  endGameAndReleaseTextures();
  clearDialogStack();

  open<cScenarioMenu>();
  auto* m = dynamic_cast<cListMenu*>(currentMenu());
  ASSERT_NE(m, nullptr);
  static_cast<CDXUTTabFrame*>(m->dialog().getControlById(cListMenu::kTabs))->setSelectedTab(1, true);
  ui->runFrames(1);
  ASSERT_TRUE(selectRow(L"bundled-save"));
  vsk::testing::LogCapture log;
  ui->click(cListMenu::kStart);
  ui->runFrames(2);
  ASSERT_NE(gGra, nullptr);
  EXPECT_EQ(gGra->loadMode, load_mode::kSavedGame);
  EXPECT_NE(current<cScenarioSettingsMenu>(), nullptr);
  EXPECT_EQ(vsk::test::faultLines(log.take()), std::vector<std::string>{});
}

}  // namespace
