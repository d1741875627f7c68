// What a human player reads before the first click of his turn: the wars his
// country was drawn into since his last turn, and his convoys' results; and
// what the player of a country out of the game reads at its place.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/format.h"
#include "core/gamedate.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/hand_over_screen.h"
#include "platform/presentation.h"
#include "world/city.h"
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
  // A PBEM player reads of his countries lost at the start of his next turn.
  if (pbemGame) tellLostCountriesOfPlayer(country.pbemPlayerId);
  // What the computer's turns told behind his cover lies under his own news.
  screen.showNewsHeldBehindCover(country.id);
  // The convoys next: the war, when there is one, is the box on top.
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

// ---------------------------------------------------------------------------
// A human country out of the game

namespace {

// The country holding most of the cities the country owned first (ties to
// the lower ID), or 0.
int takerOfCities(const cGra& game, int countryId) {
  std::vector<int> held(game.countries.size() + 1, 0);
  for (const cCity* city : game.cities) {
    if (!city || city->getOriginalOwnerId() != countryId) continue;
    const int controller = city->getControllerId();
    if (controller != countryId && controller >= 1 && controller < static_cast<int>(held.size()))
      ++held[static_cast<std::size_t>(controller)];
  }
  const auto most = std::max_element(held.begin(), held.end());
  return *most > 0 ? static_cast<int>(most - held.begin()) : 0;
}

// Where a country's player finds his own country: its main city, or for a
// country that holds none the first city it owned with the most production
// (its capital, now another's).
const cCity* homeCity(const cGra& game, const cCountry& country) {
  if (const cCity* main = country.getMainCity()) return main;
  const cCity* best = nullptr;
  for (const cCity* city : game.cities)
    if (city && city->getOriginalOwnerId() == country.id && (!best || city->productionPoints > best->productionPoints))
      best = city;
  return best;
}

std::wstring lostCountryText(const cGra& game, const cCountry& country, const sLostCountry& lost) {
  const std::wstring day = cGameDate::textOf(lost.day, lost.month, lost.year);
  const std::wstring name = country.getLocalizedName();
  const cCountry* taker = game.getCountry(lost.taker);
  std::wstring text = taker ? vsk::format(textBase().getText("lost_country_%s_fell_to_%s_on_%s"), name,
                                          taker->getLocalizedName(), day)
                            : vsk::format(textBase().getText("lost_country_%s_left_the_war_on_%s"), name, day);
  text += L"\n\n" + vsk::format(textBase().getText("lost_country_your_game_as_%s_is_over"), name);
  text += L"\n\n";
  text += textBase().getText(game.gameOver ? "lost_country_the_game_ends" : "lost_country_watch");
  return text;
}

}  // namespace

void cGra::noteCountryLeft(int id, int taker) {
  const cCountry* country = getCountry(id);
  if (!country || country->isDummy() || !country->isHumanControlled()) return;
  if (!getCountry(taker)) taker = takerOfCities(*this, id);
  const sShownDate day = shownDate();
  lostCountries.note({id, taker, day.day, day.month, day.year});
}

bool cGra::lostCountryToldAtItsPlace(const cCountry& country) const {
  return !pbemGame && !country.isActive && lostCountries.waits(country.id);
}

bool cGra::tellLostCountry(cCountry& country) {
  // Several players of one screen, this one among them: the cover calls him.
  int players = 0;
  for (const cCountry* c : countries)
    if (c && c->isHumanControlled() && !c->isDummy() && (c->isActive || lostCountries.waits(c->id))) ++players;
  sLostCountry lost;
  if (!lostCountries.take(country.id, lost)) return false;
  vsk::logFormat("%s's player is told that it is out of the game", country.name);
  const bool cover = !pbemGame && players >= 2;
  // One hand-over: the cover, his view made behind it and the box under it
  // come together, so that no key answers the cover before the box is
  // there (the wait for the box sets the lock aside).
  const vsk::GameAction action("hand over");
  if (cover) {
    if (temp.handOverCoverFor.load() != country.id) hand_over_screen::coverForNextPlayer(country.id);
    actions::rememberHumanCountry(temp, country);
    actions::showMapTo(temp, &country);
  }
  // The box stands over his own country, and the info bar and the status
  // line name him, whoever acted last (the box may come at the impulse's
  // end); the game's own country comes back once he has read it.
  auto& screen = vsk::presentation();
  if (const cCity* city = homeCity(*this, country)) screen.centerMapOnHex(city->x, city->y, true);
  cCountry* const acting = temp.currentCountry;
  const std::wstring status = temp.statusText();
  temp.currentCountry = &country;
  screen.refreshResources();
  temp.setStatusText(vsk::format("[%s] %s", country.getLocalizedName(), textBase().getText("lost_country_title")));
  screen.showLostCountryNotice(country.id, lostCountryText(*this, country, lost),
                               textBase().getText("lost_country_title"), cover);
  temp.currentCountry = acting;
  screen.refreshResources();
  temp.setStatusText(status);
  return true;
}

bool cGra::tellLostCountryUnderItsCover(cCountry& country) {
  if (pbemGame || temp.handOverCoverFor.load() != country.id || !lostCountries.waits(country.id)) return false;
  return tellLostCountry(country);
}

void cGra::tellLostCountriesBeforeTheEnd() {
  for (cCountry* c : countries)
    if (c && lostCountries.waits(c->id)) tellLostCountry(*c);
}

void cGra::tellLostCountriesOfPlayer(int pbemPlayerId) {
  for (const cCountry* c : countries) {
    sLostCountry lost;
    if (!c || c->pbemPlayerId != pbemPlayerId || !lostCountries.take(c->id, lost)) continue;
    vsk::presentation().showTurnStartNotice(lostCountryText(*this, *c, lost), textBase().getText("lost_country_title"));
  }
}
