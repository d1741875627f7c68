/*
 * Checks how translateEvent turns SDL events into window messages with the msg and wParam/lParam
 * layout the rest of the program reads. Small builders make synthetic events, so no window or
 * device is needed. A table pairs each event sequence and modifier state with the exact messages
 * expected from its last event, and one loop runs every row. A second test feeds negative values
 * through the packing helpers and reads them back.
 */
#include "platform/sdl/events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace vsk;
using namespace vsk::sdl;

namespace {

// The modifiers stored here belong to the event itself; translateEvent also receives a modifier
// state as a separate argument, so a row with Ctrl or Alt held gives the same value in both
// places.
SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  // Any type other than SDL_KEYDOWN counts as a release.
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// Leaves e.button.state unset, so a press and a release differ only in their type. A clicks value
// of 2 marks the second press of a double click.
SDL_Event button(Uint32 type, Uint8 b, int x, int y, Uint8 clicks = 1) {
  SDL_Event e{};
  e.type = type;
  e.button.type = type;
  e.button.button = b;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = clicks;
  return e;
}

// The event carries no pointer position; the expected coordinates come from an earlier button
// event in the same InputState, or are (0, 0) without one.
SDL_Event wheel(int y, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = y;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

SDL_Event window(Uint8 ev) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = ev;
  return e;
}

SDL_Event text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // At most one byte less than the buffer is copied, so longer text would be cut, possibly inside
  // a multi-byte character.
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  return e;
}

constexpr std::intptr_t kUp = msg::KeyPreviousDownBit | msg::KeyTransitionBit;
// Builds a key message's lParam: repeat count 1 in the low word and the SDL scancode from bit 16
// up. SDL_SCANCODE_A is 4, which gives 0x40001. Characters that come from text input have no
// scancode, so their rows expect a plain 1.
std::intptr_t keyL(SDL_Scancode sc) { return 1 | (static_cast<std::intptr_t>(sc) << 16); }

struct Case {
  const char* name;
  std::vector<SDL_Event> events;  // translated in order; only the last one's messages are compared
  // Passed with every event of the row, the preparatory ones included.
  Uint16 mods;
  // Order matters, and an empty list means the last event must produce no message.
  std::vector<Message> expected;
};

}  // namespace

