// vsk-screens [--check] <dir>: draws each screen of the program off screen
// (SDL's offscreen driver, the software renderer, 1024 x 768) and writes one
// PNG per screen into <dir>: both logos, the main menu, the loading screen at
// 40 %, the game with its side panels (over a land unit, an armoured unit and
// a strategic bomber; the attack panel over a plan of six attackers), the
// pause menu and the in-game dialogs (fleets, also
// with one ship selected and with a landing ship and its cargo, commanders,
// event, an event's message box, console, chat box, game over) over
// Europe1939, the preferences on each of
// their six tabs, the three lists, the scenario settings on both tabs and of a
// saved PBEM game, a tutorial step and a sea battle. Run it from the game
// folder (it reads data/ and lang_ENG.db there; a missing or damaged layout
// or string base ends it with exit code 1, naming the file).
//
// --size WxH: the screen size (1024 x 768 by default; its GUI layout must
// ship in data/).
// --text-fits: every text of every screen must stay inside the box it is
// drawn in (no "overflow" record in the screen dump of any screen), and
// every control the dump lists must have a size and lie on the screen;
// without --check no picture is written.
//
// --check: every picture must be of the screen's size, not of one colour, and differ
// from the screen without its menu (its bare wallpaper, or the game below the
// pause menu); the exit code is 1 otherwise. The time of one main-menu frame
// and of one loading-screen progress frame is printed on standard error.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/fatal.h"
#include "core/format.h"
#include "core/services.h"
#include "core/textbase.h"
#include "dialogs/chatbox_dialog.h"
#include "dialogs/dialog_state.h"
#include "dialogs/cheats_dialog.h"
#include "dialogs/combat_result_dialog.h"
#include "dialogs/commanders_dialog.h"
#include "dialogs/convoys_dialog.h"
#include "dialogs/event_dialog.h"
#include "dialogs/fleets_dialog.h"
#include "dialogs/game_over_dialog.h"
#include "dialogs/game_presentation.h"
#include "dialogs/hotkeys_dialog.h"
#include "dialogs/purchase_dialog.h"
#include "dialogs/research_dialog.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/units_dialog.h"
#include "dialogs/reports_dialog.h"
#include "dialogs/unit_action_dialogs.h"
#include "game/reports.h"
#include "dialogs/save_dialog.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "dialogs/elections_dialog.h"
#include "events/events.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "framework/frame_presentation.h"
#include "game/gra.h"
#include "game/pbem_data.h"
#include "game/save/save_door.h"
#include "game/temp.h"
#include "units/combat_result.h"
#include "units/convoy.h"
#include "world/city.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/ui_dump_file.h"
#include "framework/settings.h"
#include "framework/textures.h"
#include "game/dev_start.h"
#include "gui/gui_state.h"
#include "events/events.h"
#include "game/gra.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "menus/list_menus.h"
#include "menus/logos.h"
#include "menus/scenario_settings_menu.h"
#include "menus/sea_battle_menu.h"
#include "menus/tutorial.h"
#include "units/sea_battle.h"
#include "units/unit.h"
#include "world/country/country.h"
#include "menus/main_menu.h"
#include "menus/menu.h"
#include "menus/pause_menu.h"
#include "platform/clock.h"
#include "platform/presentation.h"
#include "platform/sdl/sdl_app.h"

namespace fs = std::filesystem;

namespace {

// Writes the frame being drawn before it is presented, when asked.
class ScreensApp : public vsk::sdl::SdlApp {
 public:
  std::string shot;
  bool shotWritten = false;

