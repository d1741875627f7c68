// The toolkit over the SDL back-end: typed text end to end, the skin picture,
// and the gallery screen on the offscreen driver.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/gui_layout.h"
#include "gui/dialog.h"
#include "gui/edit_box.h"
#include "gui/gallery.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "platform/recording_renderer.h"
#include "platform/sdl/events.h"
#include "platform/sdl/sdl_app.h"

using namespace vsk;


namespace {

// An environment variable VSK_SOURCE_DIR takes precedence over the macro of the same name fixed at
// compile time.
std::filesystem::path sourceDir() { return std::getenv("VSK_SOURCE_DIR") ? std::getenv("VSK_SOURCE_DIR") : VSK_SOURCE_DIR; }

TEST(GuiSdl, TypedTextInAnyScriptReachesAnEditBoxOneCharacterAtATime) {
  resetGuiState();
  gfx::RecordingRenderer renderer;
  gfx::setRenderer(&renderer);
  {
    // The inner block ends the dialog's life before the renderer is taken away and the GUI state
    // is reset.
    CDXUTDialog d;
    int changes = 0;
    d.setCallback([&](int event, int, CDXUTControl*) { changes += event == EVENT_EDITBOX_CHANGE; });
    CDXUTEditBox* e = nullptr;
    d.addEditBox(1, L"", 0, 0, 300, 30, false, &e);
    CDXUTDialog::requestFocus(e);

    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    // Eleven UTF-8 bytes for five characters: three of two bytes, one of one and one of four. The
    // edit box must therefore end with length 5, caret 5 and five change events, one for each
    // character message.
    std::snprintf(ev.text.text, sizeof ev.text.text, "%s", "\xC5\xBC\xC3\xB3\xC5\x82w\xF0\x9F\x98\x80");  // żółw and an emoji
    sdl::InputState state;
    std::vector<Message> out;
    sdl::translateEvent(ev, 0, state, out);
    for (const Message& m : out) d.msgProc(m);
    EXPECT_EQ(e->getText(), L"\u017C\u00F3\u0142w\U0001F600");
    EXPECT_EQ(e->getTextLength(), 5);
    EXPECT_EQ(e->caret(), 5);
    EXPECT_EQ(changes, 5);
  }
  gfx::setRenderer(nullptr);
  resetGuiState();
}

TEST(GuiSdl, EveryDefaultElementLiesInTheSkinPictureAndIsNotTransparent) {
  const auto file = sourceDir() / "data" / "gfx" / "GUI.png";
  // Without the picture there is nothing to compare, so the test is skipped, not failed.
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no skin picture yet";
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr);
  // A fixed pixel format puts the alpha in the top byte of a 32-bit value, whatever format the PNG
  // was stored in.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(s, nullptr);
  // Counts the pixels whose alpha is not zero, so half-transparent ones count too. Right and
  // bottom are exclusive. The pitch is in bytes and may include padding, hence pitch / 4 for the
  // step between rows. There is no bounds check here: callers pass rectangles inside the picture.
  auto opaque = [&](const GuiRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        n += (static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] >> 24) != 0;
    return n;
  };
  resetGuiState();
  {
    CDXUTDialog d;
    int checked = 0;
    for (int type = 0; type <= 15; ++type) {
      for (int i = 0; i < 27; ++i) {
        const CDXUTSkinElement* e = d.getDefaultElement(type, i);
        // Types and indexes without a default element, and elements without a source picture, are
        // passed over.
        if (!e || e->source.width() == 0) continue;
        const GuiRect r = e->source;
        // Has to stop the test on failure, since opaque() reads the pixels of this rectangle next.
        ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= s->w && r.bottom <= s->h && r.width() > 0 && r.height() > 0)
            << type << "/" << i;
        EXPECT_GT(opaque(r), 0) << type << "/" << i;
        ++checked;
      }
    }
    // Guards the loop itself: if nearly all lookups came back empty, the checks above would pass
    // without testing anything.
    EXPECT_GT(checked, 100);
    EXPECT_GT(opaque(GuiRect{190, 1895, 220, 1925}), 0);  // the tooltip frame
  }
  SDL_FreeSurface(s);
  resetGuiState();
}

