// The settings dialog: the resolutions and border colours it offers (only
// the sizes the game folder has a layout for), and its controls driven
// as the player drives them, down to the file OK writes.
#include <cstdlib>
#include <filesystem>
#include <cwctype>
#include <set>
#include <string>
#include <system_error>

#include <unistd.h>

#include "core/delays.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "dialog_fixture.h"
#include "dialogs/panel.h"
#include "dialogs/settings_choices.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/text_dialog.h"
#include "framework/settings.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "gui/tab_frame.h"
#include "menus/main_menu.h"
#include "menus/pause_menu.h"
#include "support/english_texts.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// The display modes come from the driver's application frame; the layout
// files and skin folders are looked for in the repository's game folder; the
// settings file lives in a user folder of the test's own.
class SettingsDialog : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    setApp(&driver.app());
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    userDir_ = std::filesystem::temp_directory_path() /
               ("vsk_settings_dialog_" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(userDir_);
    std::filesystem::create_directories(userDir_);
    const char* home = std::getenv("XDG_DATA_HOME");
    hadHome_ = home != nullptr;
    savedHome_ = home ? home : "";
    setenv("XDG_DATA_HOME", userDir_.c_str(), 1);
    savedDir_ = std::filesystem::current_path();
    const char* root = std::getenv("VSK_SOURCE_DIR");
    std::filesystem::current_path(root ? root : VSK_SOURCE_DIR);
  }
  void TearDown() override {
    clearDialogStack();
    setCurrentMenu(nullptr);
    std::filesystem::current_path(savedDir_);
    if (hadHome_)
      setenv("XDG_DATA_HOME", savedHome_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(userDir_.parent_path(), ignored);
    setApp(nullptr);
    DialogFixture::TearDown();
  }

  // The settings read from the test's user folder (the defaults, written).
  void loadFreshSettings() {
    settings() = sSettings{};
    loadSettings();
  }
  cDialogUstawien* open() {
    presentation.showGameDialog(Presentation::GameDialog::Settings, 0, L"");
    return topAs<cDialogUstawien>();
  }
  // A player's choice on a combo box or slider (the toolkit reports it as the
  // player's own change).
  void chooseRow(int comboId, int row) {
    auto* combo = dynamic_cast<CDXUTComboBox*>(control(comboId));
    ASSERT_NE(combo, nullptr) << comboId;
    top()->gui().enableNonUserEvents(true);
    EXPECT_EQ(combo->setSelectedByIndex(row), S_OK) << comboId << " row " << row;
    top()->gui().enableNonUserEvents(false);
  }
  void slide(int sliderId, int value) {
    auto* slider = dynamic_cast<CDXUTSlider*>(control(sliderId));
    ASSERT_NE(slider, nullptr) << sliderId;
    slider->setValueInternal(value, true);
  }
  std::wstring shown(int staticId) {
    auto* s = dynamic_cast<CDXUTStatic*>(control(staticId));
    return s ? s->getText() : L"<none>";
  }
  std::wstring selectedText(int comboId) {
    auto* combo = dynamic_cast<CDXUTComboBox*>(control(comboId));
    DXUTComboBoxItem* item = combo ? combo->getSelectedItem() : nullptr;
    return item ? item->text : L"<none>";
  }
  int rows(int comboId) {
    auto* combo = dynamic_cast<CDXUTComboBox*>(control(comboId));
    return combo ? combo->getNumItems() : -1;
  }

  std::filesystem::path userDir_;

 private:
  std::filesystem::path savedDir_;
  std::string savedHome_;
  bool hadHome_ = false;
};

std::vector<std::pair<int, int>> sizesOf(const std::vector<sResolution>& list) {
  std::vector<std::pair<int, int>> sizes;
  for (const sResolution& r : list) sizes.emplace_back(r.width, r.height);
  return sizes;
}

