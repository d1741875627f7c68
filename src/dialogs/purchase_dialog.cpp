/*
 * Lets the current country pick an item from four tabs, see its picture and cost, and buy it with
 * production points. A change of tab, row or level leads to refreshDetails, which settles the
 * level, makes the preview unit and runs the purchase as a test; buy runs the same purchase for
 * real, records its name and fills the list again. The selection is item_, a pointer into a static
 * table of item numbers, together with level_. purchaseOf turns that pair into the one description
 * that price, preview, test and purchase share. The names bought this turn are kept in the shared
 * dialog state, not in the window.
 */
#include "dialogs/purchase_dialog.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/format.h"
#include "dialogs/dialog_state.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "framework/sounds.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/purchase_rules.h"
#include "game/temp.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/skin.h"
#include "gui/tab_frame.h"
#include "platform/gfx.h"
#include "platform/presentation.h"
#include "units/unit.h"
#include "world/country/country.h"

namespace {

constexpr int kPurchaseTitle = 741, kPurchaseItemsLabel = 744, kPurchaseCostLabel = 751, kPurchaseAvailableLabel = 753;
// Each element equals its own index. List rows carry a pointer to an element as their data, and
// since the table is static, item_ stays valid after the list's rows are removed.
constexpr int kPurchaseItems[cDialogZakupow::kItemCount] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                            14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
// The picture cells of layout entry 57: units, SMP, STP, AIP.
GuiRect purchaseCell(int item) {
  // The layout rectangle is the top left cell of a two by two grid, and the others lie one width
  // or height further on. STP, for example, has column 1 and row 1, so its cell starts at c.x +
  // c.w, c.y + c.h.
  const vsk::sGuiLayoutRect c = vsk::layoutRect(57);
  int col = 0, row = 0;
  if (item == cDialogZakupow::kItemSMP) col = 1;
  else if (item == cDialogZakupow::kItemSTP) col = row = 1;
  else if (item == cDialogZakupow::kItemAIP) row = 1;
  return GuiRect{c.x + col * c.w, c.y + row * c.h, c.x + (col + 1) * c.w, c.y + (row + 1) * c.h};
}

// Image 755's square: side = the layout height, centred across the layout width.
vsk::sGuiLayoutRect purchaseSquare() {
  vsk::sGuiLayoutRect r = vsk::layoutRect(cDialogZakupow::kPicture);
  // The shift uses the old width, so it has to come before the width is replaced. A 300 by 200
  // area moves 50 to the right and becomes 200 by 200.
  r.x += (r.w - r.h) / 2;
  r.w = r.h;
  return r;
}

}  // namespace

// Kinds run from 0 to 10; a number outside that range gives 0 turns instead of reaching the rules.
int cDialogZakupow::specialNavalBuildTime(const cCountry& c, int kind) {
  if (kind < 0 || kind > 10) return 0;
  return purchase_rules::buildTime(c, {.type = purchase_rules::specialKindBase(kind), .specialKind = kind});
}

cDialogZakupow::cDialogZakupow()
    : cDialog(kId, dialogRect(kId).x, dialogRect(kId).y, dialogRect(kId).w, dialogRect(kId).h) {
  // The country is taken once, when the window opens. It may be null, in which case the list stays
  // empty and prices come back as -1.
  country_ = gGra ? gGra->temp.currentCountry : nullptr;
  addTitleStatic(gui(), kPurchaseTitle, dialogText("purchase_title"), 5);
  CDXUTTabFrame* tabs = nullptr;
  gui().addTabFrameAt(kTabs, &tabs);
  gui().addStaticAt(kPurchaseItemsLabel, dialogText("purchase_items"));
  CDXUTListBox* list = nullptr;
  gui().addListBoxAt(kList, 0, &list);
  addLabelledEditBox(&gui(), kCost, L"-", dialogText("purchase_cost_hint"), kPurchaseCostLabel,
                     dialogText("purchase_cost"));
  addLabelledEditBox(&gui(), kAvailable, L"-", dialogText("purchase_available_hint"), kPurchaseAvailableLabel,
                     dialogText("purchase_available"));
  gui().addButtonAt(kBuy, dialogText("purchase_buy"), dialogText("purchase_buy_hint"));
  gui().addButtonAt(kExit, dialogText("purchase_exit"), dialogText("purchase_exit_hint"));
  CDXUTStatic* bought = nullptr;
  gui().addStaticAt(kBought, L"", &bought);
  if (bought) bought->textFormat = vsk::gfx::kTextWordBreak;
  // The five buttons share radio group 1, and their IDs follow kFirstLevel in order, so the level
  // is the ID minus kFirstLevel plus 1. Text keys count from 1 as well: i = 0 reads
  // purchase_level1 and purchase_level1_hint.
  for (int i = 0; i < 5; ++i) {
    const std::string key = "purchase_level" + std::to_string(i + 1);
    gui().addRadioButtonAt(kFirstLevel + i, 1, dialogText(key.c_str()), dialogText((key + "_hint").c_str()));
  }
  const vsk::sGuiLayoutRect square = purchaseSquare();
  gui().addImage(kPicture, CDXUTGuiResources::get().skinTexture(), purchaseCell(0), square.x, square.y, square.w,
                 square.h);
  if (tabs) {
    for (const char* key : {"purchase_tab_land_units", "purchase_tab_air_units", "purchase_tab_sea_units",
                            "purchase_tab_others"})
      tabs->addTab(dialogText(key), nullptr, 0, 0);
    tabs->setSelectedTab(0, false);
  }
  // The level is set first because fillList ends in refreshDetails, which reads it. Both calls
  // find their controls by ID, so they have to come after the controls are added.
  level_ = 1;
  refreshBought();
  fillList(0);
}

