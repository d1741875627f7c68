#pragma once
// One map decoration record per hex: the picture cells for fair, snow and mud
// weather, its drawing depth (-1 for none) and the standard layer it replaces
// (100 for none).

struct sEyecandy {
  int fairX = 0, fairY = 0;
  int snowX = 0, snowY = 0;
  int mudX = 0, mudY = 0;
  float depth = -1.0f;
  int layerKey = 100;

  void reset() { *this = sEyecandy(); }
};