// Every layout of the game folder that fits the desktop is offered, in a
// window and on a full screen, whatever modes the display lists; the size in
// use is always there, so the box shows it.
TEST_F(SettingsDialog, ResolutionsAreTheLayoutsThatFitTheDesktopAndTheSizeInUse) {
  using Sizes = std::vector<std::pair<int, int>>;
  driver.app().modes = {{1280, 720, 60}};  // a display that lists its own size only
  const std::vector<sResolution> detected = detectResolutions();
  const Sizes all = {{1024, 768}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}};
  ASSERT_EQ(sizesOf(detected), all);
  for (std::size_t i = 0; i < detected.size(); ++i) EXPECT_EQ(detected[i].index, static_cast<int>(i));
  EXPECT_TRUE(log.contains(L"Detecting resolutions..."));

  struct Case {
    const char* what;
    bool desktopKnown;
    int desktopW, desktopH, inUseW, inUseH;
    Sizes offered;
  };
  const Case cases[] = {
      {"a large desktop offers all", true, 1920, 1080, 1024, 768, all},
      {"a desktop as large as a layout offers it", true, 1366, 768, 1024, 768, {{1024, 768}, {1280, 720}, {1366, 768}}},
      {"a pixel less does not", true, 1365, 768, 1024, 768, {{1024, 768}, {1280, 720}}},
      {"lower than 768: the size in use stays", true, 1280, 720, 1024, 768, {{1024, 768}, {1280, 720}}},
      {"lower than 768 and 720 in use", true, 1280, 720, 1280, 720, {{1280, 720}}},
      {"an unknown desktop offers all", false, 0, 0, 1024, 768, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    driver.app().desktopKnown = c.desktopKnown;
    driver.app().desktop = {c.desktopW, c.desktopH, 60};
    settings().resolutionX = c.inUseW;
    settings().resolutionY = c.inUseH;
    EXPECT_EQ(sizesOf(offeredResolutions(detected)), c.offered);
  }
}

// A first start (no Settings.ini) takes the largest layout that fits the
// desktop and writes it; with none fitting, the smallest. Where that layout
// does not fit as a window inside the usable area (the panels and the
// window manager's title bar taken off), it starts full screen, and writes
// that too.
TEST_F(SettingsDialog, AFirstStartTakesTheLargestLayoutThatFitsTheDesktop) {
  const struct {
    int desktopW, desktopH, usableW, usableH, wantW, wantH;
    bool fullScreen;
  } cases[] = {{1280, 720, 0, 0, 1280, 720, false},    {1920, 1080, 0, 0, 1920, 1080, false},
               {1440, 900, 0, 0, 1366, 768, false},    {1600, 1200, 0, 0, 1600, 900, false},
               {1000, 700, 0, 0, 1024, 768, false},    {1024, 768, 1022, 747, 1024, 768, true},
               {1366, 768, 1364, 747, 1366, 768, true}, {1920, 1080, 1918, 1011, 1920, 1080, true},
               {2560, 1440, 2558, 1371, 1920, 1080, false}, {1440, 900, 1438, 879, 1366, 768, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.desktopW << "x" << c.desktopH << ", usable " << c.usableW << "x"
                                    << c.usableH);
    driver.app().usableWidth = c.usableW;
    driver.app().usableHeight = c.usableH;
    std::filesystem::remove(userDir_ / "Voskara" / "Settings.ini");
    loadFreshSettings();
    ASSERT_TRUE(settings().firstStart);
    ASSERT_TRUE(settings().windowed);
    fitFirstStartToDesktop(c.desktopW, c.desktopH);
    EXPECT_EQ(settings().resolutionX, c.wantW);
    EXPECT_EQ(settings().resolutionY, c.wantH);
    EXPECT_EQ(settings().windowed, !c.fullScreen);
    loadFreshSettings();  // read back from the file written
    EXPECT_FALSE(settings().firstStart);
    EXPECT_EQ(settings().resolutionX, c.wantW);
    EXPECT_EQ(settings().resolutionY, c.wantH);
    EXPECT_EQ(settings().fullscreen, c.fullScreen);
  }
  driver.app().usableWidth = driver.app().usableHeight = 0;
}

