// The loading window.
#include "Runner_Load.h"

#include "Files/Platform/Platform_Window.h"
#include "Files/Windows/Forms_Load.h"
#include "Files/World/Option_Main.h"

void Runner_ShowLoading(bool showCaption) {
  // The window itself is drawn by our forms (the settings' pictures or ours).
  LoadForm_Install();
  // The caption shows only in debug mode, and only with a bar at all.
  Platform_ShowLoading(showCaption && Options.progressBar > 0);
}

void Runner_HideLoading() { Platform_HideLoading(); }
