/*
 * Implements the common base of the HUD panels, and on top of it the info bar and the minimap.
 * Constructors place controls by the shared layout table; later the refresh methods push game
 * state into them and mostly compare with what is shown first. The info bar and the minimap ask
 * the tutorial gate before each drawn frame and touch their buttons only when the resulting bit
 * mask has changed. Clicks leave through a callback: the base sets onPanelGuiEvent, and the info
 * bar and minimap constructors put onGameGuiEvent in its place.
 */
#include "dialogs/panel.h"

#include <cwchar>

#include "core/fatal.h"
#include "core/format.h"
#include "core/gamedate.h"
#include "core/textbase.h"
#include "dialogs/small_dialogs.h"
#include "framework/framework.h"
#include "framework/gui_layout.h"
#include "framework/settings.h"
#include "framework/textures.h"
#include "game/gra.h"
#include "game/temp.h"
#include "gui/control.h"
#include "gui/edit_box.h"
#include "gui/skin.h"
#include "platform/app.h"
#include "platform/clock.h"
#include "platform/presentation.h"
#include "world/country/country.h"
#include "world/map.h"

// --- panel base ------------------------------------------------------------------

namespace {
// The base class needs its rectangle before the constructor body runs, so the test for a frameless
// id sits here: the -1 of the info and minimap panels gives an empty rectangle and no layout
// lookup.
sDialogRect panelRect(int id) { return id > 0 ? dialogRect(id) : sDialogRect{0, 0, 0, 0}; }
}  // namespace

// The callback set here is a default. A derived constructor runs afterwards and may set another,
// as cInfoPanel and cMinimapPanel do.
cPanel::cPanel(int id) : cDialog(id, panelRect(id).x, panelRect(id).y, panelRect(id).w, panelRect(id).h) {
  gui().setCallback(
      [](int event, int controlId, CDXUTControl* control) { vsk::onPanelGuiEvent(event, controlId, control); });
}

// The minimised flag must change before refresh() runs, or deferRefreshWhileCollapsed() would
// still see a collapsed panel and put the refresh off again. Several requests made while collapsed
// merge into one: three of them set the same flag and lead to a single refresh on opening.
void cPanel::setCollapsed(bool collapsed) {
  gui().setMinimized(collapsed);
  if (collapsed) {
    gui().refresh();
  } else if (refreshDue_) {
    refreshDue_ = false;
    refresh();
  }
}

void cPanel::render(float elapsed) {
  if (!collapsed()) cDialog::render(elapsed);
}

// A collapsed panel answers false without asking the dialog, so the message counts as not handled.
bool cPanel::handleMessage(const vsk::Message& m) { return !collapsed() && cDialog::handleMessage(m); }

bool cPanel::hasControlAt(int x, int y) const { return !collapsed() && cDialog::hasControlAt(x, y); }

// Gives false with no game, no tutorial or an inactive one, so callers can ask without checking
// any of these themselves.
bool cPanel::refusedByTutorialGate(int controlId) {
  const vsk::TutorialHooks* tutorial = gGra ? gGra->getTutorial() : nullptr;
  return tutorial && tutorial->isActive() && !tutorial->isControlAllowed(controlId);
}

// Shifts the shared layout entry as well as the live control, so a control added later by layout
// id lands at the moved place too. Both ends of the range are included. The shift is relative and
// is kept in the table: two calls with dx 10 move everything by 20.
void cPanel::moveIdRange(int first, int last, int dx, int dy) {
  vsk::GuiLayout& layout = vsk::guiLayout();
  for (int id = first; id <= last; ++id) {
    // Guards the table index below; an id outside the table is passed over, its control included.
    if (id < 0 || id >= vsk::kGuiLayoutSize) continue;
    vsk::sGuiLayoutRect& r = layout.rects[static_cast<size_t>(id)];
    r.x += dx;
    r.y += dy;
    if (CDXUTControl* c = gui().getControlById(id)) c->moveBy(dx, dy);
  }
}

