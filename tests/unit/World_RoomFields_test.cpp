// The view fields, listed once, and the settings that a room resource and
// a live room share.
#include <gtest/gtest.h>

#include "Files/Support/Support_Stream.h"
#include "Files/World/Room_Class.h"
#include "Files/World/Room_State.h"

namespace {
// Each entry of the kRoomViewFields table is checked against the expected list by name, member
// pointer and object flag, in the same order. The default value of each member is read from a
// default-constructed view.
TEST(RoomFields, ViewFieldsInFileOrderWithTheirDefaults) {
  const struct {
    const char* name;
    // A pointer to member lets a single loop read any integer field of a view through
    // fresh.*member.
    int32_t TRoomView::*member;
    int32_t value;
    bool object;
  } expected[] = {
      {"left", &TRoomView::left, 0, false},        {"top", &TRoomView::top, 0, false},
      {"width", &TRoomView::width, 640, false},    {"height", &TRoomView::height, 480, false},
      {"port_x", &TRoomView::portX, 0, false},     {"port_y", &TRoomView::portY, 0, false},
      {"hborder", &TRoomView::hborder, 32, false}, {"vborder", &TRoomView::vborder, 32, false},
      {"hspeed", &TRoomView::hspeed, -1, false},   {"vspeed", &TRoomView::vspeed, -1, false},
      {"follow", &TRoomView::follow, -1, true},
  };
  // This is an ASSERT so that the indexed loop below can never run past the end of either table.
  ASSERT_EQ(std::size(kRoomViewFields), std::size(expected));
  // The list covers the whole view: its visibility and eleven integers.
  EXPECT_EQ(sizeof(TRoomView), sizeof(int32_t) * (1 + std::size(expected)));
  // Only visible has no table entry, so its default is checked here on its own.
  const TRoomView fresh;
  EXPECT_FALSE(fresh.visible);
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_STREQ(kRoomViewFields[i].name, expected[i].name);
    // The member pointers are compared with == inside EXPECT_TRUE, and the field name is streamed
    // into the failure message.
    EXPECT_TRUE(kRoomViewFields[i].member == expected[i].member) << expected[i].name;
    EXPECT_EQ(kRoomViewFields[i].object, expected[i].object) << expected[i].name;
    EXPECT_EQ(fresh.*expected[i].member, expected[i].value) << expected[i].name;
  }
}

// Every field of every view gets its own value, so a swapped or skipped field in Write or Read
// would show up in the comparison.
TEST(RoomFields, ARoomWritesAndReadsBackEveryViewField) {
  CRoom room;
  room.viewsEnabled = true;
  for (int v = 0; v < kRoomViews; ++v) {
    room.views[v].visible = v % 2 == 1;
    int32_t x = 100 * v;
    // View v gets 100*v+1 through 100*v+11 in table order. So view 3's fifth field, port_x, is 305
    // and view 7's eleventh field, follow, is 711.
    for (const auto& f : kRoomViewFields) room.views[v].*f.member = ++x;
  }
  CStream s;
  room.Write(s);
  // This rewinds the stream so Read starts at the first byte Write produced.
  s.Seek(0);
  CRoom back;
  ASSERT_TRUE(back.Read(s));
  EXPECT_EQ(back.views, room.views);
  EXPECT_EQ(back.views[3].portX, 305);
  EXPECT_EQ(back.views[7].follow, 711);
}

TEST(RoomFields, ALiveRoomStartsWithEverySettingOfItsRoom) {
  CRoom room;
  room.caption = "Level";
  room.width = 800;
  room.height = 600;
  room.gridX = 8;
  room.gridY = 4;
  room.speed = 45;
  room.persistent = true;
  room.backgroundColor = 0x123456;
  room.showBackgroundColor = false;
  room.creationCode = "x = 1;";
  room.backgrounds[2].visible = true;
  room.backgrounds[2].background = 3;
  room.viewsEnabled = true;
  room.views[5].visible = true;
  room.views[5].hborder = 99;
  // This guards the test: had every setting stayed at its default, the equality after the copy
  // would prove nothing.
  ASSERT_FALSE(static_cast<const TRoomSettings&>(room) == TRoomSettings());
  CRoomState state;
  RoomState_CopyFrom(state, room, 4);
  // Only the TRoomSettings base of each object is compared, so the check covers exactly the
  // settings the two share.
  EXPECT_TRUE(static_cast<const TRoomSettings&>(state) == static_cast<const TRoomSettings&>(room));
  // The index passed to RoomState_CopyFrom is stored as the state's index.
  EXPECT_EQ(state.index, 4);
  EXPECT_EQ(state.caption, "Level");
  EXPECT_EQ(state.views[5].hborder, 99);
}
}  // namespace
