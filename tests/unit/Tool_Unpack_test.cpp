// Unpacking for people: code in .code files with the system's line ends
// where the build gives the game's back, pictures as PNG, and a project that
// builds the very same game again.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Runner_Reset.h"
#include "TestGame.h"
#include "Tool_GameFile.h"
#include "Tool_Image.h"
#include "Tool_Project.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
const std::string kLf = "a = 1;\nb = 2;\n";
const std::string kCrLf = "a = 1;\r\nb = 2;\r\n";
const std::string kMixed = "a = 1;\r\nb = 2;\nc = 3;\r\n";

using TRun = TCommandRun;
TRun RunTool(const std::string& args) { return TestGame_RunTool(args); }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

json ReadJson(const fs::path& path) { return json::parse(ReadText(path)); }

CAction CodeAction(const std::string& code) {
  CAction a;
  a.kind = kActionCode;
  a.executionType = kExecuteCode;
  a.usesAppliesTo = true;
  a.argumentCount = 1;
  a.argumentKinds[0] = 1;
  a.argumentTexts[0] = code;
  return a;
}

template <class T>
T& Add(TResourceTable<T>& table, const std::string& name) {
  int32_t i = table.Count();
  table.Resize(i + 1);
  table.items[i] = std::make_unique<T>();
  table.names[i] = name;
  return *table.items[i];
}

std::vector<uint8_t> Bitmap(int32_t w, int32_t h, uint32_t color) {
  TImagePixels im = Tool_BlankImage(w, h, color);
  im.rgb[0] = 7;  // one pixel of another colour
  return Tool_EncodeBitmap24(im);
}

// A game whose code has LF only, CR LF only and mixed line ends in every
// place code lives, with pictures.
TGameData CodeGame() {
  TGameData g;
  g.options.icon = std::make_unique<CStream>();
  CSprite& dot = Add(g.sprites, "spr_dot");
  dot.width = 3, dot.height = 2;
  dot.images.push_back(std::make_unique<CStream>(Bitmap(3, 2, 0x0000FF)));
  // A bitmap whose header says how many pixels make a metre: a PNG would
  // not give these bytes back, so it stays a bitmap.
  std::vector<uint8_t> odd = Bitmap(2, 2, 0x00FF00);
  odd[38] = 0x13, odd[39] = 0x0B;
  CSprite& oddSprite = Add(g.sprites, "spr_odd");
  oddSprite.width = 2, oddSprite.height = 2;
  oddSprite.images.push_back(std::make_unique<CStream>(odd));
  CBackground& sky = Add(g.backgrounds, "bg_sky");
  sky.width = 4, sky.height = 3, sky.hasImage = true;
  sky.image = std::make_unique<CStream>(Bitmap(4, 3, 0xFF8000));

  Add(g.scripts, "scr_lf").text = kLf;
  Add(g.scripts, "scr_crlf").text = kCrLf;
  Add(g.scripts, "scr_mixed").text = kMixed;
  CObject& obj = Add(g.objects, "obj_a");
  obj.events[kEventCreate][0].actions.push_back(CodeAction(kLf));
  obj.events[kEventStep][0].actions.push_back(CodeAction(kCrLf));
  obj.events[kEventDraw][0].actions.push_back(CodeAction(kMixed));
  Add(g.timeLines, "tl").moments.emplace_back().step = 1;
  g.timeLines.items[0]->moments[0].event.actions.push_back(CodeAction(kLf));
  CRoom& room = Add(g.rooms, "rm_a");
  room.creationCode = kMixed;
  room.instances.push_back({16, 8, 0, 100001, kLf});
  g.lastInstanceId = 100001;
  g.libraryInit = {kCrLf};
  g.roomOrder = {0};
  return g;
}

// Every text of the JSON, wherever it sits.
void Strings(const json& j, std::vector<std::string>& out) {
  if (j.is_string()) out.push_back(j.get<std::string>());
  if (j.is_structured())
    for (const auto& v : j) Strings(v, out);
}
}  // namespace

