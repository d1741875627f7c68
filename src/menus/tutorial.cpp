#include "menus/tutorial.h"

#include <charconv>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/textbase.h"
#include "framework/framework.h"
#include "game/gra.h"
#include "game/input/map_actions.h"
#include "gui/control.h"
#include "gui/dialog.h"
#include "gui/gui_state.h"
#include "gui/list_box.h"
#include "gui/tab_frame.h"
#include "menus/pause_menu.h"
#include "menus/sea_battle_menu.h"
#include "platform/app.h"
#include "platform/gfx.h"
#include "platform/presentation.h"
#include "world/map.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWaitStart = 666;

// The info panel's pause button, which opens the pause menu as Esc does.
constexpr int kHudPauseButton = 342;

// The OK of the box that shows a step's text (the text steps' control): a
// box brought back by F1 over another step only closes.
constexpr int kStepBoxOk = 1124;

// What the gate always lets through: the way to the pause menu (the HUD's
// pause button), the pause menu's resume, abandon and exit buttons, the yes
// and no of the questions they ask, and the OK of an instruction shown
// again. None of them ends a step it is not expected by.
constexpr int kAlwaysAllowed[] = {kHudPauseButton,          cPauseMenu::kResume,     cPauseMenu::kAbandon,
                                  cPauseMenu::kExit,        cPauseMenu::kQuestionYes, cPauseMenu::kQuestionNo,
                                  kStepBoxOk};

bool tutorialControlShown(int controlId) {
  for (const CDXUTControl* c : vsk::guiState().idIndex.find(controlId))
    if (c && c->dialog()) return true;
  return false;
}

// The data lines of a file: empty lines and '#' lines skipped, each split at
// every ';' (empty fields kept), with its line number counted from 1.
struct Line {
  int number;
  std::vector<std::string> fields;
};

bool readLines(const fs::path& file, std::vector<Line>& out) {
  std::string bytes;
  if (!vsk::readWholeFile(file, bytes)) return false;
  int number = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    Line l{number, {}};
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i)
      if (i == line.size() || line[i] == ';') {
        l.fields.push_back(line.substr(start, i - start));
        start = i + 1;
      }
    out.push_back(std::move(l));
  }
  return true;
}

bool toInt(const std::string& s, int& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool toFlag(const std::string& s, bool& out) {
  if (s != "0" && s != "1") return false;
  out = s == "1";
  return true;
}

bool toFloat(const std::string& s, float& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A marker picture is a path relative to the working folder, inside it.
bool safePicturePath(const fs::path& p) {
  if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const fs::path& part : p)
    if (part == "..") return false;
  return true;
}

int tutorialScreenWidth() { return vsk::app().width() > 0 ? vsk::app().width() : 1024; }
int tutorialScreenHeight() { return vsk::app().height() > 0 ? vsk::app().height() : 768; }

}  // namespace

cTutorial::cTutorial(const fs::path& folder, cMap* map) : map_(map) { loadSteps(folder); }

cTutorial::~cTutorial() { destroy(); }

bool cTutorial::loadMarkers(const fs::path& folder) {
  const fs::path file = folder / "markers.csv";
  vsk::logLine(L"Otwieram plik z markerami");
  vsk::logLine(vsk::shownPath(file));
  std::vector<Line> lines;
  if (!readLines(file, lines)) {
    vsk::logLine(L"Blad otwarcia pliku! (zapewne nie istnieje)");
    return false;
  }
  for (const Line& l : lines) {
    sTutorialMarker m;
    bool ok = l.fields.size() >= 11;
    if (ok) {
      m.name = l.fields[0];
      ok = toFlag(l.fields[2], m.flag) && toInt(l.fields[3], m.left) && toInt(l.fields[4], m.right) &&
           toInt(l.fields[5], m.top) && toInt(l.fields[6], m.bottom) && toInt(l.fields[7], m.left2) &&
           toInt(l.fields[8], m.right2) && toInt(l.fields[9], m.top2) && toInt(l.fields[10], m.bottom2);
    }
    const fs::path picture = ok ? vsk::fsPath(vsk::toNativePath(vsk::fromUtf8(l.fields[1]))) : fs::path();
    if (ok && !safePicturePath(picture)) {
      vsk::logFormat(L"-- marker picture outside the game folder: %s",
                               vsk::escapedText(vsk::fromUtf8(l.fields[1])));
      ok = false;
    }
    if (!ok) {
      vsk::logFormat("Nieprawidlowa liczba tokenow w linijce %d", l.number);
      vsk::logLine(L"Nieudane wczytanie pliku markers.csv");
      return false;
    }
    if (markers_.count(m.name)) continue;  // the first line of a name wins
    const std::wstring key = vsk::widePath(picture);
    auto& texture = pictures_[key];
    if (!texture) {
      texture = std::make_unique<cTexture>();
      texture->load(key, cTexture::kFromFile, 1);
    }
    m.picture = texture.get();
    markers_.emplace(m.name, std::move(m));
  }
  return true;
}

