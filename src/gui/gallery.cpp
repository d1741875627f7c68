/*
 * Fills one 1024 by 768 dialog with sample controls and, when an environment variable asks for it,
 * hooks that dialog in as a first screen. The constructor does all the building, group by group.
 * Controls whose add call takes no coordinates get their place from the shared layout table, so
 * their rectangle is written there first. The installer only wraps a framework hook; the screen
 * itself is built when that hook first runs and finds no menu up.
 */
#include "gui/gallery.h"

#include <cstdlib>
#include <cstring>

#include "core/delays.h"
#include "core/format.h"
#include "core/fatal.h"
#include "framework/framework.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/scroll_bar.h"
#include "gui/tab_frame.h"

namespace vsk {

GuiGallery::GuiGallery() {
  CDXUTDialog& d = dialog_;
  d.setLocation(0, 0);
  d.setSize(1024, 768);
  d.setBackgroundColors(0xFF20283A, 0xFF20283A, 0xFF101418, 0xFF101418);
  // The callback captures this, so the gallery must stay at its address for as long as the dialog
  // can report events through it.
  d.setCallback([this](int event, int id, CDXUTControl*) {
    lastEvent = event;
    lastControl = id;
  });
  d.addFrame(1, 8, 8, 1008, 752, 0);
  d.addStatic(2, L"GUI gallery: every control of the toolkit", 40, 30, 600, 24);

  // Buttons, check boxes, radio buttons, icon, image.
  CDXUTButton* button = nullptr;
  d.addButton(10, L"Button (B)", 40, 70, 160, 30, 'B', true, &button);
  button->setTooltip(L"A button with the hotkey B");
  CDXUTButton* disabled = nullptr;
  d.addButton(11, L"Disabled", 210, 70, 120, 30, 0, false, &disabled);
  disabled->setEnabled(false);
  disabled->setTooltip(L"A disabled button still shows its tooltip");
  CDXUTCheckBox* check = nullptr;
  d.addCheckBox(12, L"Check box", 40, 110, 200, 25, true, 'C', false, &check);
  check->setTooltip(L"Toggles with a click, Space or C");
  d.addRadioButton(13, 1, L"Radio one", 40, 140, 150, 25, true);
  d.addRadioButton(14, 1, L"Radio two", 200, 140, 150, 25, false);
  CDXUTIcon* icon = nullptr;
  d.addIcon(15, GuiRect{290, 1921, 315, 1946}, 350, 110, 25, 25, 0, false, &icon);
  icon->setTooltip(L"An icon cut from the skin");
  CDXUTImage* image = nullptr;
  d.addImage(16, CDXUTGuiResources::get().skinTexture(), GuiRect{0, 1913, 135, 2048}, 400, 70, 90, 90, 0, false, &image);
  image->setEnabled(true);
  image->setTooltip(L"A picture from a texture");

  // Values.
  d.addStatic(20, L"Slider", 40, 180, 100, 25);
  d.addSlider(kSlider, 140, 180, 220, 25, 0, 100, 30);
  d.addStatic(21, L"Progress", 40, 215, 100, 25);
  // addProgressBarAt takes an id but no position, so the table entry for that id must be filled
  // before the call. The tab frame, the second progress bar and the list below depend on the same
  // order.
  vsk::guiLayout().rects[kProgress] = sGuiLayoutRect{140, 215, 220, 25};
  d.addProgressBarAt(kProgress, 0, 100, 40);
  CDXUTComboBox* combo = nullptr;
  d.addComboBox(kCombo, 40, 250, 260, 30, 0, false, &combo);
  combo->setTooltip(L"A drop-down list; F4 opens it");
  for (const wchar_t* item : {L"Infantry", L"Armour", L"Artillery", L"Fighters", L"Bombers", L"Destroyers", L"Submarines",
                              L"Battleships", L"Carriers", L"Transports"})
    combo->addItem(item, nullptr);

  // Text.
  CDXUTEditBox* edit = nullptr;
  // The sample text mixes plain ASCII, accented letters and a code point above U+FFFF, so the
  // measuring and caret code meets all three.
  d.addEditBox(kEdit, L"Type here: \u017C\u00F3\u0142w \U0001F600", 40, 300, 420, 36, false, &edit);
  edit->setTooltip(L"One line of text in any script");
  d.addMemo(kMemo,
            L"A memo shows a long read-only text, word-wrapped, with a scroll bar. "
            L"The wheel scrolls it one line a notch.\n\n"
            L"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et "
            L"dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip "
            L"ex ea commodo consequat. Duis aute irure dolor in reprehenderit in voluptate velit esse cillum dolore eu "
            L"fugiat nulla pariatur. Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia "
            L"deserunt mollit anim id est laborum.",
            40, 350, 420, 150);

  // A tab frame paging two groups of controls (ids 200-299, and 300-399 with
  // the second progress bar).
  CDXUTTabFrame* tabs = nullptr;
  vsk::guiLayout().rects[kTabs] = sGuiLayoutRect{40, 520, 420, 220};
  d.addTabFrameAt(kTabs, &tabs);
  // Both groups start at the same spot, 60, 560, and would lie over each other if shown together;
  // the tab frame's paging keeps them apart.
  d.addStatic(200, L"The first tab's group", 60, 560, 300, 25);
  d.addCheckBox(201, L"Option on the first tab", 60, 590, 300, 25, false);
  d.addStatic(300, L"The second tab's group", 60, 560, 300, 25);
  vsk::guiLayout().rects[kProgress2] = sGuiLayoutRect{60, 600, 300, 25};
  d.addProgressBarAt(kProgress2, 0, 100, 65);
  d.addButton(302, L"Second tab button", 60, 640, 200, 30);
  tabs->addTab(L"First tab", nullptr, 200, 299);
  tabs->addTab(L"Second tab", nullptr, 300, 399);
  // Pages are chosen by id range. Ids 200 and 201 fall to the first tab, 300 and 302 to the
  // second, and kProgress2 (2993) is outside both, so this tab names it as a range of one id. A
  // control added with an id outside these ranges belongs to no tab.
  tabs->addTab(L"Progress", nullptr, kProgress2, kProgress2);

  // A sortable multi-column list.
  vsk::guiLayout().rects[kList] = sGuiLayoutRect{500, 70, 500, 420};
  CDXUTListBox* list = nullptr;
  d.addListBoxAt(kList, CDXUTListBox::MULTISELECTION, &list);
  // Titles, widths, sort types and tooltips are parallel lists of five, and the row text below has
  // five fields in the same order; a new column needs an entry in each. The widths add up to 100.
  list->setColumns(L"Unit;Strength;Supply;Area;Cost", {30, 15, 20, 20, 15});
  list->setColumnSortTypes({1, 3, 4, 7, 5});
  list->setColumnTooltips(L"Name of the unit;Strength points;Supply level;Size of the area;Cost in points");
  const wchar_t* names[] = {L"Guards", L"Panzer", L"Rifles", L"Marines", L"Cavalry", L"Alpini"};
  // Fixed multipliers and remainders give the same rows on each run, yet out of order, so a sort
  // visibly moves them. For i = 7 the row is "Panzer 8;5;57%;3x1;41.03": 49 % 11 = 5, 259 % 101 =
  // 57, 7 % 5 + 1 = 3, 21 % 7 + 1 = 1, 91 % 50 = 41 and 203 % 100 = 3, padded to two digits.
  for (int i = 0; i < 30; ++i)
    list->addItem(format(L"%s %d;%d;%d%%;%dx%d;%d.%02d", names[i % 6], i + 1, (i * 7) % 11, (i * 37) % 101, i % 5 + 1,
                         (i * 3) % 7 + 1, (i * 13) % 50, (i * 29) % 100),
                  nullptr);
  list->selectItem(0, false);
  d.addStatic(30, L"Click a header to sort; Ctrl and Shift select many", 500, 500, 500, 25);
  d.focusDefaultControl();
}

void installGuiGalleryIfAsked() {
  const char* v = std::getenv("VSK_GUI_GALLERY");
  // Only the exact value "1" turns the gallery on; unset or anything else leaves the hooks
  // untouched.
  if (!v || std::strcmp(v, "1") != 0) return;
  FrameworkHooks& h = frameworkHooks();
  // The earlier hook is copied into the new one and runs first, so it can still put up its own
  // menu; in that case the gallery stays away.
  auto before = h.showFirstScreen;
  h.showFirstScreen = [before] {
    if (before) before();
    if (currentMenu()) return;
    static GuiGallery* gallery = nullptr;  // the screen lives to the end of the run
    // Built on the first showing and reused by later ones, since the hook may run more than once.
    if (!gallery) gallery = new GuiGallery();
    guiState().hintBox.init(20, 20, 0, 0, static_cast<int>(getDelay(kDelayControlHint)), L"");
    // This callback captures nothing and only logs, so it does not depend on the gallery's own
    // fields.
    gallery->dialog().setCallback([](int event, int id, CDXUTControl*) {
      logLine(format(L"GUI gallery event 0x%x from control %d", event, id));
    });
    setCurrentMenu(gallery);
    logLine(L"GUI gallery shown");
  };
}

}  // namespace vsk