 protected:
  void present() override {
    if (!shot.empty()) {
      shotWritten = saveScreenshot(shot);
      shot.clear();
    }
    SdlApp::present();
  }
};

struct Picture {
  SDL_Surface* s = nullptr;
  explicit Picture(const fs::path& file) {
    if (SDL_Surface* raw = IMG_Load(file.string().c_str())) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Picture() {
    if (s) SDL_FreeSurface(s);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  std::uint32_t at(int x, int y) const {
    return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFFu;
  }
};

class Screens {
 public:
  Screens(ScreensApp& app, fs::path dir, bool check, bool textFits)
      : app_(app), dir_(std::move(dir)), check_(check), textFits_(textFits) {}

  // Draws the next pass into <name>.png; `bare` is the picture it must differ
  // from (empty: only the size and the colours are checked).
  void shoot(const std::string& name, const std::function<void()>& draw, const fs::path& bare = {}) {
    if (textFits_ && !check_) {
      // Only the texts are checked: no picture is written.
      draw();
      checkTextsFit(name);
      return;
    }
    const fs::path file = dir_ / (name + ".png");
    app_.shot = file.string();
    app_.shotWritten = false;
    draw();
    if (!app_.shotWritten) {
      fail(name, "no picture written");
      return;
    }
    std::fprintf(stderr, "%s\n", file.string().c_str());
    if (check_) checkPicture(name, file, bare);
    if (textFits_) checkTextsFit(name);
  }
  void step(int passes = 1, std::uint32_t ms = 100) {
    for (int i = 0; i < passes; ++i) {
      clockMs_ += ms;
      vsk::setManualClock(clockMs_ / 1000.0);
      app_.runPass();
    }
  }
  std::uint32_t clockMs() const { return clockMs_; }
  void setClockMs(std::uint32_t ms) {
    clockMs_ = ms;
    vsk::setManualClock(ms / 1000.0);
  }
  int failures = 0;

 private:
  void fail(const std::string& name, const char* why) {
    std::fprintf(stderr, "FAILED: %s: %s\n", name.c_str(), why);
    ++failures;
  }
  // The screen dump names each text that leaves its box; every control it
  // lists (the visible ones of the menu, the dialogs and the panels) has a
  // size and lies on the screen.
  void checkTextsFit(const std::string& name) {
    std::string dump;
    {
      vsk::GameLockGuard lock;
      dump = vsk::collectUiDump();
    }
    const int screenW = vsk::app().width(), screenH = vsk::app().height();
    std::size_t at = 0;
    while (at < dump.size()) {
      std::size_t end = dump.find('\n', at);
      if (end == std::string::npos) end = dump.size();
      const std::string line = dump.substr(at, end - at);
      at = end + 1;
      if (line.rfind("overflow\t", 0) == 0) {
        std::fprintf(stderr, "FAILED: %s: a text leaves its box: %s\n", name.c_str(), line.c_str());
        ++failures;
      } else if (line.rfind("control\t", 0) == 0) {
        // control <owner> <owner id> <id> <type> <x> <y> <w> <h> ...
        char owner[16] = {};
        int ownerId = 0, id = 0, type = 0, x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(line.c_str(), "control\t%15[^\t]\t%d\t%d\t%d\t%d\t%d\t%d\t%d", owner, &ownerId, &id, &type,
                        &x, &y, &w, &h) != 8)
          continue;
        const char* why = w <= 0 || h <= 0 ? "a control of no size"
                          : x < 0 || y < 0 || x + w > screenW || y + h > screenH ? "a control off the screen"
                                                                                 : nullptr;
        if (why) {
          std::fprintf(stderr, "FAILED: %s: %s: %s\n", name.c_str(), why, line.c_str());
          ++failures;
        }
      }
    }
  }
  void checkPicture(const std::string& name, const fs::path& file, const fs::path& bare) {
    Picture p(file);
    if (!p.s) return fail(name, "cannot read the picture back");
    if (p.s->w != vsk::app().width() || p.s->h != vsk::app().height()) return fail(name, "not of the screen's size");
    bool varied = false;
    for (int y = 0; y < p.s->h && !varied; y += 3)
      for (int x = 0; x < p.s->w && !varied; x += 3) varied = p.at(x, y) != p.at(0, 0);
    if (!varied) return fail(name, "one colour only");
    if (bare.empty()) return;
    Picture b(bare);
    if (!b.s || b.s->w != p.s->w || b.s->h != p.s->h) return;  // nothing to compare with
    long differing = 0;
    for (int y = 0; y < p.s->h; y += 2)
      for (int x = 0; x < p.s->w; x += 2) differing += p.at(x, y) != b.at(x, y);
    if (differing < 50) fail(name, "the same as the screen without it");
  }

  ScreensApp& app_;
  fs::path dir_;
  bool check_, textFits_;
  std::uint32_t clockMs_ = 1'000'000;
};

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The units manager on another tab of types (air 1, naval 2): its check
// boxes are labelled with the tab's types and counts.
cDialog* unitsManagerOnTab(int countryId, int tab) {
  auto* d = new cDialogJednostek(countryId, false);
  if (auto* tabs = d->gui().get<CDXUTTabFrame>(cDialogJednostek::kTypeTabs, DXUT_CONTROL_TABFRAME)) {
    tabs->setSelectedTab(tab, false);
    d->fillList(-1);
  }
  return d;
}

// The bundled scenario's event whose option declares a war.
constexpr int kWinterWarEvent = 1004;

// The player's fleet of most ships, and his first land unit (null: none).
cFleet* largestFleetOf(const cGra& game, const cCountry& country) {
  cFleet* fleet = nullptr;
  for (cFleet* f : game.fleets)
    if (f->countryId == country.id && (!fleet || f->getUnitCount() > fleet->getUnitCount())) fleet = f;
  return fleet;
}

cUnit* firstLandUnitOf(const cGra& game, const cCountry& country) {
  for (cUnit* u : game.landUnits)
    if (u->countryId == country.id) return u;
  return nullptr;
}

// What the dialogs show that the game does not hold at its start: an event
// of three options, a PBEM game's players and chat, a land battle, two
// convoys' results and the game over of 30 countries.
struct DialogFixtures {
  cFleet* fleet = nullptr;
  cUnit* unit = nullptr;
  cEvent event;
  sPBEMGameData pbem;
  sCombatResultInfo combat, fourAttackers;
  std::vector<sConvoyResult> convoyResults;
  std::wstring results;
};

void fillEventFixture(cEvent& event, int countryId) {
  event.countryID = countryId;
  event.title = L"Naval agreement";
  event.description = L"The admiralty proposes a treaty limiting the number of capital ships. Signing it frees "
                      L"production for the army; refusing it keeps the shipyards busy.";
  for (const wchar_t* title : {L"Sign the treaty", L"Refuse", L"Ask for more time"}) {
    sEventOption o;
    o.title = title;
    o.tooltip = L"What this choice does";
    event.options.push_back(o);
  }
}

void fillPbemFixture(sPBEMGameData& pbem) {
  pbem.myPlayerId = 1;
  pbem.players = {{1, "Anna"}, {2, "Bruno"}};
  pbem.messages = {{2, 1, "Your move. Mind the convoys near Malta."}, {1, 1, "Żółw sends his regards!"},
                   {2, 0, "Good luck in the east."}};
}

// The player's corps against the first other country in the war.
void fillCombatFixture(sCombatResultInfo& combat, const cGra& game, const cCountry& country) {
  combat.kind = sCombatResultInfo::kLandBattle;
  combat.attackerCountry = country.id;
  for (const cCountry* c : game.countries)
    if (c && c->id != country.id && c->isActive) {
      combat.defenderCountry = c->id;
      break;
    }
  combat.attackerUnits = L"Panzer Corps XIX";
  combat.attackerText = L"Combat value lost: 1.25\n";
  combat.attackerLosses = 1.25f;
  combat.attackDetails = L"Attack strength 14.20 against defence 6.35\nModifiers: armour 20%, weather 0%";
  combat.defenderUnits = L"1st Infantry Army";
  combat.defenderText = L"Combat value lost: 4.50\n";
  combat.defenderLosses = 4.5f;
  combat.defenceDetails = L"The defender retreated and the city was hit.";
  combat.setFlag(sCombatResultInfo::kDefenderRetreated);
  combat.setFlag(sCombatResultInfo::kCityHit);
  combat.setFlag(sCombatResultInfo::kNavalUnitsHit);
}

// Four attackers' battle as the land battle writes its box: each attacker's
// loss on its line, the losses in men, the factors, the odds and a retreat.
void fillFourAttackersFixture(sCombatResultInfo& combat, const sCombatResultInfo& like) {
  const auto t = [](const char* key) { return std::wstring(textBase().getText(key)); };
  combat = like;
  combat.attackerUnits = L"IV Corps, XIII Corps, X Corps, 4th Light Division";
  combat.attackerText.clear();
  const std::pair<const wchar_t*, double> losses[] = {
      {L"IV Corps", 0.12}, {L"XIII Corps", 0.12}, {L"X Corps", 0.12}, {L"4th Light Division", 0.08}};
  for (const auto& [name, loss] : losses)
    combat.attackerText += vsk::format(t("combatresult_land_battle_losses_strength"), name, loss);
  combat.attackerText += t("combatresult_land_battle_detailed_losses") + t("composition_soldiers") + L"1450\n" +
                         t("composition_tanks") + L"12\n" + t("composition_artillery") + L"25";
  combat.attackDetails =
      vsk::format(t("combatresult_land_battle_att_info"),
                  L"effectiveness 100%, directions 120%, weather 100%, fortification 80%, river 100%") +
      L"\n" + vsk::format(t("combatresult_land_battle_att_strength"), 24.40, L"96%", 23.42) +
      vsk::format(t("combatresult_land_battle_odds"), 8.92, 7);
  combat.defenderUnits = L"Wielkopolska Cavalry Brigade";
  combat.defenderText =
      vsk::format(t("combatresult_land_battle_losses_strength"), L"Wielkopolska Cavalry Brigade", 2.04);
  combat.defenceDetails =
      vsk::format(t("combatresult_land_battle_def_info"), L"effectiveness 100%, terrain 100%, weather 100%") +
      L"\n" + vsk::format(t("combatresult_land_battle_def_strength"), 2.55, L"103%", 2.63) +
      vsk::format(t("combatresult_land_battle_support"), 0.0) + L"\nWielkopolska Cavalry Brigade retreats!\n";
}

void fillDialogFixtures(DialogFixtures& fx, cGra& game, cCountry& country) {
  fx.fleet = largestFleetOf(game, country);
  fx.unit = firstLandUnitOf(game, country);
  fillEventFixture(fx.event, country.id);
  fillPbemFixture(fx.pbem);
  fillCombatFixture(fx.combat, game, country);
  fillFourAttackersFixture(fx.fourAttackers, fx.combat);
  fx.convoyResults.resize(2);
  fx.convoyResults[0] = {L"Hamburg", L"Königsberg", L"Production points", 12, 12, 0, L"Arrived", L"A quiet passage."};
  fx.convoyResults[1] = {L"Kiel", L"Memel", L"Supplies for 2 units", 6, 4, 2, L"Partly lost",
                         L"A submarine sank 2 points of the cargo."};
  fx.results = L"\nGame over: only one major alliance is left.\n\n";
  for (int i = 1; i <= 30; ++i) fx.results += vsk::format("Country %d: %d points\n", i, 300 - i * 7);
}

// The message box of an event's effects, opened as the event check opens
// it: the Winter War's declaration, fired for the computer's Soviet Union.
void shootEventNotice(Screens& screens, cGra& game) {
  if (game.fireEvent(kWinterWarEvent) && dynamic_cast<cDialogTekstowy*>(vsk::currentDialog())) {
    screens.step(5);  // faded in
    screens.shoot("dialog_event_notice", [&] { screens.step(); });
  } else {
    std::fprintf(stderr, "FAILED: dialog_event_notice: event %d opened no message box\n", kWinterWarEvent);
    ++screens.failures;
  }
  vsk::popDialogs(-1);
  screens.step(1);
}

// The convoys dialog with a convoy of production points from Plymouth to a
// French port, selected.
cDialog* convoysWithProductionPoints(cGra& game, const cCountry& country) {
  const int id = game.convoys->addConvoy(country.id, cKonwoj::kProductionPoints, 29, 20, 33, 25, 37);
  auto* d = new cDialogKonwojow();
  dialogState().convoySelectedId = id;
  d->fillList(id);
  d->refreshButtons();
  return d;
}

// The elections of the last country leaning to the Axis.
cDialog* electionsOfAxisLeaning() {
  cCountry* leaning = nullptr;
  for (cCountry* c : gGra->countries)
    if (c && c->orientation == kProAxis) leaning = c;
  return leaning ? new cDialogWyborow(leaning, true) : nullptr;
}

// The reports dialog on two battle reports of the player's.
cDialog* reportsOfTwoBattles(cGra& game, const cCountry& country) {
  const wchar_t* texts[] = {
      L"Our 4th Army attacked the enemy at Mlawa.\nAttacker losses: 1.2 strength points.\n"
      L"Defender losses: 3.5 strength points; the defender retreated.",
      L"Our 3rd Army attacked the enemy at Lodz.\nAttacker losses: 0.8 strength points.\n"
      L"Defender losses: 2.9 strength points; the city was taken."};
  for (int i = 0; i < 2; ++i) {
    sReport r;
    r.type = 0;
    r.country = country.id;
    r.day = 3 + i;
    r.month = 9;
    r.year = 1939;
    r.turn = 1 + i;
    r.text = texts[i];
    game.reports->appendStamped(r);
  }
  auto* d = new cDialogStatystyk();
  d->showType(0);
  return d;
}

cDialog* replacementsOf(cUnit* unit) {
  auto* land = dynamic_cast<cJednostka*>(unit);
  if (!land) return nullptr;
  land->strength = 70;  // room for replacements
  return new cDialogUzupelnien(land);
}

struct DialogShot {
  const char* name;
  std::function<cDialog*()> make;
};

// The in-game dialogs in the order they are shot.
std::vector<DialogShot> dialogShots(cGra& game, cCountry& country, DialogFixtures& fx) {
  cFleet* fleet = fx.fleet;
  cUnit* unit = fx.unit;
  return {
      {"dialog_fleets", [=]() -> cDialog* { return fleet ? new cDialogFlot(fleet->seaNodeId) : nullptr; }},
      {"dialog_commanders", [=]() -> cDialog* { return unit ? new cDialogDowodcow(unit) : nullptr; }},
      {"dialog_event", [&]() -> cDialog* { return new cDialogEventu(fx.event); }},
      {"dialog_console", [&]() -> cDialog* { return new cDialogCheatow(); }},
      {"dialog_chat_box", [&]() -> cDialog* { return new cDialogPBEMChatbox(fx.pbem); }},
      {"dialog_game_over", [&]() -> cDialog* { return new cDialogGameOver(fx.results); }},
      {"dialog_combat_result", [&]() -> cDialog* { return new cDialogWynikuWalki(fx.combat, 5000.0f); }},
      {"dialog_combat_result_four",
       [&]() -> cDialog* { return new cDialogWynikuWalki(fx.fourAttackers, 5000.0f); }},
      {"dialog_convoy_result", [&]() -> cDialog* { return new cDialogWynikuKonwojow(country, fx.convoyResults); }},
      {"dialog_units_manager", [&]() -> cDialog* { return new cDialogJednostek(country.id, false); }},
      {"dialog_units_manager_air", [&]() -> cDialog* { return unitsManagerOnTab(country.id, 1); }},
      {"dialog_units_manager_naval", [&]() -> cDialog* { return unitsManagerOnTab(country.id, 2); }},
      {"dialog_convoys", [&]() -> cDialog* { return new cDialogKonwojow(); }},
      {"dialog_convoys_pp", [&]() -> cDialog* { return convoysWithProductionPoints(game, country); }},
      {"dialog_research", [&]() -> cDialog* { return new cDialogResearchu(); }},
      {"dialog_hotkeys", [&]() -> cDialog* { return new cDialogSkrotowKlawiszowych(); }},
      {"dialog_purchase", [&]() -> cDialog* { return new cDialogZakupow(); }},
      {"dialog_message_box",
       [&]() -> cDialog* {
         return new cDialogTekstowy(L"The Kingdom of Italy has reached level 3 of land warfare doctrine. All land units "
                                    L"will now have higher effectiveness.\nTheir attacks and defence gain from it at once.",
                                    L"A new doctrine level reached by the Kingdom of Italy in the spring of 1941");
       }},
      {"dialog_elections", [&]() -> cDialog* { return electionsOfAxisLeaning(); }},
      {"dialog_tutorial_step",
       [&]() -> cDialog* { return new cDialogTutorialStep(L"Click a unit of yours to select it, then a hex to move it."); }},
      {"dialog_end_turn", [&]() -> cDialog* { return new cDialogPotwKoncaTury(); }},
      {"dialog_question",
       [&]() -> cDialog* {
         return new cDialogZapytania(textBase().getText("exit_game_are_you_sure"),
                                     textBase().getText("exit_game_question_title"), 759, nullptr, nullptr);
       }},
      {"dialog_abandon_question",
       [&]() -> cDialog* {
         return new cDialogZapytania(textBase().getText("abandon_game_are_you_sure"),
                                     textBase().getText("abandon_game_question_title"), 759, nullptr, nullptr);
       }},
      {"dialog_hand_over", [&]() -> cDialog* { return new cDialogNowejTury(country.id, true); }},
      {"dialog_reports_statistics",
       [&]() -> cDialog* {
         auto* d = new cDialogStatystyk();
         d->showType(cDialogStatystyk::kCities);
         return d;
       }},
      {"dialog_reports_report", [&]() -> cDialog* { return reportsOfTwoBattles(game, country); }},
      {"dialog_unit_split",
       [=]() -> cDialog* { return dynamic_cast<cJednostka*>(unit) ? new cDialogUnitSplit(static_cast<cJednostka*>(unit)) : nullptr; }},
      {"dialog_unit_upgrade", [=]() -> cDialog* { return unit ? new cDialogUpgradu(unit) : nullptr; }},
      {"dialog_replacements", [=]() -> cDialog* { return replacementsOf(unit); }},
      // Last: the save dialog pauses the game.
      {"dialog_save", [&]() -> cDialog* { return new cDialogZapisuGry(); }},
  };
}

// The fleets dialog with one ship selected (its picture shows), then the
// same ship as a landing ship with a division aboard: the "Aboard" line and
// the longest ship name of the bundled fleets.
void shootFleetShips(Screens& screens, const cGra& game, cDialogFlot& fleets, const std::string& name) {
  auto* ships = fleets.gui().get<CDXUTListBox>(cDialogFlot::kShipsList, DXUT_CONTROL_LISTBOX);
  if (!ships || ships->getSize() <= 0) return;
  ships->getItem(0)->selected = true;
  fleets.selectShips();
  screens.step(1);
  screens.shoot(name + "_ship", [&] { screens.step(); });
  auto* ship = static_cast<cJednostkaMorska*>(ships->getItem(0)->data);
  cJednostkaLadowa* cargo = nullptr;
  for (cJednostkaLadowa* u : game.landUnits)
    if (u->countryId == ship->countryId && u->commander) cargo = u;
  if (!ship || !cargo) return;
  const int type = ship->type;
  const std::wstring shipName = ship->name;
  ship->type = unit_type::kAmphibiousShip;
  ship->name = L"7th Cruiser Squadron (Mediterranean)";
  ship->carriedUnit = cargo;
  fleets.reloadShips(ship->id);
  screens.step(1);
  screens.shoot(name + "_cargo", [&] { screens.step(); });
  ship->carriedUnit = nullptr;
  ship->type = type;
  ship->name = shipName;
}

// One dialog over the game, with the time it takes to build, to draw and
// its first frame (the game below included).
void shootDialog(Screens& screens, const cGra& game, const DialogShot& shot) {
  const auto t0 = std::chrono::steady_clock::now();
  cDialog* d = shot.make();
  const double buildMs = msSince(t0);
  if (!d) {
    std::fprintf(stderr, "FAILED: %s: nothing to show\n", shot.name);
    ++screens.failures;
    return;
  }
  vsk::pushDialog(d);
  const auto t1 = std::chrono::steady_clock::now();
  screens.step(1);
  const double frameMs = msSince(t1);
  const auto t2 = std::chrono::steady_clock::now();
  d->render(0.0f);
  const double renderMs = msSince(t2);
  if (auto* fleets = dynamic_cast<cDialogFlot*>(d)) {
    const auto t3 = std::chrono::steady_clock::now();
    fleets->selectFleets();
    std::fprintf(stderr, "fleets dialog: selection at a node with %zu fleets: %.2f ms\n",
                 fleets->selectedFleets().size(), msSince(t3));
  }
  std::fprintf(stderr, "%s: built in %.2f ms, drawn in %.2f ms, first frame %.2f ms\n", shot.name, buildMs, renderMs,
               frameMs);
  screens.step(4);  // faded in
  screens.shoot(shot.name, [&] { screens.step(); });
  if (auto* fleets = dynamic_cast<cDialogFlot*>(d)) shootFleetShips(screens, game, *fleets, shot.name);
  vsk::popDialogs(-1);
  screens.step(1);
}

// The time to fill the units manager's on-map land list of the country with
// most land units.
void timeLargestUnitsList(Screens& screens, const cGra& game) {
  const cCountry* biggest = nullptr;
  std::size_t most = 0;
  for (const cCountry* c : game.countries) {
    if (!c) continue;
    std::size_t n = 0;
    for (const cUnit* u : game.landUnits) n += u->countryId == c->id ? 1 : 0;
    if (n > most) {
      most = n;
      biggest = c;
    }
  }
  if (!biggest) return;
  auto* units = new cDialogJednostek(biggest->id, false);
  vsk::pushDialog(units);
  const auto t0 = std::chrono::steady_clock::now();
  units->fillList(-1);
  std::fprintf(stderr, "units manager: on-map land list of %zu units filled in %.2f ms\n", most, msSince(t0));
  vsk::popDialogs(-1);
  screens.step(1);
}

// The in-game dialogs over the running game, each with the time it takes to
// build and the time of its first frame (the game below included).
void shootDialogs(Screens& screens, cGamePresentation& presentation) {
  cGra* game = gGra;
  cCountry* country = game ? game->temp.currentCountry : nullptr;
  if (!game || !country) {
    std::fprintf(stderr, "FAILED: dialogs: no current country\n");
    ++screens.failures;
    return;
  }
  DialogFixtures fx;
  fillDialogFixtures(fx, *game, *country);
  presentation.setPbemGameData(&fx.pbem);
  shootEventNotice(screens, *game);
  for (const DialogShot& shot : dialogShots(*game, *country, fx)) shootDialog(screens, *game, shot);
  presentation.setPbemGameData(nullptr);
  timeLargestUnitsList(screens, *game);
}

double msPerFrame(const std::function<void()>& frame, int count) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) frame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / count;
}

