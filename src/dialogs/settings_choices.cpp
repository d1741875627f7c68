/*
 * Supplies the rows behind the settings dialog's resolution and border colour boxes. Sizes start
 * as the full set of shipped layouts, numbered in order, and are then narrowed to what the desktop
 * can hold. Colours come from one fixed table, read in two directions: by row when the user picks
 * one, and by colour when the dialog needs the row to show. Nothing here changes a setting or
 * keeps state between calls apart from that constant table.
 */
#include "dialogs/settings_choices.h"

#include <algorithm>

#include "core/fatal.h"
#include "core/log.h"
#include "framework/settings.h"
#include "platform/app.h"

// Copies the layouts in the order shippedGuiLayouts gives them, so any sorting has to come from
// there. With no layouts the list is empty, which the callers have to expect.
std::vector<sResolution> detectResolutions() {
  vsk::logLine(L"Detecting resolutions...");
  // Every layout the game has: the window takes any size, and a full screen
  // shows the layout's size scaled to the display's mode.
  std::vector<sResolution> list;
  // The size is read before the row is added, so the first layout gets index 0, the second 1, and
  // so on.
  for (const auto& [w, h] : vsk::shippedGuiLayouts()) list.push_back(sResolution{static_cast<int>(list.size()), w, h});
  return list;
}

// Filters without renumbering: a kept row still carries its index from `detected`, so in the
// result index and position can differ. On a 1920x1080 desktop, 1280x1024 stays, while 1600x1200
// goes because its height alone is too large.
std::vector<sResolution> offeredResolutions(const std::vector<sResolution>& detected) {
  vsk::AppFramework::DisplayMode desktop;
  // Without a known desktop size there is nothing to compare with, so the list goes back
  // unfiltered rather than empty.
  if (!vsk::app().desktopMode(desktop)) return detected;
  // What fits the desktop, and the size in use whatever it is.
  const vsk::sSettings& s = vsk::settings();
  // The size in use is taken from the live settings, not from the store: a size that only waits
  // for the restart gets no exception and must fit the desktop like the others.
  std::vector<sResolution> offered;
  for (const sResolution& r : detected)
    if ((r.width <= desktop.width && r.height <= desktop.height) ||
        (r.width == s.resolutionX && r.height == s.resolutionY))
      offered.push_back(r);
  // Can be empty, when no layout fits and the size in use is not a layout either; fillResolutions
  // checks for that before it selects a row.
  return offered;
}

