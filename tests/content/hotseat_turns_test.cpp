// Germany and Poland on one screen, the Polish campaign's scenario played
// through the real keys and dialogs: every turn begins with the same status
// line, the computer's turns between the two run behind the next player's
// cover, and when Poland falls its player is called by his cover where his
// next turn would have been and told who took his country, when, and that
// his game is over; his turn never comes again.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "core/format.h"
#include "core/text.h"
#include "core/delays.h"
#include "dialogs/combat_result_dialog.h"
#include "dialogs/panel.h"
#include "dialogs/side_panels.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "events/events.h"
#include "framework/dialog_stack.h"
#include "framework/settings.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "game/temp.h"
#include "units/combat_result.h"
#include "gui/control.h"
#include "gui/edit_box.h"
#include "menus/scenario_settings_menu.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

using namespace vsk;
namespace fs = std::filesystem;

constexpr unsigned kEnterKey = 0x0D;

// The fog of war on, as players of one screen play: the map shows each
// player's own view.
struct FogOfWarOn {
  int was = settings().fogOfWar;
  FogOfWarOn() { settings().fogOfWar = 1; }
  ~FogOfWarOn() { settings().fogOfWar = was; }
  FogOfWarOn(const FogOfWarOn&) = delete;
  FogOfWarOn& operator=(const FogOfWarOn&) = delete;
};

struct HotseatTurns : vsk::test::ContentTest {
  cCountry* germany = nullptr;
  cCountry* poland = nullptr;
  // What came on top on the way to a turn, as the player met it: "cover
  // <country>", "banner <country>", "box <text>".
  std::vector<std::wstring> met;
  // Called with what is on top before the player answers it.
  std::function<void(const std::wstring&)> beforeAnswer;

