// Code in a project: the line ends it gets in the game, and the build's
// compile of every piece, each error pointed at its file, line and column.
#include "Tool_Check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Runner_Reset.h"
#include "TestGame.h"
#include "Tool_Project.h"

namespace fs = std::filesystem;

namespace {
TProjectFiles Files(const std::map<std::string, std::string>& texts) {
  TProjectFiles files;
  for (const auto& [name, text] : texts) files[name] = std::vector<uint8_t>(text.begin(), text.end());
  return files;
}

// Reads the project from memory, installs it as the build does and checks
// its code.
std::vector<std::string> Check(const std::map<std::string, std::string>& texts) {
  TProjectFiles files = Files(texts);
  TGameData game;
  std::string error;
  std::vector<std::string> warnings;
  std::vector<TCodePiece> code;
  EXPECT_TRUE(Tool_ReadProject(TProjectSource{"", &files}, game, error, warnings, &code)) << error;
  Tool_InstallGame(game);
  std::vector<std::string> errors = Tool_CheckCode(code);
  Runtime_Reset();
  return errors;
}

using TRun = TCommandRun;
TRun RunTool(const std::string& args) { return TestGame_RunTool(args); }

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}
}  // namespace

// The rule the reader applies and the form unpack writes agree: whatever the
// game stores, the written text with its marker reads back to the same bytes.
TEST(ToolCode, LineEndsReadBackToTheStoredBytes) {
  struct TCase {
    const char* stored;
    const char* written;
    bool keep;
  };
  const TCase cases[] = {
      {"", "", false},
      {"x = 1;", "x = 1;", false},
      {"a;\r\nb;\r\n", "a;\nb;\n", false},     // CR LF only: LF on disk
      {"a;\nb;\n", "a;\nb;\n", true},          // LF only: kept and marked
      {"a;\r\nb;\nc;", "a;\r\nb;\nc;", true},  // mixed
      {"a;\rb;", "a;\rb;", true},              // CR alone
      {"\r\n\r\n", "\n\n", false},             // empty lines
      {"a;\n\r\nb;", "a;\n\r\nb;", true},      // LF, then CR LF
  };
  for (const auto& c : cases) {
    std::string written;
    EXPECT_EQ(Tool_ProjectLineEnds(c.stored, written), c.keep) << c.stored;
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(c.keep ? written : Tool_GameLineEnds(written), c.stored);
  }
  // Read from a project: LF becomes CR LF unless there is a CR anywhere.
  EXPECT_EQ(Tool_GameLineEnds("a;\nb;\n"), "a;\r\nb;\r\n");
  EXPECT_EQ(Tool_GameLineEnds("a;\r\nb;\n"), "a;\r\nb;\n");
}

// Every kind of code, in a code file or written in the JSON, goes through
// the same rule: the LF-only script that the runner used to report as one
// long line 1 now errs on its own line 3.
TEST(ToolCode, EveryPieceOfCodeGetsTheSameLineEnds) {
  const std::string lf = "a = 1;\nb = 2;\n";
  const std::string crlf = "a = 1;\r\nb = 2;\r\n";
  TProjectFiles files = Files({
      {"game.json", R"j({
        "scripts": ["s1.code", {"name": "s2", "code": "a = 1;\nb = 2;\n"}, {"name": "s3", "file": "s1.code", "line_ends": "keep"}],
        "objects": [{"name": "o", "events": {"create": [{"file": "s1.code"}, "a = 1;\nb = 2;\n",
          {"code": {"file": "s1.code"}}, {"file": "s1.code", "line_ends": "keep"}]}}],
        "time_lines": [{"name": "t", "moments": [{"step": 1, "actions": ["a = 1;\nb = 2;\n"]}]}],
        "rooms": [{"name": "r", "creation_code": {"file": "s1.code"},
                   "instances": [{"object": "o", "code": "a = 1;\nb = 2;\n"}]}],
        "library_init": [{"file": "s1.code"}, {"file": "s1.code", "line_ends": "keep"}]
      })j"},
      {"s1.code", lf},
  });
  TGameData g;
  std::string error;
  std::vector<std::string> warnings;
  ASSERT_TRUE(Tool_ReadProject(TProjectSource{"", &files}, g, error, warnings)) << error;
  EXPECT_EQ(g.scripts.items[0]->text, crlf);
  EXPECT_EQ(g.scripts.items[1]->text, crlf);
  EXPECT_EQ(g.scripts.items[2]->text, lf);
  const auto& actions = g.objects.items[0]->events[0][0].actions;
  ASSERT_EQ(actions.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(actions[i].argumentTexts[0], crlf) << i;
  EXPECT_EQ(actions[3].argumentTexts[0], lf);
  EXPECT_EQ(g.timeLines.items[0]->moments[0].event.actions[0].argumentTexts[0], crlf);
  EXPECT_EQ(g.rooms.items[0]->creationCode, crlf);
  EXPECT_EQ(g.rooms.items[0]->instances[0].code, crlf);
  EXPECT_EQ(g.libraryInit, (std::vector<std::string>{crlf, lf}));

  files = Files({{"game.json", R"j({"scripts": [{"name": "s", "code": "", "line_ends": "lf"}]})j"}});
  EXPECT_FALSE(Tool_ReadProject(TProjectSource{"", &files}, g, error, warnings));
  EXPECT_NE(error.find("scripts[0].line_ends: expected \"keep\""), std::string::npos) << error;
}

