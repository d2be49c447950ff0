// The function registry: the list, the libraries' tables, and how a table
// that does not match the list stops the program at start.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Variable_BuiltIn.h"

namespace {

void Stand(BUILTIN_ARGS) { result.SetReal(1); }
void OtherStand(BUILTIN_ARGS) { result.SetReal(2); }

// Every test leaves the registry as the program has it.
class FunctionsRegistry : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Functions_RegisterAll(), ""); }
  void TearDown() override { EXPECT_EQ(Functions_RegisterAll(), ""); }

  static TBuiltinHandler HandlerOf(const char* name) {
    int32_t i = Function_Find(name);
    return i >= 0 ? Function_Table()[i].handler : nullptr;
  }
};

TEST_F(FunctionsRegistry, TheTableHoldsTheListInOrder) {
  static_assert(Function_ListCount() > 0);
  const auto& table = Function_Table();
  ASSERT_EQ(static_cast<int32_t>(table.size()), Function_ListCount());
  // The index of a function is its line: the first line, the last, and a
  // name found at the position it was listed.
  EXPECT_EQ(table.front().name, "action_move");
  EXPECT_EQ(table.front().argumentCount, 2);
  for (int32_t i = 0; i < Function_ListCount(); ++i) {
    int32_t found = Function_Find(table[i].name);
    ASSERT_GE(found, 0) << table[i].name;
    EXPECT_LE(found, i) << table[i].name;  // a repeated name finds its first line
  }
  EXPECT_EQ(Function_Find("Action_Move"), -1);  // case matters
  EXPECT_EQ(Function_ArgumentCount(Function_ListCount()), -100);
}

TEST_F(FunctionsRegistry, EveryHandlerComesFromALibraryRow) {
  std::set<std::pair<std::string, TBuiltinHandler>> rows;
  for (const TFunctionLibrary& library : Functions_Libraries())
    for (const TFunctionBinding& b : library.bindings) {
      rows.insert({b.name, b.handler});
      EXPECT_NE(b.handler, nullptr) << library.name << ": " << b.name;
      EXPECT_EQ(HandlerOf(b.name), b.handler) << library.name << ": " << b.name;
    }
  // Nothing is bound past the libraries' tables.
  for (const auto& f : Function_Table())
    if (f.handler) {
      EXPECT_EQ(rows.count({f.name, f.handler}), 1u) << f.name;
    }
}

struct TBadTable {
  const char* what;
  std::vector<TFunctionLibrary> libraries;
  std::vector<std::string> expected;  // lines the message must hold
};

const TFunctionBinding kMisspelt[] = {{"string_lenght", Stand}, {"abs", Stand}};
const TFunctionBinding kNoHandler[] = {{"sqr", nullptr}};
const TFunctionBinding kFirst[] = {{"sign", Stand}};
const TFunctionBinding kSecond[] = {{"sign", OtherStand}, {"frac", OtherStand}};
const TFunctionBinding kFine[] = {{"floor", Stand}};

TEST_F(FunctionsRegistry, ATableThatDoesNotMatchTheListIsRefusedByName) {
  const TBadTable cases[] = {
      {"a misspelt name",
       {{"left", kMisspelt}},
       {"The built-in function tables do not match the function list:",
        "\n  string_lenght (left functions): not in the function list"}},
      {"a row without a handler", {{"left", kNoHandler}}, {"\n  sqr (left functions): no handler"}},
      {"a name bound by two libraries",
       {{"left", kFirst}, {"right", kSecond}},
       {"\n  sign (right functions): already bound by the left functions"}},
  };
  for (const TBadTable& c : cases) {
    std::string message = Functions_Register(c.libraries);
    for (const std::string& line : c.expected)
      EXPECT_NE(message.find(line), std::string::npos) << c.what << ":\n" << message;
  }
  // The rows that were right are bound all the same.
  EXPECT_EQ(HandlerOf("abs"), Stand);
  EXPECT_EQ(HandlerOf("frac"), OtherStand);
  // A matching table reports nothing.
  const TFunctionLibrary fine[] = {{"fine", kFine}};
  EXPECT_EQ(Functions_Register(fine), "");
  EXPECT_EQ(HandlerOf("floor"), Stand);
}

TEST_F(FunctionsRegistry, BindingOneByOneRefusesUnknownNames) {
  TBuiltinHandler saved = HandlerOf("ord");
  EXPECT_TRUE(Function_SetHandler("ord", Stand));
  EXPECT_EQ(HandlerOf("ord"), Stand);
  EXPECT_TRUE(Function_SetHandler("ord", saved));
  EXPECT_FALSE(Function_SetHandler("ordd", Stand));
  EXPECT_EQ(Function_Find("ordd"), -1);
  EXPECT_EQ(Function_Bind(kMisspelt), std::vector<std::string>{"string_lenght"});
}

bool ReadSeven(CInstance*, int32_t, RValue& out) {
  out.SetReal(7);
  return true;
}

// Built-in variables are bound the same way: a misspelt name is named, the
// rows that are right are still bound.
TEST_F(FunctionsRegistry, VariableBindingsNameTheirUnknownRows) {
  const TVariableBinding rows[] = {{"room_speeed", ReadSeven, nullptr}, {"fps", ReadSeven, nullptr}};
  EXPECT_EQ(BuiltinVar_Bind(rows, "test"), "\n  room_speeed (test variables): not in the variable list");
  EXPECT_EQ(BuiltinVar_Get(BuiltinVar_Find("fps")).getter, ReadSeven);
  EXPECT_FALSE(BuiltinVar_SetHandlers("room_speeed", ReadSeven, nullptr));
}

}  // namespace
