#pragma once
// SDL events to window messages (platform/messages.h).
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/messages.h"

namespace vsk::sdl {

// What the translation remembers between events.
struct InputState {
  std::uintptr_t buttons = 0;  // msg::Mk... button flags held
  int mouseX = 0, mouseY = 0;
};

// The virtual key of an SDL key, 0 when it has none.
unsigned virtualKey(SDL_Keycode sym, SDL_Scancode scancode);

// Appends the messages that `e` stands for (none for events without one).
// `mods` is the modifier state (SDL_GetModState()) at the time of the event.
void translateEvent(const SDL_Event& e, std::uint16_t mods, InputState& state, std::vector<Message>& out);

}  // namespace vsk::sdl
