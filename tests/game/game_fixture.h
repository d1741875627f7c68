/*
 * Lets tests set up game state by hand and then check what the game did by comparing recorded
 * text. Two helpers register themselves globally when constructed and unregister when destroyed:
 * one takes over the log sink, the other becomes the current presentation. Both turn events into
 * lines that can be searched afterwards. The free functions fill a cGra or build a map with heap
 * objects; when a map is wanted, it has to be in game.map before cities are added, because that is
 * when a hex gets its city.
 */
#pragma once
// A small running game for the game-object tests: countries, a map and a
// presentation that records what the game asked of the screen.
#include <mutex>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/services.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/map.h"

namespace vsk::test {

// Collects log lines while alive (the core services are started first so
// that the log does not take the sink back). The worker thread logs too:
// the lines are taken and read under a lock.
class LogCapture {
 public:
  // Clearing happens before the sink is installed, so a new capture starts without lines from an
  // earlier one. The storage is static, so keep one capture alive at a time: a second one empties
  // the lines of the first, and whichever is destroyed first removes the sink for both.
  LogCapture() {
    vsk::startCoreServices();
    lines().clear();
    vsk::setLogSink(&sink);
  }
  ~LogCapture() { vsk::setLogSink(nullptr); }
  // Static because the sink is a plain function with no object to write to. The reference is
  // handed out unlocked, so code that walks it while a worker may log must hold mutex() itself.
  static std::vector<std::wstring>& lines() {
    static std::vector<std::wstring> l;
    return l;
  }
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  bool contains(std::wstring_view text) const {
    const std::lock_guard lock(mutex());
    for (const auto& l : lines())
      if (l.find(text) != std::wstring::npos) return true;
    return false;
  }
  // Counts matching lines, not occurrences: a line holding the text twice adds one.
  int count(std::wstring_view text) const {
    const std::lock_guard lock(mutex());
    int n = 0;
    for (const auto& l : lines()) n += l.find(text) != std::wstring::npos;
    return n;
  }

 private:
  static void sink(std::wstring_view line) {
    const std::lock_guard lock(mutex());
    lines().emplace_back(line);
  }
};

// Records every request as one line; panels exist and keep hidden flags.
class RecordingPresentation : public vsk::Presentation {
 public:
  RecordingPresentation() { vsk::setPresentation(this); }
  ~RecordingPresentation() override { vsk::setPresentation(nullptr); }

  bool panelExists(vsk::Panel) const override { return true; }
  bool isPanelHidden(vsk::Panel p) const override { return hidden[static_cast<int>(p)]; }
  // The flag is part of the line, so "hide 2 1" hides panel 2 and "hide 2 0" shows it again. The
  // panel value indexes hidden directly and must stay below its size of 6.
  void setPanelHidden(vsk::Panel p, bool h) override {
    hidden[static_cast<int>(p)] = h;
    calls.push_back(vsk::format("hide %d %d", static_cast<int>(p), h ? 1 : 0));
  }
  void refreshPanel(vsk::Panel p) override { calls.push_back(vsk::format("refresh %d", static_cast<int>(p))); }
  void refreshResources() override { calls.push_back(L"resources"); }
  void refreshDateLabel() override { calls.push_back(L"date"); }
  void enterAIMode() override { calls.push_back(L"ai look"); }
  void leaveAIMode() override { calls.push_back(L"human look"); }
  // Showing a dialog does not raise this counter; a test sets dialogs itself to pretend that some
  // are open, and closeAllDialogs resets it.
  bool hasDialogs() const override { return dialogs > 0; }
  void closeAllDialogs() override {
    dialogs = 0;
    calls.push_back(L"close dialogs");
  }
  // The layout comes first in the recorded line although it is the last argument.
  void showTextDialog(std::wstring_view text, std::wstring_view title, int layout) override {
    calls.push_back(vsk::format("text dialog %d [%s] %s", layout, title, text));
  }
  void showNewTurnBanner(int id) override { calls.push_back(vsk::format("banner %d", id)); }
  void showTurnStartNotice(std::wstring_view text, std::wstring_view title) override {
    calls.push_back(vsk::format("notice [%s] %s", title, text));
  }
  void showConvoyResultsAtTurnStart(int id) override { calls.push_back(vsk::format("convoy results %d", id)); }
  void showLostCountryNotice(int id, std::wstring_view text, std::wstring_view title, bool cover) override {
    calls.push_back(vsk::format("lost %d%s [%s] %s", id, cover ? L" under a cover" : L"", title, text));
  }
  void setStatusLine(std::wstring_view text) override { calls.push_back(vsk::format("status %s", text)); }
  void warningBox(std::wstring_view title, std::wstring_view text) override {
    calls.push_back(vsk::format("warning [%s] %s", title, text));
  }
  void showGameDialog(GameDialog kind, int countryId, std::wstring_view text) override {
    // The recorded line carries only the kind and the country, so the game over text is kept
    // separately for tests that check the wording.
    if (kind == GameDialog::GameOver) gameOverTexts.emplace_back(text);
    calls.push_back(vsk::format("game dialog %d %d", static_cast<int>(kind), countryId));
  }
  void toggleDialog(int id, int mode) override { calls.push_back(vsk::format("toggle %d %d", id, mode)); }
  DialogSelection topDialogSelection() const override { return selection; }
  bool shiftHeld() const override { return shift; }
  void pickConvoyPort(int node, bool departure) override {
    calls.push_back(vsk::format("convoy port %d %d", node, departure ? 1 : 0));
  }
  void togglePanelButtons() override { calls.push_back(L"panel buttons"); }
  void centerMapOnHex(int x, int y, bool now) override { calls.push_back(vsk::format("center %d,%d %d", x, y, now ? 1 : 0)); }
  // Pauses are kept apart from the other calls (the worker records them).
  void pause(int milliseconds) override {
    const std::lock_guard lock(pauseMutex);
    pauses.push_back(milliseconds);
  }

