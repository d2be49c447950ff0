// The text file and file/directory functions, run inside a fresh temporary
// directory that each test makes its working directory.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "Files/Code/Code_Exec.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Main.h"
#include "Files/Functions/Function_File.h"
#include "Files/Platform/Platform_Process.h"
#include "Files/Support/Support_Error.h"
#include "Files/World/DataFile_Main.h"
#include "Files/World/Instance_Class.h"
#include "Files/World/Option_Main.h"
#include "Function_Fixture.h"
#include "TestGame.h"

namespace fs = std::filesystem;

namespace {

using function_test::Call;

// Fixture shared by every test here: it registers the functions, clears the text file, error and
// secure-mode state, and makes a scratch folder the working directory so relative names like
// "in.txt" land there and nothing leaks between tests.
class FunctionsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes first so that Call can look the functions up by name.
    Functions_RegisterAll();
    TextFile_Reset();
    Error_Reset();
    // Secure mode is switched on only by the tests that need it; starting from false keeps plain
    // tests free of path refusals.
    SecureMode = false;
    Options.displayErrors = false;
    Options.writeErrors = false;
    // Saved so that TearDown can put the process back where it was, since the working directory is
    // process-wide.
    previous_ = fs::current_path();
    // An ASSERT stops SetUp here, so a failed scratch folder never leads to changing into an empty
    // path.
    ASSERT_FALSE(dir_.Path().empty());
    fs::current_path(dir_.Path());
  }
  void TearDown() override {
    // Closes any file a test left open, so the next test starts with nothing open.
    TextFile_Reset();
    SecureMode = false;
    // Restores options a test changed, such as writeErrors, which is turned on in the data file
    // tests.
    Options_Reset();
    // Runs before the members are destroyed, so the process leaves dir_ before dir_ goes away.
    fs::current_path(previous_);
  }

  // Test helper that writes raw bytes, creating parent folders first so names like "dir/data.txt"
  // work; binary mode keeps "\r\n" exactly as given on every system.
  static void Write(const std::string& path, const std::string& bytes) {
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Reads a file back byte for byte; a missing file gives "" because nothing is inserted into the
  // stream.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The last reported message, and forgets it.
  static std::string TakeError() {
    // When no error occurred this gives "", which is what the tests compare against to mean no
    // error.
    std::string m = ErrorState.occurred ? ErrorState.last : "";
    // Clearing it means each later check sees only errors raised after this point.
    Error_Reset();
    return m;
  }

  // Scratch folder that each test runs in.
  TScratchDir dir_;
  // Working directory from before SetUp, restored in TearDown.
  fs::path previous_;
};

// Writing ends each line with "\r\n" on every system. 1.5 is written as a sign column (a space
// when not negative), 15 significant digits and a signed four-digit exponent: "
// 1.50000000000000E+0000".
TEST_F(FunctionsFile, WritesWithCrLfAndReadsBack) {
  Call("file_open_write", {"out.txt"});
  Call("file_write_string", {"hello"});
  Call("file_writeln");
  Call("file_write_real", {1.5});
  Call("file_writeln");
  Call("file_close");
  EXPECT_EQ(Read("out.txt"), "hello\r\n 1.50000000000000E+0000\r\n");

  // Opening for reading after file_close; file_read_string stops before the line end.
  Call("file_open_read", {"out.txt"});
  EXPECT_EQ(Call("file_read_string").str, "hello");
  // The line end is not consumed: a second read finds an empty rest of line.
  RValue again = Call("file_read_string");
  EXPECT_TRUE(again.IsString());
  EXPECT_EQ(again.str, "");
  Call("file_readln");
  EXPECT_EQ(Call("file_read_real").real, 1.5);
  // After the real is read, its "\r\n" is still unread, so the end of file is not reached yet.
  EXPECT_EQ(Call("file_eof").real, 0);  // the last line end is still there
  Call("file_readln");
  // Only file_readln consumes the last line end, and then eof reports 1.
  EXPECT_EQ(Call("file_eof").real, 1);
  EXPECT_EQ(TakeError(), "");
}

// Runs the same reads over a file with bare "\n" line ends and again with "\r\n", which must give
// the same results.
TEST_F(FunctionsFile, ReadsLfAndCrLfLinesAlike) {
  for (const std::string eol : {"\n", "\r\n"}) {
    // The last line has no line end, and an empty line plus leading blanks come before the
    // numbers.
    Write("in.txt", "one" + eol + "two" + eol + eol + "  3 -4.5e1" + eol + "last");
    Call("file_open_read", {"in.txt"});
    EXPECT_EQ(Call("file_read_string").str, "one");
    Call("file_readln");
    EXPECT_EQ(Call("file_read_string").str, "two");
    Call("file_readln");
    // Numbers are found past blanks and empty lines.
    EXPECT_EQ(Call("file_read_real").real, 3);
    // "-4.5e1" is -4.5 × 10, so -45.
    EXPECT_EQ(Call("file_read_real").real, -45);
    Call("file_readln");
    EXPECT_EQ(Call("file_eof").real, 0);
    EXPECT_EQ(Call("file_read_string").str, "last");
    // "last" has no line end after it, so reading it reaches the end of the file at once.
    EXPECT_EQ(Call("file_eof").real, 1);
    Call("file_readln");  // at the end: nothing to skip, no error
    // At the end a real read gives 0 without reporting an error; TakeError below checks that.
    EXPECT_EQ(Call("file_read_real").real, 0);
    // The line end's length (1 or 2) in the message tells which round failed.
    EXPECT_EQ(TakeError(), "") << "line end " << eol.size();
    // Closing before the next round rewrites in.txt and opens it afresh.
    Call("file_close");
  }
}

