// The game-wide jobs of the end of an impulse: surrenders and the new
// alliance leader, sieges, production, upkeep, research, the game-over tests
// and the convoy results. The countries and cities do the work; the jobs turn
// it into turn reports and dialogs.
#include <algorithm>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/fatal.h"
#include "core/textbase.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "game/actions.h"
#include "game/gra.h"
#include "game/reports.h"
#include "platform/presentation.h"
#include "units/convoy.h"
#include "world/city.h"
#include "world/country/country.h"
#include "world/country/relations.h"

namespace {

constexpr int kTextDialogLayout = 684;

std::wstring gameText(const char* key) { return textBase().getText(key); }

// Active with a political strength of 0 or more.
bool counts(const cCountry* c) { return c->isActive && c->politicalStrength >= 0; }

void addReport(cGra& game, int type, int countryId, std::wstring text) {
  sReport r;
  r.type = type;
  r.country = countryId;
  r.parameter = 1;
  r.text = std::move(text);
  game.getReports().addReport(r);
}

// Shown on the worker, the call returns once the player has closed it.
void showText(std::wstring_view text, std::wstring_view title) {
  vsk::presentation().showTextDialog(text, title, kTextDialogLayout);
}

// The orientations that leave an alliance whose last member fell, and what
// a roll of 1 or 2 turns them into.
struct sRealignment {
  int leaderCode;
  int from[2];
  int to[2];
};
constexpr sRealignment kRealignments[] = {
    {kAlliesLeader, {kFirmDemocracy, kProAllied}, {kProAxis, kProCommunist}},
    {kAxisLeader, {kNationalistRegime, kProAxis}, {kProAllied, kProCommunist}},
    {kCominternLeader, {kCommunistRegime, kProCommunist}, {kProAllied, kProAxis}},
};

}  // namespace

// ---------------------------------------------------------------------------
// Surrenders

cCountry* cGra::chooseNewAllianceLeader(int leaderCode) {
  vsk::logFormat(gameText("determining_new_leader_of_alliance_%i"), leaderCode);
  const int memberCode = leaderCode - 3;
  cCountry* best = nullptr;
  for (cCountry* c : countries) {
    if (!c->isActive || c->alliance != memberCode || c->politicalStrength < 0) continue;
    if (!best || c->politicalStrength >= best->politicalStrength) best = c;
  }
  if (!best) {
    vsk::logLine(L"Could not determine new leader - no countries left in alliance!");
    return nullptr;
  }
  vsk::logFormat(gameText("%s_becomes_new_leader"), best->getLocalizedName());
  return best;
}

void cGra::checkSurrenders() {
  vsk::logLine(L"CHECKING FOR SURRENDERS...");
  for (cCountry* c : countries) {
    sReportTexts texts;
    if (!actions::surrender(*c, texts)) continue;
    if (tellLostCountryUnderItsCover(*c)) {
      // Its player, called to the screen, reads that his game is over, in
      // the one box of his cover; the computer's turns go on under the next
      // player's.
      coverComputerTurns(*this, *c);
    } else {
      showText(texts.text, texts.title);
    }

    const int code = c->alliance;
    if (code < kAlliesLeader || code > kCominternLeader) continue;
    std::wstring allianceName, allianceTitle;
    c->getAllianceText(allianceName, false);
    c->getAllianceText(allianceTitle, true);  // the name opening a title
    c->alliance = kNeutral;
    if (cCountry* leader = chooseNewAllianceLeader(code)) {
      leader->alliance = code;
      showText(vsk::format(gameText("with_%s_surrendered,_%s_becomes_new_leader_of_%s"), c->getLocalizedName(),
                           leader->getLocalizedName(), allianceName),
               vsk::format(gameText("leader_of_%s_eliminated!"), allianceName));
      continue;
    }
    const sRealignment* table = nullptr;
    for (const sRealignment& r : kRealignments)
      if (r.leaderCode == code) table = &r;
    for (cCountry* other : countries) {
      if (other->orientation != table->from[0] && other->orientation != table->from[1]) continue;
      other->orientation = table->to[vsk::randomInt(1, 2) - 1];
      vsk::logFormat(gameText("since_%s_is_eliminated_%s_changes_alignment_to_%i"), allianceName,
                               other->name, other->orientation);
    }
    showText(vsk::format(gameText("last_country_in_alliance_%s_has_surrendered._alliance_ceases_to_exist."),
                         c->getLocalizedName()),
             vsk::format(gameText("%s_eliminated!"), allianceTitle));
  }
  vsk::logLine(L"CHECKING FOR SURRENDERS FINISHED");
}

// ---------------------------------------------------------------------------
// Sieges

