#include "platform/sdl/sdl_renderer.h"


#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/sdl/png_file.h"

namespace vsk::sdl {

namespace {
std::atomic<std::uint64_t> g_textureSerial{0};
// Bytes of scaled sprites kept at most (a whole map of sprites at one zoom
// takes a few MiB).
constexpr std::size_t kScaledCacheBytes = 64u << 20;

// Whether no pixel (ARGB) has any transparency: such a picture (terrain, a
// panel) is copied without blending on the software renderer.
bool allOpaque(const std::uint32_t* pixels, std::size_t count) {
  std::uint32_t all = 0xFF000000u;
  for (std::size_t i = 0; i < count; ++i) all &= pixels[i];
  return (all & 0xFF000000u) == 0xFF000000u;
}
}  // namespace

class SdlTexture : public gfx::Texture {
 public:
  // A made texture starts transparent; a picture's pixels are written over
  // whole by its loader, so they are not cleared first.
  enum class Fill { kClear, kOverwritten };
  SdlTexture(SdlRenderer* owner, int w, int h, Fill fill = Fill::kClear)
      : owner_(owner), w_(w), h_(h), pixels_(new std::uint32_t[static_cast<size_t>(w) * h]), serial_(++g_textureSerial) {
    if (fill == Fill::kClear) std::memset(pixels_.get(), 0, static_cast<size_t>(w) * h * 4);
  }
  ~SdlTexture() override {
    // The last owner may be the worker thread: the upload is destroyed by the
    // main thread at the end of its frame.
    if (owner_) owner_->forgetTexture(this, texture_);
  }
  int width() const override { return w_; }
  int height() const override { return h_; }
  std::uint32_t* lock(int& pitch) override {
    mutex_.lock();
    pitch = w_;
    return pixels_.get();
  }
  void unlock() override {
    dirty_ = true;
    version_.fetch_add(1, std::memory_order_release);
    mutex_.unlock();
  }

  // Main thread: scales `source` (inside the texture) into `out` (dw x dh,
  // ARGB) the way the software renderer scales a sprite at its draw.
  bool scaleInto(const SDL_Rect& source, SDL_Surface* out, std::uint64_t& version) {
    std::lock_guard<std::mutex> g(mutex_);
    SDL_Surface* whole =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels_.get(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!whole) return false;
    SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
    SDL_Rect src = source, dst{0, 0, out->w, out->h};
    const bool ok = SDL_BlitScaled(whole, &src, out, &dst) == 0;
    SDL_FreeSurface(whole);
    version = version_.load(std::memory_order_relaxed);
    return ok;
  }
  std::uint64_t version() const { return version_.load(std::memory_order_acquire); }
  std::uint64_t contentId() const override { return serial_ << 24 ^ version(); }

  // Main thread: the texture to draw, uploaded when needed.
  SDL_Texture* upload(SDL_Renderer* r) {
    std::lock_guard<std::mutex> g(mutex_);
    if (!texture_ && w_ > 0 && h_ > 0) {
      texture_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w_, h_);
      if (!texture_) return nullptr;
      SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
      dirty_ = true;
    }
    if (texture_ && dirty_) {
      SDL_UpdateTexture(texture_, nullptr, pixels_.get(), w_ * 4);
      opaque_ = allOpaque(pixels_.get(), static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_));
      dirty_ = false;
    }
    return texture_;
  }
  // Main thread, after upload(): whether every pixel of the upload is opaque.
  bool opaque() const { return opaque_; }
  // Main thread, device going away.
  void dropUpload() {
    std::lock_guard<std::mutex> g(mutex_);
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }

  SdlRenderer* owner_;
  int w_, h_;
  std::unique_ptr<std::uint32_t[]> pixels_;  // w_ x h_, ARGB
  const std::uint64_t serial_;

 private:
  std::mutex mutex_;
  SDL_Texture* texture_ = nullptr;
  bool dirty_ = true;
  bool opaque_ = false;
  std::atomic<std::uint64_t> version_{0};  // changed under the mutex, read without it
};

