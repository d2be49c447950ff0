// The game window as the display sets it up: full or windowed, border and
// caption buttons by the settings, the client size, caption and cursor.
#pragma once

#include <cstdint>
#include <string>

void Window_SetUp(bool full, int32_t clientWidth, int32_t clientHeight);
void Window_SetFull(bool full);
// Ignored while full (the stored size is used when the window comes back).
void Window_SetClientSize(int32_t width, int32_t height);
void Window_Show();
void Window_SetCaption(const std::string& caption);
// -1 hides the cursor.
void Window_SetCursor(int32_t shape);
void Window_Release();
