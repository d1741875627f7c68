/*
 * Runs the menus that list scenarios, quick games, tutorials and saved games, and starts the
 * chosen entry. One class serves all three kinds: kind_ stays as constructed, while listMode_
 * follows the selected tab and decides which folder is read and which columns are shown. fillList
 * turns folders into rows, each row pointing at a path kept in rowFolders_, and showDetails reads
 * the selected folder's Info.ini into the fields. Events from the dialog lead to one of these or
 * to start, which replaces this menu with a loading screen and loads the game. The text last
 * remembered for each kind lives in the shared MenusState, outside the menu.
 */
#include "menus/list_menus.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/gamedate.h"
#include "core/ini.h"
#include "core/paths.h"
#include "core/save_folder.h"
#include "core/text.h"
#include "core/textbase.h"
#include "events/events.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/textures.h"
#include "game/gra.h"
#include "game/save/saver.h"
#include "gui/control.h"
#include "gui/edit_box.h"
#include "gui/gui_state.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "menus/main_menu.h"
#include "platform/gfx.h"
#include "platform/presentation.h"

namespace fs = std::filesystem;

namespace vsk {

// The state is created on the first call and lasts until the program ends, so it survives the
// menus that use it.
MenusState& menusState() {
  static MenusState state;
  return state;
}

}  // namespace vsk

