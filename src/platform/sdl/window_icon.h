#pragma once
// The game's icon as the desktop entry shows it (packaging/icons, drawn by
// the art kit), built into the program as PNG bytes for the window.
#include <cstddef>

namespace vsk::sdl {

extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

}  // namespace vsk::sdl
