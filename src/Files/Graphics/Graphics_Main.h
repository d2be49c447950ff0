// The display: the back buffer every frame is drawn into, its regions (view
// ports), the drawing target with its view offset, and presenting the
// finished frame in the window (placement, scaling, transitions, caption).
//
// The picture on the screen is a surface of its own (the screen surface, of
// back-buffer size); the window scales it to the placement with the nearest
// pixel. Transitions draw step by step into it.
#pragma once

#include <cstdint>
#include <string>

#include "Graphics_State.h"
#include "Graphics_Surface.h"

// Initialises the display once: the window, a 640 x 480 back buffer, the
// regions. True when it is (or already was) ready.
bool Display_Initialise();
// Initialises on first use; false when there is no display to draw into.
bool Display_Ready();
void Display_Shutdown();

// The back-buffer size for a room start; a changed size re-creates it.
void Display_SetBufferSize(int32_t width, int32_t height);

// Regions -1..16 (other indices are ignored). Region -1 is the whole back
// buffer showing the room from (0, 0).
void Display_SetRegion(int32_t index, int32_t portX, int32_t portY, int32_t width, int32_t height,
                       int32_t viewX, int32_t viewY);
void Display_ClearRegion(int32_t index);
void Display_SelectRegion(int32_t index);
void Display_ResetRegions();

// Where image and shape drawing goes (null before initialisation), and the
// offset subtracted from room coordinates.
DDSurface* Display_Target();

// Fills the back buffer with a colour (the whole buffer, whatever region).
void Display_Clear(uint32_t color);

// Computes the placement of the frame in the window for its client size.
void Display_Place();
// Presents the back buffer with a transition of that kind (0 none).
void Display_Present(int32_t kind, int32_t time, int32_t steps);
// Shows the screen surface as it is (after a transition step, a repaint).
void Display_Show();

// Full screen on or off (ignored in exclusive mode or when unchanged).
void Display_SetFull(bool full);
// Window coordinates of the client area to room coordinates, through the
// regions.
void Display_MouseToRoom(int32_t windowX, int32_t windowY, int32_t& roomX, int32_t& roomY);

// The rectangle of the back buffer as a 24-bit bitmap; the whole buffer.
CBitmap24 Display_CopyRect(const TRect& r);
CBitmap24 Display_CopyScreen();
// Writes the back buffer as a bitmap file.
bool Display_SaveScreen(const std::string& path);
// Gamma of each channel, -1..1 (exclusive mode only).
void Display_SetGamma(double red, double green, double blue);
// The 256 entries of one channel's gamma ramp for a value (clamped to -1..1).
void Display_GammaRamp(double value, uint16_t ramp[256]);
// The window's cursor shape; the cursor shows exactly when it is not -1.
void Display_SetCursor(int32_t shape);
// The window caption; painted into the frame when full screen or
// borderless and the game asks for it.
void Display_SetCaption(const std::string& caption);

// Draws the caption text into the back buffer: text drawing is not ours, so
// it is handed in by the part that draws text (null: no caption painted).
using TCaptionPainter = void (*)(DDSurface& target, const std::string& caption);
void Display_SetCaptionPainter(TCaptionPainter painter);

// The images that live with the display (the surfaces of sprites and
// backgrounds): made when it is initialised, freed when it shuts down. Handed
// in by the part that owns them.
struct TDisplaySurfaces {
  void (*build)() = nullptr;
  void (*free)() = nullptr;
};
void Display_SetSurfaces(const TDisplaySurfaces& surfaces);

// Called with the screen after every presented frame (screenshots of the
// play tool; null: none).
using TFrameHook = void (*)(const DDSurface& screen);
void Display_SetFrameHook(TFrameHook hook);
