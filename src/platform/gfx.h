#pragma once
// Window-free drawing interfaces. Game logic draws and loads pictures only
// through these; the SDL back-end (src/platform/sdl/) implements them, tests use
// RecordingRenderer (platform/recording_renderer.h), and a run without a window
// uses the null renderer (every call does nothing, textures have their size).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vsk::gfx {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

struct PointF {
  float x = 0, y = 0;
};

// 0xAARRGGBB, as the game's colour constants are written.
using Color = std::uint32_t;
constexpr Color kWhite = 0xFFFFFFFF;

// A 2D affine transform (scale and translation is what the game uses).
struct Transform {
  float sx = 1, sy = 1, tx = 0, ty = 0;
};

// Text formatting flags of drawText (values of the original toolkit).
enum TextFlags : std::uint32_t {
  kTextLeft = 0x0,
  kTextTop = 0x0,
  kTextCenter = 0x1,
  kTextRight = 0x2,
  kTextVCenter = 0x4,
  kTextBottom = 0x8,
  kTextWordBreak = 0x10,
  kTextSingleLine = 0x20,
  kTextNoClip = 0x100,
  kTextCalcRect = 0x400,
};

// A picture. Pixels may be loaded on the worker thread; the back-end uploads
// them on the main thread at first draw.
class Texture {
 public:
  virtual ~Texture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Direct pixel access (32-bit ARGB, row pitch in pixels); nullptr when the
  // texture keeps no pixels. unlock() marks them for re-upload.
  virtual std::uint32_t* lock(int& pitch) { pitch = 0; return nullptr; }
  virtual void unlock() {}
  // Changes whenever what the texture shows may have changed (another
  // picture in the same memory, new pixels after an unlock): a picture drawn
  // from it and kept is stale once this differs.
  virtual std::uint64_t contentId() const { return reinterpret_cast<std::uintptr_t>(this); }
  // False for a render target whose device went away with what it held.
  virtual bool holdsPicture() const { return true; }
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Loads a PNG (game path, '\\' allowed). nullptr when it cannot be read.
  virtual std::shared_ptr<Texture> loadTexture(std::wstring_view path) = 0;
  virtual std::shared_ptr<Texture> createTexture(int width, int height) = 0;

  virtual void drawSprite(const Texture* texture, const Rect* source, PointF position, float depth,
                          Color tint, const Transform* transform) = 0;
  virtual void drawLineStrip(const PointF* points, int count, Color color, float width) = 0;
  virtual void fillRect(const Rect& rect, Color color) = 0;
  virtual void drawText(int font, std::wstring_view text, const Rect& rect, std::uint32_t flags, Color color) = 0;
  virtual Rect measureText(int font, std::wstring_view text, const Rect& bounds, std::uint32_t flags) = 0;

  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;

  // Fonts by number, made with the device: face name ("Arial" and the like),
  // cell height in pixels, weight 100..900 (700 bold). False when no face
  // could be opened; drawText with that number then draws nothing.
  // createFont, measureText, lineHeight and prefixWidths may run on another
  // thread than the one that draws (a dialog built on the worker measures its
  // text): a renderer keeps them safe against drawText and releaseFonts.
  virtual bool createFont(int /*font*/, std::wstring_view /*face*/, int /*height*/, int /*weight*/) { return true; }
  virtual void releaseFonts() {}

  // A rectangle filled with one colour per corner, blended across it.
  virtual void fillQuad(const Rect& rect, Color topLeft, Color /*topRight*/, Color /*bottomLeft*/, Color /*bottomRight*/) {
    fillRect(rect, topLeft);
  }
  // Clips every following draw to the rectangle (screen pixels); nullptr
  // ends the clip. Text drawn with its own clipping stays inside both.
  virtual void setClipRect(const Rect* /*rect*/) {}
  // The distance from one line of text of the font to the next; 0 without the font.
  virtual int lineHeight(int /*font*/) { return 0; }
  // widths[i] = the width of the first i characters of the text measured as
  // one run, for i = 0 .. text.size(). All 0 without the font.
  virtual void prefixWidths(int /*font*/, std::wstring_view text, std::vector<int>& widths) {
    widths.assign(text.size() + 1, 0);
  }
  // The largest texture side the device takes.
  virtual int maxTextureSize() const { return 16384; }
  // True when loadTexture may run on several threads at once.
  virtual bool loadsInParallel() const { return false; }

