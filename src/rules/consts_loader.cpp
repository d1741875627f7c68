// The rules-file loader: "consts.ini" into the global block, and a country's
// "consts_<name>.ini" over a copy of the global block.
#include <cmath>
#include <set>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/ini.h"
#include "core/log.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "rules/const_names.h"
#include "rules/consts.h"

namespace {

using std::string;
using std::to_string;

// The order matters: readAll pairs these names by position with its arrays of default hit points
// and costs. A name added or moved here needs the same change there.
const char* const kLoaderNavalKinds[11] = {"Light_carrier",    "Escort_carrier",   "Fleet_carrier",  "Small_battleship",
                                     "Battlecruiser",    "Super_battleship", "Heavy_cruiser",  "Light_cruiser",
                                     "Auxiliary_cruiser", "Coastal_submarine", "Long_range_submarine"};

// Turns a key name into its cell number and ends the process when the table has no such key or the
// key has no cell of its own. The callers can therefore use the result as an index without
// checking it.
int slotOf(const string& name) {
  const int index = constIndexOf(name);
  if (index < 0 || constKeyTable()[index].slot < 0) {
    // The reading order below names only keys of the table; a miss is a
    // programming error caught by the tests.
    vsk::fatalError(vsk::format("Internal error: rules key %s has no slot", name), 1, true);
  }
  return constKeyTable()[index].slot;
}


// Puts the file name where the pattern has its "%s" (the pattern is a path,
// never used as a format). The placeholder is the last one: the folder part
// before it is a save name the player chose and may hold "%s" itself.
std::wstring applyPattern(std::wstring_view pattern, std::wstring_view fileName) {
  std::wstring out(pattern);
  const auto at = out.rfind(L"%s");
  // Without a placeholder the pattern serves as a plain prefix: the file name is appended as it is
  // and no separator is put between them.
  if (at == std::wstring::npos) return out.append(fileName);
  out.replace(at, 2, fileName);
  return out;
}

// Says what a list of the wrong length does. For six slots, AtLeast refuses five values and takes
// the first six of seven, while Exactly refuses both. FirstN and UpTo store whatever is there, up
// to six, and readList handles the two alike. A refused list leaves its slots as they were.
enum class ListRule { AtLeast, Exactly, FirstN, UpTo };

// The rules file as the loader reads it: every key the loader asks about is
// noted, so that the keys and sections it never asks about can be named; a
// value that is no number ("5x", "nan", random bytes) is noted and read as
// the default, the value the key has without the file.
class RulesIni : public cIniFile {
 public:
  // Testing for a key counts as asking about it, so optional keys that are only looked for do not
  // turn up as unknown. The loader has to hold the file as a RulesIni for these versions of the
  // methods, and thus the noting, to be used.
  bool hasKey(std::string_view key) {
    asked_.emplace(key);
    return cIniFile::hasKey(key);
  }
  std::string getStringNarrow(std::string_view key, std::string_view def) {
    asked_.emplace(key);
    return cIniFile::getStringNarrow(key, def);
  }
  // Tries the text as a whole integer first, then as a decimal fraction, and falls back to the
  // default with a note. An absent key is no problem and is left to the base class, which gets the
  // same default.
  int getInteger(std::string_view key, int def) {
    asked_.emplace(key);
    if (!cIniFile::hasKey(key)) return cIniFile::getInteger(key, def);
    const std::string text = cIniFile::getStringNarrow(key, "");
    long long v = 0;
    const vsk::NumberFault fault = vsk::readWholeInteger(text, v);
    if (fault == vsk::NumberFault::kNone && v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    // A decimal fraction for an integer key is taken toward zero, as the
    // rules files always read it ("1.5" is 1).
    double d = 0.0;
    // Only text that is no integer gets this second try. The bounds are open and one beyond the
    // int range because the cast cuts the fraction: 2147483647.9 still becomes 2147483647, whereas
    // 2147483648.0 is refused. Without them the cast would be undefined for large values.
    if (fault == vsk::NumberFault::kNotANumber && vsk::readWholeReal(text, d) == vsk::NumberFault::kNone &&
        d > INT_MIN - 1.0 && d < INT_MAX + 1.0)
      return static_cast<int>(d);
    // No fault at this point means the text was a proper integer but did not fit an int, so the
    // message has to name the range instead of describing a fault.
    bad(key, text, fault == vsk::NumberFault::kNone ? "is out of the int range" : vsk::describe(fault), def);
    return def;
  }
  float getFloat(std::string_view key, float def) {
    asked_.emplace(key);
    if (!cIniFile::hasKey(key)) return cIniFile::getFloat(key, def);
    const std::string text = cIniFile::getStringNarrow(key, "");
    double v = 0.0;
    const vsk::NumberFault fault = vsk::readWholeReal(text, v);
    // The check is made after narrowing to float: 1e39 is a finite double but becomes infinite as
    // a float, so it is refused and the default is used.
    if (fault == vsk::NumberFault::kNone && std::isfinite(static_cast<float>(v))) return static_cast<float>(v);
    bad(key, text, fault == vsk::NumberFault::kNone ? "is out of the float range" : vsk::describe(fault), def);
    return def;
  }

  // The problems found: values that are no number, then the entries the
  // loader never asked about (unknown keys, and sections none of whose keys
  // it knows). Call after reading.
  std::vector<std::wstring> problems() const {
    std::vector<std::wstring> out = badValues_;
    // The views point into the strings of asked_, which this const method does not change, so they
    // stay valid for the whole loop.
    std::set<std::string_view> knownSections;
    // The section is the part before the first slash: "Nuke/NukesPerMonth" makes "Nuke" known. A
    // section is known as soon as the loader asked for one of its keys, whether or not the file
    // holds that key.
    for (const std::string& k : asked_) knownSections.insert(std::string_view(k).substr(0, k.find('/')));
    for (const auto& [key, entry] : entries()) {
      if (entry.isSection) {
        if (!knownSections.count(key))
          out.push_back(vsk::format("unknown section [%s]", vsk::quotedField(vsk::fromUtf8(key))));
      } else if (!asked_.count(key)) {
        out.push_back(vsk::format("unknown key %s", vsk::quotedField(vsk::fromUtf8(key))));
      }
    }
    return out;
  }

 private:
  // Serves both int and float defaults; the conversion to double lets one format print either of
  // them.
  template <class T>
  void bad(std::string_view key, const std::string& text, const char* what, T def) {
    badValues_.push_back(vsk::format("%hs %hs: %s; read as %s", std::string(key), what,
                                     vsk::quotedField(vsk::fromUtf8(text)), vsk::format("%g", static_cast<double>(def))));
  }

  // The transparent comparison allows lookups by string_view without building a string. Being a
  // set, it keeps one entry for a key that is asked about several times, as hasKey followed by a
  // getter does.
  std::set<std::string, std::less<>> asked_;
  std::vector<std::wstring> badValues_;
};

// Fills one block from one file. The plain readers write their slot whether or not the key is
// there; the present readers and the lists may leave it alone. An untouched slot then keeps the
// marker in the global mode, which is later reported, or the copied global value in the country
// mode. The class keeps references to both blocks, so they must outlive it.
class Loader {
 public:
  // A null country selects the global mode. The text "(null)" only stands in for the name in log
  // lines.
  Loader(cConsts& block, const cConsts& global, const std::wstring* country)
      : c_(block), g_(global), country_(country != nullptr), name_(country ? *country : L"(null)") {}