  bool startHotseat() {
    loadGameThreadProc({fs::path("data") / "scenarios" / "Tutorial", load_mode::kNewGame}, installEvents);
    if (!gGra || !current<cScenarioSettingsMenu>()) return false;
    setCurrentGame(gGra);
    for (cCountry* c : gGra->countries) {
      if (c->name == L"Germany") germany = c;
      if (c->name == L"Poland") poland = c;
      if (!c->isDummy()) c->humanControlled = c->name == L"Germany" || c->name == L"Poland";
    }
    ui->click(cScenarioSettingsMenu::kOk);
    return germany && poland && waitFor([] { return gGra->getGameState() == game_state::kHumanInput; });
  }
  static std::wstring statusLine() {
    auto* s = dynamic_cast<CDXUTStatic*>(test::UiDriver::findControl(cInfoPanel::kStatus));
    return s ? s->getText() : L"";
  }
  // The cover whose player said he is at the screen while the computer
  // plays: it waits for his turn, and no key closes it.
  static bool coverHoldsForItsTurn(const vsk::StackDialog* d) {
    const auto* cover = dynamic_cast<const cDialogNowejTury*>(d);
    return cover && cover->playerPresent();
  }
  // The uppermost dialog as the player reads it, or empty (also a cover
  // that holds for its player's turn).
  static std::wstring onTop() {
    vsk::StackDialog* top = currentDialog();
    if (!top || coverHoldsForItsTurn(top)) return L"";
    if (auto* b = dynamic_cast<cDialogNowejTury*>(top)) {
      const cCountry* c = gGra ? gGra->getCountry(b->countryId) : nullptr;
      return vsk::format("%s %s", b->coversScreen() ? L"cover" : L"banner", c ? c->name : std::wstring(L"?"));
    }
    if (dynamic_cast<cDialogTekstowy*>(top)) {
      auto* s = dynamic_cast<CDXUTStatic*>(test::UiDriver::findControl(cDialogTekstowy::kDefaultText));
      return L"box " + (s ? s->getText() : std::wstring());
    }
    return vsk::format("dialog %d", top->id());
  }
  // Plays on to `c`'s turn: whatever comes on top meanwhile is read into
  // `met` and closed with Enter, as a player does; false after two minutes.
  bool playOnTo(const cCountry* c) {
    for (int step = 0; step < 100; ++step) {
      const bool reached = waitFor(
          [&] {
            return (currentDialog() != nullptr && !coverHoldsForItsTurn(currentDialog())) ||
                   (gGra->getGameState() == game_state::kHumanInput && gGra->temp.currentCountry == c);
          },
          120000);
      if (!reached) return false;
      if (coverHoldsForItsTurn(currentDialog())) {  // the turn has come: it lifts at the next frame
        ui->runFrames(1);
        continue;
      }
      const std::wstring top = onTop();
      if (top.empty()) return true;
      if (beforeAnswer) beforeAnswer(top);
      met.push_back(top);
      // What the player reads while the game is his, with the state it was
      // shown in.
      met.back() += gGra->getGameState() == game_state::kHumanInput ? L" (turn of " + gGra->temp.currentCountry->name + L")"
                                                                     : L" (computer)";
      ui->pressKey(kEnterKey);
      ui->runFrames(1);
    }
    return false;
  }
  // Q and the question's yes: the end of the turn.
  void endTurn() {
    met.clear();
    ui->pressKey('Q');
    if (findDialogOnStack(701)) ui->click(705);
  }
  // A click on the map at the hex, brought to the screen's middle first.
  void clickHex(int column, int row) {
    sScreenPoint at;
    {
      GameLockGuard lock;
      gGra->map->setViewPosition(static_cast<float>(column * cMap::kHexWidth), static_cast<float>(row * 98));
      at = hexMiddleOnScreen(column, row, presentation.screenWidth(), presentation.screenHeight(), mapScale,
                             gGra->map->viewX, gGra->map->viewY);
    }
    ASSERT_FALSE(presentation.controlUnderCursor(at.x, at.y)) << column << "|" << row;
    ui->clickAt(at.x, at.y);
    ui->runFrames(2);
  }
  // The land units of the country the map shows (as the screen dump reads
  // them): the view the map is drawn in.
  static int landUnitsShown(const cCountry* c) {
    GameLockGuard lock;
    return static_cast<int>(std::count_if(gGra->landUnits.begin(), gGra->landUnits.end(), [&](const cUnit* u) {
      return u->countryId == c->id && u->visibility != 0;
    }));
  }
  // The cover on top still calls the player of `c` to the screen.
  static bool coverCalls(const cCountry* c) {
    const auto* cover = dynamic_cast<const cDialogNowejTury*>(currentDialog());
    return cover && cover->coversScreen() && cover->countryId == c->id && cover->waitsForItsPlayer();
  }
  std::wstring metText() const {
    std::wstring out;
    for (const auto& m : met) out += m + L"\n";
    return out;
  }
};

// Every turn's start reads "[<country>] New turn": the first player's first
// turn, the second's, and the first's again after the impulse's end.
TEST_F(HotseatTurns, EveryTurnBeginsWithTheSameStatusLine) {
  ASSERT_TRUE(startHotseat());
  for (const cCountry* c : {germany, poland, germany}) {
    SCOPED_TRACE(vsk::toUtf8(c->name));
    ASSERT_TRUE(playOnTo(c));
    EXPECT_EQ(statusLine(), L"[" + c->getLocalizedName() + L"] New turn");
    endTurn();
  }
}

