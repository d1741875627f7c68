#pragma once
// Window messages as the GUI toolkit and the framework callbacks see them.
// The numbers are those of the classic desktop message codes, so that code
// written against them (key bits in lParam, wheel notches of 120, mouse
// button flags in wParam) keeps its meaning. The SDL back-end translates its
// events into these (platform/sdl/events.h).
#include <cstdint>

namespace vsk {

struct Message {
  std::uint32_t msg = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
  bool operator==(const Message&) const = default;
};

namespace msg {
constexpr std::uint32_t Activate = 0x0006;     // wParam 1 active, 0 inactive
constexpr std::uint32_t Close = 0x0010;
constexpr std::uint32_t ActivateApp = 0x001C;  // wParam 1 active, 0 inactive
constexpr std::uint32_t KeyDown = 0x0100;
constexpr std::uint32_t KeyUp = 0x0101;
constexpr std::uint32_t Char = 0x0102;         // wParam: the character (a code point)
constexpr std::uint32_t SysKeyDown = 0x0104;   // key down with Alt held
constexpr std::uint32_t SysKeyUp = 0x0105;
constexpr std::uint32_t MouseMove = 0x0200;
constexpr std::uint32_t LButtonDown = 0x0201;
constexpr std::uint32_t LButtonUp = 0x0202;
constexpr std::uint32_t LButtonDblClk = 0x0203;
constexpr std::uint32_t RButtonDown = 0x0204;
constexpr std::uint32_t RButtonUp = 0x0205;
constexpr std::uint32_t RButtonDblClk = 0x0206;
constexpr std::uint32_t MButtonDown = 0x0207;
constexpr std::uint32_t MButtonUp = 0x0208;
constexpr std::uint32_t MButtonDblClk = 0x0209;
constexpr std::uint32_t MouseWheel = 0x020A;   // high word of wParam: signed delta, 120 a notch
constexpr std::uint32_t XButtonDown = 0x020B;  // high word of wParam: 1 or 2
constexpr std::uint32_t XButtonUp = 0x020C;
constexpr std::uint32_t XButtonDblClk = 0x020D;
constexpr std::uint32_t MouseLeave = 0x02A3;   // the pointer left the window (not a mouse message)

// Mouse-message wParam flags: the buttons and modifiers held.
constexpr std::uintptr_t MkLButton = 0x0001;
constexpr std::uintptr_t MkRButton = 0x0002;
constexpr std::uintptr_t MkShift = 0x0004;
constexpr std::uintptr_t MkControl = 0x0008;
constexpr std::uintptr_t MkMButton = 0x0010;
constexpr std::uintptr_t MkXButton1 = 0x0020;
constexpr std::uintptr_t MkXButton2 = 0x0040;

constexpr int WheelDelta = 120;

// Key-message lParam bits: repeat count in bits 0-15, scan code in 16-23.
constexpr std::intptr_t KeyAltBit = 1 << 29;
constexpr std::intptr_t KeyPreviousDownBit = 1 << 30;  // set on auto-repeat and on key up
constexpr std::intptr_t KeyTransitionBit = std::intptr_t(1) << 31;  // set on key up

constexpr bool isKeyMessage(std::uint32_t m) { return m == KeyDown || m == KeyUp || m == SysKeyDown || m == SysKeyUp; }
constexpr bool isMouseMessage(std::uint32_t m) { return m >= MouseMove && m <= XButtonDblClk; }

constexpr std::intptr_t makeLParam(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(x) & 0xFFFF) | ((static_cast<std::uint32_t>(y) & 0xFFFF) << 16));
}
constexpr int lParamX(std::intptr_t l) { return static_cast<std::int16_t>(l & 0xFFFF); }
constexpr int lParamY(std::intptr_t l) { return static_cast<std::int16_t>((l >> 16) & 0xFFFF); }
constexpr int wheelDelta(std::uintptr_t w) { return static_cast<std::int16_t>((w >> 16) & 0xFFFF); }
constexpr int xButton(std::uintptr_t w) { return static_cast<int>((w >> 16) & 0xFFFF); }
}  // namespace msg

// Virtual key codes (letters and digits are their upper-case ASCII codes).
namespace vk {
constexpr unsigned Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
                   Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22,
                   End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
                   Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, Numpad0 = 0x60, Multiply = 0x6A,
                   Add = 0x6B, Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F, F1 = 0x70, F12 = 0x7B,
                   NumLock = 0x90, Scroll = 0x91, LShift = 0xA0, RShift = 0xA1, LControl = 0xA2,
                   RControl = 0xA3, LMenu = 0xA4, RMenu = 0xA5, Oem1 = 0xBA, OemPlus = 0xBB,
                   OemComma = 0xBC, OemMinus = 0xBD, OemPeriod = 0xBE, Oem2 = 0xBF, Oem3 = 0xC0,
                   Oem4 = 0xDB, Oem5 = 0xDC, Oem6 = 0xDD, Oem7 = 0xDE;
}  // namespace vk

}  // namespace vsk