namespace {

constexpr unsigned kListEscape = 27;
constexpr int kMaxTextLines = 99;

const wchar_t* listText(const char* key) { return textBase().getText(key); }

// "General_<language>/<rest>"
std::string languageKey(std::string_view rest) {
  return "General_" + textBase().getLanguage() + "/" + std::string(rest);
}

std::wstring entryName(cIniFile& ini) { return ini.getString(languageKey("Name"), L"Unknown name"); }

// A description or goals memo: the text-base text named by the FromDb key
// when it exists, else the numbered lines up to the first missing one.
std::wstring memoText(cIniFile& ini, const char* fromDb, const char* line) {
  // The database key wins over numbered lines, even when both are present.
  const std::string dbKey = languageKey(fromDb);
  if (ini.hasKey(dbKey)) return textBase().getText(ini.getStringNarrow(dbKey, "\n"));
  std::wstring out;
  for (int i = 1; i <= kMaxTextLines; ++i) {
    const std::string key = languageKey(line + std::to_string(i));
    if (!ini.hasKey(key)) break;
    out += ini.getString(key, L"\n");
    out += L"\n";
  }
  return out;
}

bool isFile(const fs::path& p) {
  // The error_code overload makes a path that cannot be examined count as "no file" instead of
  // throwing.
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

// Builds the dialog in a fixed order: controls first, tabs last. It does not call fillList itself,
// so the rows, the details and the choice of start buttons depend on a later call.
cListMenu::cListMenu(Kind kind)
    : kind_(kind),
      listMode_(kind == Kind::Scenario ? kNewGames : kind == Kind::QuickGame ? kQuickGames : kTutorials) {
  vsk::logLine(kind == Kind::Scenario    ? L"----- SinglePlayer Menu -----"
               : kind == Kind::QuickGame ? L"----- QuickGame Menu -----"
                                         : L"----- Tutorial Menu -----");
  loadWallpaper(vsk::texture_slot::kWallpaperScenario, L"data\\gfx\\wallpaper_scenario.png");

  CDXUTStatic* title = nullptr;
  if (dialog_.addStaticAt(kTitle, listText("scenario_title"), &title) == S_OK) title->textFormat = 5;
  CDXUTTabFrame* tabs = nullptr;
  dialog_.addTabFrameAt(kTabs, &tabs);
  vsk::logLine(L"----- Adding listbox");
  dialog_.addListBoxAt(kList);
  vsk::logLine(L"----- Setting columns");
  setColumns();
  vsk::logLine(L"----- Setting columns sort type");
  vsk::logLine(L"----- Adding other GUI components");
  addLabelledEditBox(&dialog_, kAuthor, L"-", L"", 188, listText("scenario_author"));
  addLabelledEditBox(&dialog_, kVersion, L"-", L"", 190, listText("scenario_version"));
  addLabelledEditBox(&dialog_, kDuration, L"-", L"", 192, listText("scenario_duration"));
  addLabelledEditBox(&dialog_, kSaveDate, L"-", L"", 194, listText("scenario_save_date"));
  addLabelledEditBox(&dialog_, kSaveTurn, L"-", L"", 196, listText("scenario_save_turn"));
  addLabelledMemo(&dialog_, kDescription, L"", 198, listText("scenario_description"));
  addLabelledMemo(&dialog_, kGoals, L"", 200, listText("scenario_goals"));
  addLabelledEditBox(&dialog_, kMapSize, L"-", L"", 204, listText("scenario_map_size"));
  dialog_.addStaticAt(kDisabledFeatures, L"");
  CDXUTImage* preview = nullptr;
  // The picture control takes the largest square that fits its layout rectangle and starts hidden;
  // showDetails makes it visible once a picture has loaded.
  if (dialog_.addImageAt(kPreview, nullptr, GuiRect{0, 0, 512, 512}, L"", vsk::gfx::kWhite, &preview) == S_OK) {
    vsk::sGuiLayoutRect r = vsk::layoutRect(kPreview);
    vsk::fitSquareInRect(r, 1, 1);
    preview->setLocation(r.x, r.y);
    preview->setSize(r.w, r.h);
    preview->setVisible(false);
  }
  auto button = [&](int id, const char* key, const std::string& hint) {
    dialog_.addButtonAt(id, listText(key), listText(hint.c_str()));
  };
  button(kStart, "scenario_new_game_start", "scenario_new_game_start_hint");
  button(kBack, "scenario_back", "scenario_back_hint");
  if (kind == Kind::QuickGame) {
    button(kStartComintern, "scenario_commitern_start", "scenario_commitern_start_hint");
    button(kStartAxis, "scenario_axis_start", "scenario_axis_start_hint");
    button(kStartAllies, "scenario_allies_start", "scenario_allies_start_hint");
    // All four start buttons begin hidden. fillList then shows either the three side buttons, for
    // new quick games, or the plain start button, for saves.
    for (int id : {kStart, kStartComintern, kStartAxis, kStartAllies})
      if (CDXUTControl* c = dialog_.getControlById(id)) c->setVisible(false);
  }
  // Tabs come after the fields because addTab hides and shows controls that are already in the
  // dialog. The range 0 to -1 is empty, so the first tab has no fields of its own. Both load tabs
  // use 194 to 197: moving between them hides these controls and shows them again.
  if (tabs) {
    switch (kind) {
      case Kind::Scenario:
        tabs->addTab(listText("scenario_tab_new_game"), nullptr, 0, -1);
        tabs->addTab(listText("scenario_tab_load_game"), nullptr, 194, 197);
        tabs->addTab(listText("scenario_tab_load_pbem_game"), nullptr, 194, 197);
        break;
      case Kind::QuickGame:
        tabs->addTab(listText("scenario_tab_new_game"), nullptr, 0, -1);
        tabs->addTab(listText("scenario_tab_load_game"), nullptr, 194, 197);
        break;
      case Kind::Tutorial: tabs->addTab(listText("scenario_tab_tutorials"), nullptr, 0, -1); break;
    }
  }
  addTitle();
  dialog_.setVisible(true);
  vsk::logLine(L"----- End");
}

cListMenu::~cListMenu() {
  // The rows point into rowFolders_: the list goes first.
  dialog_.removeAllControls();
}

// Returns a reference into the shared state, so what showDetails assigns through it is still there
// when a later menu of the same kind opens.
std::wstring& cListMenu::remembered() const {
  vsk::MenusState& s = vsk::menusState();
  return kind_ == Kind::Scenario ? s.scenarioSelection : kind_ == Kind::QuickGame ? s.quickGameSelection
                                                                                  : s.tutorialSelection;
}

// Gives kNewGames for tutorials too, so callers must deal with Kind::Tutorial before relying on
// it, as showDetails and onGuiEvent do.
int cListMenu::newGameMode() const { return kind_ == Kind::QuickGame ? kQuickGames : kNewGames; }

CDXUTListBox* cListMenu::list() const { return dialog_.get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX); }

fs::path cListMenu::listedFolder() const {
  // New games, quick games and tutorials share this folder; addEntry sorts the tutorials from the
  // rest.
  if (listMode_ != kSaves && listMode_ != kPbemSaves) return fs::path("data") / "scenarios";
  const fs::path folder = vsk::getMyGamesFolder() / (listMode_ == kSaves ? "Saves" : "PBEM Saves");
  // The save folder is created on demand, so a first visit finds an empty list. If that fails, the
  // error is logged and the path still returned; the directory walk in fillList then ends at once
  // with no names.
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) vsk::logFormat("-- cannot create the folder %s", vsk::shownPath(folder));
  return folder;
}