// Poland's cities are lost in its turn; it falls at the impulse's end, while
// the computer plays behind Germany's cover.
TEST_F(HotseatTurns, ALostCountrysPlayerIsToldAtItsPlaceUnderHisCover) {
  const FogOfWarOn fog;
  ASSERT_TRUE(startHotseat());
  ASSERT_TRUE(playOnTo(germany));
  endTurn();
  ASSERT_TRUE(playOnTo(poland));
  {
    GameLockGuard lock;
    for (cCity* city : gGra->cities)
      if (city->getOwnerId() == poland->id)
        gGra->map->getHex(city->x, city->y)->controller = static_cast<std::uint8_t>(germany->id);
  }
  endTurn();
  // Raised at once: nothing of Poland's map shows to Germany's player.
  EXPECT_EQ(onTop(), L"cover Germany") << "the computer's turns uncovered";
  EXPECT_NE(gGra->getGameState(), game_state::kHumanInput);
  ASSERT_TRUE(playOnTo(germany));
  ASSERT_FALSE(poland->isActive);
  ASSERT_FALSE(met.empty()) << "no cover";
  // The computer may finish behind the cover before the player closes it.
  EXPECT_EQ(met.front().rfind(L"cover Germany", 0), 0u) << metText();
  EXPECT_EQ(std::count_if(met.begin(), met.end(), [](const std::wstring& m) { return m.rfind(L"cover", 0) == 0; }), 1)
      << metText();
  EXPECT_EQ(std::count_if(met.begin(), met.end(), [](const std::wstring& m) { return m.find(L"Your game as") != std::wstring::npos; }), 0)
      << "Poland's player is told at Poland's place\n" << metText();

  // Poland's place, after Germany's turn: its player's cover, the box under
  // it, over Poland's own view (none of Germany's units that Germany sees
  // shows to a Poland without units); then Germany's cover again, and
  // Germany's turn.
  const int shownToGermany = landUnitsShown(germany);
  ASSERT_GT(shownToGermany, 0);
  int shownUnderTheBox = -1;
  // Under the box the map stands over Poland, and the info bar and the
  // status line name Poland, not the country that acted before.
  std::wstring infoBarUnderTheBox, statusUnderTheBox;
  float viewX = -1, viewY = -1;
  beforeAnswer = [&](const std::wstring& top) {
    if (top.rfind(L"box Poland fell", 0) != 0) return;
    ui->runFrames(2);
    shownUnderTheBox = landUnitsShown(germany);
    auto* name = dynamic_cast<CDXUTStatic*>(test::UiDriver::findControl(cInfoPanel::kCountryName));
    infoBarUnderTheBox = name ? name->getText() : L"";
    statusUnderTheBox = statusLine();
    GameLockGuard lock;
    viewX = gGra->map->targetX;
    viewY = gGra->map->targetY;
  };
  endTurn();
  ASSERT_TRUE(playOnTo(germany));
  beforeAnswer = nullptr;
  EXPECT_EQ(shownUnderTheBox, 0) << "Germany's view under Poland's box (" << shownToGermany << " units)";
  EXPECT_EQ(infoBarUnderTheBox, poland->getLocalizedName());
  EXPECT_EQ(statusUnderTheBox, L"[" + poland->getLocalizedName() + L"] Out of the game");
  const cCity* centre = nullptr;
  for (const cCity* city : gGra->cities)
    if (static_cast<float>(city->x * cMap::kHexWidth) == viewX &&
        static_cast<float>(city->y * cMap::kHexHeight) == viewY)
      centre = city;
  ASSERT_NE(centre, nullptr) << "the map at " << viewX << ", " << viewY << ", over no city";
  EXPECT_EQ(centre->getOriginalOwnerId(), poland->id) << "the map over " << vsk::toUtf8(centre->name);
  ASSERT_GE(met.size(), 3u) << metText();
  EXPECT_EQ(met[0], L"cover Poland (computer)") << metText();
  EXPECT_EQ(met[1].rfind(L"box Poland fell to Germany on ", 0), 0u) << metText();
  EXPECT_NE(met[1].find(L"Your game as Poland is over."), std::wstring::npos) << metText();
  EXPECT_NE(met[1].find(L"you may watch"), std::wstring::npos) << metText();
  EXPECT_NE(met[1].find(L"(computer)"), std::wstring::npos) << "no turn of Poland's\n" << metText();
  EXPECT_EQ(met[2].rfind(L"cover Germany", 0), 0u) << metText();
  EXPECT_EQ(statusLine(), L"[Germany] New turn");

  // Told once; one player left, no cover.
  endTurn();
  ASSERT_TRUE(playOnTo(germany));
  for (const std::wstring& m : met) {
    EXPECT_EQ(m.find(L"Your game as"), std::wstring::npos) << metText();
    EXPECT_NE(m.rfind(L"cover", 0), 0u) << metText();
  }
}