int cDialogZakupow::levelCap(int type) const { return country_ ? purchase_rules::levelCap(*country_, type) : 0; }

// Maps an item number to a purchase by testing the ranges in rising order. Item 8 at level 3 is
// type 21 at level 3, item 12 is type 42 without a level, and item 20 is special kind 3 with its
// base type. Items 14 to 16 pass all the tests and become points.
actions::Purchase cDialogZakupow::purchaseOf(int item, int level) {
  if (item <= 6) return {.type = item, .level = level};
  if (item <= 9) return {.type = item + 13, .level = level};
  if (item <= 13) return {.type = item + 30};
  if (item >= kFirstSpecial && item < kItemCount)
    return {.type = purchase_rules::specialKindBase(item - kFirstSpecial), .specialKind = item - kFirstSpecial};
  return {.points = item == kItemSMP   ? actions::BoughtPoints::kStrategicMove
                    : item == kItemSTP ? actions::BoughtPoints::kTransport
                                       : actions::BoughtPoints::kAmphibious};
}

float cDialogZakupow::price(int item, int level) const {
  return country_ ? purchase_rules::unitPrice(*country_, purchaseOf(item, level), actions::Actor::kPlayer) : -1.0f;
}

int cDialogZakupow::buildTime(int type) const {
  return country_ ? purchase_rules::buildTime(*country_, {.type = type}) : 0;
}

