// The display: back buffer, regions, placement and presenting.
#include "Graphics_Main.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "../Platform/Platform_Main.h"
#include "../Values/Value_RValue.h"
#include "../World/Game_Values.h"
#include "../World/Option_Main.h"
#include "Graphics_Transition.h"
#include "Graphics_Window.h"

namespace {
// Handed in once at start (true per process).
TCaptionPainter g_captionPainter = nullptr;
// build runs at the end of Display_Initialise, once the display counts as initialised; free runs
// at the start of Display_Shutdown, before the window is released.
TDisplaySurfaces g_surfaces;
TFrameHook g_frameHook = nullptr;

// Slot 0 holds region kRegionFirst; every caller checks RegionIndexValid first, except
// Display_MouseToRoom, whose loop stays in range.
TRegion& RegionAt(int32_t i) { return Display.regions[i - kRegionFirst]; }

// Sums of view and port values, which a saved game or game code may set to
// anything: taken wide and kept in the range of a coordinate.
int32_t Clamped(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
bool RegionIndexValid(int32_t i) { return i >= kRegionFirst && i <= kRegionLast; }

// Scales of 0 or below show the frame unscaled in a window.
double WindowScale() { return DisplayState.windowScale > 0 ? DisplayState.windowScale : 1; }

// For example, 640 at window scale 1.5 gives 960; the minimum of 1 keeps a tiny scale from asking
// for an empty client area.
int32_t ScaledSize(int32_t size) { return std::max(1, Value_Round(size * WindowScale())); }

// The cursor shown: the shape asked for while show_cursor is on; switching
// it on again after shape -1 brings back the plain arrow.
int32_t CursorWanted() {
  if (!Options.showCursor) return -1;
  return Display.cursorShape != -1 ? Display.cursorShape : 0;
}

// The window follows the display variables that game code may have changed
// since the last frame.
void FollowVariables() {
  // Each value is compared with the copy held in Display, so the window is only called when game
  // code has actually changed something.
  if (DisplayState.full != Display.windowFull) Display_SetFull(DisplayState.full);
  if (WindowScale() != Display.windowScale) {
    Display.windowScale = WindowScale();
    Window_SetClientSize(ScaledSize(Display.back.Width()), ScaledSize(Display.back.Height()));
  }
  int32_t cursor = CursorWanted();
  if (cursor != Display.cursor) {
    Display.cursor = cursor;
    Window_SetCursor(cursor);
  }
}

bool CreateBuffers(int32_t width, int32_t height) {
  // Only the back buffer must succeed; after it the single region covers the whole buffer with
  // offset 0 and is selected, so the clip and offset are valid from the first frame.
  if (!Display.back.Create(width, height, true, 0, false)) return false;
  Display.screen.Create(width, height, true, 0, false);
  DisplayState.screenWidth = width;
  DisplayState.screenHeight = height;
  Display_ResetRegions();
  Display_SetRegion(kRegionFirst, 0, 0, width, height, 0, 0);
  Display_SelectRegion(kRegionFirst);
  Display.back.Fill(0);
  return true;
}

void ShowScreen() { Display_Show(); }
}  // namespace

bool Display_Initialise() {
  // Initialising again first shuts down, which frees the surfaces and resets Display.
  if (Display.initialised) Display_Shutdown();
  Display.exclusive = DisplayState_Exclusive();
  if (Display.exclusive) DisplayState.full = true;
  Display.windowFull = DisplayState.full;
  Display.windowScale = WindowScale();
  Display.cursor = CursorWanted();
  CPlatform& platform = Platform();
  platform.ScreenSize(DisplayState.monitorWidth, DisplayState.monitorHeight);
  // The window exists before the buffers; if they cannot be made, it is released again and the
  // display stays uninitialised.
  Window_SetUp(Display.windowFull, ScaledSize(640), ScaledSize(480));
  if (!CreateBuffers(640, 480)) {
    Window_Release();
    return false;
  }
  platform.SetVerticalSync(Options.waitVSync);
  Window_SetCursor(Display.cursor);
  Display.initialised = true;
  if (g_surfaces.build) g_surfaces.build();
  Display.screen.Fill(0);
  Display_Place();
  return true;
}

bool Display_Ready() { return Display.initialised || Display_Initialise(); }

void Display_Shutdown() {
  if (g_surfaces.free) g_surfaces.free();
  if (Display.initialised) Window_Release();
  // Resetting Display clears initialised, so the next Display_Ready initialises from scratch.
  Display = TDisplay();
}

void Display_SetBufferSize(int32_t width, int32_t height) {
  if (!Display_Ready()) return;
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width != Display.back.Width() || height != Display.back.Height()) {
    // A size that cannot be made keeps the buffer it had.
    if (CreateBuffers(width, height)) Window_SetClientSize(ScaledSize(width), ScaledSize(height));
  }
  // The window is shown even when the size is unchanged.
  Window_Show();
}