TEST_F(FunctionsFile, ReadRealRejectsWhatIsNoNumber) {
  // "12abc" starts with digits but is not a number as a whole.
  Write("in.txt", "12abc 7\r\n");
  Call("file_open_read", {"in.txt"});
  RValue r = Call("file_read_real");
  EXPECT_TRUE(r.IsReal());
  EXPECT_EQ(r.real, 0);
  EXPECT_EQ(TakeError(), "Error reading read.");
  // The failed read still moved past "12abc", so the next read finds 7.
  EXPECT_EQ(Call("file_read_real").real, 7);  // the bad word was passed over
  EXPECT_EQ(TakeError(), "");
}

// One failing call: setup puts the file or command-line state in place, then function is called
// with args and must give "" and report error.
struct TStringErrorCase {
  const char* what;
  void (*setup)();
  const char* function;
  std::vector<RValue> args;
  const char* error;  // the reported message, "" for none
};

// The functions that give a string give the empty string when they fail,
// never the real 0 that would break the text it is joined to.
TEST_F(FunctionsFile, StringFunctionsGiveTheEmptyStringOnEveryError) {
  // The folder is needed only by the case where the system read fails.
  Write("in.txt", "line\r\n");
  fs::create_directory("folder");
  const char* notReading = "File not opened for reading.";
  const TStringErrorCase cases[] = {
      {"nothing open", [] {}, "file_read_string", {}, notReading},
      {"open for writing", [] { Call("file_open_write", {"out.txt"}); }, "file_read_string", {}, notReading},
      {"open for appending",
       [] { Call("file_open_append", {"out.txt"}); },
       "file_read_string",
       {},
       notReading},
      {"closed after reading",
       [] {
         // Opening and closing again leaves nothing open, just as if nothing had been opened.
         Call("file_open_read", {"in.txt"});
         Call("file_close");
       },
       "file_read_string",
       {},
       notReading},
      {"opening a missing file",
       [] { Call("file_open_read", {"missing.txt"}); },
       "file_read_string",
       {},
       notReading},
      {"the system fails to read",
       [] {
         // A folder opens as a stream on this system but cannot be read.
         TextFile.file.reset(std::fopen("folder", "rb"));
         // Setting the stream and state by hand gets past file_open_read, which refuses a
         // directory, so the read itself is what fails.
         TextFile.state = TTextFileState::kReading;
       },
       "file_read_string",
       {},
       "Error reading string."},
      {"parameter below 0", [] {}, "parameter_string", {-1.0}, ""},
      {"parameter past the last", [] {}, "parameter_string", {2.0}, ""},
  };
  // Each case starts from no open file and a command line of two entries, so parameter index 2 is
  // past the last one.
  for (const TStringErrorCase& c : cases) {
    TextFile_Reset();
    Process_SetCommandLine({"/games/runner", "-x"});
    c.setup();
    // Drops whatever setup reported, such as the failed open of missing.txt, so only the tested
    // call's error is compared.
    TakeError();
    RValue r = Call(c.function, c.args);
    EXPECT_TRUE(r.IsString()) << c.what;
    EXPECT_EQ(r.str, "") << c.what;
    EXPECT_EQ(TakeError(), c.error) << c.what;
  }
  // As game code uses it: the failed read joins to text.
  TextFile_Reset();
  // The same failure reached through compiled game code, where a real 0 joined with '[' would not
  // give text.
  CInstance self;
  CCode code("'[' + file_read_string() + ']'", true);
  ASSERT_TRUE(code.Compile()) << ErrorState.message;
  RValue joined;
  // The run must succeed and give "[]", and the read's error is still reported.
  EXPECT_TRUE(Code_Run(&self, &self, code, joined)) << ErrorState.message;
  EXPECT_EQ(joined.str, "[]");
  EXPECT_EQ(TakeError(), notReading);
}

