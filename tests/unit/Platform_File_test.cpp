// The file services of the platform layer, the settings store and the text
// conversion for the desktop.
#include "Files/Platform/Platform_File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "Files/Platform/Platform_Settings.h"
#include "Files/Platform/Platform_Window.h"
#include "TestGame.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Every replacing write must leave the target holding exactly the bytes given, whether the new
// content is shorter, binary or empty. The directory must list nothing but the target afterwards,
// so any intermediate file the write uses has to be gone once it returns.
TEST(PlatformFile, WriteReplacingLeavesOnlyTheNewContent) {
  TScratchDir dir;
  const std::string target = dir / "save.sav";
  const std::string first = "first";
  ASSERT_TRUE(File_WriteReplacing(target, first.data(), first.size()));
  EXPECT_EQ(ReadText(target), "first");
  // A leading NUL and a CR LF pair check that the size is taken literally rather than stopping at
  // the first zero byte, and that line ends are not translated.
  const std::vector<uint8_t> second = {'\0', 'n', 'e', 'w', '\r', '\n'};
  ASSERT_TRUE(File_WriteReplacing(target, second));
  EXPECT_EQ(ReadText(target), std::string("\0new\r\n", 6));
  // A null buffer with size 0 is accepted and truncates the target to zero bytes instead of
  // failing or leaving the old content.
  ASSERT_TRUE(File_WriteReplacing(target, nullptr, 0));
  EXPECT_EQ(fs::file_size(target), 0u);
  std::vector<std::string> names;
  ASSERT_TRUE(File_ListDirectory(dir.Path(), names));
  EXPECT_EQ(names, std::vector<std::string>{"save.sav"}) << "no temporary file is left behind";

  // A missing parent directory makes the write fail; no directories are created on the way.
  EXPECT_FALSE(File_WriteReplacing(dir / "missing/save.sav", first.data(), first.size()));
  // A directory in the way: the write fails and the directory stays as it was.
  fs::create_directory(dir / "taken");
  std::ofstream(dir / "taken/inner") << "x";
  // The target name is held by a non-empty directory. The write must fail, the directory must
  // survive with its content, and the listing that follows shows nothing else was left beside it.
  EXPECT_FALSE(File_WriteReplacing(dir / "taken", first.data(), first.size()));
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  ASSERT_TRUE(File_ListDirectory(dir.Path(), names));
  EXPECT_EQ(Sorted(names), (std::vector<std::string>{"save.sav", "taken"}));
}

// File_ReadAll accepts only regular files. Directories, absent paths and devices all fail, in
// contrast to File_ReadToEnd further down.
TEST(PlatformFile, ReadAllTakesOnlyRegularFiles) {
  TScratchDir dir;
  std::ofstream(dir / "data.bin", std::ios::binary) << std::string("a\0b", 3);
  std::ofstream(dir / "empty.bin");
  fs::create_directory(dir / "folder");
  // The buffer starts non-empty, so the empty file's successful read must clear it rather than
  // append to it.
  std::vector<uint8_t> out = {9};
  ASSERT_TRUE(File_ReadAll(dir / "data.bin", out));
  EXPECT_EQ(out, (std::vector<uint8_t>{'a', 0, 'b'}));
  ASSERT_TRUE(File_ReadAll(dir / "empty.bin", out));
  EXPECT_TRUE(out.empty());
  // The buffer is seeded again and not reset between the three failing reads, so the final check
  // covers all of them at once.
  out = {9};
  EXPECT_FALSE(File_ReadAll(dir / "folder", out));
  EXPECT_FALSE(File_ReadAll(dir / "none.bin", out));
  // /dev/null exists and can be read, but it is a character device, so the regular-file rule alone
  // makes this read fail.
  EXPECT_FALSE(File_ReadAll("/dev/null", out)) << "a device is no regular file";
  EXPECT_EQ(out, std::vector<uint8_t>{9}) << "a failed read leaves the buffer alone";
}

