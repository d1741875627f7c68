/*
 * Reads the screen layout CSV into one table shared by the whole process, and lets dragged frames
 * write back to it. loadGuiLayout picks the file by the configured screen size, parseGuiLayout
 * fills the table and names the first fault, and a fault ends the program. Afterwards layoutRect
 * hands out single rectangles. moveLayoutRect changes the table in memory only, so loading again
 * brings back the file's positions.
 */
#include "framework/gui_layout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/fatal.h"
#include "core/format.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "framework/dialog_stack.h"
#include "framework/settings.h"

namespace vsk {
namespace {

GuiLayout g_layout;

// Empty fields vanish instead of keeping their place, so a gap shifts the later fields left:
// "5;;7" gives "5" and "7". The views point into the text behind `line`, which must outlive them.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i <= line.size()) {
    size_t j = line.find(';', i);
    if (j == std::string_view::npos) j = line.size();
    if (j > i) fields.push_back(line.substr(i, j - i));
    i = j + 1;
  }
  return fields;
}

// Coordinates and sizes far beyond any screen are cut down to this, so that
// the right and bottom edges and the minimap frame computed from them stay
// within an int whatever the file holds.
constexpr int kCoordinateLimit = 1 << 20;

int coordinate(std::string_view field) { return std::clamp(cAtoi(field), -kCoordinateLimit, kCoordinateLimit); }

int channel(std::string_view field) {
  int v = cAtoi(field);
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Dragging `frame` also moves the controls `first` to `last`, both ends included.
struct Group {
  int frame, first, last;
};
// One row per frame: the search in moveLayoutRect stops at the first match, so a second row for
// the same frame would be ignored.
constexpr Group kGroups[] = {
    {82, 83, 181},   {254, 255, 260}, {480, 481, 505}, {550, 551, 578}, {630, 631, 640},  {667, 668, 673},
    {675, 676, 677}, {678, 679, 680}, {681, 682, 683}, {684, 685, 688}, {689, 690, 693},  {694, 695, 700},
    {701, 702, 707}, {708, 709, 714}, {715, 716, 721}, {722, 723, 728}, {730, 731, 733},  {740, 741, 757},
    {790, 791, 800}, {810, 811, 828}, {840, 841, 852}, {860, 861, 871}, {880, 881, 894},  {900, 901, 928},
    {930, 931, 938}, {940, 941, 957}, {960, 961, 968}, {1010, 1011, 1025},
};

}  // namespace

bool isRightBottomLayoutId(int id) { return id == 1 || (id >= 3 && id <= 9) || (id >= 16 && id <= 56); }