void Display_SetRegion(int32_t i, int32_t portX, int32_t portY, int32_t width, int32_t height, int32_t viewX,
                       int32_t viewY) {
  if (!RegionIndexValid(i)) return;
  TRegion& r = RegionAt(i);
  r.used = true;
  // Right and bottom are summed in 64 bits and clamped: portX = INT32_MAX - 10 with width 100
  // gives right = INT32_MAX rather than a wrapped negative value.
  r.port = TRect{portX, portY, Clamped(int64_t(portX) + width), Clamped(int64_t(portY) + height)};
  r.viewX = viewX;
  r.viewY = viewY;
}

void Display_ClearRegion(int32_t i) {
  if (RegionIndexValid(i)) RegionAt(i) = TRegion();
}

void Display_ResetRegions() {
  for (TRegion& r : Display.regions) r = TRegion();
}

void Display_SelectRegion(int32_t i) {
  // An unused region is ignored and the previous selection stays in force.
  if (!RegionIndexValid(i) || !RegionAt(i).used) return;
  const TRegion& r = RegionAt(i);
  Display.currentRegion = i;
  Display.back.SetClip(r.port);
  // The offset is subtracted from room coordinates: view (100, 50) and port (10, 20) give offset
  // (90, 30), so room x 100 lands on buffer x 10, the port's left edge.
  Display.offsetX = Clamped(int64_t(r.viewX) - r.port.left);
  Display.offsetY = Clamped(int64_t(r.viewY) - r.port.top);
}

DDSurface* Display_Target() { return Display.back.Exists() ? &Display.back : nullptr; }

void Display_Clear(uint32_t color) { Display.back.Fill(color); }

void Display_Place() {
  int32_t w = Display.back.Width(), h = Display.back.Height();
  if (w <= 0 || h <= 0) return;
  int32_t cw = 0, ch = 0;
  Platform().ClientSize(cw, ch);
  if (!Display.windowFull) {
    Display.scale = WindowScale();
    Display.originX = Display.originY = 0;
  } else {
    // The fit is the smaller of the two ratios, and fullScale is used only when it fits. For a
    // client of 1920 x 1080 and a buffer of 640 x 480, fit is 2.25; fullScale 2 gives origin (320,
    // 60), while fullScale 3 falls back to 2.25 with origin (240, 0).
    double fit = std::min(double(ch) / h, double(cw) / w);
    double full = DisplayState.fullScale;
    Display.scale = full > 0 && fit >= full ? full : fit;
    // A zero client size or a NaN ratio falls back to scale 1.
    if (!(Display.scale > 0)) Display.scale = 1;
    Display.originX = Value_Round((cw - w * Display.scale) / 2);
    Display.originY = Value_Round((ch - h * Display.scale) / 2);
  }
  Platform().SetFramePlacement(Display.originX, Display.originY, Value_Round(w * Display.scale),
                               Value_Round(h * Display.scale));
}

void Display_Show() {
  const DDSurface& s = Display.screen;
  if (!s.Exists()) return;
  Platform().PresentFrame(s.Pixels(), s.Width(), s.Height(), s.Width());
  ++Display.framesPresented;
}

void Display_Present(int32_t kind, int32_t time, int32_t steps) {
  if (!Display.initialised || !Display.back.Exists()) return;
  FollowVariables();
  bool bordered = !Display.windowFull && !Options.noBorder;
  // The caption goes into the back buffer with the first region selected, so it is clipped to the
  // whole buffer; the game's region is reselected afterwards.
  if (Options.showCaptionInFull && !bordered && !Display.caption.empty() && g_captionPainter) {
    int32_t previous = Display.currentRegion;
    Display_SelectRegion(kRegionFirst);
    g_captionPainter(Display.back, Display.caption);
    Display_SelectRegion(previous);
  }
  Display_Place();
  // The screen surface is the frame at scale 1; the window scales it.
  Transition_Run(Display.screen, Display.back, 0, 0, steps, time, kind, 1, ShowScreen);
  // Kind 0 copies the back buffer straight to the screen surface and shows it.
  if (kind == 0) {
    Display.screen.Draw(0, 0, Display.back, false, 1, 1);
    Display_Show();
  }
  if (g_frameHook) g_frameHook(Display.screen);
}

