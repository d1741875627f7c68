#pragma once
// A small running game with an events manager for the events tests: three
// countries, a 6 x 4 map of land with a sea column, and helpers that write
// event documents.
#include <stdexcept>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "events/events.h"
#include "framework/random.h"
#include "game/game_fixture.h"
#include "game/gra.h"
#include "game/reports.h"

namespace vsk::test {

// Raw draws (0..32767) in order; running out fails the test.
class RawDraws : public vsk::DrawSource {
 public:
  explicit RawDraws(std::vector<int> draws = {}) : draws_(std::move(draws)) { vsk::setDrawSource(this); }
  ~RawDraws() override { vsk::setDrawSource(nullptr); }
  int nextDraw() override {
    if (next_ >= draws_.size()) throw std::runtime_error("more draws than scripted");
    return draws_[next_++];
  }
  std::size_t used() const { return next_; }

 private:
  std::vector<int> draws_;
  std::size_t next_ = 0;
};

// One <event> element with the attributes and the body given.
inline std::string eventXml(int id, int country, const std::string& body, int visible = 0, int oneTime = 0,
                            const std::string& extra = "") {
  return "<event eventID=\"" + std::to_string(id) + "\" countryID=\"" + std::to_string(country) +
         "\" visibleByPlayer=\"" + std::to_string(visible) + "\" oneTimeChecking=\"" + std::to_string(oneTime) + "\" " +
         extra + ">" + body + "</event>\n";
}

inline std::string docXml(const std::string& events) { return "<events>\n" + events + "</events>\n"; }

// An expression comparing a method call (its attributes given) with a constant.
inline std::string expr(const std::string& leftAttributes, const std::string& op, double value) {
  return "<expression><leftOperand " + leftAttributes + "/><operator value=\"" + op +
         "\"/><rightOperand constValue=\"" + std::to_string(value) + "\"/></expression>";
}

inline std::string option(const std::string& effects, int chance = -1, const std::string& title = "") {
  return "<option chanceAI=\"" + std::to_string(chance) + "\"><description>" + title +
         "</description><effects>" + effects + "</effects></option>";
}

class EventsGame {
 public:
  explicit EventsGame(std::initializer_list<CountryInit> list = {{1, 10}, {2, 10}, {3, 10}}) {
    addCountries(game, list);
    game.setMap(makeMap(6, 4, 1, {5}));
    game.relations.reset(static_cast<int>(game.countries.size()));
    installEvents(game);
    events = game.events;
  }

  // Parses, validates and loads one document; fatal errors throw.
  void load(const std::string& xml) {
    if (!events->addDocument("test.xml", xml)) throw std::runtime_error("document refused");
    events->validateEvents();
    events->loadEventsFromDom();
  }
  const cEvent& event(std::size_t i) const {
    auto it = events->getEvents().begin();
    std::advance(it, static_cast<long>(i));
    return *it;
  }
  int reportsOfType(int type) const {
    int n = 0;
    for (const sReport& r : game.getReports().getReports()) n += r.type == type;
    return n;
  }

  LogCapture log;
  vsk::FatalErrorsThrow fatal;
  cGra game;
  cEventsManager* events = nullptr;
};

// The exit code and message of a fatal error thrown by `f`; code 0 when none.
template <class F>
std::pair<int, std::wstring> fatalOf(F&& f) {
  try {
    f();
  } catch (const vsk::FatalError& e) {
    return {e.exitCode(), e.message()};
  }
  return {0, L""};
}

}  // namespace vsk::test
