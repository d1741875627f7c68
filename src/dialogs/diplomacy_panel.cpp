// The diplomacy panel: the politics of the country controlling the selected
// hex, and the player's diplomatic actions on it.
#include <string>

#include "core/format.h"
#include "core/fatal.h"
#include "core/text.h"
#include "dialogs/elections_dialog.h"
#include "dialogs/side_panels.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "framework/dialog_stack.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/temp.h"
#include "gui/control.h"
#include "gui/list_box.h"
#include "world/country/country.h"
#include "world/country/diplomacy.h"
#include "world/hex.h"

namespace {

// The elections dialog's answers that choose: an orientation's button, or
// the one that leaves it to chance.
bool isOrientationAnswer(int controlId) {
  // Orientation buttons carry the orientation itself as their control ID, so 0 to 5 are taken as
  // answers directly.
  return (controlId >= 0 && controlId <= 5) || controlId == cDialogWyborow::kRandom;
}
// An answer of 3 stays orientation 3, while kRandom becomes the value the actions read as chance.
// Call it only for IDs that isOrientationAnswer accepts.
int answeredOrientation(int controlId) {
  return controlId == cDialogWyborow::kRandom ? actions::kOrientationByChance : controlId;
}

struct DiplomacyRow {
  int label, value;
  const char *labelKey, *tooltipKey;
};
// refresh writes the values by these same numbers, such as 613 for social unrest, so an ID changed
// here must be changed there too.
constexpr DiplomacyRow kDiplomacyRows[] = {
    {609, 611, "panel_diplo_country", "panel_diplo_country_hint"},
    {612, 613, "panel_diplo_social_unrest", "panel_diplo_social_unrest_hint"},
    {614, 615, "panel_diplo_war_economy", "panel_diplo_war_economy_hint"},
    {616, 617, "panel_diplo_alliance", "panel_diplo_alliance_hint"},
    {618, 619, "panel_diplo_alliance_entry", "panel_diplo_alliance_entry_hint"},
    {620, 621, "panel_diplo_orientation", "panel_diplo_orientation_hint"},
    {622, 623, "panel_diplo_zone_of_influence", "panel_diplo_zone_of_influence_hint"},
    {624, 625, "panel_diplo_political_strength", "panel_diplo_political_strength_hint"},
};
// The key does double duty: it names the button's text, and with "_hint" added it names the first
// tooltip.
struct DiplomacyButton {
  int id;
  const char* key;
  bool own;  // shown for the acting country itself
};
// The IDs must agree with the panel's button constants, since diplomacyTestRun switches on those;
// an ID it does not know gets a default Result instead of a test.
constexpr DiplomacyButton kDiplomacyButtons[] = {
    {602, "panel_diplo_declare_war", false},     {603, "panel_diplo_extern_pressure", false},
    {604, "panel_diplo_coupdetat", false},       {605, "panel_diplo_lower_war_entry", true},
    {606, "panel_diplo_rise_war_entry", true},   {607, "panel_diplo_elections", true},
    {608, "panel_diplo_change_orientation", true},
};
// Indexed by the country's alliance number, so the order matters: 0 is neutral, 1 to 3 are the
// members, 4 to 6 the leaders of the same three alliances. refresh checks the range before
// indexing.
constexpr const char* kAllianceKeys[7] = {
    "diplomacy_country_neutral",        "diplomacy_country_allies",        "diplomacy_country_axis",
    "diplomacy_country_comintern",      "diplomacy_country_allies_leader", "diplomacy_country_axis_leader",
    "diplomacy_country_comintern_leader"};
constexpr int kDiplomacyQuestionYes = cDialogPotwierdzenia::kYes, kDiplomacyQuestionNo = cDialogPotwierdzenia::kNo;
constexpr int kDiplomacyChoiceClosed = 938;
constexpr int kDiplomacyResultBase = 684;

// A button's action run as a test: its greyed state, its hint and its price.
actions::Result diplomacyTestRun(int buttonId, cCountry& acting, cCountry& shown, std::wstring& hint) {
  using actions::Mode;
  using P = cDiplomacyPanel;
  // The first three actions take both countries; the other four take only the shown one, because
  // their buttons appear only when the acting country is looking at itself.
  switch (buttonId) {
    case P::kDeclareWar: return actions::declareWar(acting, shown, Mode::kTest, &hint);
    case P::kPressure: return actions::exertPressure(acting, shown, Mode::kTest, &hint);
    case P::kCoup: return actions::stageCoup(acting, shown, Mode::kTest, &hint);
    case P::kDelayEntry: return actions::delayAllianceEntry(shown, Mode::kTest, &hint);
    case P::kHasteEntry: return actions::hasteAllianceEntry(shown, Mode::kTest, &hint);
    // The orientation tested is the one a click would start from, so the test and the click agree
    // on whether the action is open.
    case P::kElections: return actions::holdElections(shown, actions::orientationAsked(shown), Mode::kTest, &hint);
    case P::kOrientation:
      return actions::changeOrientation(shown, actions::orientationAsked(shown), Mode::kTest, &hint);
    default: return {};
  }
}

std::wstring diplomacyAllianceText(const cCountry& c, bool target) {
  std::wstring out;
  if (target) c.getTargetAllianceText(out, false);
  else c.getAllianceText(out, false);
  return out;
}

}  // namespace

