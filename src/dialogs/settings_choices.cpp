#include "dialogs/settings_choices.h"

#include <algorithm>

#include "core/fatal.h"
#include "core/log.h"
#include "framework/settings.h"
#include "platform/app.h"

std::vector<sResolution> detectResolutions() {
  vsk::logLine(L"Detecting resolutions...");
  // Every layout the game has: the window takes any size, and a full screen
  // shows the layout's size scaled to the display's mode.
  std::vector<sResolution> list;
  for (const auto& [w, h] : vsk::shippedGuiLayouts()) list.push_back(sResolution{static_cast<int>(list.size()), w, h});
  return list;
}

std::vector<sResolution> offeredResolutions(const std::vector<sResolution>& detected) {
  vsk::AppFramework::DisplayMode desktop;
  if (!vsk::app().desktopMode(desktop)) return detected;
  // What fits the desktop, and the size in use whatever it is.
  const vsk::sSettings& s = vsk::settings();
  std::vector<sResolution> offered;
  for (const sResolution& r : detected)
    if ((r.width <= desktop.width && r.height <= desktop.height) ||
        (r.width == s.resolutionX && r.height == s.resolutionY))
      offered.push_back(r);
  return offered;
}

const std::array<sNamedColour, kNamedColourCount>& namedColours() {
  static const std::array<sNamedColour, kNamedColourCount> kBorderColours = {{
      {0xFFF5A52C, L"Default"},
      {0xFFF0F8FF, L"AliceBlue"},
      {0xFFFAEBD7, L"AntiqueWhite"},
      {0xFF7FFFD4, L"Aquamarine"},
      {0xFFF0FFFF, L"Azure"},
      {0xFFF5F5DC, L"Beige"},
      {0xFFFFE4C4, L"Bisque"},
      {0xFF000000, L"Black"},
      {0xFFFFEBCD, L"BlanchedAlmond"},
      {0xFF0000FF, L"Blue"},
      {0xFF8A2BE2, L"BlueViolet"},
      {0xFFA52A2A, L"Brown"},
      {0xFFDEB887, L"BurlyWood"},
      {0xFF5F9EA0, L"CadetBlue"},
      {0xFF7FFF00, L"Chartreuse"},
      {0xFFD2691E, L"Chocolate"},
      {0xFFFF7F50, L"Coral"},
      {0xFF6495ED, L"CornflowerBlue"},
      {0xFFFFF8DC, L"Cornsilk"},
      {0xFFDC143C, L"Crimson"},
      {0xFF00FFFF, L"Cyan"},
      {0xFF00008B, L"DarkBlue"},
      {0xFF008B8B, L"DarkCyan"},
      {0xFFB8860B, L"DarkGoldenRod"},
      {0xFFA9A9A9, L"DarkGrey"},
      {0xFF006400, L"DarkGreen"},
      {0xFFBDB76B, L"DarkKhaki"},
      {0xFF8B008B, L"DarkMagenta"},
      {0xFF556B2F, L"DarkOliveGreen"},
      {0xFFFF8C00, L"DarkOrange"},
      {0xFF9932CC, L"DarkOrchid"},
      {0xFF8B0000, L"DarkRed"},
      {0xFFE9967A, L"DarkSalmon"},
      {0xFF8FBC8F, L"DarkSeaGreen"},
      {0xFF483D8B, L"DarkSlateBlue"},
      {0xFF2F4F4F, L"DarkSlateGrey"},
      {0xFF00CED1, L"DarkTurquoise"},
      {0xFF9400D3, L"DarkViolet"},
      {0xFFFF1493, L"DeepPink"},
      {0xFF00BFFF, L"DeepSkyBlue"},
      {0xFF696969, L"DimGrey"},
      {0xFF1E90FF, L"DodgerBlue"},
      {0xFFB22222, L"FireBrick"},
      {0xFFFFFAF0, L"FloralWhite"},
      {0xFF228B22, L"ForestGreen"},
      {0xFFDCDCDC, L"Gainsboro"},
      {0xFFF8F8FF, L"GhostWhite"},
      {0xFFFFD700, L"Gold"},
      {0xFFDAA520, L"GoldenRod"},
      {0xFF808080, L"Grey"},
      {0xFF008000, L"Green"},
      {0xFFADFF2F, L"GreenYellow"},
      {0xFFF0FFF0, L"HoneyDew"},
      {0xFFFF69B4, L"HotPink"},
      {0xFFCD5C5C, L"IndianRed"},
      {0xFF4B0082, L"Indigo"},
      {0xFFFFFFF0, L"Ivory"},
      {0xFFF0E68C, L"Khaki"},
      {0xFFE6E6FA, L"Lavender"},
      {0xFFFFF0F5, L"LavenderBlush"},
      {0xFF7CFC00, L"LawnGreen"},
      {0xFFFFFACD, L"LemonChiffon"},
      {0xFFADD8E6, L"LightBlue"},
      {0xFFF08080, L"LightCoral"},
      {0xFFE0FFFF, L"LightCyan"},
      {0xFFFAFAD2, L"LightGoldenRodYellow"},
      {0xFFD3D3D3, L"LightGrey"},
      {0xFF90EE90, L"LightGreen"},
      {0xFFFFB6C1, L"LightPink"},
      {0xFFFFA07A, L"LightSalmon"},
      {0xFF20B2AA, L"LightSeaGreen"},
      {0xFF87CEFA, L"LightSkyBlue"},
      {0xFF778899, L"LightSlateGrey"},
      {0xFFB0C4DE, L"LightSteelBlue"},
      {0xFFFFFFE0, L"LightYellow"},
      {0xFF00FF00, L"Lime"},
      {0xFF32CD32, L"LimeGreen"},
      {0xFFFAF0E6, L"Linen"},
      {0xFFFF00FF, L"Magenta"},
      {0xFF800000, L"Maroon"},
      {0xFF66CDAA, L"MediumAquaMarine"},
      {0xFF0000CD, L"MediumBlue"},
      {0xFFBA55D3, L"MediumOrchid"},
      {0xFF9370D8, L"MediumPurple"},
      {0xFF3CB371, L"MediumSeaGreen"},
      {0xFF7B68EE, L"MediumSlateBlue"},
      {0xFF00FA9A, L"MediumSpringGreen"},
      {0xFF48D1CC, L"MediumTurquoise"},
      {0xFFC71585, L"MediumVioletRed"},
      {0xFF191970, L"MidnightBlue"},
      {0xFFF5FFFA, L"MintCream"},
      {0xFFFFE4E1, L"MistyRose"},
      {0xFFFFE4B5, L"Moccasin"},
      {0xFFFFDEAD, L"NavajoWhite"},
      {0xFF000080, L"Navy"},
      {0xFFFDF5E6, L"OldLace"},
      {0xFF808000, L"Olive"},
      {0xFF6B8E23, L"OliveDrab"},
      {0xFFFFA500, L"Orange"},
      {0xFFFF4500, L"OrangeRed"},
      {0xFFDA70D6, L"Orchid"},
      {0xFFEEE8AA, L"PaleGoldenRod"},
      {0xFF98FB98, L"PaleGreen"},
      {0xFFAFEEEE, L"PaleTurquoise"},
      {0xFFDB7093, L"PaleVioletRed"},
      {0xFFFFEFD5, L"PapayaWhip"},
      {0xFFFFDAB9, L"PeachPuff"},
      {0xFFCD853F, L"Peru"},
      {0xFFFFC0CB, L"Pink"},
      {0xFFDDA0DD, L"Plum"},
      {0xFFB0E0E6, L"PowderBlue"},
      {0xFF800080, L"Purple"},
      {0xFFFF0000, L"Red"},
      {0xFFBC8F8F, L"RosyBrown"},
      {0xFF4169E1, L"RoyalBlue"},
      {0xFF8B4513, L"SaddleBrown"},
      {0xFFFA8072, L"Salmon"},
      {0xFFF4A460, L"SandyBrown"},
      {0xFF2E8B57, L"SeaGreen"},
      {0xFFFFF5EE, L"SeaShell"},
      {0xFFA0522D, L"Sienna"},
      {0xFFC0C0C0, L"Silver"},
      {0xFF87CEEB, L"SkyBlue"},
      {0xFF6A5ACD, L"SlateBlue"},
      {0xFF708090, L"SlateGrey"},
      {0xFFFFFAFA, L"Snow"},
      {0xFF00FF7F, L"SpringGreen"},
      {0xFF4682B4, L"SteelBlue"},
      {0xFFD2B48C, L"Tan"},
      {0xFF008080, L"Teal"},
      {0xFFD8BFD8, L"Thistle"},
      {0xFFFF6347, L"Tomato"},
      {0xFF40E0D0, L"Turquoise"},
      {0xFFEE82EE, L"Violet"},
      {0xFFF5DEB3, L"Wheat"},
      {0xFFFFFFFF, L"White"},
      {0xFFF5F5F5, L"WhiteSmoke"},
      {0xFFFFFF00, L"Yellow"},
      {0xFF9ACD32, L"YellowGreen"},
  }};
  return kBorderColours;
}

int namedColourRow(std::uint32_t colour) {
  const auto& rows = namedColours();
  for (int i = kNamedColourCount - 1; i >= 0; --i)
    if (rows[static_cast<size_t>(i)].colour == colour) return i;
  return 0;
}