  // Needs the whole line to match; use hasPrefix when the tail, such as a message text, does not
  // matter.
  bool has(std::wstring_view call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }
  // What the status line shows now: the text of the last "status" call.
  std::wstring statusLine() const {
    // Searches from the newest call back, so older status texts are ignored. "status " is 7
    // characters long, hence substr(7): "status Ready" gives "Ready". The result is empty both
    // when no status was set and when the last one was blank.
    for (auto c = calls.rbegin(); c != calls.rend(); ++c)
      if (c->rfind(L"status ", 0) == 0) return c->substr(7);
    return {};
  }
  bool hasPrefix(std::wstring_view prefix) const {
    for (const auto& c : calls)
      if (c.rfind(prefix, 0) == 0) return true;
    return false;
  }

  bool hidden[6] = {};
  int dialogs = 0;
  std::vector<std::wstring> gameOverTexts;
  DialogSelection selection;
  bool shift = false;
  std::vector<std::wstring> calls;
  // Guards pauses only; calls has no lock. Take it before reading pauses while the worker may
  // still be running.
  std::mutex pauseMutex;
  std::vector<int> pauses;
};

struct CountryInit {
  int alliance = 0;
  int strength = 0;
  bool human = false;
  bool active = true;
  int special = 0;
  int pbemPlayer = 0;
};

// Adds countries with IDs 1..N in order.
inline void addCountries(cGra& game, std::initializer_list<CountryInit> list) {
  for (const CountryInit& init : list) {
    auto* c = new cCountry();
    // Taken from the size before the push, so a second call carries on the numbering: with two
    // countries present the next gets ID 3 and the name "C3", and sits at index 2.
    c->id = static_cast<int>(game.countries.size()) + 1;
    c->name = vsk::format("C%d", c->id);
    c->alliance = init.alliance;
    c->politicalStrength = init.strength;
    c->humanControlled = init.human;
    c->isActive = init.active;
    c->specialFlags = init.special;
    c->pbemPlayerId = init.pbemPlayer;
    game.countries.push_back(c);
  }
}

// A map of plain land (terrain 1) with the given sea columns, all hexes held
// by `controller`.
inline cMap* makeMap(int w, int h, int controller = 1, std::initializer_list<int> seaColumns = {}) {
  auto* m = new cMap();
  m->allocate(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      cHex* hex = m->getHex(x, y);
      hex->terrain = kTerrainPlain;
      for (int c : seaColumns)
        if (c == x) hex->terrain = kTerrainWater;
      // Runs after the terrain is final, since sea hexes get 0 in all three fields instead of the
      // controller. The value is narrowed to 8 bits, so controller must fit in 0 to 255.
      hex->controller = hex->owner = hex->originalOwner = static_cast<std::uint8_t>(hex->isSea() ? 0 : controller);
    }
  return m;
}

inline cCity* addCity(cGra& game, int x, int y, int type, int vp, float pp) {
  auto* c = new cCity();
  c->x = x;
  c->y = y;
  c->type = type;
  c->victoryPoints = vp;
  c->productionPoints = pp;
  c->name = vsk::format("City%d_%d", x, y);
  game.cities.push_back(c);
  // Without a map the city is only listed in game.cities. With one, x and y must lie on it, and a
  // second city on the same hex takes over the hex pointer while both stay in the list.
  if (game.map) game.map->getHex(x, y)->city = c;
  return c;
}

}  // namespace vsk::test
