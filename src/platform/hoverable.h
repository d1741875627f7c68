#pragma once
// Something that draws its own hover box when the pointer rests on it (a sea
// node of the map); the hint box asks it for its size and lets it draw.
class cHoverable {
 public:
  virtual ~cHoverable() = default;
  // The size of the hover box; (0, 0) when there is none.
  virtual void getHoverSize(int& width, int& height) const {
    width = 0;
    height = 0;
  }
  // Draws the hover box at a screen position.
  virtual void drawHover(int /*x*/, int /*y*/) {}
};
