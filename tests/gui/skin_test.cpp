/*
 * Checks how GUI elements get their colours, fonts and textures, and what they draw. The first two
 * tests use a blend colour and the shared resource manager directly; the rest work on the
 * fixture's dialog and read back the sprite and text calls it recorded. The manager outlives a
 * test, so its own test empties it before and after.
 */
#include "gui/skin.h"

#include "gui_fixture.h"

using namespace vsk;
using namespace vsk::testing;

namespace {

TEST(GuiSkin, BlendingFollowsElapsedTimeAndRateAndClampsToBytes) {
  CDXUTBlendColor c;
  c.init(0xFFFFFFFF, 0xC8808080, 0);
  EXPECT_EQ(c.currentColor(), 0u);  // starts hidden
  c.blend(DXUT_STATE_NORMAL, 0.0f, 0.7f);
  EXPECT_EQ(c.currentColor(), 0u);  // no time, no change
  c.blend(DXUT_STATE_DISABLED, 0.016f, 0.0f);
  EXPECT_EQ(c.currentColor(), 0xC8808080u);  // rate 0 reaches the target in one frame
  // At rate 0.5 a thirtieth of a second covers half the gap: alpha C8 (200) to FF (255) gives
  // 227.5 and 80 (128) to FF gives 191.5, rounded to E4 and C0.
  c.blend(DXUT_STATE_NORMAL, 1.0f / 30.0f, 0.5f);  // half way
  EXPECT_EQ(c.currentColor(), 0xE4C0C0C0u);

  // Channels are clamped, then rounded: 1.5 gives FF, -0.2 gives 00 and 0.5 gives 127.5, so 80.
  struct Case {
    float r, g, b, a;
    vsk::gfx::Color want;
  } cases[] = {{1.5f, -0.2f, 0.5f, 1.0f, 0xFFFF0080u}, {0.0f, 1.0f, 0.999f, 0.001f, 0x0000FFFFu}};
  for (const Case& k : cases) {
    c.current[0] = k.r;
    c.current[1] = k.g;
    c.current[2] = k.b;
    c.current[3] = k.a;
    EXPECT_EQ(c.currentColor(), k.want);
  }
}

TEST(GuiSkin, TheResourceManagerSharesFontsAndTexturesAcrossDialogs) {
  CDXUTGuiResources& r = CDXUTGuiResources::get();
  r.reset();
  const int a = r.addFont(L"Arial", 16, 400);
  EXPECT_EQ(r.addFont(L"ARIAL", 16, 400), a);
  EXPECT_NE(r.addFont(L"Arial", 16, 700), a);
  EXPECT_EQ(r.addTexture(L"data\\gfx\\GUI.png"), r.addTexture(L"data\\gfx\\GUI.png"));
  EXPECT_EQ(r.rendererFont(-1), -1);
  EXPECT_EQ(r.texture(-1), nullptr);
  EXPECT_EQ(r.texture(99), nullptr);
  r.reset();
}

using GuiSkinDialog = GuiTest;

TEST_F(GuiSkinDialog, EveryDialogBuildsTheDefaultElementsOnTheSharedSkinAndFonts) {
  CDXUTDialog second;
  EXPECT_EQ(CDXUTGuiResources::get().textureCount(), 1);
  EXPECT_EQ(dialog->fontIndex(1), second.fontIndex(1));
  CDXUTSkinElement* b = dialog->getDefaultElement(DXUT_CONTROL_BUTTON, 4);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->source, (GuiRect{481, 1885, 501, 1915}));
  EXPECT_EQ(dialog->getDefaultElement(DXUT_CONTROL_FRAME, 9 + 1)->source, (GuiRect{1130, 370, 1160, 400}));
  EXPECT_EQ(dialog->getDefaultElement(DXUT_CONTROL_EDITBOX, 0)->source, (GuiRect{178, 1936, 188, 1946}));
  EXPECT_EQ(dialog->getDefaultElement(DXUT_CONTROL_LISTBOX, 16)->source, (GuiRect{475, 1961, 500, 1986}));
  EXPECT_EQ(dialog->getDefaultElement(DXUT_CONTROL_STATIC, 2)->fontIndex, 3);
  EXPECT_EQ(dialog->getDefaultElement(10, 0), nullptr);  // code 10 has no control
}

TEST_F(GuiSkinDialog, HiddenElementsAndEmptySourcesDrawNothing) {
  // A copy, so the changes below leave the dialog's default element alone.
  CDXUTSkinElement e = *dialog->getDefaultElement(DXUT_CONTROL_BUTTON, 0);
  e.refresh();  // hidden: alpha 0
  dialog->drawSprite(&e, GuiRect{0, 0, 40, 30});
  EXPECT_TRUE(drawn(L"sprite").empty());
  e.textureColor.setCurrent(0xFFFFFFFF);
  // Now opaque, but 10 to 10 is no width, so the source alone must stop the drawing.
  e.source = GuiRect{10, 10, 10, 40};
  dialog->drawSprite(&e, GuiRect{0, 0, 40, 30});
  EXPECT_TRUE(drawn(L"sprite").empty());
  e.source = GuiRect{0, 0, 20, 30};
  // The scale is 40/20 by 30/30, and the position is divided by it: 5/2 = 2.5 and 7/1 = 7.
  dialog->setLocation(5, 7);
  dialog->drawSprite(&e, GuiRect{0, 0, 40, 30});
  ASSERT_EQ(drawn(L"sprite").size(), 1u);
  EXPECT_NE(drawn(L"sprite")[0].find(L"at 2.5,7 z0.2 tint FFFFFFFF src 0,0-20,30 scale 2,1"), std::wstring::npos)
      << drawn(L"sprite")[0];
  e.fontIndex = -1;
  e.fontColor.setCurrent(0xFFFFFFFF);
  dialog->drawText(L"x", &e, GuiRect{0, 0, 10, 10});
  EXPECT_TRUE(drawn(L"text").empty());
}

}  // namespace