  RulesIni ini;
  std::wstring fileName;  // for the messages: "consts.ini" or "consts_<country>.ini"
  // The flag cells are cleared before the lists are read, so the marker cannot show which of them
  // a file filled. This array records it instead, one entry for each source type.
  bool upgradeListRead[7] = {false, false, false, false, false, false, false};

  // A plain key: the table's default in the global mode, the global block's
  // value in the country mode, so that a key a country file lacks keeps it.
  void plainInt(const string& key, int slot, int def) {
    c_.setIntAt(slot, ini.getInteger(key, country_ ? g_.intAt(slot) : def));
  }
  void plainInt(const string& key, int def) { plainInt(key, slotOf(key), def); }
  // The versions that take a slot serve callers that know the cell themselves, as the code for
  // slots 268 and 1217 does; the shorter ones look the slot up and end the process if the table
  // lacks the key.
  void plainFloat(const string& key, int slot, float def) {
    c_.setFloatAt(slot, ini.getFloat(key, country_ ? g_.floatAt(slot) : def));
  }
  void plainFloat(const string& key, float def) { plainFloat(key, slotOf(key), def); }

  // Read as an integer, held as a float. A country file is read with the
  // float rule: the writer writes these values as floats and they must come
  // back unchanged.
  void intAsFloat(const string& key, float def) {
    // In the global file "2.7" is cut to 2 and held as 2.0f, while the same text in a country file
    // stays 2.7f. The default is cut in the same way, so it should be a whole number.
    const int slot = slotOf(key);
    if (country_)
      c_.setFloatAt(slot, ini.getFloat(key, g_.floatAt(slot)));
    else
      c_.setFloatAt(slot, static_cast<float>(ini.getInteger(key, static_cast<int>(def))));
  }
  // Read as a float, held as an integer truncated toward zero (in double
  // precision, so every integer value comes back exactly).
  void floatAsInt(const string& key, int slot, int def) {
    const int fallback = country_ ? g_.intAt(slot) : def;
    // "2.9" stores 2 and "-2.9" stores -2. A float holds every integer only up to 16777216, so
    // going through float here would alter larger values.
    c_.setIntAt(slot, ini.hasKey(key) ? vsk::truncateToInt(vsk::cAtof(ini.getStringNarrow(key, ""))) : fallback);
  }

  void presentInt(const string& key, int slot) {
    // The 0 is not a default for a missing key, which leaves the slot alone; it is what text that
    // is no number is read as.
    if (ini.hasKey(key)) c_.setIntAt(slot, ini.getInteger(key, 0));
  }
  void presentInt(const string& key) { presentInt(key, slotOf(key)); }
  void presentFloat(const string& key, int slot) {
    if (ini.hasKey(key)) c_.setFloatAt(slot, ini.getFloat(key, 0.0f));
  }

  // Lists. `slots` are the slots of the elements in order; `defaultList`
  // applies in the global mode when the file lacks the key.
  template <class T>
  bool readList(const string& key, const std::vector<int>& slots, ListRule rule, const char* defaultList,
                std::vector<T>& values) {
    // Picks the text, checks it, splits it and stores it if the rule accepts its length. The
    // result is true only when values were stored. A country file without the key returns false
    // before any slot is touched, even if a default list is given.
    string text;
    if (ini.hasKey(key))
      text = ini.getStringNarrow(key, "");
    else if (defaultList && !country_)
      text = defaultList;
    else
      return false;
    // Has to come before the parsing: the parsers below take any text and report no error, so a
    // bad element could not be recognised afterwards.
    checkListElements(key, text);
    // Integer lists use mode 0 and float lists mode 1. An element such as "2.5" passes the check
    // above, which accepts any finite number, and is then read by the integer conversion.
    if constexpr (std::is_same_v<T, int>)
      cConsts::parseIntList(values, text, 0);
    else
      cConsts::parseFloatList(values, text, 1);
    const std::size_t n = slots.size();
    switch (rule) {
      case ListRule::AtLeast:
        if (values.size() < n) return false;
        break;
      case ListRule::Exactly:
        if (values.size() != n) return false;
        break;
      case ListRule::FirstN:
      case ListRule::UpTo:
        break;  // a shorter list fills its own elements only
    }
    // Surplus values are dropped and a short list stops early. Eight values for six slots store
    // the first six; three values store three and leave the other slots as they are.
    const std::size_t count = std::min(n, values.size());
    for (std::size_t i = 0; i < count; ++i) {
      if constexpr (std::is_same_v<T, int>)
        c_.setIntAt(slots[i], values[i]);
      else
        c_.setFloatAt(slots[i], values[i]);
    }
    return true;
  }
  // Every element of a list must be a finite number: text such as "x" or
  // "nan" would otherwise become a rule of the game without a word.
  void checkListElements(const string& key, std::string_view text) const {
    // Splits as the list parsers of cConsts do, skipping empty elements, so the number in the
    // message counts the same elements that would be stored. In "10;;x" the bad one is element 2.
    // A bad element ends the process for a country file as well as for the global one.
    std::size_t i = 0;
    int element = 0;
    while (i < text.size()) {
      while (i < text.size() && text[i] == ';') ++i;
      if (i >= text.size()) break;
      std::size_t j = text.find(';', i);
      if (j == std::string_view::npos) j = text.size();
      const std::string_view e = text.substr(i, j - i);
      ++element;
      double d = 0;
      // The finite test is separate because text can parse as a double and still be infinite or
      // NaN. The quoted element is cut to 24 characters to keep the message short.
      if (!vsk::parseDouble(e, d) || !std::isfinite(d))
        vsk::fatalError(vsk::format(L"ERROR: %s line %i: element %i of %hs is \"%hs\", not a finite number", fileName,
                                    ini.lineOf(key), element, key, string(e.substr(0, 24))),
                        1);
      i = j;
    }
  }
  bool intList(const string& key, const std::vector<int>& slots, ListRule rule, const char* def = nullptr) {
    return readList(key, slots, rule, def, ints_);
  }
  bool floatList(const string& key, const std::vector<int>& slots, ListRule rule, const char* def = nullptr) {
    return readList(key, slots, rule, def, floats_);
  }
  // The slots of the key table's elements of an array.
  static std::vector<int> elementSlots(const string& array, int count, int first = 1) {
    // Looks up "array[1]", "array[2]" and so on one by one, so the elements need not lie side by
    // side in the block. A name missing from the key table ends the process through slotOf.
    std::vector<int> s;
    for (int k = first; k < first + count; ++k) s.push_back(slotOf(array + "[" + to_string(k) + "]"));
    return s;
  }
  // For elements known to be consecutive: run(1212, 5) gives 1212 to 1216 without consulting the
  // key table.
  static std::vector<int> run(int firstSlot, int count) {
    std::vector<int> s;
    for (int i = 0; i < count; ++i) s.push_back(firstSlot + i);
    return s;
  }