// A settings file without the window's keys (one that holds only the
// delays, say) takes the first start's choice for what it lacks, and keeps
// what it names; the player's other keys stay in the file.
TEST_F(SettingsDialog, MissingWindowKeysTakeTheFirstStartsChoice) {
  const struct {
    const char* what;
    const char* lines;
    int wantW, wantH;
    bool fullScreen;
  } cases[] = {
      {"only the delays", "[Delay]\r\nAICombatAfter = 1000\r\n", 1366, 768, true},
      {"windowed named, no resolution", "[Main]\r\nFullscreen = false\r\n", 1366, 768, false},
      {"a resolution, no full screen choice", "[Main]\r\nResolutionX = 1280\r\nResolutionY = 720\r\n", 1280, 720,
       false},
      {"a resolution too tall for a window", "[Main]\r\nResolutionX = 1024\r\nResolutionY = 768\r\n", 1024, 768,
       true},
      {"both named", "[Main]\r\nResolutionX = 1024\r\nResolutionY = 768\r\nFullscreen = false\r\n", 1024, 768,
       false},
  };
  driver.app().usableWidth = 1364;
  driver.app().usableHeight = 747;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = userDir_ / "Voskara" / "Settings.ini";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(writeWholeFile(file, c.lines));
    for (const char* start : {"the first start with the file", "the next start"}) {
      SCOPED_TRACE(start);
      loadFreshSettings();
      ASSERT_FALSE(settings().firstStart);
      if (settings().resolutionUnset || settings().fullscreenUnset) fitFirstStartToDesktop(1366, 768);
      EXPECT_EQ(settings().resolutionX, c.wantW);
      EXPECT_EQ(settings().resolutionY, c.wantH);
      EXPECT_EQ(settings().fullscreen, c.fullScreen);
      if (std::string(c.lines).find("AICombatAfter") != std::string::npos) {
        EXPECT_FLOAT_EQ(getDelay(kDelayAICombatAfter), 1000.0f);
      }
    }
  }
  driver.app().usableWidth = driver.app().usableHeight = 0;
}

TEST_F(SettingsDialog, TheFogRangeReadsInTheTextBasesSingularAndPlural) {
  EnglishTexts texts;
  EXPECT_EQ(fogRangeText(0), textBase().getText("pref_visibility_disabled"));
  EXPECT_EQ(fogRangeText(1), L"1 hex");
  EXPECT_EQ(fogRangeText(4), L"4 hexes");
}

TEST_F(SettingsDialog, NamedBorderColours) {
  const auto& rows = namedColours();
  EXPECT_EQ(std::wstring(rows[0].name), L"Default");
  EXPECT_EQ(rows[0].colour, 0xFFF5A52Cu);
  // Each name as it reads, once, and each colour under one name: a list
  // that offered "SlateGray" and "SlateGrey" showed the other one when the
  // dialog came back.
  std::set<std::wstring> names;
  std::set<std::uint32_t> colours;
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_NE(rows[i].name, nullptr) << i;
    const std::wstring name = rows[i].name;
    EXPECT_FALSE(name.empty() || name.front() == L' ' || name.back() == L' ') << "\"" << vsk::toUtf8(name) << "\"";
    EXPECT_EQ(rows[i].colour >> 24, 0xFFu) << vsk::toUtf8(name);
    EXPECT_TRUE(names.insert(name).second) << vsk::toUtf8(name) << " twice";
    EXPECT_TRUE(colours.insert(rows[i].colour).second) << vsk::toUtf8(name) << ": a colour named twice";
    EXPECT_EQ(name.find(L"Gray"), std::wstring::npos) << vsk::toUtf8(name) << ": the texts write grey";
    for (std::size_t c = 1; c < name.size(); ++c)
      EXPECT_FALSE(iswlower(name[c - 1]) && iswupper(name[c])) << vsk::toUtf8(name) << ": words run together";
  }
  EXPECT_EQ(std::wstring(rows[kNamedColourCount - 1].name), L"Yellow green");
  EXPECT_TRUE(names.count(L"Indian red") && names.count(L"Indigo") && names.count(L"Dark orange"));

  const struct {
    std::uint32_t colour;
    const wchar_t* shown;
  } picks[] = {
      {0xFF00FFFF, L"Cyan"},
      {0xFFFF00FF, L"Magenta"},
      {0xFF9370D8, L"Medium purple"},  // its own value, not the usual one
      {0xFF9370DB, L"Default"},       // unknown colours show the first row
      {0xFFF5A52C, L"Default"},
      {0xFF808080, L"Grey"},
      {0xFF708090, L"Slate grey"},
  };
  for (const auto& p : picks) EXPECT_EQ(std::wstring(rows[static_cast<size_t>(namedColourRow(p.colour))].name), p.shown);
}

}  // namespace

