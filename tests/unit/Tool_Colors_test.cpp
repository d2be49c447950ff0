// Colours in the project format: "#RRGGBB" as people write them, stored in
// the game with red in the low byte, and written back the way they came.
#include <gtest/gtest.h>

#include <string>

#include "TestGame.h"
#include "Tool_Project.h"

namespace {

TGameData Read(const std::string& json) {
  TProjectFiles files;
  files["game.json"] = std::vector<uint8_t>(json.begin(), json.end());
  TGameData g;
  std::string error;
  std::vector<std::string> warnings;
  EXPECT_TRUE(Tool_ReadProject(TProjectSource{"", &files}, g, error, warnings)) << error;
  return g;
}

std::string Written(const TGameData& g) {
  TProjectFiles files;
  std::vector<std::string> warnings;
  Tool_WriteProject(g, files, warnings);
  std::string all;
  for (const auto& [name, bytes] : files) all += std::string(bytes.begin(), bytes.end());
  return all;
}

// Every colour field of the format, each given a colour whose three bytes
// differ, so that any swap shows.
TEST(ProjectColors, EveryColourFieldKeepsRedGreenAndBlueInPlace) {
  TGameData g = Read(R"({
    "rooms": [{"name": "rm", "background_color": "#123456"}],
    "game_info": {"text": "x", "background_color": "#ABCDEF"}
  })");
  ASSERT_EQ(g.rooms.Count(), 1);
  EXPECT_EQ(g.rooms.items[0]->backgroundColor, 0x00563412);
  EXPECT_EQ(g.gameInfo.backgroundColor, 0x00EFCDAB);
  EXPECT_EQ(Tool_ColorText(g.rooms.items[0]->backgroundColor), "#123456");
  const std::string out = Written(g);
  EXPECT_NE(out.find("\"#123456\""), std::string::npos) << out;
  EXPECT_NE(out.find("\"#ABCDEF\""), std::string::npos) << out;
}

// Without a colour the game information page is the usual pale yellow.
TEST(ProjectColors, GameInformationIsPaleYellowWhenNoColourIsGiven) {
  TGameData g = Read(R"({"game_info": {"text": "x"}})");
  EXPECT_EQ(Tool_ColorText(g.gameInfo.backgroundColor), "#FFFFE1");
  EXPECT_EQ(Tool_ColorText(Read("{}").gameInfo.backgroundColor), "#FFFFE1");
}
}  // namespace
