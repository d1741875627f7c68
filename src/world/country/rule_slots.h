#pragma once
// The slot of a rule found by its key name, for code that resolves its rules
// once instead of writing slot numbers by hand.
#include <string>

#include "core/fatal.h"
#include "rules/const_names.h"

// A key of the key table, else a rules-file key outside it (its first slot).
// An unknown name is a programming error.
inline int ruleSlotByName(const std::string& name) {
  const int index = constIndexOf(name);
  if (index >= 0) {
    const int slot = constKeyTable()[static_cast<std::size_t>(index)].slot;
    if (slot >= 0) return slot;
  }
  for (const sFileKeyInfo& key : constFileKeys())
    if (key.key == name && !key.slots.empty()) return key.slots.front();
  vsk::fatalError(L"Internal error: unknown rule " + std::wstring(name.begin(), name.end()), 1);
}