TEST_F(FunctionsFile, RealTextReadsBackExactly) {
  // Values that are hard to read back: a third, a subnormal (5e-324), DBL_MAX, and 0.1 + 0.2,
  // which 15 digits cannot tell apart from 0.3.
  const double values[] = {0.1,     -0.25, 1.0 / 3, 123456789.123, 1e300, -1e-300, 5e-324,
                           DBL_MAX, 0.0,   -7,      0.1 + 0.2};
  Call("file_open_write", {"reals.txt"});
  for (double v : values) {
    Call("file_write_real", {v});
    Call("file_writeln");
  }
  // Opening for reading closes the write stream first, so every value is in the file.
  Call("file_open_read", {"reals.txt"});
  for (double v : values) EXPECT_EQ(Call("file_read_real").real, v);
  EXPECT_EQ(TakeError(), "");
  // A negative value puts its sign in the column that holds a space for positive ones.
  EXPECT_EQ(File_RealText(-0.25), "-2.50000000000000E-0001");
  EXPECT_EQ(File_RealText(1e300), " 1.00000000000000E+0300");
  // 15 digits would give 3.00000000000000E-0001, which reads back as 0.3; widening to 17 digits,
  // 3.0000000000000004, keeps the exact value.
  EXPECT_EQ(File_RealText(0.1 + 0.2), " 3.0000000000000004E-0001");
}

// Append keeps what a file holds and creates a missing file, while opening for writing empties it.
TEST_F(FunctionsFile, AppendKeepsAndCreates) {
  Call("file_open_write", {"log.txt"});
  Call("file_write_string", {"a"});
  Call("file_open_append", {"log.txt"});  // opening closes the previous file
  Call("file_write_string", {"b"});
  Call("file_close");
  EXPECT_EQ(Read("log.txt"), "ab");
  Call("file_open_append", {"new.txt"});
  Call("file_write_string", {"c"});
  Call("file_close");
  EXPECT_EQ(Read("new.txt"), "c");
  Call("file_open_write", {"log.txt"});  // writing empties
  Call("file_close");
  EXPECT_EQ(Read("log.txt"), "");
  EXPECT_EQ(TakeError(), "");
}

// The two eof messages say "File is not opened" and the others "File not opened"; each failed call
// gives the real 0.
TEST_F(FunctionsFile, WrongStateMessages) {
  struct StateCase {
    const char* open;  // nullptr: nothing open
    const char* function;
    std::vector<RValue> args;
    const char* message;
  };
  Write("in.txt", "x\r\n");
  const StateCase cases[] = {
      {nullptr, "file_read_string", {}, "File not opened for reading."},
      {nullptr, "file_read_real", {}, "File not opened for reading."},
      {nullptr, "file_readln", {}, "File not opened for reading."},
      {nullptr, "file_eof", {}, "File is not opened for reading."},
      {nullptr, "file_write_string", {"s"}, "File not opened for writing."},
      {nullptr, "file_write_real", {1.0}, "File not opened for writing."},
      {nullptr, "file_writeln", {}, "File not opened for writing."},
      {"file_open_read", "file_write_string", {"s"}, "File not opened for writing."},
      {"file_open_write", "file_read_string", {}, "File not opened for reading."},
      {"file_open_write", "file_eof", {}, "File is not opened for reading."},
  };
  // Each case opens in.txt in its own mode from a reset state; the open for writing truncates it.
  for (const StateCase& c : cases) {
    TextFile_Reset();
    if (c.open) Call(c.open, {"in.txt"});
    RValue r = Call(c.function, c.args);
    EXPECT_EQ(TakeError(), c.message) << c.function;
    EXPECT_EQ(r.real, 0) << c.function;
  }
  // The file_open_write cases left in.txt empty.
  EXPECT_EQ(Read("in.txt"), "");  // the last open for writing emptied it
}

TEST_F(FunctionsFile, OpeningAMissingFileLeavesNoneOpen) {
  Write("in.txt", "abc");
  Call("file_open_read", {"in.txt"});
  // The failed open drops the file that was already open instead of keeping it; state 0 means
  // nothing open.
  Call("file_open_read", {"missing.txt"});
  EXPECT_EQ(TextFile.state, 0);
  Call("file_read_string");
  EXPECT_EQ(TakeError(), "File not opened for reading.");
  // Opening a directory for reading also fails and leaves nothing open.
  Call("file_open_read", {"."});  // a directory is no file
  EXPECT_EQ(TextFile.state, 0);
}

