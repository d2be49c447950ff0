// External functions: defining and calling functions of a library a game
// ships, with the test library copied beside the "game" under the names games
// give their libraries.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Functions/Function_External.h"
#include "Files/Functions/Functions_State.h"
#include "Files/Platform/Platform_Library.h"
#include "Files/Support/Support_Error.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Game_State.h"
#include "Files/World/Option_Main.h"
#include "Function_Fixture.h"
#include "Runner_Reset.h"
#include "TestGame.h"

namespace fs = std::filesystem;

namespace {

using function_test::Call;

class FunctionsExternal : public ::testing::Test {
 protected:
  void SetUp() override {
    Runtime_Reset();
    Functions_RegisterAll();
    Error_Reset();
    SecureMode = false;
    Options.displayErrors = false;
    Options.writeErrors = false;
    ASSERT_FALSE(game_.Path().empty());
    ASSERT_FALSE(work_.Path().empty());
    Game.fileFolder = game_.Path();
    previous_ = fs::current_path();
    fs::current_path(work_.Path());
  }
  void TearDown() override {
    fs::current_path(previous_);
    SecureMode = false;
    Runtime_Reset();
  }

  // The test library, copied to a place under a name.
  static void Ship(const std::string& path) {
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(TESSALY_TEST_LIBRARY, path, fs::copy_options::overwrite_existing);
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string TakeError() {
    std::string m = ErrorState.occurred ? ErrorState.last : "";
    Error_Reset();
    return m;
  }
  // external_define(dll, name, convention, result kind, n, kinds...)
  static RValue Define(const std::string& dll, const std::string& name, double result,
                       std::vector<double> kinds) {
    std::vector<RValue> args = {RValue(dll), RValue(name), 0.0, result, static_cast<double>(kinds.size())};
    for (double k : kinds) args.push_back(k);
    return Call("external_define", args, nullptr);
  }
  static RValue Invoke(double id, std::vector<RValue> values) {
    values.insert(values.begin(), RValue(id));
    return Call("external_call", values, nullptr);
  }

  TScratchDir game_;  // the game file's folder
  TScratchDir work_;  // the working directory
  fs::path previous_;
};

// Every combination of real and string arguments up to four, through the
// general define and through the fixed form of the same arity; each value
// arrives as the kind defined for its place.
TEST_F(FunctionsExternal, EveryKindCombinationUpToFourArrivesAsDefined) {
  Ship(game_ / "helper.dll");
  const char* fixedDefine[] = {"external_define0", "external_define1", "external_define2", "external_define3",
                               "external_define4"};
  const char* fixedCall[] = {"external_call0", "external_call1", "external_call2", "external_call3",
                             "external_call4"};
  int expectedId = 0;
  for (int n = 0; n <= 4; ++n) {
    for (int mask = 0; mask < (1 << n); ++mask) {
      std::string symbol = n == 0 ? "args_none" : "args_";
      std::string expected;
      std::vector<double> kinds;
      std::vector<RValue> values;
      for (int i = 0; i < n; ++i) {
        const bool text = mask & (1 << i);
        symbol += text ? 's' : 'r';
        kinds.push_back(text ? 1 : 0);
        if (i > 0) expected += ',';
        if (text) {
          values.push_back(RValue("v" + std::to_string(i)));
          expected += "s:v" + std::to_string(i);
        } else {
          values.push_back(RValue(i + 0.5));
          expected += "r:" + std::to_string(i) + ".5";
        }
      }
      SCOPED_TRACE(symbol);
      RValue id = Define("helper.dll", symbol, 1, kinds);
      EXPECT_EQ(TakeError(), "");
      ASSERT_EQ(id.real, expectedId++);
      RValue got = Invoke(id.real, values);
      ASSERT_TRUE(got.IsString());
      EXPECT_EQ(got.str, expected);

      // The fixed forms: kinds, then the result kind.
      std::vector<RValue> fixed = {RValue("helper.dll"), RValue(symbol)};
      for (double k : kinds) fixed.push_back(k);
      fixed.push_back(1.0);
      RValue fixedId = Call(fixedDefine[n], fixed);
      ASSERT_EQ(fixedId.real, expectedId++);
      values.insert(values.begin(), fixedId);
      EXPECT_EQ(Call(fixedCall[n], values).str, expected);
    }
  }
  // A value of the other kind goes as the defined kind: a real's text is
  // empty, a string's real is 0.
  RValue id = Define("helper.dll", "args_rs", 1, {0, 1});
  EXPECT_EQ(Invoke(id.real, {RValue("text"), RValue(7.0)}).str, "r:0,s:");
  EXPECT_EQ(ExternalFunctions.size(), static_cast<size_t>(expectedId + 1));
}

TEST_F(FunctionsExternal, RealResultsAndManyRealArguments) {
  Ship(game_ / "helper.dll");
  RValue add = Define("helper.dll", "add_rr", 0, {0, 0});
  EXPECT_EQ(Invoke(add.real, {2.5, 4.0}).real, 6.5);
  RValue weigh = Define("helper.dll", "weigh_rs", 0, {0, 1});
  EXPECT_EQ(Invoke(weigh.real, {3.0, RValue("abcd")}).real, 3004);

  // Eleven reals: the most a call can carry (16 arguments in all).
  std::vector<double> eleven(11, 0.0);
  RValue sum11 = Define("helper.dll", "sum11", 0, eleven);
  EXPECT_EQ(TakeError(), "");
  std::vector<RValue> ones(11, RValue(1.0));
  EXPECT_EQ(Invoke(sum11.real, ones).real, 66);

  // The fixed forms of five to eight reals.
  RValue sum5 = Call("external_define5", {RValue("helper.dll"), RValue("sum5"), 0.0});
  EXPECT_EQ(Call("external_call5", {sum5, 1.0, 2.0, 3.0, 4.0, 5.0}).real, 15);
  RValue sum8 = Call("external_define8", {RValue("helper.dll"), RValue("sum8"), 0.0});
  EXPECT_EQ(Call("external_call8", {sum8, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.5}).real, 8.5);
}

// Twelve reals, the service's own limit, which game code cannot reach.
TEST_F(FunctionsExternal, TheLibraryServiceCallsTwelveRealsAndRefusesMore) {
  Ship(game_ / "helper.so");
  std::string problem;
  TLibrary* library = Library_Load("helper.dll", {game_.Path()}, problem);
  ASSERT_NE(library, nullptr) << problem;
  std::vector<TLibraryKind> kinds(12, TLibraryKind::Real);
  auto sum12 = Library_Prepare(library, "sum12", kinds, TLibraryKind::Real);
  ASSERT_NE(sum12, nullptr);
  EXPECT_EQ(Library_ArgumentCount(*sum12), 12);
  TLibraryArgument args[12];
  for (int i = 0; i < 12; ++i) args[i].real = 1;
  EXPECT_EQ(Library_Call(*sum12, args).real, 78);

  kinds.push_back(TLibraryKind::Real);
  EXPECT_EQ(Library_Prepare(library, "sum12", kinds, TLibraryKind::Real), nullptr);
  std::vector<TLibraryKind> withText = {TLibraryKind::Real, TLibraryKind::Real, TLibraryKind::Real,
                                        TLibraryKind::Real, TLibraryKind::String};
  EXPECT_EQ(Library_Prepare(library, "sum5", withText, TLibraryKind::Real), nullptr);
  EXPECT_EQ(Library_Prepare(library, "no_such_function", {}, TLibraryKind::Real), nullptr);
}

TEST_F(FunctionsExternal, StringResultsAreCopiedAndNoneIsEmpty) {
  Ship(game_ / "helper.dll");
  RValue greet = Call("external_define0", {RValue("helper.dll"), RValue("greet"), 1.0});
  EXPECT_EQ(Call("external_call0", {greet}).str, "hello from the library");
  RValue nothing = Call("external_define0", {RValue("helper.dll"), RValue("nothing"), 1.0});
  RValue none = Call("external_call0", {nothing});
  EXPECT_TRUE(none.IsString());
  EXPECT_EQ(none.str, "");
  // The library reuses one buffer for these; the first result keeps its text.
  RValue one = Define("helper.dll", "args_s", 1, {1});
  RValue first = Invoke(one.real, {RValue("first")});
  RValue second = Invoke(one.real, {RValue("second")});
  EXPECT_EQ(first.str, "s:first");
  EXPECT_EQ(second.str, "s:second");
  // A string function defined with a real result gives a real.
  EXPECT_TRUE(Invoke(Define("helper.dll", "length_s", 0, {1}).real, {RValue("four")}).IsReal());
}

// What external_define reports, and what uses up an id: only a define that
// succeeds.
TEST_F(FunctionsExternal, DefineReportsItsLimitsAndFailures) {
  Ship(game_ / "helper.dll");
  struct TCase {
    std::vector<RValue> args;
    const char* message;
  };
  const TCase cases[] = {
      {{RValue("helper.dll"), RValue("add_rr"), 0.0, 0.0}, "Wrong number of arguments to external_define()"},
      {{RValue("helper.dll"), RValue("add_rr"), 0.0, 0.0, 2.0, 0.0},
       "Wrong number of arguments to external_define()"},
      {{RValue("helper.dll"), RValue("add_rr"), 0.0, 0.0, 1.6, 0.0, 0.0}, ""},  // n rounds to 2
      {{RValue("helper.dll"), RValue("sum5"), 0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0},
       "DLL functions with more than 4 arguments cannot have string arguments"},
      {{RValue("helper.dll"), RValue("sum5"), 0.0, 0.0, 5.0, 0.0, 0.0, 2.0, 0.0, 0.0},
       "DLL functions with more than 4 arguments cannot have string arguments"},
      {{RValue("missing.dll"), RValue("add_rr"), 0.0, 0.0, 2.0, 0.0, 0.0},
       "Error defining an external function."},
      {{RValue("helper.dll"), RValue("no_such"), 0.0, 0.0, 0.0}, "Error defining an external function."},
      {{RValue("helper.dll"), RValue("sum5"), 0.0, 0.0, 5.0, 0.0, 0.0, 0.4, 0.0, -0.4}, ""},
  };
  double nextId = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.args[1].str + " with " + std::to_string(c.args.size()) + " arguments");
    RValue id = Call("external_define", c.args, nullptr);
    EXPECT_EQ(TakeError(), c.message);
    if (std::string(c.message).empty()) {
      EXPECT_EQ(id.real, nextId++);
    } else if (std::string(c.message) == "Error defining an external function.") {
      EXPECT_EQ(id.real, -1);
    } else {
      EXPECT_EQ(id.real, 0);
    }
  }
  EXPECT_EQ(ExternalFunctions.size(), 2u);
  // The fixed forms report a failed define the same way.
  EXPECT_EQ(Call("external_define2", {RValue("helper.dll"), RValue("no_such"), 0.0, 0.0, 0.0}).real, -1);
  EXPECT_EQ(TakeError(), "Error defining an external function.");
}

