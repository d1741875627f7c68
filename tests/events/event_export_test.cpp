// Descriptions of events and their export next to the event files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/paths.h"
#include "events/events_fixture.h"

namespace {

using namespace vsk::test;
namespace fs = std::filesystem;

TEST(EventExport, DescribeExamples) {
  EventsGame g;
  sEventEffect e;
  e.method = L"Hex.SetFortLevel";
  e.params[0] = 1;
  // 2.6 prints rounded as 3. Because params[2] stays unset, the number list stops there: the 4 in
  // params[3] is not printed, and the text follows the numbers.
  e.params[1] = 2.6;
  e.params[3] = 4;
  e.paramStrings[0] = L"x";
  e.line = 12;
  EXPECT_EQ(e.describe(), L"Hex.SetFortLevel(1, 3, \"x\")  #line: 12\n");
  sEventEffect bare;
  bare.method = L"Country.SetActive";
  bare.line = 3;
  EXPECT_EQ(bare.describe(), L"Country.SetActive()  #line: 3\n");

  sEventCondition group;
  for (const wchar_t* m : {L"A", L"B", L"C"}) group.comparisons.emplace_back().left.method = m;
  std::wstring indent;
  EXPECT_EQ(group.describe(indent), L"A\nAND\nB\nAND\nC\n");
  sEventCondition outer;
  outer.isOr = 1;
  outer.groups = {group};
  outer.comparisons.emplace_back();  // a constant on the left: an empty line
  // Sub-groups print ahead of the group's own comparisons, so A to C come before OR. The nested
  // group's later lines take two spaces of indent; its first line does not.
  EXPECT_EQ(outer.describe(indent), L"A\n  AND\n  B\n  AND\n  C\n\nOR\n\n");
  // describe works on the caller's indent string and must leave it as it found it.
  EXPECT_TRUE(indent.empty());

  cEvent event;
  event.eventID = 4;
  event.countryID = 2;
  event.title = L"T";
  event.visibleByPlayer = 1;
  sEventOption& o = event.options.emplace_back();
  o.title = L"Yes";
  o.chanceAI = 50;
  o.effects = {bare};
  EXPECT_EQ(event.describe(),
            L"\n-------------------------------------------------\nTitle: T (T)\nID: 4\nCountry: C2 (ID = 2)\n"
            L"Visible by player: Yes\nOne time checking only: No\nTime of possible occurence: all the time\n\n"
            L"Conditions:\n\n"
            L"\n----------\nOption: Yes\nTooltip: \nID: -1\nAI chance: 50%\nEffects:\nCountry.SetActive()  #line: 3\n"
            L"\n\n");
  event.beginDay = 1, event.beginMonth = 9, event.beginYear = 1939;
  event.endDay = 5, event.endMonth = 6, event.endYear = 1940;
  // Day and month are padded to two columns in the end date but not in the start date.
  EXPECT_NE(event.describe().find(L"Time of possible occurence: 1-9-1939 to  5- 6-1940\n"), std::wstring::npos);
}

TEST(EventExport, WritesNextToEachXmlFile) {
  EventsGame g;
  const fs::path scratch = fs::current_path() / "event_export_scratch";
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const fs::path previous = fs::current_path();
  // Listed paths and output files are relative to the working folder, so the test moves into the
  // scratch folder and returns before the ASSERT below could leave the test early.
  fs::current_path(scratch);
  // Upper-case .XML counts as the extension too: the output name is "a", which the folder made
  // below already holds.
  std::ofstream("a.XML") << docXml(eventXml(1, 1, "<title>First</title>"));
  std::ofstream("b.txt") << docXml(eventXml(2, 1, ""));
  fs::create_directories("a");  // the output name is taken by a folder: logged, skipped
  std::ofstream("c.xml") << docXml(eventXml(3, 1, ""));
  g.events->loadEventFilesFromList("a.XML\nb.txt\nc.xml\n");
  g.events->exportEventDescriptions();
  fs::current_path(previous);
  EXPECT_FALSE(fs::exists(scratch / "b"));
  EXPECT_TRUE(fs::is_directory(scratch / "a"));
  std::string c;
  ASSERT_TRUE(vsk::readWholeFile(scratch / "c", c));
  EXPECT_NE(c.find("ID: 3\n"), std::string::npos);
  EXPECT_TRUE(g.log.contains(L"does not end in .xml; skipped"));
  EXPECT_TRUE(g.log.contains(L"cannot write a; skipped"));
  // The export describes the parsed documents without loading them into the game, so the event
  // list stays empty.
  EXPECT_TRUE(g.events->getEvents().empty());
  fs::remove_all(scratch);
}

}  // namespace