// The set's insert reports whether the ID is new, which limits the log to the first sight of it.
// Without a game no lookup is possible, so a nonzero ID then ends in the same "-" and log entry.
std::wstring cPanel::countryName(int countryId) {
  if (countryId == 0) return L"-";
  if (const cCountry* c = gGra ? gGra->getCountry(countryId) : nullptr) return c->getLocalizedName();
  // A damaged save or scenario: the panel shows no name rather than failing
  // on every frame.
  if (loggedBadCountryIds_.insert(countryId).second)
    vsk::logFormat("ERROR: panel %d: country ID %d is not a country of the game", id(), countryId);
  return L"-";
}

void cPanel::addLabel(int id, const char* key, bool visible) {
  CDXUTStatic* label = nullptr;
  gui().addStaticAt(id, dialogText(key), &label);
  if (!label) return;
  label->textFormat = vsk::gfx::kTextLeft | vsk::gfx::kTextVCenter;
  label->setVisible(visible);
}

void cPanel::addValue(int id, const char* tooltipKey, bool leftAligned) {
  CDXUTEditBox* box = nullptr;
  gui().addEditBoxAt(id, L"-", tooltipKey ? dialogText(tooltipKey) : std::wstring(), &box);
  if (!box) return;
  box->setBorderWidth(1);
  // The box is disabled to make it a read-only display, so its alignment has to go into the format
  // used for disabled text.
  box->setDisabledTextFormat(leftAligned ? vsk::gfx::kTextLeft : vsk::gfx::kTextCenter);
  box->setEnabled(false);
}

void cPanel::addFlagImage(int id, const char* tooltipKey) {
  CDXUTImage* flag = nullptr;
  gui().addImageAt(id, nullptr, GuiRect{0, 0, 128, 85}, tooltipKey ? dialogText(tooltipKey) : std::wstring(),
                   vsk::gfx::kWhite, &flag);
  // There is no texture yet, so the image stays hidden until a flag has been assigned and it is
  // shown explicitly.
  if (flag) flag->setVisible(false);
}

// Compares the width of the text, measured as a single line in the box's own font, with the box's
// text area converted to screen coordinates. A text exactly as wide as the area still fits.
bool cPanel::valueFits(int id, std::wstring_view text) {
  auto* box = gui().get<CDXUTEditBox>(id, DXUT_CONTROL_EDITBOX);
  // A missing box is given -1 so that it shares the exit below with a font that could not be
  // resolved.
  const int font = box ? gui().rendererFont(box->getElement(0)) : -1;
  if (font < 0) return true;
  const GuiRect area = gui().toScreen(box->textRect());
  const vsk::gfx::Rect m = vsk::gfx::renderer().measureText(
      font, text, area, vsk::gfx::kTextSingleLine | vsk::gfx::kTextCalcRect);
  return m.width() <= area.width();
}

// The control's type picks the cast, because the text accessors belong to the concrete classes.
// Buttons share the branch of the statics, which relies on the button class deriving from
// CDXUTStatic. An unknown id or another control type is ignored silently.
void cPanel::setValue(int id, std::wstring_view text) {
  CDXUTControl* c = gui().getControlById(id);
  if (!c) return;
  if (c->getType() == DXUT_CONTROL_EDITBOX) {
    auto* box = static_cast<CDXUTEditBox*>(c);
    if (box->getText() != text) box->setText(text);
  } else if (c->getType() == DXUT_CONTROL_MEMO) {
    auto* memo = static_cast<CDXUTMemo*>(c);
    if (memo->getText() != text) memo->setText(text);
  } else if (c->getType() == DXUT_CONTROL_STATIC || c->getType() == DXUT_CONTROL_BUTTON) {
    auto* s = static_cast<CDXUTStatic*>(c);
    if (s->getText() != text) s->setText(text);
  }
}

void cPanel::setTooltip(int id, std::wstring_view text) {
  if (CDXUTControl* c = gui().getControlById(id); c && c->getTooltip() != text) c->setTooltip(text);
}

void cPanel::setShown(int id, bool shown) {
  if (CDXUTControl* c = gui().getControlById(id); c && c->getVisible() != shown) c->setVisible(shown);
}

void cPanel::setEnabledState(int id, bool enabled) {
  if (CDXUTControl* c = gui().getControlById(id); c && c->getEnabled() != enabled) c->setEnabled(enabled);
}

// --- info panel ------------------------------------------------------------------

