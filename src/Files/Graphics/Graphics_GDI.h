// Drawing into the current drawing target with the drawing settings: text
// now; the shapes (pen, brush, polygon) join here later. Everything goes to
// the back buffer through the current region's clip rectangle and offset, so
// room coordinates land in the view being drawn.
#pragma once

#include <cstdint>
#include <string>

#include "../Platform/Platform_Font.h"
#include "Graphics_DDraw.h"

// The font the drawing settings describe (name, size, style).
TFontDesc GDI_FontDesc();
TFont* GDI_Font();
// Replaces the drawing font as a whole from a font description text; false
// (nothing changed) when the text is not one.
bool GDI_SetFontDescription(const std::string& text);

// A surface as 32-bit pixels clipped to its clip rectangle.
TPixelView GDI_View(DDSurface& surface);

// Draws a prepared text (line breaks already made from "#") at room position
// (x, y) with line distance sep (< 0: the height of "M") and wrapping width w
// (< 0: none), in the font colour, alignment and angle of the settings.
// Nothing happens without a drawing target.
void GDI_DrawText(double x, double y, const std::string& text, double sep, double w);
// Measures of a prepared text in the current font; 1 x 1 without a drawing
// target or without lines.
int GDI_TextWidth(const std::string& text, double w);
double GDI_TextHeight(const std::string& text, double sep, double w);

// Paints the window caption into the top-left corner of the target: black
// 10-point "Times New Roman" on an opaque white background.
void GDI_PaintCaption(DDSurface& target, const std::string& caption);

// ---- shapes -------------------------------------------------------------
// Pixel, line, rectangle, ellipse, arc, polygon and button drawing with the
// brush and pen of the settings belong here.
