// What the runner prints for people (the trace, debug messages, messages
// shown headless): the game's Windows-1252 text with Windows line breaks,
// turned into UTF-8 with Linux ones.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Files/Platform/Platform_Window.h"
#include "TestGame.h"

namespace {

TEST(TerminalText, GameTextBecomesUtf8WithLinuxLineBreaks) {
  struct TCase {
    std::string game;
    std::string shown;
  };
  const TCase cases[] = {
      {"plain words", "plain words"},         {"caf\xe9", "caf\xc3\xa9"},
      {"\x80 5", "\xe2\x82\xac 5"},           {"a\r\nb\rc\nd", "a\nb\nc\nd"},
      {"\xe9\r\n\xe8", "\xc3\xa9\n\xc3\xa8"}, {"", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(Platform_TerminalText(c.game), c.shown) << c.game;
}

// Through the tool: a debug message with a character above 127.
TEST(TerminalText, DebugMessagesArePrintedAsUtf8) {
  TScratchDir dir;
  const std::string code = dir / "say.code";
  std::ofstream(code) << "show_debug_message('caf' + chr(233) + ' ' + chr(128));";
  const std::string command = "XDG_DATA_HOME='" + dir.Path() + "' " + TESSALY_TOOL + " exec '" + code + "'";
  TCommandRun run = TestGame_RunCommand(command);
  EXPECT_EQ(run.status, 0);
  const std::string& out = run.output;
  EXPECT_EQ(out, "caf\xc3\xa9 \xe2\x82\xac\n");
}
}  // namespace
