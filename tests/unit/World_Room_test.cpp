// Rooms and the game: the room order, the room commands and their fatal
// messages, entering and leaving rooms, persistence, the depth sort, and
// the main loop's step and frame budget.
#include "Files/Run/Run_Game.h"
#include "Files/Run/Run_Main.h"
#include "Files/World/Room_State.h"
#include "World_Fixture.h"

namespace world_test {
namespace {

class WorldRoom : public WorldTest {
 protected:
  // The loop options are reset so a test that changed them, such as the step-limit test, does not
  // carry them into the next test.
  void TearDown() override {
    Run_SetLoopOptions(TLoopOptions());
    WorldTest::TearDown();
  }

  // An object whose events say what happens to it: "<name> <event>;".
  int32_t Talker(const std::string& name, bool persistent = false) {
    // Each of the create, game start, room start, room end and game end events appends "<name>
    // <word>;" to the trace, which lets tests read the event order.
    int32_t o = AddObject(name);
    Objects.Get(o)->persistent = persistent;
    const std::pair<int32_t, const char*> events[] = {
        {kOtherGameStart, "gs"}, {kOtherRoomStart, "rs"}, {kOtherRoomEnd, "re"}, {kOtherGameEnd, "ge"}};
    SetEvent(o, kEventCreate, 0, EventOf({Say(name + " create;")}));
    for (const auto& [sub, word] : events)
      SetEvent(o, kEventOther, sub, EventOf({Say(name + " " + word + ";")}));
    return o;
  }
};

TEST_F(WorldRoom, PreviousAndNextFollowTheRoomOrder) {
  for (const char* n : {"r0", "r1", "r2", "r3"}) AddRoom(n);
  // RoomOrder holds room indices. Previous and next are the neighbours in this list, and -1 past
  // either end.
  RoomOrder = {2, 0, 1};
  EXPECT_EQ(Room_Previous(2), -1);
  EXPECT_EQ(Room_Next(2), 0);
  EXPECT_EQ(Room_Previous(0), 2);
  EXPECT_EQ(Room_Next(1), -1);
  EXPECT_EQ(Room_Previous(1), 0);
  EXPECT_EQ(Room_Previous(7), -1);
  EXPECT_EQ(Room_Next(-1), -1);
  // A room outside the order is looked up as the last (previous) or the
  // first (next) entry.
  EXPECT_EQ(Room_Previous(3), 0);
  // Traced: for previous, room 3 is taken as the last entry 1, whose previous is 0. For next, it
  // is taken as the first entry 2, whose next is 0.
  EXPECT_EQ(Room_Next(3), 0);
}

// The commands only set Game.request. It is reset between them so each command's own target shows.
// From room 0, next is 1, restart is 0, and previous has no room.
TEST_F(WorldRoom, RoomCommandsSetTheRequestOrStopWithAFatalError) {
  AddRoom("r0");
  AddRoom("r1");
  Room_Enter(0, true);
  Room_Goto(1);
  EXPECT_EQ(Game.request, 1);
  Game.request = kRequestNone;
  Room_GotoNext();
  EXPECT_EQ(Game.request, 1);
  Game.request = kRequestNone;
  Room_Restart();
  EXPECT_EQ(Game.request, 0);
  Game.request = kRequestNone;
  Room_GotoPrevious();
  // A failing command sets kRequestErrorStop and adds exactly one fatal report.
  EXPECT_EQ(Game.request, kRequestErrorStop);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_TRUE(Reports()[0].fatal);
  EXPECT_EQ(Reports()[0].message, "Moving to previous room before the first room.");
  // Once stopping, nothing more is reported.
  Room_Goto(9);
  // Without the stopping state, Room_Goto(9) would have added an unexisting-room report.
  EXPECT_EQ(Reports().size(), 1u);
}

// A plain function pointer is used; the captureless lambdas in the table convert to it.
struct TMessageCase {
  void (*command)();
  const char* message;
};

// With a single room, every command here has no valid target.
TEST_F(WorldRoom, FatalRoomMessages) {
  AddRoom("only");
  const TMessageCase cases[] = {
      {[] { Room_Goto(5); }, "Unexisting room number: 5"},
      {[] { Room_Goto(-1); }, "Unexisting room number: -1"},
      {Room_GotoNext, "Moving to next room after the last room."},
      {Room_GotoPrevious, "Moving to previous room before the first room."},
  };
  for (const auto& c : cases) {
    Room_Enter(0, false);
    // The reports and the stopping flag are cleared for each case, because once stopping nothing
    // more would be reported.
    Reports().clear();
    ErrorState.stopping = false;
    c.command();
    ASSERT_EQ(Reports().size(), 1u) << c.message;
    EXPECT_EQ(Reports()[0].message, c.message);
    EXPECT_EQ(Game.request, kRequestErrorStop);
  }
}

// Each instance gets its creation code before its create event, in room order. Then every instance
// gets game start, the room's creation code runs, and every instance gets room start.
TEST_F(WorldRoom, EnteringRunsCreationCodeCreateGameStartRoomCodeAndRoomStart) {
  int32_t a = Talker("a");
  int32_t b = Talker("b");
  AddRoom("r", {{0, 0, b, 100010, ""}, {0, 0, a, 100011, "show_debug_message('a code;');"}}, false,
          "show_debug_message('room code;');");
  Room_Enter(0, true);
  EXPECT_EQ(Trace(), "b create;a code;a create;b gs;a gs;room code;b rs;a rs;");
  // The second listed instance sits at index 1 and keeps the id the room gave it.
  EXPECT_EQ(Instance_At(1)->id, 100011);
  Trace().clear();
  Room_Leave(true);
  // On leaving, room end goes to every instance before game end does.
  EXPECT_EQ(Trace(), "b re;a re;b ge;a ge;");
  EXPECT_EQ(Room_GetState(0), nullptr);  // not persistent: freed
}

// Neither bad snippet stops the room: the instance is still created and started, and each error is
// a non-fatal report.
TEST_F(WorldRoom, ACreationCodeThatDoesNotCompileIsReportedAndSkipped) {
  int32_t a = Talker("a");
  AddRoom("r", {{0, 0, a, 100001, "x = ;"}}, false, "y = ;");
  Room_Enter(0, false);
  EXPECT_EQ(Trace(), "a create;a rs;");
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_FALSE(Reports()[0].fatal);
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(Reports()[0].message.rfind("COMPILATION ERROR in initialization code for instance\r", 0), 0u);
  EXPECT_EQ(Reports()[1].message.rfind("COMPILATION ERROR in room script\r", 0), 0u);
}

TEST_F(WorldRoom, PersistentInstancesTravelAndReplaceTheirOwnRecord) {
  int32_t hero = Talker("hero", true);
  int32_t rock = Talker("rock");
  AddRoom("home", {{0, 0, hero, 100001, ""}, {0, 0, rock, 100002, ""}});
  AddRoom("away");
  Room_Enter(0, true);
  CInstance* h = Instance_Find(100001);
  h->x = 33;
  Trace().clear();
  // Both instances get room end on leaving. Only the persistent hero is carried into "away", where
  // it alone gets room start.
  Room_Leave(false);
  Room_Enter(1, false);
  EXPECT_EQ(Trace(), "hero re;rock re;hero rs;");
  ASSERT_EQ(Instance_Count(), 1);
  EXPECT_EQ(Instance_At(0)->id, 100001);
  EXPECT_EQ(Instance_At(0)->x, 33);
  Trace().clear();
  Room_Leave(false);
  Room_Enter(0, false);
  // Home is built again; the record's hero is replaced by the traveller, so
  // it gets no creation code or create event and is not doubled.
  EXPECT_EQ(Trace(), "hero re;rock create;rock rs;hero rs;");
  // Instance_Number counts the instances of an object, so 1 shows the record's hero was not added
  // beside the traveller.
  EXPECT_EQ(Instance_Number(hero), 1);
  EXPECT_EQ(Instance_FindLive(100001)->x, 33);
}

TEST_F(WorldRoom, APersistentRoomKeepsItsStateAndRunsOnlyRoomStartAgain) {
  int32_t a = Talker("a");
  AddRoom("kept", {{0, 0, a, 100001, "show_debug_message('code;');"}}, true, "show_debug_message('rc;');");
  AddRoom("other");
  Room_Enter(0, true);
  CRoomState* kept = Room_Current();
  Instance_At(0)->y = 12;
  Room_Leave(false);
  Room_Enter(1, false);
  // A persistent room's state survives leaving as the same object.
  EXPECT_EQ(Room_GetState(0), kept);
  Trace().clear();
  Room_Leave(false);
  Room_Enter(0, false);
  // Coming back runs no creation code, create event or room code, only room start.
  EXPECT_EQ(Trace(), "a rs;");
  EXPECT_EQ(Room_Current(), kept);
  EXPECT_EQ(Instance_At(0)->y, 12);
  EXPECT_EQ(Room_CurrentIndex(), 0);
}

// The room end event calls room_goto(0). The request that was already pending, 1, survives leaving
// unchanged.
TEST_F(WorldRoom, ARequestRaisedInRoomEndIsDropped) {
  int32_t a = AddObject("a");
  SetEvent(a, kEventOther, kOtherRoomEnd, EventOf({Code("room_goto(0);")}));
  AddRoom("r0", {{0, 0, a, 100001, ""}});
  AddRoom("r1");
  Room_Enter(0, true);
  Game.request = 1;
  Room_Leave(false);
  EXPECT_EQ(Game.request, 1);
}

TEST_F(WorldRoom, DepthSortIsStableWithLargerDepthsFirst) {
  int32_t o = AddObject("o");
  AddRoom("r");
  Room_Enter(0, false);
  // Instance k sits at x = k. Sorting by depth from largest to smallest while keeping ties in
  // insertion order gives 5s (1, 4), then 0s (0, 2, 5), then -3 (3): "140253".
  const double depths[] = {0, 5, 0, -3, 5, 0};
  for (int k = 0; k < 6; ++k) Instance_Add(o, k, 0)->depth = depths[k];
  Room_DepthSort();
  std::string order;
  for (int k = 0; k < Instance_Count(); ++k) order += std::to_string(static_cast<int>(Instance_At(k)->x));
  EXPECT_EQ(order, "140253");
}

TEST_F(WorldRoom, PerObjectListsFollowTheSortedRoomListAfterTheRemovalPass) {
  int32_t o = AddObject("o");
  AddRoom("r");
  Room_Enter(0, false);
  const double depths[] = {0, 5, -3};
  for (int k = 0; k < 3; ++k) Instance_Add(o, k, 0)->depth = depths[k];
  auto listOrder = [&] {
    std::string order;
    for (CInstance* in : *Room_Current()->Exact(o)) order += std::to_string(static_cast<int>(in->x));
    return order;
  };
  // Before the sort, the per-object list is in creation order.
  EXPECT_EQ(listOrder(), "012");
  Room_DepthSort();
  // Nothing was removed, yet the pass brings the list in line with the room list.
  Room_Current()->RemoveMarked();
  // The room list after the sort is depth 5, 0, -3, that is x = 1, 0, 2.
  EXPECT_EQ(listOrder(), "102");
  Room_DepthSort();  // already in order: nothing moves
  Room_Current()->RemoveMarked();
  EXPECT_EQ(listOrder(), "102");
}

TEST_F(WorldRoom, FrameBudgetRoundsHalvesToEven) {
  // The first argument is steps per second and the second is milliseconds already spent. 1000/30
  // is 33.3, giving 33; 33.3 - 40 is -6.7, giving -7.
  EXPECT_EQ(Run_FrameDelay(30, 0), 33);
  EXPECT_EQ(Run_FrameDelay(30, 40), -7);
  EXPECT_EQ(Run_FrameDelay(80, 0), 12);  // 12.5
  EXPECT_EQ(Run_FrameDelay(400, 0), 2);  // 2.5
  // A speed of 0 yields a full second rather than a division by zero.
  EXPECT_EQ(Run_FrameDelay(0, 0), 1000);
}

TEST_F(WorldRoom, AStepStopsWhereARequestAppearsAndSkipsDrawing) {
  int32_t o = AddObject("o");
  // Begin step asks for a restart only when x is 1, so the first step runs whole and the second
  // stops.
  SetEvent(o, kEventStep, kStepBegin, EventOf({Say("b;"), Code("if (x == 1) room_restart();")}));
  SetEvent(o, kEventStep, kStepNormal, EventOf({Say("s;")}));
  SetEvent(o, kEventStep, kStepEnd, EventOf({Say("e;")}));
  SetEvent(o, kEventDraw, 0, EventOf({Say("d;")}));
  AddRoom("r", {{0, 0, o, 100001, ""}});
  Room_Enter(0, true);
  CInstance* i = Instance_At(0);
  i->hspeed = 2;
  Trace().clear();
  Run_Step();
  EXPECT_EQ(Trace(), "b;s;e;d;");
  // hspeed 2 moves x from 0 to 2, and xprevious keeps the position from before the move.
  EXPECT_EQ(i->x, 2);
  EXPECT_EQ(i->xprevious, 0);
  i->SetPosition(1, 0);
  Trace().clear();
  Run_Step();
  EXPECT_EQ(Trace(), "b;");
  EXPECT_EQ(i->x, 1);  // no motion after the request
  // The restart targets the current room, index 0.
  EXPECT_EQ(Game.request, 0);
}

TEST_F(WorldRoom, TheLoopPlaysUntilTheStepLimitOrGameEnd) {
  int32_t o = Talker("o");
  SetEvent(o, kEventStep, 0,
           EventOf({Code("n += 1; show_debug_message('s' + string(n) + ';'); if (n == 3) game_end();")}));
  // This replaces the Talker's create event, which is why the trace shows no "o create;".
  SetEvent(o, kEventCreate, 0, EventOf({Code("n = 0;")}));
  AddRoom("r", {{0, 0, o, 100001, ""}});
  TLoopOptions options;
  options.fast = true;
  // The limit of two steps ends the game before game_end runs at n == 3, yet game end events still
  // fire.
  options.maxSteps = 2;
  Run_SetLoopOptions(options);
  Run_Run();
  EXPECT_EQ(Trace(), "o gs;o rs;s1;s2;o re;o ge;");
  EXPECT_FALSE(Game.running);
  EXPECT_EQ(Room_Current(), nullptr);
  Trace().clear();
  // With -1 there is no step limit, so the game runs until game_end at the third step.
  options.maxSteps = -1;
  Run_SetLoopOptions(options);
  Run_Run();
  EXPECT_EQ(Trace(), "o gs;o rs;s1;s2;s3;o re;o ge;");
  EXPECT_EQ(Game.stepCount, 3);
}

TEST_F(WorldRoom, EscapeEndsTheGameWhenTheSettingsSaySo) {
  // 27 is the Escape key code; the key is consumed only when it ends the game.
  InputState.keyboardLastKey = 27;
  Options.escEndsGame = false;
  Run_HandleSpecialKeys();
  EXPECT_EQ(Game.request, kRequestNone);
  EXPECT_EQ(InputState.keyboardLastKey, 27);
  Options.escEndsGame = true;
  Run_HandleSpecialKeys();
  EXPECT_EQ(Game.request, kRequestEnd);
  EXPECT_EQ(InputState.keyboardLastKey, 0);
}

}  // namespace
}  // namespace world_test
