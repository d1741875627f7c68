/*
 * Manages the convoys of the current country: lists them, changes their cargo and order, deletes
 * them and starts new ones. The selection is an ID in the shared dialogState(), and
 * selectedConvoy() looks it up in the game's list each time, so it survives reordering. After a
 * change fillList() rebuilds the rows and refreshButtons() sets the controls from the selected
 * convoy. A new convoy takes a detour over the map: the dialog hides itself, two ports are picked,
 * and addConvoyToPickedNode() makes the convoy from the stored nodes.
 */
#include "dialogs/convoys_dialog.h"

#include <string>

#include "core/format.h"
#include "core/text.h"
#include "dialogs/dialog_state.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/text_dialog.h"
#include "framework/dialog_stack.h"
#include "framework/gui_layout.h"
#include "framework/textures.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "game/rule_slot.h"
#include "game/temp.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "gui/skin.h"
#include "platform/gfx.h"
#include "platform/messages.h"
#include "platform/presentation.h"
#include "units/convoy.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/sea_graph.h"

namespace {

constexpr int kConvoysTitle = 942, kConvoysPicture = 941, kConvoysListLabel = 943, kConvoysTypeLabel = 951;

// Points into the convoy manager's own list, so a change made by an action is seen at the next
// call. Null without a game or its manager.
const std::vector<cKonwoj*>* convoysOfCountry(int countryId) {
  if (!gGra || !gGra->convoys) return nullptr;
  return &gGra->convoys->getConvoys(countryId);
}

}  // namespace

cDialogKonwojow::cDialogKonwojow()
    : cDialog(kId, dialogRect(kId).x, dialogRect(kId).y, dialogRect(kId).w, dialogRect(kId).h) {
  // This state lives outside the dialog, so what an earlier opening left is cleared. 0 means no
  // port picked and -1 no convoy selected.
  sDialogState& state = dialogState();
  state.convoyCountryId = gGra && gGra->temp.currentCountry ? gGra->temp.currentCountry->id : 0;
  state.convoyDepartureNode = state.convoyDestinationNode = 0;
  state.convoySelectedId = -1;
  // The picture first: the controls are drawn over it.
  vsk::sGuiLayoutRect square = vsk::layoutRect(kId);
  vsk::fitSquareInRect(square, 2, 2);
  gui().addImage(kConvoysPicture, CDXUTGuiResources::get().skinTexture(), GuiRect{1898, 1898, 2048, 2048}, square.x,
                 square.y, square.w, square.h);
  addTitleStatic(gui(), kConvoysTitle, dialogText("convoys_title"), 5);
  gui().addStaticAt(kConvoysListLabel, dialogText("convoys_list"));
  CDXUTListBox* list = nullptr;
  gui().addListBoxAt(kList, 0, &list);
  // Departure, destination, cargo and receiver; the widths add up to 100, and fillList() adds its
  // four cells in this order.
  if (list) list->setColumns(dialogText("convoys_list_columns"), {25, 25, 22, 28});
  gui().addButtonAt(kNew, dialogText("convoys_new"), dialogText("convoys_new_hint"));
  gui().addButtonAt(kDelete, dialogText("convoys_delete"), dialogText("convoys_delete_hint_no_selection"));
  gui().addButtonAt(kAuto, dialogText("convoys_auto"), dialogText("convoys_auto"));
  gui().addButtonAt(kUp, dialogText("convoys_moveup"), dialogText("convoys_moveup_hint_no_selection"));
  gui().addButtonAt(kDown, dialogText("convoys_movedown"), dialogText("convoys_movedown_hint_no_selection"));
  gui().addStaticAt(kConvoysTypeLabel, dialogText("convoys_type"));
  gui().addRadioButtonAt(kTypePP, 1, dialogText("convoys_type_pp"), dialogText("convoys_type_pp_hint"));
  // Starting values only: refreshButtons() sets range and value once a convoy is selected.
  gui().addSliderAt(kValue, 0, 300, 150);
  gui().addStaticAt(kValueText, L"");
  gui().addRadioButtonAt(kTypeSupply, 1, dialogText("convoys_type_supply"), dialogText("convoys_type_supply_hint"));
  gui().addButtonAt(kExit, dialogText("convoys_exit"), dialogText("convoys_exit_hint"));
  CDXUTStatic* summary = nullptr;
  gui().addStaticAt(kSummary, L"", &summary);
  if (summary) summary->textFormat = vsk::gfx::kTextWordBreak;
  for (int id : {kDelete, kUp, kDown}) gui().getControlById(id)->setEnabled(false);
  // Nothing is selected yet, so refreshButtons() below leaves the controls that need a convoy
  // disabled.
  fillList(-1);
  refreshButtons();
}

