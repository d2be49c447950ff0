// The loading window: a picture with a progress bar and an optional caption.
#pragma once

// Shown right after the settings are read; the settings choose its pictures.
void Runner_ShowLoading(bool showCaption);
void Runner_HideLoading();