// In secure mode any name with a folder part, with '/' or '\', is refused for writing, appending,
// deleting, creating directories, and either name of a rename or copy. Bare names and all reading
// stay allowed.
TEST_F(FunctionsFile, SecureModeRefusesPathsForWriting) {
  Write("dir/data.txt", "inside\r\n");
  Write("dir/keep.txt", "k");
  Write("plain.txt", "p");
  SecureMode = true;

  struct Refusal {
    const char* function;
    std::vector<RValue> args;
    const char* message;
  };
  // Messages use "secure" for write and append and "Secure" for the rest; they are compared
  // exactly.
  const Refusal refusals[] = {
      {"file_open_write", {"dir/data.txt"}, "In secure mode you cannot write file dir/data.txt"},
      {"file_open_write", {"dir\\data.txt"}, "In secure mode you cannot write file dir\\data.txt"},
      {"file_open_append", {"dir/data.txt"}, "In secure mode you cannot append to file dir/data.txt"},
      {"file_delete", {"dir/keep.txt"}, "In Secure mode you cannot delete file dir/keep.txt"},
      {"file_rename",
       {"plain.txt", "dir/p.txt"},
       "In Secure mode you cannot rename file plain.txt into dir/p.txt"},
      {"file_rename",
       {"dir\\keep.txt", "k.txt"},
       "In Secure mode you cannot rename file dir\\keep.txt into k.txt"},
      {"file_copy", {"dir/keep.txt", "k.txt"}, "In Secure mode you cannot copy file dir/keep.txt to k.txt"},
      {"directory_create", {"a/b"}, "In Secure mode you cannot create directory a/b"},
  };
  for (const Refusal& r : refusals) {
    Call(r.function, r.args);
    EXPECT_EQ(TakeError(), r.message) << r.function;
    // A refused open leaves no file open.
    EXPECT_EQ(TextFile.state, 0) << r.function;
  }
  // Nothing was touched.
  EXPECT_EQ(Read("dir/data.txt"), "inside\r\n");
  EXPECT_TRUE(fs::exists("dir/keep.txt"));
  EXPECT_TRUE(fs::exists("plain.txt"));
  EXPECT_FALSE(fs::exists("dir/p.txt"));
  EXPECT_FALSE(fs::exists("k.txt"));
  EXPECT_FALSE(fs::exists("a"));

  // Bare names are allowed, and reading is never restricted.
  Call("file_open_write", {"data.txt"});
  // State 2 here means open for writing.
  EXPECT_EQ(TextFile.state, 2);
  Call("file_open_read", {"dir/data.txt"});
  EXPECT_EQ(Call("file_read_string").str, "inside");
  // A copy between bare names is allowed even in secure mode.
  Call("file_copy", {"plain.txt", "copy.txt"});
  EXPECT_EQ(Read("copy.txt"), "p");
  EXPECT_EQ(TakeError(), "");
}

// A bare name cannot lead outside the folder through a symbolic link in
// secure mode; a link that stays inside is a name like any other.
TEST_F(FunctionsFile, SecureModeRefusesLinksLeadingOutside) {
  // A second scratch folder, so the link targets lie outside the working folder.
  TScratchDir outsideDir;  // a folder of its own next to the test's folder
  const fs::path outside = outsideDir.Path();
  Write((outside / "victim.txt").string(), "theirs");
  Write("mine.txt", "mine");
  // link_out leads to a file outside, dir_out to a folder outside, and link_in by absolute path to
  // a file inside.
  fs::create_symlink(outside / "victim.txt", "link_out");
  fs::create_symlink(outside, "dir_out");
  fs::create_symlink(dir_ / "mine.txt", "link_in");
  SecureMode = true;

  struct Refusal {
    const char* function;
    std::vector<RValue> args;
    const char* message;
  };
  // "LINK_OUT" is refused too, since names match existing entries in any case.
  const Refusal refusals[] = {
      {"file_open_write", {"link_out"}, "In secure mode you cannot write file link_out"},
      {"file_open_append", {"LINK_OUT"}, "In secure mode you cannot append to file LINK_OUT"},
      {"file_delete", {"link_out"}, "In Secure mode you cannot delete file link_out"},
      {"file_rename",
       {"mine.txt", "link_out"},
       "In Secure mode you cannot rename file mine.txt into link_out"},
      {"file_copy", {"mine.txt", "link_out"}, "In Secure mode you cannot copy file mine.txt to link_out"},
      {"directory_create", {"dir_out"}, "In Secure mode you cannot create directory dir_out"},
  };
  for (const Refusal& r : refusals) {
    Call(r.function, r.args);
    EXPECT_EQ(TakeError(), r.message) << r.function;
    EXPECT_EQ(TextFile.state, 0) << r.function;
  }
  EXPECT_EQ(Read((outside / "victim.txt").string()), "theirs");
  // Refused deletes leave the link itself in place as well as its target.
  EXPECT_TRUE(fs::is_symlink("link_out"));

  // A link inside the folder is allowed.
  Call("file_open_append", {"link_in"});
  EXPECT_EQ(TextFile.state, 2);
  Call("file_write_string", {"+"});
  Call("file_close");
  EXPECT_EQ(TakeError(), "");
  EXPECT_EQ(Read("mine.txt"), "mine+");
  SecureMode = false;
}

// Names given with '\' and in any letter case find existing files and folders whose stored case
// differs.
TEST_F(FunctionsFile, NamesFromWindowsFindFilesInAnyCase) {
  Write("Data/Save.TXT", "saved\r\n");
  EXPECT_EQ(Call("file_exists", {"data\\save.txt"}).real, 1);
  EXPECT_EQ(Call("directory_exists", {"DATA"}).real, 1);
  Call("file_open_read", {"DATA\\SAVE.txt"});
  EXPECT_EQ(Call("file_read_string").str, "saved");
  // A new file goes into the folder that exists under another case.
  Call("file_open_write", {"data\\new.txt"});
  Call("file_write_string", {"n"});
  Call("file_close");
  EXPECT_EQ(Read("Data/new.txt"), "n");
  Call("file_copy", {"DATA\\save.txt", "data\\Copy.txt"});
  EXPECT_EQ(Read("Data/Copy.txt"), "saved\r\n");
  // Deleting works with '/' as well, in a case that differs from the stored name.
  Call("file_delete", {"data/SAVE.TXT"});
  EXPECT_FALSE(fs::exists("Data/Save.TXT"));
  EXPECT_EQ(TakeError(), "");
}