// Runs the gallery on a real SdlApp window and device. Input starts as SDL events, which send()
// translates and hands to the gallery one message at a time. A test creates gallery_ itself, after
// SetUp has loaded the layout and created the device.
class GuiGalleryScreen : public ::testing::Test {
 protected:
  // The last argument 0 keeps a video driver already chosen in the environment.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }
  void SetUp() override {
    resetGuiState();
    CDXUTGuiResources::get().reset();
    std::ifstream f(sourceDir() / "data" / "GUI_1024x768.csv", std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    // A layout file that cannot be opened leaves the text empty, and the test ends here instead of
    // running without positions.
    ASSERT_GT(parseGuiLayout(text.str(), guiLayout()), 0);
    ASSERT_TRUE(app_.createWindow(L"gallery"));
    ASSERT_TRUE(app_.createDevice(true, 1024, 768));
    CDXUTGuiResources::get().onCreateDevice();
  }
  void TearDown() override {
    CDXUTGuiResources::get().onDestroyDevice();
    CDXUTGuiResources::get().reset();
    resetGuiState();
  }
  void send(const SDL_Event& e) {
    std::vector<Message> out;
    // input_ lives as long as the fixture, so what one event leaves in it is there for the next.
    // One event can yield several messages or none.
    sdl::translateEvent(e, 0, input_, out);
    for (const Message& m : out) gallery_->handleMessage(m);
  }
  void clickAt(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    send(e);
    // SDL_Event is a union, so it is cleared before the button fields are filled; bytes of the
    // motion event would otherwise remain in it. The release below reuses the press with just its
    // type changed.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    send(e);
    e.type = SDL_MOUSEBUTTONUP;
    send(e);
  }
  // Declared before gallery_, so it is destroyed after it.
  sdl::SdlApp app_;
  sdl::InputState input_;
  std::unique_ptr<GuiGallery> gallery_;
};

TEST_F(GuiGalleryScreen, DrawsAFullScreenPictureAndAHeaderClickSortsItsList) {
  gallery_ = std::make_unique<GuiGallery>();
  app_.clear(0);
  gallery_->onRender(0.5f);
  const auto shot = std::filesystem::current_path() / "gallery.png";
  ASSERT_TRUE(app_.saveScreenshot(shot));
  SDL_Surface* s = IMG_Load(shot.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1024);
  EXPECT_EQ(s->h, 768);
  SDL_FreeSurface(s);

  auto* list = gallery_->dialog().get<CDXUTListBox>(GuiGallery::kList, DXUT_CONTROL_LISTBOX);
  ASSERT_NE(list, nullptr);
  // Reads the strength column as numbers through sort type 3, which takes the leading integer of a
  // text; comparing the texts would put "10" before "9".
  auto strengths = [&] {
    std::vector<long long> v;
    for (int i = 0; i < list->getSize(); ++i) v.push_back(CDXUTListBox::sortKey(3, list->getItem(i)->texts[1]));
    return v;
  };
  const auto before = strengths();
  // If the rows started out in order, the check after the click would prove nothing.
  ASSERT_FALSE(std::is_sorted(before.begin(), before.end()));
  const GuiRect header = list->headerRect();
  // Five pixels into the second column: the left edge of the text area plus the width of the first
  // column.
  const int strengthColumn = list->textRect().left + list->columns()[0].width + 5;
  clickAt(strengthColumn, (header.top + header.bottom) / 2);
  const auto sorted = strengths();
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  EXPECT_EQ(list->sortColumn(), 1);
  EXPECT_EQ(gallery_->lastEvent, 0);  // sorting sends no event
  clickAt(strengthColumn, (header.top + header.bottom) / 2);
  const auto descending = strengths();
  // Walking backwards turns a descending list into an ascending one, so is_sorted accepts it,
  // equal neighbours included.
  EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
  app_.clear(0);
  gallery_->onRender(0.5f);
  // The gallery goes before TearDown destroys the device resources and resets the GUI state.
  gallery_.reset();
}

// The gallery's open drop-down list covers the edit box and the memo below
// it: its pixels are the same whether they are there or not. The picture is
// kept for review ("gallery-combo-open.png").
TEST_F(GuiGalleryScreen, ComboListIsOpaqueOverTheControlsBelow) {
  gallery_ = std::make_unique<GuiGallery>();
  auto* combo = gallery_->dialog().get<CDXUTComboBox>(GuiGallery::kCombo, DXUT_CONTROL_COMBOBOX);
  ASSERT_NE(combo, nullptr);
  clickAt(combo->x() + 10, combo->y() + 10);
  ASSERT_TRUE(combo->isOpened());
  // Both pictures take the same number of frames with the same time step, 20 times 0.05 or one
  // second, so anything that changes over time has advanced equally in both.
  auto picture = [&](const char* name) {
    app_.clear(0);
    for (int i = 0; i < 20; ++i) gallery_->onRender(0.05f);  // colours settle
    const auto shot = std::filesystem::current_path() / name;
    EXPECT_TRUE(app_.saveScreenshot(shot));
    return shot;
  };
  const auto with = picture("gallery-combo-open.png");
  for (int id : {GuiGallery::kEdit, GuiGallery::kMemo}) gallery_->dialog().getControlById(id)->setVisible(false);
  const auto without = picture("gallery-combo-open-alone.png");
  // Gives null if the file cannot be read or converted, which the assertion below catches before
  // any pixel is read.
  auto load = [](const std::filesystem::path& file) {
    SDL_Surface* png = IMG_Load(file.c_str());
    SDL_Surface* argb = png ? SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(png);
    return argb;
  };
  SDL_Surface* a = load(with);
  SDL_Surface* b = load(without);
  ASSERT_TRUE(a && b);
  const GuiRect list = combo->listRect();
  // A single differing pixel fails the test; there is no tolerance.
  int differ = 0;
  for (int y = list.top; y < list.bottom; ++y)
    for (int x = list.left; x < list.right; ++x) {
      const auto* pa = static_cast<const std::uint32_t*>(a->pixels) + y * (a->pitch / 4) + x;
      const auto* pb = static_cast<const std::uint32_t*>(b->pixels) + y * (b->pitch / 4) + x;
      differ += *pa != *pb;
    }
  EXPECT_EQ(differ, 0) << "the controls below show through the list";
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  gallery_.reset();
}

}  // namespace
