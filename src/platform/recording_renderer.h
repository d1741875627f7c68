#pragma once
// A renderer for tests: records every draw call as one line of text, so a test
// can compare what was drawn against what it expects. Text measures 7 pixels
// a character and 14 a line.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/format.h"
#include "platform/gfx.h"

namespace vsk::gfx {

class RecordingRenderer : public Renderer {
 public:
  class Tex : public Texture {
   public:
    Tex(std::wstring name, int w, int h, std::uint64_t serial = 0)
        : name(std::move(name)), w(w), h(h), serial(serial) {}
    int width() const override { return w; }
    int height() const override { return h; }
    // A texture this renderer made is told apart from an earlier one that
    // lay in the same memory (a reloaded picture), as the real ones are.
    std::uint64_t contentId() const override { return serial ? serial : Texture::contentId(); }
    std::wstring name;
    int w, h;
    std::uint64_t serial;
  };

  std::shared_ptr<Texture> loadTexture(std::wstring_view path) override {
    calls.push_back(format(L"load %s", path));
    return std::make_shared<Tex>(std::wstring(path), textureSize, textureSize, ++texturesMade);
  }
  std::shared_ptr<Texture> createTexture(int w, int h) override {
    calls.push_back(format(L"create %dx%d", w, h));
    return std::make_shared<Tex>(L"<created>", w, h, ++texturesMade);
  }
  void drawSprite(const Texture* t, const Rect* src, PointF p, float depth, Color tint, const Transform* tr) override {
    const auto* tex = dynamic_cast<const Tex*>(t);
    std::wstring s = format(L"sprite %s at %g,%g z%g tint %08X", tex ? tex->name : std::wstring(L"?"), p.x, p.y, depth, tint);
    if (src) s += format(L" src %d,%d-%d,%d", src->left, src->top, src->right, src->bottom);
    if (tr) s += format(L" scale %g,%g move %g,%g", tr->sx, tr->sy, tr->tx, tr->ty);
    calls.push_back(s);
  }
  void drawLineStrip(const PointF* pts, int count, Color color, float width) override {
    std::wstring s = format(L"lines %08X w%g", color, width);
    for (int i = 0; i < count; ++i) s += format(L" %g,%g", pts[i].x, pts[i].y);
    calls.push_back(s);
  }
  void fillRect(const Rect& r, Color color) override {
    calls.push_back(format(L"fill %d,%d-%d,%d %08X", r.left, r.top, r.right, r.bottom, color));
  }
  void drawText(int font, std::wstring_view text, const Rect& r, std::uint32_t flags, Color color) override {
    calls.push_back(format(L"text f%d \"%s\" %d,%d-%d,%d flags %x %08X", font, text, r.left, r.top, r.right, r.bottom, flags, color));
  }
  Rect measureText(int, std::wstring_view text, const Rect& b, std::uint32_t) override {
    return Rect{b.left, b.top, b.left + 7 * static_cast<int>(text.size()), b.top + 14};
  }
  void fillQuad(const Rect& r, Color tl, Color tr, Color bl, Color br) override {
    calls.push_back(format(L"quad %d,%d-%d,%d %08X %08X %08X %08X", r.left, r.top, r.right, r.bottom, tl, tr, bl, br));
  }
  void setClipRect(const Rect* r) override {
    if (r) calls.push_back(format(L"clip %d,%d-%d,%d", r->left, r->top, r->right, r->bottom));
    else calls.push_back(L"clip off");
  }
  // Fonts are kept apart from the calls: number to face, height and weight.
  bool createFont(int font, std::wstring_view face, int height, int weight) override {
    fonts[font] = MadeFont{std::wstring(face), height, weight};
    return true;
  }
  int lineHeight(int) override { return 14; }
  void prefixWidths(int, std::wstring_view text, std::vector<int>& widths) override {
    widths.resize(text.size() + 1);
    for (size_t i = 0; i <= text.size(); ++i) widths[i] = 7 * static_cast<int>(i);
  }
  // Targets are recorded as "target <name>" (their name "<target N>") and
  // "target screen"; a draw of one is a sprite of that name.
  std::shared_ptr<Texture> createTarget(int w, int h) override {
    if (!targets) return nullptr;
    calls.push_back(format(L"create target %dx%d", w, h));
    return std::make_shared<Tex>(format(L"<target %d>", ++targetsMade), w, h, ++texturesMade);
  }
  bool setTarget(Texture* t) override {
    const auto* tex = dynamic_cast<const Tex*>(t);
    calls.push_back(tex ? format(L"target %s", tex->name) : std::wstring(L"target screen"));
    return !t || tex;
  }
  bool movesKeptPictures() const override { return moves; }
  int screenWidth() const override { return width; }
  int screenHeight() const override { return height; }

  struct MadeFont {
    std::wstring face;
    int height = 0, weight = 0;
  };
  std::map<int, MadeFont> fonts;
  std::vector<std::wstring> calls;
  int textureSize = 64;
  int width = 1024, height = 768;
  bool targets = true;  // false: a renderer without render targets
  bool moves = false;   // true: kept pictures are moved by a scroll
  int targetsMade = 0;
  // Serials of the textures made (contentId), counted from far above any
  // address-sized value a test's own texture gives.
  std::uint64_t texturesMade = std::uint64_t{1} << 62;
};

}  // namespace vsk::gfx
