/*
 * Gives access to the cells of a rules block by key name and by slot, and derives the supply table
 * from its keyed points. A name goes through constIndexOf and the key table to a reference into
 * the block's own storage, which setFromText writes and joinArrayValues prints. The key's type
 * decides whether a cell's four bytes are taken as an integer or a float, so reader and writer
 * must agree on it. The comparison functions walk the same tables to tell whether two blocks
 * differ.
 */
#include "rules/consts.h"

#include <cmath>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "rules/const_names.h"

std::int32_t cConstCellRef::getInt() const {
  if (isByte_) return *static_cast<const std::uint8_t*>(where_);
  std::int32_t v;
  std::memcpy(&v, where_, 4);
  return v;
}

// A cell's bits are reinterpreted, not converted: a cell written by setInt(1) does not read back
// as 1.0f. Callers choose the accessor by the key's type.
float cConstCellRef::getFloat() const {
  if (isByte_) return static_cast<float>(*static_cast<const std::uint8_t*>(where_));
  float v;
  std::memcpy(&v, where_, 4);
  return v;
}

void cConstCellRef::setInt(std::int32_t v) const {
  // A flag holds 0 or 1: 1 exactly when the value is 1, as the rules files read it.
  if (isByte_)
    *static_cast<std::uint8_t*>(where_) = v == 1 ? 1 : 0;
  else
    std::memcpy(where_, &v, 4);
}

// Follows the flag rule of setInt: 1.0f stores 1, while 2.0f or 0.5f stores 0.
void cConstCellRef::setFloat(float v) const {
  if (isByte_)
    *static_cast<std::uint8_t*>(where_) = v == 1.0f ? 1 : 0;
  else
    std::memcpy(where_, &v, 4);
}

cConsts::cConsts() {
  // The marker lets the loader find slots that no value reached; the slots set to 0 below are
  // outside that search or need no key.
  for (int s = 1; s <= kLastLoadedSlot; ++s) cells_[s] = kMarker;
  cells_[0] = 0;
  cells_[1652] = 0;
  for (int s = 1653; s < kSlotCount; ++s) cells_[s] = 0;
}

void cConsts::recomputeSupplyTable() {
  int source = 50;
  for (int s = 50; s >= 1; --s) {
    // At a multiple of five, row 0 is seeded from slots 408 to 417 and this column becomes the
    // source for the four levels below it, so 49 to 46 repeat level 50. Reseeding keeps repeated
    // calls from compounding.
    if (s % 5 == 0) {
      setIntAt(supplySlot(0, s), intAt(407 + s / 5));
      source = s;
    }
    for (int r = 0; r < kSupplyRows; ++r) setIntAt(supplySlot(r, s), intAt(supplySlot(r, source)));
  }
  // In 64 bits and clamped, so that absurd penalties from a file cannot overflow.
  long long running = 100;
  // Turns row 0 from penalties per level into what is left of 100. With 0 at level 50 and 2 at
  // level 45, levels 50 to 46 hold 100, 45 holds 98 and 41 holds 90.
  for (int s = 50; s >= 1; --s) {
    running -= intAt(supplySlot(0, s));
    if (running < INT32_MIN) running = INT32_MIN;
    if (running > INT32_MAX) running = INT32_MAX;
    setIntAt(supplySlot(0, s), static_cast<std::int32_t>(running));
  }
}

std::unique_ptr<sConstRef> cConsts::find(std::string_view name) {
  const int index = constIndexOf(name);
  const sConstKeyInfo* info = index >= 0 ? &constKeyTable()[index] : nullptr;
  if (!info || !info->hasEntry()) {
    vsk::logFormat("WARNING: unable to find const parameter \"%s\"", name);
    return nullptr;
  }
  auto ref = std::make_unique<sConstRef>();
  ref->index = index;
  ref->type = info->type;
  if (info->flagByte >= 0)
    ref->slot = cConstCellRef(reinterpret_cast<std::uint8_t*>(cells_.data()) + 4 * kUpgradeFlagSlot + info->flagByte,
                              true);
  else
    ref->slot = cConstCellRef(&cells_[info->slot], false);
  return ref;
}

