/*
 * Turns one SDL event into the window messages it stands for and appends them to the caller's
 * list, from none to two for a key, mouse or window event and one per character for typed text.
 * Keys pass through a virtual key lookup, and a press may add a control character; printable
 * characters come from SDL's text input events. The held buttons and the last mouse position live
 * in the caller's InputState, which must be the same object from event to event, because later
 * messages are built from what earlier ones stored.
 */
#include "platform/sdl/events.h"

#include <string>

#include "core/text.h"

namespace vsk::sdl {

// The character of the key is tried first and its place on the keyboard only when that fails. On a
// French layout the key that types 'a' gives 'A' although it sits at SDL_SCANCODE_Q; a Cyrillic
// key at SDL_SCANCODE_A matches no case of the first switch and gives 'A' by its place.
unsigned virtualKey(SDL_Keycode sym, SDL_Scancode scancode) {
  if (sym >= 'a' && sym <= 'z') return static_cast<unsigned>(sym - 'a' + 'A');
  if (sym >= '0' && sym <= '9') return static_cast<unsigned>(sym);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return vk::F1 + static_cast<unsigned>(sym - SDLK_F1);
  // SDL orders the keypad 1 to 9 and then 0, so 0 has its own case below. SDLK_KP_5 gives Numpad0
  // + 1 + 4.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return vk::Numpad0 + 1 + static_cast<unsigned>(sym - SDLK_KP_1);
  switch (sym) {
    case SDLK_BACKSPACE: return vk::Back;
    case SDLK_TAB: return vk::Tab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return vk::Return;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return vk::Shift;
    case SDLK_LCTRL: case SDLK_RCTRL: return vk::Control;
    case SDLK_LALT: case SDLK_RALT: return vk::Menu;
    case SDLK_PAUSE: return vk::Pause;
    case SDLK_CAPSLOCK: return vk::Capital;
    case SDLK_ESCAPE: return vk::Escape;
    case SDLK_SPACE: return vk::Space;
    case SDLK_PAGEUP: return vk::Prior;
    case SDLK_PAGEDOWN: return vk::Next;
    case SDLK_END: return vk::End;
    case SDLK_HOME: return vk::Home;
    case SDLK_LEFT: return vk::Left;
    case SDLK_UP: return vk::Up;
    case SDLK_RIGHT: return vk::Right;
    case SDLK_DOWN: return vk::Down;
    case SDLK_PRINTSCREEN: return vk::Snapshot;
    case SDLK_INSERT: return vk::Insert;
    case SDLK_DELETE: return vk::Delete;
    case SDLK_KP_0: return vk::Numpad0;
    case SDLK_KP_MULTIPLY: return vk::Multiply;
    case SDLK_KP_PLUS: return vk::Add;
    case SDLK_KP_MINUS: return vk::Subtract;
    case SDLK_KP_PERIOD: return vk::Decimal;
    case SDLK_KP_DIVIDE: return vk::Divide;
    case SDLK_NUMLOCKCLEAR: return vk::NumLock;
    case SDLK_SCROLLLOCK: return vk::Scroll;
    case SDLK_SEMICOLON: return vk::Oem1;
    case SDLK_EQUALS: case SDLK_PLUS: return vk::OemPlus;
    case SDLK_COMMA: return vk::OemComma;
    case SDLK_MINUS: return vk::OemMinus;
    case SDLK_PERIOD: return vk::OemPeriod;
    case SDLK_SLASH: return vk::Oem2;
    case SDLK_BACKQUOTE: return vk::Oem3;
    case SDLK_LEFTBRACKET: return vk::Oem4;
    case SDLK_BACKSLASH: return vk::Oem5;
    case SDLK_RIGHTBRACKET: return vk::Oem6;
    case SDLK_QUOTE: return vk::Oem7;
    default: break;
  }
  // Keys of other layouts that carry a character of their own: the key's
  // place on the keyboard decides.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  switch (scancode) {
    case SDL_SCANCODE_SEMICOLON: return vk::Oem1;
    case SDL_SCANCODE_APOSTROPHE: return vk::Oem7;
    case SDL_SCANCODE_GRAVE: return vk::Oem3;
    case SDL_SCANCODE_LEFTBRACKET: return vk::Oem4;
    case SDL_SCANCODE_RIGHTBRACKET: return vk::Oem6;
    case SDL_SCANCODE_BACKSLASH: case SDL_SCANCODE_NONUSBACKSLASH: return vk::Oem5;
    default: return 0;
  }
}