// resultCase is the case number that actions::declareWar hands back. The order of the arguments
// must follow the placeholders of each text, which is why a name can be passed twice: case 2 takes
// the attacker, the target, the target again and then the alliance it joins.
std::wstring warDeclarationMessage(int resultCase, const cCountry& acting, const cCountry& shown) {
  const std::wstring a = acting.getLocalizedName(), s = shown.getLocalizedName();
  // Here t is the target alliance of the attacked country and l the current alliance of the
  // attacker. Case 3 needs the current alliance of the attacked country instead, so it asks for
  // that separately.
  const std::wstring t = diplomacyAllianceText(shown, true), l = diplomacyAllianceText(acting, false);
  switch (resultCase) {
    case 0: {
      std::wstring text = vsk::format(dialogText("diplomacy_country_declare_war_on_country_unknown"), a, s);
      // Case 0 is the fallback for an outcome without a text of its own, and the only one also
      // written to the log.
      vsk::logLine(text);
      return text;
    }
    case 1: return vsk::format(dialogText("diplomacy_country_declare_war_on_country"), a, s);
    case 2: return vsk::format(dialogText("diplomacy_country_declare_war_on_country_country_join_alliance"), a, s, s, t);
    case 3:
      return vsk::format(dialogText("diplomacy_country_declare_war_on_alliance"), a, diplomacyAllianceText(shown, false));
    case 4:
      return vsk::format(
          dialogText("diplomacy_country_declare_war_on_country_all_alliance_countries_at_war_with_country"), a, s, l, s);
    case 5:
      return vsk::format(
          dialogText("diplomacy_country_declare_war_on_country_country_join_alliance_alliance_at_war_with_alliance"), a,
          s, s, t, t, l);
    case 6:
      return vsk::format(dialogText("diplomacy_country_declare_war_on_country_alliance_at_war_with_alliance"), a, s, t, l);
    default: return dialogText("diplomacy_general_declare_war");
  }
}

// Builds the controls from the two tables, then collapses the panel before the first refresh. That
// refresh returns early if deferRefreshWhileCollapsed says so, and the country pointers are then
// not set until a later one.
cDiplomacyPanel::cDiplomacyPanel() : cPanel(kId) {
  addFlagImage(kFlag, "panel_diplo_flag_hint");
  for (const DiplomacyRow& row : kDiplomacyRows) {
    addLabel(row.label, row.labelKey);
    addValue(row.value, row.tooltipKey);
  }
  addLabel(626, "panel_diplo_war_with");
  gui().addListBoxAt(kWarList);
  for (const DiplomacyButton& b : kDiplomacyButtons) {
    const std::string hint = std::string(b.key) + "_hint";
    gui().addButtonAt(b.id, dialogText(b.key), dialogText(hint.c_str()));
  }
  setCollapsed(true);
  gui().setVisible(true);
  refresh();
}

// The range has to cover the panel's controls: the tables and the label 626 lie within 601 to 627.
// A control given an ID outside it would stay behind when the panel moves.
void cDiplomacyPanel::moveBy(int dx, int dy) { moveIdRange(601, 627, dx, dy); }

// Chooses the country and remembers the choice per acting country. If country 3 selects a hex
// controlled by country 7, pickOf_[3] becomes 7, and 7 is still shown to country 3 after the hex
// is deselected. A country that has picked nothing yet sees itself.
cCountry* cDiplomacyPanel::countryToShow() {
  const cHex* hex = gGra ? gGra->temp.selectedHex : nullptr;
  cCountry* picked = hex ? hex->getControllerCountry() : nullptr;
  if (!actingCountry) return picked;
  if (picked) {
    pickOf_[actingCountry->id] = picked->id;
    return picked;
  }
  const auto last = pickOf_.find(actingCountry->id);
  // The pick is kept as an ID and looked up again at each use; when no country is found for it,
  // the acting country is shown instead.
  cCountry* earlier = last != pickOf_.end() ? gGra->getCountry(last->second) : nullptr;
  return earlier ? earlier : actingCountry;
}

