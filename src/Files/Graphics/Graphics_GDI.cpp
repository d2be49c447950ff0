// Text drawing onto the drawing target with the drawing settings.
#include "Graphics_GDI.h"

#include "../Run/Run_Variables.h"
#include "../Support/Support_Color.h"
#include "Graphics_Main.h"
#include "Graphics_Text.h"

// Builds the description anew from DrawSettings on each call, so GDI_Font, drawing and measuring
// always use the settings as they are at that moment.
TFontDesc GDI_FontDesc() {
  TFontDesc desc;
  desc.name = DrawSettings.fontName;
  desc.size = DrawSettings.fontSize;
  Text_SetStyle(desc, DrawSettings.fontStyle);
  return desc;
}

TFont* GDI_Font() { return Font_Get(GDI_FontDesc()); }

bool GDI_SetFontDescription(const std::string& text) {
  TFontDesc desc;
  int32_t colour = 0;
  // Parsing goes into locals first, so a failed parse leaves all four settings untouched; on
  // success name, size, colour and style are replaced together.
  if (!Text_ParseFontDescription(text, desc, colour)) return false;
  DrawSettings.fontName = desc.name;
  DrawSettings.fontSize = desc.size;
  DrawSettings.fontColor = colour;
  DrawSettings.fontStyle = Text_Style(desc);
  return true;
}

TPixelView GDI_View(DDSurface& surface) {
  // A surface that does not exist gives an empty view; otherwise the view spans the whole surface
  // with a row stride equal to its width and bounds taken from the surface's clip rectangle.
  if (!surface.Exists()) return {};
  const TRect& clip = surface.Clip();
  TPixelView view{surface.Row(0), surface.Width(), surface.Height(), surface.Width(),
                  clip.left,      clip.top,        clip.right,       clip.bottom};
  Font_ClampClip(view);
  return view;
}

void GDI_DrawText(double x, double y, const std::string& text, double sep, double w) {
  DDSurface* target = Display_Target();
  if (!target) return;
  TTextPlacement at;
  at.x = x;
  at.y = y;
  at.sep = sep;
  at.w = w;
  at.angle = DrawSettings.fontAngle;
  at.align = DrawSettings.fontAlign;
  // The colour is stored signed; the cast keeps its bits for Color_ToPixel.
  at.pixel = Color_ToPixel(static_cast<uint32_t>(DrawSettings.fontColor));
  // The selected region's offset lets Text_Draw move room coordinates into that region's port of
  // the back buffer.
  at.offsetX = Display.offsetX;
  at.offsetY = Display.offsetY;
  Text_Draw(GDI_Font(), GDI_View(*target), text, at);
}

int GDI_TextWidth(const std::string& text, double w) {
  // Before the display exists the measure is 1, the same as the header's 1 x 1 for a text without
  // lines.
  if (!Display_Target()) return 1;
  return Text_Width(GDI_Font(), text, w);
}

double GDI_TextHeight(const std::string& text, double sep, double w) {
  if (!Display_Target()) return 1;
  return Text_Height(GDI_Font(), text, sep, w);
}

void GDI_PaintCaption(DDSurface& target, const std::string& caption) {
  if (!target.Exists() || caption.empty()) return;
  TFontDesc desc;
  desc.name = "Times New Roman";
  desc.size = 10;
  TFont* font = Font_Get(desc);
  // One line, as the caption is; the white box is the line's cell.
  int width = Font_TextWidth(font, caption);
  int height = Font_Metrics(font).height;
  // The white cell and the black text share the origin (0, 0), so the caption sits on an opaque
  // box exactly as wide and high as its one line.
  target.FillRect(TRect{0, 0, width, height}, 0xFFFFFF);
  Font_DrawText(font, GDI_View(target), 0, 0, caption, 0, Color_ToPixel(0));
}