struct ScreensOptions {
  bool check = false, textFits = false;
  int width = 1024, height = 768;
  const char* out = nullptr;
};

// False for a bad command line.
bool readScreensOptions(int argc, char** argv, ScreensOptions& o) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) o.check = true;
    else if (std::strcmp(argv[i], "--text-fits") == 0) o.textFits = true;
    else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0)
        o.out = nullptr, i = argc;
    } else o.out = argv[i];
  }
  return o.out != nullptr;
}

// The off-screen window, the software renderer and no sound; nothing from
// the environment ends the run early or takes a picture of its own.
void useOffscreenDevices() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("VSK_RENDERER", "software", 1);
  unsetenv("VSK_EXIT_AFTER_FRAMES");
  unsetenv("VSK_SCREENSHOT");
}

// The times printed at the end, in ms.
struct ScreenTimes {
  double menu = 0, menuDraw = 0, empty = 0, progress = 0;
  double panelsDraw = 0, unitRefresh = 0;
  double fill = 0, settings = 0, battle = 0;
};

// The logos (the phase installed), each at full brightness, then the main
// menu and its frame's time, with and without the menu.
void shootLogosAndMainMenu(Screens& screens, ScreensApp& app, ScreenTimes& times) {
  screens.step(1, 0);
  const std::uint32_t start = screens.clockMs();
  // The fade keeps its last value between its spans: the picture is taken
  // at the last step of the fade-in.
  screens.setClockMs(start + 2540);
  screens.shoot("logo1", [&] { screens.step(1, 0); });
  screens.setClockMs(start + 8001);
  screens.step(1, 0);
  screens.setClockMs(start + 8001 + 2540);
  screens.shoot("logo2", [&] { screens.step(1, 0); });
  screens.setClockMs(start + 2 * 8001 + 2540);
  screens.step(1, 0);
  screens.step(5);  // the controls fade in
  screens.shoot("main_menu", [&] { screens.step(); }, "data/gfx/wallpaper_main.png");
  times.menu = msPerFrame([&] { screens.step(); }, 50);
  times.menuDraw = msPerFrame([&] { vsk::onFrameRender(app.time(), 0.1f); }, 50);
  // The same frame with no screen at all: what the frame costs around the drawing.
  vsk::setCurrentMenu(nullptr);
  times.empty = msPerFrame([&] { screens.step(); }, 50);
}

