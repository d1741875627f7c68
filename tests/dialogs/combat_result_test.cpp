/*
 * Exercises the box that reports a combat, from a report filled in by hand up to real strikes
 * clicked on the map. Time moves only as the tests step the frame loop, so countdowns, fades and
 * the pause after a click can be checked to fractions of a second. A report pushed straight onto
 * the stack behaves as a computer's, while one shown through the presentation on the main thread
 * is the player's own and has rules of its own for the pointer and the fade. Some tests swap in a
 * renderer that measures wrapped text, since the need to scroll decides whether a report counts
 * down. The convoy results dialog is checked at the end with the same fixture.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <regex>
#include <string>
#include <thread>

#include "dialog_fixture.h"
#include "core/delays.h"
#include "core/format.h"
#include "dialogs/combat_result_dialog.h"
#include "game/input/map_actions.h"
#include "gui/control.h"
#include "gui/edit_box.h"
#include "gui/hint_box.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "platform/recording_renderer.h"
#include "units/combat_result.h"
#include "support/english_texts.h"
#include "units/convoy.h"

using namespace vsk;
using namespace vsk::test;

namespace {

class CombatResult : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    // The first country gets id 1 and the second id 2; the reports below refer to them by these
    // ids.
    addCountries(game, {{.alliance = 1, .human = true}, {.alliance = 2}});
    info.kind = sCombatResultInfo::kLandBattle;
    info.attackerCountry = 1;
    info.defenderCountry = 2;
    info.attackerText = L"3rd Army";
    info.defenderText = L"Polish Guard";
  }
  std::wstring staticText(int id) const {
    auto* s = dynamic_cast<CDXUTStatic*>(control(id));
    return s ? s->getText() : L"<none>";
  }
  bool iconShown(int id) const {
    CDXUTControl* c = control(id);
    // False both for a hidden icon and for one that was never created.
    return c && c->getVisible();
  }
  // A computer's report, as its turn pushes it (the player's own come from
  // the main thread through the presentation).
  void showComputersReport(const sCombatResultInfo& r, float delayMs) { pushDialog(new cDialogWynikuWalki(r, delayMs)); }
  GuiRect screenRect(int id) const {
    CDXUTControl* c = control(id);
    // Control boxes are relative to their dialog; pointer positions need screen coordinates. A
    // missing control gives an empty rectangle.
    return c ? c->dialog()->toScreen(c->boundingBox()) : GuiRect{};
  }
  void movePointer(int x, int y) {
    driver.post(Message{msg::MouseMove, 0, msg::makeLParam(x, y)});
    // The message is handled in the next pass of the loop, so the step belongs to the move.
    step();
  }
  bool fadingIn() const {
    // One visible control still blending is enough for the box to count as not fully drawn.
    for (CDXUTControl* c : top()->gui().controls())
      if (c->getVisible() && c->blending()) return true;
    return false;
  }
  sCombatResultInfo info;
};

TEST_F(CombatResult, CountdownClosesAfterTheDelayAndSpacePausesKeepingTheRest) {
  step();  // the loop's first pass sets its clock
  showComputersReport(info, 2500.0f);
  ASSERT_NE(topAs<cDialogWynikuWalki>(), nullptr);
  EXPECT_EQ(staticText(cDialogWynikuWalki::kCountdownText), L"combatresult_timeout") << "from the first frame";
  step(1.0f);
  step(1.0f);
  ASSERT_NE(top(), nullptr);
  // Two steps of 1 s out of 2.5 s leave 0.5 s.
  EXPECT_NEAR(top()->countdownLeft(), 0.5f, 0.01f);

  key(' ');
  EXPECT_EQ(staticText(cDialogWynikuWalki::kPause), L"combat_result_resume");
  for (int i = 0; i < 5; ++i) step(1.0f);
  ASSERT_NE(top(), nullptr) << "a paused report stays";
  // Five seconds passed while paused and the same half second remains: a pause stops the count and
  // does not restart it.
  EXPECT_NEAR(top()->countdownLeft(), 0.5f, 0.01f);

  click(cDialogWynikuWalki::kPause);  // the button resumes as Space does
  EXPECT_EQ(staticText(cDialogWynikuWalki::kPause), L"combat_result_pause");
  EXPECT_EQ(control(cDialogWynikuWalki::kPause)->getTooltip(), L"combat_result_pause_hint");
  click(cDialogWynikuWalki::kPause);
  // The button was clicked last, so Space could reach both the button and the dialog. Two toggles
  // would leave the report paused.
  key(' ');  // after a click on the button, Space still toggles once
  EXPECT_EQ(staticText(cDialogWynikuWalki::kPause), L"combat_result_pause");
  EXPECT_FALSE(topAs<cDialogWynikuWalki>()->paused());
  // About 0.5 s is left, so 0.4 s keeps the box open and another 0.2 s closes it.
  step(0.4f);
  EXPECT_NE(top(), nullptr);
  step(0.2f);
  EXPECT_EQ(top(), nullptr);
}

// A report that waits for a click offers no Pause, and Space changes
// nothing; Enter, Esc and Close close it.
TEST_F(CombatResult, NegativeDelayWaitsForAClickAndOffersNoPause) {
  struct Case {
    const char* what;
    unsigned key;  // 0: the close button
  };
  for (const Case& c : {Case{"Enter", 13}, Case{"Esc", 27}, Case{"close button", 0}}) {
    SCOPED_TRACE(c.what);
    presentation.showCombatResult(info, -1.0f);
    ASSERT_NE(top(), nullptr);
    // Waiting for a click counts as paused from the start, although no Pause button is offered.
    EXPECT_TRUE(topAs<cDialogWynikuWalki>()->paused());
    EXPECT_FALSE(control(cDialogWynikuWalki::kPause)->getVisible());
    EXPECT_TRUE(control(cDialogWynikuWalki::kClose)->getVisible() && control(cDialogWynikuWalki::kClose)->getEnabled());
    // Thirty seconds before Space and thirty after it show that neither time nor the key starts a
    // countdown.
    for (int i = 0; i < 3; ++i) step(10.0f);
    key(' ');
    for (int i = 0; i < 3; ++i) step(10.0f);
    ASSERT_NE(top(), nullptr);
    EXPECT_TRUE(topAs<cDialogWynikuWalki>()->paused()) << "Space changed nothing";
    EXPECT_EQ(staticText(cDialogWynikuWalki::kCountdownText), L"combatresult_waiting_for_click");
    if (c.key) key(c.key);
    else click(cDialogWynikuWalki::kClose);
    EXPECT_EQ(top(), nullptr);
  }
}

// Text measured as the window's renderer measures a word-broken box: 7
// pixels a character, lines broken at '\n' and at the box's width, 14
// pixels a line.
class WrappingRenderer : public gfx::RecordingRenderer {
 public:
  gfx::Rect measureText(int, std::wstring_view text, const gfx::Rect& b, std::uint32_t) override {
    // At least one character per line, so a box narrower than 7 pixels does not divide by zero.
    const std::size_t perLine = static_cast<std::size_t>(std::max(1, (b.right - b.left) / 7));
    int lines = 0;
    // The loop runs while the start is at most the length, so an empty text counts one line and a
    // text ending in a newline counts the empty line after it.
    for (std::size_t from = 0; from <= text.size();) {
      const std::size_t end = std::min(text.find(L'\n', from), text.size());
      // Rounds up, with at least one line per paragraph: in a box 70 pixels wide, 25 characters at
      // 10 a line take 3 lines, or 42 pixels.
      lines += static_cast<int>(std::max<std::size_t>(1, (end - from + perLine - 1) / perLine));
      from = end + 1;
    }
    return gfx::Rect{b.left, b.top, b.right, b.top + 14 * lines};
  }
};

// The wrapping renderer in place of the test's for the scope's life.
struct WrappingRendererInUse {
  WrappingRenderer wrapping;
  // Member initialisers run before the constructor's body, so this refers to the renderer that was
  // in use before the swap.
  gfx::Renderer& before = gfx::renderer();
  WrappingRendererInUse() { gfx::setRenderer(&wrapping); }
  ~WrappingRendererInUse() { gfx::setRenderer(&before); }
};

// A report whose text runs past its box (a strike on a port full of ships)
// waits for the player, who reads it by scrolling; one that fits still
// closes after the delay.
TEST_F(CombatResult, ATextThatNeedsScrollingWaitsForAClick) {
  WrappingRendererInUse swap;
  std::wstring ships;
  // Forty short lines need at least 560 pixels at 14 a line, whatever the width of the box.
  for (int i = 1; i <= 40; ++i) ships += format(L"Destroyer %d sunk\n", i);
  std::wstring wide(2000, L'x');  // one paragraph, broken at the box's width
  struct Case {
    const char* what;
    std::wstring* attacker;
    std::wstring* defender;
    bool waits;
  };
  std::wstring none;
  const Case cases[] = {
      {"both texts fit", &none, &none, false},
      {"the defender's list of ships", &none, &ships, true},
      {"the attacker's long paragraph", &wide, &none, true},
  };
  step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    info.attackDetails = *c.attacker;
    info.defenceDetails = *c.defender;
    showComputersReport(info, 1000.0f);
    ASSERT_NE(topAs<cDialogWynikuWalki>(), nullptr);
    // Looks at the side that holds the long text; with both sides empty it is the attacker's box.
    auto* memo = dynamic_cast<CDXUTMemo*>(control(c.defender->empty() ? cDialogWynikuWalki::kCombatAttackerMemo
                                                                       : cDialogWynikuWalki::kCombatDefenderMemo));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->scrollBar().showsThumb(), c.waits) << "the box shows its scroll bar's thumb";
    // Two steps of 0.6 s pass the delay of 1 s.
    step(0.6f);
    step(0.6f);
    if (!c.waits) {
      EXPECT_EQ(top(), nullptr) << "closed after the delay";
      continue;
    }
    ASSERT_NE(top(), nullptr) << "still open after the delay";
    // The report turned its countdown into a wait by itself, although it was given a positive
    // delay.
    EXPECT_EQ(staticText(cDialogWynikuWalki::kCountdownText), L"combatresult_waiting_for_click");
    EXPECT_FALSE(control(cDialogWynikuWalki::kPause)->getVisible()) << "nothing to pause";
    for (int i = 0; i < 3; ++i) step(10.0f);
    ASSERT_NE(top(), nullptr);
    click(cDialogWynikuWalki::kClose);
    EXPECT_EQ(top(), nullptr);
  }
}

// The reports a player meets every turn, as the combats write them (three
// attackers with their losses in men and a retreat; an interception with
// both sides' losses; a strike on a unit in a port city, its parts spaced by
// empty lines): each fits its boxes, counts down and closes by itself after
// the delay.
TEST_F(CombatResult, TheReportsOfATurnCountDownAndCloseByThemselves) {
  EnglishTexts texts;
  WrappingRendererInUse swap;
  // Copies the text into a string so that the pieces can be joined with +. The English texts must
  // be in use before the first call, or the keys themselves would be measured.
  const auto t = [](const char* key) { return std::wstring(textBase().getText(key)); };
  const std::wstring men = t("combatresult_land_battle_detailed_losses") + t("composition_soldiers") + L"1450\n" +
                           t("composition_tanks") + L"12\n" + t("composition_artillery") + L"25\n" +
                           t("composition_afv") + L"8";
  const std::wstring attack =
      format(t("combatresult_land_battle_att_info"),
             L"effectiveness 100%, no armour against armour 120%, directions 100%, weather 100%, fortification 80%, "
             L"river 100%, armour against a city 50% on 4th Panzer Division, 82% on the whole attack") +
      L"\n" + format(t("combatresult_land_battle_att_strength"), 12.46, L"79%", 9.84);
  const std::wstring defence =
      format(t("combatresult_land_battle_def_info"), L"effectiveness 100%, terrain 125%, city 100%, weather 105%") +
      L"\n" + format(t("combatresult_land_battle_def_strength"), 2.14, L"131%", 2.81) +
      format(t("combatresult_land_battle_support"), 0.47);
  // Each report starts as a copy of the fixture's, so the countries stay and just the texts, kind
  // and flags differ.
  sCombatResultInfo land = info;
  land.attackerUnits = L"XVI Motorised Corps, 4th Panzer Division, 20th Infantry Division";
  land.attackerText = format(t("combatresult_land_battle_strength_lost"), 1.32) + men;
  land.attackDetails = attack + format(t("combatresult_land_battle_odds"), 3.5, 3);
  land.defenderUnits = L"2nd Light Cavalry Division";
  land.defenderText = format(t("combatresult_land_battle_strength_lost"), 0.9) + men;
  land.defenceDetails = defence + L"\n2nd Light Cavalry Division retreats!\n";
  land.setFlag(sCombatResultInfo::kDefenderRetreated);

  sCombatResultInfo interception = info;
  interception.kind = sCombatResultInfo::kInterception;
  interception.attackerUnits = format(t("report_side_attacking"), L"United Kingdom");
  interception.attackerText = format(t("report_unit_loses_combat_value"), L"No. 4 Group", L"United Kingdom", 1.0) + L"\n";
  interception.attackDetails =
      format(t("report_details_interception_att"), L"No. 4 Group", L"United Kingdom", 1.0, 2, 0.0) + L"\n" +
      t("air_combat_detailed_losses") + t("composition_soldiers") + L"500\n" + t("composition_planes") + L"25\n" +
      t("report_details_interception_succeeded_att") + L"\n";
  interception.defenderUnits = format(t("report_side_defending"), L"Germany");
  interception.defenderText = format(t("report_unit_loses_combat_value"), L"Jagdgeschwader 26", L"Germany", 0.0) + L"\n";
  interception.defenceDetails =
      format(t("report_details_interception"), L"Jagdgeschwader 26", L"Germany", 0.0, 4, 1.0) + L"\n" +
      t("report_details_interception_succeeded") + L"\n";

  sCombatResultInfo strike = info;
  strike.kind = sCombatResultInfo::kAirStrikeLand;
  strike.attackerUnits = format(t("report_side_attacking"), L"Germany");
  strike.attackerText =
      format(t("report_unit_loses_combat_value"), L"Kampfgeschwader 55", L"Germany", 1.0) + L"\n";
  strike.attackDetails = format(t("report_bombardment_land_unit_attacker"), L"Tactical bomber", L"Kampfgeschwader 55") +
                         L"\n" + format(t("report_bombardment_land_unit_attacker_parameters"), 100.0, 110.0, 90.0) +
                         L"\n\n" + format(t("report_strike_attacker_left"), L"Tactical bomber",
                                          L"Kampfgeschwader 55", 3.0) + L"\n";
  strike.defenderUnits = format(t("report_side_defending"), L"Poland");
  strike.defenderText = format(t("report_unit_loses_combat_value"), L"Armia Pomorze", L"Poland", 0.42) + L"\n" +
                        format(t("report_looses_sea_zone_port_bombardment"), 0.0) + L"\n";
  strike.defenceDetails =
      t("report_bombardment_affected_unit") + L"\n" + format(t("report_bombardment_land_unit"), L"Infantry army",
                                                             L"Armia Pomorze", L"Poland") +
      L"\n" + format(t("report_bombardment_land_unit_parameters"), 100.0, 125.0, 100.0, 100.0, 105.0, 0.1) +
      L"\nDetailed losses:\n" + t("composition_soldiers") + L"420\n" + t("composition_artillery") + L"6\n" +
      t("composition_afv") + L"1\n\n\n\n" + t("report_bombardment_port_affected") + L"\n" +
      format(t("report_bombardment_port"), L"Gdynia", L"Poland", 4, 5, 3, 5) + L"\n" +
      t("report_bombardment_port_no_naval_units_affected") + L"\n";

  step();
  // The first pair is spelled out in full to give the list its element type; the others convert to
  // it.
  for (const auto& [what, report] : {std::pair<const char*, const sCombatResultInfo*>{"land battle", &land},
                                     {"interception", &interception}, {"strike", &strike}}) {
    SCOPED_TRACE(what);
    showComputersReport(*report, 1000.0f);
    ASSERT_NE(topAs<cDialogWynikuWalki>(), nullptr);
    for (int id : {cDialogWynikuWalki::kCombatAttackerMemo, cDialogWynikuWalki::kCombatDefenderMemo}) {
      auto* memo = dynamic_cast<CDXUTMemo*>(control(id));
      ASSERT_NE(memo, nullptr);
      // A scroll bar's thumb here would mean that the text no longer fits, and the report would
      // wait for a click instead of closing.
      EXPECT_FALSE(memo->scrollBar().showsThumb()) << id << " needs no scrolling:\n" << toUtf8(memo->getText());
    }
    EXPECT_TRUE(control(cDialogWynikuWalki::kPause)->getVisible()) << "a countdown to pause";
    step(0.6f);
    // One second less 0.6 s; the next 0.6 s runs past the end.
    EXPECT_EQ(staticText(cDialogWynikuWalki::kCountdownText), L"Closing in 0.4 s");
    step(0.6f);
    EXPECT_EQ(top(), nullptr) << "closed by itself";
  }
}

// The report of the player's own combat: its line reads the countdown from
// the first frame; nothing is counted while the box fades in; the pointer
// resting on the box holds the countdown past the delay, and the box closes
// the rest of it after the pointer has left. A computer's report goes by
// itself with the pointer on it: its turn waits on it.
TEST_F(CombatResult, ThePlayersOwnReportCountsOnceFullyShownAndNotUnderThePointer) {
  EnglishTexts texts;
  // Moves the pointer to a corner first, since a pointer resting on the box would hold the
  // countdown.
  movePointer(5, 5);
  presentation.showCombatResult(info, 1000.0f);  // on the main thread: the player's own
  ASSERT_NE(topAs<cDialogWynikuWalki>(), nullptr);
  EXPECT_EQ(staticText(cDialogWynikuWalki::kCountdownText), L"Closing in 1.0 s") << "the first frame";
  float shownAt = -1.0f, startedAt = -1.0f, t = 0.0f;
  // Frames of 20 ms record when the fade ended and when the count first fell below its full
  // second. The limit of 3 s ends the loop if the count never starts.
  while (startedAt < 0.0f && t < 3.0f) {
    step(0.02f);
    t += 0.02f;
    if (shownAt < 0.0f && !fadingIn()) shownAt = t;
    if (top()->countdownLeft() < 1.0f) startedAt = t;
  }
  EXPECT_GE(shownAt, 0.3f) << "the box fades in over a few frames";
  // The count must begin one frame after the fade: a box fully drawn at 0.40 s starts at 0.42 s.
  EXPECT_NEAR(startedAt, shownAt + 0.02f, 0.005f) << "the count starts with the box fully drawn";

  // The rectangle is taken while the box is open and used again below for the computer's report,
  // which has the same layout.
  const GuiRect memo = screenRect(cDialogWynikuWalki::kCombatAttackerMemo);
  movePointer((memo.left + memo.right) / 2, (memo.top + memo.bottom) / 2);
  for (int i = 0; i < 6; ++i) step(0.5f);
  ASSERT_NE(top(), nullptr) << "still up two seconds past its delay";
  // The pointer got there shortly after the count began, so more than half of the second is left
  // and stays frozen over these 3 s.
  const float left = top()->countdownLeft();
  EXPECT_GT(left, 0.5f);
  EXPECT_EQ(staticText(cDialogWynikuWalki::kCountdownText),
            format(L"Closing %.1f s after the pointer leaves the report", static_cast<double>(left)));
  movePointer(5, 5);
  // All but the last tenth of what was left keeps the box open; that tenth then closes it. Leaving
  // the box therefore does not start the delay afresh.
  step(left - 0.1f);
  ASSERT_NE(top(), nullptr) << "the rest of the delay";
  step(0.1f);
  EXPECT_EQ(top(), nullptr) << "closed once the rest ran out";

  showComputersReport(info, 1000.0f);
  movePointer((memo.left + memo.right) / 2, (memo.top + memo.bottom) / 2);
  for (int i = 0; i < 3; ++i) step(0.5f);
  EXPECT_EQ(top(), nullptr) << "a computer's report closes with the pointer on it";
}

// The Pause button's hint, which the player reads as he pauses, lies beside
// the pointer and never over the countdown's line (at the screen's foot the
// hint turns above the pointer).
TEST_F(CombatResult, TheResumeHintLeavesTheCountdownLineInSight) {
  EnglishTexts texts;
  WrappingRendererInUse swap;
  // Without a delay the hint is drawn in the first pass after the pointer rests on the button.
  guiState().hintBox.setDelay(0);
  step();
  presentation.showCombatResult(info, 2000.0f);
  ASSERT_NE(topAs<cDialogWynikuWalki>(), nullptr);
  // The 0.8 s of short frames let the fade finish before the click.
  for (int i = 0; i < 40; ++i) step(0.02f);
  click(cDialogWynikuWalki::kPause);
  // Forgets earlier frames, so the rectangle found below comes from the frame drawn after the
  // pause.
  swap.wrapping.calls.clear();
  step();
  const std::wstring hint = L"Close this report when the time runs out (Space)";
  GuiRect drawn{};
  for (const std::wstring& call : swap.wrapping.calls) {
    if (call.find(L"\"" + hint + L"\"") == std::wstring::npos) continue;
    // The recorded call holds the text in quotes, then a blank and the rectangle as
    // left,top-right,bottom. The search starts at the hint to find the quote that closes it.
    const std::size_t at = call.find(L"\" ", call.find(hint));
    ASSERT_EQ(std::swscanf(call.c_str() + at + 2, L"%d,%d-%d,%d", &drawn.left, &drawn.top, &drawn.right, &drawn.bottom),
              4)
        << toUtf8(call);
  }
  ASSERT_GT(drawn.bottom, drawn.top) << "the hint is drawn";
  const GuiRect line = screenRect(cDialogWynikuWalki::kCountdownText);
  // Two rectangles are apart when one lies wholly to the left, right, above or below of the other;
  // touching edges are allowed.
  EXPECT_TRUE(drawn.right <= line.left || drawn.left >= line.right || drawn.bottom <= line.top ||
              drawn.top >= line.bottom)
      << "hint " << drawn.left << "," << drawn.top << "-" << drawn.right << "," << drawn.bottom << " over the line "
      << line.left << "," << line.top << "-" << line.right << "," << line.bottom;
}

// What the map takes after the player's own strike, with the report shown
// and without it: the second click of a double click on the target strikes
// no second time; a click on the map a moment after the report closed
// strikes nothing either, and a deliberate click after that strikes again.
TEST_F(CombatResult, ADoubleClickStrikesOnceAndAClickAsTheReportClosesMissesTheMap) {
  gGra = &game;
  game.relations.reset(2);
  game.temp.currentCountry = game.countries[0];
  // War is set in both directions, as each call names an ordered pair of countries.
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  bombersReachTwoHexes();
  cJednostkaLotnicza* bomber = bomberAt(1, L"Kampfgeschwader 27", 1, 1);
  addCity(game, 2, 1, cCity::kNormal, 1, 5);  // the enemy's city: the target
  game.map->getHex(2, 1)->controller = 2;
  game.setGameState(game_state::kHumanInput);
  struct Restore {
    // The old scale and delay are read when the object is built, before the test changes them. The
    // destructor also runs when an ASSERT leaves the test early, so the next test starts with the
    // globals as they were.
    float scale = mapScale, delay = getDelay(kDelayHumanCombatResult);
    ~Restore() {
      setCurrentGame(nullptr);
      mapScale = scale;
      setDelay(kDelayHumanCombatResult, delay);
      gGra = nullptr;
    }
  } restore;
  mapScale = 1.0f;
  game.map->viewX = game.map->targetX = 300.0f;  // the whole map in the middle of the screen
  game.map->viewY = game.map->targetY = 250.0f;
  setCurrentGame(&game);
  step();
  // Converts a hex to the pixel at its middle under the current scale and view, so the clicks take
  // the same path as a player's.
  const auto screenOf = [&](int column, int row) {
    return hexMiddleOnScreen(column, row, presentation.screenWidth(), presentation.screenHeight(), mapScale,
                             game.map->viewX, game.map->viewY);
  };
  const sScreenPoint own = screenOf(1, 1), target = screenOf(2, 1);
  // With a delay of 0 no report opens and the map has to ignore the second click itself; with 1000
  // ms the report opens in between.
  for (const float delay : {0.0f, 1000.0f}) {
    SCOPED_TRACE(delay);
    setDelay(kDelayHumanCombatResult, delay);
    // Each strike costs one action point, so the points left count the strikes: 3 to 2 for the
    // double click, then 2 to 1 for the deliberate one.
    bomber->actionPoints = 3;
    step(1.0f);
    clickAt(own.x, own.y);
    ASSERT_EQ(game.temp.mapActionMode, map_action::kAirStrike);
    clickAt(target.x, target.y);
    clickAt(target.x, target.y);  // 20 ms later
    EXPECT_EQ(bomber->actionPoints, 2) << "one strike";
    EXPECT_EQ(topAs<cDialogWynikuWalki>() != nullptr, delay > 0.0f);
    if (delay > 0.0f) {
      movePointer(5, 5);  // off the box: it counts down and closes
      // Up to 2 s of frames cover the fade and the 1 s countdown, and the loop stops in the frame
      // the box closes, so the next click falls right after it.
      for (int i = 0; i < 100 && currentDialog(); ++i) step(0.02f);
      ASSERT_EQ(currentDialog(), nullptr);
      clickAt(target.x, target.y);  // meant for the box
      EXPECT_EQ(bomber->actionPoints, 2) << "the click after the close reached no map";
    }
    // After this wait a click on the target counts as a new decision and no longer as the tail of
    // the last one.
    step(0.6f);
    ASSERT_EQ(game.temp.mapActionMode, map_action::kAirStrike) << "the bomber is ready for its next strike";
    clickAt(target.x, target.y);
    EXPECT_EQ(bomber->actionPoints, 1) << "a deliberate second strike";
    // With a delay the second strike has opened another report, which must not stay for the next
    // round.
    clearDialogStack();
  }
}

// The box of the player's strike on a unit, as he reads it: each side
// headed by its country, each unit's loss once in the battle's words, what
// the bomber has left closing its side.
TEST_F(CombatResult, TheStrikeBoxSaysEachLossOnceInTheBattlesWords) {
  EnglishTexts texts;
  gGra = &game;
  // Two countries at war, a bomber and a land unit of the other side one hex away: the least a
  // real strike needs, so the report's text comes from the combat and not from the test.
  game.relations.reset(2);
  game.temp.currentCountry = game.countries[0];
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  bombersReachTwoHexes();
  cJednostkaLotnicza* bomber = bomberAt(1, L"Kampfgeschwader 27", 1, 1);
  bomber->strength = 10;
  bomber->level = 1;
  auto* corps = new cJednostkaLadowa();
  corps->setType(unit_type::kInfantryDivision);
  corps->countryId = 2;
  corps->name = L"Armia Pomorze";
  corps->strength = 100;
  corps->visibility = 6;
  game.landUnits.push_back(corps);
  corps->placeOnHex(2, 1);
  game.setGameState(game_state::kHumanInput);
  // Restores the global scale, delay and game pointers even when an ASSERT returns early.
  struct Restore {
    float scale = mapScale, delay = getDelay(kDelayHumanCombatResult);
    ~Restore() {
      setCurrentGame(nullptr);
      mapScale = scale;
      setDelay(kDelayHumanCombatResult, delay);
      gGra = nullptr;
    }
  } restore;
  setDelay(kDelayHumanCombatResult, 2000.0f);
  mapScale = 1.0f;
  game.map->viewX = game.map->targetX = 300.0f;
  game.map->viewY = game.map->targetY = 250.0f;
  setCurrentGame(&game);
  step();
  const auto screenOf = [&](int column, int row) {
    return hexMiddleOnScreen(column, row, presentation.screenWidth(), presentation.screenHeight(), mapScale,
                             game.map->viewX, game.map->viewY);
  };
  const sScreenPoint own = screenOf(1, 1), target = screenOf(2, 1);
  clickAt(own.x, own.y);
  ASSERT_EQ(game.temp.mapActionMode, map_action::kAirStrike);
  // The first click chose the bomber, which put the map in strike mode; this one carries out the
  // strike, and the box opens at once.
  clickAt(target.x, target.y);
  ASSERT_NE(topAs<cDialogWynikuWalki>(), nullptr) << "the strike's box";
  const std::wstring attacker = dynamic_cast<CDXUTMemo*>(control(cDialogWynikuWalki::kCombatAttackerMemo))->getText();
  const std::wstring defender = dynamic_cast<CDXUTMemo*>(control(cDialogWynikuWalki::kCombatDefenderMemo))->getText();
  SCOPED_TRACE(toUtf8(attacker + L"\n---\n" + defender));
  EXPECT_TRUE(attacker.starts_with(L"Attacking side: C1\nKampfgeschwader 27 (C1) loses ")) << "headed by its side";
  EXPECT_TRUE(defender.starts_with(L"Defending side: C2\nArmia Pomorze (C2) loses ")) << "headed by its side";
  // Neither side may carry the separate value line or a losses line, since the heading has already
  // said it.
  for (const std::wstring* side : {&attacker, &defender}) {
    EXPECT_EQ(side->find(L"Combat value lost"), std::wstring::npos) << "no second statement of the loss";
    EXPECT_EQ(side->find(L"losses in the"), std::wstring::npos);
  }
  // The first and the last match are the same place, so the phrase comes once; the prefix test
  // above has shown that it is there.
  EXPECT_EQ(attacker.find(L"loses "), attacker.rfind(L"loses ")) << "the bomber's loss, once";
  // The figure depends on the combat, so just its form is fixed: two decimals, and the sentence
  // closes the attacker's text.
  EXPECT_TRUE(std::regex_search(attacker, std::wregex(L"Kampfgeschwader 27 has \\d+\\.\\d\\d left after the strike$")));
  clearDialogStack();
}

// A bomber down to 1 strength (500 men, 25 planes) strikes a city a fighter
// guards, and the interception's table would take 4: the box the player
// reads says it lost the 1 it had, with its 500 men and 25 planes.
TEST_F(CombatResult, AnInterceptedBomberIsToldItLostNoMoreThanItHad) {
  EnglishTexts texts;
  gGra = &game;
  game.relations.reset(2);
  game.temp.currentCountry = game.countries[0];
  game.relations.setWar(1, 2, true);
  game.relations.setWar(2, 1, true);
  bombersReachTwoHexes();
  // Both countries get the same rules, so the outcome does not depend on whose values a step of
  // the combat reads.
  for (cCountry* c : game.countries) {
    c->rules.setFromText("RangesBasicValue/FightersIntercept", "3");
    // At a full strength of 10 the unit has 5000 men and 250 planes, so one point of strength
    // stands for 500 men and 25 planes, the losses expected below.
    c->rules.setFromText("MaximumStrengthOfAirUnits/UnitType20", "10");
    c->rules.setFromText("UnitComposition/UnitType21_Level1[1]", "5000");
    c->rules.setFromText("UnitComposition/UnitType21_Level1[5]", "250");
  }
  // The six die results get the same entries, which makes the outcome certain: nothing for the
  // intercepting fighter and 4 for the bomber, which has just 1 to lose.
  for (int die = 1; die <= 6; ++die) {  // column 1 + 8 - 1 - 1, at most +4
    game.rules.setFromText("CRTAttackerLossesInAirCombatForDiceRolls/Column4[" + std::to_string(die) + "]", "0");
    game.rules.setFromText("CRTDefenderLossesInAirCombatForDiceRolls/Column4[" + std::to_string(die) + "]", "4");
  }
  cJednostkaLotnicza* bomber = bomberAt(1, L"No. 4 Group", 1, 1);
  bomber->level = 1;
  bomber->strength = 1;
  auto* fighter = new cJednostkaLotnicza();
  fighter->setType(unit_type::kFighter);
  fighter->id = 2;
  fighter->countryId = 2;
  fighter->name = L"Jagdgeschwader 26";
  fighter->level = 1;
  fighter->strength = 8;
  game.airUnits.push_back(fighter);
  fighter->placeOnHex(4, 1);
  addCity(game, 3, 1, cCity::kNormal, 1, 5);
  game.map->getHex(3, 1)->controller = 2;
  game.setGameState(game_state::kHumanInput);
  // Confirms the setup before any click: the fighter at column 4 covers the city at column 3.
  // Without an interceptor the strike would go through and the texts checked below would be
  // others.
  ASSERT_EQ(game.countries[1]->findInterceptor(3, 1), fighter);
  // Saves the delay as it is built, then sets 2 s so that the report opens, and puts the old value
  // back on the way out.
  struct KeptDelay {
    float kept = getDelay(kDelayHumanCombatResult);
    KeptDelay() { setDelay(kDelayHumanCombatResult, 2000.0f); }
    ~KeptDelay() { setDelay(kDelayHumanCombatResult, kept); }
  } delay;

  // Goes straight to the map's click handler by hex, so neither view nor scale needs to be set up.
  game.onMapClick(1, 1);
  ASSERT_EQ(game.temp.mapActionMode, map_action::kAirStrike);
  game.onMapClick(3, 1);
  ASSERT_NE(topAs<cDialogWynikuWalki>(), nullptr) << "the interception's box";
  const std::wstring attacker = dynamic_cast<CDXUTMemo*>(control(cDialogWynikuWalki::kCombatAttackerMemo))->getText();
  const std::wstring defender = dynamic_cast<CDXUTMemo*>(control(cDialogWynikuWalki::kCombatDefenderMemo))->getText();
  SCOPED_TRACE(toUtf8(attacker + L"\n---\n" + defender));
  EXPECT_NE(attacker.find(L"No. 4 Group (C1) loses 1.00 combat value"), std::wstring::npos);
  EXPECT_NE(attacker.find(L"lost 1.00 and has 0.00 left"), std::wstring::npos);
  EXPECT_NE(attacker.find(L"Soldiers: 500\n"), std::wstring::npos);
  EXPECT_NE(attacker.find(L"Planes: 25"), std::wstring::npos);
  EXPECT_NE(defender.find(L"the intercepted unit lost 1.00"), std::wstring::npos);
  // The table's 4 must not show through on either side; the loss is cut to the strength before the
  // texts are written.
  EXPECT_EQ((attacker + defender).find(L"4.00"), std::wstring::npos);
  EXPECT_FLOAT_EQ(game.relations.getLosses(2, 1), 1.0f) << "the losses table holds what was lost";
  clearDialogStack();
  gGra = nullptr;
}

// Zero turns reports off, unlike a negative delay, which shows one and waits.
TEST_F(CombatResult, ZeroDelayShowsNothing) {
  presentation.showCombatResult(info, 0.0f);
  EXPECT_EQ(currentDialog(), nullptr);
}

TEST_F(CombatResult, TitleByKind) {
  const std::pair<int, const wchar_t*> cases[] = {
      {0, L"combatresult_land_battle_title"},
      {3, L"combatresult_air_strike_sea_zone_title"},
      {7, L"combatresult_shore_bombardment_title"},
      {9, L"combatresult_carrier_airstrike_sea_zone_title"},
      {10, L"combatresult_unknown_battle_title"},
      {-1, L"combatresult_unknown_battle_title"},
  };
  // Kinds 10 and -1 lie outside the known range and fall back to the title for an unknown battle.
  for (const auto& [kind, title] : cases) {
    SCOPED_TRACE(kind);
    info.kind = kind;
    // The dialog is built afresh for each kind, and the stack is cleared so that the next look-up
    // finds the new one.
    pushDialog(new cDialogWynikuWalki(info, 1000.0f));
    EXPECT_EQ(staticText(cDialogWynikuWalki::kCombatTitle), title);
    clearDialogStack();
  }
}

TEST_F(CombatResult, SidesWithoutCountryHaveNoFlagAndIconsFollowTheFlags) {
  // A country of -1 means that the side has none: its frame and flag are not created at all,
  // whereas an icon that does not apply is just not visible.
  info.attackerCountry = -1;
  info.setFlag(sCombatResultInfo::kNavalUnitsHit);  // a port bombardment that hit ships
  pushDialog(new cDialogWynikuWalki(info, 1000.0f));
  EXPECT_EQ(control(cDialogWynikuWalki::kCombatAttackerFrame), nullptr);
  EXPECT_EQ(control(cDialogWynikuWalki::kCombatAttackerFlag), nullptr);
  EXPECT_NE(control(cDialogWynikuWalki::kCombatDefenderFrame), nullptr);
  EXPECT_NE(control(cDialogWynikuWalki::kCombatDefenderFlag), nullptr);
  // Relies on the icon ids being consecutive, with the icon for ships hit outside this range.
  for (int id = cDialogWynikuWalki::kIconAttackerDestroyed; id <= cDialogWynikuWalki::kIconPortHit; ++id)
    EXPECT_FALSE(iconShown(id)) << id;
  EXPECT_TRUE(iconShown(cDialogWynikuWalki::kIconNavalUnitsHit));
  EXPECT_EQ(control(cDialogWynikuWalki::kIconNavalUnitsHit)->getTooltip(), L"combatresult_def_naval_def_killed_hint");
  clearDialogStack();

  info.attackerCountry = 1;
  info.defenderCountry = -1;
  // The same report is used again, so the earlier flag has to be cleared first.
  info.setFlag(sCombatResultInfo::kNavalUnitsHit, false);
  info.setFlag(sCombatResultInfo::kAttackerDestroyed);
  info.setFlag(sCombatResultInfo::kDefenderRetreated);
  pushDialog(new cDialogWynikuWalki(info, 1000.0f));
  EXPECT_NE(control(cDialogWynikuWalki::kCombatAttackerFlag), nullptr);
  EXPECT_EQ(control(cDialogWynikuWalki::kCombatDefenderFlag), nullptr);
  EXPECT_TRUE(iconShown(cDialogWynikuWalki::kIconAttackerDestroyed));
  EXPECT_FALSE(iconShown(cDialogWynikuWalki::kIconDefenderDestroyed));
  EXPECT_TRUE(iconShown(cDialogWynikuWalki::kIconDefenderRetreated));
}

// Each side's text names its units and says its losses once: the combats
// write the losses into the heading, and the value line comes only where a
// heading is missing.
TEST_F(CombatResult, SideTextsNameTheUnitsAndSayTheLossesOnce) {
  // The expected lines are English sentences; with keys alone the figures would not appear in
  // them.
  EnglishTexts texts;
  struct Case {
    const wchar_t *units, *heading, *expected;
  };
  // The first heading ends in a newline and the second does not, yet both are followed by exactly
  // one line break. The third row has no heading, so the line is made from the loss of 1.5.
  const Case cases[] = {
      {L"3rd Army", L"Combat value lost: 1.50\n", L"3rd Army\nCombat value lost: 1.50\n100% armour"},
      {L"", L"JG 26 (C1) loses 1.50 combat value", L"JG 26 (C1) loses 1.50 combat value\n100% armour"},
      {L"3rd Army", L"", L"3rd Army\nCombat value lost: 1.50\n100% armour"},
  };
  for (const Case& c : cases) {
    info.attackerUnits = c.units;
    info.attackerText = c.heading;
    info.attackerLosses = 1.5f;
    info.attackDetails = L"100% armour";  // a per cent sign in an argument stays text
    pushDialog(new cDialogWynikuWalki(info, 1000.0f));
    auto* memo = dynamic_cast<CDXUTMemo*>(control(cDialogWynikuWalki::kCombatAttackerMemo));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->getText(), c.expected);
    popDialogs(-1);
  }
}

TEST_F(CombatResult, AWorkerPushedResultBlocksTheWorkerUntilEnter) {
  // The worker stores its time before it sets the flag, and the main thread reads that time after
  // joining, so the plain time points need no lock.
  std::atomic<bool> returned{false};
  std::chrono::steady_clock::time_point closedAt, resumedAt;
  std::thread worker([&] {
    presentation.showCombatResult(info, 2500.0f);
    resumedAt = std::chrono::steady_clock::now();
    returned = true;
  });
  ASSERT_TRUE(waitForWorker([&] { return topAs<cDialogWynikuWalki>() != nullptr; }));
  // Gives a call that wrongly failed to block the time to return before the flag is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(returned);
  // Taken before the key is sent, so the measured time includes the pass that closes the box and
  // can only come out too long.
  closedAt = std::chrono::steady_clock::now();  // Enter closes it within this pass
  key(13);
  EXPECT_TRUE(waitForWorker([&] { return returned.load(); }));
  worker.join();
  const double ms = std::chrono::duration<double, std::milli>(resumedAt - closedAt).count();
  std::fprintf(stderr, "worker resumed %.1f ms after the combat result closed\n", ms);
  EXPECT_LT(ms, 100.0);
}

// --- convoy results -----------------------------------------------------------------

using ConvoyResult = CombatResult;

TEST_F(ConvoyResult, OpensOnTheFirstRowWithItsDetailsAndFollowsTheSelection) {
  std::vector<sConvoyResult> results(2);
  // The first seven fields fill the list's columns; the eighth is the text shown below the list
  // for the selected row.
  results[0] = {L"London;Port", L"Gibraltar|", L"PP", 10, 8, 2, L"Arrived", L"Lost 2 to submarines"};
  results[1] = {L"Glasgow", L"Malta", L"Supply", 5, 5, 0, L"Arrived", L"Quiet passage"};
  pushDialog(new cDialogWynikuKonwojow(*game.countries[0], results));
  auto* list = dynamic_cast<CDXUTListBox*>(control(cDialogWynikuKonwojow::kList));
  auto* memo = dynamic_cast<CDXUTMemo*>(control(cDialogWynikuKonwojow::kDetails));
  ASSERT_TRUE(list && memo);
  ASSERT_EQ(list->getSize(), 2);
  // The first row is selected without a click, so the details are filled as soon as the dialog
  // opens.
  EXPECT_EQ(list->getSelectedIndex(), 0);
  EXPECT_EQ(memo->getText(), L"Lost 2 to submarines");
  EXPECT_EQ(list->columns().size(), 7u);
  // The ports' names keep their separators in their own columns.
  EXPECT_EQ(list->getItem(0)->texts,
            (std::vector<std::wstring>{L"London;Port", L"Gibraltar|", L"PP", L"10", L"8", L"2", L"Arrived"}));

  // A selection made by code raises no event unless this is switched on, and the details would
  // stay those of the first row.
  top()->gui().enableNonUserEvents(true);
  list->selectItem(1, true);
  EXPECT_EQ(memo->getText(), L"Quiet passage");
  key(13);
  EXPECT_EQ(currentDialog(), nullptr);
}

TEST_F(ConvoyResult, ACountryWithoutResultsGetsNoDialog) {
  // Makes room for two countries without giving either a result, so country 1 exists but has
  // nothing to show, while 7 is out of range.
  game.convoys->setCountryCount(2);
  presentation.showGameDialog(Presentation::GameDialog::ConvoyResults, 1, L"");
  EXPECT_EQ(currentDialog(), nullptr);
  presentation.showGameDialog(Presentation::GameDialog::ConvoyResults, 7, L"");  // no such country
  EXPECT_EQ(currentDialog(), nullptr);
}

}  // namespace
