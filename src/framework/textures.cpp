/*
 * Fills, empties and hands out a fixed table of picture slots. Loading one file or a whole list
 * ends in adopt(), which stores the decoded picture and writes the log line, so the log has one
 * form wherever the decoding ran. The installed hooks tie the table to the framework: created
 * slots are rebuilt with a new device, and the game's slots are dropped when it ends.
 */
#include "framework/textures.h"

#include <array>
#include <future>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/text.h"
#include "framework/framework.h"

namespace {
constexpr int kCreatedSize = 256;

std::array<cTexture, vsk::kSharedTextureCount>& table() {
  static std::array<cTexture, vsk::kSharedTextureCount> slots;
  return slots;
}
}  // namespace

using vsk::format;
using vsk::logLine;
namespace gfx = vsk::gfx;

int cTexture::load(std::wstring_view path, int kind, int mip) {
  release();
  // A kind other than 1 or 2 is stored as kEmpty, in step with the branches below, which make no
  // texture for it.
  kind_ = static_cast<Kind>(kind == kFromFile || kind == kCreated ? kind : kEmpty);
  mip_ = static_cast<std::uint8_t>(mip);
  path_.assign(path);
  if (kind == kFromFile) return adopt(path, gfx::renderer().loadTexture(path), mip);
  if (kind == kCreated) {
    texture_ = gfx::renderer().createTexture(kCreatedSize, kCreatedSize);
    return texture_ ? 0 : -1;
  }
  return 0;
}

int cTexture::adopt(std::wstring_view path, std::shared_ptr<gfx::Texture> decoded, int mip) {
  release();
  // A failed decode still leaves kind 1 and the path in the slot; the null texture and the -1
  // returned tell it from a loaded one.
  kind_ = kFromFile;
  mip_ = static_cast<std::uint8_t>(mip);
  path_.assign(path);
  texture_ = std::move(decoded);
  logLine(format(L"Loading file \"%s\" (%i) %s", vsk::escapedText(path_), mip, texture_ ? L"[OK]" : L"[FAILED]"));
  return texture_ ? 0 : -1;
}

int cTexture::create(int width, int height) {
  release();
  kind_ = kCreated;
  mip_ = 1;
  texture_ = gfx::renderer().createTexture(width, height);
  return texture_ ? 0 : -1;
}

void cTexture::release() {
  texture_.reset();
  path_.clear();
  kind_ = kEmpty;
  mip_ = 0;
}

void cTexture::clear() {
  // The texture object stays alive for whoever else holds it.
  texture_ = nullptr;
  path_.clear();
  kind_ = kEmpty;
  mip_ = 0;
}

void cTexture::recreate() {
  if (kind_ == kCreated) texture_ = gfx::renderer().createTexture(kCreatedSize, kCreatedSize);
}

namespace vsk {

cTexture& sharedTexture(int slot) {
  if (slot < 0 || slot >= kSharedTextureCount) {
    // One spare slot serves every number out of range. It is released on each call, so what an
    // earlier caller put there is gone.
    static cTexture none;
    none.release();
    return none;
  }
  return table()[static_cast<std::size_t>(slot)];
}

void loadSharedTextures(std::initializer_list<std::pair<int, std::wstring>> slots) {
  gfx::Renderer& r = gfx::renderer();
  std::vector<std::future<std::shared_ptr<gfx::Texture>>> decoding;
  // Needing two pictures also keeps begin() + 1 below within the list when it is empty.
  const bool parallel = r.loadsInParallel() && slots.size() > 1;
  if (parallel)
    for (auto it = slots.begin() + 1; it != slots.end(); ++it)
      decoding.push_back(std::async(std::launch::async, [&r, path = it->second] { return r.loadTexture(path); }));
  std::size_t i = 0;
  for (const auto& [slot, path] : slots) {
    // This thread decodes the first picture while the tasks do the rest: of three pictures, tasks
    // 0 and 1 hold the second and third, hence i - 1. Waiting in list order keeps the log in order
    // and all slot writes on this thread.
    std::shared_ptr<gfx::Texture> t = !parallel || i == 0 ? r.loadTexture(path) : decoding[i - 1].get();
    sharedTexture(slot).adopt(path, std::move(t), 1);
    ++i;
  }
}

void releaseGameTextures() {
  for (int i = 3; i < kSharedTextureCount; ++i) sharedTexture(i).release();
}

void recreateSharedTextures() {
  for (cTexture& t : table()) t.recreate();
}

void installTextureHooks() {
  FrameworkHooks& h = frameworkHooks();
  // The earlier callback is copied before its place is taken and runs after the new work, so hooks
  // chain instead of replacing each other.
  auto previousCreated = h.deviceCreated;
  h.deviceCreated = [previousCreated] {
    recreateSharedTextures();
    if (previousCreated) previousCreated();
  };
  auto previousRelease = h.releaseGameTextures;
  h.releaseGameTextures = [previousRelease] {
    releaseGameTextures();
    if (previousRelease) previousRelease();
  };
}

// The shifts need the old sides, so w and h are overwritten last. A 300 x 200 rectangle at x 10
// gets side 200: x becomes 110 in mode 2, 60 in mode 1, and about 0.67 is returned.
float fitSquareInRect(sGuiLayoutRect& rect, int horizontalMode, int verticalMode) {
  const int oldWidth = rect.w;
  const int m = rect.w < rect.h ? rect.w : rect.h;
  if (horizontalMode == 2) rect.x += rect.w - m;
  else if (horizontalMode != 0) rect.x += (rect.w - m) / 2;
  if (verticalMode == 2) rect.y += rect.h - m;
  else if (verticalMode != 0) rect.y += (rect.h - m) / 2;
  rect.w = rect.h = m;
  return oldWidth != 0 ? static_cast<float>(m) / static_cast<float>(oldWidth) : 0.0f;
}

}  // namespace vsk
