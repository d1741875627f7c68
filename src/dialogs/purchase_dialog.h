#pragma once
// The purchase window: the current country spends production points on new
// land, air and naval units for its reserve and on operational points. The
// prices are the player's (game/purchase_rules.h): the cost and the Buy
// button are the purchase's test run. The picture shows the unit the
// purchase makes (actions::purchasedUnit); the preview takes no ID, the
// purchase numbers the new unit.
#include <memory>
#include <string>

#include "dialogs/dialog.h"
#include "game/actions_economy.h"
#include "units/unit.h"

class cCountry;

class cDialogZakupow : public cDialog {
 public:
  static constexpr int kId = 740;
  static constexpr int kTabs = 743;
  static constexpr int kList = 745;
  static constexpr int kFirstLevel = 746;  // 746-750: levels 1-5
  static constexpr int kCost = 752;
  static constexpr int kAvailable = 754;
  static constexpr int kPicture = 755;
  static constexpr int kBuy = 756;
  static constexpr int kExit = 757;
  static constexpr int kBought = 758;  // what the country bought this turn
  // Items: 0-6 land types, 7-9 air types 20-22, 10-13 naval types 40-43,
  // 14 one SMP, 15 ten STP, 16 one AIP, 17-27 the special naval kinds 0-10.
  static constexpr int kItemSMP = 14, kItemSTP = 15, kItemAIP = 16, kFirstSpecial = 17, kItemCount = 28;

  cDialogZakupow();
  void render(float elapsed) override;
  void onKey(unsigned vk, bool down, bool alt) override;
  void onGUIEvent(int event, int controlId, void* control) override;

  // Rebuilds the preview of the selected item and the cost and PP fields.
  void refreshDetails();
  // Shows (count -1: hides), enables and checks the level buttons; a
  // selected level above count comes down to it.
  // The level buttons for a class capped at `count` levels (-1 hides them);
  // `technologyKey` names the research that caps it.
  void setLevelButtons(int count, const char* technologyKey = nullptr);
  // Build time in turns of a special naval kind: the base type's build time
  // x its cost modifier, the integer part.
  static int specialNavalBuildTime(const cCountry& country, int kind);

  int selectedLevel() const { return level_; }
  int selectedItem() const { return item_ ? *item_ : -1; }
  // The cost of the selected item at the selected level, as the Buy
  // button's test run gives it.
  float currentPrice() const { return price_; }
  // What an item of the list buys at a level, and the player's price of it
  // now (-1 without a country or a price).
  static actions::Purchase purchaseOf(int item, int level);
  float price(int item, int level) const;
  float landPrice(int type, int level) const { return price(type, level); }
  float airPrice(int type, int level) const { return price(type - 13, level); }
  float navalPrice(int type) const { return price(type - 30, 1); }
  float specialPrice(int kind) const { return price(kFirstSpecial + kind, 1); }
  float smpPrice() const { return price(kItemSMP, 1); }
  float stpPrice() const { return price(kItemSTP, 1); }
  float aipPrice() const { return price(kItemAIP, 1); }

 private:
  void fillList(int tab);
  void buy();
  // The technology level capping the land or air type's levels.
  int levelCap(int type) const;
  int buildTime(int type) const;
  // The line of what the country bought this turn, from the dialog state's
  // record (kept while the same game, country and turn last).
  void refreshBought();
  // The selected item as the bought line names it.
  std::wstring boughtName() const;

  cCountry* country_ = nullptr;
  // The unit the selected item buys, as the purchase makes it (null for
  // operational points).
  std::unique_ptr<cUnit> preview_;
  int level_ = 1;
  const int* item_ = nullptr;
  float price_ = 0;
};
