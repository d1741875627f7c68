#pragma once
// The men and equipment of a unit, and the losses kept per country pair.
#include <string>
#include <vector>

struct sComposition {
  int soldiers = 0;
  int tanks = 0;
  int artillery = 0;
  int armouredVehicles = 0;
  int planes = 0;

  // Element-wise sum.
  static sComposition plus(const sComposition& a, const sComposition& b) {
    return {a.soldiers + b.soldiers, a.tanks + b.tanks, a.artillery + b.artillery,
            a.armouredVehicles + b.armouredVehicles, a.planes + b.planes};
  }
  void clear() { *this = sComposition{}; }
  bool isEmpty() const { return *this == sComposition{}; }
  // out = this + other, count by count.
  void plus(sComposition& out, const sComposition& other) const { out = plus(*this, other); }
  // out = other - this, count by count.
  void minus(sComposition& out, const sComposition& other) const {
    out = {other.soldiers - soldiers, other.tanks - tanks, other.artillery - artillery,
           other.armouredVehicles - armouredVehicles, other.planes - planes};
  }
  bool operator==(const sComposition&) const = default;
};

// One line per count that is not 0 (every count with `showZeros`): the
// translated label and the count; a line break after each but the planes.
std::wstring formatComposition(const sComposition& c, bool showZeros);
// Appends "label;count" for each count that is not 0 (or every count).
void formatCompositionCsv(const sComposition& c, std::vector<std::wstring>& out, bool showZeros);
