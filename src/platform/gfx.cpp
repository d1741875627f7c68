#include "platform/gfx.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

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
  texts_.clear();
  active_ = true;
}

namespace {
// A key whose ascending order is the descending order of the depth.
std::uint32_t descendingDepthKey(float depth) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &depth, sizeof bits);
  const std::uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
  return ~ascending;
}
}  // namespace

void SpriteBatch::end() {
  active_ = false;
  order_.resize(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i)
    order_[i] = (static_cast<std::uint64_t>(descendingDepthKey(items_[i].depth)) << 32) | static_cast<std::uint32_t>(i);
  // Larger depth first; equal depths in call order: a stable radix sort on
  // the depth half of the keys (a pass whose byte is the same for every key
  // is skipped).
  scratch_.resize(order_.size());
  for (int shift = 32; shift < 64; shift += 8) {
    std::size_t counts[257] = {};
    for (std::uint64_t k : order_) ++counts[((k >> shift) & 0xFF) + 1];
    if (counts[((order_.empty() ? 0 : order_[0]) >> shift & 0xFF) + 1] == order_.size()) continue;
    for (int d = 0; d < 256; ++d) counts[d + 1] += counts[d];
    for (std::uint64_t k : order_) scratch_[counts[(k >> shift) & 0xFF]++] = k;
    order_.swap(scratch_);
  }
  for (std::uint64_t key : order_) draw(items_[static_cast<std::size_t>(key & 0xFFFFFFFFu)]);
  items_.clear();
  texts_.clear();
}

void SpriteBatch::queue(Item& item) {
  item.transform = transform_;
  if (active_) items_.push_back(item);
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
  queue(item);
}

void SpriteBatch::drawText(int font, std::wstring_view text, const Rect& rect, std::uint32_t flags, Color color,
                           float depth) {
  Item item;
  item.depth = depth;
  item.kind = Kind::kText;
  item.color = color;
  item.font = font;
  item.source = rect;
  item.flags = flags;
  item.text = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  queue(item);
  if (!active_) texts_.pop_back();
}

void SpriteBatch::drawLine(PointF from, PointF to, Color color, float width, float depth) {
  Item item;
  item.depth = depth;
  item.kind = Kind::kLine;
  item.position = from;
  item.end = to;
  item.color = color;
  item.width = width;
  queue(item);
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
  const Rect& rc = item.source;
  r.drawText(item.font, texts_[item.text], Rect{px(rc.left), py(rc.top), px(rc.right), py(rc.bottom)}, item.flags,
             item.color);
}

}  // namespace vsk::gfx
