// Variable lists: storage of plain values and arrays, deep copies, the
// stream form; the name tables of variables and constants.
#include <gtest/gtest.h>

#include <set>

#include "Code_Fixture.h"
#include "Files/Code/Code_Constant.h"
#include "Files/Code/Variable_BuiltIn.h"
#include "Files/Values/Variable_Class.h"
#include "Files/Values/Variable_Main.h"

namespace {
bool Get(const CVariableList& l, int32_t id, int32_t index, RValue& v) { return l.Get(id, index, v); }

TEST(CodeVariableList, PlainValueIsElementZero) {
  CVariableList l;
  RValue v;
  l.Set(100, 0, RValue(1.0));
  ASSERT_TRUE(Get(l, 100, 0, v));
  EXPECT_EQ(v.real, 1);
  // A combined index is row * kArrayRowLength + column, so 1 is row 0, column 1, and 32000 is row
  // 1, column 0.
  l.Set(100, 1, RValue(2.0));  // a[1] and a[0, 1] are combined index 1
  ASSERT_TRUE(Get(l, 100, 1, v));
  EXPECT_EQ(v.real, 2);
  l.Set(100, 32000, RValue("row1"));  // a[1, 0]
  ASSERT_TRUE(Get(l, 100, 32000, v));
  EXPECT_EQ(v.str, "row1");
  // All three writes went to a single variable with id 100.
  EXPECT_EQ(l.Count(), 1);
}

TEST(CodeVariableList, WritingAnElementGrowsOnlyWhatItNeeds) {
  Options_Reset();
  CVariableList l;
  RValue v;
  // Writing index 5 grows row 0 to six elements, and the unwritten ones read as real 0. Index 6,
  // row 1 and id 8 do not exist, so reading them fails.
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
  // With treatUninitializedAs0 set, reads of elements or ids that do not exist succeed and give 0.
  // The reset at the end keeps this global option from leaking into other tests.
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
  // CopyFrom replaces all of b, so id 9 is gone, and b's later writes leave a unchanged.
  b.CopyFrom(a);
  b.Set(1, 40000, RValue(4.0));
  b.Set(2, 0, RValue(5.0));
  RValue v;
  ASSERT_TRUE(Get(a, 1, 40000, v));
  EXPECT_EQ(v.real, 3);
  EXPECT_FALSE(Get(a, 2, 0, v));
  EXPECT_FALSE(Get(b, 9, 0, v));
  // A copy made by construction is deep as well: c keeps "x" after a changes.
  CVariableList c(a);
  a.Set(1, 0, RValue("changed"));
  ASSERT_TRUE(Get(c, 1, 0, v));
  EXPECT_EQ(v.str, "x");
}

TEST(CodeVariableList, RowAndColumnPathsMeetTheCombinedIndex) {
  CVariableList l;
  int32_t hint = -1;
  // SlotAt takes the row and column separately and returns a writable element that it creates if
  // needed. It lands on the same variable and combined index as Set.
  l.SlotAt(100, 2, 5, hint) = RValue(7.0);
  l.Set(100, 0, RValue("plain"));
  int32_t stale = 99;  // a hint that names nothing finds the variable, never a second one
  // A hint that points past the list is only a guess. The lookup still finds the existing id 100,
  // so the list keeps one variable.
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
  // FindAt never creates anything: a column, row or id that is not there gives null.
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
    // A watch points at one element and a result. Just before anything changes the watched list,
    // the element is copied into the result and the watch is released, with w.list set to null.
    watched.Watch(w, 1, 0, &result);
    // Setting, clearing or copying over the watched list triggers the copy. Changing another list
    // or only reading does not.
    c.change(watched, other);
    EXPECT_EQ(result.IsString() && result.str == "kept", c.copied) << c.what;
    EXPECT_EQ(w.list == nullptr, c.copied) << c.what;
    // A watch that is still attached is detached here, before the objects in the loop body go
    // away.
    if (w.list) watched.Unwatch(w);
  }
  // A list that goes away copies first; letting go copies nothing; settling copies.
  RValue result(0.0);
  TVariableWatch w;
  {
    CVariableList l;
    l.Set(1, 3, RValue("gone"));
    // When l is destroyed at the end of the block, it copies "gone" into result and releases the
    // watch.
    l.Watch(w, 1, 3, &result);
  }
  EXPECT_EQ(result.str, "gone");
  EXPECT_EQ(w.list, nullptr);
  CVariableList l;
  l.Set(1, 0, RValue("x"));
  RValue untouched(5.0);
  l.Watch(w, 1, 0, &untouched);
  // Unwatch detaches without copying, so the later Set leaves untouched at 5.
  l.Unwatch(w);
  l.Set(1, 0, RValue("y"));
  EXPECT_TRUE(untouched.IsReal() && untouched.real == 5);
  l.Watch(w, 1, 0, &untouched);
  // Settle copies the element's current value "y" right away and releases the watch.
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
  // ReadFrom replaces what the list held, so id 42 is gone, and it reads the whole stream. Writing
  // again gives the same bytes.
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
  // For the string "text" the value is written as kind 1, then real 0, then the string itself.
  EXPECT_EQ(ReadInteger(s), 1);
  EXPECT_EQ(ReadReal(s), 0);
  EXPECT_EQ(ReadString(s), "text");
  EXPECT_EQ(ReadInteger(s), 1);  // one row
  // Writing index 3 grew row 0 to four elements, so the rows part is one row of four.
  EXPECT_EQ(ReadInteger(s), 4);  // of four elements
  // Another version leaves the list empty.
  CStream other;
  WriteInteger(other, 441);
  WriteInteger(other, 0);
  other.Seek(0);
  // A version other than 440 is skipped without an error and leaves the list empty.
  b.ReadFrom(other);
  EXPECT_EQ(b.Count(), 0);
}

