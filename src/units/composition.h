#pragma once
// The men and equipment of a unit, and the losses kept per country pair.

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
  bool operator==(const sComposition&) const = default;
};
