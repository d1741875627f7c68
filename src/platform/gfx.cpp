/*
 * Holds the process-wide renderer, with a do-nothing one behind it, and a sprite batch that
 * collects draws, sorts them by depth and replays them. Between begin() and end() a draw is queued
 * with the transform and static flag of that moment; end() sorts the queue and passes it to
 * drawSorted(). With pictures attached, that looks for a kept picture of the whole frame, then for
 * one of the leading static items, which readyBack() reuses, shifts or redraws. Hashes of the
 * sorted items tell whether a picture still matches.
 */
#include "platform/gfx.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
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
  // A 1 by 1 texture rather than null, so a caller can still ask for its size.
  std::shared_ptr<Texture> loadTexture(std::wstring_view) override { return std::make_shared<NullTexture>(1, 1); }
  std::shared_ptr<Texture> createTexture(int w, int h) override { return std::make_shared<NullTexture>(w, h); }
  void drawSprite(const Texture*, const Rect*, PointF, float, Color, const Transform*) override {}
  void drawLineStrip(const PointF*, int, Color, float) override {}
  void fillRect(const Rect&, Color) override {}
  void drawText(int, std::wstring_view, const Rect&, std::uint32_t, Color) override {}
  Rect measureText(int, std::wstring_view text, const Rect& bounds, std::uint32_t) override {
    // Seven pixels a character on one 14-pixel line, whatever the flags and the width of the
    // bounds: 10 characters measure 70.
    return Rect{bounds.left, bounds.top, bounds.left + 7 * static_cast<int>(text.size()), bounds.top + 14};
  }
  int screenWidth() const override { return 1024; }
  int screenHeight() const override { return 768; }
};

NullRenderer g_null;
std::atomic<Renderer*> g_current{nullptr};
std::atomic<std::uint64_t> g_rendererSerial{0};
}  // namespace

Renderer& renderer() {
  // Loaded once into a local, so a setRenderer() on another thread between the test and the use
  // cannot yield a null reference.
  Renderer* r = g_current.load();
  return r ? *r : g_null;
}

void setRenderer(Renderer* r) {
  g_current.store(r);
  // Counted after the store, so whoever reads the new serial also gets the new renderer. It rises
  // on every call, even one that sets the same renderer or null.
  g_rendererSerial.fetch_add(1);
}

std::uint64_t rendererSerial() { return g_rendererSerial.load(); }

int maxTextureWidth() { return renderer().maxTextureSize(); }

SpriteBatch& mapBatch() {
  static SpriteBatch batch;
  return batch;
}

// Leaves the static flag, the attached pictures and the origin alone, so they may be set before
// it; end() drops all three, and they must be given again for the next batch.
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
  // As integers, positive floats already ascend but negative ones descend, so negatives are
  // inverted and positives get the top bit to rank above them. Depth 1.0 (0x3F800000) becomes
  // 0xBF800000 and, inverted at the end, 0x407FFFFF; depth 0.0 ends as 0x7FFFFFFF, so 1.0 is drawn
  // first.
  const std::uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
  return ~ascending;
}
}  // namespace

void SpriteBatch::end() {
  active_ = false;
  // Each key holds the depth in its high half and the item's index in its low half, so the sort
  // moves 8-byte keys and leaves the items in place.
  order_.resize(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i)
    order_[i] = (static_cast<std::uint64_t>(descendingDepthKey(items_[i].depth)) << 32) | static_cast<std::uint32_t>(i);
  // Larger depth first; equal depths in call order: a stable radix sort on
  // the depth half of the keys (a pass whose byte is the same for every key
  // is skipped).
  scratch_.resize(order_.size());
  // Four passes, lowest depth byte first. Each must keep the order of equal bytes, or it would
  // undo the passes before it; the index half is not sorted, as the keys start in call order.
  for (int shift = 32; shift < 64; shift += 8) {
    std::size_t counts[257] = {};
    for (std::uint64_t k : order_) ++counts[((k >> shift) & 0xFF) + 1];
    if (counts[((order_.empty() ? 0 : order_[0]) >> shift & 0xFF) + 1] == order_.size()) continue;
    // Counts were stored one place up, so after this sum counts[d] is the number of keys with a
    // smaller byte, which is the first free place for byte d.
    for (int d = 0; d < 256; ++d) counts[d + 1] += counts[d];
    for (std::uint64_t k : order_) scratch_[counts[(k >> shift) & 0xFF]++] = k;
    order_.swap(scratch_);
  }
  drawSorted();
  items_.clear();
  texts_.clear();
  static_ = false;
  pictures_ = nullptr;
  haveOrigin_ = false;
}

