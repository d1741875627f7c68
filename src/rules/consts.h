#pragma once
// The game-rules block: every numeric rule a scenario can tune, in one flat
// record of fixed slots. The game object holds one global block; every country
// holds its own copy, overlaid with the country's "consts_%s.ini".
//
// Rules are read by slot number (intAt/floatAt), which costs one load from a
// fixed position. Names reach a value only through cConsts::find.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sFileKeyInfo;

// A reference to one value of a block: a four-byte cell, or one of the
// one-byte land-upgrade flags. Reading a flag yields 0 or 1 as an integer.
class cConstCellRef {
 public:
  cConstCellRef() = default;
  cConstCellRef(void* where, bool isByte) : where_(where), isByte_(isByte) {}

  std::int32_t getInt() const;
  float getFloat() const;
  void setInt(std::int32_t v) const;
  void setFloat(float v) const;
  bool isFlag() const { return isByte_; }
  const void* address() const { return where_; }

 private:
  void* where_ = nullptr;
  bool isByte_ = false;
};

// Result of a lookup by name: the key's index, its type (0 integer, 1 float)
// and the storage of the value in the block that was searched.
struct sConstRef {
  int index = -1;
  int type = 0;
  cConstCellRef slot;
};

class cConsts {
 public:
  static constexpr int kSlotCount = 1657;
  static constexpr int kLastLoadedSlot = 1651;
  static constexpr std::uint32_t kMarker = 0x0BADF00Du;
  // Supply-performance table: six rows of 51 columns (supply level 0..50).
  static constexpr int kSupplyTableSlot = 418;
  static constexpr int kSupplyRows = 6;
  static constexpr int kSupplyColumns = 51;
  // The 49 one-byte land-upgrade flags start at this slot's first byte.
  static constexpr int kUpgradeFlagSlot = 1331;
  static constexpr int kUpgradeFlagLastSlot = 1343;

  enum : int { kInt = 0, kFloat = 1 };

  cConsts();

  bool modified = false;

  // Direct access by slot number, as the key list gives the type.
  std::int32_t intAt(int slot) const {
    std::int32_t v;
    std::memcpy(&v, &cells_[slot], 4);
    return v;
  }
  float floatAt(int slot) const {
    float v;
    std::memcpy(&v, &cells_[slot], 4);
    return v;
  }
  void setIntAt(int slot, std::int32_t v) { std::memcpy(&cells_[slot], &v, 4); }
  void setFloatAt(int slot, float v) { std::memcpy(&cells_[slot], &v, 4); }
  std::uint32_t bitsAt(int slot) const { return cells_[slot]; }
  void setBitsAt(int slot, std::uint32_t bits) { cells_[slot] = bits; }

  // Supply-performance table, row 0..5 and supply level 0..50.
  // A level outside 0..50 (from a unit file) reads the nearest column.
  int supplyPerformance(int row, int level) const {
    level = level < 0 ? 0 : level >= kSupplyColumns ? kSupplyColumns - 1 : level;
    return intAt(kSupplyTableSlot + kSupplyColumns * row + level);
  }
  static constexpr int supplySlot(int row, int level) { return kSupplyTableSlot + kSupplyColumns * row + level; }

  // Land-upgrade flag: may land type `from` (0..6) be upgraded to land type `to` (0..6)?
  bool canUpgradeLand(int from, int to) const { return flagByte(7 * from + to) != 0; }
  std::uint8_t flagByte(int byteIndex) const {
    return reinterpret_cast<const std::uint8_t*>(cells_.data())[4 * kUpgradeFlagSlot + byteIndex];
  }
  void setFlagByte(int byteIndex, std::uint8_t v) {
    reinterpret_cast<std::uint8_t*>(cells_.data())[4 * kUpgradeFlagSlot + byteIndex] = v;
  }

  // Derives the supply-performance table from its keyed points.
  void recomputeSupplyTable();

  // Lookup by full key name ("Technology/TanksMaxLevel", "UnitComposition/UnitType0_Level1[3]").
  // Logs a warning and returns null for an unknown name.
  std::unique_ptr<sConstRef> find(std::string_view name);
  // Sets a value from its text by the key's type and marks the block modified.
  void setFromText(std::string_view name, std::string_view text);

  // The element list of one array of the key table, joined by ';'.
  std::string joinArrayValues(std::string_view arrayName, int* elementCount = nullptr);

  // Splits a ';'-separated list (mode 0 decimal-prefix, 1 floating point).
  static void parseIntList(std::vector<int>& out, std::string_view text, int mode);
  static void parseFloatList(std::vector<float>& out, std::string_view text, int mode);

  // Loads this block. Global mode (countryName null): reads "consts.ini"
  // through pathPattern (one "%s" where the file name goes); a missing file,
  // bad impulses per month or unfilled slots end the process with a data
  // error. Country mode: reads "consts_<name>.ini" over a block that holds a
  // copy of `global`; false when the file cannot be opened or the name is
  // unsafe (the block is then unchanged).
  bool load(std::wstring_view pathPattern, const std::wstring* countryName, const cConsts& global);

  // What one load did, for the loader itself and for the developer tool.
  struct LoadReport {
    bool opened = false;
    // A country's file is there but cannot be read (too large, a folder or
    // a FIFO in its place); `why` says so.
    bool unreadable = false;
    std::wstring why;
    std::vector<int> unfilledSlots;   // slots 1..1651 that no value reached
    std::vector<int> badImpulseMonths;  // months (1..12) whose impulses lie outside 1..30
  };
  // The load without the fatal ends of the global mode: fills `report`.
  bool loadWithReport(std::wstring_view pathPattern, const std::wstring* countryName, const cConsts& global,
                      LoadReport& report);

  // Writes the values that differ from `global` into "<folder>\consts_<name>.ini".
  // kNothingToWrite when the flag is clear, nothing differs or no name was
  // given (no file is made); kFailed when the name is unsafe or the file
  // cannot be written (logged, naming the file).
  enum class FileWrite { kWritten, kNothingToWrite, kFailed };
  FileWrite saveCountryFile(std::wstring_view folder, const std::wstring* countryName, const cConsts& global);

  // Whether every value a country file can set (the keys of the key table
  // and the rules-file keys outside it) is equal in both blocks: integers
  // equal, floats comparing equal, so a NaN always differs.
  bool sameNamedValues(const cConsts& other) const;
  // Whether the value of key `index` of the key table differs between the blocks.
  bool keyDiffers(int index, const cConsts& other) const;
  bool fileKeyDiffers(const sFileKeyInfo& key, const cConsts& other) const;

  // Whole-record comparison of the slots (for tests and tools).
  bool sameSlots(const cConsts& other) const { return cells_ == other.cells_; }

 private:
  std::array<std::uint32_t, kSlotCount> cells_{};
};
