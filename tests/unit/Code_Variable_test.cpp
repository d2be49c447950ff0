// Variable lists: storage of plain values and arrays, deep copies, the
// stream form; the name tables of variables and constants.
#include <gtest/gtest.h>

#include <set>

#include "Code_Fixture.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Variable_BuiltIn.h"
#include "Files/Code/Variable_Class.h"
#include "Files/Code/Variable_Main.h"

namespace {
bool Get(const CVariableList& l, int32_t id, int32_t index, RValue& v) { return l.Get(id, index, v); }

TEST(CodeVariableList, PlainValueIsElementZero) {
  CVariableList l;
  RValue v;
  l.Set(100, 0, RValue(1.0));
  ASSERT_TRUE(Get(l, 100, 0, v));
  EXPECT_EQ(v.real, 1);
  l.Set(100, 1, RValue(2.0));  // a[1] and a[0, 1] are combined index 1
  ASSERT_TRUE(Get(l, 100, 1, v));
  EXPECT_EQ(v.real, 2);
  l.Set(100, 32000, RValue("row1"));  // a[1, 0]
  ASSERT_TRUE(Get(l, 100, 32000, v));
  EXPECT_EQ(v.str, "row1");
  EXPECT_EQ(l.Count(), 1);
}

TEST(CodeVariableList, WritingAnElementGrowsOnlyWhatItNeeds) {
  Options_Reset();
  CVariableList l;
  RValue v;
  l.Set(7, 5, RValue(1.0));
  ASSERT_TRUE(Get(l, 7, 0, v));
  EXPECT_TRUE(v.IsReal() && v.real == 0);
  ASSERT_TRUE(Get(l, 7, 2, v));
  EXPECT_EQ(v.real, 0);
  EXPECT_FALSE(Get(l, 7, 6, v));
  EXPECT_FALSE(Get(l, 7, 32000, v));
  EXPECT_FALSE(Get(l, 8, 0, v));
  EXPECT_EQ(l.Variable(0).rows.size(), 1u);
  EXPECT_EQ(l.Variable(0).rows[0].size(), 6u);
  Options.treatUninitializedAs0 = true;
  ASSERT_TRUE(Get(l, 7, 6, v));
  EXPECT_EQ(v.real, 0);
  ASSERT_TRUE(Get(l, 8, 0, v));
  Options_Reset();
}

TEST(CodeVariableList, CopiesAreDeep) {
  CVariableList a, b;
  a.Set(1, 0, RValue("x"));
  a.Set(1, 40000, RValue(3.0));
  b.Set(9, 0, RValue(9.0));
  b.CopyFrom(a);
  b.Set(1, 40000, RValue(4.0));
  b.Set(2, 0, RValue(5.0));
  RValue v;
  ASSERT_TRUE(Get(a, 1, 40000, v));
  EXPECT_EQ(v.real, 3);
  EXPECT_FALSE(Get(a, 2, 0, v));
  EXPECT_FALSE(Get(b, 9, 0, v));
  CVariableList c(a);
  a.Set(1, 0, RValue("changed"));
  ASSERT_TRUE(Get(c, 1, 0, v));
  EXPECT_EQ(v.str, "x");
}

TEST(CodeVariableList, RowAndColumnPathsMeetTheCombinedIndex) {
  CVariableList l;
  int32_t hint = -1;
  l.SlotAt(100, 2, 5, hint) = RValue(7.0);
  l.Set(100, 0, RValue("plain"));
  int32_t stale = 99;  // a hint that names nothing finds the variable, never a second one
  l.SlotAt(100, 0, 3, stale) = RValue(3.0);
  EXPECT_EQ(l.Count(), 1);
  RValue v;
  ASSERT_TRUE(Get(l, 100, 2 * kArrayRowLength + 5, v));
  EXPECT_EQ(v.real, 7);
  ASSERT_TRUE(Get(l, 100, 3, v));
  EXPECT_EQ(v.real, 3);
  int32_t fresh = -1;
  ASSERT_NE(l.FindAt(100, 0, 0, fresh), nullptr);
  EXPECT_EQ(l.FindAt(100, 0, 0, fresh)->str, "plain");
  EXPECT_EQ(l.FindAt(100, 2, 6, fresh), nullptr);
  EXPECT_EQ(l.FindAt(100, 3, 0, fresh), nullptr);
  EXPECT_EQ(l.FindAt(101, 0, 0, fresh), nullptr);
}

TEST(CodeVariableList, AWatchedElementIsCopiedBeforeItsListChanges) {
  // What happens to the list, and whether the result then holds the copy.
  const struct {
    const char* what;
    void (*change)(CVariableList& watched, CVariableList& other);
    bool copied;
  } cases[] = {
      {"set in the list", [](CVariableList& l, CVariableList&) { l.Set(1, 0, RValue("new")); }, true},
      {"set elsewhere in it", [](CVariableList& l, CVariableList&) { l.Set(2, 5, RValue(1.0)); }, true},
      {"cleared", [](CVariableList& l, CVariableList&) { l.Clear(); }, true},
      {"copied over", [](CVariableList& l, CVariableList& o) { l.CopyFrom(o); }, true},
      {"another list set", [](CVariableList&, CVariableList& o) { o.Set(1, 0, RValue("other")); }, false},
      {"only read",
       [](CVariableList& l, CVariableList&) {
         RValue v;
         l.Get(1, 0, v);
       },
       false},
  };
  for (const auto& c : cases) {
    CVariableList watched, other;
    watched.Set(1, 0, RValue("kept"));
    RValue result(0.0);
    TVariableWatch w;
    watched.Watch(w, 1, 0, &result);
    c.change(watched, other);
    EXPECT_EQ(result.IsString() && result.str == "kept", c.copied) << c.what;
    EXPECT_EQ(w.list == nullptr, c.copied) << c.what;
    if (w.list) watched.Unwatch(w);
  }
  // A list that goes away copies first; letting go copies nothing; settling copies.
  RValue result(0.0);
  TVariableWatch w;
  {
    CVariableList l;
    l.Set(1, 3, RValue("gone"));
    l.Watch(w, 1, 3, &result);
  }
  EXPECT_EQ(result.str, "gone");
  EXPECT_EQ(w.list, nullptr);
  CVariableList l;
  l.Set(1, 0, RValue("x"));
  RValue untouched(5.0);
  l.Watch(w, 1, 0, &untouched);
  l.Unwatch(w);
  l.Set(1, 0, RValue("y"));
  EXPECT_TRUE(untouched.IsReal() && untouched.real == 5);
  l.Watch(w, 1, 0, &untouched);
  l.Settle(w);
  EXPECT_EQ(untouched.str, "y");
  EXPECT_EQ(w.list, nullptr);
}

TEST(CodeVariableList, StreamRoundTripAndVersion) {
  CVariableList a;
  a.Set(100000, 0, RValue("text"));
  a.Set(100000, 3, RValue(2.5));
  a.Set(100001, 32001, RValue("2d"));
  a.Set(5, 0, RValue(-1.0));
  CStream s;
  a.WriteTo(s);
  s.Seek(0);
  CVariableList b;
  b.Set(42, 0, RValue(1.0));
  b.ReadFrom(s);
  EXPECT_EQ(s.Remaining(), 0u);
  CStream again;
  b.WriteTo(again);
  EXPECT_EQ(again.Bytes(), s.Bytes());
  ASSERT_EQ(b.Count(), 3);
  RValue v;
  ASSERT_TRUE(Get(b, 100001, 32001, v));
  EXPECT_EQ(v.str, "2d");
  EXPECT_FALSE(Get(b, 42, 0, v));
  // Layout: version, count, then id, value (kind, real, string), rows.
  s.Seek(0);
  EXPECT_EQ(ReadInteger(s), 440);
  EXPECT_EQ(ReadInteger(s), 3);
  EXPECT_EQ(ReadInteger(s), 100000);
  EXPECT_EQ(ReadInteger(s), 1);
  EXPECT_EQ(ReadReal(s), 0);
  EXPECT_EQ(ReadString(s), "text");
  EXPECT_EQ(ReadInteger(s), 1);  // one row
  EXPECT_EQ(ReadInteger(s), 4);  // of four elements
  // Another version leaves the list empty.
  CStream other;
  WriteInteger(other, 441);
  WriteInteger(other, 0);
  other.Seek(0);
  b.ReadFrom(other);
  EXPECT_EQ(b.Count(), 0);
}

TEST(CodeVariableList, BrokenCountsFailWithoutHugeAllocations) {
  const std::vector<std::vector<int32_t>> broken = {
      {440, 0x7fffffff},
      {440, 1, 100000, 0, 0, 0, 0, 0x7fffffff},
      {440, -1},
      {440, 1, 100000},
  };
  for (const auto& ints : broken) {
    CStream s;
    for (int32_t i : ints) WriteInteger(s, i);
    s.Seek(0);
    CVariableList l;
    EXPECT_THROW(l.ReadFrom(s), EStreamReadError);
  }
}

TEST(CodeNames, BuiltinVariablesComeFirstInTheirFixedOrder) {
  EXPECT_EQ(BuiltinVar_Count(), 158);
  EXPECT_EQ(BuiltinVar_Find("x"), 0);
  EXPECT_EQ(BuiltinVar_Find("timeline_speed"), 42);
  EXPECT_EQ(BuiltinVar_Find("argument_relative"), 43);
  EXPECT_EQ(BuiltinVar_Find("argument15"), 60);
  // The executor reads the argument slots by these ids.
  EXPECT_EQ(BuiltinVar_Find("argument"), kArgumentArrayVariable);
  EXPECT_EQ(BuiltinVar_Find("argument0"), kFirstArgumentVariable);
  EXPECT_EQ(BuiltinVar_Find("argument15"), kFirstArgumentVariable + kScriptArgumentCount - 1);
  EXPECT_EQ(BuiltinVar_Find("font_align"), 157);
  EXPECT_EQ(BuiltinVar_Find("X"), -1);
  EXPECT_EQ(Variable_Id("speed"), BuiltinVar_Find("speed"));
  int32_t id = Variable_Id("some_user_name");
  EXPECT_GE(id, kFirstUserVariable);
  EXPECT_EQ(Variable_Id("some_user_name"), id);
  EXPECT_EQ(Variable_Name(id), "some_user_name");
  EXPECT_EQ(Variable_Name(9999), "<unknown built-in variable>");
  EXPECT_EQ(Variable_Name(kFirstUserVariable + 5000000), "<unknown variable>");
}

TEST(CodeNames, ConstantTable) {
  const auto& table = Constant_Table();
  EXPECT_EQ(table.size(), 205u);
  std::set<std::string> names;
  for (const auto& [name, value] : table) EXPECT_TRUE(names.insert(name).second) << name;
  const struct {
    const char* name;
    double value;
  } samples[] = {{"self", -1},
                 {"local", -7},
                 {"pi", 3.141592653589793},
                 {"c_gray", 8421504},
                 {"c_silver", 12632256},
                 {"c_aqua", 16776960},
                 {"vk_f12", 123},
                 {"vk_numpad9", 105},
                 {"vk_ralt", 165},
                 {"ev_joystick1_button1", 21},
                 {"ev_joystick2_button8", 43},
                 {"ev_user7", 17},
                 {"ev_step_end", 2},
                 {"fa_archive", 32},
                 {"cr_arrrow", -2},
                 {"cr_size_all", -22},
                 {"bs_vertical", 7},
                 {"fs_strikeout", 8},
                 {"mb_any", -1},
                 {"dll_stdcall", 1},
                 {"ty_string", 1}};
  for (const auto& s : samples) {
    double v;
    ASSERT_TRUE(Constant_FindBuiltin(s.name, v)) << s.name;
    EXPECT_EQ(v, s.value) << s.name;
  }
  double v;
  EXPECT_FALSE(Constant_FindBuiltin("cr_arrow", v));
  EXPECT_FALSE(Constant_FindBuiltin("True", v));
}
}  // namespace
