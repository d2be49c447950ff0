// Drawing functions: thin entries into the drawing unit.
#include "Function_Graphics.h"

#include "../Code/Code_Error.h"
#include "../Code/Code_Value.h"
#include "../Graphics/Background_Main.h"
#include "../Graphics/Graphics_GDI.h"
#include "../Graphics/Graphics_Sprites.h"
#include "../Graphics/Graphics_Text.h"
#include "../Graphics/Sprite_Main.h"
#include "../Sound/Sound_Main.h"

namespace {
// A text argument as the text functions take it: a real is written out
// first, then "#" makes line breaks.
std::string TextArg(const RValue& v) { return Text_Prepare(v.IsString() ? v.str : Text_FormatReal(v.real)); }

// ---- colours ----

void MakeColor(BUILTIN_ARGS) {
  result.SetReal(static_cast<double>(Value_Round(args[0].real)) + Value_Round(args[1].real) * 256.0 +
                 Value_Round(args[2].real) * 65536.0);
}

// ---- text ----

void DrawText(BUILTIN_ARGS) { GDI_DrawText(args[0].real, args[1].real, TextArg(args[2]), -1, -1); }

void DrawTextExt(BUILTIN_ARGS) {
  GDI_DrawText(args[0].real, args[1].real, TextArg(args[2]), args[3].real, args[4].real);
}

void StringWidth(BUILTIN_ARGS) { result.SetReal(GDI_TextWidth(TextArg(args[0]), -1)); }
void StringHeight(BUILTIN_ARGS) { result.SetReal(GDI_TextHeight(TextArg(args[0]), -1, -1)); }
void StringWidthExt(BUILTIN_ARGS) { result.SetReal(GDI_TextWidth(TextArg(args[0]), args[2].real)); }
void StringHeightExt(BUILTIN_ARGS) {
  result.SetReal(GDI_TextHeight(TextArg(args[0]), args[1].real, args[2].real));
}

// ---- sprites and backgrounds added, replaced and deleted while playing ----

int32_t Int(const RValue& v) { return Value_Round(v.real); }
bool Flag(const RValue& v) { return v.real >= 0.5; }
void Report(const std::string& message) { Error_ReportWithContext(message, false); }

void SpriteAdd(BUILTIN_ARGS) {
  result.SetReal(Sprites_AddFromFile(args[0].str, Int(args[1]), Flag(args[2]), Flag(args[3]), Flag(args[4]),
                                     Flag(args[5]), Int(args[6]), Int(args[7])));
}

void SpriteReplace(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (n < 0 || n >= Sprites.Count()) return Report("Trying to replace non-existing sprite.");
  result.SetReal(Sprites_ReplaceFromFile(n, args[1].str, Int(args[2]), Flag(args[3]), Flag(args[4]),
                                         Flag(args[5]), Flag(args[6]), Int(args[7]), Int(args[8]))
                     ? 1
                     : 0);
}

void SpriteDelete(BUILTIN_ARGS) {
  if (!Sprites_Delete(Int(args[0]))) return Report("Trying to delete non-existing sprite.");
  result.SetReal(1);
}

void BackgroundAdd(BUILTIN_ARGS) {
  result.SetReal(Backgrounds_AddFromFile(args[0].str, Flag(args[1]), Flag(args[2]), Flag(args[3])));
}

void BackgroundReplace(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (n < 0 || n >= Backgrounds.Count()) return Report("Trying to replace non-existing background.");
  result.SetReal(
      Backgrounds_ReplaceFromFile(n, args[1].str, Flag(args[2]), Flag(args[3]), Flag(args[4])) ? 1 : 0);
}

void BackgroundDelete(BUILTIN_ARGS) {
  if (!Backgrounds_Delete(Int(args[0]))) return Report("Trying to delete non-existing background.");
  result.SetReal(1);
}

// Load-on-use images give up their surfaces (and idle sounds their players)
// until they are drawn (or played) again.
void DiscardAll(BUILTIN_ARGS) {
  Images_DiscardLoadOnUse();
  Sounds_ReleaseIdle();
}
void SpriteDiscard(BUILTIN_ARGS) {
  if (Sprites.Exists(Int(args[0]))) SpriteImage_Discard(Int(args[0]));
}
void SpriteRestore(BUILTIN_ARGS) {
  if (Sprites.Exists(Int(args[0]))) SpriteImage_Restore(Int(args[0]));
}
void BackgroundDiscard(BUILTIN_ARGS) {
  if (Backgrounds.Exists(Int(args[0]))) BackgroundImage_Discard(Int(args[0]));
}
void BackgroundRestore(BUILTIN_ARGS) {
  if (Backgrounds.Exists(Int(args[0]))) BackgroundImage_Restore(Int(args[0]));
}

const TFunctionBinding kBindings[] = {
    {"sprite_add", SpriteAdd},
    {"sprite_replace", SpriteReplace},
    {"sprite_delete", SpriteDelete},
    {"background_add", BackgroundAdd},
    {"background_replace", BackgroundReplace},
    {"background_delete", BackgroundDelete},
    {"discard_all", DiscardAll},
    {"sprite_discard", SpriteDiscard},
    {"sprite_restore", SpriteRestore},
    {"background_discard", BackgroundDiscard},
    {"background_restore", BackgroundRestore},
    {"make_color", MakeColor},
    {"draw_text", DrawText},
    {"draw_text_ext", DrawTextExt},
    {"string_width", StringWidth},
    {"string_height", StringHeight},
    {"string_width_ext", StringWidthExt},
    {"string_height_ext", StringHeightExt},
};
}  // namespace

TFunctionBindings Function_Graphics_Bindings() { return kBindings; }
