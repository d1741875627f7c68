// The event check: finding the events that are due, choosing their options
// for the computer or asking the human player, and running the options.
#include <climits>
#include <cstdlib>
#include <unordered_map>

#include "core/fatal.h"
#include "core/format.h"
#include "core/gamedate.h"
#include "core/textbase.h"
#include "events/events.h"
#include "events/events_internal.h"
#include "core/paths.h"
#include "core/text.h"
#include "framework/game_lock.h"
#include "framework/random.h"
#include "game/auto_events_source.h"
#include "framework/settings.h"
#include "game/gra.h"
#include "game/reports.h"
#include "game/temp.h"
#include "platform/presentation.h"
#include "world/country/country.h"

using namespace events_detail;

// --- one event -----------------------------------------------------------------

bool cEvent::isInDateRange(const cGameDate& date) const {
  const bool hasBegin = beginDay != kEventUnsetInt;
  const bool hasEnd = endDay != kEventUnsetInt;
  if (!hasBegin && !hasEnd) return true;
  const auto onOrAfterBegin = [&] {
    return date.isOn(beginDay, beginMonth, beginYear) || date.isAfter(beginDay, beginMonth, beginYear);
  };
  const auto onOrBeforeEnd = [&] {
    return date.isOn(endDay, endMonth, endYear) || date.isBefore(endDay, endMonth, endYear);
  };
  if (hasBegin && !hasEnd) return onOrAfterBegin();
  if (!hasBegin) return onOrBeforeEnd();
  return onOrAfterBegin() && onOrBeforeEnd();
}

int cEvent::chooseOptionForAI() const {
  long long sum = 0;
  for (const sEventOption& o : options) sum += o.chanceAI;
  if (sum < 1) return -1;
  // The draw's range is the sum; weights so large that it leaves the int
  // range are drawn over the int range.
  const int top = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
  const long long r = vsk::randomInt(1, top);
  long long prev = 0, cum = 0;
  int k = 0;
  for (const sEventOption& o : options) {
    ++k;
    cum += o.chanceAI;
    if (prev < r && r <= cum) return k;
    prev = cum;
  }
  return -1;
}

bool cEvent::executeOption(int n) const {
  if (gGra && gGra->events) gGra->events->effectMessages.clear();
  if (n < 1 || n > static_cast<int>(options.size())) return false;
  for (const sEventEffect& e : options[static_cast<std::size_t>(n - 1)].effects) e.execute(this);
  return true;
}

void cEvent::getOptionTexts(int n, std::wstring& optionTitle, std::wstring& optionTooltip) const {
  if (n < 1 || n > static_cast<int>(options.size())) return;
  optionTitle = options[static_cast<std::size_t>(n - 1)].title;
  optionTooltip = options[static_cast<std::size_t>(n - 1)].tooltip;
}

// --- the manager's search ------------------------------------------------------------

void cEventsManager::clearCheckedFlags() {
  std::fill(checkedFlags_.begin(), checkedFlags_.end(), false);
  cappedFlags_.assign(checkedFlags_.size(), false);
}

void cEventsManager::skipUntilNextCheck(int eventId) {
  if (eventId >= 0 && static_cast<std::size_t>(eventId) < cappedFlags_.size())
    cappedFlags_[static_cast<std::size_t>(eventId)] = true;
}