namespace {

// A running game under the dialog: one human country on a small map.
struct SettingsGame {
  SettingsGame() {
    game.setMap(makeMap(6, 4, 1, {4, 5}));
    addCountries(game, {{.alliance = 1, .strength = 10, .human = true}});
    game.temp.currentCountry = game.countries[0];
  }
  ~SettingsGame() { gGra = nullptr; }
  FatalErrorsThrow fatal;
  cGra game;
};

TEST_F(SettingsDialog, OpensOnTheGeneralTabWithTheCurrentChoices) {
  EnglishTexts texts;
  loadFreshSettings();
  settings().borderColor = 0xFF00FFFF;
  driver.app().modes = {{1024, 768, 60}, {1280, 1024, 60}, {1024, 768, 75}};
  driver.app().desktop = {1024, 768, 60};
  cDialogUstawien* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(log.contains(L"Detecting resolutions..."));
  EXPECT_EQ(selectedText(cDialogUstawien::kBorderColour), L"Cyan");
  // The skin folders of the game folder, the current ones selected.
  EXPECT_EQ(listSkinFolders(L"[UnitsSkin]"), std::vector<std::wstring>{L"Counters"});
  EXPECT_EQ(listSkinFolders(L"[MapSkin]"), (std::vector<std::wstring>{L"Modern", L"Normal"}));
  const std::pair<int, int> sizeAndSelected[] = {{1, 0}, {2, 1}};  // "Normal" after "Modern"
  for (int k = 0; int list : {cDialogUstawien::kUnitSkins, cDialogUstawien::kMapSkins}) {
    auto* skins = dynamic_cast<CDXUTListBox*>(control(list));
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(skins->getSize(), sizeAndSelected[k].first) << list;
    EXPECT_EQ(skins->getSelectedIndex(), sizeAndSelected[k].second) << list;
    ++k;
  }

  // A window as large as the desktop is offered; so is full screen, once
  // for the two refresh rates of the size with a layout.
  ASSERT_TRUE(dynamic_cast<CDXUTCheckBox*>(control(cDialogUstawien::kWindowed))->getChecked());
  EXPECT_EQ(rows(cDialogUstawien::kResolution), 1);
  EXPECT_EQ(selectedText(cDialogUstawien::kResolution), L"1024x768");
  EXPECT_FALSE(d->restartNeeded());
  click(cDialogUstawien::kWindowed);
  EXPECT_EQ(rows(cDialogUstawien::kResolution), 1);
  EXPECT_EQ(selectedText(cDialogUstawien::kResolution), L"1024x768");
  EXPECT_TRUE(settingsStore().getBoolean("Main/Fullscreen", false));
  EXPECT_TRUE(d->restartNeeded());
  EXPECT_TRUE(settings().windowed) << "the running game keeps its window until the restart";

  // Each tab shows its own controls only.
  auto* tabs = d->gui().get<CDXUTTabFrame>(cDialogUstawien::kTabs, DXUT_CONTROL_TABFRAME);
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->getNumTabs(), 6);
  const int shownOnTab[6] = {cDialogUstawien::kResolution, cDialogUstawien::kVisibility, cDialogUstawien::kUnitSkins,
                             cDialogUstawien::kBorderColour, cDialogUstawien::kConfirmEndTurn,
                             cDialogUstawien::kMusicVolume};
  for (int tab = 0; tab < 6; ++tab) {
    SCOPED_TRACE(tab);
    if (tab > 0) tabs->setSelectedTab(tab, true);
    for (int other = 0; other < 6; ++other)
      EXPECT_EQ(control(shownOnTab[other])->getVisible(), other == tab) << shownOnTab[other];
    EXPECT_TRUE(control(cDialogUstawien::kOk)->getVisible());
  }
}

