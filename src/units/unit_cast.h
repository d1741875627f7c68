#pragma once
// Checked downcasts of a unit whose class the caller knows from its list or
// its kind (land and air units are cJednostka, ships are not). A null unit
// gives null. A unit of another class is a programming error: debug builds
// log it and abort at the cast; release builds cast without the check.
#include <cstdlib>

#include "core/fatal.h"
#include "units/unit.h"

namespace unit_cast {

template <class To, class From>
To* checked(From* u) {
#ifndef NDEBUG
  if (u && !dynamic_cast<To*>(u)) {
    vsk::logLine(L"ERROR: a unit cast to a class it does not have");
    std::abort();
  }
#endif
  return static_cast<To*>(u);
}

}  // namespace unit_cast

// A land or air unit.
inline cJednostka* asLandOrAir(cUnit* u) { return unit_cast::checked<cJednostka>(u); }
inline const cJednostka* asLandOrAir(const cUnit* u) { return unit_cast::checked<const cJednostka>(u); }
inline cJednostkaLadowa* asLand(cUnit* u) { return unit_cast::checked<cJednostkaLadowa>(u); }
inline const cJednostkaLadowa* asLand(const cUnit* u) { return unit_cast::checked<const cJednostkaLadowa>(u); }
inline cJednostkaLotnicza* asAir(cUnit* u) { return unit_cast::checked<cJednostkaLotnicza>(u); }
inline const cJednostkaLotnicza* asAir(const cUnit* u) { return unit_cast::checked<const cJednostkaLotnicza>(u); }
inline cJednostkaMorska* asNaval(cUnit* u) { return unit_cast::checked<cJednostkaMorska>(u); }
inline const cJednostkaMorska* asNaval(const cUnit* u) { return unit_cast::checked<const cJednostkaMorska>(u); }