TEST(CodeVariableList, BrokenCountsFailWithoutHugeAllocations) {
  // Each stream has a count that is huge, negative, or larger than the data that follows; the last
  // one stops right after an id. ReadFrom must throw before it allocates for such a count.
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

// The list as it was before it kept an index: every lookup walks from the
// newest variable back. The real list must agree with it in all it shows:
// the listing order, where each id is found, and the stream bytes.
struct TLinearList {
  // The variables are kept in the order they were first added, which is also the listing and
  // stream order.
  std::vector<RVariable> vars;

  int32_t Search(int32_t id) const {
    // The search goes from the newest variable back, so if an id appears twice, its later position
    // is the one found.
    for (int32_t i = static_cast<int32_t>(vars.size()) - 1; i >= 0; --i)
      if (vars[i].id == id) return i;
    return -1;
  }
  void Set(int32_t id, int32_t index, const RValue& value) {
    int32_t i = Search(id);
    if (i < 0) {
      vars.emplace_back();
      vars.back().id = id;
      i = static_cast<int32_t>(vars.size()) - 1;
    }
    RVariable& v = vars[i];
    // Index 0 is the plain value, kept apart from the rows. Any other index is split into a row
    // and a column, and the rows grow just enough to reach it.
    if (index == 0) {
      v.value = value;
      return;
    }
    size_t row = size_t(index) / kArrayRowLength, column = size_t(index) % kArrayRowLength;
    if (v.rows.size() <= row) v.rows.resize(row + 1);
    if (v.rows[row].size() <= column) v.rows[row].resize(column + 1);
    v.rows[row][column] = value;
  }
  // Bytes follows the layout checked above: version 440, count, then for each variable its id, its
  // value, its row count and each row's length followed by its elements.
  std::vector<uint8_t> Bytes() const {
    CStream s;
    auto value = [&](const RValue& v) {
      WriteInteger(s, v.kind);
      WriteReal(s, v.real);
      WriteString(s, v.str);
    };
    WriteInteger(s, 440);
    WriteInteger(s, static_cast<int32_t>(vars.size()));
    for (const auto& v : vars) {
      WriteInteger(s, v.id);
      value(v.value);
      WriteInteger(s, static_cast<int32_t>(v.rows.size()));
      for (const auto& row : v.rows) {
        WriteInteger(s, static_cast<int32_t>(row.size()));
        for (const auto& e : row) value(e);
      }
    }
    return s.Bytes();
  }
};

// One list under test beside its reference, changed the same way.
struct TListPair {
  CVariableList list;
  TLinearList model;

  void Set(int32_t id, int32_t index, const RValue& v) {
    list.Set(id, index, v);
    model.Set(id, index, v);
  }
  void Clear() {
    list.Clear();
    model.vars.clear();
  }
};

uint32_t NextRandom(uint32_t& state) {
  // This linear congruential step wraps modulo 2^32, so the same seed always gives the same
  // sequence of ids.
  state = state * 1664525u + 1013904223u;
  return state;
}

void ExpectSameAsModel(const CVariableList& list, const TLinearList& model, const char* what) {
  // The list must match the model in its count and listing order, then in its stream bytes, then
  // in its lookups.
  ASSERT_EQ(list.Count(), static_cast<int32_t>(model.vars.size())) << what;
  for (int32_t i = 0; i < list.Count(); ++i)
    ASSERT_EQ(list.Variable(i).id, model.vars[i].id) << what << ": listing position " << i;
  CStream s;
  list.WriteTo(s);
  EXPECT_TRUE(s.Bytes() == model.Bytes()) << what << ": stream bytes differ";
  // Every id is found where the search from the end finds it, and the hint
  // remembers that position; ids never added are not found.
  for (int32_t i = 0; i < list.Count(); ++i) {
    int32_t id = model.vars[i].id, hint = -1;
    const RValue* v = list.Find(id, 0, hint);
    ASSERT_NE(v, nullptr) << what << ": id " << id;
    // The hint must come back as the model's newest-first position. With duplicate ids read from a
    // stream, that is the later entry.
    ASSERT_EQ(hint, model.Search(id)) << what << ": id " << id;
    // Find must return the value stored at that position itself, not a copy of it.
    ASSERT_EQ(v, &list.Variable(hint).value) << what;
  }
  for (int32_t missing : {123456789, -987654321, 99999}) {
    // A probe id that the case did add is skipped, since it would be found.
    if (model.Search(missing) >= 0) continue;
    int32_t hint = -1;
    EXPECT_EQ(list.Find(missing, 0, hint), nullptr) << what << ": id " << missing;
  }
}

TEST(CodeVariableList, ManyAddsKeepTheListingOrderLookupsAndStreamBytes) {
  const struct {
    const char* what;
    void (*run)(TListPair& p);
  } cases[] = {
      {"a few ids, below the size that needs an index",
       [](TListPair& p) {
         // Only twelve writes over ids 100000 to 100011, with the index cycling through 0, 1 and
         // 2.
         for (int32_t k = 0; k < 12; ++k) p.Set(100000 + (k * 7) % 12, k % 3, RValue(double(k)));
       }},
      {"5000 ascending ids, each written twice",
       [](TListPair& p) {
         for (int32_t k = 0; k < 5000; ++k) p.Set(100000 + k, 0, RValue(double(k)));
         for (int32_t k = 4999; k >= 0; k -= 3) p.Set(100000 + k, k % 40, RValue("again"));
       }},
      {"descending ids with arrays and repeats",
       [](TListPair& p) {
         for (int32_t k = 0; k < 3000; ++k)
           p.Set(200000 - (k % 1700), (k % 5) * 32000 + k % 7, RValue(double(k) / 3));
       }},
      {"random ids with negatives and the extremes",
       [](TListPair& p) {
         uint32_t r = 7;
         for (int32_t id : {INT32_MIN, INT32_MAX, 0, -1, 1}) p.Set(id, 0, RValue(double(id)));
         for (int k = 0; k < 4000; ++k) {
           // The random value is shifted right by 0 to 23 bits, so the ids vary widely in size,
           // and every third one is negated.
           int32_t id = static_cast<int32_t>(NextRandom(r) >> (NextRandom(r) % 24));
           if (k % 3 == 0) id = -id;
           p.Set(id, k % 2, RValue(double(k)));
         }
       }},
      {"ids that share their low bits",
       [](TListPair& p) {
         // All of these ids have their low 16 bits at zero, and the second loop's ids have their
         // low 20 bits at zero.
         for (int32_t k = 1; k <= 1500; ++k) p.Set(k << 16, 0, RValue(double(k)));
         for (int32_t k = 1; k <= 1000; ++k) p.Set(k << 20, 1, RValue(double(k)));
         for (int32_t k = 1500; k >= 1; k -= 7) p.Set(k << 16, 2, RValue("x"));
       }},
      {"cleared halfway and filled again in another order",
       [](TListPair& p) {
         for (int32_t k = 0; k < 2000; ++k) p.Set(100000 + k, 0, RValue(double(k)));
         p.Clear();
         for (int32_t k = 0; k < 10; ++k) p.Set(100000 + k * 3, 0, RValue(double(k)));
         for (int32_t k = 2500; k > 0; --k) p.Set(100000 + k, 0, RValue(double(-k)));
       }},
      {"copied from a larger list and then added to",
       [](TListPair& p) {
         TListPair big;
         for (int32_t k = 0; k < 3000; ++k) big.Set(300000 + k * 11, 0, RValue(double(k)));
         for (int32_t k = 0; k < 50; ++k) p.Set(100000 + k, 0, RValue(double(k)));
         // After the copy, p holds big's 3000 variables and none of its earlier 50, so the model
         // takes big's model to match.
         p.list.CopyFrom(big.list);
         p.model = big.model;
         for (int32_t k = 0; k < 3000; k += 2) p.Set(300000 + k * 11 + 1, 0, RValue("new"));
         for (int32_t k = 0; k < 3000; k += 5) p.Set(300000 + k * 11, 3, RValue("old"));
         // The source keeps its own variables.
         ExpectSameAsModel(big.list, big.model, "the source of the copy");
         // A copy made by construction goes its own way too.
         CVariableList constructed(p.list);
         TLinearList constructedModel = p.model;
         constructed.Set(5, 0, RValue(1.0));
         constructedModel.Set(5, 0, RValue(1.0));
         ExpectSameAsModel(constructed, constructedModel, "the constructed copy");
       }},
      {"read from a stream that repeats ids",
       [](TListPair& p) {
         // A saved game written by hand may name an id twice; the later one is
         // the one found, as before.
         TLinearList written;
         for (int32_t k = 0; k < 40; ++k) {
           written.vars.emplace_back();
           written.vars.back().id = 100000 + k % 25;
           written.vars.back().value = RValue(double(k));
         }
         CStream s;
         std::vector<uint8_t> bytes = written.Bytes();
         s.WriteBytes(bytes.data(), bytes.size());
         s.Seek(0);
         // This value is there before the read and must be gone afterwards, because ReadFrom
         // replaces the list.
         p.list.Set(1, 0, RValue(1.0));
         p.list.ReadFrom(s);
         p.model = written;
         // The first 25 of these ids are duplicates in the list, so each write must go to the
         // later copy, where Search finds it. Ids 100025 to 100029 are new and are added at the
         // end.
         for (int32_t k = 0; k < 30; ++k) p.Set(100000 + k, 0, RValue("changed"));
       }},
  };
  for (const auto& c : cases) {
    TListPair p;
    c.run(p);
    ExpectSameAsModel(p.list, p.model, c.what);
    // The stream reads back into a list that agrees with the model as well.
    CStream s;
    p.list.WriteTo(s);
    s.Seek(0);
    CVariableList back;
    // Reading the written stream back must rebuild the same order, the same lookups and the same
    // bytes.
    back.ReadFrom(s);
    ExpectSameAsModel(back, p.model, c.what);
  }
}

TEST(CodeNames, BuiltinVariablesComeFirstInTheirFixedOrder) {
  // There are 158 built-in variables with fixed ids from x at 0 to font_align at 157. argument0 to
  // argument15 take consecutive ids ending at 60.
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
  // Names are matched exactly, so "X" is not x.
  EXPECT_EQ(BuiltinVar_Find("X"), -1);
  EXPECT_EQ(Variable_Id("speed"), BuiltinVar_Find("speed"));
  int32_t id = Variable_Id("some_user_name");
  // A user name gets an id at or above kFirstUserVariable, and asking again returns the same id.
  EXPECT_GE(id, kFirstUserVariable);
  EXPECT_EQ(Variable_Id("some_user_name"), id);
  EXPECT_EQ(Variable_Name(id), "some_user_name");
  // An id that belongs to no name gives a placeholder text instead of failing.
  EXPECT_EQ(Variable_Name(9999), "<unknown built-in variable>");
  EXPECT_EQ(Variable_Name(kFirstUserVariable + 5000000), "<unknown variable>");
}

TEST(CodeNames, ConstantTable) {
  const auto& table = Constant_Table();
  EXPECT_EQ(table.size(), 205u);
  std::set<std::string> names;
  // Every one of the 205 constant names must be unique.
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
  // Lookup uses the exact spelling: the table holds cr_arrrow but not cr_arrow, and "True" is not
  // found.
  EXPECT_FALSE(Constant_FindBuiltin("cr_arrow", v));
  EXPECT_FALSE(Constant_FindBuiltin("True", v));
}
}  // namespace