namespace {

std::uintptr_t modifierFlags(std::uint16_t mods) {
  std::uintptr_t f = 0;
  if (mods & KMOD_SHIFT) f |= msg::MkShift;
  if (mods & KMOD_CTRL) f |= msg::MkControl;
  return f;
}

struct ButtonInfo {
  std::uintptr_t flag;
  std::uint32_t down, up, dbl;
  std::uintptr_t xbutton;
};

// Fills `info` only when it returns true. The two extra buttons share their messages, so `xbutton`
// (1 or 2) tells them apart.
bool buttonInfo(Uint8 button, ButtonInfo& info) {
  switch (button) {
    case SDL_BUTTON_LEFT: info = {msg::MkLButton, msg::LButtonDown, msg::LButtonUp, msg::LButtonDblClk, 0}; return true;
    case SDL_BUTTON_RIGHT: info = {msg::MkRButton, msg::RButtonDown, msg::RButtonUp, msg::RButtonDblClk, 0}; return true;
    case SDL_BUTTON_MIDDLE: info = {msg::MkMButton, msg::MButtonDown, msg::MButtonUp, msg::MButtonDblClk, 0}; return true;
    case SDL_BUTTON_X1: info = {msg::MkXButton1, msg::XButtonDown, msg::XButtonUp, msg::XButtonDblClk, 1}; return true;
    case SDL_BUTTON_X2: info = {msg::MkXButton2, msg::XButtonDown, msg::XButtonUp, msg::XButtonDblClk, 2}; return true;
    default: return false;
  }
}

void translateKey(const SDL_KeyboardEvent& k, std::vector<Message>& out) {
  unsigned code = virtualKey(k.keysym.sym, k.keysym.scancode);
  if (code == 0) return;
  const std::uint16_t mods = k.keysym.mod;
  const bool alt = mods & KMOD_ALT;
  const bool down = k.type == SDL_KEYDOWN;
  // The low bits hold a repeat count of 1, and bits 16 to 23 the low byte of SDL's own scancode:
  // SDL_SCANCODE_A, which is 4, gives 0x00040001.
  std::intptr_t l = 1 | ((static_cast<std::intptr_t>(k.keysym.scancode) & 0xFF) << 16);
  if (alt) l |= msg::KeyAltBit;
  // A release counts as previously down; a press does so only when it is an automatic repeat.
  if (!down) l |= msg::KeyPreviousDownBit | msg::KeyTransitionBit;
  else if (k.repeat) l |= msg::KeyPreviousDownBit;
  std::uint32_t m = down ? (alt ? msg::SysKeyDown : msg::KeyDown) : (alt ? msg::SysKeyUp : msg::KeyUp);
  out.push_back(Message{m, code, l});
  if (!down || alt) return;
  // Characters that text input does not deliver: the control characters.
  unsigned ch = 0;
  // Ctrl with a letter gives its place in the alphabet: Ctrl+C is 'C' - 'A' + 1 = 3. The character
  // follows its key message and carries the same key data.
  if (code == vk::Back) ch = 0x08;
  else if (code == vk::Tab) ch = 0x09;
  else if (code == vk::Return) ch = 0x0D;
  else if (code == vk::Escape) ch = 0x1B;
  else if ((mods & KMOD_CTRL) && code >= 'A' && code <= 'Z') ch = code - 'A' + 1;
  if (ch) out.push_back(Message{msg::Char, ch, l});
}

}  // namespace

void translateEvent(const SDL_Event& e, std::uint16_t mods, InputState& st, std::vector<Message>& out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      translateKey(e.key, out);
      break;
    case SDL_TEXTINPUT: {
      // Left Alt makes a menu key, not a character (AltGr, the right one, types).
      if (mods & KMOD_LALT) break;
      std::wstring text = fromUtf8(e.text.text);
      for (wchar_t c : text) {
        // Control characters are dropped here because translateKey makes them from the key press;
        // letting them through could deliver them twice.
        if (static_cast<std::uint32_t>(c) < 0x20 || c == 0x7F) continue;
        // The step through 32 unsigned bits keeps a signed wchar_t from spreading its sign into
        // the wider field.
        out.push_back(Message{msg::Char, static_cast<std::uintptr_t>(static_cast<std::uint32_t>(c)), 1});
      }
      break;
    }
    case SDL_MOUSEMOTION:
      st.mouseX = e.motion.x;
      st.mouseY = e.motion.y;
      out.push_back(Message{msg::MouseMove, st.buttons | modifierFlags(mods), msg::makeLParam(st.mouseX, st.mouseY)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      ButtonInfo b;
      // An unknown button leaves the stored position and flags as they were.
      if (!buttonInfo(e.button.button, b)) break;
      st.mouseX = e.button.x;
      st.mouseY = e.button.y;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // The held flags change before the message is built, so a press includes its own button and
      // a release does not. With left and right held, releasing left reports only right.
      if (down) st.buttons |= b.flag;
      else st.buttons &= ~b.flag;
      // Even click counts are double clicks: four quick presses give down, double, down, double.
      std::uint32_t m = !down ? b.up : (e.button.clicks >= 2 && e.button.clicks % 2 == 0 ? b.dbl : b.down);
      std::uintptr_t w = st.buttons | modifierFlags(mods) | (b.xbutton << 16);
      out.push_back(Message{m, w, msg::makeLParam(st.mouseX, st.mouseY)});
      break;
    }
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports its direction reversed, so the sign is turned back. Sideways
      // scrolling alone has y = 0 and gives no message.
      int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (notches == 0) break;
      int delta = notches * msg::WheelDelta;
      // The signed delta is cut to 16 bits for the upper half of the word, so that a negative one
      // does not spill into higher bits: -120 becomes 0xFF88.
      std::uintptr_t w = st.buttons | modifierFlags(mods) | ((static_cast<std::uintptr_t>(delta) & 0xFFFF) << 16);
      out.push_back(Message{msg::MouseWheel, w, msg::makeLParam(st.mouseX, st.mouseY)});
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out.push_back(Message{msg::ActivateApp, 1, 0});
          out.push_back(Message{msg::Activate, 1, 0});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.push_back(Message{msg::ActivateApp, 0, 0});
          out.push_back(Message{msg::Activate, 0, 0});
          break;
        case SDL_WINDOWEVENT_LEAVE:
          out.push_back(Message{msg::MouseLeave, 0, 0});
          break;
        case SDL_WINDOWEVENT_CLOSE:
          out.push_back(Message{msg::Close, 0, 0});
          break;
        default:
          break;
      }
      break;
    // SDL may send this after the close event of the last window, so one closing can give two
    // Close messages.
    case SDL_QUIT:
      out.push_back(Message{msg::Close, 0, 0});
      break;
    default:
      break;
  }
}

}  // namespace vsk::sdl
