// Drawing functions: thin entries into the drawing unit.
#include "Function_Graphics.h"

#include <algorithm>
#include <string>
#include <vector>

#include "../Graphics/Graphics_Draw.h"
#include "../Graphics/Graphics_Main.h"
#include "../Graphics/Graphics_SpriteFont.h"
#include "../Graphics/Graphics_Sprites.h"
#include "../Graphics/Graphics_Text.h"
#include "../Graphics/Room_Draw.h"
#include "../Platform/Platform_File.h"
#include "../Run/Run_Variables.h"
#include "../Sound/Sound_Main.h"
#include "../Support/Support_Error.h"
#include "../Values/Value_RValue.h"
#include "../World/Background_Main.h"
#include "../World/DataFile_Main.h"
#include "../World/Instance_Class.h"
#include "../World/Room_Main.h"
#include "../World/Sprite_Main.h"
#include "Function_Args.h"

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

void DrawText(BUILTIN_ARGS) { Canvas_DrawText(args[0].real, args[1].real, TextArg(args[2]), -1, -1); }

void DrawTextExt(BUILTIN_ARGS) {
  Canvas_DrawText(args[0].real, args[1].real, TextArg(args[2]), args[3].real, args[4].real);
}

void StringWidth(BUILTIN_ARGS) { result.SetReal(Canvas_TextWidth(TextArg(args[0]), -1)); }
void StringHeight(BUILTIN_ARGS) { result.SetReal(Canvas_TextHeight(TextArg(args[0]), -1, -1)); }
void StringWidthExt(BUILTIN_ARGS) { result.SetReal(Canvas_TextWidth(TextArg(args[0]), args[2].real)); }
void StringHeightExt(BUILTIN_ARGS) {
  result.SetReal(Canvas_TextHeight(TextArg(args[0]), args[1].real, args[2].real));
}

// ---- sprites and backgrounds added, replaced and deleted while playing ----

using builtin::Flag;
using builtin::Int;
using builtin::Report;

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

// ---- shapes ----

void DrawPixel(BUILTIN_ARGS) { Canvas_DrawPixel(args[0].real, args[1].real); }
void DrawGetpixel(BUILTIN_ARGS) { result.SetReal(Canvas_GetPixel(args[0].real, args[1].real)); }
void DrawFill(BUILTIN_ARGS) { Canvas_FloodFill(args[0].real, args[1].real); }
void DrawLine(BUILTIN_ARGS) { Canvas_DrawLine(args[0].real, args[1].real, args[2].real, args[3].real); }

void DrawCircle(BUILTIN_ARGS) {
  double x = args[0].real, y = args[1].real, r = args[2].real;
  Canvas_DrawEllipse(x - r, y - r, x + r, y + r);
}

void DrawEllipse(BUILTIN_ARGS) { Canvas_DrawEllipse(args[0].real, args[1].real, args[2].real, args[3].real); }
void DrawRectangle(BUILTIN_ARGS) {
  Canvas_DrawRectangle(args[0].real, args[1].real, args[2].real, args[3].real);
}
void DrawRoundrect(BUILTIN_ARGS) {
  Canvas_DrawRoundRect(args[0].real, args[1].real, args[2].real, args[3].real);
}

void DrawTriangle(BUILTIN_ARGS) {
  Canvas_DrawTriangle(args[0].real, args[1].real, args[2].real, args[3].real, args[4].real, args[5].real);
}

void DrawArcKind(int32_t kind, const RValue* args) {
  Canvas_DrawArc(kind, args[0].real, args[1].real, args[2].real, args[3].real, args[4].real, args[5].real,
                 args[6].real, args[7].real);
}
void DrawArc(BUILTIN_ARGS) { DrawArcKind(kShapeArc, args); }
void DrawChord(BUILTIN_ARGS) { DrawArcKind(kShapeChord, args); }
void DrawPie(BUILTIN_ARGS) { DrawArcKind(kShapePie, args); }

// "up" counts when its rounded value is above 0.
void DrawButton(BUILTIN_ARGS) {
  Canvas_DrawButton(args[0].real, args[1].real, args[2].real, args[3].real, Value_Round(args[4].real) > 0);
}

void DrawPolygonBegin(BUILTIN_ARGS) { Canvas_PolygonBegin(); }
void DrawPolygonVertex(BUILTIN_ARGS) { Canvas_PolygonVertex(args[0].real, args[1].real); }
void DrawPolygonEnd(BUILTIN_ARGS) { Canvas_PolygonEnd(); }

// ---- images: sprites and backgrounds drawn by game code ----

