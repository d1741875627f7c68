// Every dialog opened once with the English texts and the bundled layout: a
// control whose id has no layout rectangle, or a text still showing its key,
// fails and names the dialog and the control.
#include <cwctype>
#include <functional>

#include "dialog_fixture.h"
#include "dialogs/chatbox_dialog.h"
#include "dialogs/cheats_dialog.h"
#include "dialogs/combat_result_dialog.h"
#include "dialogs/convoys_dialog.h"
#include "dialogs/commanders_dialog.h"
#include "dialogs/event_dialog.h"
#include "dialogs/fleets_dialog.h"
#include "dialogs/game_over_dialog.h"
#include "dialogs/hotkeys_dialog.h"
#include "dialogs/purchase_dialog.h"
#include "dialogs/reports_dialog.h"
#include "dialogs/research_dialog.h"
#include "dialogs/save_dialog.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/side_panels.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/units_dialog.h"
#include "dialogs/text_dialog.h"
#include "dialogs/elections_dialog.h"
#include "dialogs/unit_action_dialogs.h"
#include "events/events.h"
#include "game/pbem_data.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "support/english_texts.h"
#include "units/combat_result.h"
#include "units/convoy.h"
#include "units/fleet.h"
#include "units/unit.h"
#include "world/sea_graph.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// A text that is a raw key: lower case, digits and punctuation joined by
// underscores, no space.
bool looksLikeKey(const std::wstring& text) {
  // Without an underscore a text counts as words, so an empty tooltip or the "x" of the text entry
  // passes, and so would a key made of a single word.
  if (text.find(L'_') == std::wstring::npos) return false;
  // One space or capital is enough to clear a text: "some_key" is reported, while "Some_key" and
  // "some_key here" are not.
  for (wchar_t c : text)
    if (std::iswspace(static_cast<wint_t>(c)) || std::iswupper(static_cast<wint_t>(c))) return false;
  return true;
}

using DialogCoverage = GameDialogFixture;

