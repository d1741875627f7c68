// The message boxes over the bundled layout of 1024 x 768 (frame 312, 260,
// 400 wide; title margins 10 and 10, 30 high; text margins 15 and 15, gaps 8
// and 12; OK at x 412, 200 x 32) and the recording renderer, whose glyphs
// are 7 pixels wide and whose lines are 14 high.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "dialog_fixture.h"
#include "dialogs/text_dialog.h"
#include "game/pbem_data.h"
#include "core/paths.h"
#include "core/textbase.h"
#include "events/events_fixture.h"
#include "support/english_texts.h"

using namespace vsk;
using namespace vsk::test;

namespace {

using TextDialog = DialogFixture;

// Twenty words of nine letters: five to a line of 370 pixels.
std::wstring twentyWords() {
  std::wstring text;
  for (int i = 0; i < 20; ++i) text += (i ? L" " : L"") + std::wstring(9, static_cast<wchar_t>(L'a' + i));
  return text;
}

TEST_F(TextDialog, FrameFollowsTitleAndText) {
  struct Case {
    const char* what;
    std::wstring title, text;
    int frameX, frameW, textH;
  };
  const Case cases[] = {
      {"a short title keeps the layout frame", L"Saved", L"The game was saved.", 312, 400, 14},
      // 60 characters: 420 + 20 of margins against 400 widens by 20 each side.
      {"a wide title widens both sides", std::wstring(60, L'T'), L"x", 292, 440, 14},
      {"an odd excess rounds up: the title fits", std::wstring(59, L'T'), L"x", 295, 434, 14},
      {"an empty text has no height", L"Title", L"", 312, 400, 0},
      {"a long text wraps to four lines", L"Title", twentyWords(), 312, 400, 56},
      {"line breaks are kept", L"Title", L"one\ntwo\n\nfour", 312, 400, 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* d = new cDialogTekstowy(c.text, c.title);
    pushDialog(d);
    EXPECT_EQ(d->frame().x, c.frameX);
    EXPECT_EQ(d->frame().w, c.frameW);
    EXPECT_EQ(d->textBox().h, c.textH);
    EXPECT_EQ(d->textBox().y, 260 + 10 + 30 + 8);
    EXPECT_EQ(d->textBox().w, c.frameW - 30);
    EXPECT_EQ(d->titleBox().x, c.frameX + 10);
    EXPECT_EQ(d->frame().h, 10 + 30 + 8 + c.textH + 12 + 0 + 32);
    CDXUTControl* frame = control(cDialogTekstowy::kId);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->x(), c.frameX);
    EXPECT_EQ(frame->height(), d->frame().h);
    EXPECT_FALSE(frame->isDraggable());
    CDXUTControl* ok = control(cDialogTekstowy::kDefaultOk);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->x(), 412);  // the button keeps its layout x however wide the frame
    EXPECT_EQ(ok->y(), 308 + c.textH + 12);
    EXPECT_EQ(ok->width(), 200);
    clearDialogStack();
  }
}

TEST_F(TextDialog, OkEnterAndEscClose) {
  for (unsigned input : {0u, 13u, 27u}) {
    SCOPED_TRACE(input);
    pushDialog(new cDialogTekstowy(L"Text", L"Title"));
    if (input == 0) click(cDialogTekstowy::kDefaultOk);
    else key(input);
    step();
    EXPECT_EQ(currentDialog(), nullptr);
  }
}

TEST_F(TextDialog, ExBoxLeavesClosingToItsFunction) {
  int calls = 0;
  cDialogTekstowyEx* seen = nullptr;
  constexpr int base = cDialogTekstowy::kDefaultBase;
  auto* d = new cDialogTekstowyEx(L"Restart", L"Info", base, 0, 0, 0, 0, -1, [&](cDialogTekstowyEx& box) {
    ++calls;
    seen = &box;
    return false;
  });
  pushDialog(d);
  EXPECT_EQ(d->id(), cDialogTekstowyEx::kId);
  key(13);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, d);
  EXPECT_EQ(currentDialog(), d);  // the function did not close it
  click(cDialogTekstowy::kDefaultOk);
  EXPECT_EQ(calls, 2);
  clearDialogStack();

  auto* silent = new cDialogTekstowyEx(L"Restart", L"Info", base, 0, 0, 0, 0, -1, nullptr);
  pushDialog(silent);
  key(13);
  key(27);
  click(cDialogTekstowy::kDefaultOk);
  step();
  EXPECT_EQ(currentDialog(), silent);
}

TEST_F(TextDialog, WorkerWaitsForOk) {
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    presentation.showTextDialog(L"The game was saved.", L"Save game", cDialogTekstowy::kDefaultBase);
    returned = true;
  });
  ASSERT_TRUE(waitForWorker([&] { return topAs<cDialogTekstowy>() != nullptr; }));
  for (int i = 0; i < 5; ++i) step();
  EXPECT_FALSE(returned);
  click(cDialogTekstowy::kDefaultOk);
  EXPECT_TRUE(waitForWorker([&] { return returned.load(); }));
  worker.join();
  EXPECT_EQ(currentDialog(), nullptr);
}

