#pragma once
// The slot of a rule named by its key, for code that resolves the rules it
// reads once, by name, through the key table. An unknown name is an internal
// error (fatal).
#include "core/fatal.h"
#include "core/format.h"
#include "rules/const_names.h"

inline int ruleSlot(const char* name) {
  const int index = constIndexOf(name);
  const int slot = index >= 0 ? constKeyTable()[static_cast<std::size_t>(index)].slot : -1;
  if (slot < 0) vsk::fatalError(vsk::format("Internal error: unknown rule %hs", name), 1);
  return slot;
}
