// What a human player reads before the first click of his turn: the wars his
// country was drawn into since his last turn, and his convoys' results.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/format.h"
#include "core/gamedate.h"
#include "core/textbase.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "world/country/country.h"

namespace {

bool toldAtItsTurn(const cCountry* c) { return c && c->isActive && !c->isDummy() && c->isHumanControlled(); }

}  // namespace

void cGra::noteWarBegun(int a, int b) {
  const sShownDate day = shownDate();
  for (const auto& [human, enemy] : {std::pair{a, b}, std::pair{b, a}}) {
    const cCountry* country = getCountry(human);
    if (!toldAtItsTurn(country)) continue;
    // The player's own declaration in his turn: the diplomacy panel told him.
    if (country == temp.currentCountry && humanTurnInHand()) continue;
    warNotices.note({human, enemy, day.day, day.month, day.year});
  }
}

void cGra::tellTurnStartNews(const cCountry& country) {
  auto& screen = vsk::presentation();
  // The convoys first: the war, when there is one, is the box on top.
  const auto due = std::find(convoyResultsDue.begin(), convoyResultsDue.end(), country.id);
  if (due != convoyResultsDue.end()) {
    convoyResultsDue.erase(due);
    screen.showConvoyResultsAtTurnStart(country.id);
  }
  // One line per day a war began: the enemies of that day together.
  std::vector<std::pair<std::wstring, std::wstring>> byDay;  // day, enemies
  for (const sWarNotice& n : warNotices.take(country.id)) {
    const cCountry* enemy = getCountry(n.enemy);
    if (!enemy) continue;
    const std::wstring day = cGameDate::textOf(n.day, n.month, n.year);
    auto same = std::find_if(byDay.begin(), byDay.end(), [&](const auto& d) { return d.first == day; });
    if (same == byDay.end())
      byDay.emplace_back(day, enemy->getLocalizedName());
    else
      same->second += L", " + enemy->getLocalizedName();
  }
  std::wstring text;
  for (const auto& [day, enemies] : byDay) {
    if (!text.empty()) text += L"\n\n";
    text += vsk::format(textBase().getText("%s_has_been_at_war_with_%s_since_%s"), country.getLocalizedName(), enemies,
                        day);
  }
  if (!text.empty()) screen.showTurnStartNotice(text, textBase().getText("war_notice_title"));
}
