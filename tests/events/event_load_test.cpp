// Event documents: the schema, the list file, the load's errors and the
// validation of expressions and effects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/textbase.h"
#include "support/scoped_texts.h"
#include "events/events_fixture.h"

namespace {

using namespace vsk::test;
namespace fs = std::filesystem;

// One document with two events goes the whole way from XML to cEvent. The first is rich in
// optional elements and has some bad values, the second leaves many out; a bad or absent optional
// value falls back to a default and does not end the load.
TEST(EventLoad, SchemaFixture) {
  EventsGame g;
  // The title is a text key, and its translation carries blanks and a line break that the load
  // trims. The texts must be in place before load(), because the stored title is already the
  // translated one.
  const vsk::test::ScopedTexts texts({{"evt_title_key", L"  Translated title\n"}});
  // The first condition holds one expression, an <or> with a second, then a third, plus an element
  // the load passes over. The second condition is a lone <or>. Two <options> elements hold one
  // option each.
  const std::string ev1 = eventXml(
      7, 2,
      "<title>evt_title_key</title>"
      "<beginDate day=\"1\" month=\"9\" year=\"1939\"/>"
      "<condition><ignored/><and>"
      "<expression><leftOperand method=\"Flag.GetValue\" param0=\"1\"/><operator value=\"equals\"/>"
      "<rightOperand constValue=\"0\"/></expression>"
      "<or><expression><leftOperand method=\"Flag.GetValue\" param0=\"2\"/><operator value=\"less\"/>"
      "<rightOperand constValue=\"5\"/></expression></or>"
      "<expression><leftOperand method=\"Flag.GetValue\" param0=\"3\"/><operator value=\"greater\"/>"
      "<rightOperand constValue=\"-1\"/></expression>"
      "</and></condition>"
      "<condition><or><expression><leftOperand method=\"Game.GetCurrentTurn\"/><operator value=\"notEquals\"/>"
      "<rightOperand constValue=\"4\"/></expression></or></condition>"
      "<options><option optionID=\"3\" chanceAI=\"x\"><description>Yes</description><tooltip>Tip</tooltip>"
      "<effects><effect method=\"Flag.SetValue\" param0=\"1\" param1=\"2\" param3=\"abc\"/></effects>"
      "</option></options>"
      "<options><option><description>No</description></option></options>",
      1, 1, "enableInPbem=\"no\"");
  const std::string ev2 = eventXml(8, 3,
                                   "<title>Plain title</title><endDate day=\"5\" month=\"6\" year=\"1940\"/>"
                                   "<condition><expression><leftOperand constValue=\"1\"/><operator value=\"equals\"/>"
                                   "<rightOperand constValue=\"2\"/></expression></condition>",
                                   0, 0, "enableInPbem=\"0\"");
  g.load(docXml(ev1 + ev2));

  ASSERT_EQ(g.events->getEvents().size(), 2u);
  const cEvent& a = g.event(0);
  EXPECT_EQ(a.title, L"Translated title");
  EXPECT_EQ(a.enableInPbem, 1);  // not an integer
  EXPECT_EQ(a.beginYear, 1939);
  EXPECT_EQ(a.endDay, kEventUnsetInt);
  // Expressions A and B around group G: both comparisons, one sub-group; the
  // repeated condition adds its comparison and makes the group an OR.
  ASSERT_EQ(a.condition.comparisons.size(), 3u);
  EXPECT_EQ(a.condition.comparisons[0].left.params[0], 1.0);
  EXPECT_EQ(a.condition.comparisons[1].left.params[0], 3.0);
  EXPECT_EQ(a.condition.comparisons[2].left.method, L"Game.GetCurrentTurn");
  ASSERT_EQ(a.condition.groups.size(), 1u);
  // The inner <or> sets this flag on its own group. The outer flag below comes from the second
  // condition; the first one's <and> alone would leave it 0.
  EXPECT_EQ(a.condition.groups[0].isOr, 1);
  EXPECT_EQ(a.condition.isOr, 1);
  ASSERT_EQ(a.options.size(), 2u);
  EXPECT_EQ(a.options[0].optionID, 3);
  EXPECT_EQ(a.options[0].chanceAI, -1);
  EXPECT_EQ(a.options[0].tooltip, L"Tip");
  EXPECT_EQ(a.options[0].effects[0].params[1], 2.0);
  EXPECT_EQ(a.options[0].effects[0].params[3], kEventUnset);  // letters
  EXPECT_GT(a.options[0].effects[0].line, 0);
  EXPECT_EQ(a.options[1].optionID, -1);
  // Options from both <options> elements land in one list, in document order, and <description> is
  // what fills the title.
  EXPECT_EQ(a.options[1].title, L"No");

  const cEvent& b = g.event(1);
  EXPECT_EQ(b.title, L"Plain title");
  EXPECT_EQ(b.enableInPbem, 0);
  EXPECT_EQ(b.beginDay, kEventUnsetInt);
  EXPECT_EQ(b.endMonth, 6);
  EXPECT_TRUE(b.condition.isEmpty());  // a bare expression is no group
  EXPECT_EQ(g.events->getCheckedFlags().size(), 9u);
}

// Every row loads one event and compares the exit code and the exact message; code 0 with an empty
// message means that the load went through.
TEST(EventLoad, EventIdsAndAttributeErrors) {
  struct Row {
    std::string event;
    int exitCode;
    std::wstring message;
  };
  const Row rows[] = {
      {eventXml(60000, 1, ""), 0, L""},
      {eventXml(0, 1, ""), 0, L""},
      {eventXml(60001, 1, ""), 1, L"ERROR: test.xml: <event> at line 2 has eventID 60001 outside 0..60000"},
      {eventXml(-1, 1, ""), 1, L"ERROR: test.xml: <event> at line 2 has eventID -1 outside 0..60000"},
      {"<event countryID=\"1\" visibleByPlayer=\"0\" oneTimeChecking=\"0\"/>", 1,
       L"ERROR: test.xml: <event> at line 2 has no eventID attribute or it's not an integer!"},
      {"<event eventID=\"a1\" countryID=\"1\" visibleByPlayer=\"0\" oneTimeChecking=\"0\"/>", 1,
       L"ERROR: test.xml: <event> at line 2 has no eventID attribute or it's not an integer!"},
      {"<event eventID=\"1\" visibleByPlayer=\"0\" oneTimeChecking=\"0\"/>", 1,
       L"ERROR: test.xml: <event> at line 2 has no countryID attribute or it's not an integer!"},
      {"<event eventID=\"1\" countryID=\"1\" oneTimeChecking=\"0\"/>", 1,
       L"ERROR: test.xml: <event> at line 2 has no visibleByPlayer attribute or it's not an integer!"},
      {"<event eventID=\"1\" countryID=\"1\" visibleByPlayer=\"0\"/>", 1,
       L"ERROR: test.xml: <event> at line 2 has no oneTimeChecking attribute or it's not an integer!"},
      {eventXml(1, 4, ""), 1, L"ERROR: test.xml: <event> at line 2 has countryID 4 outside 1..3"},
      {eventXml(1, 0, ""), 1, L"ERROR: test.xml: <event> at line 2 has countryID 0 outside 1..3"},
      {eventXml(1, 1, "\n<beginDate month=\"1\" year=\"1940\"/>"), 1,
       L"ERROR: test.xml: <beginDate> at line 3 has no 'day' attribute or it's not an integer!"},
      {eventXml(1, 1, "<endDate day=\"1\" month=\"1\"/>"), 1,
       L"ERROR: test.xml: <endDate> at line 2 has no 'year' attribute or it's not an integer!"},
  };
  for (const Row& row : rows) {
    // A new game per row keeps one row's documents and log from reaching the next.
    EventsGame g;
    const auto [code, message] = fatalOf([&] { g.load(docXml(row.event)); });
    EXPECT_EQ(code, row.exitCode) << row.event;
    EXPECT_EQ(message, row.message) << row.event;
  }
}

TEST(EventLoad, ListFileAndPaths) {
  EventsGame g;
  const fs::path scratch = fs::current_path() / "event_list_scratch";
  fs::remove_all(scratch);
  // The folder name has blanks and a %s, which must pass through as plain text and not be taken
  // for a format.
  fs::create_directories(scratch / "data/scenarios/My Scenario %s/events");
  const fs::path previous = fs::current_path();
  fs::current_path(scratch);
  std::ofstream(" spaced.xml") << docXml(eventXml(2, 1, ""));
  std::ofstream("data/scenarios/My Scenario %s/events/a.xml") << docXml(eventXml(1, 1, ""));
  // The list mixes a commented path, which is not opened (a missing file would be fatal), a blank
  // line, a path with backslashes and CRLF, and a last line without a line break whose leading
  // blank belongs to the file name.
  std::ofstream("data/scenarios/My Scenario %s/event_files.txt")
      << ";data\\scenarios\\missing.xml\r\n\r\ndata\\scenarios\\My Scenario %s\\events\\a.xml\r\n spaced.xml";
  g.events->loadEventFiles("My Scenario %s");
  EXPECT_EQ(g.events->getDocumentCount(), 2);
  g.events->loadEventsFromDom();
  EXPECT_EQ(g.events->getEvents().size(), 2u);

  // A missing list file: a warning and no events.
  g.events->loadEventFiles("Nowhere");
  // A new list load starts over: the two documents from before are gone.
  EXPECT_EQ(g.events->getDocumentCount(), 0);
  EXPECT_TRUE(g.log.contains(L"WARNING: no event list"));

  // Unreadable, outside the working folder or not XML: fatal, exit code 1.
  for (const char* line : {"missing.xml", "../outside.xml", "/etc/hostname", " spaced.xml\n<notxml"}) {
    // fatalOf turns the fatal end into a code and a message, so the loop can go on and the working
    // folder is restored after it. In the last entry a good file comes first; the bad second line
    // still ends the load.
    const auto [code, message] = fatalOf([&] { g.events->loadEventFilesFromList(line); });
    EXPECT_EQ(code, 1) << line;
    EXPECT_NE(message.find(L"ERROR initializing events from file"), std::wstring::npos) << line;
  }
  fs::current_path(previous);
  fs::remove_all(scratch);
}

TEST(EventLoad, DeepNestingIsRefusedBeforeParsing) {
  EventsGame g;
  // The attribute value holds a '>' inside quotes, which XML allows. A depth count that took it
  // for the end of the tag would misread the element.
  auto nested = [](int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<and a=\"x>y\">";
    for (int i = 0; i < depth; ++i) s += "</and>";
    return s;
  };
  // 256 levels is the last depth accepted and 257 the first refused. The refusal is a false return
  // with a log line, not a fatal end.
  EXPECT_TRUE(g.events->addDocument("ok.xml", nested(256)));
  EXPECT_FALSE(g.events->addDocument("deep.xml", nested(257)));
  EXPECT_TRUE(g.log.contains(L"nests its elements deeper than 256"));
  EXPECT_FALSE(g.events->addDocument("broken.xml", "<events><event>"));
}

TEST(EventValidate, ErrorTable) {
  struct Row {
    std::string body;  // inside an event
    std::vector<std::wstring> lines;
  };
  const std::string op = "<operator value=\"equals\"/>";
  const Row rows[] = {
      {"<condition><and><expression>\n<leftOperand/>" + op +
           "<rightOperand constValue=\"1\"/></expression></and></condition>",
       {L"ERROR: operand element at line 3 has neither 'method' nor 'constValue' attribute. It must have one of them "
        L"defined",
        L"CRITICAL: test.xml: the expression at line 3 is incorrect. See errors above."}},
      {"<condition><and><expression><leftOperand method=\"Game.GetCurrentTurn\" constValue=\"1\"/>" + op +
           "<rightOperand constValue=\"1\"/></expression></and></condition>",
       {L"nERROR: operand element at line 2 has both 'method' and 'constValue' attributes defined. Only one of them "
        L"can be defined"}},
      {"<condition><and><expression><leftOperand method=\"Country.SetAICarrierTargetsPriorities\"/>" + op +
           "<rightOperand constValue=\"1\"/></expression></and></condition>",
       {L"ERROR: operand element at line 2 has unknown method (Country.SetAICarrierTargetsPriorities)"}},
      {"<condition><and><expression><leftOperand method=\"Country.GetAlliance\"/>" + op +
           "<rightOperand constValue=\"1\"/></expression></and></condition>",
       {L"ERROR: param 0 for operand at line 2 must be defined!"}},
      {"<condition><and><expression><leftOperand method=\"Country.GetConst\" param0=\"1\"/>" + op +
           "<rightOperand constValue=\"1\"/></expression></and></condition>",
       {L"ERROR: paramString0 for operand at line 2 is not defined!"}},
      {"<condition><and><expression><leftOperand constValue=\"1\"/><rightOperand constValue=\"1\"/>"
       "</expression></and></condition>",
       {L"ERROR: attribute 'value' of <operator> at line -2147483647 has incorrect value ()"}},
      {"<options><option><effects>\n<effect method=\"country.setactive\" param0=\"1\" param1=\"1\"/>"
       "</effects></option></options>",
       {L"ERROR: Effect at line 3 has unknown method (country.setactive)!",
        L"CRITICAL: test.xml: Effect at line 3 is not correct. See error messages above. Exiting..."}},
      {"<options><option><effects><effect method=\"Commander.AddNew\" param0=\"1\" param1=\"1\" param2=\"1\"/>"
       "</effects></option></options>",
       {L"ERROR: paramString0 for effect at line 2 is not defined!"}},
      {"<options><option><effects><effect method=\"Country.SetAlliance\" param0=\"1\" param2=\"1\"/>"
       "</effects></option></options>",
       {L"ERROR: param1 for effect at line 2 is not defined!"}},
  };
  for (const Row& row : rows) {
    EventsGame g;
    const auto [code, message] = fatalOf([&] { g.load(docXml(eventXml(1, 1, row.body))); });
    EXPECT_EQ(code, 1) << row.body;
    // The lines are sought in the log and not in the fatal message, since a row may expect both
    // the detail and the CRITICAL line that refers back to it.
    for (const std::wstring& line : row.lines) EXPECT_TRUE(g.log.contains(line)) << vsk::toUtf8(line);
  }
}

// What the loader checks beyond the schema: real dates, one event per ID
// across the files, parameters an int can hold, each listed file once; every
// error names its file and line.
TEST(EventsLoad, DatesIdsParametersAndFilesAreCheckedNamingFileAndLine) {
  const std::string effect =
      "<options><option><effects>\n<effect method=\"Flag.SetValue\" param0=\"1\" param1=\"%\"/>"
      "</effects></option></options>";
  const auto withParam = [&](const std::string& v) {
    std::string body = effect;
    body.replace(body.find('%'), 1, v);
    return body;
  };
  const struct {
    std::string first, second;  // two documents
    std::wstring message;
  } rows[] = {
      {eventXml(1, 1, "<beginDate day=\"99\" month=\"1\" year=\"1940\"/>"), "",
       L"ERROR: a.xml: <beginDate> at line 2 has day 99, outside 1..31"},
      {eventXml(1, 1, "<endDate day=\"1\" month=\"13\" year=\"1940\"/>"), "",
       L"ERROR: a.xml: <endDate> at line 2 has month 13, outside 1..12"},
      {eventXml(1, 1, "<endDate day=\"1\" month=\"1\" year=\"-5\"/>"), "",
       L"ERROR: a.xml: <endDate> at line 2 has year -5, outside 1..9999"},
      {eventXml(4, 1, ""), "\n\n" + eventXml(4, 2, ""),
       L"ERROR: b.xml: <event> at line 4 repeats eventID 4 of a.xml line 2"},
      {eventXml(4, 1, "") + eventXml(4, 2, ""), "",
       L"ERROR: a.xml: <event> at line 3 repeats eventID 4 of a.xml line 2"},
      {eventXml(1, 1, withParam("3000000000")), "",
       L"ERROR: a.xml: <effect> at line 3: param1 is 3000000000, outside the int range"},
      {eventXml(1, 1, withParam("nan")), "", L"ERROR: a.xml: <effect> at line 3: param1 is nan, outside the int range"},
      {eventXml(1, 1, withParam("1e999")), "", L"ERROR: a.xml: <effect> at line 3: param1 is nan, outside the int range"},
      {eventXml(1, 1, withParam("5x")), "", L"a.xml: Effect at line 3 is not correct"},
      {eventXml(1, 1, withParam("2147483647")), "", L""},
      {eventXml(1, 1, "<beginDate day=\"31\" month=\"12\" year=\"1945\"/>"), eventXml(2, 1, ""), L""},
  };
  for (const auto& row : rows) {
    EventsGame g;
    const auto [code, message] = fatalOf([&] {
      // ASSERT_TRUE returns from the lambda only, so the test goes on; code 0 then fails the check
      // below for rows that expect an error.
      ASSERT_TRUE(g.events->addDocument("a.xml", docXml(row.first)));
      if (!row.second.empty()) {
        ASSERT_TRUE(g.events->addDocument("b.xml", docXml(row.second)));
      }
      g.events->validateEvents();
      g.events->loadEventsFromDom();
    });
    EXPECT_EQ(code, row.message.empty() ? 0 : 1) << row.first;
    if (!row.message.empty()) {
      // A substring is enough, because the 5x row gives its message without the beginning.
      EXPECT_NE(message.find(row.message), std::wstring::npos) << vsk::toUtf8(message);
    }
  }

  // A file listed twice is named with the list's line.
  EventsGame g;
  const fs::path scratch = fs::current_path() / "events_twice_scratch";
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const fs::path previous = fs::current_path();
  fs::current_path(scratch);
  std::ofstream("a.xml") << docXml(eventXml(1, 1, ""));
  const auto [code, message] = fatalOf([&] { g.events->loadEventFilesFromList("a.xml\r\n; comment\r\n./a.xml\r\n"); });
  fs::current_path(previous);
  fs::remove_all(scratch);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(message, L"ERROR: event_files.txt line 3 lists ./a.xml a second time");
}

// Each block has its own game, because the log is searched and lines from an earlier load would
// otherwise count.
TEST(EventValidate, WarningsHeadingsAndStrayElements) {
  {
    EventsGame g;
    g.load(docXml(eventXml(1, 1, "")));
    EXPECT_TRUE(g.log.contains(L"Validation of events XML file. Searching for expressions..."));
    EXPECT_TRUE(g.log.contains(L"Validation of events XML file. Searching for effects..."));
  }
  {
    // constValue with parameters only warns, and the value is the constant.
    EventsGame g;
    g.load(docXml(eventXml(1, 1,
                           "<condition><and><expression><leftOperand constValue=\"3\" param0=\"1\"/>"
                           "<operator value=\"equals\"/><rightOperand constValue=\"3\"/></expression></and></condition>")));
    EXPECT_TRUE(g.log.contains(L"WARNING: operand element at line 2 has defined 'constValue'"));
    // 3 equals 3 holds, so the stray param0 did not change the operand's value. The cast is needed
    // because event() is used here as a const reference, while evaluate works on a mutable
    // condition.
    EXPECT_TRUE(const_cast<cEvent&>(g.event(0)).condition.evaluate());
  }
  {
    // An effect outside any event and an expression the load ignores are checked.
    EventsGame g;
    // Validation looks for elements in the whole document, so an <effect> right under a foreign
    // root is still checked and fails: Flag.SetValue lacks its param1.
    const auto [code, message] =
        fatalOf([&] { g.load("<r><effect method=\"Flag.SetValue\" param0=\"1\"/></r>"); });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(g.log.contains(L"<effect> found at row 1"));
  }
  // The tables: 61 condition methods; the effect table's 121 handlers and the
  // three names the validator accepts besides.
  EXPECT_EQ(conditionMethodTable().size(), 61u);
  EXPECT_EQ(effectMethodTable().size(), 124u);
  // ASSERT ends the test on a missing entry, since the next line dereferences the pointer. Adding
  // or removing a method changes the table sizes, and the counts above must follow.
  ASSERT_NE(findEffectMethod(L"Country.SetAICarrierTargetsPriorities"), nullptr);
  EXPECT_EQ(findEffectMethod(L"Country.SetAICarrierTargetsPriorities")->params, 9);
  EXPECT_EQ(findConditionMethod(L"Country.GetConst")->texts, 1);
  EXPECT_EQ(findEffectMethod(L"Country.SetConst")->texts, 2);
}

// An effect's parameter outside the range of the saved field it sets (or a
// change wider than that range) is named with its file, event and line: the
// scenario check refuses it, the game warns and holds the value. Values at
// the ends of their ranges, and effects without a ranged parameter, pass.
TEST(EventValidate, ParametersOutsideTheirFieldsRangesAreNamed) {
  EventsGame g;
  const auto effect = [](const std::string& attributes) {
    return "<options><option optionID=\"1\"><effects><effect " + attributes + "/></effects></option></options>";
  };
  g.load(docXml(eventXml(5, 1, effect("method=\"City.SetType\" param0=\"1\" param1=\"1\" param2=\"5\"")) +
                eventXml(6, 1,
                         effect("method=\"Hex.AddLandUnit\" param0=\"-1\" param1=\"-1\" param2=\"1\" param3=\"0\" "
                                "param4=\"0\" param5=\"10001\" paramString0=\"X\"")) +
                eventXml(7, 1, effect("method=\"Country.ChangeAllianceEntry\" param0=\"1\" param1=\"-101\"")) +
                eventXml(8, 1, effect("method=\"Country.SetMinRatioToPatchFront\" param0=\"1\" param1=\"1e9\"")) +
                eventXml(9, 1, effect("method=\"Country.ChangeAllianceEntry\" param0=\"1\" param1=\"-100\"")) +
                eventXml(10, 1, effect("method=\"Flag.SetValue\" param0=\"1\" param1=\"2147483647\""))));
  // A value that is set is held at the nearer end of its range: type 5 becomes 4, level 0 becomes
  // 1, strength 10001 becomes 10000. A change gets no replacement value, so event 7's text ends
  // with the width.
  const std::vector<std::wstring> expected = {
      L"test.xml: event 5 (): effect \"City.SetType\" at line 2: param2 (Type) 5 is outside 0..4; 4 used",
      L"test.xml: event 6 (): effect \"Hex.AddLandUnit\" at line 3: param4 (Level) 0 is outside 1..5; 1 used",
      L"test.xml: event 6 (): effect \"Hex.AddLandUnit\" at line 3: param5 (Strength) 10001 is outside 1..10000; "
      L"10000 used",
      L"test.xml: event 7 (): effect \"Country.ChangeAllianceEntry\" at line 4: param1 changes Alliance entry by "
      L"-101, more than the width of 0..100",
      L"test.xml: event 10 (): effect \"Flag.SetValue\" at line 7: param1 (Flag value) 2147483647 is outside "
      L"-1000000000..1000000000; 1000000000 used",
  };
  // The whole list is compared, so order counts and an extra entry for event 8 or 9 would fail.
  // Reaching this line also shows that range faults do not end the load.
  EXPECT_EQ(g.events->getParamRangeFaults(), expected);
  for (const std::wstring& line : expected) EXPECT_TRUE(g.log.contains(L"WARNING: " + line)) << vsk::toUtf8(line);
}

// An event list without a line is named as empty; one whose comment says the
// scenario has no events gets a plain line.
TEST(EventsLoad, AnEmptyEventListSaysSo) {
  EventsGame g;
  g.events->loadEventFilesFromList("");
  EXPECT_TRUE(g.log.contains(L"WARNING: event_files.txt is empty; the scenario has no events"));
  // A second game is needed, as the first one's log already holds a WARNING and would spoil the
  // last check.
  EventsGame commented;
  // A list with a comment but no path does not count as empty, so it gets the plain message.
  commented.events->loadEventFilesFromList("; The tutorial has no scripted events.\r\n");
  EXPECT_TRUE(commented.log.contains(L"event_files.txt lists no event file: the scenario has no events"));
  EXPECT_FALSE(commented.log.contains(L"WARNING"));
}

}  // namespace
