// The scripted events' readers on damaged input: an event file (loaded,
// validated, built and checked), the list file and "auto_events.csv".
#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "core/services.h"
#include "events/events.h"
#include "fuzz/harness.h"
#include "game/game_fixture.h"
#include "game/gra.h"

namespace {

namespace fs = std::filesystem;

// The two events differ on purpose in what they leave out: event 3 has texts, dates, a nested
// condition and two numbered options, while event 9 has no title, description, dates, enableInPbem
// or optionID. The undamaged seed thus already takes the readers through absent elements and
// attributes.
const char* const kEvents = R"(<events>
<event eventID="3" countryID="1" visibleByPlayer="1" oneTimeChecking="1" enableInPbem="0">
  <title>Test</title><description>Text</description>
  <beginDate day="1" month="9" year="1939"/><endDate day="1" month="1" year="1945"/>
  <condition><and>
    <expression><leftOperand method="Flag.GetValue" param0="4"/><operator value="equals"/><rightOperand constValue="0"/></expression>
    <or><expression><leftOperand method="Hex.ControlledByCountry" param0="1" param1="1" param2="1"/><operator value="greaterOrEqual"/><rightOperand constValue="1"/></expression>
        <expression><leftOperand method="System.GetRandomNumber" param0="1" param1="6"/><operator value="less"/><rightOperand constValue="7"/></expression></or>
  </and></condition>
  <options>
    <option optionID="1" chanceAI="60"><description>One</description><tooltip>Tip</tooltip><effects>
      <effect method="Flag.SetValue" param0="4" param1="1"/><effect method="Flag.ChangeValue" param0="5" param1="2"/>
    </effects></option>
    <option optionID="2" chanceAI="40"><description>Two</description><effects>
      <effect method="Country.ChangeDiplomaticPoints" param0="2" param1="5"/></effects></option>
  </options>
</event>
<event eventID="9" countryID="2" visibleByPlayer="0" oneTimeChecking="0">
  <condition><or><expression><leftOperand method="Country.GetConst" param0="2" paramString0="Weather/WinterMoveCostModifier"/><operator value="notEquals"/><rightOperand constValue="-5"/></expression></or></condition>
  <options><option chanceAI="1"><effects><effect method="Flag.ChangeValue" param0="6" param1="1"/></effects></option></options>
</event>
</events>
)";

struct EventsGame {
  EventsGame() {
    // The text base starts the core services on first use, and with them the
    // log's sink: start them before the harness installs its own.
    vsk::startCoreServices();
    // Countries 1 and 2 are the ones kEvents names as event owners and parameters.
    vsk::test::addCountries(game, {{1, 10}, {2, 10}});
    game.setMap(vsk::test::makeMap(4, 3, 1, {3}));
    installEvents(game);
  }
  cGra game;
};

// One game serves all the cases, so each case has to undo what the one before left behind. A case
// goes through the whole chain in order: parse the document, validate it, build the events from
// it, then run them.
TEST(FuzzEvents, EventFile) {
  EventsGame g;
  fuzz::Options o;
  o.seed = 2401;
  o.mutations = 300;
  fuzz::run("events-xml", kEvents, o, [&](const std::string& b) {
    cEventsManager& m = *g.game.events;
    // An empty list comes first, then the case's one document is added by hand.
    m.loadEventFilesFromList("");
    if (!m.addDocument("fuzz.xml", b)) return false;
    m.validateEvents();
    m.loadEventsFromDom();
    // Event 3 asks for flag 4 to equal 0 and its first option sets it to 1. Without this reset, a
    // case in which that option ran would hold the event back in the later ones.
    std::fill(g.game.eventFlags.begin(), g.game.eventFlags.end(), 0);
    g.game.checkEvents();
    // Describes every event that was built, whether or not its condition held; only the walk over
    // its parts matters here.
    for (const cEvent& e : m.getEvents()) (void)e.describe();
    return true;
  });
}

TEST(FuzzEvents, ListFile) {
  EventsGame g;
  // Listed files are named relative to the working folder, inside it.
  const std::string folder = "fuzz-event-files";
  fs::create_directories(folder);
  // Only the list is damaged. The two files it names stay intact, one with both events and one
  // with none.
  ASSERT_TRUE(vsk::writeWholeFile(fs::path(folder) / "a.xml", kEvents));
  ASSERT_TRUE(vsk::writeWholeFile(fs::path(folder) / "b.xml", "<events/>"));
  // Mixes a comment, an empty line, both kinds of slash and both kinds of line end.
  const std::string valid = ";comment\r\n" + folder + "/a.xml\r\n\r\n" + folder + "\\b.xml\n";
  fuzz::Options o;
  o.seed = 2402;
  o.mutations = 200;
  o.refusalLogs = false;
  fuzz::run("event-files-list", valid, o, [&](const std::string& b) {
    g.game.events->loadEventFilesFromList(b);
    return true;
  });
  // The folder lies in the working folder, not in a scratch folder, so the test must remove it
  // itself.
  fs::remove_all(folder);
}

TEST(FuzzEvents, AutoEventsFile) {
  fuzz::Options o;
  o.seed = 2403;
  o.mutations = 300;
  fuzz::run("auto-events", "# auto events\r\n12;3\r\n12;4\r\n7;1\r\n", o, [](const std::string& b) {
    // A new repository for each case, so no entry is carried over. The seed repeats 12 with two
    // different second numbers.
    cEventsRepository r;
    r.parse(b);
    (void)r.serialize();
    return true;
  });
}

}  // namespace
