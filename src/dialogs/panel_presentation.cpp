// The presentation's HUD panel operations: the panels are built, changed and
// drawn on the main thread; a change asked for on the worker happens under
// the game lock, which the frame render holds for the whole frame.
#include "dialogs/game_presentation.h"

#include <algorithm>

#include "dialogs/panel.h"
#include "dialogs/side_panels.h"
#include "framework/dialog_stack.h"
#include "framework/game_lock.h"
#include "platform/app.h"
#include "world/map_drawing.h"

namespace {
// The order matters for drawing, since a later panel is painted over an earlier one wherever they
// overlap. The reset in makePanels and the cursor test walk the same list, so a panel left out of
// it would be neither drawn nor hit.
constexpr vsk::Panel kPanelDrawOrder[] = {vsk::Panel::Info,      vsk::Panel::Unit, vsk::Panel::Attack,
                                          vsk::Panel::Diplomacy, vsk::Panel::Hex,  vsk::Panel::Minimap};
// One bit for each panel in the refreshRequests_ mask, so the enumerator's value has to stay below
// the number of bits in an unsigned.
unsigned panelBit(vsk::Panel p) { return 1u << static_cast<unsigned>(p); }

// A change of the panels, from either thread: the frame draws them under
// the game lock, so the change takes it.
template <class F>
void changePanels(F&& change) {
  // The guard lives until change() has returned. The change runs at once on the calling thread,
  // which is why callers may capture their arguments by reference.
  vsk::GameLockGuard lock;
  change();
}
}  // namespace

// Null until makePanels has filled the slot. Ownership stays with panels_, so the pointer must not
// be kept across a rebuild.
cPanel* cGamePresentation::panelOf(vsk::Panel panel) const { return panels_[static_cast<int>(panel)].get(); }

// The static cast holds because makePanels puts a cInfoPanel, and nothing else, into this slot.
cInfoPanel* cGamePresentation::infoPanel() const { return static_cast<cInfoPanel*>(panelOf(vsk::Panel::Info)); }

void cGamePresentation::createPanels() {
  changePanels([&] { makePanels(); });
}

void cGamePresentation::makePanels() {
  // The registered raw pointers are cleared before the panels are destroyed, so nobody can look up
  // a panel that is already gone.
  for (vsk::Panel p : kPanelDrawOrder) vsk::setPanel(p, nullptr);
  for (auto& p : panels_) p.reset();
  // In the order info, unit, attack, diplomacy, hex, minimap; the side
  // panels start collapsed.
  const auto make = [this](vsk::Panel p, std::unique_ptr<cPanel> panel) {
    panels_[static_cast<int>(p)] = std::move(panel);
    vsk::setPanel(p, panels_[static_cast<int>(p)].get());
  };
  make(vsk::Panel::Info, std::make_unique<cInfoPanel>());
  make(vsk::Panel::Unit, std::make_unique<cUnitPanel>());
  make(vsk::Panel::Attack, std::make_unique<cAttackPanel>());
  make(vsk::Panel::Diplomacy, std::make_unique<cDiplomacyPanel>());
  make(vsk::Panel::Hex, std::make_unique<cHexPanel>());
  make(vsk::Panel::Minimap, std::make_unique<cMinimapPanel>());
  // The map fits a newly loaded minimap picture (on the loader's thread too).
  mapViewHooks().minimapRectChanged = [this](const vsk::sGuiLayoutRect& r) {
    // The minimap is looked up at the time of the call, not captured, so the hook still finds the
    // right panel after the panels have been rebuilt.
    changePanels([&] {
      if (cMinimapPanel* minimap = minimapPanel()) minimap->setMinimapRect(r.x, r.y, r.w, r.h);
    });
  };
  // Requests made for the old panels are dropped, as the new ones have just been built.
  refreshRequests_ = 0;
}

cMinimapPanel* cGamePresentation::minimapPanel() const {
  return static_cast<cMinimapPanel*>(panelOf(vsk::Panel::Minimap));
}

void cGamePresentation::refreshDateLabel() {
  changePanels([&] { if (cMinimapPanel* minimap = minimapPanel()) minimap->refreshDateLabel(); });
}

bool cGamePresentation::panelExists(vsk::Panel panel) const { return panelOf(panel) != nullptr; }

// A panel that does not exist counts as not hidden; ask panelExists to tell the two apart.
bool cGamePresentation::isPanelHidden(vsk::Panel panel) const {
  const cPanel* p = panelOf(panel);
  return p && p->collapsed();
}

void cGamePresentation::setPanelHidden(vsk::Panel panel, bool hidden) {
  changePanels([&] { if (cPanel* p = panelOf(panel)) p->setCollapsed(hidden); });
}

void cGamePresentation::dropHoveredControl(vsk::Panel panel) {
  changePanels([&] { if (cPanel* p = panelOf(panel)) p->gui().refresh(); });
}

// Sets a bit atomically and takes no game lock. Several requests before the next frame merge into
// one refresh.
void cGamePresentation::refreshPanel(vsk::Panel panel) { refreshRequests_.fetch_or(panelBit(panel)); }

void cGamePresentation::refreshPanels() { refreshRequests_.fetch_or(~0u); }

void cGamePresentation::refreshResources() { refreshPanel(vsk::Panel::Info); }

void cGamePresentation::renderPanels(float elapsedSeconds) {
  // Reads and clears the mask in one step. A request that arrives during the loop stays in the
  // mask for the next frame, whereas a separate read and store could lose it.
  const unsigned requests = refreshRequests_.exchange(0);
  for (vsk::Panel p : kPanelDrawOrder) {
    cPanel* panel = panelOf(p);
    if (!panel) continue;
    // The refresh comes before the render so that the requested change is already visible in this
    // frame.
    if (requests & panelBit(p)) panel->refresh();
    panel->render(elapsedSeconds);
  }
}

void cGamePresentation::setStatusLine(std::wstring_view text) {
  changePanels([&] { if (cInfoPanel* info = infoPanel()) info->setStatus(text); });
}

void cGamePresentation::enterAIMode() {
  changePanels([&] { if (cInfoPanel* info = infoPanel()) info->enterAIMode(); });
}

void cGamePresentation::leaveAIMode() {
  changePanels([&] { if (cInfoPanel* info = infoPanel()) info->leaveAIMode(); });
}

void cGamePresentation::setUnitsReadyVisible(bool visible) {
  changePanels([&] { if (cInfoPanel* info = infoPanel()) info->setUnitsReadyVisible(visible); });
}

void cGamePresentation::togglePanelButtons() {
  changePanels([&] { if (cInfoPanel* info = infoPanel()) info->togglePanelButtons(); });
}

bool cGamePresentation::controlUnderCursor(int x, int y) const {
  for (vsk::Panel p : kPanelDrawOrder)
    if (const cPanel* panel = panelOf(p); panel && panel->hasControlAt(x, y)) return true;
  return false;
}

// Holds never shorten each other: with clicks held until 10.0, a call at 9.8 for 0.1 seconds gives
// 9.9 and the hold stays at 10.0.
void cGamePresentation::holdMapClicks(double seconds) {
  mapClicksHeldUntil_ = std::max(mapClicksHeldUntil_, vsk::monotonicSeconds() + seconds);
}

bool cGamePresentation::mapClicksHeld() const { return vsk::monotonicSeconds() < mapClicksHeldUntil_; }