  // Render targets. createTarget makes a picture of the size that draws can
  // go to (null where the renderer has none); drawn itself, it replaces
  // what lies under it, alpha included (a renderer may make it in the
  // format of a screen without alpha: opaque). setTarget sends every following
  // draw to it, nullptr to the screen again; false when the target cannot
  // take draws (any more: a device change loses what targets held).
  virtual std::shared_ptr<Texture> createTarget(int /*width*/, int /*height*/) { return nullptr; }
  virtual bool setTarget(Texture* /*target*/) { return false; }
  // True where a kept picture is better moved by whole pixels, with only
  // what the move uncovers drawn again, than drawn afresh: drawing costs the
  // processor far more than a copy, and a sprite, a text or a fill drawn at
  // whole pixels lands the same at any whole-pixel offset, inside a clip as
  // without it.
  virtual bool movesKeptPictures() const { return false; }
};

// One line of text as a box `width` pixels wide shows it in the font: whole
// when it fits, else cut at its end with an ellipsis (U+2026), so that a name
// is never cut at both ends nor runs past its box. The one way every box of
// a name cuts it: the GUI's one-line boxes, the map's labels.
std::wstring fittedLine(Renderer& renderer, int font, std::wstring_view text, int width);

// An item queued in a SpriteBatch. Texts keep their string in the batch and
// their rectangle in `source`.
struct BatchItem {
  enum class Kind : std::uint8_t { kSprite, kText, kLine };
  float depth = 0;
  Kind kind = Kind::kSprite;
  bool hasSource = false;
  Color color = kWhite;
  const Texture* texture = nullptr;
  Rect source;
  PointF position, end;
  Transform transform;
  int font = 0;
  std::uint32_t flags = 0;
  float width = 1;
  std::uint32_t text = 0;
  bool isStatic = false;
};

// Kept pictures of a batch's drawing, for a batch drawn first in a frame
// over the frame's clear colour (each picture covers the screen and
// replaces what is under it). The back picture holds the run of static items
// (see SpriteBatch::setStatic) that the depth order draws first, before any
// other item; the whole picture holds every item. A picture is made once the
// same items have come twice in a row and copied while they stay the same:
// the items are compared each frame, so any change in them (another
// terrain, weather, colour, view or zoom, new pixels in a texture, a counter
// or a text that moved) draws afresh. An idle frame is one copy; while
// something moves over an unchanged map, the back picture and what moves.
// Two whole pictures are kept, for the two looks of a blinking counter.
// Where the renderer moves kept pictures (Renderer::movesKeptPictures) and
// the batch is told its origin (SpriteBatch::setOrigin), a scroll moves the
// back picture: when every static item that shows in both frames moved with
// the origin by the same whole pixels, the picture is copied moved into a
// second one and only the uncovered strips are drawn, each inside its clip.
class KeptPictures {
 public:
  explicit KeptPictures(Color clearColour = 0xFF000000) : clear_(clearColour) {}
  void drop() {
    back_ = Picture();
    whole_[0] = whole_[1] = Picture();
    wholeSeen_ = Picture();
    spare_.reset();
    backItems_.clear();
    backTexts_.clear();
    backContent_.clear();
    haveOrigin_ = false;
  }
  // Frames that used the back picture or a whole one, and pictures made.
  long reused() const { return back_.reused; }
  long made() const { return back_.made; }
  bool kept() const { return back_.kept; }
  long wholeReused() const { return whole_[0].reused + whole_[1].reused; }
  long wholeMade() const { return whole_[0].made + whole_[1].made; }
  // Frames whose back picture was moved from the one before.
  long moved() const { return moved_; }

 private:
  friend class SpriteBatch;
  struct Picture {
    std::shared_ptr<Texture> target;
    std::uint64_t hash = 0, lastHash = 0;
    std::size_t items = 0, lastItems = 0;
    bool kept = false, lastSeen = false;
    long reused = 0, made = 0, lastUsed = 0;
    // Holds a picture of the screen's size.
    bool fits(int w, int h) const;
    // Kept, of the screen's size, and showing these items.
    bool usable(std::uint64_t of, std::size_t count, int w, int h) const;
    // Whether the previous frame showed these items too; remembers these.
    bool seenAgain(std::uint64_t of, std::size_t count);
  };
  Color clear_;
  Picture back_, whole_[2], wholeSeen_;
  long frame_ = 0;
  // What the back picture shows, where the renderer moves pictures: its
  // items (texts by their index into backTexts_) and the origin they were
  // placed from; the picture a move draws into.
  std::vector<BatchItem> backItems_;
  std::vector<std::wstring> backTexts_;
  std::vector<std::uint64_t> backContent_;  // each item's texture's contentId
  PointF backOrigin_;
  bool haveOrigin_ = false;
  std::shared_ptr<Texture> spare_;
  long moved_ = 0;
};