bool cTutorial::loadSteps(const fs::path& folder) {
  if (!loadMarkers(folder)) {
    active_ = mapHeld_ = false;
    return false;
  }
  const fs::path file = folder / "tutorial.csv";
  vsk::logLine(L"Otwieram plik z tutorialem");
  vsk::logLine(vsk::shownPath(file));
  std::vector<Line> lines;
  if (!readLines(file, lines)) {
    vsk::logLine(L"Scenariusz prawdopodobnie nie jest tutorialem");
    active_ = mapHeld_ = false;
    return false;
  }
  for (const Line& l : lines) {
    sTutorialStep s;
    int hexX = 0, hexY = 0;
    bool ok = l.fields.size() >= 9 && toFlag(l.fields[1], s.swallow) && toInt(l.fields[2], s.kind) &&
              toInt(l.fields[3], s.controlId) && toInt(l.fields[4], hexX) && toInt(l.fields[5], hexY) &&
              toFlag(l.fields[6], s.camera) && toFloat(l.fields[7], s.cameraX) && toFloat(l.fields[8], s.cameraY);
    if (!ok) {
      vsk::logFormat("Nieprawidlowa liczba tokenow w linijce %d", l.number);
      vsk::logLine(L"Nieudane wczytanie pliku tutorial.csv");
      steps_.clear();
      active_ = mapHeld_ = false;
      return false;
    }
    s.key = l.fields[0];
    s.hexX = static_cast<float>(hexX);
    s.hexY = static_cast<float>(hexY);
    if (s.kind != sTutorialStep::kText) {
      const auto it = markers_.find(s.key);
      if (it == markers_.end()) {
        vsk::logLine(L"Nie znaleziono markera o nazwie " + vsk::fromUtf8(s.key));
        steps_.clear();
        active_ = mapHeld_ = false;
        return false;
      }
      s.marker = &it->second;
    }
    steps_.push_back(std::move(s));
  }
  return true;
}

void cTutorial::start() {
  showFirstStep();
  if (map_) map_->update(100.0f);
}

void cTutorial::destroy() {
  steps_.clear();
  markers_.clear();
  for (auto& [name, texture] : pictures_)
    if (texture) texture->release();
  pictures_.clear();
  active_ = mapHeld_ = false;
}

const sTutorialStep* cTutorial::currentStep() const { return current_ < steps_.size() ? &steps_[current_] : nullptr; }

void cTutorial::moveCamera(const sTutorialStep& step, bool first) {
  if (!map_) return;
  if (step.kind == sTutorialStep::kHex) {
    map_->CenterAtHex(static_cast<int>(step.hexX), static_cast<int>(step.hexY), false);
    map_->update(100.0f);
  } else if (first) {
    map_->setViewPosition(step.cameraX, step.cameraY);
  } else if (step.camera) {
    if (step.cameraX != -1.0f || step.cameraY != -1.0f) map_->setViewPosition(step.cameraX, step.cameraY);
    else map_->update(100.0f);
  }
}

void cTutorial::enterStep() {
  const sTutorialStep& s = steps_[current_];
  if (s.kind == sTutorialStep::kText) vsk::presentation().showTutorialStep(textBase().getText(s.key));
  if (s.kind == sTutorialStep::kWait) waitCounter_ = kWaitStart;
  // A step that waits for a click says so on the status line, in place of
  // what an earlier step left there (the hex selected before the unit moved).
  if (s.kind != sTutorialStep::kText && s.kind != sTutorialStep::kWait) tellWhatTheStepWaitsFor(false);
}

void cTutorial::tellWhatTheStepWaitsFor(bool afterAWrongClick) {
  const sTutorialStep* s = currentStep();
  if (!s || !gGra) return;
  std::wstring line;
  if (s->kind == sTutorialStep::kHex)
    line = vsk::format(textBase().getText(afterAWrongClick ? "tutorial_wrong_hex_%d|%d" : "tutorial_click_hex_%d|%d"),
                       static_cast<int>(s->hexX), static_cast<int>(s->hexY));
  else
    line = textBase().getText(afterAWrongClick ? "tutorial_wrong_click_marked_control" : "tutorial_click_marked_control");
  gGra->temp.setStatusText(line);
}

bool cTutorial::showInstructionAgain() {
  if (!active_ || current_ >= steps_.size()) return false;
  if (tutorialControlShown(kStepBoxOk)) return true;  // it is on the screen
  for (std::size_t i = current_ + 1; i-- > 0;)
    if (steps_[i].kind == sTutorialStep::kText) {
      vsk::presentation().showTutorialStep(textBase().getText(steps_[i].key));
      return true;
    }
  return false;
}

