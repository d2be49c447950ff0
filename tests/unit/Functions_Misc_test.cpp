// The window handle and the clipboard as game code reaches them (the
// headless backend keeps its own clipboard).
#include "Code_Fixture.h"
#include "Files/Platform/Platform_Headless.h"
#include "Files/Platform/Platform_Main.h"

namespace {
class FunctionsMisc : public CodeTest {
 protected:
  void SetUp() override {
    Platform_Start(TPlatformKind::Headless);
    ASSERT_EQ(Functions_RegisterAll(), "");
    CodeTest::SetUp();
  }
  void TearDown() override {
    CodeTest::TearDown();
    Platform_Start(TPlatformKind::Headless);
  }
};

TEST_F(FunctionsMisc, ClipboardKeepsTheTextGameCodePutsOnIt) {
  EXPECT_EQ(Value("clipboard_has_text()").real, 0);
  EXPECT_EQ(Value("'[' + clipboard_get_text() + ']'").str, "[]");
  // Bytes above 127 are the game's 8-bit text and come back unchanged.
  TOutcome put = Run("clipboard_set_text('caf' + chr(233) + ' au lait')");
  ASSERT_TRUE(put.ok) << put.error;
  EXPECT_EQ(Value("clipboard_has_text()").real, 1);
  EXPECT_EQ(Value("clipboard_get_text()").str, "caf\xe9 au lait");
  EXPECT_EQ(Platform_Headless()->ClipboardText(), "caf\xe9 au lait");
  ASSERT_TRUE(Run("clipboard_set_text('')").ok);
  EXPECT_EQ(Value("clipboard_has_text()").real, 0);
}

TEST_F(FunctionsMisc, WindowHandleNamesTheOpenWindowOnly) {
  EXPECT_EQ(Value("window_handle()").real, 0);
  ASSERT_TRUE(Platform().OpenWindow(64, 48, "test"));
  RValue handle = Value("window_handle()");
  EXPECT_TRUE(handle.IsReal());
  EXPECT_NE(handle.real, 0);
  Platform().CloseWindow();
  EXPECT_EQ(Value("window_handle()").real, 0);
}
}  // namespace
