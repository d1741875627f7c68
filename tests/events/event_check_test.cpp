// The event check, the computer's choice, date ranges, the event dialog's
// stand-in and the auto events repository.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/paths.h"
#include "events/events_fixture.h"
#include "support/peak_heap.h"
#include "units/unit.h"

namespace {

using namespace vsk::test;
namespace fs = std::filesystem;

std::string setFlag(int index, int value) {
  return "<effect method=\"Flag.SetValue\" param0=\"" + std::to_string(index) + "\" param1=\"" + std::to_string(value) +
         "\"/>";
}
std::string changeFlag(int index, int amount) {
  return "<effect method=\"Flag.ChangeValue\" param0=\"" + std::to_string(index) + "\" param1=\"" +
         std::to_string(amount) + "\"/>";
}
std::string flagIs(int index, int value) {
  return expr("method=\"Flag.GetValue\" param0=\"" + std::to_string(index) + "\"", "equals", value);
}

// Answers the event dialog with scripted options and records the events shown.
class DialogScript : public RecordingPresentation {
 public:
  int runEventDialog(const cEvent& event) override {
    shown.push_back(event.eventID);
    return answer;
  }
  void requestQuit() override { ++quits; }
  int answer = 1;
  int quits = 0;
  std::vector<int> shown;
};

TEST(EventCheck, ChooserTable) {
  struct Row {
    std::vector<int> chances;
    std::vector<int> draws;  // raw draws
    int expected;
  };
  const Row rows[] = {
      {{30, 70}, {9830}, 1},   // r = 30
      {{30, 70}, {9831}, 2},   // r = 31
      {{30, 70}, {32767}, 2},  // r = 100
      {{0, 0}, {}, -1},        // no draw
      {{-1, 50}, {0}, 2},      // sum 49
      {{-1, 50}, {32767}, 2},
      {{}, {}, -1},
      {{2147483647, 2147483647}, {32767}, 1},  // sums beyond the int range stay sound
  };
  for (const Row& row : rows) {
    cEvent e;
    for (int c : row.chances) e.options.emplace_back().chanceAI = c;
    RawDraws draws(row.draws);
    EXPECT_EQ(e.chooseOptionForAI(), row.expected);
    EXPECT_EQ(draws.used(), row.draws.size());
  }
}

TEST(EventCheck, DateRangeTable) {
  struct Row {
    int begin[3], end[3];
    int impulse, month, year;  // the game date
    bool expected;
  };
  const int U = kEventUnsetInt;
  const Row rows[] = {
      {{U, U, U}, {U, U, U}, 1, 1, 1900, true},
      {{1, 9, 1939}, {U, U, U}, 1, 9, 1939, true},
      {{1, 9, 1939}, {U, U, U}, 1, 8, 1939, false},
      {{U, U, U}, {1, 9, 1939}, 1, 9, 1939, true},
      {{U, U, U}, {1, 9, 1939}, 1, 10, 1939, false},
      {{1, 9, 1939}, {1, 9, 1939}, 1, 9, 1939, true},
      {{1, 9, 1939}, {1, 9, 1939}, 1, 10, 1939, false},
      {{1, 9, 1939}, {1, 9, 1940}, 1, 5, 1940, true},
  };
  for (const Row& row : rows) {
    cEvent e;
    e.beginDay = row.begin[0], e.beginMonth = row.begin[1], e.beginYear = row.begin[2];
    e.endDay = row.end[0], e.endMonth = row.end[1], e.endYear = row.end[2];
    EXPECT_EQ(e.isInDateRange(cGameDate(row.impulse, row.month, row.year)), row.expected)
        << row.begin[0] << " " << row.end[0] << " " << row.month;
  }
}

TEST(EventCheck, FiresUntilNothingIsDue) {
  EventsGame g;
  // An event that sets its own flag fires once; one that keeps its condition
  // true stops at the cap; a one-time event with a false condition is
  // examined once per check.
  g.load(docXml(eventXml(1, 2, "<condition><and>" + flagIs(10, 0) + "</and></condition><options>" +
                                    option(setFlag(10, 1) + changeFlag(11, 1), 1) + "</options>") +
                eventXml(2, 2, "<options>" + option(changeFlag(12, 1), 1) + "</options>") +
                eventXml(3, 2, "<condition><and>" + flagIs(13, 1) + "</and></condition>", 0, 1)));
  g.game.checkEvents();
  EXPECT_EQ(g.game.eventFlags[11], 1);
  EXPECT_EQ(g.game.eventFlags[12], cEventsManager::kMaxFiringsPerCheck);
  EXPECT_TRUE(g.log.contains(L"ERROR: event 2 fired 100 times in one check; skipped until the next check"));
  EXPECT_EQ(g.log.count(L"Condition for event with ID=3 is false."), 1);
  EXPECT_TRUE(g.log.contains(L"CHECKING EVENTS FINISHED"));
  g.game.checkEvents();  // the next check fires the capped event again
  EXPECT_EQ(g.game.eventFlags[11], 1);
  EXPECT_EQ(g.game.eventFlags[12], 2 * cEventsManager::kMaxFiringsPerCheck);
  EXPECT_EQ(g.log.count(L"Condition for event with ID=3 is false."), 2);
}

TEST(EventCheck, ARepeatingEventOncePerImpulseActsAtOneOfItsTwoChecks) {
  EventsGame g;
  // Event 1 repeats once an impulse; event 2, examined once per check,
  // acts at both checks of an impulse.
  g.load(docXml(eventXml(1, 2, "<options>" + option(changeFlag(11, 1), 1) + "</options>", 0,
                         cEvent::kOncePerImpulse) +
                eventXml(2, 2, "<options>" + option(changeFlag(12, 1), 1) + "</options>", 0, 1)));
  for (int impulse = 0; impulse < 3; ++impulse) {
    g.game.turnCounter = impulse;
    g.game.checkEvents();  // the dummy country's
    g.game.checkEvents();  // the end of the impulse's
  }
  EXPECT_EQ(g.game.eventFlags[11], 3);
  EXPECT_EQ(g.game.eventFlags[12], 6);
}

// A computer player's declaration of war waits in the effect-message list
// for the next check: the check shows it once, whether an event fires then
// (its option would have emptied the list first) or not.
TEST(EventCheck, AQueuedDeclarationIsShownAtTheNextCheckOnce) {
  for (const bool eventFires : {false, true}) {
    SCOPED_TRACE(eventFires ? "an event fires" : "no event fires");
    EventsGame g;
    RecordingPresentation screen;
    if (eventFires) g.load(docXml(eventXml(1, 2, "<options>" + option(setFlag(10, 1), 1) + "</options>", 0, 1)));
    g.game.events->effectMessages.push_back(L"C1 declares war on C3!");
    g.game.checkEvents();
    g.game.checkEvents();
    int shown = 0;
    for (const auto& c : screen.calls) shown += c == L"text dialog 684 [information] C1 declares war on C3!";
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(g.game.eventFlags[10], eventFires ? 1 : 0);
  }
}

// The impulse's end reads the computer players' declarations before what it
// makes of them: a city besieged since C2's declaration falls in a box after
// the declaration's, not before it.
TEST(EventCheck, AQueuedDeclarationIsReadBeforeTheSiegeItMadePossible) {
  EventsGame g;
  RecordingPresentation screen;
  g.game.relations.setWar(1, 2, true);
  g.game.relations.setWar(2, 1, true);
  g.game.events->effectMessages.push_back(L"C2 declares war on C1!");
  // C1's city in column 1, ringed by the sea and two units of C2; C2 and C3
  // hold a city each in column 3.
  g.game.setMap(makeMap(4, 3, 1, {0, 2}));
  for (const int id : {2, 3}) {
    cHex* hex = g.game.map->getHex(3, id - 2);
    hex->controller = hex->owner = static_cast<std::uint8_t>(id);
    addCity(g.game, 3, id - 2, 1, 1, 1.0f);
  }
  addCity(g.game, 1, 1, 1, 1, 1.0f);
  for (const auto& [country, y] : {std::pair{1, 1}, std::pair{2, 0}, std::pair{2, 2}}) {
    auto* u = new cJednostkaLadowa();
    u->setType(0);
    u->countryId = country;
    u->hexX = 1;
    u->hexY = y;
    g.game.map->getHex(1, y)->unit = u;
    g.game.landUnits.push_back(u);
  }
  ASSERT_TRUE(g.game.cities.back()->isBesieged());
  g.game.endOfImpulse(true);
  std::vector<std::wstring> boxes;
  for (const std::wstring& c : screen.calls)
    if (c.rfind(L"text dialog", 0) == 0) boxes.push_back(c.substr(0, c.find(L']') + 1));
  const auto at = [&](const wchar_t* box) { return std::find(boxes.begin(), boxes.end(), box) - boxes.begin(); };
  const auto declaration = at(L"text dialog 684 [information]"), siege = at(L"text dialog 684 [Siege of City1_1 (C1)]");
  ASSERT_LT(siege, static_cast<long>(boxes.size()));
  EXPECT_EQ(declaration, 0) << "the first box read";
  EXPECT_LT(declaration, siege);
  EXPECT_TRUE(g.game.events->effectMessages.empty());
}

TEST(EventCheck, SkipsInactiveAndPbemDisabledEvents) {
  EventsGame g({{1, 10}, {2, 10, false, false}, {3, 10, false, true, 0, 2}});
  g.game.pbemGame = true;
  g.load(docXml(eventXml(1, 2, "<options>" + option(setFlag(1, 1), 1) + "</options>") +
                eventXml(2, 3, "<options>" + option(setFlag(2, 1), 1) + "</options>", 0, 0, "enableInPbem=\"0\"") +
                eventXml(3, 3, "<options>" + option(setFlag(3, 1) + setFlag(60000, 1), 1) + "</options>", 0, 1)));
  g.game.checkEvents();
  EXPECT_EQ(g.game.eventFlags[1], 0);
  EXPECT_EQ(g.game.eventFlags[2], 0);
  EXPECT_EQ(g.game.eventFlags[3], 1);
  EXPECT_TRUE(g.log.contains(L"ERR: Flag.SetValue arg out of range: 60000, max is 60000"));
}

TEST(EventCheck, ComputerEventsReportToEveryCountryWhenVisible) {
  EventsGame g;
  RawDraws draws({32767, 32767});
  g.load(docXml(eventXml(1, 2,
                         "<title>Visible</title><condition><and>" + flagIs(1, 0) + "</and></condition><options>" +
                             option(setFlag(1, 1), 30, "First") + option(setFlag(1, 2), 70, "Second") + "</options>",
                         1, 1) +
                eventXml(2, 3, "<options>" + option(setFlag(2, 1), 5) + "</options>", 0, 1)));
  g.game.checkEvents();
  EXPECT_EQ(g.game.eventFlags[1], 2);
  EXPECT_EQ(g.game.eventFlags[2], 1);
  std::vector<sReport> reports;
  g.game.getReports().copyFiltered(reports, 3, sReport::kEventOutcome);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, L"C2 in Visible went with option Second");
  EXPECT_EQ(reports[0].parameter, 1);
  EXPECT_EQ(g.reportsOfType(sReport::kEventOutcome), 3);
}

