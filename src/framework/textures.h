#pragma once
// Shared textures: twenty slots that screens, the map and the skins load
// their pictures into, each a picture from a file or an empty texture made by
// the program; and the square placement helper of the picture dialogs.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "framework/gui_layout.h"
#include "platform/gfx.h"

// One slot: a picture loaded from a file or made by the program.
class cTexture {
 public:
  enum Kind : std::uint8_t { kEmpty = 0, kFromFile = 1, kCreated = 2 };

  // Releases the old picture, then: kind 1 loads the file at `path` (logging
  // "Loading file "%s" (%i) [OK]" or "[FAILED]" with the path and the mip
  // setting), kind 2 makes an empty 256 x 256 texture, kind 0 nothing.
  // 0 on success, negative on failure (the slot is then without texture).
  int load(std::wstring_view path, int kind, int mip);
  // Kind 1 with the picture of `path` already decoded (null: it failed),
  // logged as load() logs it.
  int adopt(std::wstring_view path, std::shared_ptr<vsk::gfx::Texture> decoded, int mip);
  // An empty texture of the size; the slot becomes kind 2 with mip 1.
  int create(int width, int height);
  // Releases the texture and clears path, kind and mip.
  void release();
  // The same without releasing (the texture is left to its other holders).
  void clear();
  // Device created: a created (kind 2) slot gets a fresh 256 x 256 texture.
  void recreate();

  vsk::gfx::Texture* get() const { return texture_.get(); }
  const std::shared_ptr<vsk::gfx::Texture>& shared() const { return texture_; }
  bool isLoaded() const { return texture_ != nullptr; }
  int width() const { return texture_ ? texture_->width() : 0; }
  int height() const { return texture_ ? texture_->height() : 0; }
  const std::wstring& path() const { return path_; }
  Kind kind() const { return kind_; }
  int mip() const { return mip_; }

 private:
  std::shared_ptr<vsk::gfx::Texture> texture_;
  std::wstring path_;
  Kind kind_ = kEmpty;
  std::uint8_t mip_ = 0;
};

namespace vsk {

// The table of shared slots: 0 cursor (first logo), 1 console (second logo),
// 2 GUI picture, 3 previews and minimap, 4 map picture, 5 event picture,
// 6-10 wallpapers, 11 unknown flag, 12-13 unit skin, 14-16 map skin,
// 17-18 unit pictures, 19 explosions.
constexpr int kSharedTextureCount = 20;

// Loads pictures into shared slots (kind 1, mip 1) as cTexture::load does,
// one after the other in the log, but decoded side by side where the
// renderer allows it: the skins' large pictures take most of a game's start.
void loadSharedTextures(std::initializer_list<std::pair<int, std::wstring>> slots);
namespace texture_slot {
constexpr int kCursor = 0, kConsole = 1, kGui = 2, kMinimap = 3, kMapPicture = 4, kEventPicture = 5;
constexpr int kWallpaperMain = 6, kWallpaperPreferences = 7, kWallpaperScenario = 8;
constexpr int kWallpaperScenarioSettings = 9, kWallpaperLoading = 10, kUnknownFlag = 11;
constexpr int kUnits = 12, kUnitInfo = 13, kTerrain = 14, kOthers = 15, kDecorations = 16;
constexpr int kUnitPicture = 17, kFleetPicture = 18, kExplosions = 19;
}  // namespace texture_slot

// Slot 0..19; any other number gives a slot that stays empty.
cTexture& sharedTexture(int slot);
// Game end: slots 3 to 19 are released, 0 to 2 stay.
void releaseGameTextures();
// Device created: the created slots are made again.
void recreateSharedTextures();
// Hooks the table into the framework's device events and game end.
void installTextureHooks();

// Makes the rectangle a square of its smaller side: horizontal mode 0 keeps
// x, 2 moves it by the whole spare width, others by half; vertical likewise.
// Returns the new side over the old width (0 for a width of 0).
float fitSquareInRect(sGuiLayoutRect& rect, int horizontalMode, int verticalMode);

}  // namespace vsk