// Reads the game afresh and rewrites the whole panel: values, war list and buttons. It changes
// nothing in the game, as the actions run here are tests, so it can be called after any event.
void cDiplomacyPanel::refresh() {
  if (deferRefreshWhileCollapsed()) return;
  // This must come before countryToShow, which files and finds the remembered pick under the
  // acting country.
  actingCountry = gGra ? gGra->temp.currentCountry : nullptr;
  shownCountry = countryToShow();
  // A question the hand-over closed unanswered waits no more: the next
  // player's buttons act.
  if (pendingAction != kNoAction && !ownsADialog()) pendingAction = kNoAction;
  auto* list = gui().get<CDXUTListBox>(kWarList, DXUT_CONTROL_LISTBOX);
  // Without a country the old contents have to be cleared by hand, or the panel would go on
  // showing the previous one.
  if (!shownCountry) {
    for (const DiplomacyButton& b : kDiplomacyButtons) setShown(b.id, false);
    setShown(kFlag, false);
    for (const DiplomacyRow& row : kDiplomacyRows) setValue(row.value, L"-");
    if (list) list->removeAllItems();
    return;
  }
  const cCountry& c = *shownCountry;
  if (auto* flag = gui().get<CDXUTImage>(kFlag, DXUT_CONTROL_IMAGE)) flag->texture = c.getFlagTexture();
  setShown(kFlag, true);
  setValue(611, c.getLocalizedName());
  setValue(613, vsk::format("%.1f%%", c.socialUnrest));
  setValue(615, vsk::format("%.1f%%", c.warEconomy));
  // An alliance number outside 0 to 6 has no text in the table and shows a dash.
  setValue(617, c.alliance >= 0 && c.alliance <= 6 ? dialogText(kAllianceKeys[c.alliance]) : std::wstring(L"-"));
  setValue(619, vsk::format("%i%%", c.allianceEntry));
  std::wstring text;
  c.getOrientationText(text, true);
  setValue(621, text);
  text.clear();
  c.getZoneOfInfluenceText(text, true);
  setValue(623, text);
  setValue(625, vsk::format("%i", c.politicalStrength));

  if (list) {
    list->removeAllItems();
    const int count = static_cast<int>(gGra->countries.size());
    // Country IDs start at 1, so with 4 countries the loop asks for 1 to 4. The shown country and
    // inactive ones are left out even if the relations say war.
    for (int id = 1; id <= count; ++id) {
      cCountry* other = gGra->getCountry(id);
      if (!other || other == shownCountry || !other->isActive || !gGra->relations.isAtWar(id, c.id)) continue;
      list->addRow({vsk::escapedText(other->getLocalizedName())}, other);
    }
  }

  const bool own = shownCountry == actingCountry;
  for (const DiplomacyButton& b : kDiplomacyButtons) {
    // Looking at itself, the acting country gets buttons 605 to 608; looking at another, 602 to
    // 604. With no acting country none is shown, and this check also guards the dereference of
    // actingCountry below.
    const bool shown = b.own == own && actingCountry;
    setShown(b.id, shown);
    if (!shown) continue;
    std::wstring why;
    const actions::Result test = diplomacyTestRun(b.id, *actingCountry, *shownCountry, why);
    setEnabledState(b.id, test.done());
    // The tooltip set by the constructor is replaced by what the test reports, so a greyed button
    // can tell its reason.
    setTooltip(b.id, why);
    // The price on the button, where it is the one that counts: the action
    // is open, or the points are what it lacks. Elections cost nothing.
    const bool priced = b.id != kElections &&
                        (test.done() || test.reason == vsk::Refusal::kDiplomacyNotEnoughPoints);
    setValue(b.id, priced ? vsk::format(dialogText("panel_diplo_action_%s_price_%i"), dialogText(b.key),
                                        static_cast<int>(test.cost))
                          : dialogText(b.key));
  }
}

void cDiplomacyPanel::showResult(const std::wstring& text, const std::wstring& title) {
  // An answer arrives while its dialog is still on top, which closes itself
  // afterwards: the result goes under it.
  const bool answering = currentDialogOwnedByThis();
  // An offset of -1 puts the box one place below the top, so the answering dialog removes itself,
  // and not the result, when it pops. The box gets no owner, so ownsADialog does not count it and
  // its closing sends no answer here.
  vsk::pushDialog(new cDialogTekstowy(text, title, kDiplomacyResultBase), answering ? -1 : 0);
}

