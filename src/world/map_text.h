#pragma once
// A readable text form of the map file, for authoring maps and for reading
// one back (the vsk-map tool). Layout:
//
//   # a comment
//   size <width> <height>
//   layer terrain           height lines of width characters:
//                           ~ water  p plain  f forest  r rough  s swamp
//                           h hill   m mountain  d desert
//                           (or width numbers per line, for other codes)
//   layer <name>            height lines of width numbers, for the names
//                           controller owner original river seanode sprite
//                           fort weather coastal weatherzone rail repair reserved
//   chances <name> <12 mud percentages> <12 winter percentages>
//   layer chances           height lines of width chance names ("-" is all 0)
//
// A layer that is left out is 0 everywhere, except: weatherzone 1, owner the
// controller, original the owner. The river values are stored as given (the
// game adds the river mouths when it loads the map).
#include <string>
#include <string_view>

class cMap;

namespace vsk {

// Builds the map from the text; false with `error` ("line N: ...") on bad input.
bool mapFromText(std::string_view text, cMap& map, std::string& error);
// The text of a map; mapFromText of it gives the same map file.
std::string mapToText(const cMap& map);

}  // namespace vsk
