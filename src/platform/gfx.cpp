#include "platform/gfx.h"

#include <algorithm>
#include <atomic>
#include <cmath>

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

int maxTextureWidth() { return renderer().maxTextureSize(); }

SpriteBatch& mapBatch() {
  static SpriteBatch batch;
  return batch;
}

void SpriteBatch::begin() {
  items_.clear();
  active_ = true;
}

void SpriteBatch::end() {
  active_ = false;
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  for (const Item& item : items_) draw(item);
  items_.clear();
}

void SpriteBatch::drawSprite(const Texture* texture, const Rect* source, PointF position, float depth, Color tint) {
  Item item{depth, false, texture, source != nullptr, source ? *source : Rect{}, position, tint, transform_, 0, {}, {}, 0};
  if (active_) items_.push_back(std::move(item));
  else draw(item);
}

void SpriteBatch::drawText(int font, std::wstring_view text, const Rect& rect, std::uint32_t flags, Color color,
                           float depth) {
  Item item{depth, true, nullptr, false, {}, {}, color, transform_, font, std::wstring(text), rect, flags};
  if (active_) items_.push_back(std::move(item));
  else draw(item);
}

void SpriteBatch::draw(const Item& item) {
  Renderer& r = renderer();
  if (!item.isText) {
    r.drawSprite(item.texture, item.hasSource ? &item.source : nullptr, item.position, item.depth, item.color,
                 &item.transform);
    return;
  }
  const Transform& t = item.transform;
  auto px = [&](int v) { return static_cast<int>(std::lround(v * t.sx + t.tx)); };
  auto py = [&](int v) { return static_cast<int>(std::lround(v * t.sy + t.ty)); };
  r.drawText(item.font, item.text, Rect{px(item.rect.left), py(item.rect.top), px(item.rect.right), py(item.rect.bottom)},
             item.flags, item.color);
}

}  // namespace vsk::gfx
