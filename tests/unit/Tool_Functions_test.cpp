// tessaly functions: every function and variable carries its description,
// the command lists what a pattern matches, and docs/FUNCTIONS.md is the
// command's current output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Code/Variable_BuiltIn.h"
#include "TestGame.h"
#include "Tool_Commands.h"

namespace {

// A description is one short line of plain words.
std::string DescriptionFault(const char* description) {
  // A null pointer and an empty string both count as no description; the checks below run in
  // order, so only the first fault found is reported.
  if (!description || !*description) return "no description";
  const std::string d = description;
  // Tabs are refused along with carriage returns and newlines, wherever they stand in the text.
  if (d.find_first_of("\r\n\t") != std::string::npos) return "more than one line";
  // The empty case has already returned, so front() and back() read real characters; only the
  // space character is checked here, not other blanks.
  if (d.front() == ' ' || d.back() == ' ') return "blanks around it";
  // The limit counts bytes, as std::string::size does, so a description with multi-byte characters
  // reaches it sooner than its letter count suggests.
  if (d.size() > 140) return "longer than 140 characters";
  // An empty string means no fault, so each caller compares the result with "" and a failure
  // prints the fault's words.
  return "";
}

class ToolFunctions : public ::testing::Test {
 protected:
  // A fatal failure in SetUp skips the test body, so no test of this fixture reads the tables
  // unless registration returned an empty string.
  void SetUp() override { ASSERT_EQ(Functions_RegisterAll(), ""); }
};

// Names are gathered from two sources into places, one entry per description; then every function
// in Function_Table must have exactly one entry, and every function without a handler must be
// described by the table of those not provided.
TEST_F(ToolFunctions, EveryListedFunctionIsDescribedInExactlyOnePlace) {
  // name -> where its descriptions are
  std::map<std::string, std::vector<std::string>> places;
  // A binding row is counted as a place only when its description passes, so a faulty row is
  // reported here and again below as having no description if no other place holds it.
  for (const TFunctionLibrary& library : Functions_Libraries())
    for (const TFunctionBinding& b : library.bindings) {
      const std::string fault = DescriptionFault(b.description);
      EXPECT_EQ(fault, "") << b.name << " (the " << library.name << " functions' table)";
      if (fault.empty()) places[b.name].push_back(std::string("the ") + library.name + " functions");
    }
  for (const TFunctionNote& note : Functions_NotProvided()) {
    EXPECT_EQ(DescriptionFault(note.description), "") << note.name << " (the functions not provided yet)";
    // Function_Find gives -1 for a name it does not know, so a note for a name outside the
    // function list fails here.
    EXPECT_NE(Function_Find(note.name), -1) << note.name << " is described but not in the function list";
    // A note counts as a place whatever its description, unlike a binding row, so a faulty note is
    // reported once, above, and not as missing.
    places[note.name].push_back("the functions not provided yet");
  }
  // No entry means the function is described nowhere; two entries mean a library binds it while
  // the table of those not provided still lists it.
  for (const TFunctionRecord& f : Function_Table()) {
    const auto it = places.find(f.name);
    // The continue keeps a function with no entry from being reported a second time by the size
    // check.
    if (it == places.end()) {
      ADD_FAILURE() << f.name << " has no description: give its binding row a third field";
      continue;
    }
    std::string where;
    // where lists every place in order, giving " [the L functions] [the functions not provided
    // yet]" for a name that library L binds and that is also noted.
    for (const std::string& w : it->second) where += " [" + w + "]";
    EXPECT_EQ(it->second.size(), 1u)
        << f.name << " is described more than once:" << where
        << " (a function a library binds leaves the table of those not provided)";
  }
  // Whatever has no handler is what the table of those not provided holds.
  for (const std::string& name : Function_Missing()) {
    const auto it = places.find(name);
    // The assertion ends the test at the first missing name, since front() below needs at least
    // one place.
    ASSERT_NE(it, places.end()) << name;
    // Only the first place is checked here; a second place was already reported by the size check
    // above.
    EXPECT_EQ(it->second.front(), "the functions not provided yet") << name;
  }
}

TEST_F(ToolFunctions, EveryBuiltinVariableIsDescribed) {
  // With no built-in variables the loop below would check nothing and pass, so at least one must
  // exist.
  ASSERT_GT(BuiltinVar_Count(), 0);
  // Ids run from 0 up to one below the count, so each registered variable is read once.
  for (int32_t id = 0; id < BuiltinVar_Count(); ++id) {
    const TBuiltinVariable& v = BuiltinVar_Get(id);
    EXPECT_EQ(DescriptionFault(v.description.c_str()), "") << v.name;
  }
}

// One wildcard case: the pattern, a name, and whether the pattern should match that name.
struct TWildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// A pattern must cover the whole name, not a piece of it: "draw_sprite*" fails on
// "action_draw_sprite" because the name does not start with draw_sprite.
TEST(ToolFunctionsWildcard, MatchesWholeNames) {
  // The cases cover the star, the question mark, sets with ranges, sets negated by '!' or '^', a
  // ']' first in a set taken as itself, an unclosed '[', a backslash escape and upper case.
  const TWildcardCase cases[] = {
      {"draw_sprite*", "draw_sprite", true},
      {"draw_sprite*", "draw_sprite_tiled", true},
      {"draw_sprite*", "action_draw_sprite", false},
      {"?bs", "abs", true},
      {"?bs", "bs", false},
      {"?bs", "abss", false},
      {"*", "", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"*_get_*", "sprite_get_width", true},
      {"[xy]", "y", true},
      {"[xy]", "z", false},
      {"[a-c]bs", "abs", true},
      {"[!a-c]bs", "abs", false},
      {"[^a]bs", "xbs", true},
      {"[]]", "]", true},
      {"[", "[", true},    // a set never closed is the character itself
      {"\\*", "*", true},  // an escaped star is a star
      {"\\*", "abs", false},
      {"ABS", "abs", false},  // names are case-sensitive
      {"abs", "abs", true},
  };
  for (const TWildcardCase& c : cases)
    EXPECT_EQ(Tool_WildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
}

// status stays -1 until a run fills it; out is standard output and err is standard error.
struct TRun {
  int status = -1;
  std::string out, err;
};

// Runs the real program, with its own data folder and a bounded time.
TRun RunFunctions(const TScratchDir& dir, const std::string& pattern) {
  // Standard error goes to its own file in the scratch folder so that it stays apart from the
  // standard output that TestGame_RunCommand returns.
  const std::string errors = dir / "stderr.txt";
  // Single quotes stop the shell from expanding the stars and question marks of the pattern;
  // XDG_DATA_HOME is set to the scratch path and timeout ends the program after 60 seconds.
  const std::string command = "XDG_DATA_HOME='" + dir.Path() + "' timeout 60 '" + TESSALY_TOOL +
                              "' functions '" + pattern + "' 2>'" + errors + "'";
  TCommandRun run = TestGame_RunCommand(command);
  TRun r;
  r.status = run.status;
  r.out = run.output;
  std::ifstream e(errors);
  // The whole file is read into err, so a run that writes nothing to standard error leaves err
  // empty.
  r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
  return r;
}

// getline splits at each newline and gives no empty last line for a trailing one, so "a\nb\n"
// becomes two lines while "a\n\nb" becomes three.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct TListingCase {
  const char* pattern;
  // Each line as far as its description: "name(N)" for a function, the name
  // (and "  read-only") for a variable, the whole line for a constant.
  std::vector<std::string> heads;
  // Left empty, find succeeds at position 0, so the last check of such a case always passes.
  const char* alsoContains = "";
};

TEST(ToolFunctionsCommand, ListsWhatThePatternMatches) {
  const TListingCase cases[] = {
      {"draw_sprite*",
       {"draw_sprite(4)", "draw_sprite_scaled(5)", "draw_sprite_stretched(6)", "draw_sprite_tiled(4)",
        "draw_sprite_transparent(6)"},
       "draw_sprite_stretched(6)  draws image subimg of sprite at (x, y), stretched to w by h pixels\n"},
      {"?bs", {"abs(1)"}, "abs(1)  the absolute value of x\n"},
      {"external_call", {"external_call(...)"}},
      {"image_alpha", {"image_alpha"}, "image_alpha  the instance's alpha"},
      {"instance_count", {"instance_count  read-only"}},
      {"c_red", {"c_red = 255"}},
      {"pi", {"pi = 3.141592653589793"}},
      {"mplay_end", {"mplay_end(0)"}, " (not provided yet)\n"},
      {"argument1?", {"argument10", "argument11", "argument12", "argument13", "argument14", "argument15"}},
      // Functions, then variables, then constants, each sorted by name.
      {"*mouse*",
       {"action_if_mouse(1)", "message_mouse_color(1)", "mouse_check_button(1)", "mouse_clear(1)",
        "mouse_button", "mouse_continuous", "mouse_x  read-only", "mouse_y  read-only", "ev_mouse = 6",
        "ev_mouse_enter = 10", "ev_mouse_leave = 11"}},
  };
  // One scratch folder serves every case, since each run only writes its standard error file
  // there.
  TScratchDir dir;
  ASSERT_FALSE(dir.Path().empty());
  for (const TListingCase& c : cases) {
    // SCOPED_TRACE adds the pattern to every failure reported inside this loop iteration.
    SCOPED_TRACE(c.pattern);
    const TRun r = RunFunctions(dir, c.pattern);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = Lines(r.out);
    // The line count must equal the head count, so an extra or missing match fails; the assertion
    // ends the whole test, since heads is indexed by line below.
    ASSERT_EQ(lines.size(), c.heads.size()) << r.out;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& head = c.heads[i];
      // A head holding " = " marks a constant, whose line has no description and must equal the
      // head exactly.
      const bool constant = head.find(" = ") != std::string::npos;
      if (constant) {
        EXPECT_EQ(lines[i], head);
      } else {
        // Any other line must begin with its head and two spaces: "abs(1)" needs the first 8
        // characters of the line to be "abs(1)  ".
        EXPECT_EQ(lines[i].substr(0, head.size() + 2), head + "  ") << lines[i];
        // Something must follow those two spaces, so a line of only the head and blanks counts as
        // having no description.
        EXPECT_GT(lines[i].size(), head.size() + 2) << "no description: " << lines[i];
      }
    }
    // alsoContains is searched in the whole output, so it can check a complete line, with its
    // newline, or a fragment of one.
    EXPECT_NE(r.out.find(c.alsoContains), std::string::npos) << r.out;
  }
}

