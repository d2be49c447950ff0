// Drawing functions: thin entries into the drawing unit.
#include "Function_Graphics.h"

#include "../Code/Code_Value.h"
#include "../Graphics/Graphics_GDI.h"
#include "../Graphics/Graphics_Text.h"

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

const TFunctionBinding kBindings[] = {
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
