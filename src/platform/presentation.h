#pragma once
// What game logic asks of the screen, the speakers and the player: the one
// place where a run without a window differs from a run with one.
//
// Every operation has a headless default here (answers at once, shows and
// plays nothing), so this base class *is* the headless implementation. The
// framework installs its own subclass when the window is up. Subsystems add
// the operations they need here, always with a headless default.
#include <string>
#include <string_view>

namespace vsk {

class Presentation {
 public:
  virtual ~Presentation() = default;

  // Screen size in pixels (the configured resolution).
  virtual int screenWidth() const { return 1024; }
  virtual int screenHeight() const { return 768; }

  // A sound effect by its index in the sound table; music by track name.
  virtual void playSound(int /*sound*/) {}
  virtual void playMusic(std::wstring_view /*track*/) {}

  // A modal message for the player; headless: nothing to show.
  virtual void messageBox(std::wstring_view /*title*/, std::wstring_view /*text*/) {}

  // Refresh requests for the HUD panels and the status line.
  virtual void refreshPanels() {}
  virtual void setStatusLine(std::wstring_view /*text*/) {}
};

// The process-wide presentation; never null (the headless base by default).
Presentation& presentation();
void setPresentation(Presentation* p);  // nullptr restores the headless one

}  // namespace vsk
