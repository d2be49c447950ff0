// A room to run code in for the built-in variable tests: two rooms in the
// room order, the first one current with the instance self in it, and every
// game-wide value back at its start.
#pragma once

#include <memory>
#include <string>

#include "Code_Fixture.h"
#include "Files/Code/Variable_BuiltIn.h"
#include "Files/Run/Run_Variables.h"
#include "Files/World/Background_Main.h"
#include "Files/World/Room_Main.h"
#include "Sprite_Fixture.h"

class VariablesTest : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    Variables_Register();
    Rooms.Resize(2);
    for (int i = 0; i < 2; ++i) {
      Rooms.items[i] = std::make_unique<CRoom>();
      Rooms.names[i] = "room" + std::to_string(i);
    }
    Rooms.items[0]->caption = "First";
    Rooms.items[0]->speed = 30;
    RoomOrder = {0, 1};
    Room_SetState(0, Room_BuildState(0));
    ASSERT_TRUE(Room_MakeCurrent(0));
    room = Room_Current();
    ASSERT_NE(room, nullptr);
    self = Instance_Create(0);
  }

  void TearDown() override { CodeTest::TearDown(); }

  // The text of a failed run, or "" when the code ran.
  std::string RunError(const std::string& text) {
    TOutcome o = Run(text);
    return o.ok ? std::string() : o.error;
  }

  // The real value of an expression.
  double Num(const std::string& expression) {
    RValue v = Value(expression);
    EXPECT_TRUE(v.IsReal()) << expression;
    return v.real;
  }

  CRoomState* room = nullptr;
};