// Esc over the open colour list closes the list only; the next Esc closes
// the dialog (as its OK does). Enter on the open list takes the row shown.
TEST_F(SettingsDialog, EscOnAnOpenListClosesTheListOnly) {
  loadFreshSettings();
  cDialogUstawien* d = open();
  ASSERT_NE(d, nullptr);
  auto* tabs = d->gui().get<CDXUTTabFrame>(cDialogUstawien::kTabs, DXUT_CONTROL_TABFRAME);
  const GuiBox b = tabs->getTabRect(3);
  const GuiRect r = tabs->dialog()->toScreen(GuiRect{b.x, b.y, b.x + b.w, b.y + b.h});
  clickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ASSERT_TRUE(control(cDialogUstawien::kBorderColour)->getVisible());
  auto* colours = dynamic_cast<CDXUTComboBox*>(control(cDialogUstawien::kBorderColour));
  ASSERT_NE(colours, nullptr);
  for (const unsigned closing : {27u, 13u}) {
    SCOPED_TRACE(closing);
    click(cDialogUstawien::kBorderColour);
    ASSERT_TRUE(colours->isOpened()) << "the list opened";
    key(closing);
    EXPECT_FALSE(colours->isOpened()) << "the list closed";
    EXPECT_EQ(top(), d) << "the dialog stays";
  }
  key(27);
  EXPECT_EQ(top(), nullptr) << "then Esc closes the dialog";
}

