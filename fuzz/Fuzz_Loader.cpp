// Fuzz target for the game-file loader. The input is what follows the
// 1,250,000-byte prefix that every game file starts with; the target adds the
// prefix itself so that corpus entries stay small.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Files/Platform/Platform_Window.h"
#include "Files/Support/Support_Error.h"
#include "Files/Support/Support_Stream.h"
#include "Runner_Form.h"
#include "Runner_Install.h"
#include "Runner_Reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (Runner_Install(), true);
  (void)installed;
  static const bool initialised = [] {
    Platform_SetHeadless(true);
    Platform_SetMessageSink([](const std::string&) {});
    return true;
  }();
  (void)initialised;
  Error_Reset();
  // One buffer for all runs: the prefix is never read or written, so only the
  // tail is copied in. Whatever lies past the end is poisoned, so that every
  // read beyond the data is still seen by the address sanitizer.
  static CStream s;
  std::vector<uint8_t>& bytes = s.Bytes();
  ASAN_UNPOISON_MEMORY_REGION(bytes.data(), bytes.capacity());
  bytes.resize(kGameDataOffset + size);
  if (size) std::copy(data, data + size, bytes.begin() + kGameDataOffset);
  ASAN_POISON_MEMORY_REGION(bytes.data() + bytes.size(), bytes.capacity() - bytes.size());
  s.Seek(0);
  try {
    Runner_LoadGameStream(s);
  } catch (const EStreamReadError&) {
    // Short or broken data: the start-up handler's general message.
  }
  Runtime_ClearResources();
  return 0;
}
