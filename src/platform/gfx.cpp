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
  drawSorted();
  items_.clear();
  texts_.clear();
  static_ = false;
  pictures_ = nullptr;
}

std::uint64_t SpriteBatch::runHash(std::size_t count) const {
  std::uint64_t h = 0xCBF29CE484222325ull;
  auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001B3ull; };
  auto bitsOf = [](float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return static_cast<std::uint64_t>(b);
  };
  const Renderer& r = renderer();
  mix(static_cast<std::uint64_t>(r.screenWidth()) << 32 | static_cast<std::uint32_t>(r.screenHeight()));
  for (std::size_t i = 0; i < count; ++i) {
    const Item& it = items_[static_cast<std::size_t>(order_[i] & 0xFFFFFFFFu)];
    mix(static_cast<std::uint64_t>(it.kind) << 40 | static_cast<std::uint64_t>(it.hasSource) << 32 | it.color);
    mix(it.texture ? it.texture->contentId() : 0);
    mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(it.source.left)) << 32 |
        static_cast<std::uint32_t>(it.source.top));
    mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(it.source.right)) << 32 |
        static_cast<std::uint32_t>(it.source.bottom));
    mix(bitsOf(it.position.x) << 32 | bitsOf(it.position.y));
    mix(bitsOf(it.end.x) << 32 | bitsOf(it.end.y));
    mix(bitsOf(it.transform.sx) << 32 | bitsOf(it.transform.sy));
    mix(bitsOf(it.transform.tx) << 32 | bitsOf(it.transform.ty));
    mix(bitsOf(it.depth) << 32 | bitsOf(it.width));
    mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(it.font)) << 32 | it.flags);
    if (it.kind == Kind::kText)
      for (wchar_t c : texts_[it.text]) mix(static_cast<std::uint64_t>(c));
  }
  return h;
}

void SpriteBatch::drawSorted() {
  auto at = [this](std::size_t i) -> const Item& { return items_[static_cast<std::size_t>(order_[i] & 0xFFFFFFFFu)]; };
  auto drawFrom = [&](std::size_t first) {
    for (std::size_t i = first; i < order_.size(); ++i) draw(at(i));
  };
  KeptPictures* pictures = pictures_;
  if (!pictures || order_.empty()) {
    drawFrom(0);
    return;
  }
  Renderer& r = renderer();
  const int w = r.screenWidth(), h = r.screenHeight();
  using Picture = KeptPictures::Picture;
  auto copy = [&](const Picture& p) {
    const Transform identity;
    r.drawSprite(p.target.get(), nullptr, {0, 0}, at(0).depth, kWhite, &identity);
  };
  auto fits = [&](const Picture& p) {
    return p.target && p.target->holdsPicture() && p.target->width() == w && p.target->height() == h;
  };
  // Seen in the previous frame too: worth a picture. While the view moves or
  // something animates, each frame is new and a picture of it would be wasted.
  auto seenAgain = [](Picture& p, std::uint64_t hash, std::size_t items) {
    const bool again = p.lastSeen && p.lastHash == hash && p.lastItems == items;
    p.lastSeen = true;
    p.lastHash = hash;
    p.lastItems = items;
    return again;
  };
  auto usable = [&](const Picture& p, std::uint64_t hash, std::size_t items) {
    return p.kept && fits(p) && p.hash == hash && p.items == items;
  };
  auto begin = [&](Picture& p) {
    p.kept = false;
    if (!fits(p)) p.target = w > 0 && h > 0 ? r.createTarget(w, h) : nullptr;
    if (!p.target || !r.setTarget(p.target.get())) {
      p.target.reset();
      return false;
    }
    r.fillRect(Rect{0, 0, w, h}, pictures->clear_);
    return true;
  };
  auto finish = [&](Picture& p, std::uint64_t hash, std::size_t items) {
    r.setTarget(nullptr);
    p.kept = true;
    p.hash = hash;
    p.items = items;
    ++p.made;
  };

  // The whole frame as one of the kept ones (an animation that alternates
  // between two looks keeps both): one copy.
  const std::size_t all = order_.size();
  const std::uint64_t wholeHash = runHash(all);
  ++pictures->frame_;
  for (Picture& whole : pictures->whole_)
    if (usable(whole, wholeHash, all)) {
      ++whole.reused;
      whole.lastUsed = pictures->frame_;
      copy(whole);
      return;
    }
  const bool wholeAgain = seenAgain(pictures->wholeSeen_, wholeHash, all);
  // A new picture replaces the one used longest ago.
  Picture& whole = pictures->whole_[0].lastUsed <= pictures->whole_[1].lastUsed ? pictures->whole_[0] : pictures->whole_[1];

  // The leading run of static items.
  std::size_t run = 0;
  while (run < all && at(run).isStatic) ++run;
  Picture& back = pictures->back_;
  bool haveBack = false;
  if (run > 0) {
    const std::uint64_t backHash = run == all ? wholeHash : runHash(run);
    if (usable(back, backHash, run)) {
      ++back.reused;
      haveBack = true;
    } else if (seenAgain(back, backHash, run) && begin(back)) {
      for (std::size_t i = 0; i < run; ++i) draw(at(i));
      finish(back, backHash, run);
      haveBack = true;
    }
  } else {
    back.kept = back.lastSeen = false;
  }

  const bool intoWhole = wholeAgain && begin(whole);
  if (haveBack) {
    copy(back);
    drawFrom(run);
  } else {
    drawFrom(0);
  }
  if (intoWhole) {
    finish(whole, wholeHash, all);
    whole.lastUsed = pictures->frame_;
    copy(whole);
  }
}

void SpriteBatch::queue(Item& item) {
  item.transform = transform_;
  item.isStatic = static_;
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
