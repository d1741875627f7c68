// The computer player on the political level: its alliance entry, pressure
// on neighbours, war declarations once its forces have assembled, and the
// one fixed rule of the European scenarios.
#include "ai/country_ai.h"
#include "core/fatal.h"
#include "core/format.h"
#include "events/events.h"
#include "game/actions.h"
#include "game/gra.h"
#include "platform/presentation.h"
#include "units/unit_cast.h"
#include "world/country/country.h"
#include "world/map.h"

namespace {

constexpr int kDiplomacyDialogLayout = 684;
constexpr int kDiplomacyPauseMs = 2000;

}  // namespace

void cCountryAI::announceDiplomacy(const std::wstring& text) {
  // Nobody to tell when every country is played by the computer.
  if (!game_.temp.lastHumanCountry) return;
  vsk::presentation().showTextDialog(text, country->getLocalizedName(), kDiplomacyDialogLayout);
}

void cCountryAI::doDiplomacy() {
  if (!country) return;
  std::wstring text;
  const int policy = country->aiData.AllianceEntryPolicy;
  if (policy == 0) {
    if (country->allianceEntry > 20 && actions::delayAllianceEntry(*country, actions::Mode::kExecute, &text))
      announceDiplomacy(text);
  } else if (policy == 1) {
    if (actions::hasteAllianceEntry(*country, actions::Mode::kExecute, &text)) announceDiplomacy(text);
  }
  for (int id : std::list<int>(country->aiData.CountriesToPress)) {
    cCountry* target = id >= 1 ? game_.getCountry(id) : nullptr;
    if (!target) {
      vsk::logFormat("[AI] %s: no country %d to press", countryName(), id);
      continue;
    }
    // Pressure against a neutral's entry only while it is worth lowering.
    if (!target->hasSameBloc(*country) && target->allianceEntry < 30) continue;
    text.clear();
    if (actions::exertPressure(*country, *target, actions::Mode::kExecute, &text)) announceDiplomacy(text);
  }
}

void cCountryAI::declareWars() {
  if (!country || country->aiData.CurrentTargets.empty() || !game_.map) return;
  int assembling = 0, assembled = 0;
  for (cUnit* u : ownLandUnits) {
    const auto* land = dynamic_cast<const cJednostkaLadowa*>(u);
    if (!land) continue;
    if (land->aiOrder == ai_order::kAssembling) ++assembling;
    if (land->aiOrder == ai_order::kAssembled) ++assembled;
  }
  const float ratio =
      assembling + assembled == 0 ? 0.0f : static_cast<float>(assembled) / static_cast<float>(assembling + assembled);
  if (!(ratio > 0.7f)) return;
  for (const sAITarget& target : std::list<sAITarget>(country->aiData.CurrentTargets)) {
    if (!game_.map->isInside(target.column, target.row)) continue;
    const int controller = game_.map->getHex(target.column, target.row)->controller;
    if (controller == 0) continue;
    // No declaration on itself, an ally or a present enemy: no pause either.
    const actions::Result declared = actions::declareWarAsComputer(*country, controller);
    if (declared.reason == vsk::Refusal::kWarOnAlly || declared.reason == vsk::Refusal::kWarAlreadyAtWar) continue;
    const cCountry* enemy = game_.getCountry(controller);
    // A human country in the war reads of it at the start of its next turn.
    const bool humanInTheWar = country->isHumanControlled() || (enemy && enemy->isHumanControlled());
    if (declared && game_.events && !humanInTheWar) {
      game_.events->effectMessages.push_back(vsk::format("%s declares war on %s!", country->getLocalizedName(),
                                                         enemy ? enemy->getLocalizedName() : std::wstring()));
    }
    // The pause lets a human player read the news; none without one.
    if (game_.temp.lastHumanCountry) vsk::presentation().pause(kDiplomacyPauseMs);
  }
}

void cCountryAI::applyScenarioRules() {
  if (!country || country->id != 53 || !game_.map) return;
  const std::wstring& name = game_.scenarioName;
  if (name != L"EUROPE 1939" && name != L"EUROPE 1940" && name != L"EUROPE 1941") return;
  for (cUnit* u : std::list<cUnit*>(ownAirUnits)) {
    if (u->hexX > 15 || !u->isAir()) continue;
    if (!game_.map->isInside(37, 78) || game_.map->getHex(37, 78)->unit) continue;
    asAir(u)->rebaseAI(37, 78);
  }
}