void Display_SetFull(bool full) {
  // DisplayState.full is updated even before initialisation, so that Display_Initialise picks it
  // up.
  DisplayState.full = Display.exclusive ? true : full;
  if (Display.exclusive || DisplayState.full == Display.windowFull) return;
  Display.windowFull = DisplayState.full;
  if (!Display.initialised) return;
  Window_SetFull(Display.windowFull);
  if (Display.windowFull) Display.screen.Fill(0);
  Display_Place();
}

void Display_MouseToRoom(int32_t windowX, int32_t windowY, int32_t& roomX, int32_t& roomY) {
  double scale = Display.scale > 0 ? Display.scale : 1;
  int32_t px = Value_Round((windowX - Display.originX) / scale);
  int32_t py = Value_Round((windowY - Display.originY) / scale);
  // Regions are tried from the highest index down, so a later region takes the point. The first
  // region answers even when the point is outside it. Here right and bottom count as inside.
  // Window (400, 200) with origin (320, 60) and scale 2 gives frame point (40, 70).
  for (int32_t i = kRegionLast; i >= kRegionFirst; --i) {
    const TRegion& r = RegionAt(i);
    bool inside =
        r.used && px >= r.port.left && px <= r.port.right && py >= r.port.top && py <= r.port.bottom;
    if (!inside && i != kRegionFirst) continue;
    roomX = Clamped(int64_t(px) + r.viewX - r.port.left);
    roomY = Clamped(int64_t(py) + r.viewY - r.port.top);
    return;
  }
}

CBitmap24 Display_CopyRect(const TRect& r) { return Display.back.GetBitmap(r); }

CBitmap24 Display_CopyScreen() {
  return Display.back.GetBitmap(TRect{0, 0, Display.back.Width(), Display.back.Height()});
}

bool Display_SaveScreen(const std::string& path) {
  if (!Display.back.Exists()) return false;
  return CStream(Bitmap24_Encode(Display_CopyScreen())).SaveToFile(path);
}

void Display_GammaRamp(double value, uint16_t ramp[256]) {
  // NaN counts as 0 (the identity ramp) rather than reaching the clamp.
  double g = value == value ? std::clamp(value, -1.0, 1.0) : 0.0;
  for (int i = 0; i < 256; ++i) {
    // With g > 0 the ramp rises from g * 65535 to 65535; with g < 0 it rises from 0 to (g + 1) *
    // 65535; g = 0 gives i * 257, the identity. For example, g = -0.5 ends at about 32767.
    double e = g > 0 ? i * (1 - g) * 65535 / 255 + g * 65535 : i * (g + 1) * 65535 / 255;
    ramp[i] = static_cast<uint16_t>(std::clamp(Value_Round(e), 0, 65535));
  }
}

void Display_SetGamma(double red, double green, double blue) {
  // The ramp is only applied in exclusive mode.
  if (!Display.exclusive) return;
  uint16_t ramp[3][256];
  Display_GammaRamp(red, ramp[0]);
  Display_GammaRamp(green, ramp[1]);
  Display_GammaRamp(blue, ramp[2]);
  Platform().SetGammaRamp(ramp[0], ramp[1], ramp[2]);
}

void Display_SetCursor(int32_t shape) {
  Display.cursorShape = shape;
  // Writing showCursor and Display.cursor here keeps FollowVariables from seeing a change and
  // setting the cursor a second time.
  Options.showCursor = shape != -1;
  Display.cursor = shape;
  Window_SetCursor(shape);
}

void Display_SetCaption(const std::string& caption) {
  // The stored caption is what Display_Present paints when the window is full screen or
  // borderless.
  Display.caption = caption;
  Window_SetCaption(caption);
}

void Display_SetCaptionPainter(TCaptionPainter painter) { g_captionPainter = painter; }

void Display_SetSurfaces(const TDisplaySurfaces& surfaces) { g_surfaces = surfaces; }

void Display_SetFrameHook(TFrameHook hook) { g_frameHook = hook; }