// Fills the list for one tab, selects its first row and shows that row's details. Callers that
// want another row selected have to select it again afterwards. Without a country the list is left
// as it is.
void cDialogZakupow::fillList(int tab) {
  auto* list = gui().get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX);
  if (!list || !country_) return;
  list->removeAllItems();
  const cCountry& c = *country_;
  // Builds a row of seven cells: name, build time and a price for each of five levels. With a cap
  // of 2 the first two prices are shown and levels 3 to 5 read "-".
  const auto levelRow = [&](int item, int type) {
    const int cap = levelCap(type);
    std::wstring row = vsk::format("%s;%i", unitTypeName(type), buildTime(type));
    for (int l = 1; l <= 5; ++l)
      row += l <= cap ? vsk::format(";%.2f", static_cast<double>(price(item, l))) : std::wstring(L";-");
    return row;
  };
  const auto priced = [&](const std::wstring& name, int item) {
    return vsk::format("%s;%.2f", name, static_cast<double>(price(item, 1)));
  };
  switch (tab) {
    case 0:
      list->setColumns(dialogText("purchase_list_land_columns"), {40, 10, 10, 10, 10, 10, 10});
      // The row data is the address of the item number, not the number itself. The const is cast
      // away to fit the list's data pointer; the dialog only reads through it.
      for (int t = 0; t <= 6; ++t) list->addItem(levelRow(t, t), const_cast<int*>(&kPurchaseItems[t]));
      break;
    case 1:
      list->setColumns(dialogText("purchase_list_air_columns"), {40, 10, 10, 10, 10, 10, 10});
      // Air types 20 to 22 are items 7 to 9, hence the 13 taken off. The naval types below lose 30
      // in the same way: type 41 is item 11.
      for (int t = 20; t <= 22; ++t)
        list->addItem(levelRow(t - 13, t), const_cast<int*>(&kPurchaseItems[t - 13]));
      break;
    case 2:
      list->setColumns(dialogText("purchase_list_naval_columns"), {40, 10, 10});
      for (int t = 40; t <= 43; ++t)
        list->addItem(vsk::format("%s;%i;%.2f", unitTypeName(t), buildTime(t), static_cast<double>(price(t - 30, 1))),
                      const_cast<int*>(&kPurchaseItems[t - 30]));
      for (int k = 0; k < 11; ++k)
        list->addItem(vsk::format("%s;%i;%.2f", dialogText(navalSpecialKindKey(k)), specialNavalBuildTime(c, k),
                                  static_cast<double>(price(kFirstSpecial + k, 1))),
                      const_cast<int*>(&kPurchaseItems[kFirstSpecial + k]));
      break;
    default:
      list->setColumns(dialogText("purchase_list_others_columns"), {40, 10});
      list->addItem(priced(dialogText("strat_mov_pts"), kItemSMP), const_cast<int*>(&kPurchaseItems[kItemSMP]));
      list->addItem(priced(dialogText("sea_trans_pts"), kItemSTP), const_cast<int*>(&kPurchaseItems[kItemSTP]));
      list->addItem(priced(dialogText("amph_pts"), kItemAIP), const_cast<int*>(&kPurchaseItems[kItemAIP]));
      break;
  }
  list->selectItem(0, false);
  // item_ has to follow the new selection before refreshDetails, which would otherwise describe an
  // item of the previous tab.
  item_ = static_cast<const int*>(list->getSelectedData());
  refreshDetails();
}

void cDialogZakupow::setLevelButtons(int count, const char* technologyKey) {
  // The wanted level is copied because level_ changes inside the loop. Buttons are checked upwards
  // from the first, and the last one checked stays, so wanted 4 with a count of 2 ends at level 2.
  // With a count of 0 or -1 no button is checked and level_ keeps its value for the next item.
  const int wanted = level_;
  for (int i = 0; i < 5; ++i) {
    auto* button = gui().get<CDXUTRadioButton>(kFirstLevel + i, DXUT_CONTROL_RADIOBUTTON);
    if (!button) continue;
    button->setVisible(count != -1);
    button->setEnabled(i < count);
    // A greyed level says which research it waits for.
    const std::string key = "purchase_level" + std::to_string(i + 1) + "_hint";
    // An available level has its plain hint. A greyed one names the research, the level it needs
    // and the level reached; the count is raised to at least 0 for that text.
    button->setTooltip(i < count || !technologyKey
                           ? std::wstring(dialogText(key.c_str()))
                           : vsk::format(dialogText("purchase_level_needs_%s_%i_%i"), dialogText(technologyKey), i + 1,
                                         std::max(count, 0)));
    if (i < wanted && i < count) {
      button->setCheckedInternal(true, true, false, false);
      level_ = i + 1;
    }
  }
}

// Shows the selected item. The level buttons come first since they may lower level_, and the
// preview and the test purchase below must use the lowered value.
void cDialogZakupow::refreshDetails() {
  if (!country_ || !item_) return;
  cCountry& c = *country_;
  const int item = *item_;
  auto* picture = gui().get<CDXUTImage>(kPicture, DXUT_CONTROL_IMAGE);
  if (picture) picture->source = purchaseCell(item);
  if (item <= 6) {
    // Items 4 and 5 name tank research as what caps their levels, the other land types artillery
    // research.
    setLevelButtons(levelCap(item),
                    item == 4 || item == 5 ? "country_stats_technology_tanks" : "country_stats_technology_artillery");
  } else if (item <= 9) {
    setLevelButtons(levelCap(item + 13), "country_stats_technology_aircrafts");
  } else {
    setLevelButtons(-1);
  }
  // The picture shows the unit the purchase makes (none for points).
  preview_ = actions::purchasedUnit(c, purchaseOf(item, level_), actions::Actor::kPlayer);
  // The cost and the Buy button are what the purchase would do.
  const actions::Result test = gGra ? actions::purchase(*gGra, c, purchaseOf(item, level_), actions::Actor::kPlayer,
                                                        actions::Mode::kTest)
                                    : actions::Result{vsk::Refusal::kPurchaseNoPrice};
  price_ = static_cast<float>(test.cost);
  // A refusal for lack of points still has a cost worth showing, next to the greyed Buy button.
  // Any other refusal shows "-".
  const bool priced = test || test.reason == vsk::Refusal::kPurchaseNotEnoughPoints;
  const std::wstring ppFormat = dialogText("%.2f_pp");
  if (auto* cost = gui().get<CDXUTEditBox>(kCost, DXUT_CONTROL_EDITBOX))
    cost->setText(priced ? vsk::format(ppFormat, test.cost) : std::wstring(L"-"));
  if (auto* pp = gui().get<CDXUTEditBox>(kAvailable, DXUT_CONTROL_EDITBOX))
    pp->setText(vsk::format(ppFormat, c.productionPoints));
  if (CDXUTControl* buy = gui().getControlById(kBuy)) {
    buy->setEnabled(test.done());
    buy->setTooltip(test ? std::wstring(dialogText("purchase_buy_hint"))
                         : vsk::format(dialogText(test.key()), test.cost, c.productionPoints));
  }
}

