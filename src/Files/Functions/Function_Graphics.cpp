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
  // Packs the three rounded parts as red + green*256 + blue*65536. For example, make_color(255,
  // 128, 0) gives 255 + 32768 + 0 = 33023. No part is clamped, so a value outside 0..255 spills
  // into the neighbouring part.
  result.SetReal(static_cast<double>(Value_Round(args[0].real)) + Value_Round(args[1].real) * 256.0 +
                 Value_Round(args[2].real) * 65536.0);
}

// ---- text ----

void DrawText(BUILTIN_ARGS) { Canvas_DrawText(args[0].real, args[1].real, TextArg(args[2]), -1, -1); }

// draw_text passes -1 for both values. Here args[3] is the line separation and args[4] is the wrap
// width.
void DrawTextExt(BUILTIN_ARGS) {
  Canvas_DrawText(args[0].real, args[1].real, TextArg(args[2]), args[3].real, args[4].real);
}

// The plain width and height pass -1 for the wrap width. string_width_ext reads w from args[2] and
// does not pass args[1], the separation, to the width call.
void StringWidth(BUILTIN_ARGS) { result.SetReal(Canvas_TextWidth(TextArg(args[0]), -1)); }
void StringHeight(BUILTIN_ARGS) { result.SetReal(Canvas_TextHeight(TextArg(args[0]), -1, -1)); }
void StringWidthExt(BUILTIN_ARGS) { result.SetReal(Canvas_TextWidth(TextArg(args[0]), args[2].real)); }
// The height call takes both the separation and the wrap width, since both change how many lines
// there are and how far apart they sit.
void StringHeightExt(BUILTIN_ARGS) {
  result.SetReal(Canvas_TextHeight(TextArg(args[0]), args[1].real, args[2].real));
}

// ---- sprites and backgrounds added, replaced and deleted while playing ----

using builtin::Flag;
using builtin::Int;
using builtin::Report;

void SpriteAdd(BUILTIN_ARGS) {
  // The arguments are the file name, the image count, four flags (precise, transparent, videomem,
  // loadonuse) and the x and y origin. The result is the number Sprites_AddFromFile gives back.
  result.SetReal(Sprites_AddFromFile(args[0].str, Int(args[1]), Flag(args[2]), Flag(args[3]), Flag(args[4]),
                                     Flag(args[5]), Int(args[6]), Int(args[7])));
}

void SpriteReplace(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  // The index is checked before any file is read. An index out of range is reported, and result is
  // left unset.
  if (n < 0 || n >= Sprites.Count()) return Report("Trying to replace non-existing sprite.");
  result.SetReal(Sprites_ReplaceFromFile(n, args[1].str, Int(args[2]), Flag(args[3]), Flag(args[4]),
                                         Flag(args[5]), Flag(args[6]), Int(args[7]), Int(args[8]))
                     ? 1
                     : 0);
}

void SpriteDelete(BUILTIN_ARGS) {
  // Failure is known only from the return value. It is reported, and result is then not set to 1.
  if (!Sprites_Delete(Int(args[0]))) return Report("Trying to delete non-existing sprite.");
  result.SetReal(1);
}

void BackgroundAdd(BUILTIN_ARGS) {
  // The three flags are transparent, videomem and loadonuse, in that order.
  result.SetReal(Backgrounds_AddFromFile(args[0].str, Flag(args[1]), Flag(args[2]), Flag(args[3])));
}