TEST(PlatformFile, InfoListingAndPrivateDirectories) {
  TScratchDir dir;
  std::ofstream(dir / "five.txt") << "12345";
  fs::create_directory(dir / "sub");
  // The link's target is never created. File_Info follows the link and sees nothing there, yet the
  // name itself is occupied, which is why File_PathTaken reports it as taken.
  fs::create_symlink(dir / "nowhere", dir / "dangling");

  struct TCase {
    std::string name;
    TFileKind kind;
    uint64_t size;
    bool taken;
  };
  // Each row gives the kind, the size and whether the name is taken. Directories and absent paths
  // report size 0, and only the name that was never created counts as free.
  const TCase cases[] = {{"five.txt", TFileKind::Regular, 5, true},
                         {"sub", TFileKind::Directory, 0, true},
                         {"dangling", TFileKind::None, 0, true},
                         {"absent", TFileKind::None, 0, false}};
  for (const auto& c : cases) {
    TFileInfo info = File_Info(dir / c.name);
    EXPECT_EQ(info.kind, c.kind) << c.name;
    EXPECT_EQ(info.size, c.size) << c.name;
    EXPECT_EQ(File_PathTaken(dir / c.name), c.taken) << c.name;
    EXPECT_EQ(File_IsRegular(dir / c.name), c.kind == TFileKind::Regular) << c.name;
    EXPECT_EQ(File_IsDirectory(dir / c.name), c.kind == TFileKind::Directory) << c.name;
  }
  EXPECT_TRUE(File_Info(dir / "five.txt").writable);
  // Only a positive modification time is required, since the exact value depends on the clock when
  // the file was written.
  EXPECT_GT(File_Info(dir / "five.txt").modified, 0);

  std::vector<std::string> names;
  ASSERT_TRUE(File_ListDirectory(dir.Path(), names));
  EXPECT_EQ(Sorted(names), (std::vector<std::string>{"dangling", "five.txt", "sub"}));
  // names still holds three entries from the previous listing. A failed listing must empty it, so
  // a caller never mistakes stale names for a result.
  EXPECT_FALSE(File_ListDirectory(dir / "five.txt", names));
  EXPECT_TRUE(names.empty());

  // The mode is masked with perms::all to drop any special bits; what remains must be read, write
  // and execute for the owner only, with nothing for group or others.
  EXPECT_EQ(File_MakePrivateDirectory(dir / "own"), TMakeDir::Made);
  EXPECT_EQ(fs::status(dir / "own").permissions() & fs::perms::all, fs::perms::owner_all);
  // A directory, a regular file and a dangling link all give Exists. Anything occupying the name
  // counts, not only a directory.
  for (const char* taken : {"own", "five.txt", "dangling"})
    EXPECT_EQ(File_MakePrivateDirectory(dir / taken), TMakeDir::Exists) << taken;
  // This proves the dangling-link case created nothing at the place the link points to.
  EXPECT_FALSE(fs::exists(dir / "nowhere")) << "a dangling link is not followed";
  // The parent of the requested directory is absent, and it is not made, so the call reports
  // Failed.
  EXPECT_EQ(File_MakePrivateDirectory(dir / "absent/own"), TMakeDir::Failed);
}

TEST(PlatformFile, WorkingDirectoryIsTheCurrentPath) {
  EXPECT_EQ(File_WorkingDirectory(), fs::current_path().string());
}

// File_ReadToEnd reads any readable stream to its end, devices included. Only directories and
// absent paths fail.
TEST(PlatformFile, ReadToEndTakesPipesAndDevicesToo) {
  TScratchDir dir;
  std::ofstream(dir / "answers.txt", std::ios::binary) << std::string("button 1\r\n\0", 11);
  fs::create_directory(dir / "folder");
  std::string out = "old";
  // The content is 11 bytes and ends in a NUL, so the length of the result shows that trailing
  // zero bytes are kept.
  ASSERT_TRUE(File_ReadToEnd(dir / "answers.txt", out));
  EXPECT_EQ(out, std::string("button 1\r\n\0", 11));
  // Reading /dev/null succeeds at once with no data and replaces the earlier "old" text with an
  // empty string.
  ASSERT_TRUE(File_ReadToEnd("/dev/null", out)) << "a device reads to its end";
  EXPECT_EQ(out, "");
  out = "old";
  EXPECT_FALSE(File_ReadToEnd(dir / "folder", out));
  EXPECT_FALSE(File_ReadToEnd(dir / "none.txt", out));
  // Neither failing read above may touch the output, so the value set before them is still there.
  EXPECT_EQ(out, "old") << "a failed read leaves the text alone";
}