namespace {

// The order is shared with kInfoCounterHints and cInfoPanel::counters_, so the three must change
// together. The id after each counter is taken by the icon over it: counter 294 has icon 295.
constexpr int kInfoCounters[6] = {294, 296, 298, 300, 302, 304};
constexpr const char* kInfoCounterHints[6] = {
    "infopanel_production_points_hint",      "infopanel_diplomacy_points_hint",
    "infopanel_strategic_moves_points_hint", "infopanel_sea_transport_points_hint",
    "infopanel_sea_invasion_points_hint",    "infopanel_nuclear_bombs_hint"};

struct InfoButton {
  int id;
  int column, row;  // skin grid cell (layout entry 14)
  const char* hint;
};
// These hints are the normal ones. For purchase, research and convoys refreshButtonStates()
// chooses between an enabled and a disabled hint by itself, so a changed text there has to be
// changed in both places.
constexpr InfoButton kInfoButtons[] = {
    {336, 2, 0, "open_purchase_window"},
    {340, 4, 0, "open_reports_window"},
    {342, 2, 3, "open_options_screen"},
    {337, 0, 3, "open_units_management_window"},
    {339, 1, 0, "open_research_management_window"},
    {341, 1, 3, "open_convoys_management_window"},
    {343, 0, 0, "finish_turn"},
    {344, 3, 3, "open_hotkeys_screen"},
};

// The cell holds left, top, right and bottom in the skin texture, not a size: 1634, 421, 1708, 492
// is 74 wide and 71 high. The place on the screen comes from the layout entry of the same id.
struct InfoIcon {
  int id;
  GuiRect cell;
  const char* hint;
};
constexpr InfoIcon kInfoIcons[] = {
    {333, {1634, 421, 1708, 492}, "infopanel_units_ready_to_deploy"},
    {350, {1040, 100, 1130, 190}, "unitpanel_hint"},
    {1070, {553, 492, 624, 564}, "menu_hide_panel_icons"},
    {400, {1130, 100, 1220, 190}, "hexpanel_hint"},
    {450, {950, 100, 1040, 190}, "attackpanel_hint"},
    {600, {950, 460, 1040, 550}, "diplomacypanel_hint"},
    {328, {1708, 421, 1754, 492}, "previous_unit"},
    {329, {1777, 421, 1821, 492}, "next_unit"},
};

// The info panel's controls that act on a click (the pause button, which a
// tutorial always lets through, aside).
constexpr int kInfoActingIds[] = {336, 337, 339, 340, 341, 343, 344, 333, 328, 329, 1070, 350, 400, 600, 450};

// One bit per control of `ids` that a running tutorial's gate refuses at its
// step (a click on it would do nothing); none outside a tutorial's steps.
template <std::size_t N>
unsigned refusedByTutorial(const int (&ids)[N]) {
  // Each table entry needs its own bit of an unsigned, and a shift by 32 or more would be
  // undefined, so a longer table must fail to compile. If only the entry at index 1 is refused,
  // the mask is 2.
  static_assert(N <= 32);
  unsigned bits = 0;
  for (std::size_t i = 0; i < N; ++i)
    if (cPanel::refusedByTutorialGate(ids[i])) bits |= 1u << i;
  return bits;
}

template <std::size_t N>
bool refusedIn(unsigned bits, const int (&ids)[N], int id) {
  // An id's position in the table is its bit number, so `ids` must be the table the mask was made
  // from. With mask 2 and kInfoActingIds, 337 at index 1 is refused and 336 at index 0 is not. An
  // id outside the table counts as allowed.
  for (std::size_t i = 0; i < N; ++i)
    if (ids[i] == id) return (bits >> i) & 1u;
  return false;
}

// A skin rectangle kept in the layout table as left, top, right, bottom.
GuiRect infoSkinRect(int id) {
  // In these entries the w and h fields hold the right and bottom edges, so they are copied
  // without adding x and y: 10, 20, 110, 70 describes an area 100 wide and 50 high.
  const vsk::sGuiLayoutRect r = vsk::layoutRect(id);
  return GuiRect{r.x, r.y, r.w, r.h};
}

void addInfoIcon(CDXUTDialog& gui, int id, const GuiRect& cell, std::wstring_view hint) {
  const vsk::sGuiLayoutRect r = vsk::layoutRect(id);
  CDXUTIcon* icon = nullptr;
  gui.addIcon(id, cell, r.x, r.y, r.w, r.h, 0, false, &icon);
  if (icon) icon->setTooltip(hint);
}

void addInfoImage(CDXUTDialog& gui, int id, const GuiRect& source, std::wstring_view hint = {}) {
  CDXUTImage* image = nullptr;
  gui.addImageAt(id, CDXUTGuiResources::get().skinTexture(), source, hint, vsk::gfx::kWhite, &image);
}

}  // namespace

