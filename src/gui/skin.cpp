/*
 * Fades control colours between states and hands out shared fonts and textures by index. A blend
 * colour moves a share of the way to its target on each call and asks for another frame until it
 * is close enough. The manager records a face or file name first and leaves the costly renderer
 * object to the first rendererFont() or texture() call. Font creation also waits for the device
 * flag, while texture loading does not. Methods that touch the records lock a mutex that is not
 * recursive, so they must not call one another while holding it.
 */
#include "gui/skin.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <mutex>
#include <utility>

#include "platform/app.h"

namespace {

float byteToFloat(vsk::gfx::Color c, int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; }

unsigned floatToByte(float f) {
  if (!(f > 0.0f)) return 0;  // NaN too
  if (f >= 1.0f) return 255;
  return static_cast<unsigned>(f * 255.0f + 0.5f);
}

bool sameFace(std::wstring_view a, std::wstring_view b) {
  // Records store at most 259 characters, so both names are cut to that length before comparing.
  // Without the cut, a longer name would not match its own stored record and each call would add
  // another.
  a = a.substr(0, 259);
  b = b.substr(0, 259);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  return true;
}

}  // namespace

// Focus, mouse-over and pressed all take the normal colour. The current colour starts at hidden,
// so the first blends fade the element in.
void CDXUTBlendColor::init(vsk::gfx::Color normal, vsk::gfx::Color disabled, vsk::gfx::Color hidden) {
  states.fill(normal);
  states[1] = disabled;
  states[2] = hidden;
  setCurrent(hidden);
}

void CDXUTBlendColor::setCurrent(vsk::gfx::Color c) {
  current[0] = byteToFloat(c, 16);
  current[1] = byteToFloat(c, 8);
  current[2] = byteToFloat(c, 0);
  current[3] = byteToFloat(c, 24);
}

// The share of the distance left after t seconds is rate to the power 30t, so the fade takes the
// same time at any frame rate. At rate 0.7 a step of 1/30 s covers 0.3 of the way: from 0 towards
// 1 it reaches 0.3, then 0.51.
void CDXUTBlendColor::blend(int state, float elapsedSeconds, float rate) {
  if (state < 0 || state > 5) return;
  const vsk::gfx::Color target = states[static_cast<size_t>(state)];
  const float to[4] = {byteToFloat(target, 16), byteToFloat(target, 8), byteToFloat(target, 0), byteToFloat(target, 24)};
  blendTarget = state;
  const float k = 1.0f - std::pow(rate, 30.0f * elapsedSeconds);
  for (int i = 0; i < 4; ++i) current[i] += (to[i] - current[i]) * k;
  if (!settled()) vsk::app().frameDueIn(0);  // the colour still moves
}

// The fade closes only part of the gap each time, so equality may not come for long; a gap of one
// byte step per component is accepted instead.
bool CDXUTBlendColor::settled() const {
  if (blendTarget < 0 || blendTarget > 5) return true;
  const vsk::gfx::Color target = states[static_cast<size_t>(blendTarget)];
  const float to[4] = {byteToFloat(target, 16), byteToFloat(target, 8), byteToFloat(target, 0), byteToFloat(target, 24)};
  for (int i = 0; i < 4; ++i)
    if (std::fabs(to[i] - current[i]) > 1.0f / 255.0f) return false;
  return true;
}

vsk::gfx::Color CDXUTBlendColor::currentColor() const {
  // floatToByte() returns unsigned, which keeps the shift of alpha into the top byte well defined.
  return floatToByte(current[3]) << 24 | floatToByte(current[0]) << 16 | floatToByte(current[1]) << 8 |
         floatToByte(current[2]);
}

void CDXUTSkinElement::setTexture(int texture, const vsk::gfx::Rect& src, vsk::gfx::Color color) {
  textureIndex = texture;
  source = src;
  textureColor.init(color);
}

void CDXUTSkinElement::setFont(int font, vsk::gfx::Color color, unsigned format) {
  fontIndex = font;
  textFormat = format;
  fontColor.init(color);
}

// blendTarget stays as it was, so settled() may turn false until the next blends catch up.
void CDXUTSkinElement::refresh() {
  textureColor.setCurrent(textureColor.states[2]);
  fontColor.setCurrent(fontColor.states[2]);
}

