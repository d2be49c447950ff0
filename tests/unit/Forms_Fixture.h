// What the window tests share: a sink that counts the windows that open and
// hands each to the test's handler (null: nothing is done, it stays open),
// and the input events the tests feed them.
#pragma once

#include <cstdint>
#include <functional>

#include "Files/Windows/Forms_Dialog.h"

namespace forms_test {

inline std::function<void(CForm&)>& Handler() {
  static std::function<void(CForm&)> handler;
  return handler;
}
inline int& Shown() {
  static int shown = 0;
  return shown;
}
inline void Sink(CForm& form) {
  ++Shown();
  if (Handler()) Handler()(form);
}

inline TPlatformEvent KeyEvent(int32_t key) {
  TPlatformEvent e;
  e.kind = TPlatformEventKind::KeyDown;
  e.code = key;
  return e;
}
inline TPlatformEvent CharEvent(int32_t c) {
  TPlatformEvent e;
  e.kind = TPlatformEventKind::Char;
  e.code = c;
  return e;
}

}  // namespace forms_test