// A sub-image below 0 stands for the caller's own image_index.
int32_t SubImageArg(const CInstance* self, const RValue& v) {
  int32_t k = Int(v);
  return k < 0 && self ? Value_Round(self->imageIndex) : k;
}

bool SpriteToDraw(int32_t n) {
  if (Sprites.Exists(n)) return true;
  Report("Trying to draw non-existing sprite number: " + std::to_string(n));
  return false;
}

bool BackgroundToDraw(int32_t n) {
  if (Backgrounds.Exists(n)) return true;
  Report("Trying to draw non-existing background number: " + std::to_string(n));
  return false;
}

// Tiled images cover the whole room (the back buffer while no room runs).
TRect RoomArea() {
  if (const CRoomState* room = Room_Current()) return TRect{0, 0, room->width, room->height};
  const DDSurface* target = Display_Target();
  return target ? TRect{0, 0, target->Width(), target->Height()} : TRect{};
}

void DrawSprite(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (!SpriteToDraw(n)) return;
  Draw_Sprite(n, SubImageArg(self, args[1]), Int(args[2]), Int(args[3]), 1, 1);
}

void DrawSpriteScaled(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (!SpriteToDraw(n)) return;
  Draw_Sprite(n, SubImageArg(self, args[1]), Int(args[2]), Int(args[3]), args[4].real, 1);
}

void DrawSpriteStretched(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (!SpriteToDraw(n)) return;
  Draw_SpriteStretched(n, SubImageArg(self, args[1]), Int(args[2]), Int(args[3]), Int(args[4]), Int(args[5]),
                       1);
}

void DrawSpriteTransparent(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (!SpriteToDraw(n)) return;
  Draw_Sprite(n, SubImageArg(self, args[1]), Int(args[2]), Int(args[3]), args[4].real, args[5].real);
}

void DrawSpriteTiled(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (!SpriteToDraw(n)) return;
  Draw_SpriteTiled(n, SubImageArg(self, args[1]), Int(args[2]), Int(args[3]), RoomArea(), true, true, 1, 1);
}

void DrawBackground(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (BackgroundToDraw(n)) Draw_Background(n, Int(args[1]), Int(args[2]), 1, 1);
}

void DrawBackgroundScaled(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (BackgroundToDraw(n)) Draw_Background(n, Int(args[1]), Int(args[2]), args[3].real, 1);
}

void DrawBackgroundStretched(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (BackgroundToDraw(n))
    Draw_BackgroundStretched(n, Int(args[1]), Int(args[2]), Int(args[3]), Int(args[4]), 1);
}

void DrawBackgroundTransparent(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (BackgroundToDraw(n)) Draw_Background(n, Int(args[1]), Int(args[2]), args[3].real, args[4].real);
}

void DrawBackgroundTiled(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (BackgroundToDraw(n)) Draw_BackgroundTiled(n, Int(args[1]), Int(args[2]), RoomArea(), true, true, 1, 1);
}

// ---- text with a sprite font ----

// The first character: a number as it is, or the code of a string's first
// character (0 for the empty string).
int32_t FirstCharArg(const RValue& v) {
  if (!v.IsString()) return Int(v);
  return v.str.empty() ? 0 : static_cast<unsigned char>(v.str[0]);
}

void DrawTextSprite(BUILTIN_ARGS) {
  int32_t n = Int(args[5]);
  if (!Sprites.Exists(n))
    return Report("Trying to draw text using non-existing sprite number: " + std::to_string(n));
  TSpriteFontText how;
  how.x = Int(args[0]);
  how.y = Int(args[1]);
  how.sep = args[3].real;
  how.width = args[4].real;
  how.sprite = n;
  how.firstChar = FirstCharArg(args[6]);
  how.scale = args[7].real;
  how.align = DrawSettings.fontAlign;
  SpriteFont_Draw(TextArg(args[2]), how);
}

// ---- the screen ----

void SetCursor(BUILTIN_ARGS) { Display_SetCursor(Int(args[0])); }

// The transition settings stay as they are for the next room change.
void ScreenRedraw(BUILTIN_ARGS) {
  Room_Draw();
  Room_PresentFrame(GameValues.transitionKind, GameValues.transitionTime, GameValues.transitionSteps);
}

void ScreenRefresh(BUILTIN_ARGS) { Room_PresentFrame(0, 0, 0); }

void ScreenGamma(BUILTIN_ARGS) { Display_SetGamma(args[0].real, args[1].real, args[2].real); }