void cGra::checkSieges() {
  vsk::logLine(L"CHECKING FOR SIEGES...");
  for (cCity* city : cities) {
    vsk::logFormat("Checking city %s", city->name);
    std::wstring outcome;
    if (!actions::resolveSiege(*city, outcome)) continue;
    const cCountry* controller = getCountry(city->getControllerId());
    const std::wstring controllerName = controller ? controller->getLocalizedName() : std::wstring();
    // Every player sees every siege: one report for each country ID.
    const std::wstring text = vsk::format("Siege of %s (%s)\n\n%s", city->name, controllerName, outcome);
    for (int id = 1; id <= static_cast<int>(countries.size()); ++id) addReport(*this, 21, id, text);
    // The box is the besieged country's news: its player reads it at his
    // turn, not whoever plays next on the screen.
    const bool hasPlayer =
        controller && controller->isActive && controller->isHumanControlled() && !controller->isDummy();
    vsk::presentation().showCountryNews(hasPlayer ? controller->id : 0, outcome,
                                        vsk::format("Siege of %s (%s)", city->name, controllerName), kTextDialogLayout);
  }
  vsk::logLine(L"CHECKING FOR SIEGES FINISHED");
}

// ---------------------------------------------------------------------------
// Production, upkeep, research

void cGra::calculateProduction() {
  vsk::logLine(L"CALCULATING PRODUCTION...");
  relations.computeLossShares();
  for (cCountry* c : countries) {
    if (!counts(c)) continue;
    sReportTexts texts;
    actions::collectProduction(*c, texts);
    addReport(*this, 22, c->id, vsk::format("%s\n\n%s", texts.title, texts.text));
  }
  vsk::logLine(L"CALCULATING PRODUCTION FINISHED.");
}

void cGra::calculateUpkeep() {
  vsk::logLine(L"CALCULATING UNITS UPKEEP COSTS...");
  for (cCountry* c : countries) {
    if (!counts(c)) continue;
    sReportTexts texts;
    actions::payUpkeep(*c, texts);
    // Convoys of production points take theirs later, with the supply: the
    // upkeep's figure is not yet the treasury's last word.
    bool shipsPoints = false;
    if (convoys)
      for (const cKonwoj* k : convoys->getConvoys(c->id))
        shipsPoints = shipsPoints || k->type == cKonwoj::kProductionPoints;
    if (shipsPoints) texts.text += L"\n\n" + gameText("upkeep_convoys_of_pp_sail_later");
    addReport(*this, 26, c->id, vsk::format(gameText("report_upkeep_summary_main_content"), texts.text));
  }
  vsk::logLine(L"CALCULATING UNITS UPKEEP COSTS FINISHED");
}

void cGra::calculateResearch() {
  vsk::logLine(L"CALCULATING RESEARCH...");
  if (isFirstImpulseOfMonth()) {
    for (cCountry* c : countries) {
      if (!counts(c)) continue;
      sReportTexts texts;
      actions::researchMonthly(*c, texts);
      addReport(*this, 23, c->id, vsk::format(gameText("report_research_main_content"), texts.text));
      c->advanceLandDoctrine();
    }
  }
  vsk::logLine(L"CALCULATING RESEARCH FINISHED");
}

// ---------------------------------------------------------------------------
// Game over

namespace {

// The result key of the alliances' victory points.
const char* resultKey(int a, int x, int c) {
  using namespace game_end;
  if (a == x && x == c) return key(a != 0 ? kDraw : kNoResult);
  if (a == x && a > c) return key(kAxisAlliedDrawCominternDefeat);
  if (a == c && a > x) return key(kAlliedCominternDrawAxisDefeat);
  if (x == c && x > a) return key(kAxisCominternDrawAlliedDefeat);
  if (x > a && x > c) return key(kAxisVictory);
  if (a > x && a > c) return key(kAlliedVictory);
  return key(kCominternVictory);
}

}  // namespace

const char* gameResultKey(int allies, int axis, int comintern) { return resultKey(allies, axis, comintern); }


void cGra::appendResultAndScores(std::wstring& message, const char* result) const {
  const int a = countAllianceVictoryPoints(1);
  const int x = countAllianceVictoryPoints(2);
  const int c = countAllianceVictoryPoints(3);
  message += gameText(result ? result : resultKey(a, x, c));
  message += gameText("alliance_score:");
  message += vsk::format(gameText("axis:_%i_vp"), x);
  message += vsk::format(gameText("allies:_%i_vp"), a);
  message += vsk::format(gameText("comintern:_%i_vp"), c);
  message += gameText("individual_score:");

  struct Score {
    const cCountry* country;
    int score;
  };
  std::vector<Score> scores;
  std::vector<int> ids;
  for (const cCountry* country : countries)
    if (counts(country)) {
      scores.push_back({country, 0});
      ids.push_back(country->id);
    }
  const std::vector<int> values = computeCountryScores(ids);
  for (std::size_t i = 0; i < scores.size(); ++i) scores[i].score = values[i];
  std::stable_sort(scores.begin(), scores.end(), [](const Score& l, const Score& r) { return l.score > r.score; });
  const std::wstring line = gameText("%i._%s:_%i");
  for (std::size_t i = 0; i < scores.size() && i < 20; ++i)
    message += vsk::format(line, static_cast<int>(i) + 1, scores[i].country->getLocalizedName(), scores[i].score);
  message += gameText("___press_esc_to_finish");
}