TEST(ToolFunctionsCommand, APatternThatMatchesNothingFailsWithAMessage) {
  TScratchDir dir;
  ASSERT_FALSE(dir.Path().empty());
  const TRun r = RunFunctions(dir, "no_such_name*");
  // A pattern that matches nothing gives exit status 1, no standard output, and one line on
  // standard error quoting the pattern as it was given.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tessaly functions: no function, variable or constant matches 'no_such_name*'\n");
}

TEST_F(ToolFunctions, TheDocsCopyIsTheCommandsOutput) {
  const std::string path = std::string(TESSALY_SOURCE_DIR) + "/docs/FUNCTIONS.md";
  // The reference is built inside the test process; it is the text the failure message below
  // expects from tessaly functions --markdown.
  const std::string current = Tool_FunctionReference("", true);
  // The heading must carry the size of the function table, for example "## Functions (N)" for N
  // records, so a reference that leaves functions out fails before any comparison.
  ASSERT_NE(current.find("## Functions (" + std::to_string(Function_Table().size()) + ")"),
            std::string::npos);
  // With TESSALY_UPDATE_GOLDEN set to 1, the test rewrites the docs file and passes without
  // comparing; any other value, or none, compares.
  const char* update = std::getenv("TESSALY_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    // The file is written and read in binary mode, so line endings stay byte for byte and a
    // changed ending counts as a difference.
    std::ofstream out(path, std::ios::binary);
    out << current;
    ASSERT_TRUE(out.flush()) << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no " << path;
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Identical bytes pass; otherwise only the first differing line is reported.
  if (kept == current) return;
  // i becomes the zero-based index of the first line that differs and is printed as i + 1; when
  // one text is a prefix of the other, its side shows as its end.
  const std::vector<std::string> a = Lines(kept), b = Lines(current);
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  ADD_FAILURE() << "docs/FUNCTIONS.md is not the output of tessaly functions --markdown; from line " << i + 1
                << " it has\n  " << (i < a.size() ? a[i] : "(its end)") << "\nwhere the tables give\n  "
                << (i < b.size() ? b[i] : "(the end)")
                << "\nRefresh it with: build/tessaly functions --markdown > docs/FUNCTIONS.md"
                << " (or TESSALY_UPDATE_GOLDEN=1 when running the tests)";
}

}  // namespace
