/*
 * Checks the event dialog's layout, its answer to a waiting worker thread and a whole event check
 * that runs through it. In the threaded tests the worker blocks in runEventDialog or checkEvents,
 * while the test thread runs the frames that show the dialog and deliver the clicks. waitForWorker
 * therefore has to come before the first click, and join after the click that answers, since the
 * worker goes on only when the dialog has its answer.
 */
#include <atomic>
#include <thread>

#include "dialog_fixture.h"
#include "dialogs/dialog_state.h"
#include "dialogs/event_dialog.h"
#include "dialogs/text_dialog.h"
#include "events/events.h"
#include "events/events_fixture.h"

using namespace vsk;
using namespace vsk::test;

namespace {

// The recording renderer, except that pictures named "missing" do not load.
class MissingFiles : public gfx::RecordingRenderer {
 public:
  std::shared_ptr<gfx::Texture> loadTexture(std::wstring_view path) override {
    if (path.find(L"missing") != std::wstring_view::npos) return nullptr;
    return RecordingRenderer::loadTexture(path);
  }
};

// Builds an event for country 1 whose options have the ids 1 to options in order, so the answer of
// the dialog reads directly as the number of the option clicked.
cEvent makeEvent(int options, std::wstring image = L"") {
  cEvent e;
  e.eventID = 77;
  e.countryID = 1;
  e.title = L"Naval treaty";
  e.description = L"The admirals disagree.";
  e.image = std::move(image);
  for (int k = 1; k <= options; ++k) {
    sEventOption o;
    o.optionID = k;
    o.title = format("Option %d", k);
    o.tooltip = format("Tip %d", k);
    e.options.push_back(o);
  }
  return e;
}

class EventDialog : public GameDialogFixture {
 protected:
  void SetUp() override {
    GameDialogFixture::SetUp();
    addCountries(game, {{.alliance = 1, .strength = 10, .human = true}});
    // Textures now load through files, which can refuse a picture and whose recorded calls the
    // layout test reads back.
    gfx::setRenderer(&files);
  }
  void TearDown() override {
    // files belongs to the derived fixture and is destroyed before the driver in the base, so the
    // renderer must not be left pointing at it.
    gfx::setRenderer(&driver.renderer());
    GameDialogFixture::TearDown();
  }
  MissingFiles files;
};

TEST_F(EventDialog, LayoutFollowsThePictureTheOptionsAndThePbemButton) {
  struct Case {
    const char* what;
    int options;
    std::wstring image;
    bool pbem;
    bool picture;
  };
  const Case cases[] = {
      {"no picture", 1, L"", false, false},
      {"a missing picture file", 1, L"missing.png", false, false},
      {"a picture", 1, L"treaty.png", false, true},
      {"eight options", 8, L"treaty.png", false, true},
      {"PBEM: save and exit", 2, L"", true, false},
      {"a name that leaves the folder", 1, L"../../secret.png", false, false},
  };
  const sGuiLayoutRect area = layoutRect(cDialogEventu::kId), title = layoutRect(cDialogEventu::kEventTitle);
  const sGuiLayoutRect description = layoutRect(cDialogEventu::kDescription);
  const sGuiLayoutRect first = layoutRect(cDialogEventu::kFirstOptionLayout);
  const sGuiLayoutRect pitch = layoutRect(cDialogEventu::kOptionPitch);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.pbemGame = c.pbem;
    const cEvent e = makeEvent(c.options, c.image);
    pushDialog(new cDialogEventu(e));
    EXPECT_EQ(control(cDialogEventu::kPictureFrame) != nullptr, c.picture);
    EXPECT_EQ(control(cDialogEventu::kPicture) != nullptr, c.picture);
    EXPECT_NE(control(cDialogEventu::kGuiPiece), nullptr);
    EXPECT_NE(control(cDialogEventu::kFlag), nullptr);
    const int buttons = c.options + (c.pbem ? 1 : 0);
    // Option ids run on from kFirstOption and save-and-exit takes the next one: two options and
    // PBEM make three buttons, the last being kFirstOption + 2.
    const int lastButton = cDialogEventu::kFirstOption - 1 + buttons;
    // The loop goes one id past the last button to show that no further one was created.
    for (int id = cDialogEventu::kFirstOption; id <= lastButton + 1; ++id)
      EXPECT_EQ(control(id) != nullptr, id <= lastButton) << id;
    // The height follows the content or the last button; the dialog stays
    // centred on its area.
    int contentBottom = description.y + description.h;
    if (c.picture) {
      sGuiLayoutRect p = layoutRect(cDialogEventu::kPicture);
      // The expected picture is a square of the box's shorter side, centred vertically: in a box
      // 200 wide and 300 high it ends 50 + 200 = 250 below the box's top.
      const int side = std::min(p.w, p.h);
      contentBottom = std::max(contentBottom, p.y + (p.h - side) / 2 + side);
    }
    // The taller of content and button column decides, and the title's distance from the top is
    // added again as the bottom margin.
    const int total = std::max(contentBottom, buttons * pitch.h + first.y) + title.y;
    // The two halves are divided separately, which matters for odd heights: a sum of 600 and a
    // total of 301 give 300 - 150 = 150, whereas halving the difference would give 149.
    const int offset = (area.y + area.h) / 2 - total / 2;
    EXPECT_EQ(control(cDialogEventu::kId)->height(), total);
    EXPECT_EQ(control(cDialogEventu::kId)->y(), offset);
    EXPECT_EQ(control(lastButton)->y(), offset + first.y + (buttons - 1) * pitch.h);
    EXPECT_EQ(static_cast<CDXUTButton*>(control(cDialogEventu::kFirstOption))->getTooltip(), L"Tip 1");
    if (c.pbem) {
      EXPECT_EQ(static_cast<CDXUTButton*>(control(lastButton))->getText(), L"event_save_and_exit");
    }
    clearDialogStack();
  }
  EXPECT_TRUE(log.contains(L"event picture"));  // the refused name is logged
  for (const auto& call : files.calls) EXPECT_EQ(call.find(L".."), std::wstring::npos) << call;
}

