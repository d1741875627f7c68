#pragma once
// The skin: blend colours, skin elements and the shared resource manager that
// owns the GUI's fonts and textures for every dialog.
#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx.h"

// Six state colours (normal, disabled, hidden, focus, mouse-over, pressed) and
// the current colour, which fades towards the colour of the control's state.
struct CDXUTBlendColor {
  std::array<vsk::gfx::Color, 6> states{};
  float current[4] = {0, 0, 0, 0};  // red, green, blue, alpha in 0..1

  void init(vsk::gfx::Color normal, vsk::gfx::Color disabled = 0xC8808080, vsk::gfx::Color hidden = 0);
  void blend(int state, float elapsedSeconds, float rate = 0.7f);
  void setCurrent(vsk::gfx::Color c);
  // The current colour as ARGB, each component clamped to 0..255.
  vsk::gfx::Color currentColor() const;
  float currentAlpha() const { return current[3]; }
  // Whether the current colour has reached the state it last blended
  // towards (to the nearest step of 255); true before any blend.
  bool settled() const;

  int blendTarget = -1;  // the state of the last blend, -1 before any
};

struct CDXUTSkinElement {
  int textureIndex = 0;  // into the owning dialog's texture list
  int fontIndex = 0;     // into the owning dialog's font list
  unsigned textFormat = 0;
  vsk::gfx::Rect source{};
  CDXUTBlendColor textureColor, fontColor;

  void setTexture(int texture, const vsk::gfx::Rect& src, vsk::gfx::Color color = vsk::gfx::kWhite);
  void setFont(int font, vsk::gfx::Color color = vsk::gfx::kWhite, unsigned format = 5);
  // Both current colours to their hidden state.
  void refresh();
};

// Fonts and textures shared by every dialog. Records are never removed: the
// same face, height and weight (or the same file) gives the same index. The
// renderer's objects are made on the main thread at first use after the
// device exists. Dialogs are built on both threads (the worker's under the
// game lock, the main thread's without it), so every operation takes the
// manager's own lock, taken before the renderer's and never the other way;
// a record stays where it is while others are added (until reset).
class CDXUTGuiResources {
 public:
  struct Font {
    std::wstring face;
    int height = 0, weight = 0;
    bool made = false;
  };
  struct Texture {
    std::wstring file;
    std::shared_ptr<vsk::gfx::Texture> texture;
    unsigned width = 0, height = 0;
    bool tried = false;
  };

  static CDXUTGuiResources& get();

  int addFont(std::wstring_view face, int height, int weight);
  int addTexture(std::wstring_view file);

  long onCreateDevice();
  long onResetDevice() { return 0; }
  long onLostDevice() { return 0; }
  long onDestroyDevice();
  bool hasDevice() const;

  // The renderer's font number of record `index` (made now when needed), or
  // -1; the texture of record `index` (loaded now when needed), or null.
  // Either thread: a dialog built on the worker measures its text, and the
  // renderer makes fonts and loads pictures safely there (gfx.h).
  int rendererFont(int index);
  const vsk::gfx::Texture* texture(int index);
  // The skin picture "data\gfx\GUI.png".
  const vsk::gfx::Texture* skinTexture();
  const Font* fontRecord(int index) const;
  int fontCount() const;
  int textureCount() const;

  // Forgets every record (tests).
  void reset();

  // The renderer's numbers of the manager's fonts start here, clear of the
  // framework's own layout fonts.
  static constexpr int kFontBase = 32;
  static constexpr const wchar_t* kSkinFile = L"data\\gfx\\GUI.png";

 private:
  mutable std::mutex mutex_;
  std::deque<Font> fonts_;
  std::deque<Texture> textures_;
  bool device_ = false;
};