// A render target: an SDL texture the renderer draws into. It is drawn as
// a copy (no blending), and goes with the device.
class SdlTarget : public gfx::Texture {
 public:
  SdlTarget(SdlRenderer* owner, SDL_Texture* t, int w, int h) : owner_(owner), texture_(t), w_(w), h_(h) {}
  ~SdlTarget() override {
    if (owner_) owner_->forgetTarget(this);
  }
  int width() const override { return w_; }
  int height() const override { return h_; }
  std::uint64_t contentId() const override { return serial_; }
  bool holdsPicture() const override { return texture_ != nullptr; }

  SdlRenderer* owner_;
  SDL_Texture* texture_;  // null once the device that held it is gone
  int w_, h_;
  const std::uint64_t serial_ = ++g_textureSerial;
};

SdlRenderer::SdlRenderer() = default;

SdlRenderer::~SdlRenderer() {
  detach();
  for (SdlTarget* t : targets_) t->owner_ = nullptr;
  targets_.clear();
  releaseFonts();
  std::lock_guard<std::mutex> g(texturesLock_);
  for (SdlTexture* t : textures_) t->owner_ = nullptr;
  textures_.clear();
}

void SdlRenderer::attach(SDL_Renderer* r, int width, int height) {
  r_ = r;
  width_ = width;
  height_ = height;
  SDL_RendererInfo info;
  software_ = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

void SdlRenderer::detach() {
  destroyRetired();
  screen_ = nullptr;
  if (r_) SDL_SetRenderTarget(r_, nullptr);
  for (SdlTarget* t : targets_) {
    if (t->texture_) SDL_DestroyTexture(t->texture_);
    t->texture_ = nullptr;
  }
  {
    std::lock_guard<std::mutex> g(texturesLock_);
    for (SdlTexture* t : textures_) t->dropUpload();
  }
  for (auto& [key, c] : textCache_) SDL_DestroyTexture(c.texture);
  textCache_.clear();
  dropScaledSprites();
  r_ = nullptr;
  software_ = false;
}

void SdlRenderer::dropScaledSprites() {
  for (auto& [key, s] : scaledCache_) SDL_DestroyTexture(s.texture);
  scaledCache_.clear();
  scaledBytes_ = 0;
}

std::size_t SdlRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
  std::uint64_t h = k.serial * 0x9E3779B97F4A7C15ull;
  for (int v : {k.x, k.y, k.w, k.h, k.dw, k.dh}) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

SDL_Texture* SdlRenderer::scaledSprite(SdlTexture& t, const SDL_Rect& source, int dw, int dh, bool& opaque) {
  const ScaledKey key{t.serial_, source.x, source.y, source.w, source.h, dw, dh};
  auto it = scaledCache_.find(key);
  if (it != scaledCache_.end() && it->second.version == t.version()) {
    it->second.lastUsed = frame_;
    opaque = it->second.opaque;
    return it->second.texture;
  }
  const std::size_t bytes = static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4;
  if (it == scaledCache_.end() && scaledBytes_ + bytes > kScaledCacheBytes) {
    // Full: what this frame has not used goes first.
    for (auto old = scaledCache_.begin(); old != scaledCache_.end();) {
      if (old->second.lastUsed == frame_) {
        ++old;
        continue;
      }
      scaledBytes_ -= static_cast<std::size_t>(old->first.dw) * static_cast<std::size_t>(old->first.dh) * 4;
      SDL_DestroyTexture(old->second.texture);
      old = scaledCache_.erase(old);
    }
    if (scaledBytes_ + bytes > kScaledCacheBytes) return nullptr;
    it = scaledCache_.end();
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  std::uint64_t version = 0;
  const bool scaled = t.scaleInto(source, out, version);
  SDL_Texture* texture = nullptr;
  if (scaled) {
    // An entry whose texture changed is refreshed in place.
    const bool fresh = it == scaledCache_.end();
    texture = fresh ? SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, dw, dh)
                    : it->second.texture;
    if (texture && SDL_UpdateTexture(texture, nullptr, out->pixels, out->pitch) != 0) {
      if (fresh) SDL_DestroyTexture(texture);
      texture = nullptr;  // an old entry stays stale and is tried again at its next draw
    }
    if (texture && fresh) {
      it = scaledCache_.emplace(key, ScaledSprite{texture, version, frame_}).first;
      scaledBytes_ += bytes;
    }
  }
  // Scaling keeps an opaque picture opaque; the made pixels say so.
  const bool madeOpaque = texture && out->pitch == dw * 4 &&
                          allOpaque(static_cast<const std::uint32_t*>(out->pixels), static_cast<std::size_t>(dw) * dh);
  SDL_FreeSurface(out);
  if (!texture) return nullptr;
  it->second.opaque = madeOpaque;
  it->second.version = version;
  opaque = madeOpaque;
  it->second.lastUsed = frame_;
  return texture;
}

void SdlRenderer::forgetTexture(SdlTexture* t, SDL_Texture* upload) {
  std::lock_guard<std::mutex> g(texturesLock_);
  textures_.remove(t);
  if (upload) retired_.push_back(upload);
}

void SdlRenderer::destroyRetired() {
  std::vector<SDL_Texture*> done;
  {
    std::lock_guard<std::mutex> g(texturesLock_);
    done.swap(retired_);
  }
  for (SDL_Texture* t : done) SDL_DestroyTexture(t);
}

void SdlRenderer::endFrame() {
  destroyRetired();
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = scaledCache_.begin(); it != scaledCache_.end();) {
    if (frame_ - it->second.lastUsed > 120) {
      scaledBytes_ -= static_cast<std::size_t>(it->first.dw) * static_cast<std::size_t>(it->first.dh) * 4;
      SDL_DestroyTexture(it->second.texture);
      it = scaledCache_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textCache_.begin(); it != textCache_.end();) {
    if (frame_ - it->second.lastUsed > 120) {
      SDL_DestroyTexture(it->second.texture);
      it = textCache_.erase(it);
    } else {
      ++it;
    }
  }
}

std::shared_ptr<gfx::Texture> SdlRenderer::loadTexture(std::wstring_view path) {
  // Decoded once, straight into the texture's own pixels.
  std::shared_ptr<SdlTexture> t;
  const bool ok = readPng(std::filesystem::path(toUtf8(toNativePath(path))), [&](int w, int h) -> std::uint32_t* {
    t = std::make_shared<SdlTexture>(this, w, h, SdlTexture::Fill::kOverwritten);
    return t->pixels_.get();
  });
  if (!ok || !t) return nullptr;
  std::lock_guard<std::mutex> g(texturesLock_);
  textures_.push_back(t.get());
  return t;
}

std::shared_ptr<gfx::Texture> SdlRenderer::createTexture(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  auto t = std::make_shared<SdlTexture>(this, width, height);
  std::lock_guard<std::mutex> g(texturesLock_);
  textures_.push_back(t.get());
  return t;
}

std::shared_ptr<gfx::Texture> SdlRenderer::createTarget(int width, int height) {
  if (!r_ || width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r_, targetFormat(), SDL_TEXTUREACCESS_TARGET, width, height);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  auto target = std::make_shared<SdlTarget>(this, t, width, height);
  targets_.push_back(target.get());
  return target;
}

Uint32 SdlRenderer::targetFormat() const {
  // On the software renderer a target is a picture in memory that is copied
  // onto the screen: in the screen's own format that copy moves memory
  // rather than converting every pixel, and what is drawn into it gets the
  // pixels the screen would (a screen without alpha leaves none to keep).
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (!software_) return format;
  if (screen_) {
    Uint32 screenFormat = 0;
    if (SDL_QueryTexture(screen_, &screenFormat, nullptr, nullptr, nullptr) == 0) format = screenFormat;
  } else if (SDL_Window* window = SDL_RenderGetWindow(r_)) {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window); surface && surface->format)
      format = surface->format->format;
  }
  return SDL_BYTESPERPIXEL(format) == 4 ? format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
}