bool cListMenu::listsSaves() const { return listMode_ == kSaves || listMode_ == kPbemSaves; }

// Has to follow each change of listMode_, because saves and scenarios have different headings,
// widths and sort types. fillList calls it on every refill.
void cListMenu::setColumns() {
  CDXUTListBox* l = list();
  if (!l) return;
  if (listMode_ == kSaves || listMode_ == kPbemSaves) {
    l->setColumns(listText(listMode_ == kSaves ? "scenarios_list_saved_game_columns" : "scenarios_list_saved_pbem_columns"),
                  {40, 40, 20});
    l->setColumnSortTypes({1, 1, 3});
  } else {
    l->setColumns(listText("scenarios_list_new_game_columns"), {70, 15, 15});
    l->setColumnSortTypes({1, 3, 7});
  }
}

void cListMenu::fillList() {
  // The memos are cleared here because showDetails does not run for an empty list, and the
  // previous entry's texts would otherwise stay on screen.
  if (auto* m = dialog_.get<CDXUTMemo>(kDescription, DXUT_CONTROL_MEMO)) m->setText(L"");
  if (auto* m = dialog_.get<CDXUTMemo>(kGoals, DXUT_CONTROL_MEMO)) m->setText(L"");
  CDXUTListBox* l = list();
  if (!l) return;
  // Rows go before the paths they point at; the other way round, the list would briefly hold
  // dangling pointers.
  l->removeAllItems();
  rowFolders_.clear();
  const bool saves = listMode_ == kSaves || listMode_ == kPbemSaves;
  if (!saves) vsk::logLine(L"----- Setting columns");
  setColumns();
  if (!saves) {
    vsk::logLine(L"----- Setting columns sort types");
    vsk::logLine(L"----- done");
  }
  if (kind_ == Kind::QuickGame) {
    // A new quick game is started by choosing a side, a saved one by the plain start button, so
    // the two sets are never shown together.
    const bool newGames = listMode_ == kQuickGames;
    for (int id : {kStartComintern, kStartAxis, kStartAllies})
      if (CDXUTControl* c = dialog_.getControlById(id)) c->setVisible(newGames);
    if (CDXUTControl* c = dialog_.getControlById(kStart)) c->setVisible(!newGames);
  }

  // Entries by name; hidden ones (a leading dot, among them what an
  // interrupted save left, mended first) and plain files are left out.
  leftOut_.clear();
  if (saves) vsk::recoverSaveFolders(listedFolder());
  std::vector<std::wstring> names;
  std::error_code ec;
  // The error_code forms keep an unreadable folder from throwing. An error in the middle of the
  // walk ends it and keeps the names found so far.
  for (fs::directory_iterator it(listedFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeEc;
    if (!it->is_directory(typeEc)) continue;
    std::wstring name = vsk::widePath(it->path().filename());
    if (name.empty() || name[0] == L'.') continue;
    names.push_back(std::move(name));
  }
  // Directory order is unspecified, so the names are sorted. The comparison goes by character
  // code: "Beta" comes before "alpha".
  std::sort(names.begin(), names.end());
  // Stays -1 when nothing matches, and then the first row is selected. There is no early exit,
  // since addEntry must run for every folder; if two rows match, the later one wins.
  int match = -1;
  for (const std::wstring& name : names) {
    std::wstring matchText;
    if (addEntry(name, matchText) && matchText == remembered()) match = l->getSize() - 1;
  }
  if (l->getSize() > 0) {
    l->selectItem(match >= 0 ? match : 0, false);
    showDetails();
  }
  dialog_.setControlEnabled(kStart, l->getSize() > 0);
  // A received folder the list leaves out is named to the player, not only
  // in the log.
  if (!leftOut_.empty()) {
    std::wstring text = listText("saved_games_left_out");
    for (const std::wstring& line : leftOut_) text += L"\n" + line;
    vsk::presentation().showTextDialog(text, listText("saved_games_left_out_title"), 684);
  }
}

// Returns true only when a row was added, which is what lets fillList take the last row as this
// entry's index. The checks on a saved game's links and name run before any of its files are
// opened.
bool cListMenu::addEntry(const std::wstring& folderName, std::wstring& matchText) {
  matchText.clear();
  vsk::logLine(L"----- Adding scenario: " + vsk::escapedText(folderName));
  const fs::path folder = listedFolder() / vsk::fsPath(folderName);
  const bool saves = listMode_ == kSaves || listMode_ == kPbemSaves;
  if (saves) {
    // A saved game holds someone else's files: one with a link among them, or
    // under a name the game would not save as, is damaged and left out (the
    // loader would refuse it).
    if (const fs::path link = vsk::findLinkInFolder(folder); !link.empty()) {
      const std::wstring shown = vsk::escapedText(folderName);
      vsk::logFormat("WARNING: the saved game %s is damaged and left out: %s is a link", shown,
                               vsk::shownPath(link));
      // The folder itself being the link gets a shorter message than a link found inside it, where
      // the link's own file name is shown too. fillList shows these lines to the player after the
      // walk.
      leftOut_.push_back(link == folder ? vsk::format(listText("saved_game_left_out_%s_is_link"), shown)
                                        : vsk::format(listText("saved_game_left_out_%s_link_%s"), shown,
                                                      vsk::shownPath(link.filename())));
      return false;
    }
    if (!vsk::checkSafeName(folderName, "saved game folder")) return false;
  }
  // Declared before the load so that it is in place while Info.ini is read, and it lasts until the
  // function returns. Scenarios pass an empty path.
  const vsk::UntrustedFolder untrusted(saves ? folder : fs::path());
  cIniFile ini;
  if (!isFile(folder / "Info.ini") || !ini.load(vsk::widePath(folder / "Info.ini"))) return false;
  const std::wstring name = entryName(ini);
  // The texts come from someone else's file: each stays in its own column
  // (a ';' in a name is no separator) with its control characters escaped.
  std::vector<std::wstring> row;
  if (saves) {
    // The time of the save, or an empty cell for a folder that has none.
    row = {vsk::escapedText(folderName), vsk::escapedText(name),
           ini.hasKey("Save/Date") ? vsk::escapedText(shownSaveTime(ini.getString("Save/Date", L""))) : L""};
    matchText = folderName;
  } else {
    // The cells are name, number of turns and map size. A missing number reads as 0, so a file
    // without a map size shows "0x0".
    row = {vsk::escapedText(name), std::to_wstring(ini.getInteger("Duration/Turns", 0)),
           vsk::format(L"%ix%i", ini.getInteger("Map/SizeX", 0), ini.getInteger("Map/SizeY", 0))};
    matchText = name;
  }
  // tutorial.csv marks a tutorial. A folder with it is listed only by the tutorial menu, and one
  // without it only by the others; the test applies to saved games as well.
  const bool tutorial = isFile(folder / "tutorial.csv");
  if (tutorial != (kind_ == Kind::Tutorial)) return false;
  vsk::logLine(L"-------- Adding");
  // Each path has its own allocation because the row keeps a raw pointer to it. Growing the vector
  // moves the unique_ptrs but not the paths, so earlier rows stay valid.
  rowFolders_.push_back(std::make_unique<fs::path>(folder));
  list()->addRow(std::move(row), rowFolders_.back().get());
  vsk::logLine(L"-------- done");
  return true;
}

// Returns a copy, so the result stays usable after the list is refilled or the menu is gone. An
// empty path means no selection, and callers test for that.
fs::path cListMenu::selectedFolder() const {
  const CDXUTListBox* l = list();
  if (!l || l->getSize() == 0) return {};
  const auto* folder = static_cast<const fs::path*>(l->getSelectedData());
  return folder ? *folder : fs::path();
}

// Refreshes every detail from the selected entry's Info.ini. If the file is missing or does not
// load, the lookups fall back to their defaults, such as "unknown" for the author.
void cListMenu::showDetails() {
  vsk::logLine(L"sp12");
  const fs::path folder = selectedFolder();
  if (folder.empty()) return;
  cIniFile ini;
  {
    // A saved game's Info.ini is read as the list read it: no link followed.
    const vsk::UntrustedFolder untrusted(listsSaves() ? folder : fs::path());
    if (isFile(folder / "Info.ini")) ini.load(vsk::widePath(folder / "Info.ini"));
  }
  remembered() = entryName(ini);

  auto setEdit = [&](int id, std::wstring_view value) {
    if (auto* e = dialog_.get<CDXUTEditBox>(id, DXUT_CONTROL_EDITBOX)) e->setText(value);
  };
  setEdit(kAuthor, ini.getString("Misc/Author", L"unknown"));
  setEdit(kVersion, ini.getString("Misc/Version", L"1.0"));
  const int turns = ini.getInteger("Duration/Turns", 0);
  // The key is picked by the number of turns, so each text it can lead to must take the start
  // date, the end date and the count in this order.
  setEdit(kDuration, vsk::format(listText(vsk::keyForCount("scenario_duration_%s_to_%s_%i_turns", turns).c_str()),
                                 ini.getString("Duration/StartDate", L"--.--.-- --:--"),
                                 ini.getString("Duration/EndDate", L"--.--.-- --:--"), turns));
  setEdit(kMapSize, vsk::format(L"%ix%i", ini.getInteger("Map/SizeX", 0), ini.getInteger("Map/SizeY", 0)));
  const bool tutorialList = kind_ == Kind::Tutorial;
  // For the new game lists the save date and turn fields are left untouched.
  if (tutorialList || listMode_ != newGameMode()) {
    // An entry without a save time or a game date (a scenario's own Info.ini
    // has a turn 0 and no date) shows "-", never another entry's or a zero date.
    setEdit(kSaveDate, ini.hasKey("Save/Date") ? shownSaveTime(ini.getString("Save/Date", L"")) : L"-");
    const int month = ini.getInteger("Save/GameMonthDisplayed", 0);
    // A missing month reads as 0 and fails the range test, so a month outside 1 to 12 is never
    // passed to textOf.
    const bool dated = ini.hasKey("Save/Turn") && ini.hasKey("Save/GameYearDisplayed") && month >= 1 && month <= 12;
    setEdit(kSaveTurn, dated ? vsk::format(listText("scenario_save_turn_%s_%i"),
                                           cGameDate::textOf(ini.getInteger("Save/GameDayDisplayed", 0), month,
                                                             ini.getInteger("Save/GameYearDisplayed", 0)),
                                           ini.getInteger("Save/Turn", 0))
                             : L"-");
  }

  static constexpr struct {
    const char* key;
    const char* text;
  } kFeatures[] = {{"Misc/DisabledPurchase", "scenario_disabled_purchase"},
                   {"Misc/DisabledLevel", "sceanrio_disabled_level"},
                   {"Misc/DisabledTechChange", "scenario_disabled_tech"},
                   {"Misc/DisabledResearch", "scenario_disabled_research"}};
  std::wstring features;
  bool any = false;
  // A first pass finds out whether any feature is disabled, so the heading appears only with at
  // least one line under it. With none, the empty text wipes what the previous entry showed.
  for (const auto& f : kFeatures) any = any || ini.getBoolean(f.key, false);
  if (any) {
    features = listText("scenario_disabled_features");
    for (const auto& f : kFeatures)
      if (ini.getBoolean(f.key, false)) features = vsk::format(L"%s \n -%s", features, listText(f.text));
  }
  if (auto* s = dialog_.get<CDXUTStatic>(kDisabledFeatures, DXUT_CONTROL_STATIC)) s->setText(features);

  if (kind_ == Kind::QuickGame) {
    // A side missing from Info.ini counts as false, so its button is disabled.
    dialog_.setControlEnabled(kStartComintern, ini.getBoolean("Misc/Commitern", false));
    dialog_.setControlEnabled(kStartAxis, ini.getBoolean("Misc/Axis", false));
    dialog_.setControlEnabled(kStartAllies, ini.getBoolean("Misc/Allies", false));
  }
  if (auto* m = dialog_.get<CDXUTMemo>(kDescription, DXUT_CONTROL_MEMO))
    m->setText(memoText(ini, "LoadDescFromDb", "DescriptionLine"));
  if (auto* m = dialog_.get<CDXUTMemo>(kGoals, DXUT_CONTROL_MEMO))
    m->setText(memoText(ini, "LoadObjFromDb", "ObjectivesLine"));

  // The preview: the entry's own picture, else its scenario's.
  auto* image = dialog_.get<CDXUTImage>(kPreview, DXUT_CONTROL_IMAGE);
  // The control lets go of the texture before the shared slot is released below; otherwise it
  // would go on pointing at a picture that no longer exists.
  if (image) {
    image->setVisible(false);
    image->texture = nullptr;
  }
  cTexture& slot = vsk::sharedTexture(vsk::texture_slot::kMinimap);
  slot.release();
  auto loadPicture = [&slot](const fs::path& file) {
    // The file test comes first, so a missing picture costs no load attempt. A negative result
    // from load means failure.
    return isFile(file) && slot.load(vsk::widePath(file), cTexture::kFromFile, 1) >= 0;
  };
  bool loaded = loadPicture(folder / "image.png");
  if (!loaded && ini.hasKey("Save/ScenarioName")) {
    const std::wstring scenario = ini.getString("Save/ScenarioName", L"unknown scenario");
    // The name comes from the entry's Info.ini and becomes part of a path, so it must pass the
    // name check first. If it fails, the entry has no preview.
    if (vsk::checkSafeName(scenario, "scenario name"))
      loaded = loadPicture(fs::path("data") / "scenarios" / vsk::fsPath(scenario) / "image.png");
  }
  if (loaded && image) {
    image->texture = slot.get();
    image->source = GuiRect{0, 0, 512, 512};
    image->setVisible(true);
  }
  vsk::logLine(L"sp23");
}

void cListMenu::start(int loadMode) {
  // The request is copied out before the loading screen retires this menu.
  const sLoadRequest request{selectedFolder(), loadMode};
  if (request.folder.empty()) return;
  // Copied to a local for the same reason as the request: once setCurrentMenu has run, no member
  // of this menu may be read.
  const bool scenarioList = kind_ == Kind::Scenario;
  vsk::sharedTexture(vsk::texture_slot::kWallpaperScenario).release();
  // The load mode travels inside the pointer argument: it is widened to a pointer-sized integer
  // first, and no memory is involved.
  vsk::setCurrentMenu(new cLoadingMenu(reinterpret_cast<void*>(static_cast<std::intptr_t>(loadMode))));
  // This is an ordinary call, so the lines after it run only when loading has returned and can
  // look at gGra.
  loadGameThreadProc(request, installEvents);
  // The loaded game is the caller's: the frame loop runs it from here on.
  if (gGra && vsk::currentGame() != gGra) vsk::setCurrentGame(gGra);
  if (scenarioList) vsk::logLine(L"sp45");
}

// The load mode stands for the side the player chose. The wrong-alliance message leaves the menu
// as it was, so another entry or side can be picked.
void cListMenu::startQuickGame(int loadMode) {
  const fs::path folder = selectedFolder();
  if (folder.empty()) return;
  // A folder without its countries file has nobody to play (reading it
  // would stop the program).
  if (!isFile(folder / "countries.csv") || !scenarioHasPlayableCountries(sLoadRequest{folder, loadMode}, loadMode)) {
    vsk::presentation().showTextDialog(listText("wrong_alliance"), L"", 684);
    return;
  }
  start(loadMode);
}

void cListMenu::onGuiEvent(int event, int controlId, void*) {
  switch (controlId) {
    case kList:
      // Double-clicking a quick game does not start it, as a side has to be chosen with a button.
      // In the scenario menu both kinds of saves start with kSavedGame.
      if (event == EVENT_LISTBOX_SELECTION) {
        showDetails();
      } else if (event == EVENT_LISTBOX_ITEM_DBLCLK && kind_ != Kind::QuickGame && !selectedFolder().empty()) {
        if (kind_ == Kind::Scenario) {
          vsk::logLine(L"sp34");
          vsk::logFormat(listText("loading_scenario_from_%s"), vsk::shownPath(selectedFolder()));
          start(listMode_ == kNewGames ? load_mode::kNewGame : load_mode::kSavedGame);
        } else {
          start(load_mode::kTutorial);
        }
      }
      return;
    case kStart:
      if (selectedFolder().empty()) return;
      if (kind_ == Kind::Scenario) {
        vsk::logLine(L"sp34");
        vsk::logLine(L"sp34a");
        start(listMode_ == kNewGames ? load_mode::kNewGame : load_mode::kSavedGame);
      } else if (kind_ == Kind::Tutorial) {
        start(load_mode::kTutorial);
      } else if (listMode_ == kSaves) {
        // The Saves folder is shared by the scenario and quick game menus, so a save listed here
        // may be of either sort, and its own flag decides. Without Info.ini or the key the default
        // "false" makes it an ordinary saved game.
        cIniFile ini;
        const fs::path info = selectedFolder() / "Info.ini";
        const vsk::UntrustedFolder untrusted(selectedFolder());
        if (isFile(info)) ini.load(vsk::widePath(info));
        // The flag as the game writes it, or a hand-edited 1.
        const std::string quick = ini.getStringNarrow("Save/QuickGame", "false");
        // The || chain is evaluated before the ?:, so any one of the three spellings selects the
        // quick game mode.
        start(quick == "true" || quick == "yes" || quick == "1" ? load_mode::kSavedQuickGame : load_mode::kSavedGame);
      }
      return;
    case kStartComintern:
    case kStartAxis:
    case kStartAllies:
      if (kind_ == Kind::QuickGame && listMode_ == kQuickGames)
        startQuickGame(controlId == kStartComintern ? load_mode::kQuickComintern
                       : controlId == kStartAxis    ? load_mode::kQuickAxis
                                                    : load_mode::kQuickAllies);
      return;
    case kTabs:
      if (event == EVENT_TAB_CHANGED) {
        const auto* tabs = dialog_.get<CDXUTTabFrame>(kTabs, DXUT_CONTROL_TABFRAME);
        // The tab frame stores its new index before sending this event, so the value read here is
        // the new tab.
        const int tab = tabs ? tabs->getSelectedTab() : 0;
        if (kind_ == Kind::Tutorial) {
          listMode_ = kTutorials;
          return;
        }
        // Tab 0 is the kind's own new game list, 1 the saves and 2 the PBEM saves. Clicking the
        // current tab sends the event as well, so it reads the folder again.
        listMode_ = tab == 0 ? newGameMode() : tab == 1 ? kSaves : kPbemSaves;
        fillList();
      }
      return;
    case kBack: backToMainMenu(); return;
    default: return;
  }
}

void cListMenu::onKeyboard(unsigned vk, bool down, bool) {
  // Reacts to the press only; the release of the same key must not start a second change of menu.
  if (vk == kListEscape && down) backToMainMenu();
}

// Setting the new menu is the last step, and both callers return straight afterwards without
// touching this one.
void cListMenu::backToMainMenu() {
  vsk::sharedTexture(vsk::texture_slot::kWallpaperScenario).release();
  vsk::setCurrentMenu(new cMainMenu());
}

void cListMenu::drawPanel() const {
  const vsk::gfx::Texture* gui = vsk::sharedTexture(vsk::texture_slot::kGui).get();
  if (!gui) return;
  // Draws one sheet area stretched to w by h at (x, y). The scale is target over source size: a
  // 45-pixel piece drawn 310 wide is scaled by about 6.9.
  auto piece = [&](int sx, int sy, int sw, int sh, int x, int y, int w, int h) {
    // A panel no wider or higher than 90 pixels leaves no room between its corners, so the
    // stretched pieces get a size of 0 or less and are skipped.
    if (w <= 0 || h <= 0) return;
    const vsk::gfx::Rect src{sx, sy, sx + sw, sy + sh};
    const vsk::gfx::Transform t{static_cast<float>(w) / static_cast<float>(sw),
                                static_cast<float>(h) / static_cast<float>(sh), static_cast<float>(x),
                                static_cast<float>(y)};
    vsk::gfx::renderer().drawSprite(gui, &src, {0, 0}, 0.0f, vsk::gfx::kWhite, &t);
  };
  // The nine 45-pixel squares of the 135 x 135 area at (0, 1913).
  constexpr int kX = 0, kY = 1913, kS = 45;
  const vsk::sGuiLayoutRect r = vsk::layoutRect(184);
  const int x = r.x, y = r.y, w = r.w, h = r.h;
  piece(kX + kS, kY, kS, kS, x + kS, y, w - 2 * kS, kS);                       // top
  piece(kX + kS, kY + 2 * kS, kS, kS, x + kS, y + h - kS, w - 2 * kS, kS);     // bottom
  piece(kX, kY + kS, kS, kS, x, y + kS, kS, h - 2 * kS);                       // left
  piece(kX + 2 * kS, kY + kS, kS, kS, x + w - kS, y + kS, kS, h - 2 * kS);     // right
  piece(kX + kS, kY + kS, kS, kS, x + kS, y + kS, w - 2 * kS, h - 2 * kS);     // middle
  piece(kX, kY, kS, kS, x, y, kS, kS);                                         // corners
  piece(kX + 2 * kS, kY, kS, kS, x + w - kS, y, kS, kS);
  piece(kX, kY + 2 * kS, kS, kS, x, y + h - kS, kS, kS);
  piece(kX + 2 * kS, kY + 2 * kS, kS, kS, x + w - kS, y + h - kS, kS, kS);

  // Icon 6 of the icon sheet: entry 58 moved down by six icons.
  constexpr int kIcon = 6;
  const vsk::sGuiLayoutRect icon = vsk::layoutRect(58);
  const vsk::sGuiLayoutRect at = vsk::layoutRect(183);
  // Icons lie 120 pixels apart, ten to a column. Icon 6 gives column 0 and row 6, an offset of (0,
  // 720); 13 would give column 1 and row 3.
  piece(icon.x + 120 * (kIcon / 10), icon.y + 120 * (kIcon % 10), icon.w, icon.h, at.x, at.y, at.w, at.h);
}

// Drawn back to front: the panel covers the wallpaper and the controls go on top of both.
void cListMenu::onRender(float elapsed) {
  drawWallpaper(vsk::texture_slot::kWallpaperScenario);
  drawPanel();
  dialog_.onRender(elapsed);
}
