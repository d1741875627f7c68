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

void SpriteBatch::queue(Item&& item) {
  item.transform = transform_;
  if (active_) items_.push_back(std::move(item));
  else draw(item);
}

void SpriteBatch::drawSprite(const Texture* texture, const Rect* source, PointF position, float depth, Color tint) {
  Item item;
  item.depth = depth;
  item.texture = texture;
  item.hasSource = source != nullptr;
  if (source) item.source = *source;
  item.position = position;
  item.color = tint;
  queue(std::move(item));
}

void SpriteBatch::drawText(int font, std::wstring_view text, const Rect& rect, std::uint32_t flags, Color color,
                           float depth) {
  Item item;
  item.depth = depth;
  item.kind = Kind::kText;
  item.color = color;
  item.font = font;
  item.text = text;
  item.rect = rect;
  item.flags = flags;
  queue(std::move(item));
}

void SpriteBatch::drawLine(PointF from, PointF to, Color color, float width, float depth) {
  Item item;
  item.depth = depth;
  item.kind = Kind::kLine;
  item.position = from;
  item.end = to;
  item.color = color;
  item.width = width;
  queue(std::move(item));
}

void SpriteBatch::draw(const Item& item) {
  Renderer& r = renderer();
  const Transform& t = item.transform;
  switch (item.kind) {
    case Kind::kSprite:
      r.drawSprite(item.texture, item.hasSource ? &item.source : nullptr, item.position, item.depth, item.color, &t);
      return;
    case Kind::kLine: {
      const PointF points[2] = {{item.position.x * t.sx + t.tx, item.position.y * t.sy + t.ty},
                                {item.end.x * t.sx + t.tx, item.end.y * t.sy + t.ty}};
      r.drawLineStrip(points, 2, item.color, item.width);
      return;
    }
    case Kind::kText: break;
  }
  auto px = [&](int v) { return static_cast<int>(std::lround(v * t.sx + t.tx)); };
  auto py = [&](int v) { return static_cast<int>(std::lround(v * t.sy + t.ty)); };
  r.drawText(item.font, item.text, Rect{px(item.rect.left), py(item.rect.top), px(item.rect.right), py(item.rect.bottom)},
             item.flags, item.color);
}

}  // namespace vsk::gfx