// The map's sprite batch. Between begin() and end() sprites and texts are
// queued with a depth and drawn at end(), larger depth first (a smaller depth
// lies in front), equal depths in call order. Sprites take the batch's
// current transform (texts are moved and scaled by it too; their font keeps
// its size). Outside begin() and end() every call draws at once.
class SpriteBatch {
 public:
  void begin();
  void end();
  bool active() const { return active_; }
  void setTransform(const Transform& t) { transform_ = t; }
  const Transform& transform() const { return transform_; }
  void drawSprite(const Texture* texture, const Rect* source, PointF position, float depth, Color tint);
  void drawText(int font, std::wstring_view text, const Rect& rect, std::uint32_t flags, Color color, float depth);
  // A straight line from `from` to `to` through the current transform; its
  // width stays in screen pixels.
  void drawLine(PointF from, PointF to, Color color, float width, float depth);
  // Items queued since begin().
  std::size_t queued() const { return items_.size(); }
  // Items queued while on are static: the same from frame to frame while
  // nothing they show changes, and so may come from a kept picture.
  void setStatic(bool on) { static_ = on; }
  // The kept pictures end() uses (null: none); cleared by end().
  void setKeptPictures(KeptPictures* pictures) { pictures_ = pictures; }
  // The point (in the batch's coordinates) the frame's items are placed
  // from: the kept back picture is moved when its items moved with it.
  // Cleared by end().
  void setOrigin(PointF origin) {
    origin_ = origin;
    haveOrigin_ = true;
  }

 private:
  // A queued draw; the sort moves only 64-bit keys (depth, then call order).
  using Item = BatchItem;
  using Kind = BatchItem::Kind;
  void queue(Item& item);
  void draw(const Item& item) const;
  // Draws the sorted items, from the kept pictures where it can.
  void drawSorted();
  const Item& sorted(std::size_t i) const;
  void drawRun(std::size_t count) const;       // the first `count` sorted items
  void drawFrom(std::size_t first) const;      // the sorted items from `first` on
  // The back picture ready to show the first `run` sorted items: the kept
  // one, the kept one moved, or one drawn now; false: draw them instead.
  bool readyBack(KeptPictures& pictures, std::size_t run, std::uint64_t hash);
  // Drawing into a kept picture: begin (false: the renderer has no target
  // for it) and finish; a finished picture is copied to the screen.
  bool beginPicture(const KeptPictures& pictures, KeptPictures::Picture& picture) const;
  void finishPicture(KeptPictures::Picture& picture, std::uint64_t hash, std::size_t items) const;
  void copyPicture(const KeptPictures::Picture& picture) const;
  std::uint64_t runHash(std::size_t count) const;
  // Moves the kept back picture to show the first `run` sorted items, drawing
  // only what the move uncovers; false when they are not the kept ones moved.
  bool moveBack(KeptPictures& pictures, std::size_t run, std::uint64_t hash);
  // Whether every one of the first `run` sorted items could be moved.
  bool movable(std::size_t run) const;
  // Keeps the first `run` sorted items as what the back picture shows.
  void keepBackItems(KeptPictures& pictures, std::size_t run) const;
  bool active_ = false;
  bool static_ = false;
  KeptPictures* pictures_ = nullptr;
  PointF origin_;
  bool haveOrigin_ = false;
  Transform transform_;
  std::vector<Item> items_;
  std::vector<std::wstring> texts_;
  std::vector<std::uint64_t> order_, scratch_;
};

// The batch the map, its hexes, cities and units draw through.
SpriteBatch& mapBatch();
// The largest texture side of the renderer.
int maxTextureWidth();

// The process-wide renderer. Never null: a null renderer is installed until
// the platform layer installs its own.
Renderer& renderer();
void setRenderer(Renderer* r);  // nullptr restores the null renderer
// Changes with every setRenderer, even to a renderer at the same address: what
// was made on the device before (fonts, textures kept by number) is not the
// current renderer's once this differs.
std::uint64_t rendererSerial();

}  // namespace vsk::gfx