// Each piece that does not compile is named by its file and the line and
// column in that file, or by the JSON file and the way to the code in it;
// the game's own scripts and resource names resolve as they do at load.
TEST(ToolCode, CheckPointsAtEachFaultyPiece) {
  struct TCase {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> errors;
  };
  const std::vector<TCase> cases = {
      {"LF script, error on line 3",
       {{"game.json", R"j({"scripts": ["scripts/scr_bad.code"]})j"},
        {"scripts/scr_bad.code", "// Adds up the score.\nvar total;\ntotal = 1 +* 2;\nreturn total;\n"}},
       {"scripts/scr_bad.code:3:12: Unexpected symbol in expression."}},
      {"CR LF file",
       {{"game.json", R"j({"scripts": ["s.code"]})j"}, {"s.code", "a = 1;\r\n  b = clamp(a, 0, 1);\r\n"}},
       {"s.code:2:7: Unknown function or script: clamp"}},
      {"mixed line ends kept, lines counted as an editor counts them",
       {{"game.json", R"j({"scripts": [{"name": "s", "file": "s.code", "line_ends": "keep"}]})j"},
        {"s.code", "a = 1;\nb = 2;\r\nc = draw_set_color(1);"}},
       {"s.code:3:5: Unknown function or script: draw_set_color"}},
      {"event code in a file named by an object file",
       {{"game.json", R"j({"objects": ["objects/o.json"]})j"},
        {"objects/o.json", R"j({"events": {"step": [{"file": "objects/o_step.code"}]}})j"},
        {"objects/o_step.code", "if (x > 3) {\n\tx = 0;\n}}\n"}},
       {"objects/o_step.code:3:2: Unexpected symbol in expression."}},
      {"code written in the JSON, every kind",
       {{"game.json", R"j({
          "objects": [{"name": "o", "events": {"create": [
            {"kind": "set_variable", "variable": "score", "value": "1 +"},
            {"function": "action_set_alarm", "args": [{"expression": "3"}, {"expression": "1 +"}]}],
            "keyboard:left": [{"times": "2 *"}, "x -= 1;"]}}],
          "time_lines": [{"name": "t", "moments": [{"step": 3, "actions": ["a = 1;\nb = ;"]}]}],
          "rooms": [{"name": "r", "creation_code": "x = 1;\ny = x +* 2;",
                     "instances": [{"object": "o", "code": "nope();"}]}],
          "library_init": ["", "z = nothing(1);"]})j"}},
       {"game.json: time_lines[0].moments[0].actions[0]:2:5: Unexpected symbol in expression.",
        // A set_variable action is reported once, for its program.
        "game.json: objects[0].events.create[0]:1:11: Unexpected symbol in expression.",
        "game.json: objects[0].events.create[1].args[1]:1:3: Unexpected symbol in expression.",
        "game.json: objects[0].events[\"keyboard:left\"][0].times:1:3: Unexpected symbol in expression.",
        "game.json: rooms[0].creation_code:2:8: Unexpected symbol in expression.",
        "game.json: rooms[0].instances[0].code:1:1: Unknown function or script: nope",
        "game.json: library_init[1]:1:5: Unknown function or script: nothing"}},
      {"the game's own names, and variables nobody set",
       {{"game.json", R"j({"scripts": ["scr_twice.code"], "sprites": [{"name": "spr_dot"}],
          "objects": [{"name": "obj_a", "events": {"step": [
            "x = scr_twice(obj_a) + spr_dot + rm_one + c_red; never_set += anything;",
            {"function": "action_set_alarm", "args": [{"expression": "scr_twice(2)"}, "obj_a"]},
            {"function": "action_message", "args": [{"string": "1 +"}]}]}}],
          "rooms": [{"name": "rm_one", "creation_code": "scr_twice(rm_one);"}]})j"},
        {"scr_twice.code", "return argument0 * 2;\n"}},
       {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.files), c.errors) << c.name;
}

// The build command lists every piece that does not compile and fails,
// writing nothing; --no-check builds the game anyway.
TEST(ToolCode, BuildFailsOnCodeThatDoesNotCompile) {
  TScratchDir dir;
  fs::path project = fs::path(dir.Path()) / "project";
  WriteText(project / "game.json", R"j({"scripts": ["scripts/scr_spawn.code"],
    "objects": [{"name": "obj_ball", "events": {"step": [{"file": "objects/ball_step.code"}]}}],
    "rooms": [{"name": "rm_play", "instances": [{"object": "obj_ball"}]}]})j");
  WriteText(project / "scripts/scr_spawn.code",
            "// Makes a ball.\nvar b;\nb = instance_create(0, 0, obj_ball;\n");
  WriteText(project / "objects/ball_step.code",
            "x += 1;\r\nif (x > room_width)\r\n  x = clamp(x, 0, 10);\r\n");
  std::string game = dir / "game.dat";
  TRun r = RunTool("build -q " + project.string() + " -o " + game);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find(project.string() + "/scripts/scr_spawn.code:3:35: Symbol , or ) expected.\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(
      r.output.find(project.string() + "/objects/ball_step.code:3:7: Unknown function or script: clamp\n"),
      std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("2 pieces of code do not compile"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(game));

  r = RunTool("build -q --no-check " + project.string() + " -o " + game);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "");
  EXPECT_TRUE(fs::exists(game));
}
