#pragma once
// The developer's screen dump (VSK_UI_DUMP=<file>): what is on screen as
// plain lines, one record a line, fields separated by tabs, so that scripts
// driving the window find the controls to click and the state to wait for.
//
//   state   <game state, -1 without a game>
//   turn    <turn counter>
//   date    <impulse> <month> <year>
//   country <current country id, 0 for none> <1 when a human plays it>
//   country_name <its name>
//   map_view <zoom in thousandths> <first column> <first row> <last column> <last row>
//           (with a map: its scale and the hexes the screen shows, wholly or in part)
//   hex     <column> <row> <x> <y> <covered> <marks> <unit country> <unit type> <own ships> <unit name>
//           (a hex of the map whose middle (x, y) is on the screen and that
//           shows the player something: it is selected or marked (marks: the
//           map's mark bits as a decimal number, 0 for none), a unit the map
//           shows stands on it (its country id and unit type; 0 0 and an
//           empty name for none), or it holds the marker of a sea zone where
//           the current country has ships (how many; 0 otherwise). Covered
//           is 1 when a panel's control lies over the point, where a click
//           goes to the control instead of the hex)
//   menu    <class of the current menu, or "-">
//   dialog  <stack position> <dialog id> <visible>
//   panel   <panel name> <dialog id> <visible>
//           (0 for a side panel collapsed to its button: its controls are left out)
//   control <owner> <owner id> <control id> <type> <x> <y> <w> <h> <enabled> <value> <text>
//   tab     <owner> <owner id> <tab frame id> <index> <x> <y> <w> <h> <selected> <caption>
//   row     <owner> <owner id> <list box id> <index> <x> <y> <w> <h> <selected> <text>
//           (also the items of an open combo box, under the combo box's id)
//   overflow <owner> <owner id> <control id> <text width> <x> <y> <w> <h> <text height> <text>
//           (a static, button, check box or radio button whose text, measured
//           in its font and format, is wider than the rectangle it is drawn
//           in, or runs over several lines below it)
//   fading  <how many controls of the owner above still blend their colours>
//           (only while some do: a dialog fading in is not yet fully drawn)
//   fatal   <message> (only while the fatal message box is shown: then
//           state -1, menu "-", its dialog and its text and OK controls
//           are all the dump holds)
//
// The owner is "menu" (id 0), "dialog" or "panel" (the dialog id). A
// control's value is whether a check box or radio button is checked, the
// selected index of a list, combo box or tab frame, a slider's or progress
// bar's value, and -1 for the others.
// Rectangles are in screen pixels. Texts are UTF-8 with tabs and line
// breaks turned into spaces; the text is the last field of its line.
//
// Header-only: the game library describes its state through it and links
// no part of the framework.
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/text.h"

namespace vsk {

class UiDump {
 public:
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };

  // Starts a block of controls; the following control, tab and row lines name
  // this owner.
  void setOwner(std::string_view kind, int id) {
    ownerKind_ = kind;
    ownerId_ = id;
  }

  void field(std::string_view key, std::initializer_list<int> values) {
    text_ += key;
    for (int v : values) {
      text_ += '\t';
      text_ += std::to_string(v);
    }
    text_ += '\n';
  }
  void field(std::string_view key, std::string_view value) {
    text_ += key;
    text_ += '\t';
    appendClean(value);
    text_ += '\n';
  }

  struct MapHex {
    int column = 0, row = 0, x = 0, y = 0;
    bool covered = false;
    unsigned marks = 0;
    int unitCountry = 0, unitType = 0, ownShips = 0;
  };
  void hex(const MapHex& h, std::wstring_view unitName) {
    text_ += "hex";
    for (int v : {h.column, h.row, h.x, h.y, h.covered ? 1 : 0}) {
      text_ += '\t';
      text_ += std::to_string(v);
    }
    text_ += '\t';
    text_ += std::to_string(h.marks);
    for (int v : {h.unitCountry, h.unitType, h.ownShips}) {
      text_ += '\t';
      text_ += std::to_string(v);
    }
    text_ += '\t';
    appendClean(toUtf8(unitName));
    text_ += '\n';
  }

  void dialog(int position, int id, bool visible) { field("dialog", {position, id, visible ? 1 : 0}); }
  void panel(std::string_view name, int id, bool visible) {
    text_ += "panel\t";
    text_ += name;
    text_ += '\t' + std::to_string(id) + '\t' + (visible ? "1" : "0") + '\n';
  }
  void control(int id, int type, Box box, bool enabled, int value, std::wstring_view text) {
    item("control", id, type, box, {enabled ? 1 : 0, value}, text);
  }
  void tab(int tabFrameId, int index, Box box, bool selected, std::wstring_view caption) {
    item("tab", tabFrameId, index, box, {selected ? 1 : 0}, caption);
  }
  void row(int listBoxId, int index, Box box, bool selected, std::wstring_view text) {
    item("row", listBoxId, index, box, {selected ? 1 : 0}, text);
  }
  void overflow(int controlId, Box box, int textWidth, int textHeight, std::wstring_view text) {
    item("overflow", controlId, textWidth, box, {textHeight}, text);
  }

  const std::string& text() const { return text_; }

 private:
  void item(std::string_view kind, int id, int second, Box b, std::initializer_list<int> flags,
            std::wstring_view text) {
    text_ += kind;
    text_ += '\t';
    text_ += ownerKind_;
    for (int v : {ownerId_, id, second, b.x, b.y, b.w, b.h}) {
      text_ += '\t';
      text_ += std::to_string(v);
    }
    for (int v : flags) {
      text_ += '\t';
      text_ += std::to_string(v);
    }
    text_ += '\t';
    appendClean(toUtf8(text));
    text_ += '\n';
  }
  void appendClean(std::string_view s) {
    for (char c : s) text_ += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
  }

  std::string text_;
  std::string ownerKind_ = "menu";
  int ownerId_ = 0;
};

}  // namespace vsk
