// The drawable side of sprites and backgrounds: each image laid out in a
// strip of cells and kept in a surface (or, for load-on-use images, in a
// temporary file until it is drawn), and every way of drawing one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../Support/Support_Bitmap24.h"
#include "Graphics_State.h"
#include "Graphics_Surface.h"

// Builds every image (when the display starts) and frees them all.
void Sprites_BuildAllSurfaces();
void Sprites_FreeAllSurfaces();
// Builds (again) the image of one sprite or background.
void SpriteImage_Build(int32_t n);
void BackgroundImage_Build(int32_t n);
// Frees the surface; the next draw restores it.
void SpriteImage_Discard(int32_t n);
void BackgroundImage_Discard(int32_t n);
bool SpriteImage_Restore(int32_t n);
bool BackgroundImage_Restore(int32_t n);
// Frees the surfaces of all load-on-use images (leaving a room, discard_all).
void Images_DiscardLoadOnUse();
// Frees everything of one image and deletes its temporary file.
void SpriteImage_Free(int32_t n);
void BackgroundImage_Free(int32_t n);

// The image of a sprite or background, built on first use when the display
// runs; null when there is none.
TSurfaceImage* SpriteImage(int32_t n);
TSurfaceImage* BackgroundImage(int32_t n);

// ---- drawing (room coordinates; the target and view offset are the
// display's). Missing resources draw nothing. ----
void Draw_Sprite(int32_t n, int32_t subimage, int32_t x, int32_t y, double scale, double alpha);
void Draw_SpriteScaled(int32_t n, int32_t subimage, int32_t x, int32_t y, double xscale, double yscale,
                       double alpha);
void Draw_SpriteStretched(int32_t n, int32_t subimage, int32_t x, int32_t y, int32_t w, int32_t h,
                          double alpha);
void Draw_SpriteTiled(int32_t n, int32_t subimage, int32_t x, int32_t y, const TRect& area, bool htiled,
                      bool vtiled, double scale, double alpha);
void Draw_Background(int32_t n, int32_t x, int32_t y, double scale, double alpha);
void Draw_BackgroundStretched(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, double alpha);
void Draw_BackgroundTiled(int32_t n, int32_t x, int32_t y, const TRect& area, bool htiled, bool vtiled,
                          double scale, double alpha);
// A part (left, top, width, height) of a background (tiles).
void Draw_BackgroundPart(int32_t n, int32_t left, int32_t top, int32_t width, int32_t height, int32_t x,
                         int32_t y, double xscale, double yscale, double alpha);

// One sub-image (k modulo the count) or the background as a new bitmap;
// empty when missing.
CBitmap24 SpriteImage_Copy(int32_t n, int32_t k);
CBitmap24 BackgroundImage_Copy(int32_t n);

// ---- adding, replacing and deleting from picture files ----
int32_t Sprites_AddFromFile(const std::string& file, int32_t count, bool precise, bool transparent,
                            bool videoMemory, bool loadOnUse, int32_t xOrigin, int32_t yOrigin);
bool Sprites_ReplaceFromFile(int32_t n, const std::string& file, int32_t count, bool precise,
                             bool transparent, bool videoMemory, bool loadOnUse, int32_t xOrigin,
                             int32_t yOrigin);
bool Sprites_Delete(int32_t n);
int32_t Backgrounds_AddFromFile(const std::string& file, bool transparent, bool videoMemory, bool loadOnUse);
bool Backgrounds_ReplaceFromFile(int32_t n, const std::string& file, bool transparent, bool videoMemory,
                                 bool loadOnUse);
bool Backgrounds_Delete(int32_t n);

// Called after a sprite was added or replaced, so that its collision mask
// is built again (set by the collision unit; null: nothing to do).
using TSpriteChanged = void (*)(int32_t n);
void Sprites_SetChangedHook(TSpriteChanged hook);