// The loading screen at 40 %.
void shootLoadingScreen(Screens& screens, ScreenTimes& times) {
  auto* loading = new cLoadingMenu();
  vsk::setCurrentMenu(loading);
  screens.step(5);
  screens.shoot("loading", [&] { loading->setProgress(40); }, "data/gfx/wallpaper_loading.png");
  times.progress = msPerFrame([&] { loading->setProgress(40); }, 20);
}

constexpr vsk::Panel kSidePanels[] = {vsk::Panel::Unit, vsk::Panel::Attack, vsk::Panel::Hex, vsk::Panel::Diplomacy};

// The unit panel's picture of a unit of one of the types, the player's own
// when he has one.
template <class Units>
void shootUnitPanel(Screens& screens, cGamePresentation& presentation, const char* name, const Units& units,
                    std::initializer_list<int> types) {
  const cUnit* pick = nullptr;
  for (const cUnit* u : units) {
    if (u->hexX < 0 || std::find(types.begin(), types.end(), u->type) == types.end()) continue;
    if (!pick || (u->countryId == gGra->temp.currentCountry->id && pick->countryId != u->countryId)) pick = u;
  }
  if (!pick) return;
  gGra->temp.selectHex(pick->hexX, pick->hexY);
  presentation.refreshPanels();
  screens.step(2);
  screens.shoot(name, [&] { screens.step(); });
}

