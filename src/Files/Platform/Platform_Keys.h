// The virtual-key codes games use, each written once with every name it has:
// the constant of game code ("vk_" before the name), the name input scripts
// and project folders give it, and the display name messages print.
#pragma once

#include <cstdint>
#include <span>

// A code with its names: a key here, and the named sub-numbers of events.
struct TNamedCode {
  int32_t value;
  const char* name;             // the project's name
  const char* display;          // the display name; none means "<unknown>"
  bool constant;                // game code names it: the kind's prefix before the name
  const char* alias = nullptr;  // another constant name for the same value
};

// The codes the runner itself acts on.
namespace Vk {
enum : int32_t {
  None = 0,
  Any = 1,
  Backspace = 8,
  Tab = 9,
  Enter = 13,
  Shift = 16,
  Control = 17,
  Alt = 18,
  Escape = 27,
  Space = 32,
  PageUp = 33,
  PageDown = 34,
  End = 35,
  Home = 36,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  Insert = 45,
  Delete = 46,
  Numpad0 = 96,
  Numpad9 = 105,
  F1 = 112,
  F4 = 115,
  F5 = 116,
  F6 = 117,
  F9 = 120,
  NumLock = 144,
};
}  // namespace Vk

// Every named key, in code order.
std::span<const TNamedCode> Keys_Names();
