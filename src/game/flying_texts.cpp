#include "game/flying_texts.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "core/delays.h"
#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/stop_request.h"
#include "core/text.h"
#include "framework/settings.h"
#include "framework/skins.h"
#include "framework/game_lock.h"
#include "framework/framework.h"
#include "framework/worker_thread.h"
#include "game/gra.h"
#include "platform/gfx.h"
#include "units/unit.h"
#include "world/country/country.h"

namespace {

bool droppedOnThisThread() { return onWorkerThread() && !vsk::settings().showFlyingLettersAI; }

std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(';', start);
    out.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// Sums of file values saturate like the values themselves.
int saturated(long long v) { return vsk::saturateToInt(v); }
int saturated(float v) { return vsk::truncateToInt(v); }

vsk::gfx::Color rgb(std::string_view r, std::string_view g, std::string_view b) {
  auto byte = [](std::string_view t) { return static_cast<vsk::gfx::Color>(vsk::cAtoi(t) & 0xFF); };
  return 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// The renderer makes the font of a look under the look's number.
void makeFont(const sFlyingTextAppearance& a) {
  vsk::gfx::renderer().createFont(a.font, a.fontFace, a.fontHeight, a.fontWeight);
}

}  // namespace

cFlyingTextManager::cFlyingTextManager() {
  // Without a sleep of its own the wait wakes as soon as the last text is gone.
  default_.font = kFirstFont;
  makeFont(default_);
}

cFlyingTextManager::~cFlyingTextManager() {
  std::lock_guard lock(lock_);
  texts_.clear();
  textsOfUnit_.clear();
  appearances_.clear();
}

bool cFlyingTextManager::loadAppearances() { return loadAppearancesFrom(vsk::widenAscii(kAppearanceFile)); }

bool cFlyingTextManager::loadAppearancesFrom(const std::wstring& path) {
  vsk::logFormat("Info: Opening \"%s\"...", vsk::escapedText(path));
  std::string bytes;
  if (!vsk::readWholeFile(vsk::fsPath(vsk::toNativePath(path)), bytes)) {
    vsk::logFormat("Warning: Unable to open \"%s\"", vsk::escapedText(path));
    return false;
  }
  bool whole = true;
  std::string_view rest(bytes);
  while (!rest.empty()) {
    const std::size_t eol = rest.find('\n');
    std::string_view line = rest.substr(0, eol);
    rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    const auto f = splitFields(line);
    if (f.size() < 17) {
      vsk::logFormat("ERROR: File \"%s\" corrupted", vsk::escapedText(path));
      whole = false;
      break;
    }
    sFlyingTextAppearance a;
    a.name = std::string(f[0]);
    a.left = vsk::cAtoi(f[1]);
    a.top = vsk::cAtoi(f[2]);
    a.right = saturated(static_cast<long long>(a.left) + vsk::cAtoi(f[3]));
    a.bottom = saturated(static_cast<long long>(a.top) + vsk::cAtoi(f[4]));
    a.lifeTime = static_cast<float>(vsk::cAtof(f[5]));
    a.rise = static_cast<float>(vsk::cAtof(f[6]));
    a.fadeIn = vsk::cAtoi(f[7]) != 0;
    a.fontFace = vsk::fromUtf8(f[8]);
    a.fontHeight = vsk::cAtoi(f[9]);
    a.fontWeight = saturated(static_cast<long long>(vsk::cAtoi(f[10])) * 8 + 100);
    a.textColor = rgb(f[11], f[12], f[13]);
    a.shadowColor = rgb(f[14], f[15], f[16]);
    appearances_[a.name] = std::move(a);
  }
  // The looks read before a corrupted line keep their fonts too, so no text is
  // ever drawn with a missing font.
  createFonts();
  return whole;
}

void cFlyingTextManager::createFonts() {
  int font = kFirstFont;
  for (auto& [name, a] : appearances_) {
    a.font = ++font;
    makeFont(a);
  }
}

const sFlyingTextAppearance* cFlyingTextManager::findAppearance(const std::string& name) const {
  const auto it = appearances_.find(name);
  return it == appearances_.end() ? nullptr : &it->second;
}

void cFlyingTextManager::addText(std::wstring_view appearance, std::wstring_view text, const cUnit* unit, int column,
                                 int row, float delayMs) {
  if (droppedOnThisThread()) return;
  std::lock_guard lock(lock_);
  const sFlyingTextAppearance* look = findAppearance(vsk::toUtf8(appearance));
  if (!look) look = &default_;
  sFlyingText t;
  t.unit = unit;
  t.column = unit ? -1 : column;
  t.row = unit ? -1 : row;
  t.remainingLife = look->lifeTime;
  t.remainingDelay = delayMs;
  t.text = text;
  t.appearance = look;
  texts_.push_back(std::move(t));
  if (unit) ++textsOfUnit_[unit];
  count_.fetch_add(1);
  textAdded_.store(true);
}

void cFlyingTextManager::update(float frameSeconds) {
  if (droppedOnThisThread()) return;
  const float dt = frameSeconds * 1000.0f;
  std::lock_guard lock(lock_);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    sFlyingText& t = texts_[i];
    if (t.remainingDelay > 0)
      t.remainingDelay -= dt;
    else
      t.remainingLife -= dt;
    if (!(t.remainingLife > 0)) {  // a life that is not a number is over too
      if (t.unit) dropTextOfUnit(t.unit);
      count_.fetch_sub(1);
      continue;
    }
    if (kept != i) texts_[kept] = std::move(t);
    ++kept;
  }
  texts_.resize(kept);
  if (kept == 0) allGone_.notify_all();
}

