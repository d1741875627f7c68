#pragma once
// What the settings dialog offers: the screen resolutions the display and
// the game's layout files both have, and the named colours of the map's
// borders.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct sResolution {
  int index = 0;
  int width = 0, height = 0;
};

// Every screen layout of the game folder, sorted by width then height;
// index = position.
std::vector<sResolution> detectResolutions();
// The resolutions combo box's rows, in a window and on a full screen: those
// no wider and no taller than the desktop (all when the desktop is unknown),
// and the size in use whatever it is.
std::vector<sResolution> offeredResolutions(const std::vector<sResolution>& detected);

struct sNamedColour {
  std::uint32_t colour;  // ARGB
  const wchar_t* name;
};
// "Default", then the web's colour names, one name for each colour: of two
// names of one colour ("Gray" and "Grey", "Aqua" and "Cyan", "Fuchsia" and
// "Magenta") the list keeps the one the game's English uses.
constexpr int kNamedColourCount = 139;
const std::array<sNamedColour, kNamedColourCount>& namedColours();
// The row shown for a border colour: the last row with that colour, else 0.
int namedColourRow(std::uint32_t colour);