void BackgroundReplace(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  // Same check as sprite_replace: an index out of range is reported before the file is touched.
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
  // Both releases run on every call, images first, then sounds.
  Images_DiscardLoadOnUse();
  Sounds_ReleaseIdle();
}
void SpriteDiscard(BUILTIN_ARGS) {
  // An unknown sprite number is ignored without a report, unlike the drawing functions, which
  // report it.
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
  // Draws the circle as the ellipse in its bounding square. Centre (10, 20) with r 5 gives the box
  // (5, 15)-(15, 25).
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

// Shared by arc, chord and pie. The eight reals are the ellipse box (x1, y1)-(x2, y2) and then the
// two direction points, and kind picks the shape.
void DrawArcKind(int32_t kind, const RValue* args) {
  Canvas_DrawArc(kind, args[0].real, args[1].real, args[2].real, args[3].real, args[4].real, args[5].real,
                 args[6].real, args[7].real);
}
void DrawArc(BUILTIN_ARGS) { DrawArcKind(kShapeArc, args); }
void DrawChord(BUILTIN_ARGS) { DrawArcKind(kShapeChord, args); }
void DrawPie(BUILTIN_ARGS) { DrawArcKind(kShapePie, args); }

// "up" counts when its rounded value is above 0.
void DrawButton(BUILTIN_ARGS) {
  // For example, up 0.6 rounds to 1 and gives a raised face, while 0.4 rounds to 0 and gives a
  // pressed one.
  Canvas_DrawButton(args[0].real, args[1].real, args[2].real, args[3].real, Value_Round(args[4].real) > 0);
}

// Game code calls these three in order: begin, one vertex call per corner, then end, which draws
// the corners gathered.
void DrawPolygonBegin(BUILTIN_ARGS) { Canvas_PolygonBegin(); }
void DrawPolygonVertex(BUILTIN_ARGS) { Canvas_PolygonVertex(args[0].real, args[1].real); }
void DrawPolygonEnd(BUILTIN_ARGS) { Canvas_PolygonEnd(); }

// ---- images: sprites and backgrounds drawn by game code ----

// A sub-image below 0 stands for the caller's own image_index.
int32_t SubImageArg(const CInstance* self, const RValue& v) {
  // With image_index 2.7, a sub-image of -1 gives Value_Round(2.7) = 3. With no caller, the
  // negative value is passed on as it is.
  int32_t k = Int(v);
  return k < 0 && self ? Value_Round(self->imageIndex) : k;
}

bool SpriteToDraw(int32_t n) {
  // On failure it reports the number and returns false, so every sprite draw below stops before
  // any Draw_ call.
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
  // Uses the room's size while a room exists, otherwise the back buffer's size, and an empty
  // rectangle when there is neither.
  if (const CRoomState* room = Room_Current()) return TRect{0, 0, room->width, room->height};
  const DDSurface* target = Display_Target();
  return target ? TRect{0, 0, target->Width(), target->Height()} : TRect{};
}

void DrawSprite(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  if (!SpriteToDraw(n)) return;
  // Scale 1 and alpha 1 fill the last two parameters. The scaled variant takes its scale from
  // args[4], and the transparent one takes scale and alpha from args[4] and args[5].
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
  // The target width and height are turned into integers by Int before stretching.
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
  // Starts from (x, y) and covers the area that RoomArea gives. The background version passes the
  // same fixed flags and values.
  Draw_SpriteTiled(n, SubImageArg(self, args[1]), Int(args[2]), Int(args[3]), RoomArea(), true, true, 1, 1);
}

void DrawBackground(BUILTIN_ARGS) {
  int32_t n = Int(args[0]);
  // Backgrounds have no sub-image, so x and y are args[1] and args[2].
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
  // A string gives the byte code of its first character, so both "A" and "Abc" give 65. The
  // unsigned char cast keeps bytes above 127 positive: byte 0xE9 gives 233, not -23.
  if (!v.IsString()) return Int(v);
  return v.str.empty() ? 0 : static_cast<unsigned char>(v.str[0]);
}

void DrawTextSprite(BUILTIN_ARGS) {
  // The sprite is args[5] while the text is args[2]. A missing sprite is reported before anything
  // is set up.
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
  // The alignment comes from the current drawing settings, not from an argument.
  how.align = DrawSettings.fontAlign;
  SpriteFont_Draw(TextArg(args[2]), how);
}

// ---- the screen ----

void SetCursor(BUILTIN_ARGS) { Display_SetCursor(Int(args[0])); }

// The transition settings stay as they are for the next room change.
void ScreenRedraw(BUILTIN_ARGS) {
  // Room_Draw fills the back buffer first, so the frame shown is the freshly drawn room.
  Room_Draw();
  Room_PresentFrame(GameValues.transitionKind, GameValues.transitionTime, GameValues.transitionSteps);
}

// Zero kind, time and steps show the back buffer as it stands, with no transition and no redraw.
void ScreenRefresh(BUILTIN_ARGS) { Room_PresentFrame(0, 0, 0); }

void ScreenGamma(BUILTIN_ARGS) { Display_SetGamma(args[0].real, args[1].real, args[2].real); }

// A rectangle of the back buffer (its own pixels, no view offset) as a
// picture; what lies outside the buffer is black. Sizes of 0 or less give
// one pixel. False, and nothing made, for a picture larger than any image
// we hold, so that absurd numbers cannot exhaust memory.
bool ScreenPicture(int64_t left, int64_t top, int64_t right, int64_t bottom, CBitmap24& out) {
  const DDSurface* back = Display_Target();
  if (!back) return false;
  // Computed in 64 bits so that extreme coordinates cannot overflow. A right edge at or left of
  // the left edge gives width 1: for example, left 10 and right 5 give 1.
  int64_t w = std::max<int64_t>(1, right - left), h = std::max<int64_t>(1, bottom - top);
  // The pixel count is checked before the sizes are narrowed to int32 and any memory is taken. For
  // example, 100000 by 100000 gives 10^10, which still fits in int64 for this comparison.
  if (w * h > kBitmapMaxPixels) return false;
  // The picture starts filled with 0, so every pixel the loops skip stays black.
  out = CBitmap24(int32_t(w), int32_t(h), 0);
  // The bounds clip the copy to where the rectangle meets the buffer. With left -5, width 20 and a
  // buffer 10 wide, x runs from 0 to 9 and fills picture columns 5 to 14.
  for (int64_t y = std::max<int64_t>(top, 0); y < std::min<int64_t>(top + h, back->Height()); ++y)
    for (int64_t x = std::max<int64_t>(left, 0); x < std::min<int64_t>(left + w, back->Width()); ++x)
      out.SetPixel(int32_t(x - left), int32_t(y - top), back->ColorAt(int32_t(x), int32_t(y)));
  return true;
}

// Writes the picture as a 24-bit bitmap file, with the refusals of the
// file functions.
void SaveScreen(const std::string& name, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  // The checks run in this order: empty name, then secure mode, then the picture. A refused name
  // never has pixels copied.
  if (name.empty()) return Report("Trying to save screen to empty image file name.");
  if (SecureMode_Refuses(name)) return Report("In secure mode you cannot save screen to file " + name);
  CBitmap24 picture;
  if (!ScreenPicture(left, top, right, bottom, picture)) return;
  File_WriteReplacing(File_NativePath(name), Bitmap24_Encode(picture));
}

void ScreenSave(BUILTIN_ARGS) {
  const DDSurface* back = Display_Target();
  // Saves the whole buffer. Without a back buffer, ScreenPicture returns false and nothing is
  // written.
  SaveScreen(args[0].str, 0, 0, back ? back->Width() : 0, back ? back->Height() : 0);
}

void ScreenSavePart(BUILTIN_ARGS) {
  // Right and bottom are exclusive, so (10, 10, 20, 30) saves a picture 10 wide and 20 high.
  SaveScreen(args[0].str, Int(args[1]), Int(args[2]), Int(args[3]), Int(args[4]));
}

// ---- tiles of the current room ----

// The tile of the current room with that id; "Tile does not exist." when
// there is none.
TRoomTile* TileArg(const RValue& v) {
  // Having no current room gives the same report as an unknown id.
  CRoomState* room = Room_Current();
  TRoomTile* tile = room ? room->FindTile(Int(v)) : nullptr;
  if (!tile) Report("Tile does not exist.");
  return tile;
}

template <auto Field>
void TileGet(BUILTIN_ARGS) {
  // Field is a member pointer, and its value is read as a double, so tile_get_visible gives 1 or
  // 0. For a missing tile, result is left unset after the report.
  if (const TRoomTile* t = TileArg(args[0])) result.SetReal(static_cast<double>(t->*Field));
}

// The one getter whose missing tile gives -1: no background.
void TileGetBackground(BUILTIN_ARGS) {
  const TRoomTile* t = TileArg(args[0]);
  // TileArg has already reported the missing tile. Only the result differs from the other getters.
  result.SetReal(t ? t->background : -1);
}

bool BackgroundForTile(int32_t n) {
  if (Backgrounds.Exists(n)) return true;
  Report("Background does not exist.");
  return false;
}

void TileSetVisible(BUILTIN_ARGS) {
  // Every tile setter below changes nothing when the tile is missing, beyond TileArg's report.
  if (TRoomTile* t = TileArg(args[0])) t->visible = Flag(args[1]);
}

void TileSetBackground(BUILTIN_ARGS) {
  TRoomTile* t = TileArg(args[0]);
  // The && stops at a missing tile, so only "Tile does not exist." is reported and the background
  // is not checked. An unknown background leaves the tile as it was.
  if (t && BackgroundForTile(Int(args[1]))) t->background = Int(args[1]);
}

void TileSetRegion(BUILTIN_ARGS) {
  if (TRoomTile* t = TileArg(args[0])) {
    // The region is stored as given, with no check against the background's size.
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
  // Set to -1 first, so every early return gives -1.
  result.SetReal(-1);
  int32_t n = Int(args[0]);
  // The background is checked before the room. With no room, the result is -1 and nothing is
  // reported.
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
  // The pre-increment makes ids rise by one: if LastTileId is 40, the new tile gets 41.
  // Visibility, scale and alpha keep TRoomTile's defaults.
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
    // The test is half-open and ignores scale, so a tile at x 0 of width 16 does not match px 16.
    // The first match in vector order wins, and depth 0 counts as background because 0 < 0 is
    // false.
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
  // Room_Current is not null here because TileArg just found the tile in it. The tile's index is
  // its offset from tiles.data().
  std::vector<TRoomTile>& tiles = Room_Current()->tiles;
  // Erasing moves the later tiles down, so pointers into tiles taken earlier no longer hold.
  tiles.erase(tiles.begin() + (t - tiles.data()));
}

// Unlike finding, the edges count here, and a tile at depth 0 goes in
// either case.
void TileDeleteAt(BUILTIN_ARGS) {
  CRoomState* room = Room_Current();
  if (!room) return;
  const double px = args[0].real, py = args[1].real;
  const bool foreground = Flag(args[2]);
  // Removes every match, not just the first. The edges count, so a tile at x 0 of width 16 is
  // removed at px 16, even though tile_find misses it there.
  std::erase_if(room->tiles, [&](const TRoomTile& t) {
    bool inside = t.x <= px && px <= t.x + t.width && t.y <= py && py <= t.y + t.height;
    return inside && (foreground ? t.depth <= 0 : t.depth >= 0);
  });
}

// Each entry binds a script name to its handler, together with a text describing it. The tile
// getters share one template, picked by member pointer.
const TFunctionBinding kBindings[] = {
    {"sprite_add", SpriteAdd,
     "adds a sprite from the image file fname (imgnumb, precise, transparent, videomem, loadonuse, xorig, "
     "yorig); its number"},
    {"sprite_replace", SpriteReplace,
     "replaces sprite ind by the image file fname (imgnumb, precise, transparent, videomem, loadonuse, "
     "xorig, yorig)"},
    {"sprite_delete", SpriteDelete, "deletes sprite ind; whether it worked"},
    {"background_add", BackgroundAdd,
     "adds a background from the image file fname (transparent, videomem, loadonuse); its number, or -1"},
    {"background_replace", BackgroundReplace,
     "replaces background ind by the image file fname (transparent, videomem, loadonuse); whether it worked"},
    {"background_delete", BackgroundDelete, "deletes background ind; whether it worked"},
    {"discard_all", DiscardAll,
     "frees the images of load-on-use sprites and backgrounds and the players of idle load-on-use sounds"},
    {"sprite_discard", SpriteDiscard, "frees the drawing images of sprite ind until it is used again"},
    {"sprite_restore", SpriteRestore, "makes the drawing images of sprite ind again"},
    {"background_discard", BackgroundDiscard,
     "frees the drawing image of background ind until it is used again"},
    {"background_restore", BackgroundRestore, "makes the drawing image of background ind again"},
    {"make_color", MakeColor, "the colour of red, green and blue parts from 0 to 255"},
    {"draw_text", DrawText, "draws string at (x, y) in the drawing font (# starts a new line)"},
    {"draw_text_ext", DrawTextExt,
     "draws string at (x, y) with lines sep pixels apart (-1: the font's), wrapped at w pixels (-1: not "
     "wrapped)"},
    {"string_width", StringWidth, "the width in pixels of string in the drawing font"},
    {"string_height", StringHeight, "the height in pixels of string in the drawing font"},
    {"string_width_ext", StringWidthExt,
     "the width in pixels of string as draw_text_ext draws it with sep and w"},
    {"string_height_ext", StringHeightExt,
     "the height in pixels of string as draw_text_ext draws it with sep and w"},
    {"draw_pixel", DrawPixel, "sets the pixel (x, y) to the fill colour"},
    {"draw_getpixel", DrawGetpixel, "the colour of the pixel (x, y); -1 outside the drawing area"},
    {"draw_fill", DrawFill, "fills the area of one colour around (x, y) with the fill colour"},
    {"draw_line", DrawLine, "draws a line from (x1, y1) to (x2, y2) with the pen"},
    {"draw_circle", DrawCircle, "draws the circle around (x, y) of radius r"},
    {"draw_ellipse", DrawEllipse, "draws the ellipse inside the rectangle (x1, y1)-(x2, y2)"},
    {"draw_rectangle", DrawRectangle, "draws the rectangle (x1, y1)-(x2, y2)"},
    {"draw_roundrect", DrawRoundrect, "draws the rectangle (x1, y1)-(x2, y2) with rounded corners"},
    {"draw_triangle", DrawTriangle, "draws the triangle with the corners (x1, y1), (x2, y2) and (x3, y3)"},
    {"draw_arc", DrawArc,
     "draws the arc of the ellipse inside (x1, y1)-(x2, y2) from the direction of (x3, y3) to that of (x4, "
     "y4)"},
    {"draw_chord", DrawChord,
     "draws the filled chord of the ellipse inside (x1, y1)-(x2, y2) from the direction of (x3, y3) to that "
     "of (x4, y4)"},
    {"draw_pie", DrawPie,
     "draws the pie slice of the ellipse inside (x1, y1)-(x2, y2) from the direction of (x3, y3) to that of "
     "(x4, y4)"},
    {"draw_button", DrawButton,
     "draws a button face in (x1, y1)-(x2, y2), raised when up is 1, pressed in when 0"},
    {"draw_polygon_begin", DrawPolygonBegin, "starts a new polygon"},
    {"draw_polygon_vertex", DrawPolygonVertex, "adds the corner (x, y) to the polygon"},
    {"draw_polygon_end", DrawPolygonEnd, "draws the polygon of the corners added"},
    {"draw_sprite", DrawSprite,
     "draws image subimg of sprite at (x, y) (subimg -1: the instance's current image)"},
    {"draw_sprite_scaled", DrawSpriteScaled, "draws image subimg of sprite at (x, y), scaled by s"},
    {"draw_sprite_stretched", DrawSpriteStretched,
     "draws image subimg of sprite at (x, y), stretched to w by h pixels"},
    {"draw_sprite_transparent", DrawSpriteTransparent,
     "draws image subimg of sprite at (x, y), scaled by s, with alpha from 0 (invisible) to 1 (opaque)"},
    {"draw_sprite_tiled", DrawSpriteTiled,
     "draws image subimg of sprite from (x, y), repeated over the whole room"},
    {"draw_background", DrawBackground, "draws background at (x, y)"},
    {"draw_background_scaled", DrawBackgroundScaled, "draws background at (x, y), scaled by s"},
    {"draw_background_stretched", DrawBackgroundStretched,
     "draws background at (x, y), stretched to w by h pixels"},
    {"draw_background_transparent", DrawBackgroundTransparent,
     "draws background at (x, y), scaled by s, with alpha from 0 (invisible) to 1 (opaque)"},
    {"draw_background_tiled", DrawBackgroundTiled,
     "draws background from (x, y), repeated over the whole room"},
    {"draw_text_sprite", DrawTextSprite,
     "draws string at (x, y) with sprite's images as letters (image 0 is character firstchar), scaled by "
     "scale; sep and w as in draw_text_ext"},
    {"set_cursor", SetCursor, "sets the mouse cursor's shape (a cr_ constant; cr_none hides it)"},
    {"screen_redraw", ScreenRedraw, "draws the room and shows it at once"},
    {"screen_refresh", ScreenRefresh, "shows the current picture at once without drawing the room"},
    {"screen_gamma", ScreenGamma,
     "sets the screen's gamma for red, green and blue, each from -1 to 1 (full screen only)"},
    {"screen_save", ScreenSave, "saves the screen's picture to the bitmap file fname"},
    {"screen_save_part", ScreenSavePart,
     "saves the part (left, top)-(right, bottom) of the screen's picture to the bitmap file fname"},
    {"tile_get_x", TileGet<&TRoomTile::x>, "the x position of tile id"},
    {"tile_get_y", TileGet<&TRoomTile::y>, "the y position of tile id"},
    {"tile_get_left", TileGet<&TRoomTile::left>, "the left of the part of its background that tile id shows"},
    {"tile_get_top", TileGet<&TRoomTile::top>, "the top of the part of its background that tile id shows"},
    {"tile_get_width", TileGet<&TRoomTile::width>,
     "the width of the part of its background that tile id shows"},
    {"tile_get_height", TileGet<&TRoomTile::height>,
     "the height of the part of its background that tile id shows"},
    {"tile_get_depth", TileGet<&TRoomTile::depth>, "the depth of tile id"},
    {"tile_get_visible", TileGet<&TRoomTile::visible>, "whether tile id is visible"},
    {"tile_get_xscale", TileGet<&TRoomTile::xscale>, "the horizontal scale of tile id"},
    {"tile_get_yscale", TileGet<&TRoomTile::yscale>, "the vertical scale of tile id"},
    {"tile_get_alpha", TileGet<&TRoomTile::alpha>, "the alpha of tile id, from 0 (invisible) to 1 (opaque)"},
    {"tile_get_background", TileGetBackground,
     "the background tile id shows; -1 when the tile does not exist"},
    {"tile_set_visible", TileSetVisible, "shows or hides tile id"},
    {"tile_set_background", TileSetBackground, "makes tile id show background"},
    {"tile_set_region", TileSetRegion,
     "sets the part (left, top, width, height) of its background that tile id shows"},
    {"tile_set_position", TileSetPosition, "moves tile id to (x, y)"},
    {"tile_set_depth", TileSetDepth, "sets the depth of tile id"},
    {"tile_set_scale", TileSetScale, "sets the horizontal and vertical scale of tile id"},
    {"tile_set_alpha", TileSetAlpha, "sets the alpha of tile id, from 0 (invisible) to 1 (opaque)"},
    {"tile_add", TileAdd,
     "adds a tile showing the part (left, top, width, height) of background at (x, y) and depth; its id"},
    {"tile_find", TileFind,
     "the id of a tile at (x, y), in front of the instances when foreground is set, behind them otherwise; "
     "-1 when none"},
    {"tile_exists", TileExists, "whether tile id exists in the current room"},
    {"tile_delete", TileDelete, "deletes tile id"},
    {"tile_delete_at", TileDeleteAt,
     "deletes the tiles at (x, y), in front of the instances when foreground is set, behind them otherwise"},
};
}  // namespace

// Returns kBindings, the namespace-level table above.
TFunctionBindings Function_Graphics_Bindings() { return kBindings; }
