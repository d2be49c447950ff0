// Starting other programs: argument text split into words and handed over
// without any shell, waiting or not, the desktop's opener for documents and
// addresses, and what secure mode and a missing program answer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Code_Fixture.h"
#include "Files/Platform/Platform_Process.h"
#include "Files/World/DataFile_Main.h"
#include "TestGame.h"

namespace fs = std::filesystem;

namespace {

TEST(ProcessArguments, SplitAsWindowsProgramsSplitTheirCommandLine) {
  using Words = std::vector<std::string>;
  const std::pair<const char*, Words> cases[] = {
      {"", {}},
      {"   ", {}},
      {"one two\tthree", {"one", "two", "three"}},
      {"  padded  ", {"padded"}},
      {"\"two words\" after", {"two words", "after"}},
      {"mid\"dle quo\"ted", {"middle quoted"}},
      {"\"\"", {""}},
      {"a \"\" b", {"a", "", "b"}},
      {"say \"he said \"\"hi\"\"\"", {"say", "he said \"hi\""}},
      {"C:\\Games\\save.dat", {"C:\\Games\\save.dat"}},
      {"\"C:\\Program Files\\\\\"", {"C:\\Program Files\\"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"it's $(rm -rf x); `id` | > <", {"it's", "$(rm", "-rf", "x);", "`id`", "|", ">", "<"}},
      {"\"unclosed quote", {"unclosed quote"}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(Process_SplitArguments(text), words) << text;
}

class FilesProgram : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    ASSERT_EQ(Functions_RegisterAll(), "");
    SecureMode = false;
    previous_ = fs::current_path();
    fs::current_path(scratch_.Path());
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    // A program that writes each of its arguments, NUL-terminated, to the
    // file named by its first argument. It is run directly; what it is given
    // is never read by a shell.
    fs::create_directories("bin");
    WriteScript("bin/record-args",
                "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out\"\n");
    // A stand-in for the desktop's opener, found on PATH.
    WriteScript("bin/xdg-open", "#!/bin/sh\nprintf '%s\\0' \"$@\" > opened.txt\n");
    setenv("PATH", (scratch_.Path() + "/bin:" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    fs::current_path(previous_);
    SecureMode = false;
    CodeTest::TearDown();
  }
  static void WriteScript(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, fs::perms::owner_all);
  }
  static std::vector<std::string> Words(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> words;
    std::string all = ss.str(), word;
    for (char c : all) {
      if (c == '\0') {
        words.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    return words;
  }
  // Waits for a file that a program started without waiting writes.
  static bool Appears(const std::string& path) {
    for (int i = 0; i < 500 && !fs::exists(path); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The file is made before it is written: give the writing a moment too.
    for (int i = 0; i < 100 && fs::exists(path) && fs::is_empty(path); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path);
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> m;
    for (const auto& r : Reported()) m.push_back(r.message);
    Reported().clear();
    return m;
  }

  TScratchDir scratch_;
  fs::path previous_;
  std::string oldPath_;
};

TEST_F(FilesProgram, ArgumentsArriveWordForWordAndNoShellRunsThem) {
  // Game code strings have no escapes: chr(34) is a double quote.
  ASSERT_TRUE(Run("execute_program('bin/record-args', 'out.txt ' + chr(34) + 'two words' + chr(34) +"
                  "\" it's $(touch pwned) ; touch pwned2 `touch pwned3` *\", 1)")
                  .ok);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Words("out.txt"), (std::vector<std::string>{"two words", "it's", "$(touch", "pwned)", ";",
                                                        "touch", "pwned2", "`touch", "pwned3`", "*"}));
  for (const char* f : {"pwned", "pwned)", "pwned2", "pwned3", "pwned3`"}) EXPECT_FALSE(fs::exists(f)) << f;
}

TEST_F(FilesProgram, ProgramsAreFoundByPathOrOnPathAndWaitedFor) {
  // With waiting, the program has finished when the call returns.
  ASSERT_TRUE(Run("execute_program('record-args', 'on_path.txt a', 1)").ok);
  EXPECT_EQ(Words("on_path.txt"), (std::vector<std::string>{"a"}));
  ASSERT_TRUE(Run("execute_program('BIN\\RECORD-ARGS', 'windows_name.txt b', true)").ok);
  EXPECT_EQ(Words("windows_name.txt"), (std::vector<std::string>{"b"}));
  // Without waiting the game goes on; the program still runs.
  ASSERT_TRUE(Run("execute_program('bin/record-args', 'later.txt c', 0)").ok);
  ASSERT_TRUE(Appears("later.txt"));
  EXPECT_EQ(Words("later.txt"), (std::vector<std::string>{"c"}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FilesProgram, WhatCannotRunIsReported) {
  std::ofstream("data.txt") << "not a program";
  std::ofstream("game.exe") << "MZ\x90";
  fs::permissions("game.exe", fs::perms::owner_all);
  const char* programs[] = {"notepad.exe", "C:\\Windows\\notepad.exe", "data.txt", "game.exe", ""};
  for (const char* prog : programs) {
    ASSERT_TRUE(Run(std::string("execute_program('") + prog + "', 'x', 1)").ok);
    EXPECT_EQ(Messages(), (std::vector<std::string>{std::string("Cannot execute ") + prog})) << prog;
  }
  ASSERT_TRUE(Run("execute_shell('missing.doc', '')").ok);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot execute missing.doc"}));
}

TEST_F(FilesProgram, ShellOpensDocumentsAndAddressesWithTheDesktop) {
  std::ofstream("Readme.txt") << "read me";
  ASSERT_TRUE(Run("execute_shell('README.TXT', 'ignored')").ok);
  ASSERT_TRUE(Appears("opened.txt"));
  EXPECT_EQ(Words("opened.txt"), (std::vector<std::string>{"Readme.txt"}));
  fs::remove("opened.txt");
  ASSERT_TRUE(Run("execute_shell('https://example.org/a b?c=$(x)', '')").ok);
  ASSERT_TRUE(Appears("opened.txt"));
  EXPECT_EQ(Words("opened.txt"), (std::vector<std::string>{"https://example.org/a b?c=$(x)"}));
  // A program is started with the arguments, not opened.
  ASSERT_TRUE(Run("execute_shell('bin/record-args', 'shell.txt ' + chr(34) + 'x y' + chr(34))").ok);
  ASSERT_TRUE(Appears("shell.txt"));
  EXPECT_EQ(Words("shell.txt"), (std::vector<std::string>{"x y"}));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FilesProgram, SecureModeStartsNothing) {
  SecureMode = true;
  std::ofstream("Readme.txt") << "read me";
  ASSERT_TRUE(Run("execute_program('bin/record-args', 'refused.txt a', 1);"
                  "execute_shell('Readme.txt', '')")
                  .ok);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"In Secure mode you cannot execute program bin/record-args",
                                                  "In Secure mode you cannot execute program Readme.txt"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists("refused.txt"));
  EXPECT_FALSE(fs::exists("opened.txt"));
}

}  // namespace
