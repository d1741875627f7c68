#pragma once
// Something on the map that shows a hover box when the pointer rests on it.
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
