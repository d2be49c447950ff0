// Finding events through parents, performing and dispatching them, the room
// edge events, and the alarm and time line stages.
#include "Files/Run/Run_Handle_Others.h"
#include "World_Fixture.h"

namespace world_test {
namespace {

// Groups the event tests under the shared WorldTest setup.
class WorldEvent : public WorldTest {};

// Two parent chains: a above b above c, and wall above brick above tiny.
TEST_F(WorldEvent, FindEventInheritsThroughParentsAndTheOtherObjectsAncestors) {
  int32_t a = AddObject("a");
  int32_t b = AddObject("b", a);  // b's parent is a
  int32_t c = AddObject("c", b);
  int32_t wall = AddObject("wall");
  int32_t brick = AddObject("brick", wall);
  int32_t tiny = AddObject("tiny", brick);
  SetEvent(a, kEventStep, 0, EventOf({Say("a step")}));
  SetEvent(b, kEventStep, 0, EventOf({}));  // empty: not defined
  SetEvent(a, kEventCollision, wall, EventOf({Say("a hits wall")}));
  SetEvent(c, kEventCollision, wall, EventOf({Say("c hits wall")}));
  SetEvent(c, kEventCollision, brick, EventOf({Say("c hits brick")}));
  const CEvent* aStep = Objects.Get(a)->GetEvent(kEventStep, 0);
  const CEvent* aWall = Objects.Get(a)->GetEvent(kEventCollision, wall);
  const CEvent* cWall = Objects.Get(c)->GetEvent(kEventCollision, wall);
  const CEvent* cBrick = Objects.Get(c)->GetEvent(kEventCollision, brick);
  EXPECT_EQ(Object_FindEvent(c, kEventStep, 0), aStep);  // through b, whose own is empty
  EXPECT_EQ(Object_FindEvent(b, kEventStep, 0), aStep);
  // No object in b's chain defines step 1.
  EXPECT_EQ(Object_FindEvent(b, kEventStep, 1), nullptr);
  // Collisions: the other object's ancestors too, the parent's match first.
  EXPECT_EQ(Object_FindEvent(b, kEventCollision, tiny), aWall);
  // c's own event for brick is an exact match. For tiny, a's event for wall wins over c's event
  // for brick, so the search up through c's parents, widened through tiny's ancestors, ends before
  // c is tried with brick.
  EXPECT_EQ(Object_FindEvent(c, kEventCollision, brick), cBrick);
  // The parent's match (through tiny's ancestors) comes before c's own match
  // through tiny's parent brick.
  EXPECT_EQ(Object_FindEvent(c, kEventCollision, tiny), aWall);
  EXPECT_EQ(Object_FindEvent(c, kEventCollision, wall), cWall);
  // a is not an ancestor of wall, so a's events give wall nothing.
  EXPECT_EQ(Object_FindEvent(wall, kEventCollision, a), nullptr);
  // b has no collision event of its own; its parent's match with wall
  // (through brick's parent) is found.
  EXPECT_EQ(Object_FindEvent(b, kEventCollision, brick), aWall);
  // Out of range.
  EXPECT_EQ(Object_FindEvent(99, kEventStep, 0), nullptr);
  // Event types 11 and -1 lie outside the type table.
  EXPECT_EQ(Object_FindEvent(a, 11, 0), nullptr);
  EXPECT_EQ(Object_FindEvent(a, -1, 0), nullptr);
  // Inherited events count: c has a step event only through a.
  EXPECT_TRUE(Object_HasEvents(c, kEventCollision));
  EXPECT_TRUE(Object_HasEvents(c, kEventStep));
  EXPECT_FALSE(Object_HasEvents(c, kEventDraw));
}

TEST_F(WorldEvent, ParentOrderBeatsTheOwnMatchThroughTheOtherObjectsParent) {
  int32_t p = AddObject("p");
  int32_t o = AddObject("o", p);
  int32_t wall = AddObject("wall");
  int32_t brick = AddObject("brick", wall);
  SetEvent(p, kEventCollision, brick, EventOf({Say("p brick")}));
  SetEvent(o, kEventCollision, wall, EventOf({Say("o wall")}));
  // o has no event for brick. Its parent p does, and that event is returned ahead of o's own event
  // for brick's parent wall.
  EXPECT_EQ(Object_FindEvent(o, kEventCollision, brick), Objects.Get(p)->GetEvent(kEventCollision, brick));
}

TEST_F(WorldEvent, ABrokenParentCycleEndsTheSearch) {
  // a's parent is b (index 1) and b's parent is a (index 0), so each is the other's ancestor.
  int32_t a = AddObject("a", 1);
  int32_t b = AddObject("b", 0);
  SetEvent(a, kEventCollision, 5, EventOf({Say("x")}));
  // The search ends instead of looping. a's collision event names object 5, which does not exist,
  // so nothing matches.
  EXPECT_EQ(Object_FindEvent(b, kEventStep, 0), nullptr);
  EXPECT_EQ(Object_FindEvent(b, kEventCollision, a), nullptr);
  EXPECT_FALSE(Object_HasEvents(b, kEventDraw));
  CInstance* i = Instance_Add(b, 0, 0);
  // Instance_IsOf still sees a as an ancestor of b.
  EXPECT_TRUE(Instance_IsOf(*i, a));
}

TEST_F(WorldEvent, DispatchGoesObjectByObjectAndPerformForAllInRoomListOrder) {
  int32_t first = AddObject("first");
  int32_t second = AddObject("second");
  int32_t child = AddObject("child", first);
  for (int32_t o : {first, second}) {
    SetEvent(o, kEventStep, kStepBegin, EventOf({Code("show_debug_message(string(x));")}));
    SetEvent(o, kEventOther, kOtherRoomStart, EventOf({Code("show_debug_message(string(x));")}));
  }
  Instance_Add(second, 1, 0);
  Instance_Add(child, 2, 0);
  Instance_Add(first, 3, 0);
  Instance_Add(second, 4, 0);
  // Objects come in index order, and child is listed because it inherits first's begin step.
  EXPECT_EQ(Event_Objects(kEventStep, kStepBegin), (std::vector<int32_t>{first, second, child}));
  Event_StepStage(kStepBegin);
  // Each object runs only its own instances: first's x=3, then second's 1 and 4, then child's 2.
  EXPECT_EQ(Trace(), "3142");
  Trace().clear();
  Event_PerformForAll(kEventOther, kOtherRoomStart);
  // Performing for all follows the room list, which here is the order in which instances were
  // added.
  EXPECT_EQ(Trace(), "1234");
}

TEST_F(WorldEvent, InstancesCreatedDuringAWalkOverAllAreNotVisited) {
  int32_t o = AddObject("o");
  SetEvent(o, kEventOther, kOtherRoomStart,
           EventOf({Code("show_debug_message(string(x)); if (x < 10) instance_create(x + 10, 0, o);")}));
  SetEvent(o, kEventCreate, 0, EventOf({Code("show_debug_message('c' + string(x));")}));
  Instance_Add(o, 1, 0);
  Instance_Add(o, 2, 0);
  Event_PerformForAll(kEventOther, kOtherRoomStart);
  // Instances 1 and 2 each create one at x+10, whose create event prints c11 and c12 at once. The
  // new instances are not visited; otherwise 11 and 12 would print again.
  EXPECT_EQ(Trace(), "1c112c12");
  EXPECT_EQ(Instance_Count(), 4);
}

TEST_F(WorldEvent, InheritedRunsTheParentsEventForTheSameSelfAndOther) {
  int32_t gp = AddObject("gp");
  int32_t p = AddObject("p", gp);
  int32_t c = AddObject("c", p);
  SetEvent(gp, kEventOther, kOtherUser0 + 1, EventOf({Code("show_debug_message('gp' + string(other.x));")}));
  SetEvent(p, kEventOther, kOtherUser0 + 1,
           EventOf({Code("show_debug_message('p'); event_inherited();"), Say("p2")}));
  // c's event says c, then calls action_inherited, which runs p's event for the same self and
  // other.
  SetEvent(c, kEventOther, kOtherUser0 + 1, EventOf({Say("c"), Control(kActionNormal), [] {
                                                       CAction a;
                                                       a.executionType = kExecuteFunction;
                                                       a.functionIndex = Function_Find("action_inherited");
                                                       return a;
                                                     }()}));
  CInstance* self = Instance_Add(c, 0, 0);
  CInstance* other = Instance_Add(gp, 5, 0);
  Event_Perform(self, other, kEventOther, kOtherUser0 + 1);
  // Trace: c; then p's code prints p, and its event_inherited runs gp's event, which prints gp and
  // other.x (5, the gp instance); then p's second action prints p2.
  EXPECT_EQ(Trace(), "cpgp5p2");
  // Nothing above the top.
  Trace().clear();
  Event_Perform(other, other, kEventOther, kOtherUser0 + 1);
  // gp's own event calls no inheritance, so only gp5 prints.
  EXPECT_EQ(Trace(), "gp5");
  // event_perform_object runs another object's event for self.
  Trace().clear();
  SetEvent(gp, kEventOther, kOtherUser0 + 2, EventOf({Code("event_perform_object(p, ev_other, ev_user1);")}));
  Event_Perform(other, other, kEventOther, kOtherUser0 + 2);
  // event_perform_object runs p's event with the gp instance as self. p's event_inherited still
  // goes to gp, p's parent, and other.x is 5 because both self and other are the gp instance.
  EXPECT_EQ(Trace(), "pgp5p2");
}

TEST_F(WorldEvent, NothingRunsWhileARequestIsPending) {
  int32_t o = AddObject("o");
  SetEvent(o, kEventStep, 0, EventOf({Say("step")}));
  CInstance* i = Instance_Add(o, 0, 0);
  // A pending request blocks both a direct perform and a step stage.
  Game.request = 3;
  Event_Perform(i, i, kEventStep, 0);
  Event_StepStage(0);
  EXPECT_EQ(Trace(), "");
  Game.request = kRequestNone;
  // Once the request is cleared, the same stage runs.
  Event_StepStage(0);
  EXPECT_EQ(Trace(), "step");
}

// The room edges ask for each instance's box; a spriteless instance has
// none and counts as wholly outside, so it gets both edge events.
TEST_F(WorldEvent, ARequestFromAnEdgeEventStopsTheEdgeEventsStillToRun) {
  struct TCase {
    int32_t sub;  // the event of the instance at x = 1 that runs the code
    const char* code;
    int32_t request;    // pending afterwards
    const char* trace;  // o = outside, b = boundary, then x
  } cases[] = {
      {kOtherOutside, "", kRequestNone, "o1o2o3b1b2b3"},
      {kOtherOutside, "room_goto(1);", 1, "o1"},
      {kOtherOutside, "game_end();", kRequestEnd, "o1"},
      {kOtherOutside, "game_restart();", kRequestRestart, "o1"},
      {kOtherOutside, "game_load('edges.sav');", kRequestLoad, "o1"},
      {kOtherOutside, "room_goto(7);", kRequestErrorStop, "o1"},  // no such room: fatal
      {kOtherBoundary, "room_goto(1);", 1, "o1o2o3b1"},
      {kOtherBoundary, "game_end();", kRequestEnd, "o1o2o3b1"},
  };
  // A 100 by 100 room; the spriteless instances at x 1 to 3 count as outside.
  int32_t edges = AddRoom("edges");
  // A second room makes room_goto(1) valid; room 7 does not exist.
  AddRoom("next");
  Rooms.items[edges]->width = 100;
  Rooms.items[edges]->height = 100;
  for (const auto& c : cases) {
    // Fresh objects for each case: an event's actions are prepared once.
    int32_t first = AddObject("first");
    int32_t second = AddObject("second");
    for (int32_t o : {first, second})
      for (int32_t sub : {kOtherOutside, kOtherBoundary}) {
        std::string say =
            std::string("show_debug_message('") + (sub == kOtherOutside ? "o" : "b") + "' + string(x));";
        // Only the first object's event of the case's kind carries the code, and only its instance
        // at x=1 runs it.
        if (o == first && sub == c.sub) say += "if (x == 1) {" + std::string(c.code) + "}";
        SetEvent(o, kEventOther, sub, EventOf({Code(say)}));
      }
    // A freshly built state is made current for each case. The traces hold only three instances,
    // which shows that the earlier case's instances are gone.
    Room_SetState(edges, Room_BuildState(edges));
    ASSERT_TRUE(Room_MakeCurrent(edges));
    // Room order is x=1, x=3, x=2, but the traces run 1, 2, 3. The edge events therefore go object
    // by object, and every outside event comes before any boundary event.
    Instance_Add(first, 1, 0);
    Instance_Add(second, 3, 0);
    Instance_Add(first, 2, 0);
    Game.request = kRequestNone;
    Trace().clear();
    Run_HandleBoundary();
    // With a request from an outside event, the run stops after o1. With a request from a boundary
    // event, all outside events run first and the run stops after b1.
    EXPECT_EQ(Trace(), c.trace) << c.code;
    EXPECT_EQ(Game.request, c.request) << c.code;
  }
  // Leaves no request pending once the cases end.
  Game.request = kRequestNone;
}

TEST_F(WorldEvent, ADispatchAsksNoTestOnceARequestIsPending) {
  int32_t o = AddObject("o");
  SetEvent(o, kEventStep, 0, EventOf({Code("show_debug_message(string(x)); if (x == 2) game_end();")}));
  for (int32_t x : {1, 2, 3}) Instance_Add(o, x, 0);
  std::string asked;
  // The test always answers true, so only the request can stop the walk.
  Event_Dispatch(kEventStep, 0, [&](const CInstance& i) {
    asked += std::to_string(static_cast<int>(i.x));
    return true;
  });
  // Instance 2's game_end sets the request, and instance 3 is neither asked nor run.
  EXPECT_EQ(asked, "12");
  EXPECT_EQ(Trace(), "12");
  EXPECT_EQ(Game.request, kRequestEnd);
  Game.request = kRequestNone;
}

TEST_F(WorldEvent, AlarmsCountDownOnlyForObjectsWithTheAlarmEvent) {
  int32_t with = AddObject("with");
  int32_t without = AddObject("without");
  SetEvent(with, kEventAlarm, 0, EventOf({Say("0")}));
  SetEvent(with, kEventAlarm, 1, EventOf({Say("1")}));
  CInstance* a = Instance_Add(with, 0, 0);
  CInstance* b = Instance_Add(without, 0, 0);
  // Trace: alarm 0 goes from 2 to 1 in the first stage, from 1 to 0 in the second (where it
  // fires), and rests at -1. Alarm 1 starts at 0 and becomes -1 without firing.
  a->alarm[0] = 2;
  a->alarm[1] = 0;
  b->alarm[0] = 2;
  std::string steps;
  for (int k = 0; k < 3; ++k) {
    Trace().clear();
    Event_AlarmStage();
    steps += "[" + Trace() + "]";
  }
  EXPECT_EQ(steps, "[][0][]");  // set to 2: fires two steps later; set to 0: never
  EXPECT_EQ(a->alarm[0], -1);
  EXPECT_EQ(a->alarm[1], -1);
  EXPECT_EQ(b->alarm[0], 2);  // no alarm event: never counted down
}

TEST_F(WorldEvent, TimeLinesRunTheMomentsTheirPositionPasses) {
  TimeLines.Resize(1);
  TimeLines.items[0] = std::make_unique<CTimeLine>();
  TimeLines.names[0] = "tl";
  // Moments at steps 0, 3, 4 and 9, pushed in step order.
  for (int32_t step : {0, 3, 4, 9}) {
    TMoment m;
    m.step = step;
    m.event = EventOf({Say("m" + std::to_string(step))});
    TimeLines.items[0]->moments.push_back(std::move(m));
  }
  int32_t o = AddObject("o");
  CInstance* i = Instance_Add(o, 0, 0);
  // The instance keeps its default position and speed; only the time line is set.
  i->timelineIndex = 0;
  std::string steps;
  for (int k = 0; k < 3; ++k) {
    Trace().clear();
    Event_TimeLineStage();
    steps += "[" + Trace() + "]";
  }
  // The traces fit running each moment from the old position up to, but not including, the new
  // one: 0 to 1 runs m0, then 1 to 2 and 2 to 3 run nothing.
  EXPECT_EQ(steps, "[m0][][]");
  // Two moments in one step with speed 2, in time order.
  i->timelineSpeed = 2;
  Trace().clear();
  Event_TimeLineStage();
  // From 3 to 5, both moment 3 and moment 4 are passed.
  EXPECT_EQ(Trace(), "m3m4");
  // Speed 0 runs nothing; a position beyond the last moment runs nothing more.
  i->timelineSpeed = 0;
  Trace().clear();
  Event_TimeLineStage();
  i->timelineSpeed = 1;
  i->timelinePosition = 10;
  Event_TimeLineStage();
  // Speed 0 keeps the position; from 10 on, no moment is left.
  EXPECT_EQ(Trace(), "");
  // A moment's errors name the time line and the step.
  TimeLines.items[0]->moments[3].event = EventOf({Code("y = nothing_here;")});
  // Prepared actions are cleared so that the replaced moment's action is prepared again.
  Action_ClearPrepared();
  i->timelinePosition = 9;
  Event_TimeLineStage();
  ASSERT_EQ(Reports().size(), 1u);
  // rfind at 0 is a starts-with test on the message.
  EXPECT_EQ(
      Reports()[0].message.rfind("ERROR in\r\naction number 1\r\nat time step 9\r\nof time line tl:", 0), 0u)
      << Reports()[0].message;
}

}  // namespace
}  // namespace world_test