// Searches the whole stack, not just its top, since a question may be covered by another dialog
// and still wait for its answer. Stack entries that are not cDialog are passed over.
bool cDiplomacyPanel::ownsADialog() const {
  for (const vsk::StackDialog* d : vsk::dialogStackCopy())
    if (const auto* dialog = dynamic_cast<const cDialog*>(d); dialog && dialog->owner == this) return true;
  return false;
}

// Only the top counts here: it tells showResult whether it is running inside an answer of one of
// the panel's own dialogs.
bool cDiplomacyPanel::currentDialogOwnedByThis() const {
  const auto* top = dynamic_cast<const cDialog*>(vsk::currentDialog());
  return top && top->owner == this;
}

void cDiplomacyPanel::declareWar() {
  std::wstring why;
  int warCase = 0;
  // This call carries the declaration out. A refusal leaves the reason in why, which is shown in
  // place of the message; on success warCase selects the text.
  const actions::Result result =
      actions::declareWar(*actingCountry, *shownCountry, actions::Mode::kExecute, &why, &warCase);
  showResult(!result ? why : warDeclarationMessage(warCase, *actingCountry, *shownCountry),
             vsk::format(dialogText("diplomacy_declare_war_result_title"), shownCountry->getLocalizedName()));
}

void cDiplomacyPanel::askForCoup() {
  // The test supplies the cost for the question. It runs before pendingAction is set, so a refusal
  // leaves no question pending that would block the other buttons.
  const actions::Result test = actions::stageCoup(*actingCountry, *shownCountry, actions::Mode::kTest);
  if (!test) return;
  pendingAction = kCoupQuestion;
  auto* question = new cDialogPotwierdzenia(
      dialogText("diplomacy_coup_detat_result_title"),
      vsk::format(dialogText("diplomacy_coup_detat_in_country_question_%s_%i_%i_%i"), shownCountry->getLocalizedName(),
                  static_cast<int>(test.cost),
                  diplomacy::getCoupChance(*actingCountry, *shownCountry), actingCountry->diplomaticPoints),
      dialogText("diplomacy_coup_detat_yes"), dialogText("diplomacy_coup_detat_yes_hint"),
      dialogText("diplomacy_coup_detat_no"), dialogText("diplomacy_coup_detat_no_hint"));
  vsk::pushDialog(question);
  // The owner is what brings the answer back to onGUIEvent. It is also how refresh knows the
  // question is still open; without it, the next refresh would clear pendingAction.
  question->owner = this;
}

void cDiplomacyPanel::stageCoup() {
  // The action checks again: the answer pays only what the button allowed.
  std::wstring text;
  // A refusal at this point ends quietly, with no result box.
  if (!actions::stageCoup(*actingCountry, *shownCountry, actions::Mode::kExecute, &text)) return;
  showResult(text, dialogText("diplomacy_coup_detat_result_title"));
}

