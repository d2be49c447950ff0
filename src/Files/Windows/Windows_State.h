// The state this floor keeps for the running game: the looks games gave the
// runner's windows (the message box, the highscore table) and the game
// information page. The runtime replaces it whole to start afresh.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TMessageForm;

// How the window looks; game code changes it (highscore_show_ext,
// action_highscore_show) and it lasts for the run.
struct TScoreStyle {
  int32_t background = -1;  // a background's image fills the window when it exists
  bool border = true;
  uint32_t newColor = 255;  // the new entry (0x00BBGGRR)
  uint32_t otherColor = 0;  // the other entries and the closing hint
  std::string fontName = "Times New Roman";
  int32_t fontSize = 12;
  int32_t fontStyle = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
};

struct TGameInfo {
  int32_t backgroundColor = 0x00E1FFFF;  // pale yellow, #FFFFE1
  bool showOverGame = false;
  std::string richText;  // the rich-text document, as stored
};

struct TWindowsState {
  TScoreStyle scoreStyle;
  TGameInfo gameInfo;
  // The message box with the looks the game gave it, made on first use
  // (shared, so that this floor's state needs only the name of its class).
  std::shared_ptr<TMessageForm> messageForm;
};

extern TWindowsState WindowsState;

inline TScoreStyle& ScoreStyle = WindowsState.scoreStyle;
inline TGameInfo& GameInfo = WindowsState.gameInfo;