void cTutorial::showFirstStep() {
  vsk::presentation().resetUnitsManager();
  if (steps_.empty()) return;
  mapHeld_ = active_ = true;
  current_ = 0;
  enterStep();
  moveCamera(steps_[0], true);
}

void cTutorial::nextStep() {
  if (current_ >= steps_.size()) return;
  steps_[current_].done = true;
  ++current_;
  if (current_ >= steps_.size()) {
    finished_ = true;
    active_ = mapHeld_ = false;
    return;
  }
  enterStep();
  moveCamera(steps_[current_], false);
}

int cTutorial::getExpectedControl() const {
  const sTutorialStep* s = currentStep();
  if (!s) return 0;
  if (s->kind == sTutorialStep::kControl || s->kind == sTutorialStep::kText) return s->controlId;
  if ((s->kind == sTutorialStep::kTab || s->kind == sTutorialStep::kRow) && controlClick_) return s->controlId;
  return 0;
}

bool cTutorial::isControlAllowed(int controlId) const {
  return escaping_ || controlId == getExpectedControl() || isAlwaysAllowed(controlId);
}

void cTutorial::escapeDialog(const std::function<void()>& deliver) {
  escaping_ = true;
  deliver();
  escaping_ = false;
  restoreStep();
}

bool cTutorial::isAlwaysAllowed(int controlId) const {
  for (int id : kAlwaysAllowed)
    if (controlId == id) return true;
  return false;
}

void cTutorial::restoreStep() {
  if (!active_ || current_ >= steps_.size()) return;
  // The first step from here on that needs a control on the screen (text
  // steps wait on their own dialog, which is shown again below).
  std::size_t need = current_;
  while (need < steps_.size() && steps_[need].kind == sTutorialStep::kText) ++need;
  const bool missing = need < steps_.size() &&
                       (steps_[need].kind == sTutorialStep::kControl || steps_[need].kind == sTutorialStep::kTab ||
                        steps_[need].kind == sTutorialStep::kRow) &&
                       !tutorialControlShown(steps_[need].controlId);
  if (missing) {
    // Back to the control step that opened the dialog: the latest one whose
    // control is there, over text, tab and row steps only.
    for (std::size_t i = need; i-- > 0;) {
      const sTutorialStep& s = steps_[i];
      if (s.kind == sTutorialStep::kControl && tutorialControlShown(s.controlId)) {
        for (std::size_t j = i; j <= need && j < steps_.size(); ++j) steps_[j].done = false;
        vsk::logFormat("Tutorial: step %d needs control %d, which is gone: back to step %d",
                                 static_cast<int>(need) + 1, steps_[need].controlId, static_cast<int>(i) + 1);
        controlClick_ = false;
        current_ = i;
        tellWhatTheStepWaitsFor(false);
        return;
      }
      if (s.kind != sTutorialStep::kText && s.kind != sTutorialStep::kTab && s.kind != sTutorialStep::kRow) break;
    }
  }
  const sTutorialStep& s = steps_[current_];
  if (s.kind == sTutorialStep::kText && !tutorialControlShown(s.controlId)) enterStep();
}

bool cTutorial::isExpectedControl(int controlId) const {
  return controlId != 0 && controlId == getExpectedControl();
}

bool cTutorial::isExpectedHex(int column, int row) const {
  const sTutorialStep* s = currentStep();
  return active_ && s && s->kind == sTutorialStep::kHex && static_cast<int>(s->hexX) == column &&
         static_cast<int>(s->hexY) == row;
}