TEST(EventCheck, HumanEventsGoToTheDialog) {
  EventsGame g({{1, 10, true}, {2, 10}});
  DialogScript dialog;
  g.load(docXml(eventXml(1, 1,
                         "<title>Choice</title><condition><and>" + flagIs(1, 0) + "</and></condition><options>" +
                             option(setFlag(1, 1), 90, "Stay") +
                             "<option chanceAI=\"10\"><description>Go</description><tooltip>Leave now</tooltip>"
                             "<effects>" +
                             setFlag(1, 2) + "</effects></option></options>",
                         1, 1)));
  dialog.answer = 2;
  g.game.checkEvents();
  EXPECT_EQ(dialog.shown, std::vector<int>{1});
  EXPECT_EQ(g.game.eventFlags[1], 2);
  std::vector<sReport> reports;
  g.game.getReports().copyFiltered(reports, 1, sReport::kEventOutcome);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, L"Event for country C1: Choice\n\nChosen option: Go (Leave now)");
  EXPECT_TRUE(g.log.contains(L"Event fired (ID=1 / Title=\"Choice\")"));

  // A dialog that ran the option itself leaves nothing more to do.
  g.game.eventFlags[1] = 0;
  dialog.answer = vsk::Presentation::kEventDialogHandled;
  g.game.checkEvents();
  EXPECT_EQ(g.reportsOfType(sReport::kEventOutcome), 1);

  // In a PBEM game that leaves events to the computer, no dialog is shown.
  g.game.eventFlags[1] = 0;
  g.game.pbemGame = g.game.pbemEventsByAI = true;
  RawDraws draws({0});
  g.game.checkEvents();
  EXPECT_EQ(dialog.shown.size(), 2u);
  EXPECT_EQ(g.game.eventFlags[1], 1);
}

