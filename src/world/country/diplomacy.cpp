/*
 * Carries out what a country can do in diplomacy: delay or hasten its entry into an alliance, hold
 * elections, change orientation, declare war, exert pressure and stage a coup. Checks named can...
 * change nothing and return the reason for a refusal or none, with a text if the caller wants one.
 * The matching actions then spend points, set the done flags, roll the dice and write the result.
 * They do not repeat the check, so callers ask first; declareWar alone makes some tests of its
 * own. Check and action take costs and chances from the same functions, so the offer shows the
 * figures used.
 */
#include "world/country/diplomacy.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fatal.h"
#include "core/format.h"
#include "core/log.h"
#include "core/numbers.h"
#include "framework/random.h"
#include "rules/const_names.h"
#include "rules/consts.h"
#include "world/country/country.h"
#include "world/country/saved_ranges.h"
#include "world/country/country_services.h"
#include "world/country/relations.h"
#include "world/country/rule_slots.h"
#include "world/world_host.h"

namespace diplomacy {

namespace {

// Dice parameters: number of dice, sides, the amount added.
struct Dice {
  // These are slot numbers in the rules table, not the dice values themselves. ruleA and ruleB
  // read the values through them at each roll, so a change in the rules takes effect without a new
  // lookup.
  int count, sides, add;
};

// The rule slots of diplomacy, found once by their key names.
struct Slots {
  // Indexed by orientationClass, 0 to 2.
  int delayFactor[3], hasteFactor[3];
  // Of the last two, orientationOut is the unrest roll for leaving the bloc and orientationIn the
  // one for staying in it. The drop applies only when leaving.
  Dice delay, haste, elections, orientationDrop, orientationOut, orientationIn;
  // The first index is the attacker's getDeclareWarRow, the second the target's
  // getDeclareWarColumn.
  int warCost[9][6], warUnrest[9][6];
  Dice pressure;
  int pressureFirm, pressureNonFirm, pressureDifferent;
  int coupFirm, coupNonFirm, coupCost, coupStrengthGrowth;
  Dice coupGrowth, coupLoss;

  // Adds three endings to the prefix: "Diplomacy/Elections" leads to
  // "Diplomacy/ElectionsNumberOfDices" and its two companions.
  static Dice dice(const std::string& prefix) {
    return {ruleSlotByName(prefix + "NumberOfDices"), ruleSlotByName(prefix + "SidesOfDice"),
            ruleSlotByName(prefix + "Add")};
  }