// The box an event's effects open (here "C1 declares war on C3!"), at every
// screen size the game ships: the event check waits on it on the worker as
// in play, its frame and OK button lie on the screen with a size, and a
// click on OK closes it.
TEST_F(TextDialog, EventNoticeIsOnEveryShippedScreen) {
  std::vector<std::filesystem::path> layouts;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(VSK_SOURCE_DIR) / "data"))
    if (e.path().filename().string().rfind("GUI_", 0) == 0 && e.path().extension() == ".csv")
      layouts.push_back(e.path());
  std::sort(layouts.begin(), layouts.end());
  ASSERT_EQ(layouts.size(), 5u);
  EventsGame g;
  g.load(docXml(eventXml(1, 2,
                         "<options><option chanceAI=\"1\"><effects><effect method=\"Country.DeclareWarOnCountry\" "
                         "param0=\"1\" param1=\"3\"/></effects></option></options>",
                         0, 1)));
  RawDraws draws(std::vector<int>(layouts.size(), 0));
  for (const std::filesystem::path& file : layouts) {
    SCOPED_TRACE(file.filename().string());
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(file.filename().string().c_str(), "GUI_%dx%d.csv", &w, &h), 2);
    std::string text;
    ASSERT_TRUE(readWholeFile(file, text));
    ASSERT_EQ(parseGuiLayout(text, guiLayout()), 2);
    // Each round declares the war anew: a war that stands is no news.
    g.game.relations.setWar(1, 3, false);
    g.game.relations.setWar(3, 1, false);
    std::atomic<bool> done{false};
    std::thread worker([&] {
      g.game.checkEvents();
      done = true;
    });
    ASSERT_TRUE(waitForWorker([&] { return topAs<cDialogTekstowy>() != nullptr; }));
    auto* box = topAs<cDialogTekstowy>();
    const auto onScreen = [&](int x, int y, int bw, int bh) {
      return bw > 0 && bh > 0 && x >= 0 && y >= 0 && x + bw <= w && y + bh <= h;
    };
    EXPECT_TRUE(onScreen(box->frame().x, box->frame().y, box->frame().w, box->frame().h))
        << box->frame().x << ", " << box->frame().y << ", " << box->frame().w << " x " << box->frame().h;
    CDXUTControl* ok = control(box->okId());
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(onScreen(ok->x(), ok->y(), ok->width(), ok->height()))
        << ok->x() << ", " << ok->y() << ", " << ok->width() << " x " << ok->height();
    EXPECT_GE(ok->y(), box->textBox().y + box->textBox().h);
    EXPECT_LE(ok->y() + ok->height(), box->frame().y + box->frame().h);
    auto* message = dynamic_cast<CDXUTStatic*>(control(cDialogTekstowy::kDefaultText));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getText(), L"C1 declares war on C3!");
    clickAt(ok->x() + ok->width() / 2, ok->y() + ok->height() / 2);
    EXPECT_TRUE(waitForWorker([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(currentDialog(), nullptr);
  }
}

TEST_F(TextDialog, TutorialStepAndPbemNotice) {
  EnglishTexts texts;
  presentation.showTutorialStep(L"Click the flag.");
  ASSERT_NE(topAs<cDialogTutorialStep>(), nullptr);
  EXPECT_EQ(top()->id(), cDialogTutorialStep::kId);
  ASSERT_NE(control(cDialogTutorialStep::kId), nullptr);
  EXPECT_EQ(control(cDialogTutorialStep::kId)->x(), 262);  // the frame at the tutorial rectangle
  click(cDialogTutorialStep::kTutorialOk);
  step();
  EXPECT_EQ(currentDialog(), nullptr);
  for (const unsigned vk : {13u, 27u}) {  // Return and Esc press its OK
    presentation.showTutorialStep(L"Click the flag.");
    key(vk);
    step();
    EXPECT_EQ(currentDialog(), nullptr) << vk;
  }

  sPBEMGameData pbem;
  presentation.setPbemGameData(&pbem);
  presentation.showPbemSetupInfo();
  ASSERT_NE(topAs<cDialogTekstowyEx>(), nullptr);
  auto* notice = dynamic_cast<CDXUTStatic*>(control(cDialogTekstowy::kDefaultText));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->getText(), textBase().getText("pbem_scenario_settings_1"));
  EXPECT_NE(notice->getText(), L"pbem_scenario_settings_1");
  key(13);
  step();
  EXPECT_EQ(currentDialog(), nullptr);
  EXPECT_EQ(pbem.showSetupInfo, 0) << "read once, not shown again";
  presentation.setPbemGameData(nullptr);
}

}  // namespace