// The order of the additions matters for drawing, and refreshButtonStates() comes after them
// because it looks the buttons up by id and skips those it can't find.
cInfoPanel::cInfoPanel() : cPanel(-1) {
  CDXUTDialog& g = gui();
  g.enableKeyboardInput(false);
  g.setCallback(
      [](int event, int controlId, CDXUTControl* control) { vsk::onGameGuiEvent(event, controlId, control); });
  addInfoImage(g, 292, infoSkinRect(3));
  CDXUTStatic* status = nullptr;
  g.addStaticAt(kStatus, L"-", &status);
  if (status) status->textFormat = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter;
  // The hourglass of the computer's turns stands over the bar's left end:
  // added before the flag and the country's name, it is drawn under them,
  // which stay readable (controls are drawn in the order they were added).
  CDXUTImage* indicator = nullptr;
  // The hourglass has no layout entry; it is placed 150 above the bottom edge with a height of
  // 150. On a screen 1080 high it spans y 930 to 1080.
  const int screenHeight = vsk::presentation().screenHeight();
  g.addImage(kAIIndicator, CDXUTGuiResources::get().skinTexture(), GuiRect{0, 1390, 200, 1590}, 50, screenHeight - 150,
             150, 150, 0, false, &indicator);
  if (indicator) indicator->setVisible(false);
  addInfoImage(g, 330, infoSkinRect(6));
  CDXUTImage* flag = nullptr;
  g.addImageAt(kFlag, nullptr, GuiRect{0, 0, 128, 85}, dialogText("your_country_flag"), vsk::gfx::kWhite, &flag);
  // Hidden until refresh() has a current country and with it a texture.
  if (flag) flag->setVisible(false);
  CDXUTStatic* name = nullptr;
  g.addStaticAt(kCountryName, L"-", &name);
  if (name) name->textFormat = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter;
  for (int i = 0; i < 6; ++i) {
    CDXUTStatic* counter = nullptr;
    g.addStaticAt(kInfoCounters[i], L"", &counter);
    if (counter) {
      counter->textFormat = vsk::gfx::kTextRight | vsk::gfx::kTextVCenter;
      counter->setEnabled(true);
    }
    // The icon over the counter carries the tooltip.
    addInfoIcon(g, kInfoCounters[i] + 1, GuiRect{0, 0, 0, 0}, dialogText(kInfoCounterHints[i]));
  }
  for (const InfoIcon& icon : kInfoIcons) addInfoIcon(g, icon.id, icon.cell, dialogText(icon.hint));
  if (CDXUTControl* ready = g.getControlById(kUnitsReady)) ready->setVisible(false);
  addInfoImage(g, 335, infoSkinRect(5));
  // This entry describes one grid cell of the skin: the origin of the grid and the size of a cell.
  // With 100, 200, 50, 40, the button at column 2, row 3 gets left 200, top 320, right 250 and
  // bottom 360.
  const vsk::sGuiLayoutRect grid = vsk::layoutRect(14);
  for (const InfoButton& b : kInfoButtons) {
    const GuiRect cell{grid.x + b.column * grid.w, grid.y + b.row * grid.h, grid.x + (b.column + 1) * grid.w,
                       grid.y + (b.row + 1) * grid.h};
    addInfoIcon(g, b.id, cell, dialogText(b.hint));
  }
  refreshButtonStates();
  g.setVisible(true);
}