  Slots() {
    // The order must match the numbers returned by orientationClass. The spelling is part of the
    // key looked up, so it has to stay as the rules have it.
    static const char* const kClasses[3] = {"ForDemoCrasiesAndProallies", "ForProaxisAndProcommies", "ForRegimes"};
    for (int i = 0; i < 3; ++i) {
      delayFactor[i] = ruleSlotByName(std::string("Diplomacy/DelayWarEntryModifier") + kClasses[i]);
      hasteFactor[i] = ruleSlotByName(std::string("Diplomacy/HasteWarEntryModifier") + kClasses[i]);
    }
    delay = dice("Diplomacy/DelayWarEntry");
    haste = dice("Diplomacy/HasteWarEntry");
    elections = dice("Diplomacy/Elections");
    orientationDrop = dice("Diplomacy/OrientationChangeEntryDropdown");
    orientationOut = dice("Diplomacy/OrientationChangeSocialUnrest");
    orientationIn = dice("Diplomacy/OrientationNotChangeSocialUnrest");
    for (int row = 0; row < 9; ++row)
      for (int column = 0; column < 6; ++column) {
        // Attacker and target names joined by "On" form the key, and the same pair serves both
        // tables, 54 entries each.
        const std::string pair =
            std::string(kWarDeclarationAttackers[row]) + "On" + kWarDeclarationTargets[column];
        warCost[row][column] = ruleSlotByName("WarDeclarationCost/" + pair);
        warUnrest[row][column] = ruleSlotByName("RiseOfSocialUnrestAfterWarDeclaration/" + pair);
      }
    pressure = dice("ExertPressure/");
    pressureFirm = ruleSlotByName("ExertPressure/SuccessModifierForFirm");
    pressureNonFirm = ruleSlotByName("ExertPressure/SuccessModifierForNonFirm");
    pressureDifferent = ruleSlotByName("ExertPressure/SuccessModifierForDifferent");
    coupFirm = ruleSlotByName("CoupDEtat/ModifierForTargetWithFirm");
    coupNonFirm = ruleSlotByName("CoupDEtat/ModifierForTargetWithNonFirm");
    coupCost = ruleSlotByName("CoupDEtat/CostModifier");
    coupStrengthGrowth = ruleSlotByName("CoupDEtat/PoliticalStrenghtInTargetGrowthInCaseOfFail");
    coupGrowth = dice("CoupDEtat/GrowthOfAlianceEntryInCaseOfFail");
    coupLoss = dice("CoupDEtat/LossOfAlianceEntryInCaseOfFail");
  }
};

const Slots& slots() {
  // Built at the first call, not at program start, and kept from then on. The name lookups
  // therefore run once.
  static const Slots s;
  return s;
}

// The game's rules; a world without a game reads the acting country's own.
const cConsts& globalRules(const cCountry& fallback) {
  const cWorldHost* host = worldHost();
  const cConsts* rules = host ? host->getGlobalRules() : nullptr;
  return rules ? *rules : fallback.rules;
}

// Whole part of a real, saturated to the int range (NaN gives 0).
int wholePart(double v) {
  // The clamp comes before the conversion because turning a real beyond the 64-bit range into an
  // integer is undefined. The fraction is cut towards zero, so 2.7 gives 2 and -2.7 gives -2.
  if (std::isnan(v)) return 0;
  return vsk::saturateToInt(static_cast<long long>(std::clamp(v, -9.0e18, 9.0e18)));
}

// Hands over the raw real values. How fractions are treated is up to rollRuleA and rollRuleB,
// which differ in this.
int ruleA(const cConsts& rules, const Dice& d) {
  return rollRuleA(rules.floatAt(d.count), rules.floatAt(d.sides), rules.floatAt(d.add));
}
int ruleB(const cConsts& rules, const Dice& d) {
  return rollRuleB(rules.floatAt(d.count), rules.floatAt(d.sides), rules.floatAt(d.add));
}

std::wstring text(const char* key) { return countryText(key); }

template <typename... Args>
void write(std::wstring& out, const char* key, const Args&... args) {
  // The looked-up text is itself the format, so a caller's arguments must match the placeholders
  // of that key in number and type.
  out = vsk::format(text(key), args...);
}

// A check's answer: the reason, and its text (the key as a format for the
// arguments) for a caller that shows it.
template <typename... Args>
vsk::Refusal diplomacyRefusal(std::wstring* out, vsk::Refusal reason, const Args&... args) {
  // The text key is derived from the reason, so what the player reads and what the caller gets
  // back cannot drift apart. A null out skips the text.
  if (out) write(*out, vsk::refusalKey(reason), args...);
  return reason;
}
// An open action's offer, for a caller that shows it.
template <typename... Args>
vsk::Refusal diplomacyOffer(std::wstring* out, const char* key, const Args&... args) {
  if (out) write(*out, key, args...);
  return vsk::Refusal::kNone;
}

// Orientation class of the delay and haste factors: 0 democracies and
// pro-allied, 1 pro-axis and pro-communist, 2 regimes; -1 unknown.
int orientationClass(int orientation) {
  // The callers that price an entry action take -1 as a factor of 1.
  switch (orientation) {
    case 0: case 3: return 0;
    case 4: case 5: return 1;
    case 1: case 2: return 2;
    default: return -1;
  }
}

// Orientations 0 to 2 are the firm ones; 3 to 5 lean to a bloc without belonging to it fully.
bool isFirm(int orientation) { return orientation >= 0 && orientation <= 2; }

// Takes 64 bits so that callers can add or subtract a large roll before the limits apply. An entry
// of 95 plus 20 becomes 100, and 10 minus 30 becomes 0.
int clampEntry(long long entry) { return static_cast<int>(std::clamp(entry, 0LL, 100LL)); }

void payDiplomaticPoints(cCountry& c, long long cost) {
  // Subtracts in 64 bits and lets the saved range of the field bound the result. Whether the
  // country can afford the cost is for the can... checks to decide.
  c.diplomaticPoints = saved_range::kDiplomaticPoints.heldInt(static_cast<long long>(c.diplomaticPoints) - cost);
}

std::wstring targetAllianceText(const cCountry& c) {
  std::wstring out;
  c.getTargetAllianceText(out, false);
  return out;
}

std::wstring orientationText(const cCountry& c) {
  std::wstring out;
  c.getOrientationText(out, false);
  return out;
}

// Relations hold each direction separately, so both are set to keep the two countries' views
// alike. A country is not put at war with itself.
void setWarBothWays(int a, int b) {
  cWorldHost* host = worldHost();
  if (!host || a == b) return;
  host->getRelations().setWar(a, b, true);
  host->getRelations().setWar(b, a, true);
}

bool isAtWar(const cCountry& a, const cCountry& b) { return a.isAtWarWith(b.id); }

}  // namespace

// ---------------------------------------------------------------------------
// Dice

int rollRuleA(float count, float sides, float add) {
  long long sum = 0;
  if (count > 0.0f) {
    const int faces = wholePart(sides);
    for (long long rolls = 0; static_cast<double>(rolls) < count; ++rolls) sum += vsk::randomInt(1, faces);
  }
  // The addition is made before the fraction is cut. A sum of 7 with an addition of -0.5 gives 6.5
  // and so 6.
  return wholePart(static_cast<double>(static_cast<float>(sum) + add));
}

// Here the numbers are cut to whole ones before use: 2.5 dice are rolled twice, and a sum of 7
// with an addition of -0.5 stays 7, because -0.5 is cut to 0. Replacing one roll by the other
// would change the odds wherever the rules hold fractions.
int rollRuleB(float count, float sides, float add) {
  const int n = wholePart(count);
  // Fewer than one whole die counts as no roll, leaving just the addition.
  const long long sum = n >= 1 ? vsk::rollDiceSum(n, 1, wholePart(sides)) : 0;
  return vsk::saturateToInt(sum + wholePart(add));
}

// ---------------------------------------------------------------------------
// Costs and chances

int getDelayAllianceEntryCost(const cCountry& c) {
  // The cost grows with the country's own political strength: 50 with a factor of 0.25 gives 12.5,
  // cut to 12. The lower bound of 1 keeps the action from being free for a weak country. The
  // factor comes from the country's own rules, not from the global ones.
  const int k = orientationClass(c.orientation);
  const float factor = k < 0 ? 1.0f : c.rules.floatAt(slots().delayFactor[k]);
  return std::max(1, wholePart(static_cast<float>(c.politicalStrength) * factor));
}

int getHasteAllianceEntryCost(const cCountry& c) {
  // Worked out as for the delay, with the hasten factors.
  const int k = orientationClass(c.orientation);
  const float factor = k < 0 ? 1.0f : c.rules.floatAt(slots().hasteFactor[k]);
  return std::max(1, wholePart(static_cast<float>(c.politicalStrength) * factor));
}

int getWarDeclarationCost(const cCountry& attacker, const cCountry& target) {
  const int table = globalRules(attacker).intAt(slots().warCost[attacker.getDeclareWarRow()][target.getDeclareWarColumn()]);
  // The table value is a per cent of the target's strength: 30 against a strength of 45 gives 1350
  // / 100, cut to 13. The product is formed in 64 bits, so it cannot overflow before the division.
  return vsk::saturateToInt(static_cast<long long>(table) * target.politicalStrength / 100);
}

int getWarDeclarationUnrest(const cCountry& attacker, const cCountry& target) {
  // Read with the same row and column as the cost, but used as it stands, whatever the target's
  // strength.
  return globalRules(attacker).intAt(slots().warUnrest[attacker.getDeclareWarRow()][target.getDeclareWarColumn()]);
}

int getExertPressureCost(const cCountry& actor, const cCountry& target) {
  // Within the bloc the cost equals the target's strength. Outside it the rule's factor applies: a
  // strength of 40 at 1.5 costs 60.
  const float f = actor.hasSameBloc(target) ? 1.0f : globalRules(actor).floatAt(slots().pressureDifferent);
  return wholePart(f * static_cast<float>(target.politicalStrength));
}

// The chances are per cents of a roll of 1..100, shown to the player as they
// are: kept within 0..100 whatever the rules' modifiers (the roll treats a
// figure beyond either end as that end).
int getExertPressureChance(const cCountry& actor, const cCountry& target) {
  // Pressure on a country of the same bloc cannot fail, since the roll in exertPressure does not
  // go above 100.
  if (actor.hasSameBloc(target)) return 100;
  const cConsts& rules = globalRules(actor);
  const float m = rules.floatAt(isFirm(target.orientation) ? slots().pressureFirm : slots().pressureNonFirm);
  // The weaker the target, the better the chance. Strength 70 with a modifier of 1.5 gives 45;
  // strength 20 would give 120 and is held at 100.
  return std::clamp(wholePart(static_cast<float>(100 - target.politicalStrength) * m), 0, 100);
}

// Uses the formula of the pressure chance with modifiers of its own, but without the certain
// success inside a bloc.
int getCoupChance(const cCountry& actor, const cCountry& target) {
  const cConsts& rules = globalRules(actor);
  const float m = rules.floatAt(isFirm(target.orientation) ? slots().coupFirm : slots().coupNonFirm);
  return std::clamp(wholePart(static_cast<float>(100 - target.politicalStrength) * m), 0, 100);
}

int getCoupCost(const cCountry& actor, const cCountry& target) {
  return wholePart(globalRules(actor).floatAt(slots().coupCost) * static_cast<float>(target.politicalStrength));
}

// ---------------------------------------------------------------------------
// Delaying and hastening alliance entry

vsk::Refusal canDelayAllianceEntry(const cCountry& c, std::wstring* out) {
  using vsk::Refusal;
  const int cost = getDelayAllianceEntryCost(c);
  // The first test that fails gives the reason, so lasting obstacles are named before a lack of
  // points.
  if (c.alliance != 0) return diplomacyRefusal(out, Refusal::kEntryInAlliance, c.getLocalizedName());
  if (c.allianceEntry <= 0) return diplomacyRefusal(out, Refusal::kDelayEntryAtLeast);
  if (c.DoneDelayWarEntry) return diplomacyRefusal(out, Refusal::kDelayDoneThisTurn);
  if (c.diplomaticPoints < cost)
    return diplomacyRefusal(out, Refusal::kDiplomacyNotEnoughPoints, cost, c.diplomaticPoints);
  return diplomacyOffer(out, "diplomacy_attempt_to_keep_away_from_joining_alliance", cost);
}

// Tests nothing itself, so canDelayAllianceEntry has to come first. The points are spent and the
// flag set before the roll, and a roll of 0 gives neither back.
void delayAllianceEntry(cCountry& c, std::wstring& out) {
  payDiplomaticPoints(c, getDelayAllianceEntryCost(c));
  c.DoneDelayWarEntry = true;
  const int old = c.allianceEntry;
  const int drop = ruleA(c.rules, slots().delay);
  // The drop stops at 0: an entry of 10 with a roll of 15 ends at 0, and the text shows this
  // value, not the roll.
  c.allianceEntry = clampEntry(static_cast<long long>(old) - drop);
  write(out, "diplomacy_country_delay_alliance_entry", c.getLocalizedName(), old, c.allianceEntry);
}

vsk::Refusal canHasteAllianceEntry(const cCountry& c, std::wstring* out) {
  using vsk::Refusal;
  const int cost = getHasteAllianceEntryCost(c);
  if (c.alliance != 0) return diplomacyRefusal(out, Refusal::kEntryInAlliance, c.getLocalizedName());
  if (c.DoneHasteWarEntry) return diplomacyRefusal(out, Refusal::kHasteDoneThisTurn);
  if (c.diplomaticPoints < cost)
    return diplomacyRefusal(out, Refusal::kDiplomacyNotEnoughPoints, cost, c.diplomaticPoints);
  return diplomacyOffer(out, "diplomacy_attempt_to_bring_closer_to_alliance", cost);
}

// Raises the entry by a roll and, once it reaches 100, tries to bring the country into the
// alliance of its bloc.
void hasteAllianceEntry(cCountry& c, std::wstring& out) {
  payDiplomaticPoints(c, getHasteAllianceEntryCost(c));
  c.DoneHasteWarEntry = true;
  const int old = c.allianceEntry;
  const int rise = ruleB(c.rules, slots().haste);
  c.allianceEntry = clampEntry(static_cast<long long>(old) + rise);
  // Shared by two endings: the entry stays below 100, or it is full but joining did not succeed.
  const auto increased = [&] {
    write(out, "diplomacy_haste_war_entry_country_increase_alliance_entry", c.getLocalizedName(), old,
          c.allianceEntry);
  };
  if (c.allianceEntry < 100) return increased();
  int target = 0;
  const char* nameKey = nullptr;
  // Firm and leaning orientations of one bloc lead to the same alliance: 0 and 3 to code 1, 1 and
  // 4 to code 2, 2 and 5 to code 3.
  switch (c.orientation) {
    case 0: case 3: target = 1; nameKey = "diplomacy_haste_war_entry_joined_alliance_name_allies"; break;
    case 2: case 5: target = 3; nameKey = "diplomacy_haste_war_entry_joined_alliance_name_comintern"; break;
    case 1: case 4: target = 2; nameKey = "diplomacy_haste_war_entry_joined_alliance_name_axis"; break;
    default: vsk::fatalError(L"Error 1: Orientation not specified", 1);
  }
  // If joining fails, the entry stays at 100 and the player is told only of the rise.
  if (!c.joinAlliance(target)) return increased();
  write(out, "diplomacy_haste_war_entry_country_join_alliance", c.getLocalizedName(), text(nameKey));
}

// ---------------------------------------------------------------------------
// Elections

vsk::Refusal canHoldElections(const cCountry& c, std::wstring* out) {
  using vsk::Refusal;
  // Orientations 1 and 2 are the regimes, which hold no elections; the leaning ones 4 and 5 do.
  if (c.orientation == 1 || c.orientation == 2) return diplomacyRefusal(out, Refusal::kElectionsInRegime);
  if (c.DoneParliamentaryElections) return diplomacyRefusal(out, Refusal::kElectionsHeld);
  if (c.isAtWarWithAnyone()) return diplomacyRefusal(out, Refusal::kElectionsAtWar);
  if (c.alliance != 0) return diplomacyRefusal(out, Refusal::kElectionsInAlliance);
  return diplomacyOffer(out, c.orientation == 0 ? "diplomacy_elections_firm_democracies_only_to_weaker"
                                                : "diplomacy_elections_choose_winning_orientation");
}

// The parameter w is the winning orientation, 0 to 5.
void holdElections(cCountry& c, int w, std::wstring& out) {
  c.DoneParliamentaryElections = true;
  // Rolled before the result is looked at, so one election draws the same dice whether or not the
  // drop is used.
  const int drop = ruleB(c.rules, slots().elections);
  if (w < 0 || w > 5) vsk::fatalError(L"Elections - orientaion unknown. ERROR", 1);
  const std::wstring name = c.getLocalizedName();
  // Moving between pro- orientations drops the entry by the roll.
  const auto switchPro = [&](int from1, int from2, const char* droppedKey, const char* otherKey) {
    // Only a change from one of the two other leaning orientations costs entry. Coming from a firm
    // one, or staying with the same, the entry is kept and the plain text is written.
    if (c.orientation == from1 || c.orientation == from2) {
      // The old value is saved for the text, which shows the entry before and after.
      const int old = c.allianceEntry;
      c.changeAllianceEntry(-drop);
      c.orientation = w;
      write(out, droppedKey, name, old, c.allianceEntry);
    } else {
      c.orientation = w;
      write(out, otherKey, name);
    }
  };
  switch (w) {
    case 3:
      switchPro(4, 5, "diplomacy_elections_in_country_orientation_changed_to_pro_allied_alliance_entry_dropped",
                "diplomacy_elections_in_country_orientation_changed_to_pro_allied");
      break;
    case 4:
      switchPro(3, 5, "diplomacy_elections_in_country_orientation_changed_to_pro_axis_alliance_entry_dropped",
                "diplomacy_elections_in_country_orientation_changed_to_pro_axis_report_bug");
      break;
    case 5:
      switchPro(3, 4, "diplomacy_elections_in_country_orientation_changed_to_pro_communist_alliance_entry_dropped",
                "diplomacy_elections_in_country_orientation_changed_to_pro_communist_report_bug");
      break;
    default:
      // Winners 0 to 2 are the firm orientations, which leave the alliance entry untouched.
      c.orientation = w;
      write(out, "diplomacy_elections_in_country_country_becomes_orientation", name, name, orientationText(c));
      break;
  }
}

// ---------------------------------------------------------------------------
// Change of orientation

vsk::Refusal canChangeOrientation(const cCountry& c, std::wstring* out) {
  using vsk::Refusal;
  if (c.DoneTurnInOrientation) return diplomacyRefusal(out, Refusal::kOrientationDoneThisTurn);
  // A war or an alliance bars the change whatever the points: the player is
  // told that first, not to save points that would not help.
  if (c.isAtWarWithAnyone()) return diplomacyRefusal(out, Refusal::kOrientationAtWar);
  if (c.alliance != 0) return diplomacyRefusal(out, Refusal::kOrientationInAlliance);
  // The price of the change is the country's political strength itself, with no factor from the
  // rules, and changeOrientation pays the same amount.
  if (c.diplomaticPoints < c.politicalStrength)
    return diplomacyRefusal(out, Refusal::kDiplomacyNotEnoughPoints, c.politicalStrength, c.diplomaticPoints);
  // Unrest of exactly 75 already bars the change.
  if (c.socialUnrest >= 75.0f) return diplomacyRefusal(out, Refusal::kOrientationUnrest);
  // Unlike the other checks there is no offer text: on success out keeps what it held.
  return Refusal::kNone;
}

// The parameter w counts only for the leaning orientations 3 to 5. A firm country can go just to
// the leaning form of its own bloc, whatever w says.
void changeOrientation(cCountry& c, int w, std::wstring& out) {
  // All three rolls are made up front, though a change inside the bloc uses only the last one and
  // a change out of it the first two.
  const int drop = ruleB(c.rules, slots().orientationDrop);
  const int unrestOut = ruleB(c.rules, slots().orientationOut);
  const int unrestIn = ruleB(c.rules, slots().orientationIn);
  payDiplomaticPoints(c, c.politicalStrength);
  c.DoneTurnInOrientation = true;
  const std::wstring name = c.getLocalizedName();
  // A step inside the bloc, between its firm and its leaning form, brings unrest by the
  // milder-named "not change" roll and leaves the alliance entry alone.
  const auto inBloc = [&](int to, const char* key) {
    const float old = c.socialUnrest;
    c.changeSocialUnrest(static_cast<float>(unrestIn));
    c.orientation = to;
    write(out, key, name, old, c.socialUnrest);
  };
  // Leaving the bloc brings the other unrest roll and a drop of the entry. The orientation is set
  // before the text is built, because orientationText reads the new one from the country.
  const auto outOfBloc = [&] {
    const float oldUnrest = c.socialUnrest;
    c.changeSocialUnrest(static_cast<float>(unrestOut));
    const int oldEntry = c.allianceEntry;
    c.changeAllianceEntry(-drop);
    c.orientation = w;
    write(out, "diplomacy_change_orientation_to_other_then_pro_orientation", name, orientationText(c), oldUnrest,
          c.socialUnrest, oldEntry, c.allianceEntry);
  };
  switch (c.orientation) {
    case 0: inBloc(3, "diplomacy_change_orientation_to_pro_allied"); break;
    case 1: inBloc(4, "diplomacy_change_orientation_to_pro_axis"); break;
    case 2: inBloc(5, "diplomacy_change_orientation_to_pro_communist"); break;
    // From 3, a choice of 0 stays in the bloc, while 4 or 5 leads out of it. The next two cases
    // work alike with their own firm form.
    case 3: w == 0 ? inBloc(0, "diplomacy_change_orientation_to_firm_democracy") : outOfBloc(); break;
    case 4: w == 1 ? inBloc(1, "diplomacy_change_orientation_to_nationalist_regime") : outOfBloc(); break;
    case 5: w == 2 ? inBloc(2, "diplomacy_change_orientation_to_communist_regime") : outOfBloc(); break;
    default: break;  // the points are spent, nothing else happens
  }
}

// ---------------------------------------------------------------------------
// Declaring war

vsk::Refusal canDeclareWar(const cCountry& a, const cCountry& t, std::wstring* out) {
  using vsk::Refusal;
  // The bars that hold whatever the cost come first, so the player is not told to save points for
  // a war that is ruled out anyway.
  if (const Refusal bar = warBar(a, t, out); bar != Refusal::kNone) return bar;
  if (a.hasSameBloc(t)) return diplomacyRefusal(out, Refusal::kWarSameBloc);
  const std::wstring targetName = t.getLocalizedName();
  // Members with codes 1 to 3 are refused here, while a target with code 4 to 6 passes and is met
  // by its whole alliance in declareWar.
  if (t.alliance >= 1 && t.alliance <= 3) return diplomacyRefusal(out, Refusal::kWarOnAllianceMember, targetName);
  const int cost = getWarDeclarationCost(a, t);
  if (a.diplomaticPoints < cost) return diplomacyRefusal(out, Refusal::kDiplomacyNotEnoughPoints, cost, a.diplomaticPoints);
  const int unrest = getWarDeclarationUnrest(a, t);
  // Warns of what declareWar does in its cases 2 and 5: a neutral target in its own zone of
  // influence tries to join its alliance.
  if (t.isInOwnZoneOfInfluence() && t.alliance == 0)
    return diplomacyOffer(out, "diplomacy_can_declare_war_on_country_social_unrest_increase_country_join_alliance",
                          targetName, cost, unrest, targetName, targetAllianceText(t));
  return diplomacyOffer(out, "diplomacy_can_declare_war_on_country_social_unrest_increase", targetName, cost, unrest);
}

vsk::Refusal warBar(const cCountry& a, const cCountry& t, std::wstring* out) {
  using vsk::Refusal;
  if (a.isAlliedWith(t.id)) return diplomacyRefusal(out, Refusal::kWarOnAlly);
  if (isAtWar(a, t)) return diplomacyRefusal(out, Refusal::kWarAlreadyAtWar, t.getLocalizedName());
  // Names the country that is out of the game; if both are, the attacker.
  if (!a.isActive || !t.isActive)
    return diplomacyRefusal(out, Refusal::kWarOutOfGame, (a.isActive ? t : a).getLocalizedName());
  return Refusal::kNone;
}

// Returns the number of the case carried out, 1 to 6, or 0 if no war was declared. Points, bloc
// and existing wars are not tested here, so a caller acting for a player has to ask canDeclareWar
// first.
int declareWar(int attackerId, int targetId, bool pay) {
  cWorldHost* host = worldHost();
  cCountry* a = countryById(attackerId);
  cCountry* t = countryById(targetId);
  if (!host || !a || !t || a == t) {
    vsk::logFormat("ERROR: country %i cannot declare war on country %i, ignored", attackerId, targetId);
    return 0;
  }
  // A country out of the game is at peace with everyone for good.
  if (!a->isActive || !t->isActive) {
    vsk::logFormat("%s is out of the game: no war declared between %s and %s",
                             (a->isActive ? t : a)->getLocalizedName(), a->getLocalizedName(), t->getLocalizedName());
    return 0;
  }
  // Members of one alliance never go to war with each other: one leaves first.
  if (a->alliance != 0 && t->isMemberOfAlliance(a->alliance)) {
    vsk::logFormat("%s and %s are members of one alliance: no war declared", a->getLocalizedName(),
                             t->getLocalizedName());
    return 0;
  }
  // Without pay the war costs neither points nor unrest. The price is worked out before the switch
  // below, which can change the target's alliance.
  if (pay) {
    payDiplomaticPoints(*a, getWarDeclarationCost(*a, *t));
    a->changeSocialUnrest(static_cast<float>(getWarDeclarationUnrest(*a, *t)));
  }
  // Codes 4 to 6 lead to the cases in which the target's whole alliance is drawn in.
  const bool targetLeads = t->alliance >= 4 && t->alliance <= 6;
  int kase = 0;
  // An attacker without an alliance gets cases 1 to 3, one with an alliance 4 to 6. Within each
  // group a leading target is tested first, then the zone of influence. An attacker with code 2
  // against a target with code 5 gives case 6; against a neutral in its own zone, case 5.
  if (a->alliance == 0)
    kase = targetLeads ? 3 : t->isInOwnZoneOfInfluence() ? 2 : 1;
  else
    kase = targetLeads ? 6 : t->isInOwnZoneOfInfluence() ? 5 : 4;
  vsk::logFormat("%s declares war on %s (CASE %i)", a->getLocalizedName(), t->getLocalizedName(), kase);
  // The list of countries may hold empty places, hence the null test.
  const auto alliesOf = [&](int code, auto fn) {
    for (cCountry* c : host->getCountries())
      if (c && c->isMemberOfAlliance(code)) fn(*c);
  };
  switch (kase) {
    case 1: setWarBothWays(a->id, t->id); break;
    case 2:
      setWarBothWays(a->id, t->id);
      // The war between the two is already set, so it stands even if the target does not get into
      // the alliance.
      t->joinAlliance(t->getTargetAlliance());
      break;
    // The unaligned attacker faces the target's whole alliance.
    case 3: a->declareWarOnAlliance(t->alliance); break;
    // Seen from the target's side, which stands alone against the attacker's whole alliance.
    case 4: t->declareWarOnAlliance(a->alliance); break;
    case 5: {
      setWarBothWays(a->id, t->id);
      const int target = t->getTargetAlliance();
      // The members are gathered after the join, so the target is among them, and each goes to war
      // with the attacker's alliance. If the join fails, only the war between the two countries
      // set above remains.
      if (t->joinAlliance(target)) alliesOf(target, [&](cCountry& c) { c.declareWarOnAlliance(a->alliance); });
      break;
    }
    default:
      setWarBothWays(a->id, t->id);
      // Two alliances meet: each member of the target's goes to war with the whole of the
      // attacker's.
      alliesOf(t->alliance, [&](cCountry& c) { c.declareWarOnAlliance(a->alliance); });
      break;
  }
  return kase;
}

// ---------------------------------------------------------------------------
// Pressure

vsk::Refusal canExertPressure(const cCountry& a, const cCountry& t, std::wstring* out) {
  using vsk::Refusal;
  const std::wstring targetName = t.getLocalizedName();
  if (t.alliance != 0) return diplomacyRefusal(out, Refusal::kPressureInAlliance, targetName);
  const int o = a.orientation;
  // The target keeps one flag for each bloc, so once one country of a bloc has exerted pressure
  // the others of that bloc are refused too, while the two other blocs may still act.
  if (t.DoneExertPressureAllied && (o == 0 || o == 3))
    return diplomacyRefusal(out, Refusal::kPressureByAlliesThisTurn, targetName);
  if (t.DoneExertPressureAxis && (o == 1 || o == 4))
    return diplomacyRefusal(out, Refusal::kPressureByAxisThisTurn, targetName);
  if (t.DoneExertPressureComintern && (o == 2 || o == 5))
    return diplomacyRefusal(out, Refusal::kPressureByCominternThisTurn, targetName);
  // A country of another bloc can only lower the entry, and at 0 there is nothing left to lower.
  // Within the bloc pressure raises it, so 0 is no obstacle.
  if (!a.hasSameBloc(t) && t.allianceEntry <= 0) return diplomacyRefusal(out, Refusal::kPressureEntryAtZero, targetName);
  const int cost = getExertPressureCost(a, t);
  if (cost > a.diplomaticPoints) return diplomacyRefusal(out, Refusal::kDiplomacyNotEnoughPoints, cost, a.diplomaticPoints);
  if (a.hasSameBloc(t))
    return diplomacyOffer(out, "diplomacy_can_exert_pressure_hasten_alliance_entry_of_country_cost", targetName, cost);
  return diplomacyOffer(out, "diplomacy_can_exert_pressure_decrease_alliance_entry_of_country_cost_chance", targetName,
                        cost, getExertPressureChance(a, t));
}

void exertPressure(cCountry& a, cCountry& t, std::wstring& out) {
  // Points and flag are spent before the roll, so a failed attempt costs as much as a successful
  // one and also uses up the bloc's turn.
  payDiplomaticPoints(a, getExertPressureCost(a, t));
  switch (a.orientation) {
    case 1: case 4: t.DoneExertPressureAxis = true; break;
    case 2: case 5: t.DoneExertPressureComintern = true; break;
    case 0: case 3: t.DoneExertPressureAllied = true; break;
    default: break;
  }
  // With a chance of 45 the rolls 1 to 45 succeed and 46 to 100 fail. A chance of 0 fails with
  // certainty and 100 cannot fail.
  if (vsk::randomInt(1, 100) > getExertPressureChance(a, t)) {
    write(out, "diplomacy_exert_pressure_country_tries_to_exert_pressure_on_country_but_fails", a.getLocalizedName(),
          t.getLocalizedName());
    return;
  }
  const int old = t.allianceEntry;
  const long long change = ruleB(globalRules(a), slots().pressure);
  // The bloc decides the direction: a roll of 8 turns an entry of 40 into 48 within the bloc and
  // into 32 from outside. The change is 64 bits wide, so the sum cannot overflow before the clamp.
  t.allianceEntry = clampEntry(a.hasSameBloc(t) ? old + change : old - change);
  // At a full entry the target tries to join its alliance; if that does not succeed, the text
  // below reports the new entry.
  if (t.allianceEntry == 100 && t.joinAlliance(t.getTargetAlliance())) {
    write(out, "diplomacy_exert_pressure_country_joins_alliance_pressure_from_country", t.getLocalizedName(),
          targetAllianceText(t), a.getLocalizedName());
    return;
  }
  write(out, "diplomacy_exert_pressure_alliance_entry_of_country_changed_pressure_from_country", t.getLocalizedName(),
        old, t.allianceEntry, a.getLocalizedName());
}

// ---------------------------------------------------------------------------
// Coup d'etat

vsk::Refusal canStageCoup(const cCountry& a, const cCountry& t, std::wstring* out) {
  using vsk::Refusal;
  if (t.alliance != 0) return diplomacyRefusal(out, Refusal::kCoupInAlliance);
  if (t.isAtWarWithAnyone()) return diplomacyRefusal(out, Refusal::kCoupAtWar);
  // Compares the orientations, not the blocs, so an actor with 0 may stage a coup in a country
  // with 3.
  if (a.orientation == t.orientation) return diplomacyRefusal(out, Refusal::kCoupSameOrientation, t.getLocalizedName());
  const int cost = getCoupCost(a, t);
  if (cost > a.diplomaticPoints) return diplomacyRefusal(out, Refusal::kDiplomacyNotEnoughPoints, cost, a.diplomaticPoints);
  return diplomacyOffer(out, "diplomacy_can_coup_detat_try_to_stage_in_country_cost_chance", t.getLocalizedName(),
                        getCoupChance(a, t), cost);
}

// Success moves the target's orientation and lowers its entry; failure strengthens the target and,
// across blocs, pushes it towards its alliance. The cost is paid either way.
void stageCoup(cCountry& a, cCountry& t, std::wstring& out) {
  payDiplomaticPoints(a, getCoupCost(a, t));
  const cConsts& rules = globalRules(a);
  const std::wstring name = t.getLocalizedName();
  if (vsk::randomInt(1, 100) <= getCoupChance(a, t)) {
    // Taken before the shift, since orientationText reads the current state and the old name would
    // be lost.
    const std::wstring before = orientationText(t);
    t.shiftOrientationAfterCoup(a);
    const int drop = ruleA(rules, slots().coupLoss);
    const int old = t.allianceEntry;
    t.allianceEntry = clampEntry(static_cast<long long>(old) - drop);
    write(out, "diplomacy_coup_detat_in_country_orientation_changed_alliance_entry_dropped", name, before,
          orientationText(t), old, t.allianceEntry);
    return;
  }
  const bool sameBloc = a.hasSameBloc(t);
  const int oldEntry = t.allianceEntry;
  // A failed coup from another bloc drives the target towards its alliance; one from the same bloc
  // leaves the entry as it is.
  if (!sameBloc) t.allianceEntry = clampEntry(static_cast<long long>(oldEntry) + ruleA(rules, slots().coupGrowth));
  const int strengthRise = wholePart(rules.floatAt(slots().coupStrengthGrowth));
  // The added strength also makes the next attempt harder: with a modifier of 1, a rise from 60 to
  // 65 lowers the chance from 40 to 35.
  t.changePoliticalStrength(strengthRise);
  // A failed coup can thus bring the target into an alliance at once. The text needs the old entry
  // only in the next branch, where the entry could have moved.
  if (t.allianceEntry == 100 && t.joinAlliance(t.getTargetAlliance())) {
    write(out, "diplomacy_coup_detat_attempt_in_country_failed_strength_of_country_increased_country_joins_alliance",
          name, name, strengthRise, name, targetAllianceText(t));
  } else if (!sameBloc) {
    write(out,
          "diplomacy_coup_detat_attempt_in_country_failed_strength_of_country_increased_alliance_entry_increased",
          name, name, strengthRise, oldEntry, t.allianceEntry);
  } else {
    write(out, "diplomacy_coup_detat_attempt_in_country_failed_strength_of_country_increased", name, name,
          strengthRise);
  }
}

// Gives the three orientations a leaning country can choose from: first the firm form of its own
// bloc, then the leaning forms of the two others. In changeOrientation the first is the step
// inside the bloc and the others lead out of it. The arrays are static, so the pointer stays valid
// and the caller must not free it.
const int* orientationChoices(int orientation) {
  static const int kFromProAllied[3] = {kFirmDemocracy, kProAxis, kProCommunist};
  static const int kFromProAxis[3] = {kNationalistRegime, kProAllied, kProCommunist};
  static const int kFromProCommunist[3] = {kCommunistRegime, kProAxis, kProAllied};
  switch (orientation) {
    case kProAllied: return kFromProAllied;
    case kProAxis: return kFromProAxis;
    case kProCommunist: return kFromProCommunist;
    // Null for the firm orientations, which have a single way to go and so no choice to offer, and
    // for unknown values. Callers must test for it before reading the three entries.
    default: return nullptr;
  }
}

}  // namespace diplomacy
