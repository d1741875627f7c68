#pragma once
// PNG pictures straight from and to 32-bit ARGB memory (0xAARRGGBB words),
// with libpng: a picture is decoded once, into memory its caller gives for
// its size, with nothing cleared or converted afterwards.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace vsk::sdl {

// Reads the picture. `place` gets its size (each side 1..16384) and returns
// the first pixel of width x height ARGB words with a row pitch of `width`,
// or nullptr to refuse it. False, with nothing placed or what was placed to
// be thrown away, when the file cannot be read or is damaged.
bool readPng(const std::filesystem::path& file, const std::function<std::uint32_t*(int width, int height)>& place);

// The same from the bytes of a PNG file in memory.
bool readPngBytes(const unsigned char* bytes, std::size_t size,
                  const std::function<std::uint32_t*(int width, int height)>& place);

// Writes width x height ARGB pixels (row pitch in pixels) as an RGBA PNG.
bool writePng(const std::filesystem::path& file, const std::uint32_t* pixels, int width, int height, int pitch);

}  // namespace vsk::sdl