// Works out each state anew from the computer's turn, the game's end, the settings and the stored
// tutorial mask, so it can be called after a change to any of them. It doesn't ask the gate
// itself: followTutorialGate() stores the mask first.
void cInfoPanel::refreshButtonStates() {
  CDXUTDialog& g = gui();
  // After the game's end no country acts: the buttons that would act look
  // as they do while the computer plays; the pause, the hotkeys and the
  // windows to read stay.
  const bool inert = aiMode_ || (gGra && gGra->gameOver);
  const auto open = [&](int id) { return !refusedIn(refusedByTutorial_, kInfoActingIds, id); };
  // `enabled` is the feature's own condition and alone picks the hint. A button that is grey only
  // because of the computer's turn, the game's end or the tutorial therefore isn't described as a
  // disabled feature.
  const auto set = [&](int id, bool enabled, const char* enabledHint, const char* disabledHint) {
    if (CDXUTControl* c = g.getControlById(id)) {
      c->setEnabled(enabled && (info_bar::isReadAfterTheEnd(id) ? !aiMode_ : !inert) && open(id));
      c->setTooltip(dialogText(enabled ? enabledHint : disabledHint));
    }
  };

  set(kPurchase, !(gGra && gGra->purchaseDisabled), "open_purchase_window", "purchase_disabled");
  set(kResearch, !(gGra && gGra->researchDisabled), "open_research_management_window", "research_disabled");
  set(kConvoys, !vsk::settings().autoConvoys, "open_convoys_management_window", "convoys_managed_automatically");
  // After the game's end `inert` is true while aiMode_ is false, so the second half of the
  // condition lets through just the ids that isReadAfterTheEnd accepts. During the computer's
  // turns both halves are false and the whole list is disabled.
  for (int id : kInertWhileComputerPlays)
    if (CDXUTControl* c = g.getControlById(id))
      c->setEnabled((!inert || (!aiMode_ && info_bar::isReadAfterTheEnd(id))) && open(id));
  // These follow the tutorial alone. The panel switches need no rule for the computer's turns,
  // since enterAIMode() hides them.
  for (int id : {kHotkeys, kSwitchIcons[0], kSwitchIcons[1], kSwitchIcons[2], kSwitchIcons[3]})
    if (CDXUTControl* c = g.getControlById(id)) c->setEnabled(open(id));
  // A button the lesson refuses at its step says so after what it does.
  for (const InfoButton& b : kInfoButtons) {
    CDXUTControl* c = g.getControlById(b.id);
    if (!c) continue;
    // The tooltip of these three was chosen by `set` a moment ago, so it is read back from the
    // control. Because `set` rewrites it on each call, the lesson's text is never wrapped around
    // an already wrapped hint.
    const bool setAbove = b.id == kPurchase || b.id == kResearch || b.id == kConvoys;
    const std::wstring hint = setAbove ? c->getTooltip() : std::wstring(dialogText(b.hint));
    c->setTooltip(open(b.id) ? hint : vsk::format(dialogText("lesson_refuses_%s"), hint));
  }
}

// Asked before each frame, so the comparison spares the rebuilding of all tooltips while the step
// stays the same. The mask is stored before the refresh, which reads it. When the tutorial stops
// being active the mask drops to 0 and the refused buttons open again.
void cInfoPanel::followTutorialGate() {
  const unsigned refused = refusedByTutorial(kInfoActingIds);
  if (refused == refusedByTutorial_) return;
  refusedByTutorial_ = refused;
  refreshButtonStates();
}

// `shown` is the cached copy of the control's text, and callers pass the entry of counters_ that
// belongs to `id`. A mismatched pair would make later comparisons skip needed updates.
void cInfoPanel::setCounter(int id, std::wstring& shown, const std::wstring& text) {
  if (shown == text) return;
  shown = text;
  if (auto* s = gui().get<CDXUTStatic>(id, DXUT_CONTROL_STATIC)) s->setText(text);
}