// The table is a function static, built once and alive until the program ends, so callers may keep
// the reference and the name pointers. A row's position is its identity: the border colour box
// stores it as item data and reads the colour back through it.
const std::array<sNamedColour, kNamedColourCount>& namedColours() {
  // "Default" has to stay in row 0, the row namedColourRow falls back to. The array's size is
  // fixed by kNamedColourCount: a row too many does not compile, while a row too few would leave a
  // last entry with colour 0 and a null name, so the constant changes together with the rows.
  static const std::array<sNamedColour, kNamedColourCount> kBorderColours = {{
      {0xFFF5A52C, L"Default"},
      {0xFFF0F8FF, L"Alice blue"},
      {0xFFFAEBD7, L"Antique white"},
      {0xFF7FFFD4, L"Aquamarine"},
      {0xFFF0FFFF, L"Azure"},
      {0xFFF5F5DC, L"Beige"},
      {0xFFFFE4C4, L"Bisque"},
      {0xFF000000, L"Black"},
      {0xFFFFEBCD, L"Blanched almond"},
      {0xFF0000FF, L"Blue"},
      {0xFF8A2BE2, L"Blue violet"},
      {0xFFA52A2A, L"Brown"},
      {0xFFDEB887, L"Burly wood"},
      {0xFF5F9EA0, L"Cadet blue"},
      {0xFF7FFF00, L"Chartreuse"},
      {0xFFD2691E, L"Chocolate"},
      {0xFFFF7F50, L"Coral"},
      {0xFF6495ED, L"Cornflower blue"},
      {0xFFFFF8DC, L"Cornsilk"},
      {0xFFDC143C, L"Crimson"},
      {0xFF00FFFF, L"Cyan"},
      {0xFF00008B, L"Dark blue"},
      {0xFF008B8B, L"Dark cyan"},
      {0xFFB8860B, L"Dark goldenrod"},
      {0xFFA9A9A9, L"Dark grey"},
      {0xFF006400, L"Dark green"},
      {0xFFBDB76B, L"Dark khaki"},
      {0xFF8B008B, L"Dark magenta"},
      {0xFF556B2F, L"Dark olive green"},
      {0xFFFF8C00, L"Dark orange"},
      {0xFF9932CC, L"Dark orchid"},
      {0xFF8B0000, L"Dark red"},
      {0xFFE9967A, L"Dark salmon"},
      {0xFF8FBC8F, L"Dark sea green"},
      {0xFF483D8B, L"Dark slate blue"},
      {0xFF2F4F4F, L"Dark slate grey"},
      {0xFF00CED1, L"Dark turquoise"},
      {0xFF9400D3, L"Dark violet"},
      {0xFFFF1493, L"Deep pink"},
      {0xFF00BFFF, L"Deep sky blue"},
      {0xFF696969, L"Dim grey"},
      {0xFF1E90FF, L"Dodger blue"},
      {0xFFB22222, L"Fire brick"},
      {0xFFFFFAF0, L"Floral white"},
      {0xFF228B22, L"Forest green"},
      {0xFFDCDCDC, L"Gainsboro"},
      {0xFFF8F8FF, L"Ghost white"},
      {0xFFFFD700, L"Gold"},
      {0xFFDAA520, L"Goldenrod"},
      {0xFF808080, L"Grey"},
      {0xFF008000, L"Green"},
      {0xFFADFF2F, L"Green yellow"},
      {0xFFF0FFF0, L"Honey dew"},
      {0xFFFF69B4, L"Hot pink"},
      {0xFFCD5C5C, L"Indian red"},
      {0xFF4B0082, L"Indigo"},
      {0xFFFFFFF0, L"Ivory"},
      {0xFFF0E68C, L"Khaki"},
      {0xFFE6E6FA, L"Lavender"},
      {0xFFFFF0F5, L"Lavender blush"},
      {0xFF7CFC00, L"Lawn green"},
      {0xFFFFFACD, L"Lemon chiffon"},
      {0xFFADD8E6, L"Light blue"},
      {0xFFF08080, L"Light coral"},
      {0xFFE0FFFF, L"Light cyan"},
      {0xFFFAFAD2, L"Light goldenrod yellow"},
      {0xFFD3D3D3, L"Light grey"},
      {0xFF90EE90, L"Light green"},
      {0xFFFFB6C1, L"Light pink"},
      {0xFFFFA07A, L"Light salmon"},
      {0xFF20B2AA, L"Light sea green"},
      {0xFF87CEFA, L"Light sky blue"},
      {0xFF778899, L"Light slate grey"},
      {0xFFB0C4DE, L"Light steel blue"},
      {0xFFFFFFE0, L"Light yellow"},
      {0xFF00FF00, L"Lime"},
      {0xFF32CD32, L"Lime green"},
      {0xFFFAF0E6, L"Linen"},
      {0xFFFF00FF, L"Magenta"},
      {0xFF800000, L"Maroon"},
      {0xFF66CDAA, L"Medium aquamarine"},
      {0xFF0000CD, L"Medium blue"},
      {0xFFBA55D3, L"Medium orchid"},
      {0xFF9370D8, L"Medium purple"},
      {0xFF3CB371, L"Medium sea green"},
      {0xFF7B68EE, L"Medium slate blue"},
      {0xFF00FA9A, L"Medium spring green"},
      {0xFF48D1CC, L"Medium turquoise"},
      {0xFFC71585, L"Medium violet red"},
      {0xFF191970, L"Midnight blue"},
      {0xFFF5FFFA, L"Mint cream"},
      {0xFFFFE4E1, L"Misty rose"},
      {0xFFFFE4B5, L"Moccasin"},
      {0xFFFFDEAD, L"Navajo white"},
      {0xFF000080, L"Navy"},
      {0xFFFDF5E6, L"Old lace"},
      {0xFF808000, L"Olive"},
      {0xFF6B8E23, L"Olive drab"},
      {0xFFFFA500, L"Orange"},
      {0xFFFF4500, L"Orange red"},
      {0xFFDA70D6, L"Orchid"},
      {0xFFEEE8AA, L"Pale goldenrod"},
      {0xFF98FB98, L"Pale green"},
      {0xFFAFEEEE, L"Pale turquoise"},
      {0xFFDB7093, L"Pale violet red"},
      {0xFFFFEFD5, L"Papaya whip"},
      {0xFFFFDAB9, L"Peach puff"},
      {0xFFCD853F, L"Peru"},
      {0xFFFFC0CB, L"Pink"},
      {0xFFDDA0DD, L"Plum"},
      {0xFFB0E0E6, L"Powder blue"},
      {0xFF800080, L"Purple"},
      {0xFFFF0000, L"Red"},
      {0xFFBC8F8F, L"Rosy brown"},
      {0xFF4169E1, L"Royal blue"},
      {0xFF8B4513, L"Saddle brown"},
      {0xFFFA8072, L"Salmon"},
      {0xFFF4A460, L"Sandy brown"},
      {0xFF2E8B57, L"Sea green"},
      {0xFFFFF5EE, L"Sea shell"},
      {0xFFA0522D, L"Sienna"},
      {0xFFC0C0C0, L"Silver"},
      {0xFF87CEEB, L"Sky blue"},
      {0xFF6A5ACD, L"Slate blue"},
      {0xFF708090, L"Slate grey"},
      {0xFFFFFAFA, L"Snow"},
      {0xFF00FF7F, L"Spring green"},
      {0xFF4682B4, L"Steel blue"},
      {0xFFD2B48C, L"Tan"},
      {0xFF008080, L"Teal"},
      {0xFFD8BFD8, L"Thistle"},
      {0xFFFF6347, L"Tomato"},
      {0xFF40E0D0, L"Turquoise"},
      {0xFFEE82EE, L"Violet"},
      {0xFFF5DEB3, L"Wheat"},
      {0xFFFFFFFF, L"White"},
      {0xFFF5F5F5, L"White smoke"},
      {0xFFFFFF00, L"Yellow"},
      {0xFF9ACD32, L"Yellow green"},
  }};
  return kBorderColours;
}

// Compares the whole 32-bit value, alpha included: 0xFFFF0000 finds "Red", but 0x80FF0000 finds
// nothing and gives row 0.
int namedColourRow(std::uint32_t colour) {
  const auto& rows = namedColours();
  for (int i = kNamedColourCount - 1; i >= 0; --i)
    if (rows[static_cast<size_t>(i)].colour == colour) return i;
  // A miss looks the same as a match on row 0, so a colour from outside the table is shown as
  // "Default". The colour setting itself is not touched here.
  return 0;
}