void cDialogZakupow::buy() {
  if (!country_ || !item_ || !gGra) return;
  cCountry& c = *country_;
  const int item = *item_;
  // A purchase the points no longer cover (they changed while the dialog
  // was open) buys nothing: the dialog shows the greyed Buy and why.
  if (!actions::purchase(*gGra, c, purchaseOf(item, level_), actions::Actor::kPlayer)) {
    refreshDetails();
    return;
  }
  // This first call clears the record if it belongs to another game, country or turn. Were the
  // name added before that, the second call would throw it away along with the old ones.
  refreshBought();
  // The name is made before fillList runs, because fillList moves item_ to the first row.
  dialogState().boughtThisTurn.push_back(boughtName());
  refreshBought();
  vsk::presentation().playSoundFile(L"data\\sound\\Buying.wav", vsk::effectLevelMb(vsk::settings().sfxVolume));
  // A lot of operational points raises the next one's price: the list shows it.
  auto* list = gui().get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX);
  auto* tabs = gui().get<CDXUTTabFrame>(kTabs, DXUT_CONTROL_TABFRAME);
  // The row is remembered here since the refill selects row 0. Row 0 needs no restoring, so only a
  // higher row is selected again.
  const int row = list ? list->getSelectedIndex() : 0;
  fillList(tabs ? tabs->getSelectedTab() : 0);
  if (list && row > 0) {
    list->selectItem(row, false);
    item_ = static_cast<const int*>(list->getSelectedData());
  }
  refreshDetails();
}

std::wstring cDialogZakupow::boughtName() const {
  const int item = item_ ? *item_ : -1;
  if (item < 0) return std::wstring();
  // Items up to 9 are land and air types, which are bought at a level, so the level is part of the
  // name. Equal types at different levels are therefore counted apart.
  if (item <= 9) {
    const int type = item <= 6 ? item : item + 13;
    return vsk::format(dialogText("purchase_bought_level_%s_%i"), unitTypeName(type), level_);
  }
  if (item <= 13) return unitTypeName(item + 30);
  if (item >= kFirstSpecial) return dialogText(navalSpecialKindKey(item - kFirstSpecial));
  return dialogText(item == kItemSMP ? "strat_mov_pts" : item == kItemSTP ? "sea_trans_pts" : "amph_pts");
}

void cDialogZakupow::refreshBought() {
  sDialogState& state = dialogState();
  const int countryId = country_ ? country_->id : 0;
  const int turn = gGra ? gGra->turnCounter : -1;
  // The record is valid for one game, country and turn together; a difference in any of them
  // starts an empty one. Without a country the ID is 0, and without a game the turn is -1.
  if (state.boughtGame != gGra || state.boughtCountryId != countryId || state.boughtTurn != turn) {
    state.boughtGame = gGra;
    state.boughtCountryId = countryId;
    state.boughtTurn = turn;
    state.boughtThisTurn.clear();
  }
  // Equal purchases are counted, in the order of the first of each.
  std::vector<std::pair<std::wstring, int>> counted;
  // A linear search keeps the order of first purchase, which a sorted map would lose. The names A,
  // B, A give A with count 2, then B with count 1.
  for (const std::wstring& name : state.boughtThisTurn) {
    auto it = counted.begin();
    while (it != counted.end() && it->first != name) ++it;
    if (it == counted.end()) counted.emplace_back(name, 1);
    else ++it->second;
  }
  std::wstring list;
  for (const auto& [name, count] : counted) {
    if (!list.empty()) list += L", ";
    list += count > 1 ? vsk::format(dialogText("purchase_bought_times_%s_%i"), name, count) : name;
  }
  if (list.empty()) list = dialogText("purchase_bought_nothing");
  if (auto* line = gui().get<CDXUTStatic>(kBought, DXUT_CONTROL_STATIC))
    line->setText(vsk::format(dialogText("purchase_bought_this_turn_%s"), list));
}