// The attack panel over a plan of six of the player's land units against
// another country's unit (the attackers' box full: it scrolls).
void shootFullAttack(Screens& screens, cGamePresentation& presentation) {
  if (!gGra || !gGra->temp.currentCountry) return;
  const int own = gGra->temp.currentCountry->id;
  cJednostka* attackers[6] = {};
  int count = 0;
  cUnit* target = nullptr;
  for (cJednostkaLadowa* u : gGra->landUnits) {
    if (u->hexX < 0) continue;
    if (u->countryId == own && count < 6) attackers[count++] = u;
    else if (u->countryId != own && !target) target = u;
  }
  if (count < 6 || !target) return;
  {
    vsk::GameLockGuard lock;
    gGra->temp.setAttackPlan(target, target->hexX, target->hexY, attackers);
  }
  presentation.refreshPanels();
  screens.step(2);
  screens.shoot("game_panels_attack_six", [&] { screens.step(); });
  {
    vsk::GameLockGuard lock;
    gGra->temp.clearAttackPlan();
  }
  presentation.refreshPanels();
  screens.step(2);
}

// The side panels expanded over one of the player's land units, with the
// time to draw them and to refresh the unit panel; then over an armoured
// unit, a strategic bomber and a neutral's city (the diplomacy panel's
// actions with their prices).
void shootSidePanels(Screens& screens, cGamePresentation& presentation, ScreenTimes& times) {
  if (gGra && gGra->temp.currentCountry) {
    for (const cJednostkaLadowa* u : gGra->landUnits)
      if (u->countryId == gGra->temp.currentCountry->id && u->hexX >= 0) {
        gGra->temp.selectHex(u->hexX, u->hexY);
        break;
      }
  }
  for (vsk::Panel p : kSidePanels) presentation.setPanelHidden(p, false);
  presentation.refreshPanels();
  screens.step(2);
  screens.shoot("game_panels", [&] { screens.step(); });
  times.panelsDraw = msPerFrame(
      [&] {
        vsk::GameLockGuard lock;
        presentation.renderPanels(0.02f);
      },
      50);
  times.unitRefresh = msPerFrame([&] { vsk::panel(vsk::Panel::Unit)->refresh(); }, 200);
  if (gGra && gGra->temp.currentCountry) {
    shootUnitPanel(screens, presentation, "game_panels_armour", gGra->landUnits, {4, 5});
    shootUnitPanel(screens, presentation, "game_panels_bomber", gGra->airUnits, {22});
    for (const cCity* c : gGra->cities)
      if (c->name == L"Dublin") {
        gGra->temp.selectHex(c->x, c->y);
        presentation.refreshPanels();
        screens.step(2);
        screens.shoot("game_panels_neutral", [&] { screens.step(); });
        break;
      }
  }
  shootFullAttack(screens, presentation);
  for (vsk::Panel p : kSidePanels) presentation.setPanelHidden(p, true);
}

