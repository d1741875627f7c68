#include "platform/gfx.h"

#include <atomic>

namespace vsk::gfx {
namespace {

class NullTexture : public Texture {
 public:
  NullTexture(int w, int h) : w_(w), h_(h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }

 private:
  int w_, h_;
};

class NullRenderer : public Renderer {
 public:
  std::shared_ptr<Texture> loadTexture(std::wstring_view) override { return std::make_shared<NullTexture>(1, 1); }
  std::shared_ptr<Texture> createTexture(int w, int h) override { return std::make_shared<NullTexture>(w, h); }
  void drawSprite(const Texture*, const Rect*, PointF, float, Color, const Transform*) override {}
  void drawLineStrip(const PointF*, int, Color, float) override {}
  void fillRect(const Rect&, Color) override {}
  void drawText(int, std::wstring_view, const Rect&, std::uint32_t, Color) override {}
  Rect measureText(int, std::wstring_view text, const Rect& bounds, std::uint32_t) override {
    return Rect{bounds.left, bounds.top, bounds.left + 7 * static_cast<int>(text.size()), bounds.top + 14};
  }
  int screenWidth() const override { return 1024; }
  int screenHeight() const override { return 768; }
};

NullRenderer g_null;
std::atomic<Renderer*> g_current{nullptr};
}  // namespace

Renderer& renderer() {
  Renderer* r = g_current.load();
  return r ? *r : g_null;
}

void setRenderer(Renderer* r) { g_current.store(r); }

}  // namespace vsk::gfx
