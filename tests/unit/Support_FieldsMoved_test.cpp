// A field list in a project's own order: one field moved, the rest in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Support/Support_Fields.h"
#include "Files/World/Room_Class.h"

namespace {
// Three plain int fields, enough to show each position a moved field can take: first, middle and
// last.
struct TThree {
  int32_t a = 0, b = 0, c = 0;
};

// The table lists the fields in declaration order a, b, c, which is the order each expectation
// below is measured against.
const TField<TThree> kThree[] = {{"a", &TThree::a}, {"b", &TThree::b}, {"c", &TThree::c}};

// Takes the field list by value and collects only the names, so order can be compared as a plain
// vector of strings.
std::vector<std::string> Names(TFields<TThree> f) {
  std::vector<std::string> out;
  for (const auto& x : f) out.push_back(x.name);
  return out;
}

// The moved field leaves its place and goes in just before the target: moving "a" before "c" first
// gives b, c, then inserts a before c to give b, a, c. Moving a field before itself keeps the
// order.
TEST(FieldsMoved, MovesOneFieldBeforeAnother) {
  EXPECT_EQ(Names(Fields_Moved<TThree>(kThree, "c", "a")), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(Names(Fields_Moved<TThree>(kThree, "a", "c")), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(Names(Fields_Moved<TThree>(kThree, "b", "b")), (std::vector<std::string>{"a", "b", "c"}));
}

// If either name is not in the table, the list comes back unchanged rather than failing.
TEST(FieldsMoved, UnknownNamesLeaveTheOrder) {
  EXPECT_EQ(Names(Fields_Moved<TThree>(kThree, "x", "a")), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Names(Fields_Moved<TThree>(kThree, "a", "x")), (std::vector<std::string>{"a", "b", "c"}));
}

// The two lists hold the same ten fields and differ only in where grid_x and grid_y sit: the room
// file has grid_y first, the project has grid_x first.
TEST(FieldsMoved, RoomFileHoldsGridYFirstAndProjectGridXFirst) {
  // Same as Names above, but typed for CRoom's field list.
  auto names = [](TFields<CRoom> f) {
    std::vector<std::string> out;
    for (const auto& x : f) out.push_back(x.name);
    return out;
  };
  const std::vector<std::string> file = {"caption",
                                         "width",
                                         "height",
                                         "grid_y",
                                         "grid_x",
                                         "speed",
                                         "persistent",
                                         "background_color",
                                         "show_background_color",
                                         "creation_code"};
  const std::vector<std::string> project = {"caption",
                                            "width",
                                            "height",
                                            "grid_x",
                                            "grid_y",
                                            "speed",
                                            "persistent",
                                            "background_color",
                                            "show_background_color",
                                            "creation_code"};
  EXPECT_EQ(names(CRoom::Fields()), file);
  EXPECT_EQ(names(CRoom::ProjectFields()), project);
}
}  // namespace