CDXUTGuiResources& CDXUTGuiResources::get() {
  static CDXUTGuiResources* manager = new CDXUTGuiResources();  // lives to process exit
  return *manager;
}

int CDXUTGuiResources::addFont(std::wstring_view face, int height, int weight) {
  // Search and append happen under one lock, so two threads asking for the same font get the same
  // index.
  const std::lock_guard lock(mutex_);
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (sameFace(fonts_[i].face, face) && fonts_[i].height == height && fonts_[i].weight == weight)
      return static_cast<int>(i);
  Font f;
  f.face = std::wstring(face.substr(0, 259));
  f.height = height;
  f.weight = weight;
  fonts_.push_back(std::move(f));
  return static_cast<int>(fonts_.size()) - 1;
}

int CDXUTGuiResources::addTexture(std::wstring_view file) {
  const std::lock_guard lock(mutex_);
  for (size_t i = 0; i < textures_.size(); ++i)
    if (sameFace(textures_[i].file, file)) return static_cast<int>(i);
  Texture t;
  t.file = std::wstring(file.substr(0, 259));
  textures_.push_back(std::move(t));
  return static_cast<int>(textures_.size()) - 1;
}

long CDXUTGuiResources::onCreateDevice() {
  const std::lock_guard lock(mutex_);
  device_ = true;
  // Clearing the flag makes rendererFont() create each font again for the new device; textures
  // keep what they loaded.
  for (Font& f : fonts_) f.made = false;
  return 0;
}

long CDXUTGuiResources::onDestroyDevice() {
  const std::lock_guard lock(mutex_);
  device_ = false;
  for (Font& f : fonts_) f.made = false;
  return 0;
}

bool CDXUTGuiResources::hasDevice() const {
  const std::lock_guard lock(mutex_);
  return device_;
}

int CDXUTGuiResources::rendererFont(int index) {
  const std::lock_guard lock(mutex_);
  if (index < 0 || index >= static_cast<int>(fonts_.size())) return -1;
  Font& f = fonts_[static_cast<size_t>(index)];
  // Without a device the number is still returned, but nothing is created. Record 3 gives 32 + 3 =
  // 35 either way.
  if (device_ && !f.made) {
    f.made = true;
    vsk::gfx::renderer().createFont(kFontBase + index, f.face, f.height, f.weight);
  }
  return kFontBase + index;
}

const vsk::gfx::Texture* CDXUTGuiResources::texture(int index) {
  const std::lock_guard lock(mutex_);
  if (index < 0 || index >= static_cast<int>(textures_.size())) return nullptr;
  Texture& t = textures_[static_cast<size_t>(index)];
  if (!t.tried) {
    // Set before loading, so a file that fails is not tried again on every call and simply keeps
    // giving null.
    t.tried = true;
    t.texture = vsk::gfx::renderer().loadTexture(t.file);
    if (t.texture) {
      // A negative size would turn into a huge unsigned number, so it is raised to 0 first.
      t.width = static_cast<unsigned>(std::max(0, t.texture->width()));
      t.height = static_cast<unsigned>(std::max(0, t.texture->height()));
    }
  }
  return t.texture.get();
}

// Takes no lock itself, because both calls lock in turn and nesting them would deadlock.
const vsk::gfx::Texture* CDXUTGuiResources::skinTexture() { return texture(addTexture(kSkinFile)); }

const CDXUTGuiResources::Font* CDXUTGuiResources::fontRecord(int index) const {
  const std::lock_guard lock(mutex_);
  if (index < 0 || index >= static_cast<int>(fonts_.size())) return nullptr;
  // The pointer is used after the lock is released; it stays valid as the deque grows at its end,
  // until reset().
  return &fonts_[static_cast<size_t>(index)];
}

int CDXUTGuiResources::fontCount() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(fonts_.size());
}

int CDXUTGuiResources::textureCount() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(textures_.size());
}

// Indices and pointers handed out earlier are void after this.
void CDXUTGuiResources::reset() {
  const std::lock_guard lock(mutex_);
  fonts_.clear();
  textures_.clear();
  device_ = false;
}
