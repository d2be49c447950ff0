// The highscore functions and actions of game code.
#include "Function_Score.h"

#include <algorithm>
#include <string>

#include "../Graphics/Graphics_Draw.h"
#include "../Graphics/Graphics_Main.h"
#include "../Graphics/Graphics_Text.h"
#include "../Platform/Platform_Color.h"
#include "../Run/Run_Handle_Interaction.h"
#include "../Run/Run_Score.h"
#include "../Run/Run_Variables.h"
#include "../Values/Value_RValue.h"
#include "../Windows/Forms_Score.h"
#include "../World/Option_Main.h"

namespace {

void F_highscore_add(BUILTIN_ARGS) { Score_Add(args[0].str, Value_Round(args[1].real)); }
void F_highscore_clear(BUILTIN_ARGS) { Score_Clear(); }
void F_highscore_value(BUILTIN_ARGS) { result.SetReal(Score_Value(Value_Round(args[0].real))); }
void F_highscore_name(BUILTIN_ARGS) { result.SetString(Score_Name(Value_Round(args[0].real))); }
void F_action_highscore_clear(BUILTIN_ARGS) { Score_Clear(); }

// ---- the window ----

uint32_t ColorArg(const RValue& v) { return static_cast<uint32_t>(Value_RoundToInt64(v.real)) & 0xFFFFFF; }

// The table in its window with the score as the new entry; never in the
// exclusive graphics mode. Afterwards the keys and buttons that were down
// (Enter, Escape, the typed name) do not reach the game.
void ShowTable(int32_t score) {
  if (Options.exclusive) return;
  Score_Show(score);
  InputState_Clear();
  Run_ClearKeyStates();
}

void F_highscore_show(BUILTIN_ARGS) { ShowTable(Value_Round(args[0].real)); }

void F_highscore_show_ext(BUILTIN_ARGS) {
  if (Options.exclusive) return;
  ScoreStyle.background = Value_Round(args[1].real);
  ScoreStyle.border = Value_Round(args[2].real) == 1;
  ScoreStyle.newColor = ColorArg(args[3]);
  ScoreStyle.otherColor = ColorArg(args[4]);
  ScoreStyle.fontName = args[5].str;
  ScoreStyle.fontSize = Value_Round(args[6].real);
  ShowTable(Value_Round(args[0].real));
}

void F_action_highscore(BUILTIN_ARGS) { ShowTable(GameValues.score); }

// The font comes as a font description text: its name, size and style count,
// its colour does not (the table has colours of its own).
void F_action_highscore_show(BUILTIN_ARGS) {
  if (Options.exclusive) return;
  ScoreStyle.background = Value_Round(args[0].real);
  ScoreStyle.border = args[1].real == 1;
  ScoreStyle.newColor = ColorArg(args[2]);
  ScoreStyle.otherColor = ColorArg(args[3]);
  TFontDesc desc;
  int32_t colour = 0;
  if (Text_ParseFontDescription(args[4].str, desc, colour)) {
    ScoreStyle.fontName = desc.name;
    ScoreStyle.fontSize = desc.size;
    ScoreStyle.fontStyle = Text_Style(desc);
  }
  ShowTable(GameValues.score);
}

// Names left-aligned at x1 and scores ending at x1 + w, one place every
// tenth of the height, in the drawing font and colour; the text is drawn as
// it is (no "#" breaks, no alignment or angle of the settings).
void F_draw_highscore(BUILTIN_ARGS) {
  DDSurface* target = Display_Target();
  if (!target) return;
  int32_t x = Value_Round(args[0].real);
  int32_t y = Value_Round(args[1].real);
  int32_t w = Value_Round(args[2].real - args[0].real);
  int32_t h = Value_Round((args[3].real - args[1].real) / 10);
  TScoreTable t = Score_Table();
  TFont* font = Canvas_Font();
  TPixelView view = Canvas_View(*target);
  uint32_t pixel = Color_ToPixel(static_cast<uint32_t>(DrawSettings.fontColor));
  for (int32_t i = 1; i <= kScorePlaces; ++i) {
    int64_t top = int64_t(y) + int64_t(i - 1) * h - Display.offsetY;
    if (top < INT32_MIN / 2 || top > INT32_MAX / 2) continue;
    std::string value = std::to_string(t.value[i]);
    int64_t right = int64_t(x) + w - Font_TextWidth(font, value);
    Font_DrawText(
        font, view,
        static_cast<int32_t>(std::clamp<int64_t>(int64_t(x) - Display.offsetX, INT32_MIN / 2, INT32_MAX / 2)),
        int32_t(top), t.name[i], 0, pixel);
    Font_DrawText(
        font, view,
        static_cast<int32_t>(std::clamp<int64_t>(right - Display.offsetX, INT32_MIN / 2, INT32_MAX / 2)),
        int32_t(top), value, 0, pixel);
  }
}

}  // namespace

int32_t Score_Show(int32_t score) {
  int32_t place = Score_FindPlace(score);
  // The new entry holds an empty name while the window is up.
  if (place > 0) Score_Add("", score);
  std::string typed = ScoreForm_Show(place);
  if (place > 0) Score_SetName(place, typed);
  return place;
}

TFunctionBindings Score_Bindings() {
  static constexpr TFunctionBinding kFunctions[] = {
      {"highscore_add", F_highscore_add,
       "adds name str with score numb to the highscore table when it is high enough"},
      {"highscore_clear", F_highscore_clear, "empties the highscore table"},
      {"highscore_value", F_highscore_value, "the score at place (1 to 10) of the highscore table"},
      {"highscore_name", F_highscore_name, "the name at place (1 to 10) of the highscore table"},
      {"action_highscore_clear", F_action_highscore_clear, "empties the highscore table"},
      {"highscore_show", F_highscore_show,
       "shows the highscore table with numb as a new score, asking for a name when it enters"},
      {"highscore_show_ext", F_highscore_show_ext,
       "as highscore_show, with background back, border, the colours col1 (new entry) and col2 (others), and "
       "font name and size"},
      {"action_highscore", F_action_highscore,
       "shows the highscore table, asking for a name when the score enters it"},
      {"action_highscore_show", F_action_highscore_show,
       "as action_highscore, with a background, a border, the colours of the new and the other entries, and "
       "a font"},
      {"draw_highscore", F_draw_highscore, "draws the highscore table in the rectangle (x1, y1)-(x2, y2)"},
  };
  return kFunctions;
}
