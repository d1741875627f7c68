// Germany and Poland on one screen, the Polish campaign's scenario played
// through the real keys and dialogs: every turn begins with the same status
// line, the computer's turns between the two run behind the next player's
// cover, and when Poland falls its player is called by his cover where his
// next turn would have been and told who took his country, when, and that
// his game is over; his turn never comes again.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "core/format.h"
#include "core/text.h"
#include "dialogs/panel.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "framework/dialog_stack.h"
#include "game/gra.h"
#include "game/temp.h"
#include "gui/control.h"
#include "menus/scenario_settings_menu.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

using namespace vsk;
namespace fs = std::filesystem;

constexpr unsigned kEnterKey = 0x0D;

struct HotseatTurns : vsk::test::ContentTest {
  cCountry* germany = nullptr;
  cCountry* poland = nullptr;
  // What came on top on the way to a turn, as the player met it: "cover
  // <country>", "banner <country>", "box <text>".
  std::vector<std::wstring> met;

  bool startHotseat() {
    loadGameThreadProc({fs::path("data") / "scenarios" / "Tutorial", load_mode::kNewGame});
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
  // The uppermost dialog as the player reads it, or empty.
  static std::wstring onTop() {
    vsk::StackDialog* top = currentDialog();
    if (!top) return L"";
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
            return currentDialog() != nullptr ||
                   (gGra->getGameState() == game_state::kHumanInput && gGra->temp.currentCountry == c);
          },
          120000);
      if (!reached) return false;
      const std::wstring top = onTop();
      if (top.empty()) return true;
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
  // it; then Germany's cover again, and Germany's turn.
  endTurn();
  ASSERT_TRUE(playOnTo(germany));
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

}  // namespace