  // Reads which land types a given type may become. The position in the list is the target type:
  // for type 2, "0;1;0;1" writes flag bytes 14 to 17. Bytes 18 to 20 are not touched and keep 0 in
  // the global mode or the global block's flags in the country mode.
  void upgradeList(int from) {
    const string key = "PossibleUnitUpgrade_Land/UnitType" + to_string(from);
    if (!ini.hasKey(key)) return;
    cConsts::parseIntList(ints_, ini.getStringNarrow(key, ""), 0);
    // A key that is present counts as read even if its list is short or empty, since the flags it
    // does not give have already been set.
    upgradeListRead[from] = true;
    // Type `from` owns seven flag bytes; an eighth value would land in the row of the next type.
    const std::size_t count = std::min<std::size_t>(7, ints_.size());
    for (std::size_t e = 0; e < count; ++e) {
      const int v = ints_[e];
      const int to = static_cast<int>(e);
      std::uint8_t flag = v == 1 ? 1 : 0;
      if (to == from && v == 1) {
        vsk::logFormat(
            "ERROR: invalid value of PossibleUnitUpgrade_Land in const file of '%s', identity upgrade", name_);
        flag = 0;  // a unit type is never upgraded to itself
      } else if (v != 0 && v != 1) {
        // A value other than 0 or 1 is logged and stored as 0, as flag was set above.
        vsk::logFormat(
            "Warning: invalid value of PossibleUnitUpgrade_Land in const file of '%s', non-boolean value %d", name_,
            v);
      }
      c_.setFlagByte(7 * from + to, flag);
    }
  }

  void readAll();

  bool country() const { return country_; }
  const std::wstring& name() const { return name_; }