// The longest lines the game writes on the status line (the air unit's
// explanation with the pause asked for during the computer's turn), then the
// info panel while a computer country plays: switches hidden, the hourglass
// shown.
void shootStatusLineAndComputerTurn(Screens& screens, cGamePresentation& presentation) {
  presentation.setStatusLine(
      vsk::format(textBase().getText("air_unit_moves_by_rebase_%s"), L"1st Heavy Bomber Group") + L"  " +
      textBase().getText("pause_pending_after_computer_turn"));
  screens.step(2);
  screens.shoot("game_status_line", [&] { screens.step(); });
  presentation.enterAIMode();
  screens.step(2);
  screens.shoot("game_computer_turn", [&] { screens.step(); });
  presentation.leaveAIMode();
  screens.step(2);
}

// The bundled scenario in play: the game, its panels, the status line, the
// computer's turn, the pause menu over it, then the in-game dialogs.
void shootGame(Screens& screens, cGamePresentation& presentation, const fs::path& dir, ScreenTimes& times) {
  vsk::setCurrentMenu(nullptr);
  screens.step(1);
  setenv("VSK_START_SCENARIO", "Europe1939", 1);
  if (!startGameFromEnvironment(installEvents)) {
    std::fprintf(stderr, "FAILED: pause_menu: the bundled scenario did not start\n");
    ++screens.failures;
    return;
  }
  screens.step(3);
  screens.shoot("game", [&] { screens.step(); });
  shootSidePanels(screens, presentation, times);
  shootStatusLineAndComputerTurn(screens, presentation);
  vsk::presentation().showGameDialog(vsk::Presentation::GameDialog::PauseMenu, 0, L"");
  screens.step(5);
  screens.shoot("pause_menu", [&] { screens.step(); }, dir / "game.png");
  std::error_code ec;
  fs::remove(dir / "game.png", ec);
  vsk::setCurrentMenu(nullptr);
  gGra->resumeGame();  // the dialogs over the player's turn, as they come up in play
  screens.step(2);
  shootDialogs(screens, presentation);
  vsk::endGameAndReleaseTextures();
}