TEST(ToolUnpack, WritesCodeFilesAndPicturesAndBuildsTheSameGame) {
  TScratchDir dir;
  const fs::path root = dir.Path();
  {
    TGameData g = CodeGame();
    Tool_InstallGame(g);
    ASSERT_TRUE(Tool_SaveGameFile((root / "game.dat").string(), Tool_LoadedHeader(5)));
    Runtime_Reset();
  }
  // Unpacking checks the round trip itself before it writes.
  TRun r = RunTool("unpack -q " + (root / "game.dat").string() + " -o " + (root / "project").string());
  ASSERT_EQ(r.status, 0) << r.output;
  const fs::path project = root / "project";

  // No code (nor anything else) is a JSON string of several lines.
  for (const auto& e : fs::recursive_directory_iterator(project)) {
    if (e.path().extension() != ".json") continue;
    std::vector<std::string> texts;
    Strings(ReadJson(e.path()), texts);
    for (const auto& t : texts)
      EXPECT_EQ(t.find_first_of("\r\n"), std::string::npos) << e.path() << ": " << t;
  }

  // Scripts: CR LF comes out as LF, anything else as it is, marked.
  json game = ReadJson(project / "game.json");
  EXPECT_EQ(game["scripts"][0],
            json({{"name", "scr_lf"}, {"file", "scripts/scr_lf.code"}, {"line_ends", "keep"}}));
  EXPECT_EQ(ReadText(project / "scripts/scr_lf.code"), kLf);
  EXPECT_EQ(game["scripts"][1], "scripts/scr_crlf.code");
  EXPECT_EQ(ReadText(project / "scripts/scr_crlf.code"), "a = 1;\nb = 2;\n");
  EXPECT_EQ(game["scripts"][2]["line_ends"], "keep");
  EXPECT_EQ(ReadText(project / "scripts/scr_mixed.code"), kMixed);

  // Code actions, room and instance code, time lines and library code alike.
  struct TPlace {
    json j;
    std::string code;  // as the file must hold it
    bool keep;
  };
  json object = ReadJson(project / game["objects"][0].get<std::string>());
  json room = ReadJson(project / game["rooms"][0].get<std::string>());
  json timeLine = ReadJson(project / game["time_lines"][0].get<std::string>());
  const TPlace places[] = {
      {object["events"]["create"][0], kLf, true},
      {object["events"]["step"][0], "a = 1;\nb = 2;\n", false},
      {object["events"]["draw"][0], kMixed, true},
      {room["creation_code"], kMixed, true},
      {room["instances"][0]["code"], kLf, true},
      {timeLine["moments"][0]["actions"][0], kLf, true},
      {game["library_init"][0], "a = 1;\nb = 2;\n", false},
  };
  for (const auto& p : places) {
    ASSERT_TRUE(p.j.is_object() && p.j.contains("file")) << p.j;
    std::string file = p.j["file"];
    EXPECT_EQ(fs::path(file).extension(), ".code") << file;
    EXPECT_EQ(ReadText(project / file), p.code) << file;
    EXPECT_EQ(p.j.contains("line_ends"), p.keep) << p.j;
    if (p.keep) {
      EXPECT_EQ(p.j["line_ends"], "keep") << p.j;
    }
  }

  // Pictures are PNG, unless only the bitmap keeps every byte.
  EXPECT_EQ(game["sprites"][0]["image"], "sprites/spr_dot.png");
  EXPECT_EQ(ReadText(project / "sprites/spr_dot.png").substr(1, 3), "PNG");
  EXPECT_EQ(game["sprites"][1]["image"], "sprites/spr_odd.bmp");
  EXPECT_EQ(game["backgrounds"][0]["image"], "backgrounds/bg_sky.png");

  // The project builds (its code compiles) into the same game.
  r = RunTool("build -q " + project.string() + " -o " + (root / "again.dat").string());
  ASSERT_EQ(r.status, 0) << r.output;
  TGameData a, b;
  ASSERT_TRUE(Tool_LoadGameData((root / "game.dat").string(), a));
  ASSERT_TRUE(Tool_LoadGameData((root / "again.dat").string(), b));
  std::vector<std::string> diffs = Tool_CompareGames(a, b);
  EXPECT_TRUE(diffs.empty());
  for (const auto& d : diffs) ADD_FAILURE() << d;
}
