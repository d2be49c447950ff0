// Sprites and backgrounds added, replaced, deleted, discarded and restored
// from game code: results and messages for files and numbers that are not
// there.
#include <gtest/gtest.h>

#include "Code_Fixture.h"
#include "Files/Functions/Function_Graphics.h"
#include "Files/World/Background_Main.h"
#include "Files/World/Sprite_Main.h"

namespace {
class GraphicsResourceFunctions : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    // Binds the graphics functions so the sprite and background calls in the cases can be run from
    // game code.
    Function_Bind(Function_Graphics_Bindings());
  }
};

TEST_F(GraphicsResourceFunctions, MissingFilesAndNumbers) {
  struct TCase {
    const char* code;
    double result;
    const char* message;  // "" when nothing is reported
  };
  // Adding a missing file returns -1 and reports nothing. Replacing or deleting a number that does
  // not exist returns 0 with one report. Discarding or restoring an unknown number, and
  // discard_all, report nothing, and their sum comes to 0.
  const TCase cases[] = {
      {"sprite_add('no such file.bmp', 1, 0, 1, 0, 0, 0, 0)", -1, ""},
      {"background_add('no such file.png', 1, 0, 0)", -1, ""},
      {"sprite_replace(5, 'no such file.bmp', 1, 0, 1, 0, 0, 0, 0)", 0,
       "Trying to replace non-existing sprite."},
      {"sprite_replace(-1, 'x.bmp', 1, 0, 1, 0, 0, 0, 0)", 0, "Trying to replace non-existing sprite."},
      {"background_replace(3, 'x.bmp', 1, 0, 0)", 0, "Trying to replace non-existing background."},
      {"sprite_delete(7)", 0, "Trying to delete non-existing sprite."},
      {"background_delete(0)", 0, "Trying to delete non-existing background."},
      {"sprite_discard(9) + sprite_restore(9) + background_discard(9) + background_restore(9) + "
       "discard_all()",
       0, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.code);
    // Emptied for each case so the size check sees only this case's report.
    Reported().clear();
    // Taken before the call and compared after it, so no case may change either table, a failed
    // add included.
    const int32_t sprites = Sprites.Count(), backgrounds = Backgrounds.Count();
    RValue v = Value(c.code);
    EXPECT_DOUBLE_EQ(v.real, c.result);
    if (*c.message) {
      ASSERT_EQ(Reported().size(), 1u);
      // Matched with find, so the report may hold more text around the expected message.
      EXPECT_NE(Reported()[0].message.find(c.message), std::string::npos) << Reported()[0].message;
      EXPECT_FALSE(Reported()[0].fatal);
    } else {
      EXPECT_TRUE(Reported().empty());
    }
    // A failed add leaves the tables as they were.
    EXPECT_EQ(Sprites.Count(), sprites);
    EXPECT_EQ(Backgrounds.Count(), backgrounds);
  }
}
}  // namespace
