// The pieces the file, folder and colour choosers share: key codes, labels,
// clipped text, fields, icons and arrows.
#pragma once

#include <cstdint>
#include <string>

#include "../Platform/Platform_Keys.h"
#include "Forms_Dialog.h"

constexpr int32_t kChooserScrollBarWidth = 16;
constexpr uint32_t kChooserWhite = 0x00FFFFFF;

// Where text of the font starts to sit centred between top and bottom.
int32_t Chooser_TextTop(TFont* font, int32_t top, int32_t bottom);
// A label at x, centred between top and bottom.
void Chooser_Label(DDSurface& surface, TFont* font, int32_t x, int32_t top, int32_t bottom,
                   const std::string& text);
// Text cut off at the rectangle's edges.
void Chooser_ClippedText(DDSurface& surface, TFont* font, const TRect& r, int32_t x, const std::string& text,
                         uint32_t color);
void Chooser_FolderIcon(DDSurface& surface, int32_t x, int32_t y);
void Chooser_FileIcon(DDSurface& surface, int32_t x, int32_t y);
// A small filled triangle pointing up or down, centred in r.
void Chooser_Arrow(DDSurface& surface, const TRect& r, bool up, uint32_t color);
// A sunken text field with its text.
void Chooser_Field(DDSurface& surface, const TRect& r, const TFormEdit& edit, TFont* font, bool focused);
// Puts the caret of a field at a clicked point.
void Chooser_CaretAt(TFormEdit& edit, TFont* font, const TRect& r, int32_t x);
// A button pressed with the mouse acts when released over it.
bool Chooser_Released(int32_t pressed, int32_t id, const TRect& r, int32_t x, int32_t y);