TEST(EventCheck, SaveAndExitInAPbemGameAsksTheProgramToQuit) {
  EventsGame g({{1, 10, true}, {2, 10}});
  DialogScript dialog;
  g.game.pbemGame = true;
  g.load(docXml(eventXml(1, 1, "<condition><and>" + flagIs(1, 0) + "</and></condition><options>" +
                                   option(setFlag(1, 1), 1) + "</options>", 1, 1)));
  dialog.answer = vsk::Presentation::kEventDialogSaveAndExit;
  g.game.checkEvents();  // returns: the process is not ended under the game's feet
  EXPECT_EQ(dialog.quits, 1);
  EXPECT_EQ(g.game.eventFlags[1], 0);  // no option ran
  EXPECT_EQ(g.reportsOfType(sReport::kEventOutcome), 0);
  EXPECT_TRUE(g.log.contains(L"Event dialog: the game was saved; leaving"));
}

TEST(EventCheck, FireEventRunsTheFiringStepWithoutItsTests) {
  EventsGame g;
  g.load(docXml(eventXml(5, 2,
                         "<beginDate day=\"1\" month=\"1\" year=\"1990\"/><condition><and>" + flagIs(1, 7) +
                             "</and></condition><options>" + option(setFlag(2, 3), 1) + "</options>")));
  EXPECT_FALSE(g.game.fireEvent(6));
  EXPECT_TRUE(g.log.contains(L"Event was not found!"));
  EXPECT_TRUE(g.game.fireEvent(5));
  EXPECT_EQ(g.game.eventFlags[2], 3);
  EXPECT_EQ(g.events->currentEvent.eventID, 5);
}