// All dialogs are built over one small game whose objects refer to each other by id, so each has
// something to show. The checks in the loop are EXPECTs, which lets one run list the failures of
// every dialog instead of stopping at the first.
TEST_F(DialogCoverage, EveryControlHasItsRectangleAndEveryTextItsWords) {
  EnglishTexts texts;
  addCountries(game, {{.alliance = 1, .strength = 10, .human = true}});
  game.temp.currentCountry = game.countries[0];
  game.pbemGame = true;  // the event dialog's save-and-exit button too
  sWezelGrafuMorz node;
  node.id = 1;
  node.name = L"North Sea";
  game.seaGraph.nodes().push_back(node);
  auto* fleet = new cFleet();
  fleet->id = 1;
  fleet->countryId = 1;
  // Matches the id of the node added above, so the fleet has a sea area to be found in.
  fleet->seaNodeId = 1;
  fleet->name = L"Home Fleet";
  game.fleets.push_back(fleet);
  // This unit and the event, combat and convoy data below are handed to dialogs by pointer or
  // reference. They are locals of the test, so they outlive each dialog, which is gone by the end
  // of its pass through the loop.
  cJednostkaLadowa unit;
  unit.countryId = 1;
  cEvent event;
  event.countryID = 1;
  event.title = L"Title";
  // Two options, so that a control placed below the first one is covered as well.
  event.options.resize(2);
  event.options[0].title = event.options[1].title = L"Option";
  sPBEMGameData pbem;
  sCombatResultInfo combat;
  combat.attackerCountry = 1;
  combat.defenderCountry = 1;
  // With all flags set, no part of the result that depends on a flag is left out.
  for (int f = 0; f < sCombatResultInfo::kFlagCount; ++f) combat.flags[f] = true;
  std::vector<sConvoyResult> convoyResults(1);

  // Holds a function rather than a finished dialog, so construction waits until the loop reaches
  // the entry and the previous dialog has been cleared away. The name goes into the trace of a
  // failure.
  struct Opened {
    const char* name;
    std::function<cDialog*()> make;
  };
  // A dialog is covered only if it has a row here. Classes whose constructor takes a bool appear
  // once for each value, since the two forms can differ in their controls and texts.
  const Opened dialogs[] = {
      {"new-turn banner", [] { return new cDialogNowejTury(1); }},
      {"confirmation", [] { return new cDialogPotwierdzenia(L"T", L"Q", L"Yes", L"", L"No", L""); }},
      {"end-turn confirmation", [] { return new cDialogPotwKoncaTury(); }},
      {"text entry", [] { return new cDialogPobraniaTekstu(L"T", L"L", L"x"); }},
      {"list pick", [] { return new cDialogPobraniaListy(L"T", L"L"); }},
      {"game over", [] { return new cDialogGameOver(L"Results"); }},
      {"event", [&] { return new cDialogEventu(event); }},
      {"fleets", [] { return new cDialogFlot(1); }},
      {"console", [] { return new cDialogCheatow(); }},
      {"commanders", [&] { return new cDialogDowodcow(&unit); }},
      {"chat box", [&] { return new cDialogPBEMChatbox(pbem); }},
      {"combat result", [&] { return new cDialogWynikuWalki(combat, 2000.0f); }},
      {"units manager", [] { return new cDialogJednostek(1, false); }},
      {"units manager, reserve", [] { return new cDialogJednostek(1, true); }},
      {"convoys manager", [] { return new cDialogKonwojow(); }},
      {"research", [] { return new cDialogResearchu(); }},
      {"hotkeys", [] { return new cDialogSkrotowKlawiszowych(); }},
      {"purchase", [] { return new cDialogZakupow(); }},
      {"convoy result", [&] { return new cDialogWynikuKonwojow(*game.countries[0], convoyResults); }},
      {"save", [] { return new cDialogZapisuGry(); }},
      {"question", [] { return new cDialogZapytania(L"Q", L"T", 759, nullptr, nullptr); }},
      {"message box", [] { return new cDialogTekstowy(L"Text", L"Title"); }},
      {"message box with a function", [] { return new cDialogTekstowyEx(L"T", L"T", 684, 0, 0, 0, 0, -1, nullptr); }},
      {"tutorial step", [] { return new cDialogTutorialStep(L"Step"); }},
      {"elections", [&] { return new cDialogWyborow(game.countries[0], true); }},
      {"orientation change", [&] { return new cDialogWyborow(game.countries[0], false); }},
      {"settings", [] { return new cDialogUstawien(); }},
      {"reports", [] { return new cDialogStatystyk(); }},
      {"unit split", [&] { return new cDialogUnitSplit(&unit); }},
      {"upgrade", [&] { return new cDialogUpgradu(&unit); }},
      {"replacements", [&] { return new cDialogUzupelnien(&unit); }},
      {"unit panel", [] { return new cUnitPanel(); }},
      {"attack panel", [] { return new cAttackPanel(); }},
      {"hex panel", [] { return new cHexPanel(); }},
      {"diplomacy panel", [] { return new cDiplomacyPanel(); }},
  };
  for (const Opened& o : dialogs) {
    SCOPED_TRACE(o.name);
    cDialog* d = o.make();
    // The stack takes over the dialog and deletes it when cleared, so d must not be used after
    // clearDialogStack.
    pushDialog(d);
    // Lets one pass run before the controls are inspected, so that what the dialog sets up during
    // a pass is checked too.
    step();
    for (CDXUTControl* c : d->gui().controls()) {
      const int id = c->getID();
      // Event options lie below the first one; research rows and headings in
      // their column.
      const bool computed = id >= 4001 || (d->id() == 790 && id >= 1000 && id < 1065);
      // Skipped are ids beyond the layout table, the frame, which carries the dialog's own id, and
      // controls with computed positions. In dialog 790, for example, 1064 is exempt but 1065 is
      // not. A negative width marks a missing rectangle; a width of 0 passes.
      if (id < kGuiLayoutSize && id != d->id() && !computed) {
        EXPECT_GE(layoutRect(id).w, 0) << "no layout rectangle for control " << id;
      }
      // Every control gives its tooltip, and the casts below add what its type shows. They are
      // separate ifs, so a control that matches several types has all its texts checked.
      std::vector<std::wstring> shown = {c->getTooltip()};
      if (auto* s = dynamic_cast<CDXUTStatic*>(c)) shown.push_back(s->getText());
      if (auto* e = dynamic_cast<CDXUTEditBox*>(c)) shown.push_back(e->getText());
      if (auto* combo = dynamic_cast<CDXUTComboBox*>(c)) {
        for (int i = 0; i < combo->getNumItems(); ++i) shown.push_back(combo->getItem(i)->text);
      }
      if (auto* l = dynamic_cast<CDXUTListBox*>(c)) {
        // Only the column headings are taken from a list box; the texts of its rows are not
        // checked.
        for (const auto& col : l->columns()) shown.push_back(col.header);
      }
      for (const std::wstring& text : shown) EXPECT_FALSE(looksLikeKey(text)) << "control " << id << ": " << text;
    }
    // Empties the stack so the next dialog starts alone.
    clearDialogStack();
  }
}

}  // namespace