void cConsts::setFromText(std::string_view name, std::string_view text) {
  std::unique_ptr<sConstRef> ref = find(name);
  if (!ref) {
    vsk::logFormat("WARNING: unable to find const parameter \"%s\"", name);
    return;
  }
  if (ref->type == kInt)
    ref->slot.setInt(vsk::cAtoi(text));
  else
    ref->slot.setFloat(static_cast<float>(vsk::cAtof(text)));
  modified = true;
  // Rebuilds the table at once, since a changed cell alone does not reach the levels derived from
  // it.
  if (ref->index >= 389 && ref->index <= 448) recomputeSupplyTable();
}

namespace {
void appendValue(std::string& out, const sConstRef& ref) {
  if (ref.type == cConsts::kInt)
    out += vsk::formatInt(ref.slot.getInt());
  else
    out += vsk::formatFloat(ref.slot.getFloat());
}
}  // namespace

std::string cConsts::joinArrayValues(std::string_view arrayName, int* elementCount) {
  const int first = arrayName == "UnitComposition/KilledPartOnStrengthDecrease" ? 0 : 1;
  std::string out;
  int count = 0;
  std::string base(arrayName);
  // Stops at the first index without an entry, so an unknown array gives an empty string and a
  // count of 0.
  for (int k = first;; ++k) {
    const int index = constIndexOf(base + "[" + std::to_string(k) + "]");
    if (index < 0 || !constKeyTable()[index].hasEntry()) break;
    std::unique_ptr<sConstRef> ref = find(constKeyTable()[index].name);
    if (count > 0) out += ';';
    appendValue(out, *ref);
    ++count;
  }
  if (elementCount) *elementCount = count;
  return out;
}

namespace {
// Empty elements are skipped and take no position: ";5;;10;" yields 5 and 10.
template <class Fn>
void forEachListElement(std::string_view text, Fn fn) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ';') ++i;
    if (i >= text.size()) break;
    std::size_t j = text.find(';', i);
    if (j == std::string_view::npos) j = text.size();
    fn(text.substr(i, j - i));
    i = j;
  }
}

}  // namespace

void cConsts::parseIntList(std::vector<int>& out, std::string_view text, int mode) {
  out.clear();
  if (mode != 0 && mode != 1) return;
  forEachListElement(text, [&](std::string_view e) {
    out.push_back(mode == 0 ? vsk::cAtoi(e) : vsk::truncateToInt(vsk::cAtof(e)));
  });
}

void cConsts::parseFloatList(std::vector<float>& out, std::string_view text, int mode) {
  out.clear();
  if (mode != 0 && mode != 1) return;
  forEachListElement(text, [&](std::string_view e) {
    out.push_back(mode == 0 ? static_cast<float>(vsk::cAtoi(e)) : static_cast<float>(vsk::cAtof(e)));
  });
}

bool cConsts::keyDiffers(int index, const cConsts& other) const {
  const sConstKeyInfo& k = constKeyTable()[index];
  if (k.flagByte >= 0) return flagByte(k.flagByte) != other.flagByte(k.flagByte);
  if (k.slot < 0) return false;
  if (k.type == kInt) return intAt(k.slot) != other.intAt(k.slot);
  // Comparing values rather than bits makes 0.0 and -0.0 equal here, though sameSlots tells them
  // apart.
  return !(floatAt(k.slot) == other.floatAt(k.slot));
}

bool cConsts::fileKeyDiffers(const sFileKeyInfo& key, const cConsts& other) const {
  for (int s : key.slots) {
    if (key.type == kInt ? intAt(s) != other.intAt(s) : !(floatAt(s) == other.floatAt(s))) return true;
  }
  return false;
}

bool cConsts::sameNamedValues(const cConsts& other) const {
  for (int i = 0; i < kConstNameCount; ++i)
    if (keyDiffers(i, other)) return false;
  for (const sFileKeyInfo& k : constFileKeys())
    if (fileKeyDiffers(k, other)) return false;
  return true;
}