bool cEventsManager::findNextEventToFire() {
  vsk::logLine(L"NEW ITERATION FOR EVENTS...");
  if (events_.empty() || !gGra) {
    vsk::logLine(L"New event search iteration ended with no results");
    return false;
  }
  cGra& game = *gGra;
  for (cEvent& e : events_) {
    const cCountry* country = game.getCountry(e.countryID);
    if (!country || !country->isActive) continue;
    if (game.isPbemGame() && e.enableInPbem == 0 && country->pbemPlayerId > 0) continue;
    // Load refused every ID outside the flags; the test keeps a bad record
    // from indexing past them all the same.
    if (e.eventID < 0 || static_cast<std::size_t>(e.eventID) >= checkedFlags_.size()) continue;
    const std::size_t id = static_cast<std::size_t>(e.eventID);
    if (e.oneTimeChecking != 0 && checkedFlags_[id]) continue;
    if (id < cappedFlags_.size() && cappedFlags_[id]) continue;
    if (e.oneTimeChecking == cEvent::kOncePerImpulse && id < examinedInImpulse_.size()) {
      if (examinedInImpulse_[id] == game.turnCounter) continue;
      examinedInImpulse_[id] = game.turnCounter;
    }
    vsk::logFormat("Checking event %d", e.eventID);
    checkedFlags_[id] = true;
    if (!e.isInDateRange(game.date)) {
      vsk::logFormat("Event %i: Current date is outside date range for event", e.eventID);
      vsk::logLine(L"Event checked with no luck");
      continue;
    }
    if (!e.condition.evaluate()) {
      vsk::logFormat("Condition for event with ID=%i is false.", e.eventID);
      vsk::logLine(L"Event checked with no luck");
      continue;
    }
    vsk::logFormat("Condition for event with ID=%i is true. Firing...", e.eventID);
    currentEvent = e;
    return true;
  }
  vsk::logLine(L"New event search iteration ended with no results");
  return false;
}

bool cEventsManager::forceFireEvent(int eventId) {
  vsk::logFormat("USER FORCED FIRING OF EVENT ID=%i. Searching for this event...", eventId);
  for (const cEvent& e : events_)
    if (e.eventID == eventId) {
      vsk::logLine(L"Event found! Returning...");
      currentEvent = e;
      return true;
    }
  vsk::logLine(L"Event was not found!");
  return false;
}

// --- firing ---------------------------------------------------------------------------

namespace {

// The message box of the texts an option's effects produce: the game's
// message box, laid out from its own rectangles (684 to 688).
constexpr int kEffectMessageLayout = 684;

void addReport(cGra& game, int country, const std::wstring& text) {
  sReport report;
  report.type = sReport::kEventOutcome;
  report.country = country;
  report.parameter = 1;
  report.text = text;
  report.column = -1;
  report.row = -1;
  if (game.reports) game.getReports().addReport(report);
}

// What the event dialog does for the option the player took.
void runPlayerChoice(cGra& game, const cEvent& event, int option) {
  const cCountry* country = game.getCountry(event.countryID);
  std::wstring title, tooltip;
  event.getOptionTexts(option, title, tooltip);
  std::wstring text = vsk::format("Event for country %s: %s\n\nChosen option: %s (%s)",
                                  country ? country->getLocalizedName() : std::wstring(), event.title, title, tooltip);
  if (vsk::settings().reportEventsDescription) text = vsk::format("%s \n\n\n%s", text, event.description);
  addReport(game, event.countryID, text);
  event.executeOption(option);
}

// Shows the texts waiting in the effect-message list, one box each, and
// empties it: each is read once.
void showEffectMessages(cEventsManager& manager) {
  const std::vector<std::wstring> messages = std::move(manager.effectMessages);
  manager.effectMessages.clear();
  for (const std::wstring& message : messages)
    vsk::presentation().showTextDialog(message, textBase().getText("information"), kEffectMessageLayout);
}

// The firing step of the check for the manager's current event.
void fireCurrentEvent(cGra& game, cEventsManager& manager) {
  const cEvent event = manager.currentEvent;
  cCountry* country = game.getCountry(event.countryID);
  if (country && country->isHumanControlled() && event.visibleByPlayer != 0 &&
      (!game.isPbemGame() || !game.pbemEventsByAI)) {
    vsk::logFormat("Event fired (ID=%i / Title=\"%s\")", event.eventID, event.title);
    manager.saveAndExitRequested = false;
    // The country's own player answers, called to the screen when another
    // player of it holds it: his cover, his view and the question under it
    // come together (the wait for the answer sets the lock aside).
    bool called = false;
    int answer = 0;
    {
      const vsk::GameAction action("hand over");
      called = callPlayerToScreen(game, *country);
      answer = vsk::presentation().runEventDialog(event);
    }
    if (called) handScreenOnAfterQuestion(game, *country);
    if (answer == vsk::Presentation::kEventDialogSaveAndExit)
      manager.saveAndExitRequested = true;
    else if (answer != vsk::Presentation::kEventDialogHandled)
      runPlayerChoice(game, event, answer);
    if (game.isPbemGame() && manager.saveAndExitRequested) {
      // The program ends as by its quit button (settings saved, exit code 0).
      vsk::logLine(L"Event dialog: the game was saved; leaving");
      vsk::presentation().requestQuit();
    }
  } else {
    const int n = event.chooseOptionForAI();
    event.executeOption(n);
    if (event.visibleByPlayer != 0) {
      std::wstring title, tooltip;
      event.getOptionTexts(n, title, tooltip);
      std::wstring text = vsk::format("%s in %s went with option %s",
                                      country ? country->getLocalizedName() : std::wstring(), event.title, title);
      if (vsk::settings().reportEventsDescription) text = vsk::format("%s\n\n\n%s", text, event.description);
      for (int id = 1; id <= static_cast<int>(game.countries.size()); ++id) addReport(game, id, text);
    }
  }
  showEffectMessages(manager);
}

class cEventsOwner : public cGameEventsOwner {
 public:
  void checkEvents(cGra& game) override {
    vsk::logLine(L"CHECKING EVENTS...");
    cEventsManager& m = *manager;
    // What the computer players queued since the last check (their
    // declarations of war): an event's option would empty the list first.
    showEffectMessages(m);
    m.clearCheckedFlags();
    std::unordered_map<int, int> firings;
    while (m.findNextEventToFire()) {
      const int id = m.currentEvent.eventID;
      ++fired_;
      fireCurrentEvent(game, m);
      const int n = ++firings[id];
      if (n >= cEventsManager::kMaxFiringsPerCheck) {
        vsk::logFormat("ERROR: event %i fired %i times in one check; skipped until the next check", id, n);
        m.skipUntilNextCheck(id);
      }
    }
    vsk::logLine(L"CHECKING EVENTS FINISHED");
  }