bool cFlyingTextManager::mayWaitFor() const {
  if (!onWorkerThread() || !vsk::settings().showFlyingLettersAI || !gGra) return false;
  // A player who takes the pause after the computer's attacks away does not
  // want the computer held up for their texts either: they fly on while it
  // plays. A neutral viewer watches every country's war, and waiting out each
  // battle's texts made one round last over a minute.
  if (!(getDelay(kDelayAICombatAfter) > 0)) return false;
  cTemp& temp = gGra->temp;
  // Behind the cover of a hand-over between players the map does not show.
  if (temp.handOverCoverFor.load() != 0) return false;
  const cCountry* current = temp.currentCountry;
  if (!current || current->isHumanControlled()) return false;
  // Nobody watches a game without a human country (the dummy country stands
  // in for none): nothing to wait for.
  const cCountry* viewer = temp.getViewedHumanCountry(gGra->countries);
  return viewer && !viewer->isDummy() && !viewer->isAtWarWith(current->id);
}

void cFlyingTextManager::waitForTexts() {
  if (!onWorkerThread() || !vsk::settings().showFlyingLettersAI) return;
  if (mayWaitFor()) waitLimited(kWaitLimitMs);
  textAdded_.store(false);
}

void cFlyingTextManager::waitForTextsIfAdded() {
  if (textAdded_.load() && mayWaitFor()) waitLimited(kWaitLimitMs);
}

void cFlyingTextManager::waitLimited(int limitMs) {
  if (!onWorkerThread()) return;
  const vsk::WorkerWaitsFor wait(vsk::RoundPart::kFlyingTexts);  // the frames age the texts meanwhile
  int waited = 0;
  while (count_.load() > 0 && !vsk::workerStopRequested()) {
    if (sleep_) {
      sleep_(kWaitStepMs);
    } else {
      // A step of 25 ms at most: the frame that ages the last text away wakes
      // the worker, and a stop request is seen within a step.
      std::unique_lock lock(lock_);
      allGone_.wait_for(lock, std::chrono::milliseconds(kWaitStepMs), [this] { return count_.load() == 0; });
    }
    waited += kWaitStepMs;
    if (waited >= limitMs) {
      vsk::logLine(L"[Warning] AI slept too long. Awakening of AI");
      removeAll();
      return;
    }
  }
}