// Each check tells files from folders: a folder is no file for file_exists, and a file is no
// folder for directory_exists.
TEST_F(FunctionsFile, ExistsTellsFilesFromDirectories) {
  Write("f.txt", "");
  fs::create_directory("d");
  EXPECT_EQ(Call("file_exists", {"f.txt"}).real, 1);
  EXPECT_EQ(Call("file_exists", {"d"}).real, 0);
  EXPECT_EQ(Call("file_exists", {"nothing"}).real, 0);
  EXPECT_EQ(Call("directory_exists", {"d"}).real, 1);
  EXPECT_EQ(Call("directory_exists", {"f.txt"}).real, 0);
}

TEST_F(FunctionsFile, DeleteRenameCopyAndCreate) {
  Write("a.txt", "A");
  Write("b.txt", "B");
  // A missing file is deleted without an error report; TakeError at the end covers every call
  // here.
  Call("file_delete", {"missing.txt"});  // quietly nothing
  Call("file_rename", {"a.txt", "c.txt"});
  EXPECT_FALSE(fs::exists("a.txt"));
  EXPECT_EQ(Read("c.txt"), "A");
  // The rename is refused without an error because b.txt exists, and both files keep their
  // contents.
  Call("file_rename", {"c.txt", "b.txt"});  // never replaces an existing file
  EXPECT_EQ(Read("b.txt"), "B");
  EXPECT_EQ(Read("c.txt"), "A");
  Call("file_copy", {"c.txt", "b.txt"});  // copying does replace
  EXPECT_EQ(Read("b.txt"), "A");
  EXPECT_EQ(Read("c.txt"), "A");
  Call("file_delete", {"b.txt"});
  EXPECT_FALSE(fs::exists("b.txt"));
  // Creates every missing level, with mixed separators.
  Call("directory_create", {"x\\y/z"});
  EXPECT_TRUE(fs::is_directory("x/y/z"));
  // A folder given to file_delete stays, and no error is reported.
  Call("file_delete", {"x"});  // directories are not files
  EXPECT_TRUE(fs::is_directory("x"));
  EXPECT_EQ(TakeError(), "");
}

// ---- directory search and attributes ----