void cInfoPanel::refresh() {
  const cCountry* c = gGra ? gGra->temp.currentCountry : nullptr;
  if (!c) return;
  // Countries are compared by address, so the flag and the name are read again only when another
  // country becomes the current one.
  if (c != shownCountry_) {
    shownCountry_ = c;
    if (auto* flag = gui().get<CDXUTImage>(kFlag, DXUT_CONTROL_IMAGE)) {
      flag->texture = c->getFlagTexture();
      flag->setVisible(true);
    }
    shownName_ = c->getLocalizedName();
    if (auto* s = gui().get<CDXUTStatic>(kCountryName, DXUT_CONTROL_STATIC)) s->setText(shownName_);
  }
  // A computer country's turn shows no counters: the last human country's
  // beside the computer country's flag and name would read as its own.
  if (!c->isHumanControlled()) {
    // Clearing goes through setCounter() so that the cache is emptied with the control. The next
    // human turn then differs from the cache and fills the counters again, even when the values
    // are the same as before.
    for (int i = 0; i < 6; ++i)
      if (!counters_[static_cast<std::size_t>(i)].empty()) setCounter(kInfoCounters[i], counters_[static_cast<std::size_t>(i)], L"");
    return;
  }
  // Formatting into a fixed buffer keeps an unchanged frame free of allocations.
  wchar_t buffer[64];
  // The comparison works on the raw buffer; the std::wstring that setCounter() takes is built only
  // once the text is known to differ.
  const auto show = [&](int index, const wchar_t* fmt, auto... values) {
    std::swprintf(buffer, 64, fmt, values...);
    if (counters_[index] != buffer) setCounter(kInfoCounters[index], counters_[index], buffer);
  };
  // Money is rounded as every screen rounds it; formatted only when it changed.
  if (counters_[0].empty() || c->productionPoints != shownPoints_) {
    shownPoints_ = c->productionPoints;
    setCounter(kInfoCounters[0], counters_[0], vsk::shownPoints(shownPoints_));
  }
  show(1, L"%i", c->diplomaticPoints);
  const std::wstring pair = textBase().getText("%i/%i");
  const std::wstring smp = vsk::format(pair, c->strategicMovePoints, c->strategicMovePointsMax);
  if (smp != counters_[2]) setCounter(kInfoCounters[2], counters_[2], smp);
  show(3, L"%i", c->transportPoints);
  const std::wstring aip = vsk::format(pair, c->amphibiousPoints, c->amphibiousPointsTotal);
  if (aip != counters_[4]) setCounter(kInfoCounters[4], counters_[4], aip);
  show(5, L"%i", c->nuclearBombs);
}

// Only sets the text; measuring it is left to fitStatusLine() before the next frame. The 255
// character cut applies to the log entry, which is written in four of the game's states, and
// substr accepts shorter or empty texts.
void cInfoPanel::setStatus(std::wstring_view text) {
  const std::wstring_view cut = text.substr(0, 255);
  if (gGra) {
    const int state = gGra->getGameState();
    if (state == 3 || state == 4 || state == 9 || state == 10) vsk::logFormat("SetStatus: %s", cut);
  }
  if (auto* s = gui().get<CDXUTStatic>(kStatus, DXUT_CONTROL_STATIC)) s->setText(text);
}

void cInfoPanel::setUnitsReadyVisible(bool visible) {
  if (CDXUTControl* c = gui().getControlById(kUnitsReady)) c->setVisible(visible);
}

// Each switch flips its own visibility, so the four move together only as long as they start out
// alike.
void cInfoPanel::togglePanelButtons() {
  for (int id : kSwitchIcons)
    if (CDXUTControl* c = gui().getControlById(id)) c->setVisible(!c->getVisible());
}

void cInfoPanel::enterAIMode() {
  // The mouse stays on: the pause button asks for the pause at the next
  // human turn, as Esc does, and the hotkeys' list opens in every state.
  // The buttons that would act on the game are disabled, and look it.
  gui().enableNonUserEvents(false);
  gui().enableKeyboardInput(false);
  // Must be set before refreshButtonStates(), which reads it to disable the acting buttons.
  aiMode_ = true;
  refreshButtonStates();
  for (int id : kSwitchIcons)
    if (CDXUTControl* c = gui().getControlById(id)) c->setVisible(false);
  if (CDXUTControl* c = gui().getControlById(kAIIndicator)) c->setVisible(true);
}

void cInfoPanel::leaveAIMode() {
  gui().enableMouseInput(true);
  // Cleared before the refresh for the same reason: otherwise the buttons would be worked out as
  // if the computer were still playing.
  aiMode_ = false;
  refreshButtonStates();
  // All four switches come back, even if togglePanelButtons() had hidden them before the
  // computer's turns.
  for (int id : kSwitchIcons)
    if (CDXUTControl* c = gui().getControlById(id)) c->setVisible(true);
  if (CDXUTControl* c = gui().getControlById(kAIIndicator)) c->setVisible(false);
}