// Turns the stored ID into a position in the country's list. It gives -1 when nothing is selected,
// the list is missing or the convoy no longer exists.
int cDialogKonwojow::selectedIndex() const {
  const int id = dialogState().convoySelectedId;
  const std::vector<cKonwoj*>* list = convoysOfCountry(dialogState().convoyCountryId);
  if (id < 0 || !list) return -1;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i]->id == id) return static_cast<int>(i);
  return -1;
}

cKonwoj* cDialogKonwojow::selectedConvoy() const {
  const int index = selectedIndex();
  // An index of 0 or more proves that the list exists, so the pointer can be followed without
  // another check.
  return index < 0 ? nullptr : (*convoysOfCountry(dialogState().convoyCountryId))[static_cast<std::size_t>(index)];
}

// The most a convoy can carry of one cargo type: the departure port's size times the country's
// rule for that type. A port of size 3 with a rule of 20 gives 60. Without a country, a departure
// city or a port node on its hex the result is 0.
int cDialogKonwojow::capacityFor(const cKonwoj& convoy, int type) const {
  const cCountry* country = gGra ? gGra->getCountry(dialogState().convoyCountryId) : nullptr;
  if (!country || !convoy.from || !gGra) return 0;
  // The port node on the departure city's hex, at its full size.
  const int node = gGra->seaGraph.findNodeIdAtHex(convoy.from->x, convoy.from->y);
  // An invalid node counts as size 0, which makes the capacity 0 as well.
  const int size = gGra->seaGraph.isValidId(node) ? gGra->seaGraph.node(node).sizeMax : 0;
  const char* rule = type == cKonwoj::kProductionPoints ? "PortCapacity/ProductionPointsPerOnePortSize"
                                                        : "PortCapacity/SupplyPerOnePortSize";
  return size * country->rules.intAt(ruleSlot(rule));
}

// Rebuilds the rows and selects the convoy with the given ID; -1 leaves none selected. Rows hold
// pointers to the game's convoys, so after a deletion the list must be refilled before its data is
// read again.
void cDialogKonwojow::fillList(int convoyId) {
  auto* list = gui().get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX);
  if (!list) return;
  list->removeAllItems();
  const std::vector<cKonwoj*>* convoys = convoysOfCountry(dialogState().convoyCountryId);
  if (!convoys) return;
  for (cKonwoj* c : *convoys) {
    // The places' names come from the scenario: each keeps its own column.
    list->addRow({vsk::escapedText(c->from ? c->from->getName() : std::wstring()),
                  vsk::escapedText(c->to ? c->to->getName() : std::wstring()), cargoEachTurn(*c),
                  vsk::escapedText(receiverName(*c))},
                 c);
  }
  if (convoyId == -1) return;
  // Searched by ID, because a move up or down puts the convoy in another row.
  for (int i = 0; i < list->getSize(); ++i)
    if (static_cast<cKonwoj*>(list->getItem(i)->data)->id == convoyId) list->selectItem(i, false);
}

std::wstring cDialogKonwojow::cargoEachTurn(const cKonwoj& convoy) const {
  return convoy.type == cKonwoj::kProductionPoints ? vsk::format(dialogText("convoys_cargo_pp_%.2f"), convoy.value)
                                                   : vsk::format(dialogText("convoys_cargo_supplies_%i"), convoy.value);
}

// Production points go to the country that holds the destination port;
// supplies to the owner's units around it.
std::wstring cDialogKonwojow::receiverName(const cKonwoj& convoy) const {
  const cCountry* receiver = nullptr;
  if (gGra)
    receiver = convoy.type == cKonwoj::kProductionPoints && convoy.to ? gGra->getCountry(convoy.to->getControllerId())
                                                                      : gGra->getCountry(dialogState().convoyCountryId);
  // A dash stands for a receiver that cannot be found.
  return receiver ? receiver->getLocalizedName() : std::wstring(L"-");
}

