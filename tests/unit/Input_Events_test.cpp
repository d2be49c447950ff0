// Input: the key and button states the window feeds, the key map and typed
// text, the keyboard, joystick and mouse events of the step with their
// receivers' order, and the functions that read and change the input.
#include "Collision_Fixture.h"
#include "Files/Platform/Platform_Headless.h"
#include "Files/Run/Run_Handle_Interaction.h"
#include "Files/Run/Run_Main.h"
#include "Files/World/Instance_Main.h"

namespace world_test {
namespace {

constexpr int32_t kLeft = 37;

// Each test starts from the collision fixture with the headless platform. TearDown starts the
// headless platform again and puts back default loop options, so the scripted input and loop
// options a test sets through SetInput and Run_SetLoopOptions do not remain for the next test.
class InputEvents : public CollisionTest {
 protected:
  void SetUp() override {
    CollisionTest::SetUp();
    Platform_Start(TPlatformKind::Headless);
  }
  void TearDown() override {
    Platform_Start(TPlatformKind::Headless);
    Run_SetLoopOptions(TLoopOptions());
    CollisionTest::TearDown();
  }
  // An event that writes its name and the instance's number.
  static void Tell(int32_t object, int32_t type, int32_t sub, const std::string& name) {
    // The message is the name followed by id - 100000, so the first instance, id 100001, prints
    // "kb-left1 " and the third prints "p3 ".
    SetEvent(object, type, sub,
             EventOf({Code("show_debug_message('" + name + "' + string(id - 100000) + ' ');")}));
  }
  // One step of the input stages and the clearing at its end.
  static std::string KeyboardStep() {
    // The trace is cleared first so the result holds only this step's messages. Run_EndStepInput
    // runs after the handler so that went-down and released bits do not carry into the next call.
    Trace().clear();
    Run_HandleKeyboard();
    Run_EndStepInput();
    return Trace();
  }
  static std::string MouseStep() {
    Trace().clear();
    Run_HandleMouse();
    Run_EndStepInput();
    return Trace();
  }
};

TEST_F(InputEvents, KeysKeepWentDownAndHeldBitsAndTheLastKeys) {
  EXPECT_EQ(Input_KeyState(kLeft), 0);
  Input_KeyDown(kLeft);
  EXPECT_EQ(Input_KeyState(kLeft), kInputWentDown | kInputHeld);
  EXPECT_EQ(InputState.keyboardKey, kLeft);
  EXPECT_EQ(InputState.keyboardLastKey, kLeft);
  Input_KeyDown(65);
  Input_KeyUp(65);
  // A key that goes up keeps its went-down bit until the end of the step, so a press and release
  // within one step can still be seen.
  EXPECT_EQ(Input_KeyState(65), kInputWentDown) << "up keeps only went-down";
  // keyboardKey follows the most recent key held, not every key held: kLeft is still down, yet the
  // release of 65 sets it to 0.
  EXPECT_EQ(InputState.keyboardKey, 0) << "the key held last went up";
  EXPECT_EQ(InputState.keyboardLastKey, 65);
  Input_KeyUp(kLeft);
  // The end of the step drops went-down; kLeft was released before it, so nothing is left.
  Run_EndStepInput();
  EXPECT_EQ(Input_KeyState(kLeft), 0);
  Input_KeyDown(kLeft);
  Run_EndStepInput();
  // A key still down after the end of the step keeps only the held bit.
  EXPECT_EQ(Input_KeyState(kLeft), kInputHeld);
  // Codes outside 0..255 set only the last keys.
  Input_KeyDown(300);
  EXPECT_EQ(InputState.keyboardLastKey, 300);
  EXPECT_EQ(Input_KeyState(300), 0);

  // The key map translates every code that arrives.
  Input_SetMap(65, 66);
  Input_KeyDown(65);
  EXPECT_EQ(InputState.keyboardKey, 66);
  EXPECT_EQ(Input_KeyState(66), kInputWentDown | kInputHeld);
  // Scripts read the same map that Input_SetMap writes.
  EXPECT_EQ(Real("keyboard_get_map(65)", nullptr), 66);
  Eval("keyboard_unset_map()", nullptr);
  // Unsetting the map makes each code map to itself again.
  EXPECT_EQ(Input_GetMap(65), 65);
  Eval("keyboard_set_map(ord('Q'), vk_left)", nullptr);
  EXPECT_EQ(Input_GetMap('Q'), kLeft);

  // Closing the window is pressing Escape once.
  Input_CloseAsked();
  EXPECT_EQ(Input_KeyState(27), kInputWentDown);
  EXPECT_EQ(InputState.keyboardLastKey, 27);
}

TEST_F(InputEvents, TypedTextKeepsItsLastEightyCharactersAndBackspaceDeletes) {
  for (char c : std::string("ab")) Input_Char(c);
  // Backspace removes the last typed character, here the 'b'.
  Input_Char(8);
  Input_Char(13);  // control characters are remembered, not typed
  EXPECT_EQ(InputState.keyboardString, "a");
  // The last character is kept even for control characters that do not reach the typed text.
  EXPECT_EQ(InputState.keyboardLastChar, "\r");
  Input_Char(8);
  // The second backspace works on the empty text and leaves it empty.
  Input_Char(8);
  EXPECT_EQ(InputState.keyboardString, "");
  for (int i = 0; i < 100; ++i) Input_Char('0' + i % 10);
  // The text is cut to its last 80 characters before each new one is added. After 99 digits the
  // kept part is indices 19..98, which begin '9','0','1'; the hundredth digit makes 81.
  EXPECT_EQ(InputState.keyboardString.size(), 81u) << "80 kept, then one appended";
  EXPECT_EQ(InputState.keyboardString.substr(0, 3), "901");
  EXPECT_EQ(InputState.keyboardLastChar, "9");
}

TEST_F(InputEvents, KeyboardEventsWithNoKeyAndAnyKey) {
  int32_t o = AddObject("o");
  Tell(o, kEventKeyboard, kLeft, "kb-left");
  Tell(o, kEventKeyboard, 0, "kb-none");
  Tell(o, kEventKeyboard, 1, "kb-any");
  Tell(o, kEventKeyPress, kLeft, "press-left");
  Tell(o, kEventKeyPress, 0, "press-none");
  Tell(o, kEventKeyPress, 1, "press-any");
  Tell(o, kEventKeyRelease, kLeft, "release-left");
  Tell(o, kEventKeyRelease, 0, "release-none");
  Tell(o, kEventKeyRelease, 1, "release-any");
  Instance_Add(o, 0, 0);

  // Sub 0 stands for no key and sub 1 for any key. With nothing down, each of the three events
  // runs its no-key handler.
  EXPECT_EQ(KeyboardStep(), "kb-none1 press-none1 release-none1 ");
  Input_KeyDown(kLeft);
  // A new press raises the key's own handler and then any key, for both the keyboard and the press
  // events; the release event falls back to no key.
  EXPECT_EQ(KeyboardStep(), "kb-left1 kb-any1 press-left1 press-any1 release-none1 ");
  // A held key keeps raising the keyboard event while continuous mode is on, but not the press
  // event.
  EXPECT_EQ(KeyboardStep(), "kb-left1 kb-any1 press-none1 release-none1 ") << "held, continuous";
  Options.keyboardContinuous = false;
  // With continuous mode off, a key that is only held raises nothing but the no-key handlers.
  EXPECT_EQ(KeyboardStep(), "kb-none1 press-none1 release-none1 ") << "held, not continuous";
  Input_KeyDown(kLeft);  // the desktop's key repeat
  // A down while the key is already held brings the keyboard event back but not the press event.
  EXPECT_EQ(KeyboardStep(), "kb-left1 kb-any1 press-none1 release-none1 ") << "a repeat is no new press";
  Input_KeyUp(kLeft);
  EXPECT_EQ(KeyboardStep(), "kb-none1 press-none1 release-left1 release-any1 ");
  // Down and up within one step: all three events.
  Input_KeyDown(kLeft);
  Input_KeyUp(kLeft);
  // A down and an up within one step leave both the went-down and released states, so all three
  // events fire.
  EXPECT_EQ(KeyboardStep(), "kb-left1 kb-any1 press-left1 press-any1 release-left1 release-any1 ");
  // Keys outside 8..127 raise nothing, and their flags stay.
  Input_KeyDown(200);
  EXPECT_EQ(KeyboardStep(), "kb-none1 press-none1 release-none1 ");
}

TEST_F(InputEvents, DispatchedEventsGoObjectByObjectInListOrder) {
  int32_t parent = AddObject("parent");
  int32_t child = AddObject("child", parent);
  int32_t other = AddObject("other");
  Tell(parent, kEventKeyPress, kLeft, "p");
  Tell(other, kEventKeyPress, kLeft, "o");
  // The comment numbers are the suffixes Tell prints for each instance.
  Instance_Add(other, 0, 0);   // 1
  Instance_Add(child, 0, 0);   // 2
  Instance_Add(parent, 0, 0);  // 3
  Instance_Add(child, 0, 0);   // 4
  Input_KeyDown(kLeft);
  // Objects go in list order: parent, child, other. The parent's handler runs for its own instance
  // 3, then for the child's instances 2 and 4, which inherit it. The other object's instance comes
  // last, even though it was added first.
  EXPECT_EQ(KeyboardStep(), "p3 p2 p4 o1 ") << "the child's instances through its own entry";
}

TEST_F(InputEvents, MouseEventsUnderTheMouseAndEverywhere) {
  int32_t square = AddSprite({.blankImages = 1, .box = {0, 0, 9, 9}, .precise = false});
  int32_t o = AddObjectWith("o", square);
  Tell(o, kEventMouse, 0, "left");
  Tell(o, kEventMouse, 1, "right");
  Tell(o, kEventMouse, 3, "none");
  Tell(o, kEventMouse, 4, "lpress");
  Tell(o, kEventMouse, 5, "rpress");
  Tell(o, kEventMouse, 7, "lrelease");
  Tell(o, kEventMouse, 10, "enter");
  Tell(o, kEventMouse, 11, "leave");
  Tell(o, kEventMouse, 12, "gpress");
  Tell(o, kEventMouse, 13, "grelease");
  Instance_Add(o, 20, 0);   // 1: 20..29
  Instance_Add(o, 100, 0);  // 2: 100..109

  Input_MouseMove(200, 200);
  // At 200,200 the mouse is over neither box, and no button is down, so nothing fires.
  EXPECT_EQ(MouseStep(), "");
  EXPECT_EQ(InputState.mouseX, 200);
  Input_MouseMove(25, 5);
  // The no-button handler and enter fire only for the instance under the mouse.
  EXPECT_EQ(MouseStep(), "none1 enter1 ");
  EXPECT_EQ(MouseStep(), "none1 ") << "still inside: no enter";
  Input_MouseDown(1);
  Input_MouseDown(2);
  // mouseButton holds the button pressed last.
  EXPECT_EQ(InputState.mouseButton, 2);
  // Held-button handlers run first. Then, for each button pressed, the local press handler runs
  // for the instance under the mouse, and the global press runs for every instance.
  EXPECT_EQ(MouseStep(), "left1 right1 lpress1 gpress1 gpress2 rpress1 gpress1 gpress2 ")
      << "two presses, the global press twice";
  Input_MouseUp(2);
  EXPECT_EQ(InputState.mouseButton, 0);
  Input_MouseMove(105, 5);
  // Instance 2 is now under the mouse and gets the held left button. Sub 8 has no handler, so the
  // right release reaches only the global release. Enter and leave come after the button events.
  EXPECT_EQ(MouseStep(), "left2 grelease1 grelease2 enter2 leave1 ")
      << "left held (continuous), right released where no release event is";
  Options.mouseContinuous = false;
  Input_MouseUp(1);
  EXPECT_EQ(MouseStep(), "none2 lrelease2 grelease1 grelease2 ");
  Input_MouseDown(1);
  Input_MouseUp(1);
  // A button pressed this step raises the held event even with continuous mode off.
  EXPECT_EQ(MouseStep(), "left2 lpress2 gpress1 gpress2 lrelease2 grelease1 grelease2 ");
  // After the release and the end of the step, no button is down, so mb_none reads true.
  EXPECT_EQ(Real("mouse_check_button(mb_none)", nullptr), 1);
}

TEST_F(InputEvents, ThePointUnderTheMouseUsesTheMask) {
  // Rows are y and columns are x. Only '#' pixels count as under the mouse, even inside the
  // bounding box.
  int32_t ring = AddMaskSprite({{
      "......",
      ".####.",
      ".#..#.",
      ".#..#.",
      ".####.",
      "......",
  }});
  int32_t o = AddObjectWith("o", ring);
  Tell(o, kEventMouse, 10, "enter");
  Tell(o, kEventMouse, 11, "leave");
  Instance_Add(o, 0, 0);
  Input_MouseMove(2, 2);  // inside the box, in the ring's hole
  EXPECT_EQ(MouseStep(), "");
  Input_MouseMove(1, 2);
  // At x 1 the pixel is part of the ring, so the instance is entered.
  EXPECT_EQ(MouseStep(), "enter1 ");
  Input_MouseMove(3, 3);
  EXPECT_EQ(MouseStep(), "leave1 ");
}

TEST_F(InputEvents, NoJoystickIsANormalCase) {
  int32_t o = AddObject("o");
  // Handlers are set for every sub from 16 to 43 of the mouse event. With no joystick,
  // Run_HandleJoystick raises none of them.
  for (int32_t sub = 16; sub <= 43; ++sub) Tell(o, kEventMouse, sub, "joy" + std::to_string(sub));
  Instance_Add(o, 0, 0);
  Trace().clear();
  Run_HandleJoystick();
  EXPECT_EQ(Trace(), "");
  // With no joystick, the functions return fixed values rather than failing. joystick_direction
  // gives 101, joystick_pov gives -1, and the rest give 0.
  const std::pair<const char*, double> cases[] = {
      {"joystick_exists(1)", 0},
      {"joystick_exists(2)", 0},
      {"joystick_direction(1)", 101},
      {"joystick_axes(1)", 0},
      {"joystick_buttons(2)", 0},
      {"joystick_has_pov(1)", 0},
      {"joystick_check_button(1, 1)", 0},
      {"joystick_xpos(1)", 0},
      {"joystick_vpos(2)", 0},
      {"joystick_pov(1)", -1},
  };
  for (const auto& [expression, expected] : cases)
    EXPECT_EQ(Real(expression, nullptr), expected) << expression;
  EXPECT_EQ(Eval("joystick_name(1)", nullptr).str, "");
}

TEST_F(InputEvents, KeyboardFunctionsReadAndChangeTheState) {
  // With nothing down, the no-key and no-button checks are true and the any checks false.
  const std::pair<const char*, double> idle[] = {
      {"keyboard_check(vk_nokey)", 1},    {"keyboard_check(vk_anykey)", 0},  {"keyboard_check(vk_left)", 0},
      {"mouse_check_button(mb_none)", 1}, {"mouse_check_button(mb_any)", 0},
  };
  for (const auto& [expression, expected] : idle)
    EXPECT_EQ(Real(expression, nullptr), expected) << expression;

  // A simulated key arrives with the next messages, which the check processes.
  EXPECT_EQ(Real("keyboard_key_press(vk_left) + keyboard_check(vk_left)", nullptr), 1);
  EXPECT_EQ(Real("keyboard_check(vk_anykey)", nullptr), 1);
  EXPECT_EQ(Real("keyboard_check(vk_nokey)", nullptr), 0);
  // A code past 255 has no state and reads false.
  EXPECT_EQ(Real("keyboard_check(256)", nullptr), 0);
  EXPECT_EQ(Real("keyboard_check_direct(vk_left)", nullptr), 0) << "nothing holds it on the machine";
  Eval("keyboard_key_release(vk_left)", nullptr);
  EXPECT_EQ(Real("keyboard_check(vk_left)", nullptr), 0);
  Input_KeyDown(kLeft);
  // keyboard_clear removes the key's whole state, held bit included.
  Eval("keyboard_clear(vk_left)", nullptr);
  EXPECT_EQ(Input_KeyState(kLeft), 0);
  Input_MouseDown(3);
  // The middle button is 3, and one held button also makes mb_any true, so the sum is 2.
  EXPECT_EQ(Real("mouse_check_button(mb_middle) + mouse_check_button(mb_any)", nullptr), 2);
  Eval("mouse_clear(mb_middle)", nullptr);
  EXPECT_EQ(Input_ButtonState(3), 0);

  Input_KeyDown(kLeft);
  Input_MouseDown(1);
  Input_Char('x');
  Input_MouseMove(7, 8);
  // io_clear wipes key and button states, the last key, the current key and button, and the typed
  // text.
  Eval("io_clear()", nullptr);
  EXPECT_EQ(Input_KeyState(kLeft), 0);
  EXPECT_EQ(Input_ButtonState(1), 0);
  EXPECT_EQ(InputState.keyboardLastKey, 0);
  EXPECT_EQ(InputState.keyboardKey, 0);
  EXPECT_EQ(InputState.mouseButton, 0);
  EXPECT_EQ(InputState.keyboardString, "");
  EXPECT_EQ(InputState.mouseX, 7) << "the mouse stays where it is";

  EXPECT_EQ(Real("keyboard_get_numlock()", nullptr), 0);
  Eval("keyboard_set_numlock(true)", nullptr);
  EXPECT_EQ(Real("keyboard_get_numlock()", nullptr), 1);
  Eval("io_handle()", nullptr);
  // Setting Num Lock is processed as a press and release of key 144, handled by io_handle. Because
  // the key went up again, keyboardKey ends at 0.
  EXPECT_EQ(InputState.keyboardLastKey, 144) << "the Num Lock key went down and up";
  EXPECT_EQ(InputState.keyboardKey, 0);
}

TEST_F(InputEvents, KeyboardWaitEndsOnTheNextScriptedKeyOrAtOnce) {
  std::vector<TScriptedEvent> events;
  std::string error;
  // Each script line is a step followed by an event. keyboard_wait does not look at the step
  // numbers here, only the order.
  ASSERT_TRUE(Platform_ParseInputScript("50 mouse move 3 4\n60 char z\n70 key down f2\n80 key down a\n",
                                        events, error));
  Platform_Headless()->SetInput(events);
  // A last key of 9 beforehand shows that the wait really replaces it.
  InputState.keyboardLastKey = 9;
  Eval("keyboard_wait()", nullptr);
  // The wait runs through scripted events up to the first key down, f2, whose code is 113. The
  // events before it are applied on the way.
  EXPECT_EQ(InputState.keyboardLastKey, 113);
  EXPECT_EQ(InputState.mouseX, 3) << "what came before the key arrived too";
  EXPECT_EQ(InputState.keyboardLastChar, "z");
  Eval("keyboard_wait()", nullptr);
  EXPECT_EQ(InputState.keyboardLastKey, 'A');
  Eval("keyboard_wait()", nullptr);
  // With the script used up, the wait returns at once, and the last key reads 0 rather than the
  // 'A' from before.
  EXPECT_EQ(InputState.keyboardLastKey, 0) << "the script ran out: it returns at once";
}

// The scripted input of a whole game: steps count from 1.
TEST_F(InputEvents, ScriptedInputReachesTheStepsItNames) {
  int32_t o = AddObject("o");
  // Each step prints the space check, the typed text, mouse_x and mouse_button.
  SetEvent(o, kEventStep, 0,
           EventOf({Code(
               "show_debug_message(string(keyboard_check(vk_space)) + keyboard_string + string(mouse_x) + "
               "string(mouse_button) + ' ');")}));
  Tell(o, kEventKeyPress, 32, "space");
  // The room places one instance with id 100001, so the space press prints "space1".
  AddRoom("r", {{0, 0, o, 100001, ""}});
  std::vector<TScriptedEvent> events;
  std::string error;
  ASSERT_TRUE(
      Platform_ParseInputScript("2 key down space\n3 key up space\n3 char \"ab\"\n4 mouse move 40 1\n"
                                "4 mouse down right\n",
                                events, error));
  Platform_Headless()->SetInput(events);
  TLoopOptions options;
  options.fast = true;
  // Fast mode with four steps runs exactly steps 1 to 4 of the script.
  options.maxSteps = 4;
  Run_SetLoopOptions(options);
  Run_Run();
  // Step 1 prints "000 ". In step 2 the press handler runs before the step event, which prints
  // "100 ". Step 3 has space up and "ab" typed. Step 4 has mouse_x 40 and the right button, 2.
  EXPECT_EQ(Trace(), "000 space1 100 0ab00 0ab402 ");
}

}  // namespace
}  // namespace world_test
