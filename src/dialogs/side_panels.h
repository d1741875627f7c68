#pragma once
// The four side panels of the game screen: the unit on the selected hex and
// its actions, the land attack being assembled, the selected hex, and the
// politics of the country that controls it. Each is built collapsed, reads
// the game's selection at every refresh (main thread, under the game lock of
// the frame) and acts only on the control ids of its own range; the events
// of every panel reach all four (cPanel).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dialogs/panel.h"
#include "framework/textures.h"

class cCountry;
class cHex;
class cUnit;
class cJednostka;
class cMulberry;
struct sAttackPlan;
class cTemp;

class cUnitPanel : public cPanel {
 public:
  static constexpr int kId = 351;
  static constexpr int kPicture = 352, kName = 354, kRename = 355, kFlag = 357, kOwner = 358, kType = 360;
  static constexpr int kLevel = 363, kSupply = 366, kActionPoints = 369, kCommander = 371, kStrength = 374;
  static constexpr int kEffectiveness = 377, kBonus = 379, kExperience = 393;
  // The labels of those values.
  static constexpr int kNameLabel = 353, kOwnerLabel = 356, kTypeLabel = 359, kLevelLabel = 362, kSupplyLabel = 365;
  static constexpr int kActionPointsLabel = 368, kCommanderLabel = 370, kStrengthLabel = 373;
  static constexpr int kEffectivenessLabel = 376, kBonusLabel = 378, kExperienceLabel = 392;
  static constexpr int kStrengthBar = 391, kExperienceBar = 394, kComposition = 395;
  static constexpr int kSplit = 396, kMerge = 397, kLockIcon = 398, kLockBox = 399;
  // Small icons: the state of each action (hidden, except 355, 396-398).
  static constexpr int kUpgrade = 361, kLevelUp = 364, kSupplySource = 367, kCommanderIcon = 372;
  static constexpr int kReplacements = 375, kDisband = 380, kUndo = 381, kStrategicMove = 382;
  static constexpr int kAirborne = 383, kAmphibious = 384, kSeaTransport = 385, kRecon = 388, kNuclear = 390;
  // The large icons: each shows the state of a small one (its copy), laid
  // out in a column by unit type; the rebase action has only a large icon.
  static constexpr int kLargeUpgrade = 973, kLargeLevelUp = 974, kLargeSupplySource = 975, kLargeCommander = 976;
  static constexpr int kLargeReplacements = 977, kLargeDisband = 978, kLargeUndo = 979, kLargeStrategicMove = 980;
  static constexpr int kLargeAirborne = 981, kLargeAmphibious = 982, kLargeSeaTransport = 983, kRebase = 985;
  static constexpr int kLargeRecon = 987, kLargeNuclear = 989;
  // Pending dialogs.
  enum : int { kNoDialog = 0, kRenameOrUpgrade = 1, kCommanders = 2, kReplacementsDialog = 3, kDisbandQuestion = 4 };

  cUnitPanel();

  // Everything from the selected hex's unit: values, tooltips, the action
  // icons' states and places. Cheap enough for every frame: the picture is
  // looked up again only when the unit, its name, type, level or country
  // changes.
  void refresh() override;
  // Places and shows the large icons for the unit type; places are computed
  // from the layout table, so repeated calls give the same result.
  void layoutActionIcons(int unitType);
  // Takes the shown unit out of the current attack plan (the plan is
  // cancelled when no attacker is left).
  void removeFromAssaultPlan();
  void moveBy(int dx, int dy) override;
  void onGUIEvent(int event, int controlId, void* control) override;
  // Follows a running tutorial's gate first (see followTutorialGate).
  void render(float elapsed) override;
  void describeControls(vsk::UiDump& dump) const override;

  cUnit* shownUnit = nullptr;
  int pendingDialog = kNoDialog;
  int iconSet = 0;  // 0 none, 1 land, 2 air
  // The hex the supply-source icon centres on.
  int supplySourceX = -1, supplySourceY = -1;

  // How often a picture file was looked for (a refresh of the same unit
  // looks for none).
  int pictureLookups = 0;
  // The file of the picture shown; empty when none loaded.
  const std::wstring& pictureFile() const { return pictureFile_; }