void cFlyingTextManager::removeAll() {
  std::lock_guard lock(lock_);
  texts_.clear();
  textsOfUnit_.clear();
  count_.store(0);
  allGone_.notify_all();
}

void cFlyingTextManager::dropTextOfUnit(const cUnit* unit) {
  const auto it = textsOfUnit_.find(unit);
  if (it != textsOfUnit_.end() && --it->second <= 0) textsOfUnit_.erase(it);
}

void cFlyingTextManager::forgetUnit(const cUnit* unit) {
  std::lock_guard lock(lock_);
  // Most units leave the game with no text over them.
  const auto carried = textsOfUnit_.find(unit);
  if (carried == textsOfUnit_.end()) return;
  textsOfUnit_.erase(carried);
  const bool onMap = unit->hexX >= 0 && unit->hexY >= 0;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    sFlyingText& t = texts_[i];
    if (t.unit == unit) {
      if (!onMap) {
        count_.fetch_sub(1);
        continue;
      }
      t.unit = nullptr;
      t.column = unit->hexX;
      t.row = unit->hexY;
    }
    if (kept != i) texts_[kept] = std::move(t);
    ++kept;
  }
  texts_.resize(kept);
  if (kept == 0) allGone_.notify_all();
}

void cFlyingTextManager::releaseTextures() {
  std::lock_guard lock(lock_);
  default_.font = -1;
  for (auto& [name, a] : appearances_) a.font = -1;
}

void cFlyingTextManager::drawText(const sFlyingText& text, float x, float y) {
  const sFlyingTextAppearance* a = text.appearance;
  if (!a || text.remainingDelay > 0 || a->font < 0 || !(a->lifeTime > 0)) return;
  const float left = std::clamp(text.remainingLife / a->lifeTime, 0.0f, 1.0f);
  const float fraction = a->fadeIn ? 1.0f - left : left;
  const auto alpha = static_cast<vsk::gfx::Color>(std::lround(255.0f * fraction * fraction * fraction));
  // The look's numbers come from a file: the rectangle saturates rather than
  // overflows.
  const long long ox = saturated(x);
  const long long oy = static_cast<long long>(saturated(y)) - saturated(a->rise * (1.0f - left));
  vsk::gfx::Rect r{saturated(a->left + ox), saturated(a->top + oy), saturated(a->right + ox), saturated(a->bottom + oy)};
  const std::uint32_t flags = vsk::gfx::kTextCenter | vsk::gfx::kTextNoClip;
  vsk::gfx::Rect shadow{saturated(r.left + 1LL), saturated(r.top + 1LL), saturated(r.right + 1LL),
                        saturated(r.bottom + 1LL)};
  const vsk::gfx::Color shadowColor = (a->shadowColor & 0x00FFFFFFu) | alpha << 24;
  const vsk::gfx::Color textColor = (a->textColor & 0x00FFFFFFu) | alpha << 24;
  // On the map (inside its batch) the text is placed and scaled with the map,
  // in its font at the map's scale, in front of everything.
  vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
  if (batch.active()) {
    vsk::sTextStyle style;
    style.face = a->fontFace;
    style.height = a->fontHeight;
    style.weight = a->fontWeight;
    style.font = a->font;
    style.present = true;
    const int font = vsk::zoomedFont(style, batch.transform().sy);
    if (font < 0) return;
    batch.drawText(font, text.text, shadow, flags, shadowColor, 0.0f);
    batch.drawText(font, text.text, r, flags, textColor, 0.0f);
    return;
  }
  auto& gfx = vsk::gfx::renderer();
  gfx.drawText(a->font, text.text, shadow, flags, shadowColor);
  gfx.drawText(a->font, text.text, r, flags, textColor);
}

void cFlyingTextManager::drawTextsAt(int column, int row, const cUnit* unit, float x, float y) const {
  std::lock_guard lock(lock_);
  for (const sFlyingText& t : texts_) {
    const bool here = t.unit ? (unit && t.unit == unit) : (t.column == column && t.row == row);
    if (here) drawText(t, x, y);
  }
}
