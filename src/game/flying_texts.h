#pragma once
// Short texts that rise and fade over a hex or a unit after something
// happened there. Actions on both threads add texts; the main thread ages
// them every frame; the hex and unit drawing reads them under the manager's
// lock. On the worker thread a computer country can wait until the texts of
// its actions have flown, so that the viewing human player sees them.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gfx.h"

class cUnit;

// One named look of a text ("data\gfx\flying_letters_appearance.csv").
struct sFlyingTextAppearance {
  std::string name = "Default";
  int left = -58;
  int top = 66;
  int right = 222;   // left + width
  int bottom = 86;   // top + height
  float lifeTime = 3000;  // ms
  float rise = 45;        // pixels over the life time
  bool fadeIn = false;
  std::wstring fontFace = L"Impact";
  int fontHeight = 20;
  int fontWeight = 100;
  int reserve = 0;
  vsk::gfx::Color textColor = 0xFFFF0000;
  vsk::gfx::Color shadowColor = 0xFF000000;
  int font = -1;  // renderer font number; -1 until created
};

// One text in flight. Anchored to a unit, or (unit null) to a hex.
struct sFlyingText {
  int column = -1;
  int row = -1;
  const cUnit* unit = nullptr;
  float remainingLife = 0;   // ms
  float remainingDelay = 0;  // ms; not shown while above 0
  std::wstring text;
  const sFlyingTextAppearance* appearance = nullptr;
};

class cFlyingTextManager {
 public:
  static constexpr const char* kAppearanceFile = "data\\gfx\\flying_letters_appearance.csv";
  static constexpr int kWaitLimitMs = 25000;
  static constexpr int kWaitStepMs = 25;
  // Renderer font numbers of the appearances: the default one first (clear
  // of the skins' text styles, which start at 200).
  static constexpr int kFirstFont = 400;

  cFlyingTextManager();
  ~cFlyingTextManager();
  cFlyingTextManager(const cFlyingTextManager&) = delete;
  cFlyingTextManager& operator=(const cFlyingTextManager&) = delete;

  // Reads the appearances from the working folder's file; true when the whole
  // file was read. A missing file leaves the default only.
  bool loadAppearances();
  // The same from a given file (tests, tools).
  bool loadAppearancesFrom(const std::wstring& path);

  // Queues a text over a unit (unit not null) or a hex. Dropped on the worker
  // thread when "MapDisplay/ShowFlyingLettersAI" is off.
  void addText(std::wstring_view appearance, std::wstring_view text, const cUnit* unit, int column, int row,
               float delayMs);
  // Ages the texts by the frame time; expired texts are removed.
  void update(float frameSeconds);

  // The texts in flight; read them under getLock().
  const std::vector<sFlyingText>& getTexts() const { return texts_; }
  std::mutex& getLock() const { return lock_; }
  int getCount() const { return count_.load(); }
  bool wasTextAdded() const { return textAdded_.load(); }

  // Worker-thread waits; they return at once on any other thread, and when
  // the pause after a computer's attack ("Delay/AICombatAfter") is 0.
  void waitForTexts();
  void waitForTextsIfAdded();

  // Draws one text whose anchor lies at (x, y) on the screen (the hex and unit
  // drawers call it for each text of their anchor).
  static void drawText(const sFlyingText& text, float x, float y);
  // Draws, under the lock, every text anchored to the hex or (when not null)
  // to the unit standing there, at the hex's screen position (x, y).
  void drawTextsAt(int column, int row, const cUnit* unit, float x, float y) const;

  // Forgets the fonts (device destroyed).
  void releaseTextures();
  // A unit that leaves the game: its texts stay over the hex where it stood
  // (or go, when it stood on none).
  void forgetUnit(const cUnit* unit);
  // Removes every text.
  void removeAll();

  const sFlyingTextAppearance& getDefaultAppearance() const { return default_; }
  const sFlyingTextAppearance* findAppearance(const std::string& name) const;

  // Tests replace the wake-up of the waits by a sleep of 25 ms steps.
  void setSleep(std::function<void(int ms)> sleep) { sleep_ = std::move(sleep); }

 private:
  bool mayWaitFor() const;
  void waitLimited(int limitMs);
  void createFonts();
  // One text of the unit is gone (under lock_).
  void dropTextOfUnit(const cUnit* unit);

  sFlyingTextAppearance default_;
  std::map<std::string, sFlyingTextAppearance> appearances_;
  std::atomic<bool> textAdded_{false};
  std::vector<sFlyingText> texts_;
  // How many texts each unit carries, so a unit without one leaves the game
  // without a walk over every text (under lock_).
  std::unordered_map<const cUnit*, int> textsOfUnit_;
  std::atomic<int> count_{0};
  mutable std::mutex lock_;
  std::condition_variable allGone_;  // under lock_: the last text in flight is gone
  std::function<void(int ms)> sleep_;
};