// A wrong id or a wrong number of values calls nothing and gives real 0.
TEST_F(FunctionsExternal, WrongIdsAndCountsCallNothing) {
  Ship(game_ / "helper.dll");
  RValue counter = Call("external_define0", {RValue("helper.dll"), RValue("count_calls"), 0.0});
  RValue add = Define("helper.dll", "add_rr", 0, {0, 0});
  const double before = Invoke(counter.real, {}).real;
  struct TCase {
    double id;
    std::vector<RValue> values;
  };
  const TCase cases[] = {
      {counter.real, {1.0}},
      {counter.real, {1.0, 2.0}},
      {add.real, {1.0, 2.0, 3.0}},
      {add.real, {1.0}},
      {-1, {}},
      {2, {}},
      {1e12, {}},
  };
  for (const TCase& c : cases) {
    RValue r = Invoke(c.id, c.values);
    EXPECT_TRUE(r.IsReal());
    EXPECT_EQ(r.real, 0);
  }
  EXPECT_EQ(Call("external_call", {}, nullptr).real, 0);
  EXPECT_EQ(TakeError(), "");
  // None of those reached the counter.
  EXPECT_EQ(Invoke(counter.real, {}).real, before + 1);
}

// Where a library is looked for and under which names.
TEST_F(FunctionsExternal, LibrariesAreFoundUnderTheNamesGamesGiveThem) {
  const std::string elfless = "MZ\x90\x00 this is a library for another system";
  struct TCase {
    const char* label;
    std::vector<std::string> shipped;  // paths under the game folder ("@" for the working directory)
    std::string windows;               // a path under the game folder holding a Windows library
    const char* requested;
    bool loads;
    const char* problem;  // a part of the line on standard error when it does not load
  };
  const TCase cases[] = {
      {"as written", {"helper.dll"}, "", "helper.dll", true, ""},
      {"with .so", {"helper.so"}, "", "helper.dll", true, ""},
      {"letter case", {"Helper.so"}, "", "HELPER.DLL", true, ""},
      {"a folder with backslashes", {"libs/helper.so"}, "", "Libs\\helper.dll", true, ""},
      {"no extension", {"helper.so"}, "", "helper", true, ""},
      {"the working directory", {"@helper.so"}, "", "helper.dll", true, ""},
      {"a Windows library beside the native one", {"helper.so"}, "helper.dll", "helper.dll", true, ""},
      {"only a Windows library", {}, "helper.dll", "helper.dll", false, "helper.dll is a Windows library"},
      {"nothing", {}, "", "helper.dll", false, "no file for library \"helper.dll\" was found"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    Runtime_Reset();
    Game.fileFolder = game_.Path();
    fs::remove_all(game_.Path());
    fs::create_directories(game_.Path());
    for (const fs::directory_entry& e : fs::directory_iterator(work_.Path())) fs::remove_all(e.path());
    for (const std::string& s : c.shipped) Ship(s[0] == '@' ? work_ / s.substr(1) : game_ / s);
    if (!c.windows.empty()) WriteBytes(game_ / c.windows, elfless);

    testing::internal::CaptureStderr();
    RValue id = Define(c.requested, "add_rr", 0, {0, 0});
    std::string said = testing::internal::GetCapturedStderr();
    if (c.loads) {
      EXPECT_EQ(id.real, 0);
      EXPECT_EQ(Invoke(id.real, {1.0, 2.0}).real, 3);
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(id.real, -1);
      EXPECT_EQ(TakeError(), "Error defining an external function.");
      // One line of ours says why; the game's error report is another matter.
      size_t ours = said.find("tessaly: ");
      ASSERT_NE(ours, std::string::npos) << said;
      std::string line = said.substr(ours, said.find('\n', ours) - ours);
      EXPECT_NE(line.find(c.problem), std::string::npos) << line;
      EXPECT_EQ(said.find("tessaly: ", ours + 1), std::string::npos) << said;
    }
  }
}

// A library used once under a name is used again under the same name in
// any letter case, without being looked for again.
TEST_F(FunctionsExternal, ALibraryNameInAnotherCaseReusesTheLoadedLibrary) {
  Ship(game_ / "helper.dll");
  RValue counter = Call("external_define0", {RValue("helper.dll"), RValue("count_calls"), 0.0});
  const double first = Invoke(counter.real, {}).real;
  fs::remove(game_ / "helper.dll");
  RValue again = Call("external_define0", {RValue("HELPER.DLL"), RValue("count_calls"), 0.0});
  EXPECT_EQ(again.real, 1);
  // The same library: its counter goes on.
  EXPECT_EQ(Invoke(again.real, {}).real, first + 1);
  EXPECT_EQ(Call("external_define0", {RValue("other.dll"), RValue("count_calls"), 0.0}).real, -1);
}

TEST_F(FunctionsExternal, SecureModeRefusesEveryExternalFunction) {
  Ship(game_ / "helper.dll");
  RValue counter = Call("external_define0", {RValue("helper.dll"), RValue("count_calls"), 0.0});
  ASSERT_EQ(counter.real, 0);
  SecureMode = true;
  const std::vector<std::string> names = {"external_define", "external_call"};
  std::vector<std::string> all = names;
  for (int n = 0; n <= 8; ++n) {
    all.push_back("external_define" + std::to_string(n));
    all.push_back("external_call" + std::to_string(n));
  }
  for (const std::string& name : all) {
    SCOPED_TRACE(name);
    // Arguments that would define or call successfully.
    std::vector<RValue> args;
    if (name == "external_define")
      args = {RValue("helper.dll"), RValue("count_calls"), 0.0, 0.0, 0.0};
    else if (name.rfind("external_define", 0) == 0)
      args = {RValue("helper.dll"), RValue("count_calls"), 0.0, 0.0, 0.0, 0.0, 0.0};
    else
      args = {0.0};
    RValue r = Call(name.c_str(), args, nullptr);
    EXPECT_EQ(TakeError(), "In secure mode you cannot use DLLs");
    EXPECT_EQ(r.real, 0);
  }
  EXPECT_EQ(ExternalFunctions.size(), 1u);
  SecureMode = false;
  // Nothing was called while it was on.
  EXPECT_EQ(Invoke(counter.real, {}).real, 1);
}

// A fault inside a library is not caught: the game ends with the fault's
// signal, and its temporary directory goes with it.
TEST_F(FunctionsExternal, AFaultInsideALibraryStillRemovesTheTemporaryDirectory) {
  const std::string project = game_ / "project";
  fs::create_directories(project);
  std::ofstream(project + "/game.json") << R"({"objects": [{"name": "obj", "events": {"create": [
    "show_debug_message(temp_directory); external_call0(external_define0('helper.dll', 'crash', ty_real)); show_debug_message('after');"
  ]}}], "rooms": [{"name": "rm", "instances": [{"object": "obj"}]}]})";
  const std::string game = game_ / "crash.dat";
  ASSERT_EQ(
      std::system((std::string(TESSALY_TOOL) + " build -q '" + project + "' -o '" + game + "'").c_str()), 0);
  Ship(game_ / "helper.dll");
  const std::string base = work_ / "temp";
  fs::create_directories(base);
  fs::create_directories(work_ / "data");
  const std::string out = work_ / "out.txt";
  const std::string command = "cd '" + work_.Path() + "' && TEMP='" + base + "' XDG_DATA_HOME='" +
                              work_.Path() + "/data' exec timeout -s KILL 60 " + TESSALY_TOOL + " play '" +
                              game + "' --headless --fast --steps 5 --trace > '" + out + "' 2>/dev/null";
  const int status = std::system(command.c_str());
  std::stringstream printed;
  printed << std::ifstream(out).rdbuf();
  const std::string temp = printed.str().substr(0, printed.str().find('\n'));
  // The run had its temporary directory, and the library was reached.
  EXPECT_EQ(temp.rfind(base + "/qx_ttt_", 0), 0u) << printed.str();
  EXPECT_EQ(printed.str().find("after"), std::string::npos) << printed.str();
  if (kAddressSanitized) {
    EXPECT_NE(status, 0);
  } else {
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  }
  EXPECT_FALSE(fs::exists(temp)) << temp;
  EXPECT_TRUE(fs::is_empty(base));
}
}  // namespace
