/*
 * Lays out the research window once, then rewrites its values in place. The constructor builds six
 * rows of controls whose ids are a column's base plus the row, and refresh() fills them from the
 * country taken at construction. The same investment action serves twice: refresh() runs it in
 * test mode to set the buttons, and a click runs it for real and then refreshes. Rows and research
 * slots are numbered differently, so kRowSlot must stand between a row and the country's arrays.
 */
#include "dialogs/research_dialog.h"

#include <string>
#include <string_view>

#include "core/format.h"
#include "dialogs/small_dialogs.h"
#include "framework/dialog_stack.h"
#include "framework/gui_layout.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/purchase_rules.h"
#include "game/temp.h"
#include "gui/edit_box.h"
#include "gui/skin.h"
#include "platform/gfx.h"
#include "world/country/country.h"
#include "world/country/rule_slots.h"

namespace {

// The name boxes take ids 1000 to 1005, clear of the level boxes that start at 1010.
constexpr int kResearchTitle = 792, kResearchFirstName = 1000;
// Indexed by slot, not by row. The unused entry keeps the later names at their slot numbers.
constexpr const char* kResearchSlotNames[7] = {"Infantry", "Tanks", "NOT_USED", "Aircrafts", "Subs", "Naval", "Nuclear"};
// Indexed by row, not by slot: the aircraft are row 2 here but slot 3. The same key with "_hint"
// added gives the name's tooltip.
constexpr const char* kResearchRowKeys[cDialogResearchu::kRows] = {
    "research_artillery", "research_tanks", "research_aircraft", "research_submarines", "research_warships",
    "research_nuclear"};
constexpr const char* kResearchHeadings[5] = {"research_heading_field", "research_heading_level",
                                              "research_heading_this_turn", "research_heading_progress",
                                              "research_heading_price"};
constexpr const char* kResearchLevelHints[4] = {"research_investment_level0_hint", "research_investment_level1_hint",
                                                "research_investment_level2_hint", "research_investment_level3_hint"};

// Slot 1 with "ProgressNeeded" reads the rule "Technology/TanksProgressNeeded". The slot must be 0
// to 6, as it indexes the name table directly.
int researchIntRule(const cCountry& c, int slot, const char* what) {
  return c.rules.intAt(ruleSlotByName(std::string("Technology/") + kResearchSlotNames[slot] + what));
}

// The picture of an investment level: entry 13 of the layout holds the four
// cells stacked from level 0 down.
GuiRect investmentSource(int level) {
  const vsk::sGuiLayoutRect l = vsk::layoutRect(13);
  // A level outside 0 to 3 takes the nearest cell, so the rectangle stays within the four: level 5
  // shows cell 3, which starts three cell heights down.
  const int clamped = level < 0 ? 0 : level > 3 ? 3 : level;
  const int top = l.y + clamped * l.h;
  return GuiRect{l.x, top, l.x + l.w, top + l.h};
}

CDXUTEditBox* addResearchBox(CDXUTDialog& gui, int id, int layout, int row, std::wstring_view text,
                             std::wstring_view tooltip) {
  const vsk::sGuiLayoutRect l = vsk::layoutRect(layout);
  CDXUTEditBox* box = nullptr;
  // The layout rectangle is the column heading's, hence row + 1: with a height of 20, row 0 lies
  // 30 below the heading and row 2 lies 90 below.
  gui.addEditBox(id, text, l.x, l.y + (row + 1) * (l.h + 10), l.w, l.h, false, &box);
  if (box) {
    box->setEnabled(false);
    box->setTooltip(tooltip);
  }
  return box;
}

}  // namespace

cDialogResearchu::cDialogResearchu()
    : cDialog(kId, dialogRect(kId).x, dialogRect(kId).y, dialogRect(kId).w, dialogRect(kId).h) {
  if (CDXUTControl* frame = gui().getControlById(kId)) frame->setDraggable(false);
  country = gGra ? gGra->temp.currentCountry : nullptr;
  addTitleStatic(gui(), kResearchTitle, dialogText("research_title"), 5);
  const vsk::sGuiLayoutRect pictureL = vsk::layoutRect(796);
  const vsk::sGuiLayoutRect investL = vsk::layoutRect(799);
  // The headings stand in the row above the first, over their columns.
  for (int c = 0; c < 5; ++c) {
    const vsk::sGuiLayoutRect l = vsk::layoutRect(794 + c);
    CDXUTStatic* heading = nullptr;
    gui().addStatic(kFirstHeading + c, dialogText(kResearchHeadings[c]), l.x, l.y, l.w, l.h, false, &heading);
    if (heading) heading->textFormat = c == 0 ? 0x24 : 0x25;  // the names' column left, the others centred
  }
  for (int r = 0; r < kRows; ++r) {
    const std::string key = kResearchRowKeys[r];
    addResearchBox(gui(), kResearchFirstName + r, 794, r, dialogText(key.c_str()), dialogText((key + "_hint").c_str()));
    addResearchBox(gui(), kFirstLevel + r, 795, r, L"-", dialogText("research_technology_level_hint"));
    CDXUTImage* image = nullptr;
    gui().addImage(kFirstPicture + r, CDXUTGuiResources::get().skinTexture(), investmentSource(0), pictureL.x,
                   pictureL.y + (r + 1) * (pictureL.h + 10), pictureL.w, pictureL.h, 0, false, &image);
    if (image) image->setTooltip(dialogText("research_investment_hint"));
    addResearchBox(gui(), kFirstProgress + r, 797, r, L"-", dialogText("research_progress_hint"));
    addResearchBox(gui(), kFirstPrice + r, 798, r, L"-", dialogText("research_price_hint"));
    CDXUTButton* invest = nullptr;
    // Unlike the other columns, this layout rectangle is already the first row's button, so the
    // offset is r and not r + 1.
    gui().addButton(kFirstInvest + r, dialogText("research_invest"), investL.x, investL.y + r * (investL.h + 10),
                    investL.w, investL.h, 0, false, &invest);
    if (invest) invest->setTooltip(dialogText("research_invest_hint"));
  }
  CDXUTStatic* points = nullptr;
  gui().addStaticAt(kPoints, L"", &points);
  if (points) points->textFormat = vsk::gfx::kTextWordBreak;
  gui().addButtonAt(kClose, dialogText("research_close"), dialogText("research_close_hint"));
  // Replaces the "-" placeholders at once; without a country it returns early and they stay.
  refresh();
}