class FunctionsFileSearch : public FunctionsFile {
 protected:
  // Adds plain files, an upper-case name, one without an extension, a dot name (hidden), a
  // read-only file, a subfolder with two files and an empty folder.
  void SetUp() override {
    FunctionsFile::SetUp();
    for (const char* name :
         {"a.txt", "B.TXT", "c.dat", "noext", ".hidden", "ro.txt", "sub/inner.txt", "sub/x.y"})
      Write(name, "x");
    fs::create_directories("emptydir");
    // Removing every write bit is what makes ro.txt read-only.
    fs::permissions("ro.txt", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  // Every name of a search, as game code walks it.
  static std::vector<std::string> FindAll(const std::string& mask, double attr) {
    std::vector<std::string> names;
    for (std::string n = Call("file_find_first", {mask, attr}).str; !n.empty();
         n = Call("file_find_next").str)
      names.push_back(n);
    return names;
  }
  using Names = std::vector<std::string>;
};

TEST_F(FunctionsFileSearch, MasksAndAttributesChooseTheNames) {
  // Attribute bits as file_find_first and file_attributes take them.
  constexpr double kReadOnly = 1, kHidden = 2, kSys = 4, kDirectory = 16, kArchive = 32;
  struct TCase {
    const char* mask;
    double attr;
    Names expected;
  };
  // Every expected list is in case-insensitive name order ("a.txt" before "B.TXT", "." before
  // ".."), so results must come in that order.
  const TCase cases[] = {
      // Plain files (read-only and archive ones too) are always found.
      {"*", 0, {"a.txt", "B.TXT", "c.dat", "noext", "ro.txt"}},
      {"*", kReadOnly + kArchive, {"a.txt", "B.TXT", "c.dat", "noext", "ro.txt"}},
      // Hidden files and directories only when asked for.
      {"*", kHidden, {".hidden", "a.txt", "B.TXT", "c.dat", "noext", "ro.txt"}},
      {"*", kDirectory, {".", "..", "a.txt", "B.TXT", "c.dat", "emptydir", "noext", "ro.txt", "sub"}},
      {"*", kSys, {"a.txt", "B.TXT", "c.dat", "noext", "ro.txt"}},
      // Letter case does not matter; '?' is one character.
      {"*.txt", 0, {"a.txt", "B.TXT", "ro.txt"}},
      {"?.TxT", 0, {"a.txt", "B.TXT"}},
      {"*.*", 0, {"a.txt", "B.TXT", "c.dat", "noext", "ro.txt"}},
      {"*.", 0, {"noext"}},
      {"noext.*", 0, {"noext"}},
      {"c.dat", 0, {"c.dat"}},
      {"*d*", kDirectory, {"c.dat", "emptydir"}},
      // A folder in the mask, with either separator and in any case.
      {"SUB\\*.txt", 0, {"inner.txt"}},
      {"sub/*", 0, {"inner.txt", "x.y"}},
      {"emptydir\\*", 0, {}},
      {"missing\\*", kDirectory, {}},
      {"*.none", 0, {}},
      {"sub\\", 0, {}},
  };
  // The mask and attributes in the message tell which case failed.
  for (const TCase& c : cases) EXPECT_EQ(FindAll(c.mask, c.attr), c.expected) << c.mask << " " << c.attr;
}

TEST_F(FunctionsFileSearch, OneSearchAtATime) {
  // Without a search running, file_find_next gives "", not an error.
  EXPECT_EQ(Call("file_find_next").str, "") << "no search running";
  EXPECT_EQ(Call("file_find_first", {"*.txt", 0.0}).str, "a.txt");
  EXPECT_EQ(Call("file_find_next").str, "B.TXT");
  // A new search ends the old one.
  EXPECT_EQ(Call("file_find_first", {"*.dat", 0.0}).str, "c.dat");
  EXPECT_EQ(Call("file_find_next").str, "");
  EXPECT_EQ(Call("file_find_next").str, "") << "and stays at its end";
  EXPECT_EQ(Call("file_find_first", {"*.txt", 0.0}).str, "a.txt");
  // After file_find_close, file_find_next still gives a string, which game code can join to text.
  Call("file_find_close");
  RValue after = Call("file_find_next");
  EXPECT_TRUE(after.IsString());
  EXPECT_EQ(after.str, "");
  // Nothing found is the empty string too.
  RValue none = Call("file_find_first", {"zzz*", 0.0});
  EXPECT_TRUE(none.IsString());
  EXPECT_EQ(none.str, "");
  EXPECT_EQ(TakeError(), "");
}

// file_attributes gives 1 if the entry has any of the given bits, 0 if it has none (attr 0 is
// always 0), and -1 if it does not exist, whatever the bits.
TEST_F(FunctionsFileSearch, AttributesOfOneFile) {
  struct TCase {
    const char* name;
    double attr;
    double expected;
  };
  const TCase cases[] = {
      {"missing.txt", 63, -1}, {"sub\\missing", 0, -1}, {"ro.txt", 1, 1},     {"a.txt", 1, 0},
      {"a.txt", 32, 1},        {"A.TXT", 32, 1},        {"a.txt", 2 + 16, 0}, {".hidden", 2, 1},
      {"sub", 16, 1},          {"SUB", 16 + 1, 1},      {"sub", 32, 0},       {"sub\\inner.txt", 32, 1},
      {"a.txt", 0, 0},         {"a.txt", 31.6, 1},  // rounds to 32
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Call("file_attributes", {c.name, c.attr}).real, c.expected) << c.name << " " << c.attr;
  // Read-only plus archive is 1 + 32 = 33; a folder has only 16 (no archive bit), and a dot name
  // counts as hidden, giving 2 + 32 = 34.
  EXPECT_EQ(File_AttributesOf("ro.txt"), 1 + 32);
  EXPECT_EQ(File_AttributesOf("."), 16);
  EXPECT_EQ(File_AttributesOf(".hidden"), 2 + 32);
}

// ---- data files ----

class FunctionsDataFile : public FunctionsFile {
 protected:
  // Three slots: index 0 has contents, index 1 is empty as if deleted, and index 2 has a file name
  // but no contents.
  void SetUp() override {
    FunctionsFile::SetUp();
    // Clearing first drops any data files left by an earlier test.
    DataFiles.Clear();
    DataFiles.Resize(3);
    DataFiles.names[0] = "notes";
    DataFiles.items[0] = std::make_unique<CDataFile>();
    DataFiles.items[0]->fileName = "notes.txt";
    const std::string content = "the notes";
    // The contents are the bytes of "the notes", which exports must write exactly.
    DataFiles.items[0]->data =
        std::make_unique<CStream>(std::vector<uint8_t>(content.begin(), content.end()));
    // Index 1 was deleted in the editor.
    DataFiles.names[2] = "empty";
    DataFiles.items[2] = std::make_unique<CDataFile>();
    DataFiles.items[2]->fileName = "levels\\one.lvl";
  }
  void TearDown() override {
    // Cleared before the base TearDown, so no data files outlive the test.
    DataFiles.Clear();
    FunctionsFile::TearDown();
  }
};

// datafile_name and datafile_get_name give the same names; an empty slot or out-of-range index
// gives "<undefined>".
TEST_F(FunctionsDataFile, NamesExistenceAndFileNames) {
  EXPECT_EQ(Call("datafile_name", {0.0}).str, "notes");
  EXPECT_EQ(Call("datafile_get_name", {2.0}).str, "empty");
  EXPECT_EQ(Call("datafile_name", {1.0}).str, "<undefined>");
  EXPECT_EQ(Call("datafile_get_name", {7.0}).str, "<undefined>");
  EXPECT_EQ(Call("datafile_exists", {0.0}).real, 1);
  EXPECT_EQ(Call("datafile_exists", {1.0}).real, 0);
  EXPECT_EQ(Call("datafile_exists", {-1.0}).real, 0);
  // The stored file name comes back unchanged, with its '\' kept.
  EXPECT_EQ(Call("datafile_get_filename", {2.0}).str, "levels\\one.lvl");
  RValue missing = Call("datafile_get_filename", {1.0});
  // Unlike the name functions, a missing slot gives the real -1 here, not a string.
  EXPECT_FALSE(missing.IsString());
  EXPECT_EQ(missing.real, -1);
  EXPECT_EQ(TakeError(), "");
}

TEST_F(FunctionsDataFile, ExportWritesTheContentsUntilDiscarded) {
  Call("datafile_export", {0.0, "copy.txt"});
  EXPECT_EQ(Read("copy.txt"), "the notes");
  Write("dir/old.txt", "old");
  // "DIR\old.txt" finds the existing "dir" folder in any case and replaces the file in it.
  Call("datafile_export", {0.0, "DIR\\old.txt"});
  EXPECT_EQ(Read("dir/old.txt"), "the notes") << "replaces a file, found in any case";
  // Nothing to write for a file without contents or a missing index.
  Call("datafile_export", {2.0, "empty.txt"});
  Call("datafile_export", {1.0, "none.txt"});
  EXPECT_FALSE(fs::exists("empty.txt"));
  EXPECT_FALSE(fs::exists("none.txt"));
  // Discarding drops the contents, so a later export has nothing to write.
  Call("datafile_discard", {0.0});
  EXPECT_EQ(DataFiles.Get(0)->data, nullptr);
  Call("datafile_export", {0.0, "again.txt"});
  EXPECT_FALSE(fs::exists("again.txt"));
  // Discarding an index past the end does nothing and reports nothing.
  Call("datafile_discard", {5.0});
  EXPECT_EQ(TakeError(), "");
}

TEST_F(FunctionsDataFile, SecureModeKeepsExportsInTheFolder) {
  SecureMode = true;
  // Exports follow the same secure-mode rule: a name with a folder part is refused, whatever the
  // separator.
  Call("datafile_export", {0.0, "dir/out.txt"});
  EXPECT_EQ(TakeError(), "In secure mode you cannot export a data file to dir/out.txt");
  Call("datafile_export", {0.0, "dir\\out.txt"});
  EXPECT_EQ(TakeError(), "In secure mode you cannot export a data file to dir\\out.txt");
  EXPECT_FALSE(fs::exists("dir/out.txt"));
  Call("datafile_export", {0.0, "here.txt"});
  EXPECT_EQ(TakeError(), "");
  EXPECT_EQ(Read("here.txt"), "the notes");
}

// The files the runner writes itself (the error log, saved games, screen
// saves, exported data files) keep to the folder like the game's own: none
// follows a link that leads out of it.
TEST_F(FunctionsDataFile, SecureModeKeepsTheRunnersOwnFilesFromLinksLeadingOut) {
  TScratchDir outsideDir;
  const fs::path outside = outsideDir.Path();
  // The names of the error log, a saved game, a screen save and data file 0's export, each made a
  // link to a file in another folder.
  const char* names[] = {"game_errors.log", "saved.sav", "shot.bmp", "notes.txt"};
  for (const char* name : names) {
    Write((outside / name).string(), "theirs");
    fs::create_symlink(outside / name, name);
  }
  SecureMode = true;
  // Turned on so that show_error writes to the error log.
  Options.writeErrors = true;
  Call("show_error", {"any text", 0.0});
  Call("game_save", {"saved.sav"});
  Call("screen_save", {"shot.bmp"});
  CDataFile& notes = *DataFiles.Get(0);
  // Settings under which DataFiles_ExportAll exports this data file over an existing name; the run
  // below without links shows it does.
  notes.exportMode = 2;
  notes.overwrite = true;
  DataFiles_ExportAll();
  // Every outside file keeps "theirs", and every link is still there.
  for (const char* name : names) {
    EXPECT_EQ(Read((outside / name).string()), "theirs") << name;
    EXPECT_TRUE(fs::is_symlink(name)) << name;
  }
  // Without the links the same writes stay in the folder and happen.
  Error_Reset();
  // fs::remove takes away the links, not their targets.
  for (const char* name : names) fs::remove(name);
  Call("show_error", {"any text", 0.0});
  Call("game_save", {"saved.sav"});
  DataFiles_ExportAll();
  // The error log, saved game and export are now written in the folder.
  EXPECT_NE(Read("game_errors.log").find("any text"), std::string::npos);
  EXPECT_TRUE(fs::exists("saved.sav"));
  EXPECT_EQ(Read("notes.txt"), "the notes");
}

// A name that is there as a link (one that leads nowhere too) is the
// player's: without overwrite it is neither written through nor removed at
// the end; with overwrite the link itself gives way to the file, and what it
// pointed at is left alone.
TEST_F(FunctionsDataFile, ExportsLeaveThePlayersLinksAndTheirTargetsAlone) {
  TScratchDir outsideDir;
  const fs::path outside = outsideDir.Path();
  CDataFile& notes = *DataFiles.Get(0);
  notes.exportMode = 2;
  // freeData false keeps the contents after the first export, so the second one still has
  // something to write.
  notes.removeAtEnd = true;
  notes.freeData = false;  // exported twice below

  notes.overwrite = false;
  // A dangling link: its target does not exist, so a write through it would create the file
  // outside.
  fs::create_symlink(outside / "nowhere.txt", "notes.txt");
  DataFiles_ExportAll();
  DataFiles_RemoveAtEnd();
  // Neither the export nor the removal at the end touched the dangling link or created its target.
  EXPECT_FALSE(fs::exists(outside / "nowhere.txt")) << "written through the dangling link";
  EXPECT_TRUE(fs::is_symlink("notes.txt")) << "the player's link was removed";

  // With overwrite on, the export replaces the link itself with a plain file.
  notes.overwrite = true;
  Write((outside / "nowhere.txt").string(), "theirs");
  DataFiles_ExportAll();
  EXPECT_FALSE(fs::is_symlink("notes.txt"));
  EXPECT_EQ(Read("notes.txt"), "the notes");
  EXPECT_EQ(Read((outside / "nowhere.txt").string()), "theirs");
  DataFiles_RemoveAtEnd();
  // The file written this run is removed at the end, while the link's former target keeps its
  // contents.
  EXPECT_FALSE(fs::exists("notes.txt")) << "the file this run wrote goes at the end";
  EXPECT_EQ(Read((outside / "nowhere.txt").string()), "theirs");
}

TEST_F(FunctionsFile, EveryFunctionIsBoundWithItsCount) {
  const std::pair<const char*, int32_t> functions[] = {
      {"file_open_read", 1},
      {"file_open_write", 1},
      {"file_open_append", 1},
      {"file_close", 0},
      {"file_read_string", 0},
      {"file_read_real", 0},
      {"file_readln", 0},
      {"file_eof", 0},
      {"file_write_string", 1},
      {"file_write_real", 1},
      {"file_writeln", 0},
      {"file_exists", 1},
      {"file_delete", 1},
      {"file_rename", 2},
      {"file_copy", 2},
      {"directory_exists", 1},
      {"directory_create", 1},
      {"parameter_count", 0},
      {"parameter_string", 1},
      {"file_find_first", 2},
      {"file_find_next", 0},
      {"file_find_close", 0},
      {"file_attributes", 2},
      {"registry_write_string", 2},
      {"registry_write_real", 2},
      {"registry_read_string", 1},
      {"registry_read_real", 1},
      {"registry_exists", 1},
      {"registry_write_string_ext", 3},
      {"registry_write_real_ext", 3},
      {"registry_read_string_ext", 2},
      {"registry_read_real_ext", 2},
      {"registry_exists_ext", 2},
      {"registry_set_root", 1},
      {"execute_program", 3},
      {"execute_shell", 2},
  };
  // The library's table binds exactly these, each with its listed count, and
  // the registry calls the library's own handler.
  std::set<std::string> expected, bound;
  // Each listed name must be in the function table with its argument count.
  for (const auto& [name, count] : functions) {
    expected.insert(name);
    int32_t index = Function_Find(name);
    ASSERT_GE(index, 0) << name;
    EXPECT_EQ(Function_ArgumentCount(index), count) << name;
  }
  // Each binding this library gives must be in the table with this library's handler, so another
  // registration has not replaced it.
  for (const TFunctionBinding& b : Function_File_Bindings()) {
    bound.insert(b.name);
    int32_t index = Function_Find(b.name);
    ASSERT_GE(index, 0) << b.name;
    EXPECT_EQ(Function_Table()[index].handler, b.handler) << b.name;
  }
  // Equal sets mean the library binds no function beyond the list and misses none.
  EXPECT_EQ(bound, expected);
}

}  // namespace

TEST_F(FunctionsFile, CommandLineParameters) {
  Process_SetCommandLine({"/games/runner", "-level", "two words"});
  // parameter_count leaves out the program name: three entries give 2.
  EXPECT_EQ(Call("parameter_count").real, 2);
  // Index 0 gives the program path itself.
  EXPECT_EQ(Call("parameter_string", {0.0}).str, "/games/runner");
  EXPECT_EQ(Call("parameter_string", {1.0}).str, "-level");
  EXPECT_EQ(Call("parameter_string", {1.5}).str, "two words");  // rounds half to even
  // An index past the end gives a string, "", not a real.
  RValue outside = Call("parameter_string", {3.0});
  EXPECT_TRUE(outside.IsString());
  EXPECT_EQ(outside.str, "");
  // With no entries at all the count is 0.
  Process_SetCommandLine(std::vector<std::string>{});
  EXPECT_EQ(Call("parameter_count").real, 0);
}