TEST(PlatformFile, WriteAllAndStreams) {
  TScratchDir dir;
  const std::string target = dir / "data.bin";
  // The 11-byte write is followed by a 3-byte one; the file then holds exactly 3 bytes, which
  // shows File_WriteAll truncates rather than overwriting in place.
  ASSERT_TRUE(File_WriteAll(target, "longer text", 11));
  ASSERT_TRUE(File_WriteAll(target, "a\0b", 3));
  EXPECT_EQ(ReadText(target), std::string("a\0b", 3)) << "the old content goes";
  ASSERT_TRUE(File_WriteAll(target, nullptr, 0));
  EXPECT_EQ(fs::file_size(target), 0u);
  EXPECT_FALSE(File_WriteAll(dir / "missing/data.bin", "x", 1));

  // File_OpenStream passes the stdio mode on: "wb" creates the file, "ab" appends and "rb" reads.
  // Every stream it returns is closed here with fclose.
  std::FILE* f = File_OpenStream(dir / "log.txt", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("one\r\n", f);
  std::fclose(f);
  f = File_OpenStream(dir / "log.txt", "ab");
  ASSERT_NE(f, nullptr);
  std::fputs("two\r\n", f);
  std::fclose(f);
  EXPECT_EQ(ReadText(dir / "log.txt"), "one\r\ntwo\r\n");
  f = File_OpenStream(dir / "log.txt", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::getc(f), 'o');
  std::fclose(f);
  // Opening an absent file for reading gives a null stream rather than creating the file.
  EXPECT_EQ(File_OpenStream(dir / "none.txt", "rb"), nullptr);
}

TEST(PlatformFile, RemoveRenameCopyAndMakeDirectories) {
  TScratchDir dir;
  std::ofstream(dir / "a.txt") << "alpha";
  std::ofstream(dir / "b.txt") << "longer beta";
  // The 5-byte source replaces an 11-byte target, and the target must read exactly "alpha"
  // afterwards, so a copy truncates what was there.
  ASSERT_TRUE(File_Copy(dir / "a.txt", dir / "b.txt"));
  EXPECT_EQ(ReadText(dir / "b.txt"), "alpha") << "a copy replaces the target";
  // A copy from an absent source fails without creating the target.
  EXPECT_FALSE(File_Copy(dir / "none.txt", dir / "c.txt"));
  EXPECT_FALSE(fs::exists(dir / "c.txt"));

  ASSERT_TRUE(File_Rename(dir / "b.txt", dir / "c.txt"));
  EXPECT_FALSE(fs::exists(dir / "b.txt"));
  EXPECT_EQ(ReadText(dir / "c.txt"), "alpha");
  // b.txt was renamed away a moment ago, so renaming it again fails.
  EXPECT_FALSE(File_Rename(dir / "b.txt", dir / "d.txt"));

  ASSERT_TRUE(File_MakeDirectories(dir / "x/y/z"));
  EXPECT_TRUE(fs::is_directory(dir / "x/y/z"));
  // Making directories that already exist counts as success.
  EXPECT_TRUE(File_MakeDirectories(dir / "x/y")) << "already there";
  // A regular file sits where a directory would have to be, so no path through it can be made.
  EXPECT_FALSE(File_MakeDirectories(dir / "c.txt/sub"));

  std::ofstream(dir / "x/y/z/inner.txt") << "i";
  // The link inside the tree points at a file outside it. Removing the tree must delete the link
  // itself and never its target.
  fs::create_symlink(dir / "a.txt", dir / "x/link");
  // File_Remove does not descend into directories, so a directory that still has content stays and
  // the call returns false.
  EXPECT_FALSE(File_Remove(dir / "x")) << "a directory with content stays";
  ASSERT_TRUE(File_RemoveTree(dir / "x"));
  EXPECT_FALSE(fs::exists(dir / "x"));
  EXPECT_TRUE(fs::exists(dir / "a.txt")) << "a link inside is not followed";
  // File_RemoveTree on an absent path still returns true, while File_Remove on an absent file
  // returns false, as the checks below show.
  EXPECT_TRUE(File_RemoveTree(dir / "x")) << "nothing left to remove";

  ASSERT_TRUE(File_Remove(dir / "c.txt"));
  EXPECT_FALSE(fs::exists(dir / "c.txt"));
  EXPECT_FALSE(File_Remove(dir / "c.txt"));
}

TEST(PlatformFile, LinksAndPaths) {
  TScratchDir dir;
  std::ofstream(dir / "real.txt") << "r";
  fs::create_symlink(dir / "real.txt", dir / "link");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  EXPECT_TRUE(File_IsLink(dir / "link"));
  // File_IsLink looks at the link itself, so a link whose target is missing still counts.
  EXPECT_TRUE(File_IsLink(dir / "dangling"));
  EXPECT_FALSE(File_IsLink(dir / "real.txt"));
  EXPECT_FALSE(File_IsLink(dir / "absent"));

  // The expected paths are built from the canonical form of the scratch directory, so symbolic
  // links in that directory's own location do not break the comparisons.
  const std::string here = fs::canonical(dir.Path()).string();
  EXPECT_EQ(File_ResolvedPath(dir / "link"), here + "/real.txt");
  // Neither sub nor new exists, yet the path still resolves: "sub/.." cancels out and "." is
  // dropped, giving here/new/file.
  EXPECT_EQ(File_ResolvedPath(dir / "sub/../new/./file"), here + "/new/file");
  EXPECT_EQ(File_ResolvedPath("."), fs::canonical(fs::current_path()).string());

  // File_NormalPath works on the text alone. "." parts are dropped and "b/.." cancels, so
  // "a/./b/../c" becomes "a/c".
  EXPECT_EQ(File_NormalPath("a/./b/../c"), "a/c");
  EXPECT_EQ(File_NormalPath("a//b"), "a/b");
  // ".." directly under the root gives the root itself.
  EXPECT_EQ(File_NormalPath("/x/.."), "/");
  // A trailing slash is kept rather than removed.
  EXPECT_EQ(File_NormalPath("dir/"), "dir/");
  EXPECT_FALSE(File_SystemTempDirectory().empty());
  EXPECT_TRUE(File_IsDirectory(File_SystemTempDirectory()));
}

TEST(PlatformFile, InfoHasThePermissionBits) {
  TScratchDir dir;
  std::ofstream(dir / "ro.txt") << "r";
  fs::permissions(dir / "ro.txt", fs::perms::owner_read | fs::perms::group_read);
  // Owner read plus group read is the octal value 0440; an absent file reports 0.
  EXPECT_EQ(File_Info(dir / "ro.txt").permissions, 0440u);
  EXPECT_EQ(File_Info(dir / "absent").permissions, 0u);
}

TEST(PlatformText, WindowsTextToUtf8AndBack) {
  // Every pair is checked in both directions, so each byte string must convert to its UTF-8 form
  // and back to exactly the same bytes. A NUL inside the string must neither end the text nor be
  // dropped.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80 \x99", "\xE2\x82\xAC \xE2\x84\xA2"},  // euro sign, trade mark
      {"\x81\x9D", "\xC2\x81\xC2\x9D"},            // unassigned bytes keep their code
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& [bytes, utf8] : cases) {
    EXPECT_EQ(Platform_TextToUtf8(bytes), utf8);
    EXPECT_EQ(Platform_TextFromUtf8(utf8), bytes);
  }
  // Characters without a byte, and broken sequences, become '?'.
  EXPECT_EQ(Platform_TextFromUtf8("\xE4\xB8\xAD!"), "?!");
  // A whole four-byte sequence becomes a single '?', not one per byte.
  EXPECT_EQ(Platform_TextFromUtf8("\xF0\x9F\x98\x80"), "?");
  // A multi-byte sequence cut off at the end of the text gives one '?'.
  EXPECT_EQ(Platform_TextFromUtf8("a\xC3"), "a?");
  // When a lead byte is followed by a byte that cannot continue it, only the lead byte turns into
  // '?'. The '(' after it is kept rather than swallowed.
  EXPECT_EQ(Platform_TextFromUtf8("\xC3(x"), "?(x");
}