// Takes two kinds of events: clicks on the panel's own buttons and answers from the dialogs it
// opened. A button either acts at once and shows a result, or records what it asks in
// pendingAction and opens a dialog. The answer arrives here later, and pendingAction decides what
// it means, because the war and coup questions share the same Yes ID.
void cDiplomacyPanel::onGUIEvent(int, int controlId, void*) {
  // The range test relies on the button constants being consecutive from kDeclareWar to
  // kOrientation.
  const bool button = controlId >= kDeclareWar && controlId <= kOrientation;
  const bool answer = controlId == kDiplomacyQuestionYes || controlId == kDiplomacyQuestionNo ||
                      controlId == kDiplomacyChoiceClosed || isOrientationAnswer(controlId);
  if (!button && !answer) return;
  if (!gGra || !gGra->humanTurnInHand()) return;  // diplomacy acts only in the player's turn
  // One question at a time: a click while one is pending starts nothing. The refresh drops a
  // pending action whose dialog is gone, so the following click can act.
  if (button && pendingAction != kNoAction) {
    refresh();
    return;
  }
  if (answer) {
    // Only the answers of the dialogs this panel opened.
    if (pendingAction == kNoAction) return;
    // Each branch clears pendingAction itself, before acting. The answering dialog is still on the
    // stack at this point, so the refresh below would find it owned and keep the action pending.
    if (controlId == kDiplomacyQuestionNo || controlId == kDiplomacyChoiceClosed) {
      pendingAction = kNoAction;
    } else if (controlId == kDiplomacyQuestionYes && pendingAction == kWarQuestion) {
      pendingAction = kNoAction;
      if (shownCountry && actingCountry) declareWar();
    } else if (controlId == kDiplomacyQuestionYes && pendingAction == kCoupQuestion) {
      pendingAction = kNoAction;
      if (shownCountry && actingCountry) stageCoup();
    } else if (isOrientationAnswer(controlId) && pendingAction == kElectionsChoice) {
      pendingAction = kNoAction;
      std::wstring text;
      if (shownCountry) {
        actions::holdElections(*shownCountry, answeredOrientation(controlId), actions::Mode::kExecute, &text);
        showResult(text, vsk::format(dialogText("diplomacy_elections_in_country_title"), shownCountry->getLocalizedName()));
      }
    } else if (isOrientationAnswer(controlId) && pendingAction == kOrientationChoice) {
      pendingAction = kNoAction;
      std::wstring text;
      if (shownCountry) {
        actions::changeOrientation(*shownCountry, answeredOrientation(controlId), actions::Mode::kExecute, &text);
        showResult(text, vsk::format(dialogText("diplomacy_change_orientation_of_country_title"),
                                     shownCountry->getLocalizedName()));
      }
    } else {
      // An answer that does not fit the pending action, such as a Yes during an election choice,
      // is ignored and the action stays pending.
      return;
    }
    refresh();
    return;
  }
  if (!shownCountry || !actingCountry) return;
  cCountry& shown = *shownCountry;
  std::wstring text;
  switch (controlId) {
    case kDeclareWar: {
      // Nothing is declared yet. The Yes answer comes back to this method and finds kWarQuestion,
      // which leads to declareWar.
      pendingAction = kWarQuestion;
      auto* question = new cDialogPotwierdzenia(
          dialogText("diplomacy_declare_war_title"),
          vsk::format(dialogText("diplomacy_declare_war_on_country_question"), shown.getLocalizedName()),
          dialogText("diplomacy_declare_war_yes"), dialogText("diplomacy_declare_war_yes_hint"),
          dialogText("diplomacy_declare_war_no"), dialogText("diplomacy_declare_war_no_hint"));
      vsk::pushDialog(question);
      question->owner = this;
      return;
    }
    case kPressure:
      // Pressure needs no confirmation: it runs on the click, and its text is shown whether it
      // succeeded or was refused.
      actions::exertPressure(*actingCountry, shown, actions::Mode::kExecute, &text);
      showResult(text, dialogText("diplomacy_extern_pressure_result_title"));
      break;
    // Returns without a refresh, as the coup only happens once the question is answered.
    case kCoup: askForCoup(); return;
    case kDelayEntry:
      actions::delayAllianceEntry(shown, actions::Mode::kExecute, &text);
      showResult(text, dialogText("diplomacy_delay_entry_result_title"));
      break;
    case kHasteEntry:
      actions::hasteAllianceEntry(shown, actions::Mode::kExecute, &text);
      showResult(text, dialogText("diplomacy_delay_entry_result_title"));
      break;
    case kElections:
      // Any value other than kOrientationByChance means the outcome is already settled and the
      // election is held at once; otherwise the player chooses in a dialog first.
      if (const int asked = actions::orientationAsked(shown); asked != actions::kOrientationByChance) {
        // A firm democracy votes pro-allied without a choice.
        actions::holdElections(shown, asked, actions::Mode::kExecute, &text);
        showResult(text, dialogText("diplomacy_elections_result_title"));
      } else {
        pendingAction = kElectionsChoice;
        auto* choice = new cDialogWyborow(&shown, true);
        vsk::pushDialog(choice);
        choice->owner = this;
        // The refresh is left to the answer, which ends in one of its own.
        return;
      }
      break;
    case kOrientation:
      // Same split as for elections: a settled orientation is applied at once, an open one waits
      // for the dialog under kOrientationChoice.
      if (const int asked = actions::orientationAsked(shown); asked != actions::kOrientationByChance) {
        actions::changeOrientation(shown, asked, actions::Mode::kExecute, &text);
        showResult(text, vsk::format(dialogText("diplomacy_change_orientation_of_country_title"),
                                     shown.getLocalizedName()));
      } else {
        pendingAction = kOrientationChoice;
        auto* choice = new cDialogWyborow(&shown, false);
        vsk::pushDialog(choice);
        choice->owner = this;
        return;
      }
      break;
    default: return;
  }
  // Reached after the actions that ran at once, so that the values, prices and greyed buttons
  // follow what they changed.
  refresh();
}