// The preferences from the main menu on each tab, and the time to build the
// settings dialog (display modes, layout files, colours, skin folders).
void shootPreferences(Screens& screens) {
  vsk::setCurrentMenu(new cSettingsMenu());
  screens.step(5);
  screens.shoot("preferences", [&] { screens.step(); }, "data/gfx/wallpaper_preferences.png");
  auto* prefs = dynamic_cast<cDialogUstawien*>(vsk::currentDialog());
  if (!prefs) {
    std::fprintf(stderr, "FAILED: preferences: no settings dialog\n");
    ++screens.failures;
    return;
  }
  const char* tabNames[] = {"gameplay", "units", "map", "interface", "audio"};
  auto* tabs = prefs->gui().get<CDXUTTabFrame>(cDialogUstawien::kTabs, DXUT_CONTROL_TABFRAME);
  for (int tab = 1; tabs && tab <= 5; ++tab) {
    tabs->setSelectedTab(tab, true);
    screens.step(2);
    screens.shoot(std::string("preferences_") + tabNames[tab - 1], [&] { screens.step(); },
                  "data/gfx/wallpaper_preferences.png");
  }
  const double openMs = msPerFrame([] { delete new cDialogUstawien(); }, 10);
  std::fprintf(stderr, "settings dialog: built in %.2f ms (%zu display modes, %zu with a layout)\n", openMs,
               vsk::app().displayModes().size(), prefs->resolutions().size());
}

// The lists, with the time to fill one.
void shootLists(Screens& screens, ScreenTimes& times) {
  auto* list = new cScenarioMenu();
  vsk::setCurrentMenu(list);
  times.fill = msPerFrame([&] { list->fillList(); }, 10);
  screens.step(3);
  screens.shoot("scenario_list", [&] { screens.step(); }, "data/gfx/wallpaper_scenario.png");
  auto* quick = new cQuickGameMenu();
  vsk::setCurrentMenu(quick);
  quick->fillList();
  screens.step(3);
  screens.shoot("quick_game_list", [&] { screens.step(); }, "data/gfx/wallpaper_scenario.png");
  auto* tutorials = new cTutorialMenu();
  vsk::setCurrentMenu(tutorials);
  tutorials->fillList();
  screens.step(3);
  screens.shoot("tutorial_list", [&] { screens.step(); }, "data/gfx/wallpaper_scenario.png");
  vsk::setCurrentMenu(nullptr);
  screens.step(1);
}

// The scenario settings on both tabs, with the time to their first frame.
void shootScenarioSettingsTabs(Screens& screens, ScreenTimes& times) {
  times.settings = msPerFrame(
      [&] {
        vsk::setCurrentMenu(new cScenarioSettingsMenu(load_mode::kNewGame));
        screens.step();
      },
      5);
  screens.step(3);
  screens.shoot("scenario_settings", [&] { screens.step(); }, "data/gfx/wallpaper_scenariosettings.png");
  auto* menu = dynamic_cast<cScenarioSettingsMenu*>(vsk::currentMenu());
  menu->dialog().get<CDXUTTabFrame>(cScenarioSettingsMenu::kTabs, DXUT_CONTROL_TABFRAME)->setSelectedTab(1, true);
  screens.step(2);
  screens.shoot("scenario_settings_pbem", [&] { screens.step(); }, "data/gfx/wallpaper_scenariosettings.png");
  menu->dialog().get<CDXUTTabFrame>(cScenarioSettingsMenu::kTabs, DXUT_CONTROL_TABFRAME)->setSelectedTab(0, true);
}

// A saved PBEM game opened again: the difficulty and range sliders in place
// of the difficulty radios. The game is a single-player one again after.
void shootPbemGameSettings(Screens& screens, cGamePresentation& presentation) {
  sPBEMGameData pbemSetup;
  pbemSetup.showSetupInfo = 0;
  presentation.setPbemGameData(&pbemSetup);
  gGra->pbemGame = true;
  gGra->pbemGameName = L"Duel";
  gGra->pbemPlayers = {{1, L"Anna", L"anna@example.org"}, {2, L"Bruno", L"bruno@example.org"}};
  for (cCountry* c : gGra->countries) {
    const int player = c->name == L"Germany" ? 1 : c->name == L"United Kingdom" || c->name == L"France" ? 2 : 0;
    c->humanControlled = player > 0 || c->isDummy();
    c->pbemPlayerId = player;
  }
  vsk::setCurrentMenu(new cScenarioSettingsMenu(load_mode::kSavedGame));
  screens.step(3);
  screens.shoot("scenario_settings_pbem_game", [&] { screens.step(); }, "data/gfx/wallpaper_scenariosettings.png");
  gGra->pbemGame = false;
  for (cCountry* c : gGra->countries) {
    c->humanControlled = false;
    c->pbemPlayerId = 0;
  }
  vsk::setCurrentMenu(nullptr);
  screens.step(1);
  presentation.setPbemGameData(nullptr);
}

// Up to 15 ships a side from two countries at war, shown in the battle.
void pickBattleSides(cSeaBattle::tShips& side1, cSeaBattle::tShips& side2) {
  for (cJednostkaMorska* ship : gGra->navalUnits) {
    if (side1.empty() || (ship->countryId == side1.front()->countryId && side1.size() < 15)) {
      if (side1.empty() || ship->countryId == side1.front()->countryId) side1.push_back(ship);
    } else if (gGra->relations.isAtWar(side1.front()->countryId, ship->countryId) &&
               (side2.empty() || ship->countryId == side2.front()->countryId) && side2.size() < 15) {
      side2.push_back(ship);
    }
  }
  for (cJednostkaMorska* ship : side1) ship->shownInBattle = true;
  for (cJednostkaMorska* ship : side2) ship->shownInBattle = true;
}

// A control step of a tutorial: its marker over a button of the sea battle.
void shootTutorialStep(Screens& screens, const fs::path& dir) {
  std::error_code ec;
  const fs::path lesson = dir / "lesson";
  fs::create_directories(lesson, ec);
  {
    std::FILE* f = std::fopen((lesson / "markers.csv").string().c_str(), "wb");
    if (f) {
      std::fputs("frame;data/gfx/GUI.png;0;0;135;1913;2048;0;0;0;0\n", f);
      std::fclose(f);
    }
    f = std::fopen((lesson / "tutorial.csv").string().c_str(), "wb");
    if (f) {
      std::fputs("frame;0;1;660;0;0;0;-1;-1\n", f);
      std::fclose(f);
    }
  }
  gGra->tutorial_ = new cTutorial(lesson, nullptr);
  gGra->tutorial_->start();
  screens.step(2);
  screens.shoot("tutorial_step", [&] { screens.step(); }, dir / "sea_battle.png");
  gGra->tutorial_->destroy();
  delete gGra->tutorial_;
  gGra->tutorial_ = nullptr;
  fs::remove_all(lesson, ec);
}