// The diplomacy panel as each player of the screen reads it: the country he
// picked (his own before he picks one), with the buttons of his own side.
struct Diplomacy {
  std::wstring country;
  std::vector<int> buttons;  // the ones shown
  bool open = false;
};
Diplomacy diplomacyPanel(const cGamePresentation& presentation) {
  Diplomacy d;
  auto* panel = dynamic_cast<cDiplomacyPanel*>(vsk::panel(Panel::Diplomacy));
  if (!panel) return d;
  d.open = !presentation.isPanelHidden(Panel::Diplomacy);
  if (auto* c = dynamic_cast<CDXUTEditBox*>(panel->gui().getControlById(cDiplomacyPanel::kCountry))) d.country = c->getText();
  for (int id = cDiplomacyPanel::kDeclareWar; id <= cDiplomacyPanel::kOrientation; ++id)
    if (CDXUTControl* b = panel->gui().getControlById(id); b && b->getVisible()) d.buttons.push_back(id);
  return d;
}

// Germany opens the panel and picks Poland; Poland's player finds it closed,
// opens it on his own country and picks Germany; Germany finds Poland again,
// as he left it.
TEST_F(HotseatTurns, EachPlayerFindsTheDiplomacyPanelWithHisOwnPick) {
  ASSERT_TRUE(startHotseat());
  const cCity* warsaw = poland->getMainCity();
  const cCity* berlin = germany->getMainCity();
  ASSERT_TRUE(warsaw && berlin);
  const std::vector<int> foreign = {602, 603, 604}, own = {605, 606, 607, 608};

  ASSERT_TRUE(playOnTo(germany));
  ui->click(600);  // the panel's switch
  ui->runFrames(1);
  clickHex(warsaw->x, warsaw->y);
  Diplomacy d = diplomacyPanel(presentation);
  ASSERT_TRUE(d.open);
  EXPECT_EQ(d.country, L"Poland");
  EXPECT_EQ(d.buttons, foreign);
  endTurn();

  ASSERT_TRUE(playOnTo(poland));
  EXPECT_FALSE(diplomacyPanel(presentation).open) << "Germany's panel, open";
  ui->click(600);
  ui->runFrames(1);
  d = diplomacyPanel(presentation);
  ASSERT_TRUE(d.open);
  EXPECT_EQ(d.country, L"Poland") << "nothing picked yet: his own country";
  EXPECT_EQ(d.buttons, own) << "Germany's buttons on Poland";
  clickHex(berlin->x, berlin->y);
  d = diplomacyPanel(presentation);
  EXPECT_EQ(d.country, L"Germany");
  EXPECT_EQ(d.buttons, foreign);
  endTurn();

  ASSERT_TRUE(playOnTo(germany));
  ui->runFrames(1);  // the panels refresh with the first frame the cover leaves
  d = diplomacyPanel(presentation);
  EXPECT_TRUE(d.open) << "as Germany left it";
  EXPECT_EQ(d.country, L"Poland") << "Poland's pick shown to Germany";
  EXPECT_EQ(d.buttons, foreign);
}

// Enter on Germany's cover while the impulse's end still runs after
// Poland's turn: the cover stays, says the player is there, and lifts itself
// when his turn begins, without a second box.
TEST_F(HotseatTurns, EnterOnACoverWhileTheComputerPlaysOnlySaysThePlayerIsThere) {
  ASSERT_TRUE(startHotseat());
  ASSERT_TRUE(playOnTo(germany));
  endTurn();
  ASSERT_TRUE(playOnTo(poland));
  {
    GameLockGuard lock;  // the worker waits: the impulse's end is still ahead
    endTurn();
    ASSERT_EQ(onTop(), L"cover Germany");
    ASSERT_NE(gGra->getGameState(), game_state::kHumanInput);
    for (int press = 0; press < 2; ++press) {
      ui->pressKey(kEnterKey);
      ui->runFrames(1);
      auto* cover = dynamic_cast<cDialogNowejTury*>(currentDialog());
      ASSERT_NE(cover, nullptr) << "the computer's turns uncovered";
      EXPECT_TRUE(cover->coversScreen());
      auto* prompt = dynamic_cast<CDXUTStatic*>(cover->gui().getControlById(cDialogNowejTury::kPrompt));
      ASSERT_NE(prompt, nullptr);
      EXPECT_EQ(prompt->getText(), L"The other countries are playing: the turn of Germany begins when they have finished");
    }
    EXPECT_EQ(gGra->temp.handOverCoverFor.load(), germany->id) << "the map drawn meanwhile";
  }
  ASSERT_TRUE(playOnTo(germany));
  for (const std::wstring& m : met) {
    EXPECT_NE(m.rfind(L"cover", 0), 0u) << metText();
    EXPECT_NE(m.rfind(L"banner", 0), 0u) << "a second box begins the turn\n" << metText();
  }
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(gGra->temp.handOverCoverFor.load(), 0);
  EXPECT_EQ(statusLine(), L"[Germany] New turn");
}

