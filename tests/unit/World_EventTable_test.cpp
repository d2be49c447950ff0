// The event table and what is taken from it: the constants of game code,
// the display names and the names of project folders agree for every event
// type, sub-number and key.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Files/Code/Code_Constant.h"
#include "Files/World/Event_Name.h"
#include "Files/World/Event_Table.h"
#include "Files/World/Object_Class.h"
#include "Files/World/Object_Main.h"
#include "Tool_Project.h"

namespace {
// The sub-number kinds that have named rows; each must have a project name table, while kNumber
// and kObject are checked to have none.
constexpr TEventSubKind kNamedKinds[] = {TEventSubKind::kStep, TEventSubKind::kKey, TEventSubKind::kMouse,
                                         TEventSubKind::kOther};

// Copies every entry of Constant_Table whose name begins with prefix. The map orders by name, so
// comparing two such maps checks for the same names with the same values, whatever the table
// order.
std::map<std::string, double> ConstantsStartingWith(const std::string& prefix) {
  std::map<std::string, double> out;
  for (const auto& [name, value] : Constant_Table())
    if (name.compare(0, prefix.size(), prefix) == 0) out[name] = value;
  return out;
}

TEST(EventTable, KeyConstantsAreTheKeyRowsAndNothingElse) {
  std::map<std::string, double> expected;
  for (const auto& k : EventTable_Names(TEventSubKind::kKey)) {
    // Rows without the constant flag give no constant at all.
    if (!k.constant) continue;
    expected["vk_" + std::string(k.name)] = k.value;
    if (k.alias) expected["vk_" + std::string(k.alias)] = k.value;
  }
  // The keyboard functions' any-key is not the any-key event's sub-number.
  expected["vk_anykey"] = kKeyCheckAny;
  // Whole-map equality: a vk_ constant that is missing, extra or has another value fails the test.
  EXPECT_EQ(ConstantsStartingWith("vk_"), expected);
  // Every constant but vk_anykey names a key that has a project name.
  for (const auto& [name, value] : expected) {
    if (name == "vk_anykey") continue;
    EXPECT_NE(Tool_NameOf(Tool_KeyNames(), static_cast<int32_t>(value)), "") << name;
  }
  // Fixed values catch a shift in the table: vk_return and vk_enter share 13, and vk_anykey is -1
  // although it comes from no key row.
  const std::map<std::string, double> samples = {{"vk_return", 13}, {"vk_enter", 13}, {"vk_nokey", 0},
                                                 {"vk_anykey", -1}, {"vk_f1", 112},   {"vk_lshift", 160}};
  for (const auto& [name, value] : samples) EXPECT_EQ(expected.at(name), value) << name;
}

TEST(EventTable, EventConstantsAreTheTypesAndSubNumbers) {
  std::map<std::string, double> expected;
  for (const auto& t : EventTable_Types()) expected["ev_" + std::string(t.name)] = t.type;
  const std::pair<TEventSubKind, const char*> prefixes[] = {
      {TEventSubKind::kStep, "ev_step_"}, {TEventSubKind::kMouse, "ev_"}, {TEventSubKind::kOther, "ev_"}};
  for (const auto& [kind, prefix] : prefixes)
    for (const auto& e : EventTable_Names(kind))
      if (e.constant) {
        // emplace refuses a name already present, so a sub-name that repeats a type's ev_ name or
        // another row's name fails here.
        EXPECT_TRUE(expected.emplace(prefix + std::string(e.name), e.value).second) << e.name;
      }
  EXPECT_EQ(ConstantsStartingWith("ev_"), expected);
  // The type table has exactly kEventTypeCount rows.
  EXPECT_EQ(static_cast<int>(EventTable_Types().size()), kEventTypeCount);
}

TEST(EventTable, DisplayNamesComeFromTheTableForEveryType) {
  Objects.Clear();
  Objects.Resize(1);
  Objects.items[0] = std::make_unique<CObject>();
  Objects.names[0] = "obj_a";
  for (const auto& t : EventTable_Types()) {
    std::set<int32_t> named;
    for (const auto& e : EventTable_Names(t.sub)) {
      named.insert(e.value);
      // A row without display text is shown as <unknown>.
      std::string display = e.display ? e.display : "<unknown>";
      EXPECT_EQ(Event_Name(t.type, e.value), t.before + display + t.after) << t.name << " " << e.name;
    }
    // Running from -2 to 299 covers negative numbers and numbers past every table row.
    for (int32_t n = -2; n < 300; ++n) {
      std::string name = Event_Name(t.type, n);
      switch (t.sub) {
        // kNone ignores the sub-number and gives only the before text, without the after text.
        case TEventSubKind::kNone:
          EXPECT_EQ(name, t.before) << t.name << " " << n;
          break;
        case TEventSubKind::kNumber:
          EXPECT_EQ(name, t.before + std::to_string(n) + t.after) << t.name << " " << n;
          break;
        case TEventSubKind::kObject:
          // Object 0 is obj_a; -2, -1 and every index from 1 name no object.
          EXPECT_EQ(name, t.before + std::string(n == 0 ? "obj_a" : "<undefined>") + t.after) << n;
          break;
        default:
          // Numbers that have a row were checked above; every other number falls back to
          // <unknown>.
          if (!named.count(n)) {
            EXPECT_EQ(name, std::string(t.before) + "<unknown>" + t.after) << t.name << " " << n;
          }
      }
    }
  }
  for (const auto& k : EventTable_Names(TEventSubKind::kKey))
    EXPECT_EQ(Event_KeyName(k.value), k.display ? k.display : "<unknown>") << k.name;
  // Objects is a global table and this is a plain TEST, so it is emptied again for later tests.
  Objects.Clear();
}

TEST(EventTable, ProjectNamesAreTheTableNamesInNumberOrder) {
  const TNameTable& types = Tool_EventTypeNames();
  ASSERT_EQ(types.size(), EventTable_Types().size());
  for (size_t i = 0; i < types.size(); ++i) {
    EXPECT_STREQ(types[i].name, EventTable_Types()[i].name);
    // A project type's value is its position, so the type table has to be in number order from 0.
    EXPECT_EQ(types[i].value, static_cast<int32_t>(i));
  }
  for (TEventSubKind kind : kNamedKinds) {
    const TNameTable* names = Tool_SubNames(kind);
    ASSERT_NE(names, nullptr);
    auto rows = EventTable_Names(kind);
    ASSERT_EQ(names->size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_STREQ((*names)[i].name, rows[i].name);
      EXPECT_EQ((*names)[i].value, rows[i].value);
      if (i > 0) {
        // Strictly rising values also rule out two rows with one sub-number.
        EXPECT_LT(rows[i - 1].value, rows[i].value) << rows[i].name;
      }
    }
  }
  EXPECT_EQ(Tool_SubNames(TEventSubKind::kNumber), nullptr);
  EXPECT_EQ(Tool_SubNames(TEventSubKind::kObject), nullptr);
  // An event key names the sub-number by the table, or by its number.
  for (const auto& t : EventTable_Types())
    for (const auto& e : EventTable_Names(t.sub))
      if (e.value != 0 || t.sub != TEventSubKind::kStep) {
        // Keys read type:row-name. Step rows numbered 0 are skipped here, and the normal step,
        // checked next, is keyed by the bare type name.
        EXPECT_EQ(Tool_EventKey(t.type, e.value, ""), std::string(t.name) + ":" + e.name);
      }
  EXPECT_EQ(Tool_EventKey(kEventStep, kStepNormal, ""), "step");
  // A mouse sub-number with no row is keyed by its number.
  EXPECT_EQ(Tool_EventKey(kEventMouse, 14, ""), "mouse:14");
}
}  // namespace