TEST_F(SettingsDialog, DelayLabelsAndTheHintDelayFollowTheSliders) {
  EnglishTexts texts;
  loadFreshSettings();
  cDialogUstawien* d = open();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(shown(169), L"1.0 s");
  const struct {
    int slider, value;
    const wchar_t* label;
    const char* key;
  } cases[] = {
      {170, -1, L"Wait for click", "Delay/HumanCombatResult"},
      {170, 0, L"Don't show", "Delay/HumanCombatResult"},
      {167, 0, L"Don't show", "Delay/AICombatResult"},
      {164, 0, L"Immediately", "Delay/ControlHint"},
      {118, 0, L"0.0 s", "Delay/AIMoveBefore"},
      {164, 3, L"3.0 s", "Delay/ControlHint"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    slide(c.slider, c.value);
    EXPECT_EQ(shown(c.slider - 1), c.label);
    EXPECT_EQ(settingsStore().getInteger(c.key, 7), c.value * 1000);
  }
  EXPECT_EQ(getDelay(kDelayHumanCombatResult), 0.0f);
  EXPECT_EQ(guiState().hintBox.delay(), 3000);
  // Without a fog of war its "show" box is greyed, not ticked beside "No fog of war".
  slide(cDialogUstawien::kVisibility, 0);
  EXPECT_EQ(shown(cDialogUstawien::kVisibilityLabel), L"No fog of war");
  EXPECT_FALSE(control(cDialogUstawien::kShowFOW)->getEnabled());
  slide(cDialogUstawien::kVisibility, 4);
  EXPECT_EQ(shown(cDialogUstawien::kVisibilityLabel), L"4 hexes");
  EXPECT_TRUE(control(cDialogUstawien::kShowFOW)->getEnabled());
  // Seconds are written one way on the whole tab.
  slide(cDialogUstawien::kSeaBattleDelay, 7);
  EXPECT_EQ(shown(cDialogUstawien::kSeaBattleDelayLabel), L"7.0 s");
}

// A volume was stored as ceil(volume x 100): step 3 (15 %) became 16.
TEST_F(SettingsDialog, EveryVolumeStepIsStoredAsItsOwnPercent) {
  loadFreshSettings();
  ASSERT_NE(open(), nullptr);
  for (int step = 0; step <= 20; ++step) {
    SCOPED_TRACE(step);
    slide(cDialogUstawien::kSoundVolume, step);
    slide(cDialogUstawien::kMusicVolume, 20 - step);
    EXPECT_EQ(settingsStore().getInteger("Audio/SFXVolume", -1), step * 5);
    EXPECT_EQ(settingsStore().getInteger("Audio/MusicVolume", -1), 100 - step * 5);
  }
  slide(cDialogUstawien::kSoundVolume, 3);
  slide(cDialogUstawien::kMusicVolume, 17);
  EXPECT_EQ(shown(cDialogUstawien::kSoundVolumeLabel), L"15%");
  click(cDialogUstawien::kOk);
  // Read back and shown again: the same steps.
  loadFreshSettings();
  ASSERT_NE(open(), nullptr);
  EXPECT_EQ(dynamic_cast<CDXUTSlider*>(control(cDialogUstawien::kSoundVolume))->getValue(), 3);
  EXPECT_EQ(dynamic_cast<CDXUTSlider*>(control(cDialogUstawien::kMusicVolume))->getValue(), 17);
}

TEST_F(SettingsDialog, ARestartMessageComesFirstAndNeedsItsOwnOk) {
  EnglishTexts texts;
  loadFreshSettings();
  driver.app().desktop = {1920, 1080, 60};
  // Without a game: the preferences screen, which OK replaces by the main menu.
  setCurrentMenu(new cSettingsMenu());
  cDialogUstawien* d = topAs<cDialogUstawien>();
  ASSERT_NE(d, nullptr);
  chooseRow(cDialogUstawien::kResolution, 0);
  EXPECT_TRUE(d->restartNeeded());
  click(cDialogUstawien::kOk);
  auto* message = topAs<cDialogTekstowyEx>();
  ASSERT_NE(message, nullptr);
  EXPECT_FALSE(d->restartNeeded());
  click(message->okId());
  // The main menu takes the preferences' place, and the settings dialog
  // leaves with the screen that hosted it.
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_NE(dynamic_cast<cMainMenu*>(currentMenu()), nullptr);

  // In a game, from the pause menu (its preferences screen): check boxes
  // alone close at once, back to the pause menu.
  SettingsGame g;
  setCurrentMenu(new cPauseMenu());
  ASSERT_EQ(g.game.gameState(), game_state::kPaused);
  click(cPauseMenu::kPreferences);
  EXPECT_NE(dynamic_cast<cSettingsMenu*>(currentMenu()), nullptr);
  d = topAs<cDialogUstawien>();
  ASSERT_NE(d, nullptr);
  dynamic_cast<CDXUTTabFrame*>(control(cDialogUstawien::kTabs))->setSelectedTab(3, true);
  click(cDialogUstawien::kShowGrid);
  click(cDialogUstawien::kOk);
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_NE(dynamic_cast<cPauseMenu*>(currentMenu()), nullptr);
  EXPECT_EQ(g.game.gameState(), game_state::kPaused);
  setCurrentMenu(nullptr);
  // A window-mode change: the message, then the settings, then the game.
  g.game.pauseGame();
  d = open();
  click(cDialogUstawien::kWindowed);
  click(cDialogUstawien::kOk);
  message = topAs<cDialogTekstowyEx>();
  ASSERT_NE(message, nullptr);
  click(message->okId());
  EXPECT_EQ(currentDialog(), d);
  EXPECT_EQ(g.game.gameState(), game_state::kHumanInput) << "the OK function resumes as it closes the message";
  click(cDialogUstawien::kOk);
  EXPECT_EQ(currentDialog(), nullptr);
}

TEST_F(SettingsDialog, AutomaticConvoysSwitchTheInfoPanelsConvoysButton) {
  EnglishTexts texts;
  loadFreshSettings();
  SettingsGame g;
  presentation.createPanels();
  cInfoPanel* info = presentation.infoPanel();
  ASSERT_NE(info, nullptr);
  CDXUTControl* convoys = info->gui().getControlById(cInfoPanel::kConvoys);
  ASSERT_NE(convoys, nullptr);
  ASSERT_TRUE(convoys->getEnabled());
  cDialogUstawien* d = open();
  ASSERT_NE(d, nullptr);
  dynamic_cast<CDXUTTabFrame*>(control(cDialogUstawien::kTabs))->setSelectedTab(1, true);
  click(cDialogUstawien::kAutoConvoys);
  EXPECT_TRUE(settings().autoConvoys);
  EXPECT_TRUE(settingsStore().getBoolean("Gameplay/AutoConvoys", false));
  EXPECT_FALSE(convoys->getEnabled());
  EXPECT_EQ(convoys->getTooltip(), L"Convoys are managed automatically (see the settings)");
  click(cDialogUstawien::kAutoConvoys);
  EXPECT_TRUE(convoys->getEnabled());
  EXPECT_EQ(convoys->getTooltip(), L"Convoys manager");
}

// Every greyed choice says why, and a choice that acts only in some modes
// says which: the player reads it in the control's tooltip.
TEST_F(SettingsDialog, GreyedChoicesSayWhy) {
  EnglishTexts texts;
  loadFreshSettings();
  ASSERT_NE(open(), nullptr);
  CDXUTControl* showFog = control(cDialogUstawien::kShowFOW);
  ASSERT_NE(showFog, nullptr);
  slide(cDialogUstawien::kVisibility, 0);
  EXPECT_FALSE(showFog->getEnabled());
  EXPECT_EQ(showFog->getTooltip(), L"There is no fog of war to show: set a visibility range first");
  slide(cDialogUstawien::kVisibility, 3);
  EXPECT_TRUE(showFog->getEnabled());
  EXPECT_EQ(showFog->getTooltip(), textBase().getText("pref_show_fow_hint"));

  // One set of unit pictures is no choice: greyed, and said so.
  CDXUTControl* unitSkins = control(cDialogUstawien::kUnitSkins);
  ASSERT_NE(unitSkins, nullptr);
  EXPECT_FALSE(unitSkins->getEnabled());
  EXPECT_EQ(unitSkins->getTooltip(), L"Only one set of unit pictures is installed");
  EXPECT_TRUE(control(cDialogUstawien::kMapSkins)->getEnabled()) << "two map skins: a choice";
  // The lists' top line names their rows, where it stood empty above them.
  for (int id : {cDialogUstawien::kUnitSkins, cDialogUstawien::kMapSkins}) {
    auto* list = dynamic_cast<CDXUTListBox*>(control(id));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columns().size(), 1u) << id;
    EXPECT_EQ(list->columns()[0].header, L"Installed sets") << id;
  }

  // The border colour shows in the border modes F6 reaches.
  EXPECT_NE(control(cDialogUstawien::kBorderColour)->getTooltip().find(L"F6"), std::wstring::npos);
  clearDialogStack();

  // In a game by e-mail the visibility range is the game's own.
  SettingsGame g;
  g.game.pbemGame = true;
  ASSERT_NE(open(), nullptr);
  CDXUTControl* range = control(cDialogUstawien::kVisibility);
  ASSERT_NE(range, nullptr);
  EXPECT_FALSE(range->getEnabled());
  EXPECT_EQ(range->getTooltip(), L"A game by e-mail keeps the visibility range it was set up with");
}