// What the computer's turns show while the next player's cover is up, shown
// on the worker at the impulse's end after Poland's turn the way the game
// shows each kind, and what Germany's player reads under his cover when
// his turn begins (empty: nothing).
struct ComputerBox {
  const char* what;
  std::function<void(cGra&, cCountry& germany)> show;
  std::wstring readAtTurn;
  std::wstring readByPoland = L"";  // at Poland's next turn
};

// The country reaches its next level of land warfare doctrine at once.
void reachNextDoctrine(cCountry& country) {
  for (int& months : country.monthsToDoctrineLevel) months = 100;
  country.monthsToDoctrineLevel[country.techLevel[kTechDoctrine]] = 1;
  country.advanceLandDoctrine();
}

sCombatResultInfo computerReport(int kind, const cCountry& attacker, const cCountry& defender) {
  sCombatResultInfo r;
  r.kind = kind;
  r.attackerCountry = attacker.id;
  r.defenderCountry = defender.id;
  r.attackerText = L"The attack";
  r.defenderText = L"The defence";
  return r;
}

// A Polish city ringed by German units on every land side and held by a
// Polish unit, as the impulse's end checks it; the units go back after.
void besiegeAPolishCity(cGra& game, cCountry& germany) {
  const int poland = 3;
  cMap& map = *game.map;
  std::vector<cUnit*> germans, poles;
  for (cUnit* u : game.landUnits) (u->countryId == germany.id ? germans : poles).push_back(u);
  for (const cCity* city : game.cities) {
    if (city->getControllerId() != poland) continue;
    cHex* target = map.getHex(city->x, city->y);
    std::vector<cHex*> sides;
    bool free = !target->unit || target->unit->countryId == poland;
    for (int dir = 0; dir < 6 && free; ++dir) {
      cHex* n = map.getNeighbour(city->x, city->y, dir);
      if (!n) continue;
      free = !n->unit;
      if (n->isLand()) sides.push_back(n);
    }
    if (!free || sides.empty() || sides.size() > germans.size() || poles.empty()) continue;
    struct Moved {
      cUnit* unit;
      int x, y;
    };
    std::vector<Moved> moved;
    const auto move = [&](cUnit* u, int x, int y) {
      moved.push_back({u, u->hexX, u->hexY});
      if (cHex* from = map.getHex(u->hexX, u->hexY); from->unit == u) from->unit = nullptr;
      u->hexX = x;
      u->hexY = y;
      map.getHex(x, y)->unit = u;
    };
    {
      const GameAction action("besiege a city");
      if (!target->unit) move(poles.front(), city->x, city->y);
      for (std::size_t i = 0; i < sides.size(); ++i) move(germans[i], sides[i]->x, sides[i]->y);
      game.relations.setWar(germany.id, poland, true);
      game.relations.setWar(poland, germany.id, true);
    }
    ASSERT_TRUE(city->isBesieged());
    game.checkSieges();
    const GameAction action("lift the siege");
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      // A defender that surrendered is gone.
      if (std::find(game.landUnits.begin(), game.landUnits.end(), it->unit) == game.landUnits.end()) continue;
      if (cHex* at = map.getHex(it->unit->hexX, it->unit->hexY); at->unit == it->unit) at->unit = nullptr;
      it->unit->hexX = it->x;
      it->unit->hexY = it->y;
      map.getHex(it->x, it->y)->unit = it->unit;
    }
    return;
  }
  FAIL() << "no Polish city to besiege";
}