// The count of '#' lines decides how a record is read: none yet, skipped; one, a rectangle; two or
// more, a font. Fonts are not reset as the rectangles are, so a font field the file leaves out
// keeps its earlier value. `out` is filled in even when a fault is found, so the caller has to
// look at `problem`.
int parseGuiLayout(std::string_view text, GuiLayout& out, std::wstring* problem) {
  for (auto& r : out.rects) r = sGuiLayoutRect{};
  int hashLines = 0;
  int lastFont = 0;
  int entries = 0;
  int lineNo = 0;
  std::array<bool, kGuiFontCount> fontSeen{};
  // The first fault, with its line: the file is then refused whole.
  std::wstring firstBadId;
  const auto bad = [&](std::wstring what) {
    if (firstBadId.empty()) firstBadId = format(L"line %d: %s", lineNo, what);
  };
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // A CR LF pair ends one line.
    pos = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    // Skipped and empty lines count too, so the number in a message is the line's place in the
    // file.
    ++lineNo;
    if (!line.empty() && line[0] == '#') {
      ++hashLines;
      continue;
    }
    if (hashLines == 0) continue;
    auto f = splitFields(line);
    if (f.empty()) continue;
    long long wholeId = 0;
    const bool numbered = readWholeInteger(f[0], wholeId) == NumberFault::kNone;
    const int id = cAtoi(f[0]);
    // Counted before the checks, so a file holding only bad records reports the first of them and
    // not "no entries".
    ++entries;
    // The faults below refuse the file; the entry is read all the same.
    if (hashLines >= 3) bad(L"a third section line ('#'): the table has two sections");
    if (!numbered) bad(format(L"the id %s is not a whole number", quotedField(fromUtf8(f[0]))));
    if (hashLines == 1) {
      // An id outside the table must not get past here, as it becomes the array index below.
      if (id < 0 || id >= kGuiLayoutSize) {
        bad(format(L"the coordinate id %s is outside 0..%d", quotedField(fromUtf8(f[0])), kGuiLayoutSize - 1));
        continue;
      }
      // A cut line would leave its control with no size.
      if (f.size() < 5)
        bad(format(L"the coordinates of id %d have %d fields, 5 expected (id;x;y;w;h)", id,
                   static_cast<int>(f.size())));
      sGuiLayoutRect& r = out.rects[static_cast<size_t>(id)];
      int* slots[4] = {&r.x, &r.y, &r.w, &r.h};
      // Missing fields are not written, and a later line with the same id overwrites an earlier
      // one.
      for (size_t k = 1; k < f.size() && k <= 4; ++k) *slots[k - 1] = coordinate(f[k]);
    } else {
      // Taken before the range check, so a last font line numbered 8, or out of range, switches
      // off the font 8 rule below.
      lastFont = id;
      if (id < 1 || id > kGuiFontCount) {
        bad(format(L"the font id %s is outside 1..%d", quotedField(fromUtf8(f[0])), kGuiFontCount));
        continue;
      }
      // The field count is tested first, which keeps f[2] from being read on a short line.
      if (f.size() < 10 || cAtoi(f[2]) <= 0)
        bad(format(L"font %d has %d fields and the height %s, 10 fields and a height above 0 expected", id,
                   static_cast<int>(f.size()), f.size() > 2 ? quotedField(fromUtf8(f[2])) : std::wstring(L"(none)")));
      fontSeen[static_cast<size_t>(id - 1)] = true;
      sGuiFont& font = out.fonts[static_cast<size_t>(id - 1)];
      if (f.size() > 1) font.face = fromUtf8(f[1]);
      if (f.size() > 2) font.height = coordinate(f[2]);
      // The file holds a step, not the weight itself: 50 becomes 50 * 8 + 100 = 500.
      if (f.size() > 3) font.weight = coordinate(f[3]) * 8 + 100;
      if (f.size() > 6) font.color1 = 0xFF000000u | channel(f[4]) << 16 | channel(f[5]) << 8 | channel(f[6]);
      if (f.size() > 9) font.color2 = 0xFF000000u | channel(f[7]) << 16 | channel(f[8]) << 8 | channel(f[9]);
    }
  }
  // When the last font line is one of 1 to 7, font 8 becomes font 7 at three quarters of its
  // height, cut to a whole number: 18 gives 13.5, stored as 13.
  if (lastFont >= 1 && lastFont <= 7) {
    out.fonts[7] = out.fonts[6];
    out.fonts[7].height = static_cast<int>(out.fonts[6].height * 0.75);
  }
  // x 100 and w 200 leave 300 in `w`. This has to run once, after the last record, because a
  // second pass would add x again.
  for (int id = 0; id < kGuiLayoutSize; ++id) {
    if (!isRightBottomLayoutId(id)) continue;
    sGuiLayoutRect& r = out.rects[static_cast<size_t>(id)];
    r.w += r.x;
    r.h += r.y;
  }
  // Id 315 is not a right/bottom id, so `w` and `h` are still sizes here: x 10 and w 100 give 8
  // and 114.
  const sGuiLayoutRect& m = out.rects[315];
  out.minimapFrame = gfx::Rect{m.x - 2, m.y - 2, m.x + m.w + 4, m.y + m.h + 4};
  if (problem) {
    // Fonts 1 to 7 are the file's own; font 8 may follow from font 7.
    int missingFont = 0;
    // Counts down so that the lowest missing number is the one left to report.
    for (int n = kGuiFontCount - 1; n >= 1; --n)
      if (!fontSeen[static_cast<size_t>(n - 1)]) missingFont = n;
    // The order matters: a text without a '#' line also has no entries and no fonts, and the first
    // matching reason is the one told.
    if (hashLines == 0)
      *problem = L"no section line ('#') before the entries";
    else if (entries == 0)
      *problem = L"no entries";
    else if (!firstBadId.empty())
      *problem = firstBadId;
    else if (hashLines < 2)
      *problem = L"no font section (a second '#' line after the coordinates): the file is cut or its header is missing";
    else if (missingFont != 0)
      *problem = format(L"font %d is missing: the file is cut", missingFont);
    else
      problem->clear();
  }
  return hashLines;
}

