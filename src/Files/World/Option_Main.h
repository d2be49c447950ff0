// The game's settings record: how the window, screen, keys, loading window
// and errors behave.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "../Support/Support_Fields.h"
#include "../Support/Support_Stream.h"
#include "Option_Class.h"
#include "World_Resources.h"

constexpr int32_t kOptionsVersion = 500;

// The fields of the record in their order in the file, with the names a
// project gives them; the pictures and the icon are content fields.
TFields<TOptions> Options_Fields();
// The names of the kinds of loading bar: none, default, own.
std::span<const TNamedValue> Options_ProgressBarNames();

void Options_Reset();
bool Options_Read(CStream& s);
void Options_Write(CStream& s, const TOptions& o);

// Days since 30 December 1899, local time: how the file stores a date.
double Options_Now();

// Values derived for the display from the settings.
int32_t Options_ColorDepthBits(const TOptions& o);
void Options_ScreenSize(const TOptions& o, int32_t currentW, int32_t currentH, int32_t& w, int32_t& h);
int32_t Options_RefreshHz(const TOptions& o);
// The windowed scaling in percent; a stored value <= 0 means 100.
int32_t Options_WindowScalePercent(const TOptions& o);