void cDialogResearchu::refresh() {
  if (!country) return;
  // Prices are stored by slot and cover all seven, including the one no row shows. They must be
  // renewed before the loop below, which reads them.
  for (int s = 0; s < 7; ++s) price[s] = purchase_rules::researchPrice(*country, s, actions::Actor::kPlayer);
  float cheapest = -1.0f;  // of the investments the levels and this turn's count still allow
  for (int r = 0; r < kRows; ++r) {
    const int s = kRowSlot[r];
    const int needed = researchIntRule(*country, s, "ProgressNeeded");
    const int level = country->techLevel[s];
    const int investment = country->techInvestment[s];
    if (auto* box = gui().get<CDXUTEditBox>(kFirstLevel + r, DXUT_CONTROL_EDITBOX)) box->setText(vsk::format("%i", level));
    if (auto* image = gui().get<CDXUTImage>(kFirstPicture + r, DXUT_CONTROL_IMAGE)) {
      image->source = investmentSource(investment);
      // The index is clamped as in investmentSource(), so picture and hint agree and the table of
      // four is not overrun.
      image->setTooltip(dialogText(kResearchLevelHints[investment < 0 ? 0 : investment > 3 ? 3 : investment]));
    }
    if (auto* box = gui().get<CDXUTEditBox>(kFirstProgress + r, DXUT_CONTROL_EDITBOX))
      box->setText(vsk::format("%i/%i", country->techProgress[s], needed));
    const bool priced = price[s] >= 0.0f;
    if (auto* box = gui().get<CDXUTEditBox>(kFirstPrice + r, DXUT_CONTROL_EDITBOX))
      box->setText(priced ? vsk::format(dialogText("%.2f_pp"), static_cast<double>(price[s])) : std::wstring(L"-"));
    CDXUTControl* invest = gui().getControlById(kFirstInvest + r);
    // Without a game the action cannot be tested, so the button stays as it was and the row does
    // not count towards the cheapest price.
    if (!invest || !gGra) continue;
    // The button is what the investment would do.
    const actions::Result test = actions::investInResearch(*gGra, *country, s, actions::Actor::kPlayer, actions::Mode::kTest);
    invest->setEnabled(test.done());
    // A refused test supplies its own text key and cost, so the tooltip of a refused investment
    // gives the reason.
    invest->setTooltip(test ? dialogText("research_invest_hint") : vsk::format(dialogText(test.key()), test.cost));
    // The cheapest of the investments refused for the points alone.
    const bool open = test || test.reason == vsk::Refusal::kResearchNotEnoughPoints;
    // A negative value means none found yet. Open prices of 12, 8 and 10 set it to 12, then 8, and
    // leave it there.
    if (open && (cheapest < 0.0f || price[s] < cheapest)) cheapest = price[s];
  }
  if (auto* points = gui().get<CDXUTStatic>(kPoints, DXUT_CONTROL_STATIC)) {
    std::wstring line = vsk::format(dialogText("research_points_in_hand_%.2f"), country->productionPoints);
    // The addition appears when the points do not reach even the cheapest open price: 5 points
    // against 8 show it, exactly 8 do not.
    if (cheapest >= 0.0f && country->productionPoints < static_cast<double>(cheapest))
      line += L" " + vsk::format(dialogText("research_points_cheapest_%.2f"), static_cast<double>(cheapest));
    points->setText(line);
  }
}

void cDialogResearchu::onGUIEvent(int, int controlId, void*) {
  if (controlId == kClose) {
    vsk::popDialogs(1);
    return;
  }
  // Id 1053 gives row 3, which is slot 4. Ids of other controls fall outside 0 to 5 and are
  // ignored.
  const int r = controlId - kFirstInvest;
  if (r < 0 || r >= kRows || !country || !gGra) return;
  const int s = kRowSlot[r];
  // The result is not looked at: refresh() rereads all rows whatever the outcome, since paying for
  // one investment can put another out of reach.
  actions::investInResearch(*gGra, *country, s, actions::Actor::kPlayer);
  refresh();
}

void cDialogResearchu::onKey(unsigned vk, bool down, bool) { clickOnKey(vk, down, kClose, kClose); }
