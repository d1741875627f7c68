// The default skin elements every dialog builds from "data\gfx\GUI.png".
#include "framework/gui_layout.h"
#include "gui/dialog.h"

namespace {

using vsk::gfx::Color;
using Colors = std::array<Color, 6>;  // normal, disabled, hidden, focus, mouse-over, pressed

// Packed as ARGB. W is opaque white, G a grey with alpha 200 of 255, W70 white with alpha 70, and
// T white with alpha 0. T keeps its white components so that a fade from W changes alpha alone; it
// serves as the disabled colour of scroll bar elements 0 to 2, which therefore vanish when
// disabled.
constexpr Color W = 0xFFFFFFFF, G = 0xC8808080, W70 = 0x46FFFFFF, T = 0x00FFFFFF;

// Fills the fields directly because setTexture() and setFont() go through init(), which gives four
// of the six states one colour. Both current colours start at entry 2, the hidden state, just as
// init() would leave them.
CDXUTSkinElement element(int font, GuiRect src, unsigned format, const Colors& texture, const Colors& text) {
  CDXUTSkinElement e;
  e.textureIndex = 0;
  e.fontIndex = font;
  e.textFormat = format;
  e.source = src;
  e.textureColor.states = texture;
  e.fontColor.states = text;
  e.textureColor.setCurrent(texture[2]);
  e.fontColor.setCurrent(text[2]);
  return e;
}

// Column and row count from 0, and the right and bottom edges coincide with the start of the next
// cell. For example cell(400, 1885, 20, 30, 1, 0) gives {420, 1885, 440, 1915}.
GuiRect cell(int x0, int y0, int w, int h, int column, int row) {
  return GuiRect{x0 + column * w, y0 + row * h, x0 + (column + 1) * w, y0 + (row + 1) * h};
}

// Grid cells of a nine-piece skin: centre first, or row by row.
constexpr int kCentreFirst[9][2] = {{1, 1}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

}  // namespace

// Registers the texture and fonts first, then the elements that refer to them by index. Element
// numbers within a control type are fixed slots, so moving a picture means changing its rectangle
// and not its number.
void CDXUTDialog::initDefaultElements() {
  setTexture(0, CDXUTGuiResources::kSkinFile);
  const vsk::GuiLayout& layout = vsk::guiLayout();
  // Dialog font n is layout font n, which is why element(1, ...) and the colours read from
  // fonts[1] below belong together. The layout must hold at least four fonts, since fonts[3] is
  // read too.
  for (int n = 0; n < vsk::kGuiFontCount; ++n) {
    const vsk::sGuiFont& f = layout.fonts[static_cast<size_t>(n)];
    setFont(n, f.face, f.height, f.weight);
  }
  // Text colours come from the layout, so changing them there recolours the controls. A and B
  // belong to font 1, while D is used only by static element 2, the one element built with font 3.
  const Color A = layout.fonts[1].color1, B = layout.fonts[1].color2, D = layout.fonts[3].color1;

  captionElement_ = element(1, GuiRect{17, 269, 241, 287}, 0x104, Colors{W, G, 0, W, W, W}, Colors{W, G, 0, W, W, W});
  // element() leaves the caption at its hidden colour, so this has to follow it. Ten seconds at
  // rate 0.7 leaves 0.7 to the power 300 of the distance, which is nothing in float, so the
  // caption starts fully visible instead of fading in.
  captionElement_.textureColor.blend(DXUT_STATE_NORMAL, 10.0f, 0.7f);
  captionElement_.fontColor.blend(DXUT_STATE_NORMAL, 10.0f, 0.7f);

  auto set = [this](int type, int index, const CDXUTSkinElement& e) { setDefaultElement(type, index, e); };
  // Shared texture tint: grey when disabled, transparent when hidden, untinted white otherwise.
  const Colors texW{W, G, 0, W, W, W};

  // Static.
  set(DXUT_CONTROL_STATIC, 0, element(1, {}, 5, Colors{W, W, 0, W, W, W}, Colors{A, A, 0, A, A, W}));
  set(DXUT_CONTROL_STATIC, 1, element(1, {}, 5, Colors{W, W, 0, W, W, W}, Colors{A, A, 0, A, A, W}));
  set(DXUT_CONTROL_STATIC, 2, element(3, {}, 5, Colors{W, W, 0, W, W, W}, Colors{D, D, 0, D, D, W}));

  // Button: normal and pressed, left, middle, right.
  for (int i = 0; i < 3; ++i) {
    set(DXUT_CONTROL_BUTTON, i, element(1, cell(400, 1885, 20, 30, i, 0), 5, Colors{W, W, 0, W, W, W}, Colors{A, G, 0, B, B, A}));
    set(DXUT_CONTROL_BUTTON, 3 + i,
        element(1, cell(461, 1885, 20, 30, i, 0), 5, Colors{W, W, 0, W, W, W}, Colors{A, G, 0, B, B, A}));
  }

  // Check box and radio button.
  const Colors textA{A, A, 0, A, A, A};
  set(DXUT_CONTROL_CHECKBOX, 0, element(1, {290, 1921, 315, 1946}, 0x104, texW, textA));
  set(DXUT_CONTROL_CHECKBOX, 1, element(1, {316, 1921, 341, 1946}, 0x104, texW, textA));
  set(DXUT_CONTROL_RADIOBUTTON, 0, element(1, {290, 1947, 315, 1972}, 0x104, texW, textA));
  set(DXUT_CONTROL_RADIOBUTTON, 1, element(1, {316, 1947, 341, 1972}, 0x104, texW, textA));

  // Combo box.
  const Colors fade{W, W70, 0, W, W, W};
  set(DXUT_CONTROL_COMBOBOX, 0, element(1, {199, 1926, 229, 1956}, 5, fade, Colors{A, A, 0, A, B, B}));
  set(DXUT_CONTROL_COMBOBOX, 2, element(1, {229, 1926, 259, 1956}, 5, fade, Colors{A, A, 0, A, B, B}));
  set(DXUT_CONTROL_COMBOBOX, 1, element(1, {259, 1926, 289, 1956}, 5, fade, Colors{A, A, 0, A, B, B}));
  set(DXUT_CONTROL_COMBOBOX, 3, element(1, {212, 2033, 287, 2045}, 0x100, fade, Colors{B, G, 0, B, B, B}));
  // Nine cells, row by row, fill elements 4 to 12. The last one, i = 8, is {262, 2007, 287, 2032}
  // and keeps colour A for disabled text where the other eight turn grey.
  for (int i = 0; i < 9; ++i)
    set(DXUT_CONTROL_COMBOBOX, 4 + i,
        element(1, cell(212, 1957, 25, 25, i % 3, i / 3), 0x100, texW,
                i == 8 ? Colors{A, A, 0, B, B, B} : Colors{B, G, 0, B, B, B}));

  // Slider.
  const Colors textAB{A, A, 0, B, B, B};
  // The three cells span x 136 to 166, and elements 3 and 4 start at 167 and 178, so a one-pixel
  // gap keeps them off this grid. When disabled these three go faint through W70, while 3 and 4
  // turn grey.
  for (int i = 0; i < 3; ++i) set(DXUT_CONTROL_SLIDER, i, element(1, cell(136, 1900, 10, 25, i, 0), 0x100, fade, textAB));
  set(DXUT_CONTROL_SLIDER, 3, element(1, {167, 1900, 177, 1925}, 0x100, texW, textAB));
  set(DXUT_CONTROL_SLIDER, 4, element(1, {178, 1900, 188, 1925}, 0x100, texW, textAB));

  // Edit box and memo: a frame of 10-pixel cells, centre first.
  const Colors textAGB{A, G, 0, B, B, A};
  for (int i = 0; i < 9; ++i) {
    // Index 0 is the centre, {178, 1936, 188, 1946}, and index 1 the top left corner, {168, 1926,
    // 178, 1936}. Edit box and memo share the same cells, so a change to the picture shows in
    // both.
    const GuiRect r = cell(168, 1926, 10, 10, kCentreFirst[i][0], kCentreFirst[i][1]);
    set(DXUT_CONTROL_EDITBOX, i, element(1, r, 5, texW, textAGB));
    set(DXUT_CONTROL_MEMO, i, element(1, r, 5, texW, textAGB));
  }

  // List box.
  for (int i = 0; i < 9; ++i)
    set(DXUT_CONTROL_LISTBOX, i,
        element(1, cell(350, 1936, 25, 25, i % 3, i / 3), i == 8 ? 0 : 5, texW,
                i == 8 ? textAB : Colors{A, G, 0, A, A, A}));
  const Colors textBG{B, G, 0, B, B, B};
  // Three columns of three cells fill elements 9 to 17, right after the nine above and before 18
  // and 19. With k = 1 and i = 2 the element is 9 + 3 + 2 = 14 at {450, 1986, 475, 2011}.
  for (int k = 0; k < 3; ++k) {
    const int x = 425 + 25 * k;
    for (int i = 0; i < 3; ++i)
      set(DXUT_CONTROL_LISTBOX, 9 + 3 * k + i, element(1, cell(x, 1936, 25, 25, 0, i), 0, texW, i == 0 ? textAB : textBG));
  }
  // A selected row's text is dark ink on the brass bar: the pale text of
  // the other rows could hardly be read on it.
  constexpr Color kInk = 0xFF1A1A1A;
  set(DXUT_CONTROL_LISTBOX, 18, element(1, {350, 2011, 375, 2036}, 0, texW, Colors{kInk, G, 0, kInk, kInk, kInk}));
  set(DXUT_CONTROL_LISTBOX, 19, element(1, {375, 2011, 400, 2036}, 0, texW, textBG));

  // Scroll bar.
  for (int i = 0; i < 3; ++i)
    set(DXUT_CONTROL_SCROLLBAR, i, element(1, cell(290, 1973, 25, 25, 0, i), 0x100, Colors{W, T, 0, W, W, W}, textAB));
  set(DXUT_CONTROL_SCROLLBAR, 3, element(1, {316, 1973, 341, 2048}, 0x100, texW, textAB));

  // Frame, three styles, centre first.
  const struct { int x0, y0, size; } styles[3] = {{0, 1913, 45}, {1130, 370, 30}, {221, 1895, 10}};
  // Style s owns elements 9 * s to 9 * s + 8, with its centre first. Style 1 starts at element 9,
  // whose cell is {1160, 400, 1190, 430}. Another style needs a new row in the table and a higher
  // bound here.
  for (int s = 0; s < 3; ++s)
    for (int i = 0; i < 9; ++i)
      set(DXUT_CONTROL_FRAME, 9 * s + i,
          element(1, cell(styles[s].x0, styles[s].y0, styles[s].size, styles[s].size, kCentreFirst[i][0], kCentreFirst[i][1]),
                  5, texW, textAGB));

  // Tab frame.
  for (int i = 0; i < 9; ++i)
    set(DXUT_CONTROL_TABFRAME, i,
        element(1, cell(190, 1895, 10, 10, i % 3, i / 3), i == 8 ? 4 : 5, texW, i == 8 ? textAB : textAGB));
  // Two strips of three cells follow the nine frame pieces: elements 9 to 11 start at x = 65 and
  // 12 to 14 at x = 95, exactly where the first strip ends. They differ in text colour as well,
  // with A for the first strip and B for the second in the normal state.
  for (int i = 0; i < 3; ++i) {
    set(DXUT_CONTROL_TABFRAME, 9 + i, element(1, cell(65, 1885, 10, 20, i, 0), 4, texW, Colors{A, G, 0, A, A, A}));
    set(DXUT_CONTROL_TABFRAME, 12 + i, element(1, cell(95, 1885, 10, 20, i, 0), 4, texW, textBG));
  }

  // Progress bar.
  for (int i = 0; i < 3; ++i) {
    set(DXUT_CONTROL_PROGRESSBAR, i, element(1, cell(350, 1885, 5, 25, i, 0), 0x100, fade, textAB));
    set(DXUT_CONTROL_PROGRESSBAR, 3 + i, element(1, cell(350, 1910, 5, 25, i, 0), 0x100, fade, textAB));
  }
}
