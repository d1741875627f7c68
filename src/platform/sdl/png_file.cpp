/*
 * Moves PNG pictures between C streams and 32-bit pixel memory through libpng. Both readers open a
 * stream, over a file or over bytes, and share one decoder, which asks the caller for memory once
 * the header is checked; the writer points at the caller's rows and hands them to the encoder. A
 * libpng error jumps back into the decoder or encoder, which frees its libpng structures and
 * returns false, and the public function then closes the stream.
 */
#include "platform/sdl/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace vsk::sdl {

namespace {

constexpr png_uint_32 kLargestSide = 16384;

// A damaged file makes libpng jump back to the setjmp of its reader; what
// the reader changes lives here, outside the jumping frame.
struct PngRead {
  std::vector<png_bytep> rows;
  bool placed = false;
};

// libpng requires that its error handler does not return, so this one jumps.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

bool decode(std::FILE* f, PngRead& out, const std::function<std::uint32_t*(int, int)>& place) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 when first passed and nonzero when an error below jumps back, so a failed
  // creation and later errors share this cleanup. `info` is set before setjmp and stays unchanged
  // until then, so its value is still good after a jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_init_io(png, f);
  // Larger pictures fail at the header, before any pixel memory is asked for. The largest allowed
  // takes 16384 x 16384 x 4 bytes, which is 1 GiB.
  png_set_user_limits(png, kLargestSide, kLargestSide);
  // The checksums guard against damage in transit, not against malformed
  // data: libpng checks every length and size whatever they say, and the
  // pictures' own checks cost a tenth of their decoding.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, nullptr, nullptr, nullptr);
  // Every kind becomes 8-bit BGRA in memory: 0xAARRGGBB little-endian words.
  if (depth == 16) png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  // Pictures without alpha get an opaque fourth byte; those with alpha keep their own.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Must follow all the conversions above: it makes png_get_rowbytes report the converted row,
  // which the next check relies on.
  png_read_update_info(png, info);
  // A row must be exactly four bytes a pixel, 400 for a width of 100, or libpng would not fill the
  // rows laid out below as they are spaced.
  if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide || png_get_rowbytes(png, info) != w * 4) png_error(png, "");
  std::uint32_t* pixels = place(static_cast<int>(w), static_cast<int>(h));
  if (!pixels) png_error(png, "");
  out.placed = true;
  out.rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) out.rows[y] = reinterpret_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * w);
  png_read_image(png, out.rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct PngWrite {
  std::vector<png_bytep> rows;  // read only
};

bool encode(std::FILE* f, PngWrite& in, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Set after the header is written, this affects only the rows: blue and red are swapped on their
  // way to the file.
  png_set_bgr(png);
  png_write_image(png, in.rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool readPng(const std::filesystem::path& file, const std::function<std::uint32_t*(int, int)>& place) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  PngRead read;
  const bool ok = decode(f, read, place);
  std::fclose(f);
  return ok;
}

bool readPngBytes(const unsigned char* bytes, std::size_t size, const std::function<std::uint32_t*(int, int)>& place) {
  if (!bytes || size == 0) return false;
  // A read-only stream over the bytes: libpng reads it as it reads a file.
  std::FILE* f = fmemopen(const_cast<unsigned char*>(bytes), size, "rb");
  if (!f) return false;
  PngRead read;
  const bool ok = decode(f, read, place);
  std::fclose(f);
  return ok;
}

bool writePng(const std::filesystem::path& file, const std::uint32_t* pixels, int width, int height, int pitch) {
  // Checked before the file is opened, because opening it empties an existing one.
  if (!pixels || width <= 0 || height <= 0 || pitch < width) return false;
  PngWrite in;
  in.rows.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    in.rows[static_cast<std::size_t>(y)] =
        reinterpret_cast<png_bytep>(const_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * pitch));
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) return false;
  const bool ok = encode(f, in, width, height);
  // The stream is closed first, whether or not encoding worked. Closing writes out what is still
  // buffered, so a full disk may show only here.
  return std::fclose(f) == 0 && ok;
}

}  // namespace vsk::sdl