bool SdlRenderer::setTarget(gfx::Texture* target) {
  if (!r_) return false;
  if (!target) return SDL_SetRenderTarget(r_, screen_) == 0;
  auto* t = dynamic_cast<SdlTarget*>(target);
  if (!t || t->owner_ != this || !t->texture_) return false;
  return SDL_SetRenderTarget(r_, t->texture_) == 0;
}

void SdlRenderer::forgetTarget(SdlTarget* t) {
  if (t->texture_) {
    if (r_) {
      SDL_Texture* current = SDL_GetRenderTarget(r_);
      if (current == t->texture_) SDL_SetRenderTarget(r_, screen_);
    }
    SDL_DestroyTexture(t->texture_);
    t->texture_ = nullptr;
  }
  targets_.erase(std::remove(targets_.begin(), targets_.end(), t), targets_.end());
}

namespace {
void setColor(SDL_Renderer* r, gfx::Color c) {
  SDL_SetRenderDrawColor(r, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

// A piece laid out on whole pixels reaches the renderer as a position times a
// scale, which float arithmetic may leave a hair below the whole number; SDL
// truncates, so the piece would lose its last column or row and leave a seam
// in a frame of pieces, the map showing through. Such a hair is dropped;
// a position or size truly between pixels stays as it is.
float wholeIfNearly(float v) {
  const float whole = std::round(v);
  return std::fabs(v - whole) < 1e-3f ? whole : v;
}
}  // namespace

void SdlRenderer::drawSprite(const gfx::Texture* texture, const gfx::Rect* source, gfx::PointF position, float,
                             gfx::Color tint, const gfx::Transform* tr) {
  if (!r_ || !texture) return;
  auto* t = dynamic_cast<SdlTexture*>(const_cast<gfx::Texture*>(texture));
  if (!t) {
    if (auto* target = dynamic_cast<const SdlTarget*>(texture); target && target->texture_ && target->owner_ == this)
      drawTarget(*target, source, position, tint, tr);
    return;
  }
  // The drawn size follows the source asked for; what is read is the part
  // of it inside the texture, stretched over that size (as SDL does).
  const SDL_Rect whole{0, 0, t->w_, t->h_};
  const SDL_Rect asked = source ? SDL_Rect{source->left, source->top, source->width(), source->height()} : whole;
  SDL_Rect src{0, 0, 0, 0};
  if (!SDL_IntersectRect(&asked, &whole, &src)) return;
  float sx = tr ? tr->sx : 1, sy = tr ? tr->sy : 1, tx = tr ? tr->tx : 0, ty = tr ? tr->ty : 0;
  SDL_FRect dst{wholeIfNearly(position.x * sx + tx), wholeIfNearly(position.y * sy + ty), wholeIfNearly(asked.w * sx),
                wholeIfNearly(asked.h * sy)};
  int flip = SDL_FLIP_NONE;
  if (dst.w < 0) { dst.x += dst.w; dst.w = -dst.w; flip |= SDL_FLIP_HORIZONTAL; }
  if (dst.h < 0) { dst.y += dst.h; dst.h = -dst.h; flip |= SDL_FLIP_VERTICAL; }
  // On the software renderer an opaque picture drawn without transparency is
  // copied: the blend costs it per pixel and changes nothing. The
  // accelerated renderers blend as always.
  auto modulate = [&](SDL_Texture* x, bool opaque) {
    SDL_SetTextureColorMod(x, (tint >> 16) & 0xFF, (tint >> 8) & 0xFF, tint & 0xFF);
    SDL_SetTextureAlphaMod(x, (tint >> 24) & 0xFF);
    const bool copy = software_ && opaque && (tint >> 24) == 0xFF;
    SDL_SetTextureBlendMode(x, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  };
  if (flip == SDL_FLIP_NONE) {
    // The software renderer takes whole pixels (truncated) for the drawn size.
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    if (dw <= 0 || dh <= 0) return;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(r_, &scaleX, &scaleY);
    if (software_ && scaleX == 1 && scaleY == 1 && (dw != src.w || dh != src.h)) {
      bool opaque = false;
      if (SDL_Texture* scaled = scaledSprite(*t, src, dw, dh, opaque)) {
        modulate(scaled, opaque);
        const SDL_FRect at{dst.x, dst.y, static_cast<float>(dw), static_cast<float>(dh)};
        SDL_RenderCopyF(r_, scaled, nullptr, &at);
        return;
      }
    }
  }
  SDL_Texture* tex = t->upload(r_);
  if (!tex) return;
  modulate(tex, t->opaque());
  // Only mirrored sprites need the copy with flips: on the software renderer
  // it goes through temporary surfaces at every draw.
  if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(r_, tex, &src, &dst);
  else SDL_RenderCopyExF(r_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::drawTarget(const SdlTarget& t, const gfx::Rect* source, gfx::PointF position, gfx::Color tint,
                             const gfx::Transform* tr) {
  const SDL_Rect whole{0, 0, t.w_, t.h_};
  const SDL_Rect asked = source ? SDL_Rect{source->left, source->top, source->width(), source->height()} : whole;
  SDL_Rect src{0, 0, 0, 0};
  if (!SDL_IntersectRect(&asked, &whole, &src)) return;
  const float sx = tr ? tr->sx : 1, sy = tr ? tr->sy : 1, tx = tr ? tr->tx : 0, ty = tr ? tr->ty : 0;
  const SDL_FRect dst{wholeIfNearly(position.x * sx + tx), wholeIfNearly(position.y * sy + ty), wholeIfNearly(src.w * sx),
                      wholeIfNearly(src.h * sy)};
  if (dst.w <= 0 || dst.h <= 0) return;
  SDL_SetTextureColorMod(t.texture_, (tint >> 16) & 0xFF, (tint >> 8) & 0xFF, tint & 0xFF);
  SDL_SetTextureAlphaMod(t.texture_, (tint >> 24) & 0xFF);
  SDL_RenderCopyF(r_, t.texture_, &src, &dst);
}

void SdlRenderer::drawLineStrip(const gfx::PointF* points, int count, gfx::Color color, float width) {
  if (!r_ || !points || count < 2) return;
  setColor(r_, color);
  std::vector<SDL_FPoint> pts(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) pts[static_cast<size_t>(i)] = SDL_FPoint{points[i].x, points[i].y};
  SDL_RenderDrawLinesF(r_, pts.data(), count);
  // Wider lines: parallel strokes across the width.
  int extra = static_cast<int>(width) - 1;
  for (int k = 1; k <= extra; ++k) {
    float off = (k % 2 ? 1 : -1) * static_cast<float>((k + 1) / 2);
    for (int i = 0; i + 1 < count; ++i) {
      float dx = points[i + 1].x - points[i].x, dy = points[i + 1].y - points[i].y;
      float len = std::sqrt(dx * dx + dy * dy);
      if (len <= 0) continue;
      float nx = -dy / len * off, ny = dx / len * off;
      SDL_RenderDrawLineF(r_, points[i].x + nx, points[i].y + ny, points[i + 1].x + nx, points[i + 1].y + ny);
    }
  }
}

void SdlRenderer::fillRect(const gfx::Rect& rect, gfx::Color color) {
  if (!r_) return;
  setColor(r_, color);
  SDL_Rect rr{rect.left, rect.top, rect.width(), rect.height()};
  SDL_RenderFillRect(r_, &rr);
}

namespace {
std::string fontFile(std::wstring_view face, bool bold) {
  std::wstring f;
  for (wchar_t c : face) f += static_cast<wchar_t>(std::towlower(c));
  std::string family = "Sans";
  if (f.find(L"times") != std::wstring::npos || f.find(L"serif") != std::wstring::npos) family = "Serif";
  if (f.find(L"courier") != std::wstring::npos || f.find(L"mono") != std::wstring::npos) family = "Mono";
  std::string name = "Liberation" + family + (bold ? "-Bold.ttf" : "-Regular.ttf");
  for (const char* dir : {"/usr/share/fonts/truetype/liberation2/", "/usr/share/fonts/truetype/liberation/"}) {
    std::string p = std::string(dir) + name;
    if (std::filesystem::exists(p)) return p;
  }
  return {};
}
}  // namespace

bool SdlRenderer::createFont(int n, std::wstring_view face, int height, int weight) {
  const std::lock_guard<std::mutex> g(fontsLock_);
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  fonts_.erase(n);
  std::string file = fontFile(face, weight >= 600);
  if (file.empty() || height == 0) return false;
  // The height is the character cell; the point size is the em, about 7/8 of it.
  const long long cell = std::min(std::llabs(static_cast<long long>(height)), 4096LL);
  const int px = std::max(4, static_cast<int>((cell * 7 + 4) / 8));
  auto made = fontSizes_.find({file, px});
  if (made == fontSizes_.end()) {
    auto bytes = fontFiles_.find(file);
    if (bytes == fontFiles_.end()) {
      std::string data;
      if (!readWholeFile(std::filesystem::path(file), data) || data.empty()) return false;
      bytes = fontFiles_.emplace(file, std::move(data)).first;
    }
    // The font reads its glyphs from the kept bytes for as long as it lives.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->second.data(), static_cast<int>(bytes->second.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!f) return false;
    made = fontSizes_.emplace(std::make_pair(file, px), f).first;
  }
  fonts_[n] = made->second;
  return true;
}

void SdlRenderer::releaseFonts() {
  {
    const std::lock_guard<std::mutex> g(fontsLock_);
    fonts_.clear();
    for (auto& [key, f] : fontSizes_) TTF_CloseFont(f);
    fontSizes_.clear();
    fontFiles_.clear();
  }
  for (auto& [key, c] : textCache_) SDL_DestroyTexture(c.texture);
  textCache_.clear();
}

TTF_Font* SdlRenderer::font(int n) const {
  auto it = fonts_.find(n);
  return it == fonts_.end() ? nullptr : it->second;
}

std::vector<SdlRenderer::Line> SdlRenderer::layout(TTF_Font* f, std::wstring_view text, int maxWidth,
                                                   std::uint32_t flags) const {
  std::vector<Line> lines;
  auto measure = [&](const std::string& s) {
    int w = 0, h = 0;
    if (!s.empty()) TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
  };
  auto addLine = [&](std::wstring_view para) {
    if (!(flags & gfx::kTextWordBreak) || maxWidth <= 0) {
      // Measured only when asked (measureText); drawing knows the width from
      // the rendered line.
      lines.push_back(Line{toUtf8(para), -1});
      return;
    }
    std::wstring current;
    size_t i = 0;
    while (i <= para.size()) {
      size_t sp = para.find(L' ', i);
      if (sp == std::wstring_view::npos) sp = para.size();
      std::wstring word(para.substr(i, sp - i));
      std::wstring candidate = current.empty() ? word : current + L" " + word;
      if (!current.empty() && measure(toUtf8(candidate)) > maxWidth) {
        std::string s = toUtf8(current);
        lines.push_back(Line{s, measure(s)});
        current = word;
      } else {
        current = candidate;
      }
      i = sp + 1;
    }
    std::string s = toUtf8(current);
    lines.push_back(Line{s, measure(s)});
  };
  if (flags & gfx::kTextSingleLine) {
    std::wstring one(text);
    std::replace(one.begin(), one.end(), L'\n', L' ');
    one.erase(std::remove(one.begin(), one.end(), L'\r'), one.end());
    addLine(one);
    return lines;
  }
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find(L'\n', start);
    if (nl == std::wstring_view::npos) nl = text.size();
    std::wstring_view para = text.substr(start, nl - start);
    if (!para.empty() && para.back() == L'\r') para.remove_suffix(1);
    addLine(para);
    start = nl + 1;
  }
  return lines;
}

gfx::Rect SdlRenderer::measureText(int n, std::wstring_view text, const gfx::Rect& bounds, std::uint32_t flags) {
  const std::lock_guard<std::mutex> g(fontsLock_);
  TTF_Font* f = font(n);
  if (!f) return gfx::Rect{bounds.left, bounds.top, bounds.left, bounds.top};
  auto lines = layout(f, text, bounds.width(), flags);
  int w = 0;
  for (const Line& l : lines) {
    int lw = l.width;
    if (lw < 0) {
      int h = 0;
      lw = 0;
      if (!l.utf8.empty()) TTF_SizeUTF8(f, l.utf8.c_str(), &lw, &h);
    }
    w = std::max(w, lw);
  }
  int h = static_cast<int>(lines.size()) * TTF_FontLineSkip(f);
  return gfx::Rect{bounds.left, bounds.top, bounds.left + w, bounds.top + h};
}

void SdlRenderer::drawText(int n, std::wstring_view text, const gfx::Rect& rect, std::uint32_t flags, gfx::Color color) {
  const std::lock_guard<std::mutex> g(fontsLock_);
  TTF_Font* f = font(n);
  if (!r_ || !f || (flags & gfx::kTextCalcRect) || text.empty()) return;
  auto lines = layout(f, text, rect.width(), flags);
  const int skip = TTF_FontLineSkip(f);
  const int total = static_cast<int>(lines.size()) * skip;
  int y = rect.top;
  if (flags & gfx::kTextBottom) y = rect.bottom - total;
  else if (flags & gfx::kTextVCenter) y = rect.top + (rect.height() - total) / 2;
  const bool clip = !(flags & gfx::kTextNoClip);
  if (clip) {
    SDL_Rect c{rect.left, rect.top, std::max(0, rect.width()), std::max(0, rect.height())};
    applyClip(&c);
  }
  for (const Line& line : lines) {
    if (!line.utf8.empty()) {
      // By the font itself: numbers that share it share their texts, and a
      // number made again at another size does not find its old ones.
      std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(f)) + '\x1f' + line.utf8;
      auto it = textCache_.find(key);
      if (it == textCache_.end()) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        CachedText c;
        c.texture = SDL_CreateTextureFromSurface(r_, s);
        c.w = s->w;
        c.h = s->h;
        SDL_FreeSurface(s);
        if (!c.texture) continue;
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        it = textCache_.emplace(key, c).first;
      }
      CachedText& c = it->second;
      c.lastUsed = frame_;
      int x = rect.left;
      if (flags & gfx::kTextRight) x = rect.right - c.w;
      else if (flags & gfx::kTextCenter) x = rect.left + (rect.width() - c.w) / 2;
      SDL_SetTextureColorMod(c.texture, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
      SDL_SetTextureAlphaMod(c.texture, (color >> 24) & 0xFF);
      SDL_Rect dst{x, y, c.w, c.h};
      SDL_RenderCopy(r_, c.texture, nullptr, &dst);
    }
    y += skip;
  }
  if (clip) applyClip(nullptr);
}

void SdlRenderer::applyClip(const SDL_Rect* extra) {
  if (!r_) return;
  if (extra && clipOn_) {
    SDL_Rect both{0, 0, 0, 0};
    if (!SDL_IntersectRect(extra, &clip_, &both)) both = SDL_Rect{clip_.x, clip_.y, 0, 0};
    // A zero-size clip rectangle would turn clipping off in SDL: keep one
    // pixel outside the screen instead.
    if (both.w == 0 || both.h == 0) both = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(r_, &both);
  } else if (extra) {
    SDL_Rect c = *extra;
    if (c.w == 0 || c.h == 0) c = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(r_, &c);
  } else if (clipOn_) {
    SDL_Rect c = clip_;
    if (c.w == 0 || c.h == 0) c = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(r_, &c);
  } else {
    SDL_RenderSetClipRect(r_, nullptr);
  }
}

void SdlRenderer::setClipRect(const gfx::Rect* rect) {
  clipOn_ = rect != nullptr;
  if (rect) clip_ = SDL_Rect{rect->left, rect->top, std::max(0, rect->width()), std::max(0, rect->height())};
  applyClip(nullptr);
}

void SdlRenderer::fillQuad(const gfx::Rect& rect, gfx::Color tl, gfx::Color tr, gfx::Color bl, gfx::Color br) {
  if (!r_ || rect.width() <= 0 || rect.height() <= 0) return;
  auto vertex = [](int x, int y, gfx::Color c) {
    SDL_Vertex v;
    v.position = SDL_FPoint{static_cast<float>(x), static_cast<float>(y)};
    v.color = SDL_Color{static_cast<Uint8>((c >> 16) & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
                        static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 24) & 0xFF)};
    v.tex_coord = SDL_FPoint{0, 0};
    return v;
  };
  const SDL_Vertex v[4] = {vertex(rect.left, rect.top, tl), vertex(rect.right, rect.top, tr),
                           vertex(rect.left, rect.bottom, bl), vertex(rect.right, rect.bottom, br)};
  const int indices[6] = {0, 1, 2, 1, 3, 2};
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r_, nullptr, v, 4, indices, 6);
}

int SdlRenderer::lineHeight(int n) {
  const std::lock_guard<std::mutex> g(fontsLock_);
  TTF_Font* f = font(n);
  return f ? TTF_FontLineSkip(f) : 0;
}

void SdlRenderer::prefixWidths(int n, std::wstring_view text, std::vector<int>& widths) {
  widths.assign(text.size() + 1, 0);
  const std::lock_guard<std::mutex> g(fontsLock_);
  TTF_Font* f = font(n);
  if (!f) return;
  // Glyph advances with the pair kerning between them: the width of the run
  // up to each character without shaping the text once per prefix.
  const bool kerning = TTF_GetFontKerning(f) != 0;
  int x = 0;
  std::uint32_t prev = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = static_cast<std::uint32_t>(text[i]);
    if (c > 0x10FFFF) c = 0xFFFD;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
    if (kerning && i > 0) x += TTF_GetFontKerningSizeGlyphs32(f, prev, c);
    x += advance;
    prev = c;
    widths[i + 1] = x;
  }
}

}  // namespace vsk::sdl