// Sets the summary, the buttons, the cargo choice and the slider from the selected convoy, and
// changes nothing in the convoy itself. If one of the controls it needs is missing it leaves them
// all as they are.
void cDialogKonwojow::refreshButtons() {
  CDXUTDialog& g = gui();
  auto* remove = g.getControlById(kDelete);
  auto* up = g.getControlById(kUp);
  auto* down = g.getControlById(kDown);
  auto* pp = g.get<CDXUTRadioButton>(kTypePP, DXUT_CONTROL_RADIOBUTTON);
  auto* supply = g.get<CDXUTRadioButton>(kTypeSupply, DXUT_CONTROL_RADIOBUTTON);
  auto* slider = g.get<CDXUTSlider>(kValue, DXUT_CONTROL_SLIDER);
  auto* valueText = g.get<CDXUTStatic>(kValueText, DXUT_CONTROL_STATIC);
  if (!remove || !up || !down || !pp || !supply || !slider || !valueText) return;
  g.enableNonUserEvents(false);  // the program's changes below are not the player's
  const cKonwoj* c = selectedConvoy();
  if (auto* summary = g.get<CDXUTStatic>(kSummary, DXUT_CONTROL_STATIC)) {
    const cCountry* owner = gGra ? gGra->getCountry(dialogState().convoyCountryId) : nullptr;
    const std::wstring ownerName = owner ? owner->getLocalizedName() : std::wstring();
    const std::wstring to = c && c->to ? c->to->getName() : std::wstring();
    // Three texts: no selection, production points with amount, owner, receiver and port, and
    // supplies with only port and owner. The arguments must keep the order of the placeholders in
    // the text's key.
    if (!c)
      summary->setText(dialogText("convoys_summary_no_selection"));
    else if (c->type == cKonwoj::kProductionPoints)
      summary->setText(
          vsk::format(dialogText("convoys_summary_pp_%.2f_%s_%s_%s"), c->value, ownerName, receiverName(*c), to));
    else
      summary->setText(vsk::format(dialogText("convoys_summary_supplies_%s_%s"), to, ownerName));
  }
  if (!c) {
    // Also forgets an ID whose convoy is gone, so that no later order refers to it.
    dialogState().convoySelectedId = -1;
    remove->setEnabled(false);
    remove->setTooltip(dialogText("convoys_delete_hint_no_selection"));
    pp->setEnabled(false);
    supply->setEnabled(false);
    pp->setChecked(false, false);
    supply->setChecked(false, false);
    slider->setEnabled(false);
    valueText->setVisible(false);
    up->setEnabled(false);
    up->setTooltip(dialogText("convoys_moveup_hint_no_selection"));
    down->setEnabled(false);
    down->setTooltip(dialogText("convoys_movedown_hint_no_selection"));
    return;
  }
  // The edit buttons are their actions' test runs.
  const int country = dialogState().convoyCountryId;
  // Enables a button if its action would succeed, and otherwise gives the reason for the refusal
  // as its hint.
  const auto offer = [](CDXUTControl* button, const actions::Result& test, const char* offered) {
    button->setEnabled(test.done());
    button->setTooltip(dialogText(test ? offered : test.key()));
  };
  // The game is certain to exist here, since a convoy is only found through it.
  offer(remove, actions::deleteConvoy(*gGra, country, c->id, actions::Mode::kTest), "convoys_delete_hint");
  pp->setEnabled(true);
  supply->setEnabled(true);
  pp->setChecked(c->type == cKonwoj::kProductionPoints, false);
  supply->setChecked(c->type == cKonwoj::kSupply, false);
  slider->setEnabled(true);
  // The range goes first because the slider keeps its value within it: 400 set while 0 to 300
  // still applied would be cut to 300.
  slider->setRange(0, capacityFor(*c, c->type));
  slider->setValue(c->value);
  valueText->setText(vsk::format(dialogText("convoys_value_%i"), c->value));
  valueText->setVisible(true);
  // -1 moves the convoy one place towards the top of the list, 1 towards the bottom.
  offer(up, actions::moveConvoy(*gGra, country, c->id, -1, actions::Mode::kTest), "convoys_moveup_hint");
  offer(down, actions::moveConvoy(*gGra, country, c->id, 1, actions::Mode::kTest), "convoys_movedown_hint");
}