bool cTutorial::onMouse(bool left, bool, bool, bool, bool, int, int x, int y) {
  controlClick_ = false;
  const sTutorialStep* s = currentStep();
  if (!s || !active_) return true;
  // An instruction shown again (F1) takes the clicks until its OK closes it:
  // the map under it waits, so no step ends without its click.
  if (s->kind != sTutorialStep::kText && tutorialControlShown(kStepBoxOk)) return false;
  if (s->kind == sTutorialStep::kHex) {
    if (!left) return false;
    auto* battle = dynamic_cast<cSeaBattleMenu*>(vsk::currentMenu());
    const bool seaBattle = gGra && gGra->getGameState() == game_state::kSeaBattleScreen && battle;
    if (!seaBattle && vsk::presentation().controlUnderCursor(x, y)) return false;
    sHexUnderCursor at;
    if (seaBattle) {
      at = cursorToHex(x, y, tutorialScreenWidth(), tutorialScreenHeight(), battle->zoom(), static_cast<float>(battle->cameraX()),
                       static_cast<float>(battle->cameraY()), cSeaBattleMenu::kSize, cSeaBattleMenu::kSize);
    } else if (map_) {
      at = cursorToHex(x, y, tutorialScreenWidth(), tutorialScreenHeight(), mapScale, map_->viewX, map_->viewY, map_->getWidth(),
                       map_->getHeight());
    }
    if (at.valid && at.column == static_cast<int>(s->hexX) && at.row == static_cast<int>(s->hexY)) {
      const bool swallow = s->swallow;
      nextStep();
      return !swallow;
    }
    // Another hex: the click does nothing, and the status line says why.
    if (at.valid && !vsk::presentation().hasDialogs()) tellWhatTheStepWaitsFor(true);
    return false;
  }
  if ((s->kind == sTutorialStep::kTab || s->kind == sTutorialStep::kRow) && left && x >= s->highlightX &&
      x <= s->highlightX + s->highlightW && y >= s->highlightY && y <= s->highlightY + s->highlightH) {
    controlClick_ = true;
    return !s->swallow;
  }
  // A click on the map while a control is awaited says so too (a click in
  // a dialog belongs to the dialog).
  if (left && s->kind != sTutorialStep::kText && s->kind != sTutorialStep::kWait &&
      !vsk::presentation().hasDialogs() && !vsk::presentation().controlUnderCursor(x, y))
    tellWhatTheStepWaitsFor(true);
  return false;
}

void cTutorial::render() {
  if (!active_ || current_ >= steps_.size()) return;
  sTutorialStep& s = steps_[current_];
  if (s.kind == sTutorialStep::kWait) {
    // The next text comes in the player's own hand: after a move has ended,
    // once the computer's turns are over and the boxes they left (the turn's
    // banner first) are closed, never over the pause menu; so the order of
    // what the player reads does not hang on the computer's speed.
    if (!gGra || gGra->getGameState() != game_state::kHumanInput || vsk::presentation().hasDialogs()) {
      waitCounter_ = kWaitStart;  // the two frames count from here
      return;
    }
    if (waitCounter_ == kWaitStart) {
      waitCounter_ = kWaitStart + 1;
    } else {
      waitCounter_ = kWaitStart;
      nextStep();
    }
    return;
  }
  if (s.kind == sTutorialStep::kControl || s.kind == sTutorialStep::kTab || s.kind == sTutorialStep::kRow) {
    const std::vector<CDXUTControl*> found = vsk::guiState().idIndex.find(s.controlId);
    CDXUTControl* c = found.empty() ? nullptr : found.front();
    if (c && c->dialog()) {
      GuiRect r = c->boundingBox();
      if (s.kind == sTutorialStep::kTab) {
        if (auto* tabs = dynamic_cast<CDXUTTabFrame*>(c)) {
          const GuiBox b = tabs->getTabRect(static_cast<int>(s.hexX));
          r = GuiRect{b.x, b.y, b.x + b.w, b.y + b.h};
        }
      } else if (s.kind == sTutorialStep::kRow) {
        if (auto* list = dynamic_cast<CDXUTListBox*>(c)) {
          const GuiBox b = list->getRowRect(static_cast<int>(s.hexX));
          r = GuiRect{b.x, b.y, b.x + b.w, b.y + b.h};
        }
      }
      r = c->dialog()->toScreen(r);
      s.highlightX = r.left;
      s.highlightY = r.top;
      s.highlightW = r.right - r.left;
      s.highlightH = r.bottom - r.top;
    }
  }
  if (!s.marker || !s.marker->picture) return;
  const vsk::gfx::Texture* t = s.marker->picture->get();
  const int sw = s.marker->right - s.marker->left, sh = s.marker->bottom - s.marker->top;
  if (!t || sw <= 0 || sh <= 0 || s.highlightW <= 0 || s.highlightH <= 0) return;
  const vsk::gfx::Rect src{s.marker->left, s.marker->top, s.marker->right, s.marker->bottom};
  const vsk::gfx::Transform tr{static_cast<float>(s.highlightW) / static_cast<float>(sw),
                               static_cast<float>(s.highlightH) / static_cast<float>(sh),
                               static_cast<float>(s.highlightX), static_cast<float>(s.highlightY)};
  vsk::gfx::renderer().drawSprite(t, &src, {0, 0}, 0.5f, vsk::gfx::kWhite, &tr);
}

namespace vsk {

void startTutorialOfCurrentGame() {
  cGra* game = gGra;
  if (!game) return;
  if (game->tutorial_) {
    game->tutorial_->destroy();
    delete game->tutorial_;
  }
  auto* t = new cTutorial(game->scenarioFolder(), game->map);
  game->tutorial_ = t;
  t->start();
}

}  // namespace vsk
