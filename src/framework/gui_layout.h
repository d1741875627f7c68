#pragma once
// The GUI layout table: one rectangle per control id and the GUI fonts, read
// from "data\GUI_<width>x<height>.csv" for the configured screen size.
//
// File: ';'-separated fields, empty fields skipped. Lines up to and
// including the first '#' line are ignored; rectangle records follow
// (id; x; y; w; h) up to the next '#' line; font records follow to the end
// (number 1..8; face; height; weight step; r; g; b; r2; g2; b2).
#include <array>
#include <string>
#include <string_view>

#include "platform/gfx.h"

namespace vsk {

struct sGuiLayoutRect {
  int x = -1, y = -1, w = -1, h = -1;
  bool operator==(const sGuiLayoutRect&) const = default;
};

struct sGuiFont {
  std::wstring face;
  int height = 0;
  int weight = 0;
  gfx::Color color1 = 0xFF000000, color2 = 0xFF000000;
  bool operator==(const sGuiFont&) const = default;
};

constexpr int kGuiLayoutSize = 3000;
constexpr int kGuiFontCount = 8;

struct GuiLayout {
  std::array<sGuiLayoutRect, kGuiLayoutSize> rects;
  std::array<sGuiFont, kGuiFontCount> fonts;
  gfx::Rect minimapFrame;
};

// Ids whose last two fields hold right and bottom after loading.
bool isRightBottomLayoutId(int id);

// Parses the text of a layout file into `out` (every entry reset to -1 first),
// with the font-8 rule and the right/bottom conversion. Returns the number
// of '#' lines seen (0: the file set nothing). When `problem` is given it
// receives what makes the file unusable (no section line, no entry, an id
// outside the table), empty when the file is sound.
int parseGuiLayout(std::string_view text, GuiLayout& out, std::wstring* problem = nullptr);

// The process-wide table.
GuiLayout& guiLayout();
// The rectangle of `id`; all -1 for an id outside the table.
sGuiLayoutRect layoutRect(int id);

// Reads "data\GUI_<w>x<h>.csv" with the settings' screen size into the table.
// A missing or unusable file is fatal (exit code 1) after its log lines.
void loadGuiLayout();
void loadGuiLayoutFrom(int width, int height);

// What moveLayoutRect needs of the dialog whose frame was dragged.
class LayoutControls {
 public:
  virtual ~LayoutControls() = default;
  // Moves the control with this id by (dx, dy); nothing when it has none.
  virtual void moveControlBy(int id, int dx, int dy) = 0;
};

// Stores a dragged rectangle and moves the controls that go with it; false
// refuses the move (a panel dragged past the screen).
bool moveLayoutRect(LayoutControls* dialog, int id, int left, int top, int right, int bottom, int dx, int dy);

}  // namespace vsk