 private:
  cConsts& c_;
  const cConsts& g_;
  bool country_;
  std::wstring name_;
  // Working buffers shared by the list readers and upgradeList. A later list overwrites them, so
  // nothing may rely on their contents after another read.
  std::vector<int> ints_;
  std::vector<float> floats_;
};

// Asks for the keys in a fixed order and writes their slots. Most steps are independent, but some
// use slots filled earlier or write defaults that a following read replaces. Moving a line
// therefore needs a look at the slots it reads. Keys with a default can be left out of the global
// file; those without one must be there or their slots are reported as unfilled.
void Loader::readAll() {
  static const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
  // Month m goes to slot m + 1, so January is slot 1. A country keeps the global months; because
  // the keys are not asked about in that mode, a country file that gives them gets a warning for
  // unknown keys.
  if (!country_)
    for (int m = 0; m < 12; ++m) plainInt(string("ImpulsesPerMonth/") + kMonths[m], 1 + m, 4);

  plainInt("SupplyFromBombers/MaxValue", 20);
  plainInt("SupplyFromBombers/ChanceOfSupplyForBomberStrengthPoint", 10);
  plainInt("SupplyFromBombers/SupplyPerBomberStrengthPoint", 1);
  plainInt("NavalUnit_DistanceFromPortPenalties/DistanceWithoutPenalty_InRegularFleet", 1);
  plainInt("NavalUnit_DistanceFromPortPenalties/DistanceWithoutPenalty_InRaiderFleet", 2);
  plainFloat("NavalUnit_DistanceFromPortPenalties/DetectingAbilityPenaltyPerSeaZone", 0.1f);
  plainFloat("NavalUnit_DistanceFromPortPenalties/HitChanceInSeaBattlePenaltyPerSeaZone", 0.1f);
  plainFloat("UnitSplitting/FreezeTimeModifierAfterUnitSplit_Land", 0.1f);
  plainFloat("UnitSplitting/CostModifierOfUnitSplit_Land", 0.1f);
  plainFloat("UnitSplitting/CostModifierOfUnitSplit_Air", 0.1f);
  plainFloat("UnitUpgrade/CostModifierOfTypeUpgrade", 0.6f);
  plainInt("NavalUnit_TimeOnSeaPenalties/TurnsWithoutPenalty_InRegularFleet", 10);
  plainInt("NavalUnit_TimeOnSeaPenalties/TurnsWithoutPenalty_InRaiderFleet", 20);
  plainFloat("NavalUnit_TimeOnSeaPenalties/DetectingAbilityPenalty", 0.5f);
  plainFloat("NavalUnit_TimeOnSeaPenalties/HitChanceInSeaBattlePenalty", 0.5f);
  plainInt("AirStrike/MinLandUnitBaseStrengthAfterAirStrike", 20);
  plainInt("Railroads/MaxRepairTimeAfterOwnerChange", 3);
  for (int t = 40; t <= 45; ++t) plainInt("ReduceRaiderLosses/UnitType" + to_string(t), 2);
  // Stops after ten of the eleven names. The last one, Long_range_submarine, is read below from
  // the section ReduceRaiderLosses instead.
  for (int s = 0; s < 10; ++s) plainInt(string("ReduceRaidersLossesSubtypes/") + kLoaderNavalKinds[s], 2);
  plainInt("ReduceRaiderLosses/Long_range_submarine", 2);

  // The elements of this array count from 0, unlike those of the other lists, hence the third
  // argument. There is no default list, so a global file without it leaves five slots unfilled.
  floatList("UnitComposition/KilledPartOnStrengthDecrease",
            elementSlots("UnitComposition/KilledPartOnStrengthDecrease", 5, 0), ListRule::AtLeast);
  intList("Railroads/RepairChanceForWeather", elementSlots("Railroads/RepairChanceForWeather", 3), ListRule::AtLeast);

  {
    // Both arrays run parallel to kLoaderNavalKinds: Fleet_carrier, the third name, gets 12 hit
    // points and a cost modifier of 1.5.
    const int hp[11] = {6, 4, 12, 4, 6, 10, 6, 3, 2, 1, 3};
    const float cost[11] = {0.6f, 0.3f, 1.5f, 0.5f, 0.75f, 0.5f, 0.5f, 1.5f, 0.4f, 0.4f, 2.0f};
    for (int s = 0; s < 11; ++s) {
      plainInt(string("SpecialNavalUnitTypes/HP_") + kLoaderNavalKinds[s], hp[s]);
      plainFloat(string("SpecialNavalUnitTypes/CostMod_") + kLoaderNavalKinds[s], cost[s]);
    }
  }

  for (int t = 0; t <= 6; ++t) {
    const string key = "MovementPointsForLandUnitOnWarfareLevels/UnitType" + to_string(t);
    // The length must be exactly six. A list of five or seven is ignored as a whole, which in the
    // global mode shows up as unfilled slots.
    intList(key, elementSlots(key, 6), ListRule::Exactly);
  }
  // The default is 1.3 times what slot 31 holds at this moment, so the read that fills slot 31 has
  // to stay above this line. With 10 in that slot the default is 13. In the country mode the
  // global value is used instead.
  plainFloat("AiAirUnitsSafeDistance/DistanceFromEnemy", static_cast<float>(1.3 * c_.intAt(31)));
  for (int t = 20; t <= 22; ++t) presentInt("BasicActionPointsForAirUnit/UnitType" + to_string(t));
  for (int t = 0; t <= 6; ++t) {
    const string key = "MaxStrengthOfLandUnitsOnLevels/UnitType" + to_string(t);
    floatList(key, elementSlots(key, 5), ListRule::Exactly);
  }
  for (int t = 20; t <= 22; ++t) presentInt("MaximumStrengthOfAirUnits/UnitType" + to_string(t));
  {
    const char* terrains[8] = {"Plain", "Forest", "Rough", "Swamp", "Hills", "Mountains", "Desert", "Other"};
    for (const char* x : terrains)
      for (int t = 0; t <= 6; ++t) presentInt(string("MovementCostForLandUnitsOn") + x + "/UnitType" + to_string(t));
  }
  for (int t = 0; t <= 6; ++t) presentInt("EnemyZoneOfControlPenalty/UnitType" + to_string(t));
  plainInt("EffectivityBonusForEachWarfareDoctrineLevel/EffectivityBonusPercentage", 20);
  for (const char* side : {"CRTDefenderLossesInLandCombatForDiceRolls", "CRTAttackerLossesInLandCombatForDiceRolls"})
    for (int o = 1; o <= 7; ++o) {
      const string key = string(side) + "/Odds" + to_string(o) + "to1";
      floatList(key, elementSlots(key, 6), ListRule::Exactly);
    }

  // Gives slot 268 a value even when the file lacks the key. The loop below reads the same key
  // again for slot 254, but without a default.
  plainFloat("LandCombatAttackerModifiers/ArmoredCityModifier", 268, 1.0f);
  {
    // The position in this array decides the slot, starting at 244. The repeated name is needed:
    // the single key NoPanzersVsPanzers fills slots 244, 245, 253 and 255. Removing a repeat would
    // shift the names after it to wrong slots.
    const char* names[13] = {"NoPanzersVsPanzers", "NoPanzersVsPanzers", "1DirectionAttack",    "2DirectionAttack",
                             "3DirectionAttack",   "4DirectionAttack",   "5DirectionAttack",    "6DirectionAttack",
                             "RiverPenalty",       "NoPanzersVsPanzers", "ArmoredCityModifier", "NoPanzersVsPanzers",
                             "PercentagePenaltyForEachFortLevel"};
    for (int i = 0; i < 13; ++i) {
      const string key = string("LandCombatAttackerModifiers/") + names[i];
      presentFloat(key, 244 + i);
      // The one key ArmoredCityModifier has two cells, 254 and 268, which are kept equal when the
      // file gives it.
      if (244 + i == 254) presentFloat(key, 268);
    }
  }
  {
    const char* names[10] = {"Fort",  "Plain",    "Forest", "Rough", "Swamp",
                             "Hills", "Mountain", "Desert", "City",  "NearbyDefendersValue"};
    // The defaults are written first and the keys found in the file then replace them: 1.0 for
    // slots 257 to 265 and 0.05 for slot 266. In the country mode this is skipped, since it would
    // wipe out the copied global values.
    if (!country_) {
      for (int i = 0; i < 9; ++i) c_.setFloatAt(257 + i, 1.0f);
      c_.setFloatAt(266, 0.05f);
    }
    for (int i = 0; i < 10; ++i) {
      const string key = string("LandCombatDefenderModifiers/") + names[i];
      presentFloat(key, 257 + i);
      // Logs the value in effect, whether it came from the file or not. For a country these lines
      // are silent, because the log is off while its file is read.
      vsk::logFormat(" %s DEFBUG : %s || %f ", name_, key, c_.floatAt(257 + i));
    }
  }
  {
    const int types[10] = {0, 1, 2, 3, 4, 5, 6, 20, 21, 22};
    for (int l = 1; l <= 5; ++l)
      for (int p = 0; p < 10; ++p) {
        const string key = "UnitComposition/UnitType" + to_string(types[p]) + "_Level" + to_string(l);
        const std::vector<int> slots = elementSlots(key, 5);
        // The read must stay on the left of the condition. With the operands swapped, the
        // short-circuit would skip the lists of the land types 0 to 6. A true result also ensures
        // that the logged slots were just written.
        if (intList(key, slots, ListRule::Exactly) && types[p] >= 20)
          for (int e = 0; e < 5; ++e)
            vsk::logFormat("tokenzing %i %i %i = %i END", types[p] - 20, l - 1, e, c_.intAt(slots[e]));
      }
  }
  plainFloat("AirUnitAttackedByLandUnit/EffectiveStrenghtModifier", 0.2f);
  for (int w = 0; w <= 5; ++w) presentInt("AttackCost/WarfareLevel" + to_string(w));
  // The column number is part of the key with its sign, so the names run from "Column-4" through
  // "Column0" to "Column4".
  for (int col = -4; col <= 4; ++col)
    for (const char* side : {"CRTDefenderLossesInAirCombatForDiceRolls", "CRTAttackerLossesInAirCombatForDiceRolls"}) {
      const string key = string(side) + "/Column" + to_string(col);
      intList(key, elementSlots(key, 6), ListRule::Exactly);
    }
  for (const char* r : {"FightersIntercept", "FightersRebase", "TacticalAttack", "TacticalRebase", "StrategicAttack",
                        "StrategicRebase", "Paradrop"})
    presentInt(string("RangesBasicValue/") + r);
  presentInt("SupplyLevels/MaximumSupply");
  presentInt("SupplyLevels/NoSupplyEffectivityModifierPercentage");
  plainInt("SupplyLevels/LandUnitMaxSupplyAtEnemyTerritory", 10);
  plainInt("SupplyLevels/AirUnitMaxSupplyAtEnemyTerritory", 10);
  // Only the levels 5, 10 and so on up to 50 have keys. recomputeSupplyTable, called after this
  // method, carries them to the levels between.
  for (int nn = 5; nn <= 50; nn += 5)
    for (const char* r : {"EffectivityPenalty", "ActionPointsPenalty", "ColumnShiftDuringAirCombat",
                          "AirStrikeModifier", "MaximumReplacementsForLandUnits", "MaximumReplacementsForAirUnits"})
      presentInt("UnitsPerformanceInRelationsToSupplyAt" + to_string(nn) + "/" + r);
  // No key is consulted: the slot gets 100 in both modes, replacing whatever it held before.
  c_.setIntAt(726, 100);

  {
    const string s = "AirStrikeEffectivenessModifiers/";
    for (const char* t : {"Plain", "Forest", "Rough", "Swamp", "Hills", "Mountain", "Desert", "City"})
      plainInt(s + "DefenderTerrain" + t, 100);
    for (int l = 1; l <= 5; ++l) plainInt(s + "AttackerLevel" + to_string(l), 100);
    plainInt(s + "WeatherClear", 100);
    plainInt(s + "WeatherSnow", 33);
    plainInt(s + "WeatherMud", 50);
    plainInt(s + "PercentagePenaltyForEachFortLevel", 9);
  }
  // FirstN without a default list: a short or missing list does not fail here, but in the global
  // mode the elements it does not give keep the marker and are reported after the load.
  floatList("CRTInAirStrikeForDiceRolls/DefenderLosses", elementSlots("CRTInAirStrikeForDiceRolls/DefenderLosses", 6),
            ListRule::FirstN);
  for (int col = 1; col <= 5; ++col) {
    const string key = "CRTInAirStrikeForDiceRolls/AttackerLossesColumn" + to_string(col);
    intList(key, elementSlots(key, 6), ListRule::FirstN);
  }
  for (int t = 0; t <= 6; ++t) {
    plainInt("StrategicMovementCost/UnitType" + to_string(t), 1);
    plainInt("SeaTransportCost/UnitType" + to_string(t), 5);
    plainInt("AmphibiousInvasionCost/UnitType" + to_string(t), 2);
  }
  plainInt("MovementPointsForNavalUnit/Fleets", 4);
  for (int t = 40; t <= 45; ++t) plainInt("DetectingAbilityOfNavalUnits/UnitType" + to_string(t), 200);
  plainInt("ChanceOfSurpriseAttack/UnitType40", 100);
  plainInt("ChanceOfSurpriseAttack/UnitType43", 75);
  // Slot 857 becomes the largest of the six strengths read below, and at least 1. Strengths of 2,
  // 2, 3, 2, 4 and 2 give 4. It has to restart from 1 because a country's block still holds the
  // global maximum, which would otherwise remain when the country lowers its strengths.
  c_.setIntAt(857, 1);
  for (int t = 40; t <= 45; ++t) {
    const string key = "MaximumStrengthOfNavalUnits/UnitType" + to_string(t);
    plainInt(key, 2);
    if (c_.intAt(slotOf(key)) > c_.intAt(857)) c_.setIntAt(857, c_.intAt(slotOf(key)));
  }
  for (int t = 40; t <= 45; ++t) {
    plainInt("MaximalDamageDealtByNavalUnits/UnitType" + to_string(t), 2);
    plainInt("MinimalDamageDealtByNavalUnits/UnitType" + to_string(t), 1);
  }
  for (int t = 40; t <= 45; ++t) plainFloat("CostOfRepairingOneStrengthPointInNavalUnit/UnitType" + to_string(t), 10);
  intList("AmphibiousInvasion/StrengthLostPercentageForDiceRolls",
          elementSlots("AmphibiousInvasion/StrengthLostPercentageForDiceRolls", 6), ListRule::FirstN);
  for (int t = 0; t <= 6; ++t) {
    plainFloat("CostOfRepairingOneStrengthPointInLandUnit/UnitType" + to_string(t), 5);
    plainFloat("CostOfNewStrengthPointForLandUnit/UnitType" + to_string(t), 5);
  }
  for (int t = 20; t <= 22; ++t) {
    plainFloat("CostOfRepairingOneStrengthPointInAirUnit/UnitType" + to_string(t), 5);
    plainFloat("CostOfNewStrengthPointForAirUnit/UnitType" + to_string(t), 5);
  }
  plainInt("AdditionalCostOfStrengthPointsPerUnitLevel/LandUnits", 5);
  plainInt("AdditionalCostOfStrengthPointsPerUnitLevel/AirUnits", 20);
  plainInt("Commander/EffectivenessBonusForSkill", 3);
  for (int t = 40; t <= 43; ++t) plainFloat("CostOfNavalUnit/UnitType" + to_string(t), 100);
  plainFloat("CostOfOperationalMovementPoints/SMP", 50);
  plainFloat("CostOfOperationalMovementPoints/STP", 20);
  plainFloat("CostOfOperationalMovementPoints/AIP", 50);
  plainFloat("CostOfAdditionalOperationalPoint/SMP", 1);
  plainFloat("CostOfAdditionalOperationalPoint/STP", 0);
  plainFloat("CostOfAdditionalOperationalPoint/AIP", 1);
  {
    // Each name is joined directly to the word after it, as in "Technology/TanksMaxLevel". The
    // slots form three groups of seven, so Tanks, the second name, uses 928, 935 and 942. The name
    // NOT_USED keeps its place so that the later ones stay on their slots.
    const char* areas[7] = {"Infantry", "Tanks", "NOT_USED", "Aircrafts", "Subs", "Naval", "Nuclear"};
    for (int a = 0; a < 7; ++a) {
      const string x = string("Technology/") + areas[a];
      plainInt(x + "ProgressNeeded", 927 + a, 100);
      plainInt(x + "MaxLevel", 934 + a, 5);
      plainFloat(x + "CostOfInvestment", 941 + a, 150);
    }
  }
  {
    const char* targets[3] = {"ForDemoCrasiesAndProallies", "ForProaxisAndProcommies", "ForRegimes"};
    const float defs[3] = {0.1f, 0.6f, 1.5f};
    // The key is made of group and target: "Diplomacy/HasteWarEntryModifierForRegimes" defaults to
    // 1.5. The targets, not the groups, select the default.
    for (const char* g : {"DelayWarEntryModifier", "HasteWarEntryModifier"})
      for (int i = 0; i < 3; ++i) plainFloat(string("Diplomacy/") + g + targets[i], defs[i]);
    for (const char* suffix : {"NumberOfDices", "SidesOfDice", "Add"})
      for (const char* g : {"DelayWarEntry", "HasteWarEntry", "Elections", "OrientationChangeEntryDropdown",
                            "OrientationChangeSocialUnrest", "OrientationNotChangeSocialUnrest"})
        plainFloat(string("Diplomacy/") + g + suffix, 3);
  }
  {
    // The name lists come from const_names.h, and every pairing of attacker and target is read
    // twice, once for the cost and once for the unrest. A name added to them also needs its keys
    // in the key table, or slotOf ends the process.
    const auto& attackers = kWarDeclarationAttackers;
    const auto& targets = kWarDeclarationTargets;
    for (const char* a : attackers)
      for (const char* t : targets) {
        plainInt(string("WarDeclarationCost/") + a + "On" + t, 100);
        plainInt(string("RiseOfSocialUnrestAfterWarDeclaration/") + a + "On" + t, 60);
      }
  }
  {
    const char* names[6] = {"NumberOfDices",          "SidesOfDice", "Add", "SuccessModifierForNonFirm",
                            "SuccessModifierForFirm", "SuccessModifierForDifferent"};
    const float defs[6] = {3, 3, 3, 1, 0.5f, 1.5f};
    for (int i = 0; i < 6; ++i) plainFloat(string("ExertPressure/") + names[i], defs[i]);
  }
  {
    const char* names[11] = {"ModifierForTargetWithFirm",
                             "ModifierForTargetWithNonFirm",
                             "CostModifier",
                             "PoliticalStrenghtInTargetGrowthInCaseOfFail",
                             "PoliticalStrenghtInInitiatorInCaseOfFail",
                             "GrowthOfAlianceEntryInCaseOfFailNumberOfDices",
                             "GrowthOfAlianceEntryInCaseOfFailSidesOfDice",
                             "GrowthOfAlianceEntryInCaseOfFailAdd",
                             "LossOfAlianceEntryInCaseOfFailNumberOfDices",
                             "LossOfAlianceEntryInCaseOfFailSidesOfDice",
                             "LossOfAlianceEntryInCaseOfFailAdd"};
    // Matched with the names by position: CostModifier is the third name and gets 2.5.
    const float defs[11] = {0.6f, 0.8f, 2.5f, 10, 5, 5, 6, 0, 6, 8, 0};
    for (int i = 0; i < 11; ++i) plainFloat(string("CoupDEtat/") + names[i], defs[i]);
  }
  {
    const char* names[7] = {"PPFromOccupiedCity",
                            "PPFromAnnexedCity",
                            "PPDistributedFromAnnexedCity",
                            "WarEconomyGrowthDemocraciesPercentage",
                            "WarEconomyGrowthRegimesPercentage",
                            "SocialUnrestFallTurnPercentage",
                            "MonthlyEconomyGrowthBeyond100Percentage"};
    const float defs[7] = {0.5f, 0.8f, 0.2f, 5, 5, 0.5f, 5};
    for (int i = 0; i < 7; ++i) plainFloat(string("ProductionPointsModifiers/") + names[i], defs[i]);
  }
  {
    // The strengths form the key names and are not stored; only the chances are.
    // AttackerStrength25 defaults to 95 and AttackerStrength200 to 1.
    const int strengths[10] = {25, 50, 60, 70, 80, 90, 100, 125, 150, 200};
    const int defs[10] = {95, 80, 70, 50, 40, 30, 20, 10, 5, 1};
    for (int i = 0; i < 10; ++i) plainInt("ChanceForFailedDisembark/AttackerStrength" + to_string(strengths[i]), defs[i]);
  }
  // The default list replaces a missing key, not missing elements. A global file that gives three
  // values here fills three slots and leaves the other three unfilled.
  intList("Paratroopers/StrengthLostPercentageForDiceRolls",
          elementSlots("Paratroopers/StrengthLostPercentageForDiceRolls", 6), ListRule::FirstN, "5;10;15;25;30;35");
  for (const char* t : {"41", "42"}) {
    const string key = string("ShoreBombardment/StrengthLossesByUnitType") + t + "ForDiceRolls";
    floatList(key, elementSlots(key, 6), ListRule::FirstN);
  }
  plainFloat("ShoreBombardment/EffectivenessReduction", 5);
  // The defaults rise by a quarter from 0.5 for column 1 to 2.0 for column 7.
  for (int n = 1; n <= 7; ++n)
    plainFloat("LandUnitRetreat/AfterBattleRetreatModifierColumn" + to_string(n), 0.5f + 0.25f * (n - 1));
  for (const char* x : {"Water", "Plain", "Forest", "Rough", "Swamp", "Hills", "Mountain", "Desert"})
    plainFloat(string("LandUnitRetreat/") + x + "RetreatModifier", 0.7f);
  for (int t : {0, 1, 2, 3, 4, 5, 6, 20, 21, 22}) plainFloat("ConvoyTransportCost/SupplyUnitType" + to_string(t), 3);
  plainFloat("ConvoyTransportCost/ProductionPoints", 1);
  {
    const char* names[5] = {"BaseChancePercentage", "SmallConvoyModifier", "MediumConvoyModifier",
                            "LargeConvoyModifier", "ModifierForRaider"};
    const float defs[5] = {10, 0.75f, 1, 1.25f, 5};
    for (int i = 0; i < 5; ++i) plainFloat(string("ConvoysInterception/") + names[i], defs[i]);
  }
  for (int t = 40; t <= 45; ++t) {
    plainInt("ConvoysInterception/MinimalDestroyedSTPUnitType" + to_string(t), 0);
    plainInt("ConvoysInterception/MaximalDestroyedSTPUnitType" + to_string(t), 3);
  }
  plainInt("Nuke/PermanentLossOfPPPercentage", 3);
  plainInt("Nuke/IncreaseOfOwnersSocialUnrestPercentage", 20);
  plainInt("Nuke/IncreaseOfAlliesSocialUnrestPercentage", 10);
  plainFloat("Nuke/NukesPerMonth", 1);
  intList("StrategicBombardment/StrengthLostPercentageForDiceRolls",
          elementSlots("StrategicBombardment/StrengthLostPercentageForDiceRolls", 6), ListRule::FirstN,
          "5;10;15;25;30;35");
  intList("StrategicBombardment/BomberModifierOnLevels", elementSlots("StrategicBombardment/BomberModifierOnLevels", 5),
          ListRule::FirstN, "100;125;150;175;200");
  plainInt("Commander/InfluenceRange", 3);
  plainInt("Commander/MaximumEffectivityForIndirect", 60);
  plainInt("NavalBattle/EngagementChance", 30);
  intList("NavalBattle/ChanceForTurns", elementSlots("NavalBattle/ChanceForTurns", 5), ListRule::FirstN,
          "80;75;50;20;5");
  plainInt("Commander/MaximumExperience", 20);
  plainInt("Commander/EffectivenessBonusForEachExpPoint", 1);
  plainInt("Commander/ChanceToGainExpWhenDefending", 30);
  plainInt("Commander/ChanceToGainExpWhenAttacking", 15);
  {
    const char* names[7] = {"CitySiegeBaseValue",   "OddsWeight",            "CommanderInfluenceForEachSkillPoint",
                            "CitySupplyModifier",   "AirSuperiorityWeight",  "MaxAirSuperiorityOdds",
                            "MaxOdds"};
    const float defs[7] = {0.2f, 1, 1, 2, 0.4f, 4, 10};
    for (int i = 0; i < 7; ++i) plainFloat(string("CitySiege/") + names[i], defs[i]);
  }
  for (int t = 20; t <= 22; ++t) {
    plainInt("AirUnitsStrategicMovement/CostUnitType" + to_string(t), 10);
    plainInt("AirUnitsStrategicMovement/MinimumSupplyUnitType" + to_string(t), 0);
  }
  plainInt("Paratroopers/NumberOfTurnsBetweenParadrop", 3);
  intAsFloat("Mulberry/CostOfInstallingMulberry", 300);
  intAsFloat("Mulberry/SupplyGeneratedByMulberry", 20);
  intAsFloat("Mulberry/MulberryStrength", 2);
  intAsFloat("Mulberry/MonthsRunning", 9);
  plainFloat("UpkeepCost/UpkeepPerOneStrengthPoint", 0.05f);
  plainFloat("UpkeepCost/UpkeepCostModifierForArmy", 1217, 8);
  // These slots are given by number: types 0 to 6 use 1218 to 1224, right after the modifier in
  // 1217 and the five army sizes in 1212 to 1216.
  for (int t = 0; t <= 6; ++t) floatAsInt("UpkeepCost/UpkeepValueUnitType" + to_string(t), 1218 + t, 1);
  intList("UpkeepCost/MaximumSupportedSizeOfArmy", run(1212, 5), ListRule::FirstN, "2500;5000;20000;30000;40000");
  plainInt("TurnsWithoustSupplyModifier/NoSupply", 3);
  intAsFloat("Weather/WinterBattleEffectivityDecreaseModifier", 30);
  intAsFloat("Weather/WinterMoveCostModifier", 100);
  intAsFloat("Weather/MudBattleEffectivityDecreaseModifier", 20);
  intAsFloat("Weather/MudMoveCostModifier", 150);
  plainFloat("AiShipRepair/MinStrengthPercentageToRepair", 35);
  plainInt("Trenches/MaximumTrenchBonus", 5);
  plainFloat("Trenches/TrenchBonusMultiplier", 5);
  plainInt("RangesBasicValue/ShipsAirAttack", 5);
  plainInt("NavyParticipatingInInvasion/ProbabilityOfAttackingShipToJoin", 65);
  plainInt("NavyParticipatingInInvasion/ProbabilityOfDefendingShipToJoin", 70);
  plainFloat("AirstrikeConsideredEffective/StrengthAndLevel", 70);
  plainInt("LandUnitRetreat/BasicRetreatChance", 100);
  floatList("ShoreBombardment/EffectivityModifierOnLevels",
            elementSlots("ShoreBombardment/EffectivityModifierOnLevels", 5), ListRule::FirstN);
  floatList("RangesMultiplierOfAirUnits/OnTechnologyLevels",
            elementSlots("RangesMultiplierOfAirUnits/OnTechnologyLevels", 5), ListRule::FirstN);
  plainInt("DiplomaticStrength/AdvantageNeededToTakeOwnershipWhenAtackingFromAlliedTerritory", 30);
  plainFloat("AirSuperiority/SuperiorityNeededToPerformStrategicBombardmentByAI", 2);
  for (int t : {0, 1, 2, 3, 4, 5, 6, 20, 21, 22}) plainInt("UnitsBuildTime/UnitType" + to_string(t), 8);
  for (int t = 40; t <= 43; ++t) plainInt("UnitsBuildTime/UnitType" + to_string(t), 50);
  plainFloat("UnitsBuildTime/UpgradeCostModifier", 2);
  plainFloat("CarrierAirStrike/MinimumHealthPercentage", 30);
  plainInt("CarrierAirStrike/MinimumStrengthToExecuteAttack", 3);
  plainInt("RangesBasicValue/CarriersToLandAttack", 3);
  plainInt("RangesBasicValue/ShoreBombardment", 3);
  // No key is read for this slot here. Writing a fixed value in both modes keeps it from being
  // reported as unfilled.
  c_.setFloatAt(1269, 666.0f);
  plainFloat("AmphibiousInvasion/EffectivenessModifier", 0.1f);
  floatAsInt("AmphibiousInvasion/AttackersAdvantageModifier", slotOf("AmphibiousInvasion/AttackersAdvantageModifier"), 1);
  for (int t = 40; t <= 45; ++t) {
    plainInt("MinimumPortSizeToEnter/UnitType" + to_string(t), 1);
    plainInt("MinimumPortSizeToDeploy/UnitType" + to_string(t), 1);
  }
  plainInt("PortCapacity/ProductionPointsPerOnePortSize", 5);
  plainInt("PortCapacity/SupplyPerOnePortSize", 10);
  {
    const char* names[8] = {"BasicChanceInCurrentSeaZone", "OwnMinimumSizeBonus", "OwnOversizeBonus",
                            "OwnBonusValue",               "OwnCarrierBonus",     "EnemyMinimumSizeBonus",
                            "EnemyOversizeBonus",          "EnemyBonusValue"};
    const int defs[8] = {30, 20, 5, 2, 1, 10, 10, 1};
    for (int i = 0; i < 8; ++i) plainInt(string("DetectingEnemyFleets/") + names[i], defs[i]);
  }
  plainInt("SupplyFromShips/Maximum", 20);
  plainInt("SupplyFromShips/Range", 3);
  for (int t = 40; t <= 45; ++t) {
    plainInt("SupplyFromShipsValue/FriendlyUnitType" + to_string(t), 1);
    plainInt("SupplyFromShipsValue/EnemyUnitType" + to_string(t), 1);
  }
  plainInt("ShipRetreats/RetreatWithStrengthPercentageLowerThan", 30);
  plainInt("ShipRetreats/RetreatWithEnemyAdvantage", 3);
  plainInt("ShipRetreats/RetreatChanceOfSuccess", 15);
  plainInt("Nuke/RangeOfDestruction", 1);
  plainInt("PortStrike/AttackersAirTechLevelMultiplier", 20);
  plainInt("PortStrike/DefendersLandTechLevelMultiplier", 12);
  for (int t = 20; t <= 22; ++t) plainInt("AirUnitsRebase/SupplyToRebaseUnitType" + to_string(t), 15);
  {
    const char* names[10] = {"ChanceToHitVisibleVessel",
                             "ChanceToHitNotVisibleVessel",
                             "HpForEveryOneHp",
                             "StrategicBombersAccuracy",
                             "AvoidingDamageInAirCombatForEachSkillPoint",
                             "DoubleDamageToLandUnitForEachSkillPoint",
                             "HittingShipBonusForEachSkillPoint",
                             "AvoidingDamageInNavalCombatByGroupForEachSkillPoint",
                             "DetectingConvoyBonusForEachSkillPoint",
                             "DetectingEnemyShipsWhenEnterSeaZoneForEachSkillPoint"};
    const int defs[10] = {4, 2, 5, 50, 2, 2, 5, 5, 5, 5};
    for (int i = 0; i < 10; ++i) plainInt(string("PortStrike/") + names[i], defs[i]);
  }
  plainInt("MaximumSupply/AfterNavalInvasionForAICountries", 1);
  plainInt("AdditionalOperationalStageForAI/MaximumDistanceOfCity", 5);
  plainInt("SeaZoneStrike/ChanceForDoubleLosses", 40);
  // Two separate keys whose names differ only in the ending: this one is an integer in slot 1318,
  // and the one without "Ship" is a float whose slot comes from the table.
  plainInt("SeaZoneStrike/ChanceForDestroyingShip", 1318, 10);
  plainFloat("SeaZoneStrike/ChanceForDestroying", 20);
  for (int col = 1; col <= 5; ++col) {
    const string key = "CRTInAirStrikeForDiceRolls/DefenderEffectivenessLossesColumn" + to_string(col);
    intList(key, elementSlots(key, 6), ListRule::FirstN);
  }
  {
    // The presets are the global file's defaults; a country file that says
    // nothing keeps the global values.
    const int small[5] = {0, 10, 20, 40, 80};
    const int large[5] = {0, 5, 10, 20, 40};
    // Written as single elements and not passed as a default list, so that a short list keeps the
    // rest: "5;15" gives 5, 15, 20, 40 and 80.
    if (!country_)
      for (int i = 0; i < 5; ++i) c_.setIntAt(781 + i, small[i]);
    intList("CRTInAirStrikeForDiceRolls/DefenderLossesLevelModSmall", run(781, 5), ListRule::UpTo);
    if (!country_)
      for (int i = 0; i < 5; ++i) c_.setIntAt(786 + i, large[i]);
    intList("CRTInAirStrikeForDiceRolls/DefenderLossesLevelModLarge", run(786, 5), ListRule::UpTo);
  }
  // Has to come before the upgrade lists, because a list with fewer than seven values leaves its
  // remaining flags as they are, and those bytes would otherwise still hold parts of the marker.
  if (!country_)
    for (int s = cConsts::kUpgradeFlagSlot; s <= cConsts::kUpgradeFlagLastSlot; ++s) c_.setBitsAt(s, 0);
  for (int from = 0; from <= 6; ++from) upgradeList(from);
  presentInt("CRTInAirStrikeForDiceRolls/FortsOrDigModifier", 780);
  plainFloat("RailroadSupply/SupplyPartWithNoRailroadLandConnectionWithMSS", 0.5f);
  for (const char* n : {"Land_PointsForCombat", "Air_PointsForAirCombat", "Air_PointsForAirStrike",
                        "Air_PointsForStratBombing", "Sea_PointsForSeaBattle", "Sea_PointsForAirStrike",
                        "Air_PointsForInterception", "ExpCostForOneReinforcementPoint_Land",
                        "ExpCostForOneReinforcementPoint_Air", "ExpCostForOneReinforcementPoint_Sea"})
    plainFloat(string("UnitExperience/") + n, 1);
}

// Switches the diagnostic log off for the life of the guard, on again after.
class LogOff {
 public:
  LogOff() { consoleLog().setEnabled(false); }
  // Switches the log on whatever its state was before the guard, so a guard inside another one
  // would end the silence early.
  ~LogOff() { consoleLog().setEnabled(true); }
  // A copy would switch the log on again when it is destroyed, while the first guard is still
  // meant to hold.
  LogOff(const LogOff&) = delete;
  LogOff& operator=(const LogOff&) = delete;
};

}  // namespace

// Finds and opens the file, sets the presets, reads the keys, derives the supply table and then
// checks the result. In the country mode the block must already be a copy of `global`, because
// absent optional keys leave their slots untouched. Each early return comes before the first write
// to the slots.
bool cConsts::loadWithReport(std::wstring_view pathPattern, const std::wstring* countryName, const cConsts& global,
                             LoadReport& report) {
  // Starts from an empty report, so one that is used again carries nothing over from an earlier
  // load.
  report = LoadReport{};
  const bool country = countryName != nullptr;
  std::wstring fileName;
  // Held by pointer so that the silence can end before the function does, in time for the
  // warnings. On the early returns the destructor switches the log back on.
  std::unique_ptr<LogOff> logOff;
  if (country) {
    // The name becomes part of a path, so it is checked before the path is built. A refused name
    // returns false with both `opened` and `unreadable` clear, which load passes on without ending
    // the process.
    if (!vsk::checkSafeName(*countryName, "country name")) return false;
    fileName = applyPattern(pathPattern, L"consts_" + *countryName + L".ini");
    logOff = std::make_unique<LogOff>();
    // Most countries have no file of their own: trying it is no error and
    // says nothing, whatever sink the log lines go to.
    std::error_code ec;
    // The status is that of the entry itself, not of a link's target. A link that leads nowhere
    // therefore counts as present and is reported as unreadable, instead of passing for a country
    // without a file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(vsk::fsPath(fileName), ec))) return false;
  } else {
    fileName = applyPattern(pathPattern, L"consts.ini");
  }

  Loader loader(*this, global, countryName);
  loader.fileName = vsk::escapedText(country ? L"consts_" + *countryName + L".ini" : L"consts.ini");
  if (!loader.ini.load(fileName)) {
    if (!country) vsk::logLine(L"ERROR unable to open consts.ini");
    // For a country, the check above has already found something at this path, so a failure here
    // means that it cannot be read and not that it is absent.
    report.unreadable = country;
    if (country) report.why = vsk::whyUnreadable(vsk::fsPath(fileName));
    return false;
  }
  report.opened = true;
  loader.ini.setAutoCreate(false);

  if (!country) {
    // Slots 408 to 417 are the penalties that seed row 0 of the supply table, and 418 to 468 are
    // that row. A penalty missing from the global file thus counts as 0 and is not reported as
    // unfilled.
    for (int s = 408; s <= 468; ++s) setIntAt(s, 0);
    // Rows 4 and 5, slots 622 to 723, start at 100. Rows 1 to 3 get no such preset, so a point
    // missing there keeps the marker, which recomputeSupplyTable also copies to the four levels
    // below it.
    for (int s = supplySlot(4, 0); s <= supplySlot(5, 50); ++s) setIntAt(s, 100);
  }

  loader.readAll();

  loader.ini.setLogAccesses(false);
  // recomputeSupplyTable stops at level 1, so column 0 of these rows has to be set by hand. No key
  // sets them here, and a country gets the same three values.
  setIntAt(supplySlot(1, 0), 100);
  setIntAt(supplySlot(2, 0), -4);
  setIntAt(supplySlot(3, 0), 50);
  // Has to follow readAll, which brings in the keyed points. For a country it rebuilds the copied
  // table, so that its own points also reach the levels between.
  recomputeSupplyTable();

  // Slots 1653 to 1656 lie above kLastLoadedSlot and are not part of the search for unfilled
  // slots; their defaults cover a missing key. They must be read before problems() is called, or
  // their keys would be listed as unknown, and before the comparison that sets `modified`.
  loader.plainInt("Interception/AirFighterInterceptionThreshold", 1653, 5);
  loader.plainInt("AmphibiousInvasion/AmphibiousAssaultAfterMovement", 1654, 1);
  loader.plainInt("LandCombatAttackerModifiers/PercentageOverrunLossesForAttackers", 1655, 2);
  loader.plainInt("UnitConstraints/MaxUnitEffectiveness", 1656, -1);

  // What the file holds that the loader cannot use, named after the log is
  // back on (a country file is read with the log off).
  logOff.reset();
  const std::vector<std::wstring> problems = loader.ini.problems();
  // Limits what a badly damaged file can write to the log: with 25 problems, 20 are shown and the
  // last line says that 5 more are not.
  constexpr std::size_t kShownProblems = 20;
  for (std::size_t i = 0; i < problems.size() && i < kShownProblems; ++i)
    vsk::logLine(L"WARNING: " + loader.fileName + L": " + problems[i]);
  if (problems.size() > kShownProblems)
    vsk::logFormat("WARNING: %s: %i more such lines not shown", loader.fileName,
                             static_cast<int>(problems.size() - kShownProblems));

  if (country) {
    // Decided by comparing values, not by the presence of keys: a country file that only repeats
    // the global rules leaves the flag clear. A global load does not touch the flag.
    modified = !sameNamedValues(global);
  } else {
    for (int m = 1; m <= 12; ++m)
      if (intAt(m) < 1 || intAt(m) > 30) report.badImpulseMonths.push_back(m);
  }

  const auto& slotTable = constSlotTable();
  for (int s = 0; s <= kLastLoadedSlot; ++s) {
    bool unfilled = bitsAt(s) == kMarker;
    std::string name = slotTable[s].name;
    // The flag cells were cleared, so they are judged by the lists that were read. For a country
    // the lists are optional and the cells only have to be free of the marker.
    if (!country && s >= kUpgradeFlagSlot && s <= kUpgradeFlagLastSlot) {
      unfilled = false;
      // A cell covers four flag bytes and b / 7 is the source type of a byte, so a cell can belong
      // to two types: slot 1332 holds bytes 4 to 7, of types 0 and 1. If the list of type 1 is
      // missing, slots 1332 to 1334 are reported. The limit of 49 leaves out the unused bytes of
      // the last cell.
      for (int b = 4 * (s - kUpgradeFlagSlot); b < 4 * (s - kUpgradeFlagSlot) + 4 && b < 49; ++b)
        if (!loader.upgradeListRead[b / 7]) {
          unfilled = true;
          name = "PossibleUnitUpgrade_Land/UnitType" + std::to_string(b / 7);
          break;
        }
    }
    if (!unfilled) continue;
    report.unfilledSlots.push_back(s);
    vsk::logFormat("ERROR: Uninitialized constant of %s on offset %d", name, s);
  }
  // True only says that the file was read. Unfilled slots and bad months are left in the report
  // for the caller to judge.
  return true;
}

// Turns the report into the outcome the game needs. A country without a file, or with a refused
// name, gives false and goes on; a global load either succeeds in full or ends the process.
bool cConsts::load(std::wstring_view pathPattern, const std::wstring* countryName, const cConsts& global) {
  LoadReport report;
  const bool ok = loadWithReport(pathPattern, countryName, global, report);
  // A country's own rules that are there but cannot be read end the load: the
  // country would play by the general rules, and its next save lose its own.
  if (countryName && report.unreadable)
    vsk::fatalError(vsk::format("ERROR: consts_%s.ini cannot be read (%s): the rules of %s would be lost",
                                vsk::escapedText(*countryName),
                                report.why.empty() ? std::wstring(L"unreadable") : report.why,
                                vsk::escapedText(*countryName)));
  // A country returns before the checks below, so unfilled slots in its block are logged by
  // loadWithReport but do not end the process.
  if (countryName) return ok;
  if (!ok) vsk::fatalError(L"ERROR: the game rules cannot be loaded without consts.ini");
  // Logs all the bad months before ending, so that they can be corrected in one go. This check
  // comes first, so the count of unfilled rules is given only when the months are in range.
  for (int m : report.badImpulseMonths)
    vsk::logFormat("ERROR: ImpulsesPerMonth of month %d is %d, outside 1 to 30", m, intAt(m));
  if (!report.badImpulseMonths.empty())
    vsk::fatalError(L"ERROR: consts.ini gives impulses per month outside 1 to 30");
  if (!report.unfilledSlots.empty())
    vsk::fatalError(vsk::format("ERROR: consts.ini leaves %d rules unfilled", report.unfilledSlots.size()));
  return true;
}