TEST(EventCheck, NoEventsEndsAtOnce) {
  EventsGame g;
  g.load(docXml(""));
  g.game.checkEvents();
  EXPECT_EQ(g.log.count(L"NEW ITERATION FOR EVENTS..."), 1);
  EXPECT_EQ(g.log.count(L"New event search iteration ended with no results"), 1);
}

// Entries that name no event of the scenario, or no option of their event,
// are dropped with a line each, a handful of each kind, then their count.
TEST(EventRepository, EntriesOfNoEventOrOptionAreDropped) {
  EventsGame g;
  g.load(docXml(eventXml(5, 1, "<options><option optionID=\"1\"><effects/></option></options>")));
  cEventsRepository r;
  r.parse("5;1\n99999;1\n5;-5\n");
  r.dropUnknown(*g.events);
  EXPECT_EQ(r.getEntries(), (std::vector<std::pair<int, int>>{{5, 1}}));
  EXPECT_TRUE(g.log.contains(L"WARNING: auto_events.csv: event 99999 with option 1 is no event of the scenario; dropped"));
  EXPECT_TRUE(g.log.contains(L"WARNING: auto_events.csv: event 5 with option -5 is no option of that event; dropped"));
  // Thousands of records of three fields naming no event, and lines that are
  // no record.
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "1;2;3\r\nx\r\n\r\n";
  vsk::test::LogCapture::lines().clear();
  r.parse(many);
  EXPECT_EQ(r.getEntries().size(), 5000u);
  r.dropUnknown(*g.events);
  EXPECT_TRUE(r.getEntries().empty());
  EXPECT_EQ(vsk::test::LogCapture::lines().size(), 4u * 6u);
  EXPECT_TRUE(g.log.contains(L"WARNING: auto_events.csv: ... and 4,995 more lines like it (no event of the scenario)"));
  EXPECT_TRUE(g.log.contains(L"WARNING: auto_events.csv: ... and 4,995 more lines like it (more than two fields)"));
  EXPECT_TRUE(g.log.contains(L"WARNING: auto_events.csv: ... and 4,995 more lines like it (no event ID and option ID)"));
  EXPECT_TRUE(g.log.contains(L"auto_events.csv: ... and 4,995 more lines like it (an empty line)"));
}