 private:
  // The selected hex the last refresh read.
  const cHex* shownHex_ = nullptr;
  void showPicture(const cUnit& unit);
  void copyToLargeIcons();
  // The action icons a running tutorial's gate refuses at its step are drawn
  // disabled (a refresh ends with them so); a change of the step refreshes.
  void disableRefusedByTutorial();
  void followTutorialGate();
  std::uint64_t refusedByTutorial_ = 0;
  void setIcon(int id, bool enabled, std::wstring_view tooltip);
  // The composition list (refilled only when a row differs) and the
  // fighter's interception lock, as a refresh shows them.
  void showComposition(const std::vector<std::wstring>& composition);
  void showLock(bool shown, bool enabled, bool checked);
  // The steps of refresh: what it shows of a unit seen, then every control
  // set to that.
  struct View;
  void fillView(View& view, cUnit& unit, const cTemp& temp);
  void showView(const View& view, const cUnit* unit);
  // The steps of a click: the answer of a dialog the panel opened (true
  // when the id is one), the dialogs an icon opens, the upgrade, and the
  // map actions an icon starts with the hexes they offer marked.
  bool answerDialog(int controlId);
  void openRenameDialog();
  void upgrade();
  void openCommanders();
  void askDisband();
  void markForMapAction(int action);
  void loadOntoShip(bool amphibious);
  void disband();
  void clearMarks(std::uint32_t mask);
  void startMapAction(int mode);

  cTexture picture_;
  // The key of the picture shown: unit, name, type, level, country.
  const cUnit* pictureUnit_ = nullptr;
  std::wstring pictureName_;
  int pictureType_ = -1, pictureLevel_ = -1, pictureCountry_ = -1;
  std::wstring pictureFile_;
};

class cAttackPanel : public cPanel {
 public:
  static constexpr int kId = 451;
  static constexpr int kAttackers = 464, kAttackerFlag = 465, kAttackStrength = 467, kAttackModifiers = 469;
  static constexpr int kAttackEffective = 471, kDefender = 454, kDefenderFlag = 455, kDefenceStrength = 457;
  static constexpr int kDefenceModifiers = 459, kDefenceEffective = 461, kColumn = 473;
  // Below 1 : 1 or at an overrun: what the defender will lose, said before
  // the click.
  static constexpr int kOddsWarning = 462;

  cAttackPanel();
  ~cAttackPanel() override;
  // The preview of the current attack plan; every number comes from it. The
  // panel stands where it covers none of the plan's units on the screen (the
  // defender is clicked again to attack); without a plan it goes back to
  // its own place.
  void refresh() override;
  void moveBy(int dx, int dy) override;

  sAttackPlan* shownPlan = nullptr;

 private:
  // Moves the panel sideways clear of the plan's hexes: its own place, the
  // same height across the screen, or just beside the units, first where no
  // other open side panel lies.
  void keepClearOf(const sAttackPlan& plan);
  void shiftBy(int dx);
  int shiftX_ = 0;    // how far keepClearOf moved the panel from its place
  int shiftedX_ = 0;  // where it put it
};

class cHexPanel : public cPanel {
 public:
  static constexpr int kId = 401;
  static constexpr int kNameLabel = 402, kName = 403, kTerrain = 405, kSupply = 407, kProduction = 409;
  static constexpr int kVictory = 411, kController = 413, kOwner = 415, kFort = 417, kWeather = 419;
  static constexpr int kBuildHarbour = 421;

  cHexPanel();
  void refresh() override;
  void moveBy(int dx, int dy) override;
  void onGUIEvent(int event, int controlId, void* control) override;
  // Builds an artificial harbour on the selected hex for its controller,
  // paid by the current country; null when it cannot be built now.
  cMulberry* buildHarbour();

 private:
  // The hex the harbour question asks about (-1 while none is asked).
  int askedX_ = -1, askedY_ = -1;
  void askForHarbour();
};

class cDiplomacyPanel : public cPanel {
 public:
  static constexpr int kId = 601;
  static constexpr int kDeclareWar = 602, kPressure = 603, kCoup = 604, kDelayEntry = 605, kHasteEntry = 606;
  static constexpr int kElections = 607, kOrientation = 608, kFlag = 610, kCountry = 611, kWarList = 627;
  enum : int { kNoAction = 0, kWarQuestion = 1, kElectionsChoice = 2, kOrientationChoice = 3, kCoupQuestion = 4 };

  cDiplomacyPanel();
  void refresh() override;
  void moveBy(int dx, int dy) override;
  void onGUIEvent(int event, int controlId, void* control) override;

  cCountry* shownCountry = nullptr;
  cCountry* actingCountry = nullptr;
  int pendingAction = kNoAction;

 private:
  // The country the selection names; while it names none (no hex, a sea),
  // the one the acting player picked last, or else his own: each player of
  // one screen finds his own pick, and the panel never stands empty.
  cCountry* countryToShow();
  // Each player's last pick: his country's ID to the picked country's.
  std::map<int, int> pickOf_;
  void showResult(const std::wstring& text, const std::wstring& title);
  bool currentDialogOwnedByThis() const;
  // A question or choice it opened is still on the stack.
  bool ownsADialog() const;
  void declareWar();
  // The coup costs diplomatic points whatever comes of it: the player is
  // asked first, with the price, the chance and what is left to pay with.
  void askForCoup();
  void stageCoup();
};

// The message after a declaration of war, by the case declareWar returns.
std::wstring warDeclarationMessage(int resultCase, const cCountry& acting, const cCountry& shown);