std::vector<ComputerBox> computerBoxes() {
  auto report = [](int kind, int delayKey) {
    return [kind, delayKey](cGra& game, cCountry& germany) {
      const cCountry* poland = game.getCountry(3);
      const float delay = delayKey < 0 ? -1.0f : getDelay(delayKey);
      presentation().showCombatResult(computerReport(kind, germany, *poland), delay);
    };
  };
  return {
      {"a battle's report", report(sCombatResultInfo::kLandBattle, kDelayAICombatResult), L""},
      {"a strike's report", report(sCombatResultInfo::kAirStrikeLand, kDelayAICombatResult), L""},
      {"a report that waits for a click", report(sCombatResultInfo::kLandBattle, -1), L""},
      {"the computer's diplomacy",
       [](cGra& game, cCountry&) {
         game.countryAIs.back()->announceDiplomacy(L"Alliance entry of Estonia changes from 10% to 20%.");
       },
       L"box Alliance entry of Estonia changes from 10% to 20%."},
      {"a declaration of war among computer countries",
       [](cGra& game, cCountry&) {
         game.events->effectMessages.push_back(L"Italy declares war on Greece!");
         game.eventsOwner->showQueuedMessages(game);
       },
       L"box Italy declares war on Greece!"},
      {"the other player's new doctrine", [](cGra& game, cCountry&) { reachNextDoctrine(*game.getCountry(3)); }, L"",
       L"box Poland reached level"},
      {"his new doctrine", [](cGra&, cCountry& germany) { reachNextDoctrine(germany); }, L"box Germany reached level"},
      // The besieged country's box, for its player's turn.
      {"a siege of Poland's city", besiegeAPolishCity, L"", L"box Siege check of"},
  };
}

// Nobody answers Germany's cover (or Germany's player answered it while the
// computer played): the computer's turns end by themselves at the default
// delays, his turn begins under the cover, and what the computer told
// meanwhile waits there for him.
TEST_F(HotseatTurns, TheComputerPlaysOnBehindACoverWhetherOrNotItIsAnswered) {
  for (int i = 0; i < kDelayCount; ++i) setDelay(i, 1000.0f);  // a new player's delays
  ASSERT_TRUE(startHotseat());
  {
    GameLockGuard lock;
    gGra->turnsLeft = 100;  // no game-over box on the way
  }
  ASSERT_TRUE(playOnTo(germany));
  std::wstring forPoland;  // what Poland's player reads at his next turn
  const auto polandsTurn = [&] {
    endTurn();
    ASSERT_TRUE(playOnTo(poland));
    if (forPoland.empty()) return;
    EXPECT_TRUE(std::any_of(met.begin(), met.end(), [&](const std::wstring& m) { return m.rfind(forPoland, 0) == 0; }))
        << metText();
    forPoland.clear();
  };
  for (const ComputerBox& box : computerBoxes())
    for (const bool answered : {false, true}) {
      SCOPED_TRACE(std::string(box.what) + (answered ? ", cover answered" : ", cover unanswered"));
      polandsTurn();
      if (HasFatalFailure()) return;
      std::atomic<bool> shown{false}, coverStayedOnTop{false};
      gGra->temp.onImpulseEnd = [&] {
        if (shown.load()) return;
        box.show(*gGra, *germany);
        coverStayedOnTop = dynamic_cast<cDialogNowejTury*>(currentDialog()) != nullptr;
        shown = true;
      };
      if (answered) {
        GameLockGuard lock;  // the worker waits: the impulse's end is still ahead
        endTurn();
        ASSERT_TRUE(coverCalls(germany));
        ui->pressKey(kEnterKey);
        ui->runFrames(1);
      } else {
        endTurn();
      }
      // No key and no click from here until his turn.
      ASSERT_TRUE(waitFor(
          [&] { return gGra->getGameState() == game_state::kHumanInput && gGra->temp.currentCountry == germany; },
          60000))
          << "the computer's turns stand still; on top: " << vsk::toUtf8(onTop());
      gGra->temp.onImpulseEnd = nullptr;
      EXPECT_TRUE(shown.load());
      if (!box.readAtTurn.empty()) {
        EXPECT_TRUE(coverStayedOnTop.load()) << "the box came over the cover";
      }
      if (!answered) {
        ASSERT_TRUE(coverCalls(germany)) << vsk::toUtf8(onTop());
        ui->pressKey(kEnterKey);
      }
      ui->runFrames(1);
      const std::wstring top = onTop();
      EXPECT_EQ(top.substr(0, box.readAtTurn.size()), box.readAtTurn) << vsk::toUtf8(top);
      for (vsk::StackDialog* d : dialogStackCopy()) EXPECT_NE(d->id(), cDialogWynikuWalki::kId) << "a report left";
      ASSERT_TRUE(playOnTo(germany));  // what he reads, closed
      forPoland = box.readByPoland;
    }
  polandsTurn();
}