// Makes the convoy between the two ports picked on the map. Does nothing until both nodes are
// above 0. The new convoy becomes the selected one; after a refusal no row is selected and the
// player is told why.
void cDialogKonwojow::addConvoyToPickedNode() {
  sDialogState& state = dialogState();
  if (state.convoyDepartureNode <= 0 || state.convoyDestinationNode <= 0 || !gGra || !gGra->convoys) return;
  int id = -1;
  const actions::Result added = actions::addConvoy(*gGra, state.convoyDepartureNode, state.convoyDestinationNode,
                                                   state.convoyCountryId, actions::Mode::kExecute, &id);
  if (added) state.convoySelectedId = id;
  fillList(added ? id : -1);
  refreshButtons();
  if (added) return;
  // The reason names the ports where it is about them.
  cCity* from = nullptr;
  cCity* to = nullptr;
  // Asked again only to learn which ports the refusal is about. The text gets their names when
  // both are known and is otherwise shown as it stands.
  gGra->convoys->newConvoyRefusal(state.convoyDepartureNode, state.convoyDestinationNode, state.convoyCountryId, &from,
                                  &to);
  showRefusal(from && to ? vsk::format(dialogText(added.key()), from->name, to->name) : dialogText(added.key()));
}

// A refused cargo in the player's words: the ports and the countries its
// reason names.
static std::wstring cargoRefusalText(const cKonwoj& convoy, vsk::Refusal why) {
  // A missing city gives an empty name, so the text can still be put together.
  const std::wstring from = convoy.from ? convoy.from->name : std::wstring();
  const std::wstring to = convoy.to ? convoy.to->name : std::wstring();
  const std::wstring text = dialogText(vsk::refusalKey(why));
  const auto countryName = [](int id) {
    const cCountry* country = gGra ? gGra->getCountry(id) : nullptr;
    return country ? country->getLocalizedName() : std::wstring();
  };
  // Each text takes its own arguments: a departure port not held names that port and the convoy's
  // country, points within one country name both ports and the country controlling the first, and
  // the others just the two ports.
  switch (why) {
    case vsk::Refusal::kConvoyPpFromPortNotHeld: return vsk::format(text, from, countryName(convoy.countryId));
    case vsk::Refusal::kConvoyPpWithinOneCountry:
      return vsk::format(text, from, to, countryName(convoy.from ? convoy.from->getControllerId() : 0));
    default: return vsk::format(text, from, to);
  }
}

void cDialogKonwojow::showRefusal(const std::wstring& why) {
  vsk::presentation().showTextDialog(why, dialogText("convoys_refused_title"), cDialogTekstowy::kDefaultBase);
}