// A rectangle of the back buffer (its own pixels, no view offset) as a
// picture; what lies outside the buffer is black. Sizes of 0 or less give
// one pixel. False, and nothing made, for a picture larger than any image
// we hold, so that absurd numbers cannot exhaust memory.
bool ScreenPicture(int64_t left, int64_t top, int64_t right, int64_t bottom, CBitmap24& out) {
  const DDSurface* back = Display_Target();
  if (!back) return false;
  int64_t w = std::max<int64_t>(1, right - left), h = std::max<int64_t>(1, bottom - top);
  if (w * h > kBitmapMaxPixels) return false;
  out = CBitmap24(int32_t(w), int32_t(h), 0);
  for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(top + h, back->Height()); ++y)
    for (int64_t x = std::max<int64_t>(left, 0); x < std::min<int64_t>(left + w, back->Width()); ++x)
      out.SetPixel(int32_t(x - left), int32_t(y - top), back->ColorAt(int32_t(x), int32_t(y)));
  return true;
}

// Writes the picture as a 24-bit bitmap file, with the refusals of the
// file functions.
void SaveScreen(const std::string& name, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (name.empty()) return Report("Trying to save screen to empty image file name.");
  if (SecureMode_Refuses(name)) return Report("In secure mode you cannot save screen to file " + name);
  CBitmap24 picture;
  if (!ScreenPicture(left, top, right, bottom, picture)) return;
  File_WriteReplacing(File_NativePath(name), Bitmap24_Encode(picture));
}

void ScreenSave(BUILTIN_ARGS) {
  const DDSurface* back = Display_Target();
  SaveScreen(args[0].str, 0, 0, back ? back->Width() : 0, back ? back->Height() : 0);
}

void ScreenSavePart(BUILTIN_ARGS) {
  SaveScreen(args[0].str, Int(args[1]), Int(args[2]), Int(args[3]), Int(args[4]));
}

// ---- tiles of the current room ----

// The tile of the current room with that id; "Tile does not exist." when
// there is none.
TRoomTile* TileArg(const RValue& v) {
  CRoomState* room = Room_Current();
  TRoomTile* tile = room ? room->FindTile(Int(v)) : nullptr;
  if (!tile) Report("Tile does not exist.");
  return tile;
}

template <auto Field>
void TileGet(BUILTIN_ARGS) {
  if (const TRoomTile* t = TileArg(args[0])) result.SetReal(static_cast<double>(t->*Field));
}

// The one getter whose missing tile gives -1: no background.
void TileGetBackground(BUILTIN_ARGS) {
  const TRoomTile* t = TileArg(args[0]);
  result.SetReal(t ? t->background : -1);
}

bool BackgroundForTile(int32_t n) {
  if (Backgrounds.Exists(n)) return true;
  Report("Background does not exist.");
  return false;
}

void TileSetVisible(BUILTIN_ARGS) {
  if (TRoomTile* t = TileArg(args[0])) t->visible = Flag(args[1]);
}

void TileSetBackground(BUILTIN_ARGS) {
  TRoomTile* t = TileArg(args[0]);
  if (t && BackgroundForTile(Int(args[1]))) t->background = Int(args[1]);
}

void TileSetRegion(BUILTIN_ARGS) {
  if (TRoomTile* t = TileArg(args[0])) {
    t->left = Int(args[1]);
    t->top = Int(args[2]);
    t->width = Int(args[3]);
    t->height = Int(args[4]);
  }
}

void TileSetPosition(BUILTIN_ARGS) {
  if (TRoomTile* t = TileArg(args[0])) {
    t->x = args[1].real;
    t->y = args[2].real;
  }
}

// The room sorts its tiles by depth again when it is next drawn.
void TileSetDepth(BUILTIN_ARGS) {
  if (TRoomTile* t = TileArg(args[0])) t->depth = args[1].real;
}

void TileSetScale(BUILTIN_ARGS) {
  if (TRoomTile* t = TileArg(args[0])) {
    t->xscale = args[1].real;
    t->yscale = args[2].real;
  }
}

void TileSetAlpha(BUILTIN_ARGS) {
  if (TRoomTile* t = TileArg(args[0])) t->alpha = args[1].real;
}

void TileAdd(BUILTIN_ARGS) {
  result.SetReal(-1);
  int32_t n = Int(args[0]);
  if (!BackgroundForTile(n)) return;
  CRoomState* room = Room_Current();
  if (!room) return;
  TRoomTile t;
  t.background = n;
  t.left = Int(args[1]);
  t.top = Int(args[2]);
  t.width = Int(args[3]);
  t.height = Int(args[4]);
  t.x = args[5].real;
  t.y = args[6].real;
  t.depth = args[7].real;
  t.id = ++LastTileId;
  room->tiles.push_back(t);
  result.SetReal(t.id);
}