// Sets environment variables for one test and puts them back.
class TEnv {
 public:
  // The original value is recorded only the first time a name is set, so repeated Set calls in a
  // loop still restore the value from before the test. A null value unsets the variable.
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* v = std::getenv(name);
      saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // Each name is recorded once in the map, so the destructor sets each variable back to its first
  // recorded value, or unsets it if it had none.
  ~TEnv() {
    for (const auto& [name, v] : saved_) {
      if (v)
        setenv(name.c_str(), v->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// An absolute XDG_DATA_HOME is used as given. An unset, empty or relative value falls back to HOME
// plus .local/share. With neither variable set, the default path is an empty string.
TEST(PlatformSettings, TheFileLivesInTheUsersDataDirectory) {
  TEnv env;
  const struct {
    const char* xdg;
    const char* home;
    const char* path;
  } cases[] = {
      {"/data", "/home/u", "/data/tessaly/settings.txt"},
      {nullptr, "/home/u", "/home/u/.local/share/tessaly/settings.txt"},
      {"", "/home/u", "/home/u/.local/share/tessaly/settings.txt"},
      {"relative/dir", "/home/u", "/home/u/.local/share/tessaly/settings.txt"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(Settings_DefaultPath(), c.path) << (c.xdg ? c.xdg : "(unset)");
  }
}

// Each test points the store at a scratch path whose directories do not exist yet, so Save has to
// create them. TearDown clears the store and restores the default path, so no values or path carry
// over into later tests.
class PlatformSettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings_Clear();
    Settings_SetPath(dir_ / "data/tessaly/settings.txt");
  }
  void TearDown() override {
    Settings_Clear();
    Settings_SetPath(Settings_DefaultPath());
  }
  TScratchDir dir_;
};

// The values include separators, CR and LF, backslashes, a NUL inside a key, a high byte and an
// empty value. They must all survive a save and a load unchanged.
TEST_F(PlatformSettingsStore, ValuesSurviveASaveAndALoad) {
  std::string error;
  // A settings file that does not exist loads as an empty store and reports success.
  ASSERT_TRUE(Settings_Load(error)) << "a missing file is an empty store: " << error;
  EXPECT_TRUE(Settings_All().empty());
  const std::pair<std::string, std::string> values[] = {
      {"plain", "value"},
      {"a=b", "c=d"},
      {"lines", "one\r\ntwo\nthree"},
      {"slash\\", "\\n is not a newline"},
      {std::string("nul\0key", 7), std::string("\0\xFF", 2)},
      {"empty", ""},
  };
  for (const auto& [k, v] : values) Settings_Set(k, v);
  Settings_Set("gone", "x");
  // The key is removed before saving, so it must be absent after the reload; the fallback check
  // further down confirms this.
  Settings_Remove("gone");
  ASSERT_TRUE(Settings_Save(error)) << error;
  EXPECT_TRUE(fs::is_regular_file(Settings_Path())) << "the directories are made";
  Settings_Clear();
  EXPECT_FALSE(Settings_Has("plain"));
  ASSERT_TRUE(Settings_Load(error)) << error;
  // Equal sizes show the reload added no entries and split none, for instance at the CR LF inside
  // a value.
  EXPECT_EQ(Settings_All().size(), std::size(values));
  for (const auto& [k, v] : values) {
    EXPECT_TRUE(Settings_Has(k)) << k;
    EXPECT_EQ(Settings_Get(k, "fallback"), v) << k;
  }
  EXPECT_EQ(Settings_Get("gone", "fallback"), "fallback");
}

TEST_F(PlatformSettingsStore, ADamagedFileIsReportedWithItsLine) {
  fs::create_directories(fs::path(Settings_Path()).parent_path());
  std::ofstream(Settings_Path()) << "good=1\r\n\nno separator here\nlater=2\nnor here\n";
  std::string error;
  std::vector<std::string> damaged;
  EXPECT_FALSE(Settings_Load(error, &damaged));
  EXPECT_EQ(error, "The settings file " + Settings_Path() + " is damaged at line 3.");
  EXPECT_EQ(damaged, (std::vector<std::string>{"no separator here", "nor here"}));
  // Valid lines on either side of the bad ones are still loaded, so one damaged line does not
  // discard the file.
  EXPECT_EQ(Settings_Get("good"), "1") << "the lines before it are kept";
  EXPECT_EQ(Settings_Get("later"), "2") << "and those after it";

  fs::remove(Settings_Path());
  // A directory now stands where the file should be, so reading and writing both fail, each with
  // its own message naming the path.
  fs::create_directory(Settings_Path());
  EXPECT_FALSE(Settings_Load(error));
  EXPECT_EQ(error, "Cannot read the settings file " + Settings_Path() + ".");
  Settings_Set("k", "v");
  EXPECT_FALSE(Settings_Save(error));
  EXPECT_EQ(error, "Cannot write the settings file " + Settings_Path() + ".");
}

}  // namespace