void cDialogZakupow::render(float elapsed) {
  // The base dialog is drawn first so that the unit appears on top of the picture.
  cDialog::render(elapsed);
  if (!item_ || !isVisible()) return;
  const int item = *item_;
  // For points the picture cell alone is the image; there is no unit to draw.
  if (item >= kItemSMP && item <= kItemAIP) return;
  const vsk::sGuiLayoutRect s = purchaseSquare();
  // The unit is inset by 15 on each side, so a square of 200 leaves it 170.
  const vsk::gfx::Rect r{s.x + 15, s.y + 15, s.x + s.w - 15, s.y + s.h - 15};
  // Land and air units and ships are drawn through separate classes. With no preview both casts
  // give null and nothing is drawn.
  if (auto* unit = dynamic_cast<cJednostka*>(preview_.get())) unit->drawInRect(r);
  else if (auto* ship = dynamic_cast<cJednostkaMorska*>(preview_.get())) ship->drawInRect(r);
}

void cDialogZakupow::onGUIEvent(int, int controlId, void* control) {
  switch (controlId) {
    case kTabs: {
      auto* tabs = gui().get<CDXUTTabFrame>(kTabs, DXUT_CONTROL_TABFRAME);
      fillList(tabs ? tabs->getSelectedTab() : 0);
      return;
    }
    case kList: {
      auto* list = gui().get<CDXUTListBox>(kList, DXUT_CONTROL_LISTBOX);
      if (!list) return;
      // With no row selected the first one is taken, so that the details have an item to describe.
      if (list->getSelectedIndex() < 0) list->selectItem(0, false);
      item_ = static_cast<const int*>(list->getSelectedData());
      refreshDetails();
      return;
    }
    case kBuy: buy(); return;
    case kExit: vsk::popDialogs(1); return;
    default:
      // Clearing the group reports the buttons it unchecks too: only the
      // checked one sets the level.
      if (controlId >= kFirstLevel && controlId < kFirstLevel + 5) {
        const auto* button = static_cast<const CDXUTRadioButton*>(control);
        if (button && !button->getChecked()) return;
        level_ = controlId - kFirstLevel + 1;
        refreshDetails();
      }
      return;
  }
}

void cDialogZakupow::onKey(unsigned vk, bool down, bool) {
  if (!down) return;
  // Lets changes made by code, such as checking a level button below, send the same events as a
  // click, and onGUIEvent then does the work. It is switched off again at the end, so a new branch
  // must not return early.
  gui().enableNonUserEvents(true);
  int digit = 0;
  // The digits 1 to 5 work from the main row and from the numeric keypad, whose key codes are 97
  // to 101; 99 gives level 3.
  if (vk >= '1' && vk <= '5') digit = static_cast<int>(vk - '0');
  else if (vk >= 97 && vk <= 101) digit = static_cast<int>(vk - 96);
  if (digit > 0) {
    auto* button = gui().get<CDXUTRadioButton>(kFirstLevel + digit - 1, DXUT_CONTROL_RADIOBUTTON);
    // A greyed or hidden level button is left alone, so the keyboard cannot choose a level above
    // the cap.
    if (button && button->getEnabled() && button->getVisible()) button->setChecked(true);
  } else {
    switch (vk) {
      case 13:
        // Enter obeys the Buy button's state, which refreshDetails set from the test purchase.
        if (CDXUTControl* b = gui().getControlById(kBuy); b && b->getEnabled()) clickButton(kBuy);
        break;
      case 27: clickButton(kExit); break;
      case 37:
      case 39: stepTab(kTabs, vk == 37 ? -1 : 1); break;
      case 38:
      case 40: stepListRow(kList, vk == 38 ? -1 : 1); break;
      default: break;
    }
  }
  gui().enableNonUserEvents(false);
}