TEST_F(EventDialog, TheWorkerWaitsForTheChoiceAndGetsTheOption) {
  const cEvent e = makeEvent(3);
  // Atomic because the worker writes it while this thread reads it. No option has the id -1, so
  // that value means the worker has not been answered.
  std::atomic<int> answer{-1};
  std::thread worker([&] { answer = presentation.runEventDialog(e); });
  ASSERT_TRUE(waitForWorker([&] { return topAs<cDialogEventu>() != nullptr; }));
  key(13);  // keys choose nothing
  key(27);
  // Several passes give a worker released by mistake time to store its answer before it is read.
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(answer.load(), -1);
  // The second button, whose option has the id 2.
  click(cDialogEventu::kFirstOption + 1);
  worker.join();
  EXPECT_EQ(answer.load(), 2);
  EXPECT_EQ(currentDialog(), nullptr);
}

TEST_F(EventDialog, SaveAndExitAnswersOnlyAfterAGoodSave) {
  game.pbemGame = true;
  game.pbemGameName = L"duel";
  saver->pbemSaveWorks = false;
  const cEvent e = makeEvent(1);
  std::atomic<int> answer{-1};
  std::thread worker([&] { answer = presentation.runEventDialog(e); });
  ASSERT_TRUE(waitForWorker([&] { return topAs<cDialogEventu>() != nullptr; }));
  // With a single option the second button is save-and-exit.
  click(cDialogEventu::kFirstOption + 1);
  ASSERT_NE(topAs<cDialogTekstowy>(), nullptr);  // the failed save is told in a message box
  click(cDialogTekstowy::kDefaultOk);
  step();
  EXPECT_NE(topAs<cDialogEventu>(), nullptr);  // and keeps the dialog
  EXPECT_FALSE(dialogState().eventSaveAndExit);
  EXPECT_EQ(answer.load(), -1);
  saver->pbemSaveWorks = true;
  click(cDialogEventu::kFirstOption + 1);
  worker.join();
  EXPECT_EQ(answer.load(), Presentation::kEventDialogSaveAndExit);
  // One save for each click: the failed attempt and the good one.
  EXPECT_EQ(saver->calls, (std::vector<std::wstring>{L"pbem save duel", L"pbem save duel"}));
}

// The real event check on a worker thread: it waits for the click, then the
// report and the option's effects follow once.
using EventDialogThreaded = DialogFixture;

TEST_F(EventDialogThreaded, TheEventCheckWaitsForTheClickThenRunsTheOptionOnce) {
  // The game comes from EventsGame, so this test stands on the plain dialog fixture, which has no
  // game of its own.
  EventsGame g({{1, 10, true}, {2, 10}});
  // The condition wants flag 1 at 0, and the options set it to 1 or 2. The flag thus tells whether
  // an option ran and which one.
  g.load(docXml(eventXml(1, 1,
                         "<title>Choice</title><condition><and>" +
                             expr("method=\"Flag.GetValue\" param0=\"1\"", "equals", 0) +
                             "</and></condition><options>" + option("<effect method=\"Flag.SetValue\" param0=\"1\" "
                                                                    "param1=\"1\"/>", 90, "Stay") +
                             option("<effect method=\"Flag.SetValue\" param0=\"1\" param1=\"2\"/>", 10, "Go") +
                             "</options>",
                         1, 1)));
  std::atomic<bool> done{false};
  std::thread worker([&] {
    g.game.checkEvents();
    done = true;
  });
  ASSERT_TRUE(waitForWorker([&] { return topAs<cDialogEventu>() != nullptr; }));
  for (int i = 0; i < 3; ++i) step();
  EXPECT_FALSE(done.load());
  EXPECT_EQ(g.game.eventFlags[1], 0);
  click(cDialogEventu::kFirstOption + 1);
  worker.join();
  EXPECT_EQ(g.game.eventFlags[1], 2);
  EXPECT_EQ(g.reportsOfType(sReport::kEventOutcome), 1);
  EXPECT_EQ(currentDialog(), nullptr);
}

}  // namespace