// A question for Poland's country comes while the computer plays behind
// Germany's cover: Poland's cover calls its player, the question stands over
// Poland's own view, and Germany's cover comes back after it.
TEST_F(HotseatTurns, AQuestionForOnePlayerComesUnderHisOwnCover) {
  const FogOfWarOn fog;
  ASSERT_TRUE(startHotseat());
  {
    GameLockGuard lock;
    const std::string xml =
        "<events><event eventID=\"901\" countryID=\"3\" visibleByPlayer=\"1\" oneTimeChecking=\"1\">"
        "<title>Poland's question</title><description>Fight on from London?</description>"
        "<beginDate day=\"1\" month=\"1\" year=\"1900\"/><endDate day=\"31\" month=\"12\" year=\"2100\"/>"
        "<condition><and><expression><leftOperand method=\"Flag.GetValue\" param0=\"1\"/><operator value=\"equals\"/>"
        "<rightOperand constValue=\"7\"/></expression></and></condition><options>"
        "<option optionID=\"1\" chanceAI=\"50\"><description>Fight on</description><effects>"
        "<effect method=\"Flag.SetValue\" param0=\"2\" param1=\"1\"/></effects></option>"
        "<option optionID=\"2\" chanceAI=\"50\"><description>Give up</description><effects>"
        "<effect method=\"Flag.SetValue\" param0=\"2\" param1=\"2\"/></effects></option>"
        "</options></event></events>";
    ASSERT_TRUE(gGra->events->addDocument("question.xml", xml));
    gGra->events->validateEvents();
    gGra->events->loadEventsFromDom();
  }
  ASSERT_TRUE(playOnTo(germany));
  endTurn();
  ASSERT_TRUE(playOnTo(poland));
  std::atomic<bool> fired{false};
  gGra->temp.onImpulseEnd = [&] {
    if (!fired.exchange(true)) gGra->fireEvent(901);
  };
  endTurn();
  ASSERT_TRUE(waitFor([&] { return coverCalls(poland) && findDialogOnStack(780); })) << vsk::toUtf8(onTop());
  EXPECT_NE(gGra->getGameState(), game_state::kHumanInput);
  ui->pressKey(kEnterKey);
  ui->runFrames(1);
  ASSERT_NE(currentDialog(), nullptr);
  ASSERT_EQ(currentDialog()->id(), 780) << vsk::toUtf8(onTop());
  EXPECT_EQ(gGra->temp.handOverCoverFor.load(), 0) << "no map under the question";
  EXPECT_EQ(landUnitsShown(poland), static_cast<int>(std::count_if(gGra->landUnits.begin(), gGra->landUnits.end(),
                                                                   [&](const cUnit* u) { return u->countryId == poland->id; })));
  EXPECT_LT(landUnitsShown(germany), static_cast<int>(std::count_if(gGra->landUnits.begin(), gGra->landUnits.end(),
                                                                    [&](const cUnit* u) { return u->countryId == germany->id; })))
      << "Germany's view under Poland's question";
  ui->click(4001);  // Fight on
  ASSERT_TRUE(waitFor([&] { return coverCalls(germany); })) << vsk::toUtf8(onTop());
  ASSERT_TRUE(playOnTo(germany)) << metText();
  for (const std::wstring& m : met) EXPECT_EQ(m.find(L"Poland"), std::wstring::npos) << metText();
  gGra->temp.onImpulseEnd = nullptr;
}

}  // namespace