// Foreground tiles are those of negative depth.
void TileFind(BUILTIN_ARGS) {
  result.SetReal(-1);
  const CRoomState* room = Room_Current();
  if (!room) return;
  const double px = args[0].real, py = args[1].real;
  const bool foreground = Flag(args[2]);
  for (const TRoomTile& t : room->tiles) {
    if (t.x <= px && px < t.x + t.width && t.y <= py && py < t.y + t.height && (t.depth < 0) == foreground) {
      result.SetReal(t.id);
      return;
    }
  }
}

void TileExists(BUILTIN_ARGS) {
  CRoomState* room = Room_Current();
  result.SetReal(room && room->FindTile(Int(args[0])) ? 1 : 0);
}

void TileDelete(BUILTIN_ARGS) {
  TRoomTile* t = TileArg(args[0]);
  if (!t) return;
  std::vector<TRoomTile>& tiles = Room_Current()->tiles;
  tiles.erase(tiles.begin() + (t - tiles.data()));
}

// Unlike finding, the edges count here, and a tile at depth 0 goes in
// either case.
void TileDeleteAt(BUILTIN_ARGS) {
  CRoomState* room = Room_Current();
  if (!room) return;
  const double px = args[0].real, py = args[1].real;
  const bool foreground = Flag(args[2]);
  std::erase_if(room->tiles, [&](const TRoomTile& t) {
    bool inside = t.x <= px && px <= t.x + t.width && t.y <= py && py <= t.y + t.height;
    return inside && (foreground ? t.depth <= 0 : t.depth >= 0);
  });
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
    {"draw_pixel", DrawPixel},
    {"draw_getpixel", DrawGetpixel},
    {"draw_fill", DrawFill},
    {"draw_line", DrawLine},
    {"draw_circle", DrawCircle},
    {"draw_ellipse", DrawEllipse},
    {"draw_rectangle", DrawRectangle},
    {"draw_roundrect", DrawRoundrect},
    {"draw_triangle", DrawTriangle},
    {"draw_arc", DrawArc},
    {"draw_chord", DrawChord},
    {"draw_pie", DrawPie},
    {"draw_button", DrawButton},
    {"draw_polygon_begin", DrawPolygonBegin},
    {"draw_polygon_vertex", DrawPolygonVertex},
    {"draw_polygon_end", DrawPolygonEnd},
    {"draw_sprite", DrawSprite},
    {"draw_sprite_scaled", DrawSpriteScaled},
    {"draw_sprite_stretched", DrawSpriteStretched},
    {"draw_sprite_transparent", DrawSpriteTransparent},
    {"draw_sprite_tiled", DrawSpriteTiled},
    {"draw_background", DrawBackground},
    {"draw_background_scaled", DrawBackgroundScaled},
    {"draw_background_stretched", DrawBackgroundStretched},
    {"draw_background_transparent", DrawBackgroundTransparent},
    {"draw_background_tiled", DrawBackgroundTiled},
    {"draw_text_sprite", DrawTextSprite},
    {"set_cursor", SetCursor},
    {"screen_redraw", ScreenRedraw},
    {"screen_refresh", ScreenRefresh},
    {"screen_gamma", ScreenGamma},
    {"screen_save", ScreenSave},
    {"screen_save_part", ScreenSavePart},
    {"tile_get_x", TileGet<&TRoomTile::x>},
    {"tile_get_y", TileGet<&TRoomTile::y>},
    {"tile_get_left", TileGet<&TRoomTile::left>},
    {"tile_get_top", TileGet<&TRoomTile::top>},
    {"tile_get_width", TileGet<&TRoomTile::width>},
    {"tile_get_height", TileGet<&TRoomTile::height>},
    {"tile_get_depth", TileGet<&TRoomTile::depth>},
    {"tile_get_visible", TileGet<&TRoomTile::visible>},
    {"tile_get_xscale", TileGet<&TRoomTile::xscale>},
    {"tile_get_yscale", TileGet<&TRoomTile::yscale>},
    {"tile_get_alpha", TileGet<&TRoomTile::alpha>},
    {"tile_get_background", TileGetBackground},
    {"tile_set_visible", TileSetVisible},
    {"tile_set_background", TileSetBackground},
    {"tile_set_region", TileSetRegion},
    {"tile_set_position", TileSetPosition},
    {"tile_set_depth", TileSetDepth},
    {"tile_set_scale", TileSetScale},
    {"tile_set_alpha", TileSetAlpha},
    {"tile_add", TileAdd},
    {"tile_find", TileFind},
    {"tile_exists", TileExists},
    {"tile_delete", TileDelete},
    {"tile_delete_at", TileDeleteAt},
};
}  // namespace

TFunctionBindings Function_Graphics_Bindings() { return kBindings; }