// A sea battle of the sides, with the time of its frame and a tutorial step
// over it; then one of a ship a side, where the view opens close on the two.
void shootSeaBattles(Screens& screens, ScreensApp& app, const fs::path& dir, ScreenTimes& times) {
  cSeaBattle::tShips side1, side2;
  pickBattleSides(side1, side2);
  {
    cSeaBattle battle(side1, side2);
    battle.location = L"North Sea";
    battle.turnsLeft = 3;
    battle.battleLog = L"The fleets meet.";
    vsk::setCurrentMenu(new cSeaBattleMenu(&battle));
    screens.step(3);
    screens.shoot("sea_battle", [&] { screens.step(); });
    times.battle = msPerFrame([&] { vsk::onFrameRender(app.time(), 0.1f); }, 20);
    shootTutorialStep(screens, dir);
    vsk::setCurrentMenu(nullptr);
    screens.step(1);
  }
  if (!side1.empty() && !side2.empty()) {
    cSeaBattle::tShips one1{side1.front()}, one2{side2.front()};
    cSeaBattle battle(one1, one2);
    battle.location = L"North Sea";
    battle.turnsLeft = 3;
    battle.battleLog = L"The fleets meet.";
    vsk::setCurrentMenu(new cSeaBattleMenu(&battle));
    screens.step(3);
    screens.shoot("sea_battle_small", [&] { screens.step(); });
    vsk::setCurrentMenu(nullptr);
    screens.step(1);
  }
}

// The scenario settings over the bundled scenario, on both tabs and of a
// saved PBEM game, then a tutorial step over it and a sea battle of its
// fleets.
void shootScenarioScreens(Screens& screens, ScreensApp& app, cGamePresentation& presentation, const fs::path& dir,
                          ScreenTimes& times) {
  vsk::menusState().scenarioSelection = L"Europe 1939";
  loadGameThreadProc({fs::path("data") / "scenarios" / "Europe1939", load_mode::kNewGame}, installEvents);
  if (!dynamic_cast<cScenarioSettingsMenu*>(vsk::currentMenu()) || !gGra) {
    std::fprintf(stderr, "FAILED: scenario_settings: the loader did not open them\n");
    ++screens.failures;
    return;
  }
  vsk::setCurrentGame(gGra);
  shootScenarioSettingsTabs(screens, times);
  shootPbemGameSettings(screens, presentation);
  shootSeaBattles(screens, app, dir, times);
  vsk::endGameAndReleaseTextures();
}

void printTimes(const ScreenTimes& t) {
  std::fprintf(stderr, "six panels drawn: %.3f ms; unit panel refresh: %.4f ms\n", t.panelsDraw, t.unitRefresh);
  std::fprintf(stderr, "list fill: %.2f ms; settings menu to its first frame: %.2f ms; sea battle frame: %.2f ms\n",
               t.fill, t.settings, t.battle);
  std::fprintf(stderr, "main menu frame: %.2f ms (its draw calls %.2f ms, an empty frame %.2f ms); progress frame: %.2f ms\n",
               t.menu, t.menuDraw, t.empty, t.progress);
}

}  // namespace

int main(int argc, char** argv) {
  // A save of this program is read back by this program (game/save/save_door.h).
  if (auto code = runSaveReadBackIfAsked(argc, argv, {&installEvents, nullptr})) return *code;
  vsk::startToolServices();
  ScreensOptions o;
  if (!readScreensOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: vsk-screens [--check] [--text-fits] [--size WxH] <dir>\n");
    return 2;
  }
  const fs::path dir = fs::absolute(o.out);
  std::error_code ec;
  fs::create_directories(dir, ec);
  useOffscreenDevices();

  int failures = 0;
  {
    vsk::settings() = vsk::sSettings{};
    vsk::settings().resolutionX = o.width;
    vsk::settings().resolutionY = o.height;
    // The layout and the game's texts: a missing or damaged one ends the run
    // naming it, as it ends the game's start.
    vsk::loadGuiLayoutFrom(o.width, o.height);
    vsk::loadGameTexts();
    ScreensApp app;
    app.setRestEnabled(false);  // every pass draws the frame it shoots
    vsk::installGuiFrameworkHooks();
    vsk::installTextureHooks();
    vsk::attachFramework(app);
    Screens screens(app, dir, o.check, o.textFits);
    screens.setClockMs(1'000'000);
    if (!app.createWindow(L"vsk-screens") || !app.createDevice(true, o.width, o.height)) {
      std::fprintf(stderr, "ERROR: no off-screen window\n");
      return 1;
    }
    cGamePresentation presentation;
    vsk::setPresentation(&presentation);
    vsk::installMenuHooks();

    ScreenTimes times;
    // The logo phase lives to the end of the run, beside its callbacks.
    const auto logos = vsk::installLogoPhase(false);
    shootLogosAndMainMenu(screens, app, times);
    shootLoadingScreen(screens, times);
    shootGame(screens, presentation, dir, times);
    shootPreferences(screens);
    shootLists(screens, times);
    shootScenarioScreens(screens, app, presentation, dir, times);
    printTimes(times);

    failures = screens.failures;
    vsk::setPresentation(nullptr);
    vsk::detachFramework();
    vsk::releaseGameTextures();
    for (int i = 0; i < vsk::kSharedTextureCount; ++i) vsk::sharedTexture(i).release();
    app.shutdown();
    vsk::clearManualClock();
  }
  vsk::stopCoreServices();
  return failures ? 1 : 0;
}