TEST_F(SettingsDialog, ChangedSettingsWrittenByOkReadBackTheSame) {
  loadFreshSettings();
  cDialogUstawien* d = open();
  ASSERT_NE(d, nullptr);
  auto* tabs = d->gui().get<CDXUTTabFrame>(cDialogUstawien::kTabs, DXUT_CONTROL_TABFRAME);
  ASSERT_NE(tabs, nullptr);
  chooseRow(cDialogUstawien::kFpsLimit, 2);
  EXPECT_EQ(driver.app().frameLimitMs(), 33) << "the frame limit applies at once";
  const int boxesOnTab[][7] = {{115, 149, 150, 151, 152, 153, 154}, {92, 95}, {99, 100, 101, 102, 103},
                               {161, 177, 178, 179}};
  const int tabOf[] = {1, 2, 3, 4};
  slide(cDialogUstawien::kVisibility, 5);  // a fog of war, whose showing can be changed
  for (int t = 0; t < 4; ++t) {
    tabs->setSelectedTab(tabOf[t], true);
    for (int id : boxesOnTab[t])
      if (id) click(id);
  }
  slide(cDialogUstawien::kSeaBattleDelay, 7);
  slide(121, 4);
  slide(167, -1);
  slide(cDialogUstawien::kSoundVolume, 3);
  slide(cDialogUstawien::kMusicVolume, 17);
  const auto& colours = namedColours();
  int purple = 0;
  while (purple < kNamedColourCount && std::wstring(colours[static_cast<size_t>(purple)].name) != L"Medium purple")
    ++purple;
  chooseRow(cDialogUstawien::kBorderColour, purple);
  EXPECT_EQ(settings().borderColor, 0xFF9370D8u);

  const sSettings changed = settings();
  const float delays[2] = {getDelay(kDelayAIMoveBetween), getDelay(kDelayAICombatResult)};
  click(cDialogUstawien::kOk);
  EXPECT_EQ(currentDialog(), nullptr);
  loadFreshSettings();
  const sSettings& read = settings();
  const struct {
    const char* what;
    bool sSettings::*value;
  } flags[] = {
      {"advanced recon", &sSettings::advancedRecon},
      {"allies' actions", &sSettings::showAlliesActions},
      {"event descriptions", &sSettings::reportEventsDescription},
      {"allies' naval actions", &sSettings::showAlliesNavalActions},
      {"automatic convoys", &sSettings::autoConvoys},
      {"fog of war shown", &sSettings::showFOW},
      {"automatic sea battles", &sSettings::autoSeaBattle},
      {"dynamic appearance", &sSettings::dynamicAppearance},
      {"unit names", &sSettings::showUnitName},
      {"grid", &sSettings::showGrid},
      {"weather", &sSettings::showWeather},
      {"city names", &sSettings::showCityName},
      {"sea zone names", &sSettings::showSeaZoneName},
      {"action points", &sSettings::showAPLeft},
      {"end-turn confirmation skipped", &sSettings::dontConfirmEndTurn},
      {"side panels", &sSettings::autoShowingPanels},
      {"fleet pop-up", &sSettings::hideFleetPopup},
      {"animations", &sSettings::showAnimations},
  };
  for (const auto& f : flags) {
    SCOPED_TRACE(f.what);
    EXPECT_EQ(read.*(f.value), changed.*(f.value));
    EXPECT_NE(read.*(f.value), sSettings{}.*(f.value)) << "each was changed from its default";
  }
  EXPECT_EQ(read.fpsLimit, 30);
  EXPECT_EQ(read.framePauseMs, 33);
  EXPECT_EQ(read.fogOfWar, 5);
  EXPECT_EQ(read.seaBattleTimeout, 7);
  EXPECT_EQ(read.sfxVolume, changed.sfxVolume);
  EXPECT_EQ(read.musicVolume, changed.musicVolume);
  EXPECT_EQ(read.borderColor, 0xFF9370D8u);
  EXPECT_EQ(getDelay(kDelayAIMoveBetween), delays[0]);
  EXPECT_EQ(getDelay(kDelayAICombatResult), delays[1]);
  EXPECT_EQ(delays[1], -1000.0f);
}

}  // namespace
