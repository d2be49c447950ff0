// `tessaly exec`: runs a file of code with scripts, prints debug messages on
// stdout and errors on stderr, and answers with its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "TestGame.h"

namespace {
class CodeTool : public ::testing::Test {
 protected:
  // Every test needs a working scratch folder, because the inputs and the captured output streams
  // are all written there.
  void SetUp() override { ASSERT_FALSE(dir_.Path().empty()); }

  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir_ / name;
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the tool reads it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  struct TResult {
    int status;
    std::string out, err;
  };

  TResult Exec(const std::string& args) {
    std::string out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    // The shell sends the tool's stdout and stderr to two files, which are read back once the tool
    // exits.
    std::string cmd = std::string(TESSALY_TOOL) + " exec " + args + " >" + out + " 2>" + err;
    int raw = std::system(cmd.c_str());
    // The status is the exit code when the tool ended normally, and -1 when it did not, for
    // example when a signal killed it.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(out), Read(err)};
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty text.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TScratchDir dir_;
};

TEST_F(CodeTool, RunsCodeWithScriptsAndPrintsDebugMessages) {
  std::string script = Write("twice.code", "return argument0 + argument0");
  std::string main =
      Write("main.code", "show_debug_message(twice('ab'))\nshow_debug_message('line ' + 'two')\n");
  // --script name=path makes the file's code callable under that name, here twice.
  TResult r = Exec(main + " --script twice=" + script);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "abab\nline two\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(CodeTool, AFolderOfScriptFiles) {
  std::system(("mkdir -p '" + dir_.Path() + "/lib/scripts'").c_str());
  Write("lib/greet.code", "return 'hi ' + argument0");
  Write("lib/scripts/shout.code", "return argument0 + '!'");
  std::string main = Write("main.code", "show_debug_message(shout(greet('you')))");
  // --project takes in code files from the folder and from its scripts subfolder: greet comes from
  // lib and shout from lib/scripts.
  TResult r = Exec(main + " --project " + dir_ / "lib");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "hi you!\n");
}

TEST_F(CodeTool, RunErrorsGoToStderrWithTheirLineAndStopTheCode) {
  std::string main =
      Write("main.code", "show_debug_message('before')\nx2 = missing\nshow_debug_message('after')\n");
  TResult r = Exec(main);
  // A run error ends the code with exit status 1. 'after' is never printed, and the error text
  // uses \n where the in-game messages use \r.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "before\n");
  EXPECT_NE(
      r.err.find("Error in code at line 2:\n   x2 = missing\n\nat position 6: Unknown variable missing"),
      std::string::npos)
      << r.err;
}

TEST_F(CodeTool, CompileErrorsOfTheFileAndOfScripts) {
  std::string bad = Write("bad.code", "x2 = (");
  TResult r = Exec(bad);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("COMPILATION ERROR in file to be executed"), std::string::npos) << r.err;
  std::string script = Write("broken.code", "return (");
  std::string main = Write("main.code", "x2 = 1");
  // A script that fails to compile also exits with 1, even though the main file itself is fine.
  r = Exec(main + " --script broken=" + script);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("COMPILATION ERROR in Script: broken"), std::string::npos) << r.err;
}

TEST_F(CodeTool, NonFatalErrorsLetTheCodeFinish) {
  std::string main = Write("main.code", "execute_string('x2 = ')\nshow_debug_message('went on')\n");
  TResult r = Exec(main);
  // A non-fatal report goes to stderr, but the exit status stays 0 and the code runs to its end.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "went on\n");
  EXPECT_NE(r.err.find("COMPILATION ERROR in string to be executed"), std::string::npos);
}

TEST_F(CodeTool, UsageAndHelp) {
  // Help exits with 0, usage errors such as no arguments, an unknown option or a --script without
  // '=' exit with 2, and a missing code file exits with 1.
  EXPECT_EQ(Exec("--help").status, 0);
  EXPECT_EQ(Exec("").status, 2);
  EXPECT_EQ(Exec("--bogus x").status, 2);
  EXPECT_EQ(Exec("a.code --script noequals").status, 2);
  EXPECT_EQ(Exec(dir_ / "missing.code").status, 1);
}
}  // namespace