// Does its work once per text, remembered in fittedStatus_. Each new text is first tried in the
// bar's normal font; only a line wider than the box switches to the small font with word wrap. In
// a box 400 wide, a line of 400 stays as it is and one of 401 is changed.
void cInfoPanel::fitStatusLine() {
  auto* s = gui().get<CDXUTStatic>(kStatus, DXUT_CONTROL_STATIC);
  if (!s || s->getText() == fittedStatus_) return;
  fittedStatus_ = s->getText();
  CDXUTSkinElement* e = s->getElement(s->textElement);
  if (!e) return;
  constexpr int kBarFont = 1, kSmallFont = 2;
  // The font and format are put back before measuring, because a long earlier text may have left
  // the small font and word wrap behind. Without this a short text after a long one would stay
  // small.
  e->fontIndex = kBarFont;
  s->textFormat = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter;
  GuiRect rect;
  unsigned format = 0;
  s->textPlacement(rect, format);
  const GuiRect box = gui().toScreen(rect);
  const int font = gui().rendererFont(e);
  if (font < 0 || box.width() <= 0) return;
  const vsk::gfx::Rect one = vsk::gfx::renderer().measureText(font, fittedStatus_, box, format | vsk::gfx::kTextCalcRect);
  if (one.width() <= box.width()) return;
  e->fontIndex = kSmallFont;
  s->textFormat = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter | vsk::gfx::kTextWordBreak;
}

// The dump has to match what a frame would show, so the two steps that render() takes before
// drawing are taken here too. Both change members, hence the cast.
void cInfoPanel::describeControls(vsk::UiDump& dump) const {
  auto* self = const_cast<cInfoPanel*>(this);  // as the frame draws it
  self->followTutorialGate();
  self->fitStatusLine();
  cPanel::describeControls(dump);
}

void cInfoPanel::render(float elapsed) {
  followTutorialGate();
  fitStatusLine();
  auto* indicator = gui().get<CDXUTImage>(kAIIndicator, DXUT_CONTROL_IMAGE);
  if (indicator && indicator->getVisible()) {
    // The two hourglass pictures lie side by side, each 200 wide, and swap every 200 ms. At 1250
    // ms, 1250 / 200 is 6, even, so the left one is used; at 1450 ms it is 7 and the source starts
    // at 200.
    const std::uint32_t nowMs = vsk::timeGetTime();
    const int left = 200 * static_cast<int>((nowMs / 200) % 2);
    indicator->source = GuiRect{left, 1390, left + 200, 1590};
    // Asks for a frame at the moment of the next swap, so the animation goes on when nothing else
    // calls for drawing: at 1250 ms, 50 ms of the interval have passed and 0.15 s remain.
    vsk::app().frameDueIn(static_cast<double>(200 - nowMs % 200) / 1000.0);
  }
  cDialog::render(elapsed);
}

// --- minimap panel ---------------------------------------------------------------

namespace {

constexpr InfoIcon kMinimapIcons[] = {
    {316, {560, 375, 585, 400}, "zoom_in"},
    {317, {590, 375, 615, 400}, "zoom_out"},
    {319, {620, 375, 645, 400}, "change_ownership_draw_mode"},
    {318, {650, 375, 675, 400}, "change_border_draw_mode"},
    {320, {680, 375, 705, 400}, "change_map_draw_mode"},
    {321, {710, 375, 735, 400}, "draw_air_superiority"},
};

// Holds the same ids as kMinimapIcons. A button added only there would be drawn but never disabled
// by the tutorial, because followTutorialGate() goes through this table.
constexpr int kMinimapIconIds[] = {316, 317, 319, 318, 320, 321};

}  // namespace

cMinimapPanel::cMinimapPanel() : cPanel(-1) {
  CDXUTDialog& g = gui();
  g.setCallback(
      [](int event, int controlId, CDXUTControl* control) { vsk::onGameGuiEvent(event, controlId, control); });
  addInfoImage(g, kFrame, infoSkinRect(4));
  CDXUTStatic* cover = nullptr;
  g.addStaticAt(kFrame, L"", &cover);
  if (cover) cover->setEnabled(true);
  CDXUTStatic* date = nullptr;
  g.addStaticAt(kDate, L"-", &date);
  if (date) date->textFormat = vsk::gfx::kTextCenter | vsk::gfx::kTextVCenter;
  for (const InfoIcon& icon : kMinimapIcons) addInfoIcon(g, icon.id, icon.cell, dialogText(icon.hint));
  // A minimap loaded before the panel existed.
  if (gGra && gGra->map && gGra->map->minimapRect.w > 0) {
    const vsk::sGuiLayoutRect& r = gGra->map->minimapRect;
    setMinimapRect(r.x, r.y, r.w, r.h);
  }
  g.setVisible(true);
}