  void showQueuedMessages(cGra& /*game*/) override { showEffectMessages(*manager); }

  bool fireEvent(cGra& game, int eventId) override {
    if (!manager->forceFireEvent(eventId)) return false;
    ++fired_;
    fireCurrentEvent(game, *manager);
    return true;
  }

  void loadScenarioEvents(cGra& /*game*/, const std::wstring& scenarioName) override {
    manager->loadScenarioEvents(vsk::toUtf8(scenarioName));
  }

  void registerAutoEvents(cGra& game) override {
    // The events manager's events, in list order, with their options.
    class List : public cAutoEventsList {
     public:
      explicit List(const cEventsManager& m) : m_(m) {}
      std::vector<sAutoEventChoices> automaticEvents() const override {
        std::vector<sAutoEventChoices> out;
        for (const cEvent& e : m_.getEvents()) {
          sAutoEventChoices c;
          c.eventId = e.eventID;
          for (const sEventOption& o : e.options) c.options.push_back({o.optionID, o.chanceAI});
          out.push_back(std::move(c));
        }
        return out;
      }

     private:
      const cEventsManager& m_;
    };
    class Sink : public cAutoEventsSink {
     public:
      explicit Sink(cEventsRepository& r) : r_(r) {}
      bool add(int eventId, int optionId) override { return r_.add(eventId, optionId); }

     private:
      cEventsRepository& r_;
    };
    const List list(*manager);
    Sink sink(*repository);
    game.registerAutoEvents(list, sink);
  }

  void loadAutoEvents(cGra& /*game*/, const std::filesystem::path& folder) override {
    // Read here rather than through a path pattern: a "%s" in the folder's
    // own name must not take the file name's place.
    const std::filesystem::path path = folder / "auto_events.csv";
    vsk::logLine(vsk::shownPath(path));
    std::string bytes;
    if (!vsk::readWholeFile(path, bytes)) vsk::fatalCannotOpen(path);
    repository->parse(bytes);
    repository->dropUnknown(*manager);
  }

  std::string autoEventsFileText() const override { return repository->serialize(); }
  int firedCount() const override { return fired_; }

  std::unique_ptr<cEventsManager> manager = std::make_unique<cEventsManager>();
  std::unique_ptr<cEventsRepository> repository = std::make_unique<cEventsRepository>();

 private:
  int fired_ = 0;
};

}  // namespace

void installEvents(cGra& game) {
  if (game.eventsOwner) return;
  auto owner = std::make_unique<cEventsOwner>();
  game.events = owner->manager.get();
  game.autoEvents = owner->repository.get();
  game.eventsOwner = std::move(owner);
}