std::wstring cGra::gameOverReasonText() const {
  if (gameOverReason != kGameOverNoHumanCountry) return gameText(gameOverReason.c_str());
  // The human countries are out of the war, whether they surrendered, were
  // annexed or left it by an event (an armistice): the box names them.
  std::wstring names;
  for (const cCountry* c : countries)
    if (c->isHumanControlled() && !c->isDummy() && !c->isActive)
      names += (names.empty() ? L"" : L", ") + c->getLocalizedName();
  if (names.empty()) return gameText(kGameOverNoHumanCountry);
  return vsk::format(gameText("game_over:_no_human-controlled_country_left_in_the_war:_%s"), names);
}

std::wstring cGra::gameOverMessage() const {
  std::wstring message = L"\n";
  if (!gameOverReason.empty()) message += gameOverReasonText();
  appendResultAndScores(message, gameOverResult.empty() ? nullptr : gameOverResult.c_str());
  return message;
}

void cGra::checkGameOver() {
  vsk::logLine(L"CHECKING FOR GAME OVER...");
  int leaders = 0;
  for (int alliance = 1; alliance <= 3; ++alliance) leaders += getAllianceLeader(alliance) != nullptr;
  const char* reason = nullptr;
  if (leaders == 0)
    reason = game_end::key(game_end::kAllAlliancesEliminated);
  else if (leaders == 1)
    reason = game_end::key(game_end::kOneAllianceLeft);
  else if (!hasHumanCountry())
    reason = kGameOverNoHumanCountry;
  else if (turnsLeft <= 0)
    reason = game_end::key(game_end::kTimeRanOut);
  if (reason) {
    gameOver = true;
    gameOverReason = reason;
    gameOverResult = resultKey(countAllianceVictoryPoints(1), countAllianceVictoryPoints(2),
                               countAllianceVictoryPoints(3));
  }
  // The result and the scores are worked out every time, shown at the end.
  const std::wstring message = gameOverMessage();
  if (reason) {
    // The players of countries lost in this impulse read it first.
    tellLostCountriesBeforeTheEnd();
    vsk::presentation().showGameDialog(vsk::Presentation::GameDialog::GameOver, 0, message);
  }
  vsk::logLine(L"CHECKING FOR GAME OVER FINISHED");
}

void cGra::checkGameOverPBEM() {
  vsk::logLine(L"CHECKING FOR GAME OVER...");
  pbemOutcome.lastTurn = turnCounter;
  std::wstring message = L"\n";
  const bool over = !hasActiveCountryOfPlayer(1) || !hasActiveCountryOfPlayer(2);
  if (over) {
    gameOverReason = game_end::key(game_end::kOneAllianceLeft);
    gameOverResult = resultKey(countAllianceVictoryPoints(1), countAllianceVictoryPoints(2),
                               countAllianceVictoryPoints(3));
    message += gameText(gameOverReason.c_str());
    gameOver = true;
    pbemOutcome.finished = true;
    const int local = pbemOutcome.localPlayerId;
    const int other = local == 1 ? 2 : 1;
    // A player ID without a player record names the placeholder.
    const sPBEMPlayer* otherPlayer = findPbemPlayer(other);
    const std::wstring otherName = otherPlayer ? otherPlayer->name : std::wstring(L"should_not_see_this");
    if (hasActiveCountryOfPlayer(local)) {
      message += gameText("result:_you_win");
      pbemOutcome.result[0] = local == 1 ? 0.0f : 1.0f;
      pbemOutcome.result[1] = local == 1 ? 1.0f : 0.0f;
      pbemOutcome.otherPlayerName = otherName;
    } else {
      message += vsk::format(gameText("result:_%s_win"), otherName);
    }
  }
  appendResultAndScores(message, over ? gameOverResult.c_str() : nullptr);
  if (over) vsk::presentation().showGameDialog(vsk::Presentation::GameDialog::GameOver, 0, message);
  vsk::logLine(L"CHECKING FOR GAME OVER FINISHED");
}

// ---------------------------------------------------------------------------
// Convoy results

void cGra::showConvoyResults() {
  const int viewerPlayer = temp.lastHumanCountry ? temp.lastHumanCountry->pbemPlayerId : -1;
  for (const cCountry* c : countries) {
    if (!counts(c) || convoys->getResults(c->id).empty()) continue;
    // A standing convoy's unchanged failure was told once; only news brings
    // the box up again.
    const std::vector<sConvoyResult>& results = convoys->getResults(c->id);
    if (std::all_of(results.begin(), results.end(), [](const sConvoyResult& r) { return r.toldBefore; })) continue;
    const bool shown = pbemGame ? c->pbemPlayerId == viewerPlayer : c->isHumanControlled();
    // Read in the player's own turn, where the map and the date are his.
    if (shown && std::find(convoyResultsDue.begin(), convoyResultsDue.end(), c->id) == convoyResultsDue.end())
      convoyResultsDue.push_back(c->id);
  }
}