// Folds the first `count` sorted items into one number, with all that affects their look: screen
// size, geometry, transform, colour, text. A new item field that changes the drawing must be mixed
// in here, or a stale picture would pass as current.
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
    const Item& it = sorted(i);
    mix(static_cast<std::uint64_t>(it.kind) << 40 | static_cast<std::uint64_t>(it.hasSource) << 32 | it.color);
    // The content's id and not the pointer, so a texture whose id changes with its pixels also
    // changes the hash.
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

namespace {
// Where a batch item lands on the screen, for moving a kept picture: its
// corner in whole pixels and the rectangle it may touch. False when it does
// not land on whole pixels (or is a line, whose clipped strokes are not the
// same pixels as its whole ones).
struct BatchPlacement {
  int x = 0, y = 0;
  Rect bounds;
};

// The limit of 1e8 keeps the later cast to int, and sums of a few such values, within range;
// isfinite turns away NaN and infinity.
bool wholePixel(float v) { return std::isfinite(v) && std::fabs(v) < 1.0e8f && v == std::floor(v); }

bool placeBatchItem(const BatchItem& item, BatchPlacement& out) {
  const Transform& t = item.transform;
  switch (item.kind) {
    case BatchItem::Kind::kLine: return false;
    case BatchItem::Kind::kText: {
      auto px = [&](int v) { return static_cast<int>(std::lround(v * t.sx + t.tx)); };
      auto py = [&](int v) { return static_cast<int>(std::lround(v * t.sy + t.ty)); };
      const Rect& rc = item.source;
      out.bounds = Rect{px(rc.left), py(rc.top), px(rc.right), py(rc.bottom)};
      out.x = out.bounds.left;
      out.y = out.bounds.top;
      // A text drawn without its clip may reach anywhere.
      if (item.flags & kTextNoClip) out.bounds = Rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
      return true;
    }
    case BatchItem::Kind::kSprite: break;
  }
  if (!item.texture) {
    out = BatchPlacement{};  // draws nothing
    return true;
  }
  const int sw = item.hasSource ? item.source.width() : item.texture->width();
  const int sh = item.hasSource ? item.source.height() : item.texture->height();
  float x = item.position.x * t.sx + t.tx, y = item.position.y * t.sy + t.ty;
  float w = static_cast<float>(sw) * t.sx, h = static_cast<float>(sh) * t.sy;
  // A negative scale mirrors the sprite, so its left edge is the far end. Position 50, width 10
  // and scale -1 give x = -50, w = -10, which becomes x = -60, w = 10.
  if (w < 0) {
    x += w;
    w = -w;
  }
  if (h < 0) {
    y += h;
    h = -h;
  }
  // The sizes are tested as !(w < limit) so that NaN fails too. A size may be fractional; it is
  // rounded up below so that the bounds cover a partly touched pixel.
  if (!wholePixel(x) || !wholePixel(y) || !(w < 1.0e8f) || !(h < 1.0e8f)) return false;
  out.x = static_cast<int>(x);
  out.y = static_cast<int>(y);
  out.bounds = Rect{out.x, out.y, out.x + static_cast<int>(std::ceil(w)), out.y + static_cast<int>(std::ceil(h))};
  return true;
}

bool batchRectsMeet(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect movedBatchRect(const Rect& r, int dx, int dy) {
  auto add = [](int v, int d) {
    // The extreme values mark an unbounded side and must stay put when moved. Other edges are
    // clamped one short of them, so a finite edge cannot turn into the marker.
    if (v == INT32_MIN || v == INT32_MAX) return v;
    return static_cast<int>(std::clamp(static_cast<long long>(v) + d, static_cast<long long>(INT32_MIN) + 1,
                                       static_cast<long long>(INT32_MAX) - 1));
  };
  return Rect{add(r.left, dx), add(r.top, dy), add(r.right, dx), add(r.bottom, dy)};
}

// The same draw apart from where it lands.
bool sameBatchLook(const BatchItem& a, const std::wstring* textA, std::uint64_t contentA, const BatchItem& b,
                   const std::wstring* textB, std::uint64_t contentB) {
  // Compares the bits, as runHash() does: a NaN equals itself, while 0.0 and -0.0 count as
  // different.
  auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  if (a.kind != b.kind || a.hasSource != b.hasSource || a.color != b.color || a.texture != b.texture ||
      contentA != contentB || a.font != b.font || a.flags != b.flags || !same(a.depth, b.depth) ||
      !same(a.width, b.width) || !same(a.transform.sx, b.transform.sx) || !same(a.transform.sy, b.transform.sy) ||
      !same(a.transform.tx, b.transform.tx) || !same(a.transform.ty, b.transform.ty))
    return false;
  if (a.kind == BatchItem::Kind::kText)
    return textA && textB && *textA == *textB && a.source.width() == b.source.width() &&
           a.source.height() == b.source.height();
  return !a.hasSource || a.source == b.source;
}
}  // namespace

bool SpriteBatch::movable(std::size_t run) const {
  BatchPlacement placed;
  for (std::size_t i = 0; i < run; ++i)
    if (!placeBatchItem(sorted(i), placed)) return false;
  return true;
}

// Records what the back picture was made from, for a later moveBack(). Without an origin, or with
// a renderer that cannot move pictures, the lists stay empty and haveOrigin_ is false, which makes
// moveBack() refuse.
void SpriteBatch::keepBackItems(KeptPictures& pictures, std::size_t run) const {
  pictures.backItems_.clear();
  pictures.backTexts_.clear();
  pictures.backContent_.clear();
  pictures.haveOrigin_ = haveOrigin_ && renderer().movesKeptPictures();
  if (!pictures.haveOrigin_) return;
  pictures.backOrigin_ = origin_;
  pictures.backItems_.reserve(run);
  pictures.backContent_.reserve(run);
  for (std::size_t i = 0; i < run; ++i) {
    Item item = sorted(i);
    if (item.kind == Kind::kText) {
      pictures.backTexts_.push_back(texts_[item.text]);
      // The text index must point into the copied list, because end() empties texts_ after
      // drawing.
      item.text = static_cast<std::uint32_t>(pictures.backTexts_.size() - 1);
    }
    pictures.backContent_.push_back(item.texture ? item.texture->contentId() : 0);
    pictures.backItems_.push_back(item);
  }
}

// Reuses the back picture after a scroll: proves that the pixels still on screen would come out
// the same, copies them shifted into the spare target and repaints just the uncovered strips. A
// false result leaves the back picture as it was.
bool SpriteBatch::moveBack(KeptPictures& pictures, std::size_t run, std::uint64_t hash) {
  Renderer& r = renderer();
  KeptPictures::Picture& back = pictures.back_;
  const int w = r.screenWidth(), h = r.screenHeight();
  if (!haveOrigin_ || !pictures.haveOrigin_ || !r.movesKeptPictures() || run == 0 || !back.kept || !back.fits(w, h))
    return false;
  // The move in screen pixels: the origin's, through the items' scale.
  const Transform& t = sorted(0).transform;
  // An origin going from (100, 50) to (92, 50) at scale 1 gives dx = -8: on a 1024-pixel-wide
  // screen, columns 0 to 1016 still show and the strip from 1016 to 1024 must be painted. An item
  // that moved by another amount fails the position test below.
  const float fx = (origin_.x - pictures.backOrigin_.x) * t.sx, fy = (origin_.y - pictures.backOrigin_.y) * t.sy;
  if (!wholePixel(fx) || !wholePixel(fy) || std::fabs(fx) >= static_cast<float>(w) ||
      std::fabs(fy) >= static_cast<float>(h) || (fx == 0 && fy == 0))
    return false;
  const int dx = static_cast<int>(fx), dy = static_cast<int>(fy);
  // Where the kept picture still shows, in this frame's pixels.
  const Rect shown{std::max(0, dx), std::max(0, dy), std::min(w, w + dx), std::min(h, h + dy)};
  // The items that touch it must be the kept ones that touched it, in the
  // same order, each moved by (dx, dy): then every pixel there is the same.
  const std::vector<Item>& old = pictures.backItems_;
  std::size_t j = 0;
  BatchPlacement now, before;
  // Walks the old items in step with the new ones, passing over those that end up outside the
  // shown part. It stays on the item it finds and leaves its place in `before`; the caller
  // advances j after a match.
  auto nextOldShown = [&]() -> int {  // 1: found, 0: none left, -1: cannot move
    for (; j < old.size(); ++j) {
      if (!placeBatchItem(old[j], before)) return -1;
      if (batchRectsMeet(movedBatchRect(before.bounds, dx, dy), shown)) return 1;
    }
    return 0;
  };
  for (std::size_t i = 0; i < run; ++i) {
    const Item& item = sorted(i);
    if (!placeBatchItem(item, now)) return false;
    if (!batchRectsMeet(now.bounds, shown)) continue;
    if (nextOldShown() != 1) return false;
    const Item& was = old[j];
    const std::wstring* textNow = item.kind == Kind::kText ? &texts_[item.text] : nullptr;
    const std::wstring* textWas = was.kind == Kind::kText ? &pictures.backTexts_[was.text] : nullptr;
    if (!sameBatchLook(item, textNow, item.texture ? item.texture->contentId() : 0, was, textWas,
                       pictures.backContent_[j]) ||
        now.x != before.x + dx || now.y != before.y + dy)
      return false;
    ++j;
  }
  // An old item left over here would still be visible in the copied pixels though this frame no
  // longer draws it.
  if (nextOldShown() != 0) return false;

  std::shared_ptr<Texture>& spare = pictures.spare_;
  // The shifted copy needs a second target, since the back picture is the source being read. The
  // two are swapped at the end, so the old one serves as the spare of the next move.
  if (!spare || !spare->holdsPicture() || spare->width() != w || spare->height() != h) spare = r.createTarget(w, h);
  if (!spare || !r.setTarget(spare.get())) {
    spare.reset();
    return false;
  }
  const Transform identity;
  r.drawSprite(back.target.get(), nullptr, {static_cast<float>(dx), static_cast<float>(dy)}, sorted(0).depth, kWhite,
               &identity);
  // The uncovered strips: a column at the side the view moved towards, and
  // a row across the rest.
  Rect strips[2];
  int count = 0;
  // The row leaves out the column's part, so the corner is painted once. On 1024 by 768, a move of
  // (5, -3) gives the column {0, 0, 5, 768} and the row {5, 765, 1024, 768}.
  if (dx != 0) strips[count++] = dx > 0 ? Rect{0, 0, dx, h} : Rect{w + dx, 0, w, h};
  if (dy != 0) strips[count++] = dy > 0 ? Rect{shown.left, 0, shown.right, dy} : Rect{shown.left, h + dy, shown.right, h};
  for (int s = 0; s < count; ++s) {
    const Rect& strip = strips[s];
    // Without the clip, an item that crosses the strip's edge would be drawn a second time over
    // the copied pixels, which shows with translucent ones.
    r.setClipRect(&strip);
    r.fillRect(strip, pictures.clear_);
    for (std::size_t i = 0; i < run; ++i) {
      const Item& item = sorted(i);
      if (placeBatchItem(item, now) && batchRectsMeet(now.bounds, strip)) draw(item);
    }
  }
  r.setClipRect(nullptr);
  r.setTarget(nullptr);
  std::swap(back.target, spare);
  back.hash = hash;
  back.items = run;
  ++pictures.moved_;
  keepBackItems(pictures, run);
  return true;
}

// Holds only while end() is drawing: order_ is rebuilt there and the items it points to are
// cleared right after.
const BatchItem& SpriteBatch::sorted(std::size_t i) const {
  return items_[static_cast<std::size_t>(order_[i] & 0xFFFFFFFFu)];
}

void SpriteBatch::drawFrom(std::size_t first) const {
  for (std::size_t i = first; i < order_.size(); ++i) draw(sorted(i));
}

bool KeptPictures::Picture::fits(int w, int h) const {
  return target && target->holdsPicture() && target->width() == w && target->height() == h;
}

bool KeptPictures::Picture::usable(std::uint64_t of, std::size_t count, int w, int h) const {
  return kept && fits(w, h) && hash == of && items == count;
}

// Each call replaces what is remembered, so the answer concerns only the call just before: A, B, A
// gives false three times, A, A gives true on the second.
bool KeptPictures::Picture::seenAgain(std::uint64_t of, std::size_t count) {
  const bool again = lastSeen && lastHash == of && lastItems == count;
  lastSeen = true;
  lastHash = of;
  lastItems = count;
  return again;
}

// Needs at least one item in the batch, as it takes the depth of the first. The identity transform
// puts the picture at the screen's corner unscaled.
void SpriteBatch::copyPicture(const KeptPictures::Picture& picture) const {
  const Transform identity;
  renderer().drawSprite(picture.target.get(), nullptr, {0, 0}, sorted(0).depth, kWhite, &identity);
}

bool SpriteBatch::beginPicture(const KeptPictures& pictures, KeptPictures::Picture& picture) const {
  Renderer& r = renderer();
  const int w = r.screenWidth(), h = r.screenHeight();
  // Cleared first, so a picture whose making fails is not taken for a finished one. After a true
  // result the caller must draw and then call finishPicture(), which ends the redirected drawing.
  picture.kept = false;
  if (!picture.fits(w, h)) picture.target = w > 0 && h > 0 ? r.createTarget(w, h) : nullptr;
  if (!picture.target || !r.setTarget(picture.target.get())) {
    picture.target.reset();
    return false;
  }
  r.fillRect(Rect{0, 0, w, h}, pictures.clear_);
  return true;
}

void SpriteBatch::finishPicture(KeptPictures::Picture& picture, std::uint64_t hash, std::size_t items) const {
  renderer().setTarget(nullptr);
  picture.kept = true;
  picture.hash = hash;
  picture.items = items;
  ++picture.made;
}

// True when the back picture shows exactly this run, by the cheapest way that works: as it is,
// moved, or drawn anew. On false the caller draws the run itself.
bool SpriteBatch::readyBack(KeptPictures& pictures, std::size_t run, std::uint64_t hash) {
  Renderer& r = renderer();
  KeptPictures::Picture& back = pictures.back_;
  if (back.usable(hash, run, r.screenWidth(), r.screenHeight())) {
    ++back.reused;
    // The same items: placed from this frame's origin, if it has one.
    pictures.haveOrigin_ = pictures.haveOrigin_ && haveOrigin_;
    pictures.backOrigin_ = origin_;
    return true;
  }
  if (moveBack(pictures, run, hash)) return true;
  // Seen in the previous frame too: worth a picture. While the view moves or
  // something animates, each frame is new and a picture of it would be
  // wasted; but a picture that a scroll can move is worth making at once.
  const bool again = back.seenAgain(hash, run);
  // The tests stand before beginPicture() because that gives up the old picture. A run seen just
  // once therefore leaves it in place, ready if the earlier look returns.
  if (!(again || (haveOrigin_ && r.movesKeptPictures() && movable(run))) || !beginPicture(pictures, back))
    return false;
  drawRun(run);
  finishPicture(back, hash, run);
  keepBackItems(pictures, run);
  return true;
}

void SpriteBatch::drawRun(std::size_t count) const {
  for (std::size_t i = 0; i < count; ++i) draw(sorted(i));
}

void SpriteBatch::drawSorted() {
  KeptPictures* pictures = pictures_;
  if (!pictures || order_.empty()) {
    drawFrom(0);
    return;
  }
  Renderer& r = renderer();
  const int w = r.screenWidth(), h = r.screenHeight();

  // The whole frame as one of the kept ones (an animation that alternates
  // between two looks keeps both): one copy.
  const std::size_t all = order_.size();
  const std::uint64_t wholeHash = runHash(all);
  ++pictures->frame_;
  // With looks A, A, B, B, A, the second frame keeps A, the fourth keeps B in the other slot,
  // whose stamp is older, and the fifth is a single copy of A.
  for (KeptPictures::Picture& whole : pictures->whole_)
    if (whole.usable(wholeHash, all, w, h)) {
      ++whole.reused;
      whole.lastUsed = pictures->frame_;
      copyPicture(whole);
      return;
    }
  const bool wholeAgain = pictures->wholeSeen_.seenAgain(wholeHash, all);
  // A new picture replaces the one used longest ago.
  KeptPictures::Picture& whole =
      pictures->whole_[0].lastUsed <= pictures->whole_[1].lastUsed ? pictures->whole_[0] : pictures->whole_[1];

  // The leading run of static items, from the back picture where it can.
  std::size_t run = 0;
  while (run < all && sorted(run).isStatic) ++run;
  bool haveBack = false;
  if (run > 0) {
    haveBack = readyBack(*pictures, run, run == all ? wholeHash : runHash(run));
  } else {
    // No static items lead this frame, so both the picture and the memory of the last run are
    // dropped.
    pictures->back_.kept = pictures->back_.lastSeen = false;
  }

  // Must follow readyBack(), which sets and resets the render target itself; begun earlier, the
  // whole picture would lose its target halfway.
  const bool intoWhole = wholeAgain && beginPicture(*pictures, whole);
  if (haveBack) {
    copyPicture(pictures->back_);
    drawFrom(run);
  } else {
    drawFrom(0);
  }
  // The frame has so far gone into the picture alone, so it still has to be copied out once the
  // target is reset.
  if (intoWhole) {
    finishPicture(whole, wholeHash, all);
    whole.lastUsed = pictures->frame_;
    copyPicture(whole);
  }
}

// The transform and static flag are taken now, so they may change between two draws of one batch.
// Outside begin() and end() the item is drawn at once, in call order and without depth sorting.
void SpriteBatch::queue(Item& item) {
  item.transform = transform_;
  item.isStatic = static_;
  if (active_) items_.push_back(item);
  else draw(item);
}

// The source rectangle is copied but the texture is kept as a bare pointer, so it must live at
// least until end().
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
  // The string had to be in texts_ for draw() to find it; once drawn directly it is removed, or
  // the list would grow with every unbatched text.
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

void SpriteBatch::draw(const Item& item) const {
  Renderer& r = renderer();
  const Transform& t = item.transform;
  switch (item.kind) {
    case Kind::kSprite:
      r.drawSprite(item.texture, item.hasSource ? &item.source : nullptr, item.position, item.depth, item.color, &t);
      return;
    case Kind::kLine: {
      // Lines get their transform here, as drawLineStrip() takes none. The stroke width is passed
      // on unscaled.
      const PointF points[2] = {{item.position.x * t.sx + t.tx, item.position.y * t.sy + t.ty},
                                {item.end.x * t.sx + t.tx, item.end.y * t.sy + t.ty}};
      r.drawLineStrip(points, 2, item.color, item.width);
      return;
    }
    case Kind::kText: break;
  }
  // Each edge is rounded by itself, with the same formula as placeBatchItem(); the two must agree,
  // or a moved picture would be checked against other pixels than those drawn.
  auto px = [&](int v) { return static_cast<int>(std::lround(v * t.sx + t.tx)); };
  auto py = [&](int v) { return static_cast<int>(std::lround(v * t.sy + t.ty)); };
  const Rect& rc = item.source;
  r.drawText(item.font, texts_[item.text], Rect{px(rc.left), py(rc.top), px(rc.right), py(rc.bottom)}, item.flags,
             item.color);
}

// Cuts a line to `width` pixels and ends it with an ellipsis. Text that fits, empty text or a
// negative font comes back unchanged; if not even one character fits, the result is the ellipsis
// alone.
std::wstring fittedLine(Renderer& renderer, int font, std::wstring_view text, int width) {
  if (font < 0 || text.empty()) return std::wstring(text);
  const Rect bounds{0, 0, std::max(width, 1), 1000};
  const auto widthOf = [&](std::wstring_view t) {
    return renderer.measureText(font, t, bounds, kTextSingleLine | kTextCalcRect).width();
  };
  if (widthOf(text) <= width) return std::wstring(text);
  // The longest start of the text that fits with the ellipsis after it.
  std::size_t low = 0, high = text.size();
  std::wstring candidate;
  // Binary search, relying on longer starts not being narrower. At 7 pixels a character, 10
  // characters and width 40, it tries 5 (42, too wide), then 2, 3 and 4 (35) and keeps 4. Rounding
  // the middle up makes low advance when the two are neighbours; rounded down, the loop would not
  // end.
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    candidate.assign(text.substr(0, middle));
    candidate += L'\u2026';
    if (widthOf(candidate) <= width) low = middle;
    else high = middle - 1;
  }
  // Trailing spaces go, so that no gap stands before the ellipsis.
  std::wstring fitted(text.substr(0, low));
  while (!fitted.empty() && fitted.back() == L' ') fitted.pop_back();
  return fitted + L'\u2026';
}

}  // namespace vsk::gfx
