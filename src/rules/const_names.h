#pragma once
// The key table of the rules block: 1402 names, each with its type and slot.
// A key's index is its position in the table. Array elements are written as
// the array's key with the element number in brackets ("...Rolls[1]").
#include <string>
#include <string_view>
#include <vector>

constexpr int kConstNameCount = 1402;

struct sConstKeyInfo {
  std::string name;
  int type = 0;       // 0 integer, 1 float
  int slot = -1;      // four-byte slot; -1 for the placeholders and the upgrade flags
  int flagByte = -1;  // 0..48 for the land-upgrade flags
  bool hasEntry() const { return slot >= 0 || flagByte >= 0; }
};

// The table, built on first use and never changed afterwards.
const std::vector<sConstKeyInfo>& constKeyTable();
inline const std::string& constName(int index) { return constKeyTable()[index].name; }

// The parts of the war-declaration keys ("<attacker>On<target>"), in slot order.
extern const char* const kWarDeclarationAttackers[9];
extern const char* const kWarDeclarationTargets[6];

// Index of a name (the last index for a name that stands several times), or -1.
int constIndexOf(std::string_view name);
// Whether the name is a key of the table that holds a value: what the
// rules effects may set or change.
bool isSettableConstName(std::string_view name);

// What fills each slot 0..1656: a key of the table, a rules-file key outside
// the table, a fixed value or a derived cell. Used by the final check of the
// loader to name the slots it reports and by the tools.
enum class eSlotSource { None, Key, FileKey, Fixed, Derived, UpgradeFlags };
struct sSlotInfo {
  eSlotSource source = eSlotSource::None;
  std::string name;  // key name, file key name, or a description
};
const std::vector<sSlotInfo>& constSlotTable();

// Rules-file keys outside the key table whose values a country file can set:
// the slots they fill (a list fills one slot per element; a scalar may fill
// several slots with one value).
struct sFileKeyInfo {
  std::string key;
  int type = 0;  // 0 integer, 1 float
  bool isList = false;
  std::vector<int> slots;
};
const std::vector<sFileKeyInfo>& constFileKeys();