GuiLayout& guiLayout() { return g_layout; }

sGuiLayoutRect layoutRect(int id) {
  if (id < 0 || id >= kGuiLayoutSize) return sGuiLayoutRect{};
  return g_layout.rects[static_cast<size_t>(id)];
}

void loadGuiLayoutFrom(int width, int height) {
  std::wstring name = format(L"data\\GUI_%ix%i.csv", width, height);
  std::string text;
  const std::filesystem::path path = fsPath(toNativePath(name));
  if (!readWholeFile(path, text)) {
    logLine(format(L"Loading GUI coordinates from \"%s\"... FAILED", name));
    fatalCannotOpen(path);
  }
  std::wstring problem;
  // Parsed straight into the shared table, so the old rectangles are already gone when a fault
  // comes to light.
  parseGuiLayout(text, g_layout, &problem);
  if (!problem.empty()) {
    logLine(format(L"Loading GUI coordinates from \"%s\"... FAILED", name));
    fatalError(format(L"ERROR: the screen layout %s is damaged: %s", name, problem), 1);
  }
  logLine(format(L"Loading GUI coordinates nad fonts from \"%s\"... OK", name));
}

void loadGuiLayout() { loadGuiLayoutFrom(settings().resolutionX, settings().resolutionY); }

// The panels 350, 400, 450 and 600 are checked against the screen before anything is stored, so a
// refused move changes nothing. Id 780 and ids outside 1..1499 store nothing and still return
// true.
bool moveLayoutRect(LayoutControls* dialog, int id, int left, int top, int right, int bottom, int dx, int dy) {
  HudPanel* movedPanel = nullptr;
  switch (id) {
    case 350: movedPanel = panel(Panel::Unit); break;
    case 400: movedPanel = panel(Panel::Hex); break;
    case 450: movedPanel = panel(Panel::Attack); break;
    case 600: movedPanel = panel(Panel::Diplomacy); break;
    default: break;
  }
  if (id == 350 || id == 400 || id == 450 || id == 600) {
    if (left < 0 || top < 0 || right > settings().resolutionX || bottom > settings().resolutionY) return false;
    g_layout.rects[static_cast<size_t>(id)] = sGuiLayoutRect{left, top, right - left, bottom - top};
    if (movedPanel) movedPanel->moveBy(dx, dy);
    return true;
  }
  if (id >= 1 && id <= 1499 && id != 780) {
    g_layout.rects[static_cast<size_t>(id)] = sGuiLayoutRect{left, top, right - left, bottom - top};
    for (const Group& g : kGroups) {
      if (g.frame != id) continue;
      // Without a dialog only the frame's rectangle is stored. The controls move through the
      // dialog; their own table entries stay as they were.
      if (dialog)
        for (int c = g.first; c <= g.last; ++c) dialog->moveControlBy(c, dx, dy);
      break;
    }
  }
  return true;
}

}  // namespace vsk