TEST(EventRepository, SaveLoadAndDamagedLines) {
  vsk::test::LogCapture log;
  vsk::FatalErrorsThrow fatal;
  cEventsRepository saved;
  EXPECT_TRUE(saved.add(5, 1));
  EXPECT_TRUE(saved.add(7, 2));
  EXPECT_FALSE(saved.add(5, 3));
  const fs::path folder = fs::current_path() / "auto_events_scratch";
  fs::create_directories(folder);
  saved.save(vsk::widePath(folder));
  std::string bytes;
  ASSERT_TRUE(vsk::readWholeFile(folder / "auto_events.csv", bytes));
  EXPECT_EQ(bytes, "5;1\r\n7;2\r\n");

  cEventsRepository loaded;
  ASSERT_TRUE(vsk::writeWholeFile(folder / "auto_events.csv", "# comment\n12;3\n12;4\r\n"));
  loaded.load(vsk::widePath(folder) + L"/%s");
  EXPECT_EQ(loaded.getEntries(), (std::vector<std::pair<int, int>>{{12, 3}, {12, 4}}));

  loaded.parse("1\nx;2\n\n4;y\n9;8x\n9;8\n");  // one field, non-numbers (8x too): skipped
  EXPECT_EQ(loaded.getEntries(), (std::vector<std::pair<int, int>>{{9, 8}}));
  EXPECT_TRUE(log.contains(L"auto_events.csv line 5: \"9;8x\" has no event ID and option ID; skipped"));
  // A trailing empty field is no field; a third one is ignored, named with
  // its file and line.
  EXPECT_EQ(fatalOf([&] { loaded.parse("1;2;\r\n# c\r\n4;5;6\r\n"); }).first, 0);
  EXPECT_EQ(loaded.getEntries(), (std::vector<std::pair<int, int>>{{1, 2}, {4, 5}}));
  EXPECT_TRUE(log.contains(L"WARNING: auto_events.csv line 3 has 3 fields, 2 expected; the rest is ignored"));
  EXPECT_EQ(fatalOf([&] { loaded.load(vsk::widePath(folder) + L"/missing/%s"); }).first, 1);
  fs::remove_all(folder);

  // One bad line of 64 MiB (32 million fields) is quoted short and costs
  // next to nothing beside the file's own bytes.
  std::string longLine;
  for (std::size_t k = 0; k < 32u << 20; ++k) longLine += "x;";
  long long peak = 0;
  {
    vsk::test::PeakHeap heap;
    loaded.parse(longLine);
    peak = heap.peak();
  }
  EXPECT_TRUE(loaded.getEntries().empty());
  EXPECT_TRUE(log.contains(L"auto_events.csv line 1: \"x;x;x;x;x;x;x;x;x;x;x;x;x;x;x;x;x;x;x;x;...\" has no event ID"));
  if (vsk::test::PeakHeap::available()) {
    EXPECT_LT(peak, 1 << 20) << "bytes held beside the file";
  }
}

}  // namespace