// The rectangle is in the panel's coordinates and may come from the constructor or later. The old
// image is removed before the new one is added, so a repeated call doesn't stack two click areas.
void cMinimapPanel::setMinimapRect(int x, int y, int width, int height) {
  minimapX = x;
  minimapY = y;
  minimapWidth = width;
  minimapHeight = height;
  gui().removeControl(kMinimap);
  // The image only takes the clicks: the panel draws the picture and its
  // ownership layer itself (render).
  CDXUTImage* image = nullptr;
  // The source area has the size of the map's picture; without a map the target size stands in.
  const int pw = gGra && gGra->map ? gGra->map->minimapPictureWidth : width;
  const int ph = gGra && gGra->map ? gGra->map->minimapPictureHeight : height;
  gui().addImage(kMinimap, nullptr, GuiRect{0, 0, pw, ph}, x, y, width, height, 0, false, &image);
  if (image) image->setEnabled(true);
}

void cMinimapPanel::refreshDateLabel() {
  if (!gGra) return;
  const cGra::sShownDate shown = gGra->shownDate();
  const std::wstring date = cGameDate::textOf(shown.day, shown.month, shown.year);
  // The last turn is the sum of the current one and those left: turn 5 with 20 left gives 5 and
  // 25.
  const std::wstring label =
      vsk::format(dialogText("%s_(turn_%i/%i)"), date, gGra->turnCounter, gGra->turnCounter + gGra->turnsLeft);
  if (auto* s = gui().get<CDXUTStatic>(kDate, DXUT_CONTROL_STATIC)) s->setText(label);
}

// The gate is the only rule for these buttons, so the mask is written straight to their enabled
// state, with no further conditions as in the info bar.
void cMinimapPanel::followTutorialGate() {
  const unsigned refused = refusedByTutorial(kMinimapIconIds);
  if (refused == refusedByTutorial_) return;
  refusedByTutorial_ = refused;
  for (int id : kMinimapIconIds)
    if (CDXUTControl* c = gui().getControlById(id)) c->setEnabled(!refusedIn(refused, kMinimapIconIds, id));
}

void cMinimapPanel::describeControls(vsk::UiDump& dump) const {
  const_cast<cMinimapPanel*>(this)->followTutorialGate();  // as the frame draws it
  cPanel::describeControls(dump);
}

void cMinimapPanel::render(float elapsed) {
  // The early exit is needed here because the drawing after cDialog::render() doesn't pass through
  // the base's collapsed test.
  if (collapsed()) return;
  followTutorialGate();
  cDialog::render(elapsed);
  cMap* map = gGra ? gGra->map : nullptr;
  if (!map) return;
  vsk::gfx::SpriteBatch& batch = vsk::gfx::mapBatch();
  // The batch is shared with other map drawing, so its transform is saved here and put back after
  // the sprites; otherwise whatever is drawn next would be scaled and placed like the minimap.
  const vsk::gfx::Transform saved = batch.transform();
  batch.setTransform(map->minimapTransform);
  const vsk::gfx::Rect used{0, 0, map->minimapPictureWidth, map->minimapPictureHeight};
  const vsk::gfx::PointF at{static_cast<float>(map->minimapOriginX), static_cast<float>(map->minimapOriginY)};
  // Both pictures use the same source area, origin and depth, so they cover each other exactly. A
  // slot without a texture is skipped.
  for (int slot : {vsk::texture_slot::kMinimap, vsk::texture_slot::kMapPicture})
    if (const vsk::gfx::Texture* t = vsk::sharedTexture(slot).get())
      batch.drawSprite(t, &used, at, 0.5f, vsk::gfx::kWhite);
  batch.setTransform(saved);
  // Called after the controls and pictures, and with the saved transform back in place.
  map->drawMinimap();
}
