#pragma once
// gfx::Renderer over an SDL renderer and SDL_ttf. Textures keep their pixels
// in memory (loading may happen on the worker thread) and are uploaded on the
// main thread when first drawn after a load, an unlock or a device change.
//
// On the software renderer a sprite drawn at another size than its source is
// scaled once into a cached picture of its drawn size (kept while it is used,
// refreshed when its texture's pixels change) and then copied 1:1: the
// renderer's own scaling of each sprite is several times slower. The pixels
// are the same as scaling at every draw.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx.h"

namespace vsk::sdl {

class SdlTexture;
class SdlTarget;

class SdlRenderer : public gfx::Renderer {
 public:
  SdlRenderer();
  ~SdlRenderer() override;

  // The device: the renderer all drawing goes to (null: draw nothing).
  void attach(SDL_Renderer* r, int width, int height);
  // The texture the frame is drawn into while the window shows it scaled
  // (nullptr: the window itself): the screen that setTarget(nullptr) means.
  void setScreen(SDL_Texture* screen) { screen_ = screen; }
  void detach();  // drops every uploaded texture and cached text
  SDL_Renderer* sdl() const { return r_; }
  void endFrame();  // ages the text and scaled-sprite caches

  std::shared_ptr<gfx::Texture> loadTexture(std::wstring_view path) override;
  std::shared_ptr<gfx::Texture> createTexture(int width, int height) override;
  bool loadsInParallel() const override { return true; }
  std::shared_ptr<gfx::Texture> createTarget(int width, int height) override;
  bool setTarget(gfx::Texture* target) override;
  void drawSprite(const gfx::Texture* texture, const gfx::Rect* source, gfx::PointF position, float depth,
                  gfx::Color tint, const gfx::Transform* transform) override;
  void drawLineStrip(const gfx::PointF* points, int count, gfx::Color color, float width) override;
  void fillRect(const gfx::Rect& rect, gfx::Color color) override;
  void drawText(int font, std::wstring_view text, const gfx::Rect& rect, std::uint32_t flags, gfx::Color color) override;
  gfx::Rect measureText(int font, std::wstring_view text, const gfx::Rect& bounds, std::uint32_t flags) override;
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  // Fonts by number share one cache: each font file is read once, each of
  // its sizes made once and given to every number that asks for it.
  bool createFont(int font, std::wstring_view face, int height, int weight) override;
  void releaseFonts() override;
  // What the font cache holds: font files read, sizes made from them.
  int fontFilesRead() const {
    const std::lock_guard<std::mutex> g(fontsLock_);
    return static_cast<int>(fontFiles_.size());
  }
  int fontSizesMade() const {
    const std::lock_guard<std::mutex> g(fontsLock_);
    return static_cast<int>(fontSizes_.size());
  }
  void fillQuad(const gfx::Rect& rect, gfx::Color topLeft, gfx::Color topRight, gfx::Color bottomLeft,
                gfx::Color bottomRight) override;
  void setClipRect(const gfx::Rect* rect) override;
  int lineHeight(int font) override;
  // Blending on the processor costs far more than copying a kept picture.
  bool movesKeptPictures() const override { return software_; }
  void prefixWidths(int font, std::wstring_view text, std::vector<int>& widths) override;

 private:
  struct Line {
    std::string utf8;
    int width = 0;  // -1: not measured
  };
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    long lastUsed = 0;
  };
  // A sprite scaled to a drawn size: texture (by serial), source, size.
  struct ScaledKey {
    std::uint64_t serial = 0;
    int x = 0, y = 0, w = 0, h = 0, dw = 0, dh = 0;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    std::size_t operator()(const ScaledKey& k) const;
  };
  struct ScaledSprite {
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;  // of the texture's pixels it was made from
    long lastUsed = 0;
    bool opaque = false;  // no pixel with any transparency
  };
  // The cached picture of `source` of `t` at dw x dh; nullptr when it cannot
  // be made or the cache is full (the caller scales at the draw).
  // `opaque` tells whether no pixel of it has any transparency.
  SDL_Texture* scaledSprite(SdlTexture& t, const SDL_Rect& source, int dw, int dh, bool& opaque);
  void dropScaledSprites();
  // With fontsLock_ held.
  TTF_Font* font(int n) const;
  std::vector<Line> layout(TTF_Font* f, std::wstring_view text, int maxWidth, std::uint32_t flags) const;
  void forgetTexture(SdlTexture* t, SDL_Texture* upload);
  void forgetTarget(SdlTarget* t);
  void drawTarget(const SdlTarget& t, const gfx::Rect* source, gfx::PointF position, gfx::Color tint,
                  const gfx::Transform* tr);
  void destroyRetired();

  void applyClip(const SDL_Rect* extra);
  // The pixel format of a render target.
  Uint32 targetFormat() const;

  SDL_Renderer* r_ = nullptr;
  SDL_Texture* screen_ = nullptr;
  int width_ = 0, height_ = 0;
  bool clipOn_ = false;
  SDL_Rect clip_{0, 0, 0, 0};
  // Fonts are made and text measured on the worker too (a dialog built
  // there measures its text) while this thread draws: the font maps and every
  // SDL_ttf call are under fontsLock_, a leaf lock. The text cache and the
  // device stay this thread's.
  mutable std::mutex fontsLock_;
  std::map<int, TTF_Font*> fonts_;  // number -> a font of fontSizes_
  std::map<std::string, std::string> fontFiles_;  // path -> bytes (fonts read from them)
  std::map<std::pair<std::string, int>, TTF_Font*> fontSizes_;  // (path, point size)
  std::unordered_map<std::string, CachedText> textCache_;
  std::unordered_map<ScaledKey, ScaledSprite, ScaledKeyHash> scaledCache_;
  std::size_t scaledBytes_ = 0;
  bool software_ = false;  // the device is SDL's software renderer
  long frame_ = 0;
  std::mutex texturesLock_;
  std::list<SdlTexture*> textures_;
  std::vector<SDL_Texture*> retired_;
  std::vector<SdlTarget*> targets_;  // main thread only
  friend class SdlTexture;
  friend class SdlTarget;
};

}  // namespace vsk::sdl