void cDialogKonwojow::onGUIEvent(int, int controlId, void*) {
  sDialogState& state = dialogState();
  cConvoysManager* manager = gGra ? gGra->convoys : nullptr;
  // Used after a deletion or the automatic connection, when rows may no longer match the game:
  // drops the selection and builds the list anew.
  const auto commonEnd = [&] {
    state.convoySelectedId = -1;
    fillList(-1);
    refreshButtons();
  };
  switch (controlId) {
    case kList: {
      auto* list = gui().get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX);
      const auto* c = list ? static_cast<const cKonwoj*>(list->getSelectedData()) : nullptr;
      // Only the ID is kept, not the pointer, so a convoy deleted later is simply not found.
      state.convoySelectedId = c ? c->id : -1;
      refreshButtons();
      return;
    }
    // Clears the earlier picks, hides the dialog so that the map can be clicked, marks the
    // country's usable ports and sets the map to wait for the departure port. The list stays as it
    // is until the picks are made.
    case kNew: {
      state.convoyDepartureNode = state.convoyDestinationNode = 0;
      gui().setVisible(false);
      const cCountry* country = gGra ? gGra->getCountry(state.convoyCountryId) : nullptr;
      if (manager && country) manager->markFriendlyPorts(*country);
      if (gGra) {
        gGra->temp.mapActionMode = map_action::kConvoyDeparture;
        gGra->temp.setStatusText(dialogText("convoys_pick_departure"));  // the dialog is hidden meanwhile
      }
      return;
    }
    case kUp:
    case kDown:
      // The manager is checked first because it is null without a game, and the action needs one.
      // The list is refilled only after a move that succeeded, and the selection follows the
      // convoy to its new row.
      if (manager &&
          actions::moveConvoy(*gGra, state.convoyCountryId, state.convoySelectedId, controlId == kUp ? -1 : 1)) {
        fillList(state.convoySelectedId);
        refreshButtons();
      }
      return;
    case kDelete: {
      // Asked first: the convoy's route and cargo would be lost to a slip.
      const cKonwoj* c = selectedConvoy();
      if (!c) return;
      // The answer arrives as a later event, so the convoy asked about is remembered by its ID.
      deleteAsked_ = c->id;
      auto* question = new cDialogPotwierdzenia(
          dialogText("convoys_delete"),
          vsk::format(dialogText("convoys_delete_question_%s_%s"), c->from ? c->from->getName() : std::wstring(),
                      c->to ? c->to->getName() : std::wstring()),
          dialogText("convoys_delete"), dialogText("convoys_delete_hint"), dialogText("convoys_delete_keep"),
          dialogText("convoys_delete_keep_hint"));
      vsk::pushDialog(question);
      // Makes this dialog the owner, whose onGUIEvent() handles the answer as kYes or kNo below.
      question->owner = this;
      return;
    }
    case cDialogPotwierdzenia::kYes:
    case cDialogPotwierdzenia::kNo: {
      // Taken and cleared before anything else, so one question can delete at most one convoy.
      // "No", or an answer without a pending question, leaves the convoy and the selection alone.
      const int asked = deleteAsked_;
      deleteAsked_ = -1;
      if (asked < 0 || controlId != cDialogPotwierdzenia::kYes) return;
      if (manager) actions::deleteConvoy(*gGra, state.convoyCountryId, asked);
      commonEnd();
      return;
    }
    case kTypePP:
    case kTypeSupply:
    case kValue: {
      cKonwoj* c = selectedConvoy();
      if (!c) return;
      // The slider changes the amount and keeps the type. The type buttons change the type and
      // load the full capacity for it, because each type has its own rule: a port of size 4 with
      // rules of 25 and 10 loads 100 points or 40 supplies.
      if (controlId == kValue) {
        if (auto* slider = gui().get<CDXUTSlider>(kValue, DXUT_CONTROL_SLIDER))
          actions::loadConvoy(*gGra, *c, c->type, slider->getValue());
      } else {
        const int type = controlId == kTypePP ? cKonwoj::kProductionPoints : cKonwoj::kSupply;
        if (const actions::Result cargo = actions::loadConvoy(*gGra, *c, type, capacityFor(*c, type)); !cargo) {
          // The click has already moved the radio button; this sets it back to the cargo the
          // convoy still has.
          refreshButtons();  // the cargo shown stays the convoy's own
          showRefusal(cargoRefusalText(*c, cargo.reason));
          return;
        }
      }
      // The cargo and receiver columns may both have changed, so the rows are built again and the
      // same convoy is selected.
      fillList(c->id);
      refreshButtons();
      return;
    }
    case kAuto:
      if (cCountry* country = gGra ? gGra->getCountry(state.convoyCountryId) : nullptr)
        actions::connectIsolatedCities(*country);
      // Runs whether or not a country was found, and leaves no convoy selected.
      commonEnd();
      return;
    case kExit: vsk::popDialogs(1); return;
    default: return;
  }
}

void cDialogKonwojow::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, 0, kExit); }

// Brings the dialog back after a pick on the map. The button press that made the pick may still be
// down, so handleMessage() is told to examine the next mouse message.
void cDialogKonwojow::showAfterPick() {
  gui().setVisible(true);
  pickPressUnseen_ = true;
  pickPressHeld_ = false;
}

// Keeps the press that picked a port from acting on the dialog that has just appeared. If the
// first mouse message after the pick is a move with the left button down, it and the following
// mouse messages are swallowed until the button is up. If the button is not down in that first
// message, mouse input goes to the dialog as usual.
bool cDialogKonwojow::handleMessage(const vsk::Message& m) {
  if (vsk::msg::isMouseMessage(m.msg)) {
    const bool held = m.msg == vsk::msg::LButtonDown || (m.wParam & vsk::msg::MkLButton) != 0;
    if (pickPressUnseen_) {
      // Only the first mouse message decides, so later presses are the dialog's own.
      pickPressUnseen_ = false;
      pickPressHeld_ = held;
    }
    if (pickPressHeld_) {
      // A message showing the button no longer down ends the hold too, in case the release itself
      // did not arrive here. The message that ends it is still swallowed.
      if (m.msg == vsk::msg::LButtonUp || !held) pickPressHeld_ = false;
      return true;
    }
  }
  return cDialog::handleMessage(m);
}