TEST(EventTranslation, TableOfEvents) {
  // Wheel rows hold the delta in the high word of wParam as 16 bits: one notch is 120 << 16, and
  // two notches on a flipped device are -240, masked to 0xFF10 before the shift.
  const Case cases[] = {
      {"letter down", {key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A)}, 0,
       {{msg::KeyDown, 'A', keyL(SDL_SCANCODE_A)}}},
      {"letter up sets previous-state and transition bits", {key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A)}, 0,
       {{msg::KeyUp, 'A', keyL(SDL_SCANCODE_A) | kUp}}},
      {"auto-repeat sets the repeat bit", {key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 1)}, 0,
       {{msg::KeyDown, vk::Left, keyL(SDL_SCANCODE_LEFT) | msg::KeyPreviousDownBit}}},
      {"backspace gets its character", {key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE)}, 0,
       {{msg::KeyDown, vk::Back, keyL(SDL_SCANCODE_BACKSPACE)}, {msg::Char, 0x08, keyL(SDL_SCANCODE_BACKSPACE)}}},
      {"tab", {key(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB)}, 0,
       {{msg::KeyDown, vk::Tab, keyL(SDL_SCANCODE_TAB)}, {msg::Char, 0x09, keyL(SDL_SCANCODE_TAB)}}},
      {"keypad enter is Return", {key(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER)}, 0,
       {{msg::KeyDown, vk::Return, keyL(SDL_SCANCODE_KP_ENTER)}, {msg::Char, 0x0D, keyL(SDL_SCANCODE_KP_ENTER)}}},
      {"escape", {key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE)}, 0,
       {{msg::KeyDown, vk::Escape, keyL(SDL_SCANCODE_ESCAPE)}, {msg::Char, 0x1B, keyL(SDL_SCANCODE_ESCAPE)}}},
      {"ctrl+C is character 3", {key(SDL_KEYDOWN, SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL)}, KMOD_LCTRL,
       {{msg::KeyDown, 'C', keyL(SDL_SCANCODE_C)}, {msg::Char, 3, keyL(SDL_SCANCODE_C)}}},
      {"alt makes a system key and no character", {key(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_LALT)}, KMOD_LALT,
       {{msg::SysKeyDown, 'X', keyL(SDL_SCANCODE_X) | msg::KeyAltBit}}},
      {"control key itself is virtual key 17", {key(SDL_KEYDOWN, SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL)},
       KMOD_RCTRL, {{msg::KeyDown, 0x11, keyL(SDL_SCANCODE_RCTRL)}}},
      {"F12", {key(SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12)}, 0, {{msg::KeyDown, 0x7B, keyL(SDL_SCANCODE_F12)}}},
      {"text input becomes one character per code point", {text("a\xC3\xA9\xF0\x9F\x98\x80")}, 0,
       {{msg::Char, 'a', 1}, {msg::Char, 0xE9, 1}, {msg::Char, 0x1F600, 1}}},
      {"no text with left Alt held", {text("x")}, KMOD_LALT, {}},
      {"AltGr types its character", {text("@")}, KMOD_RALT, {{msg::Char, '@', 1}}},
      {"left down", {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20)}, 0,
       {{msg::LButtonDown, msg::MkLButton, msg::makeLParam(10, 20)}}},
      {"second click is a double click",
       {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6),
        button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6, 2)},
       0, {{msg::LButtonDblClk, msg::MkLButton, msg::makeLParam(5, 6)}}},
      {"right up with shift keeps the left button held",
       {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1),
        button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4)},
       KMOD_LSHIFT, {{msg::RButtonUp, msg::MkLButton | msg::MkShift, msg::makeLParam(3, 4)}}},
      {"side button 2 names itself in the high word", {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2, 7, 8)}, 0,
       {{msg::XButtonDown, msg::MkXButton2 | (2u << 16), msg::makeLParam(7, 8)}}},
      {"wheel up one notch is +120 at the last pointer place",
       {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 30, 40), wheel(1)}, 0,
       {{msg::MouseWheel, 120u << 16, msg::makeLParam(30, 40)}}},
      {"wheel down two notches, flipped device", {wheel(2, true)}, 0,
       {{msg::MouseWheel, static_cast<std::uintptr_t>(0xFFFF & -240) << 16, msg::makeLParam(0, 0)}}},
      {"focus gained activates", {window(SDL_WINDOWEVENT_FOCUS_GAINED)}, 0,
       {{msg::ActivateApp, 1, 0}, {msg::Activate, 1, 0}}},
      {"focus lost deactivates", {window(SDL_WINDOWEVENT_FOCUS_LOST)}, 0,
       {{msg::ActivateApp, 0, 0}, {msg::Activate, 0, 0}}},
      {"close button", {window(SDL_WINDOWEVENT_CLOSE)}, 0, {{msg::Close, 0, 0}}},
      {"the pointer leaves the window", {window(SDL_WINDOWEVENT_LEAVE)}, 0, {{msg::MouseLeave, 0, 0}}},
      {"unknown key is dropped", {key(SDL_KEYDOWN, SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY)}, 0, {}},
  };
  for (const Case& c : cases) {
    // Held buttons and the pointer position carry over between the events of one row but must not
    // reach the next. With a shared state the flipped wheel row would start from the (30, 40) left
    // by the row before it instead of (0, 0).
    InputState st;
    std::vector<Message> out;
    for (const SDL_Event& e : c.events) {
      // Drops the messages of the preparatory events, so that only the last event's remain to be
      // compared.
      out.clear();
      translateEvent(e, c.mods, st, out);
    }
    // A wrong count ends the whole test here, which keeps the indexing below in range but also
    // leaves the later rows unrun.
    ASSERT_EQ(out.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].msg, c.expected[i].msg) << c.name << " #" << i;
      EXPECT_EQ(out[i].wParam, c.expected[i].wParam) << c.name << " #" << i;
      EXPECT_EQ(out[i].lParam, c.expected[i].lParam) << c.name << " #" << i;
    }
  }
}

// Three notches down make -360, held in 16 bits as 0xFE98; read back without its sign it would be
// 65176. Likewise an x of -5, as on a display to the left of the main one, must return negative
// and leave the y of 700 beside it unchanged.
TEST(EventTranslation, WheelDeltaReadsBackSigned) {
  InputState st;
  std::vector<Message> out;
  translateEvent(wheel(-3), 0, st, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(msg::wheelDelta(out[0].wParam), -360);
  EXPECT_EQ(msg::lParamX(msg::makeLParam(-5, 700)), -5);
  EXPECT_EQ(msg::lParamY(msg::makeLParam(-5, 700)), 700);
}
