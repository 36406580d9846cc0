#pragma once
// Internal to the platform layer: the error box behind the exception boundary, and what a
// modal window does to the windows behind it.

#include "platform/canvas/VisualLayer.h"
#include "platform/core/Types.h"

#include <string>

TModalResult ShowErrorBox(const std::string& caption, const std::string& text);
void CountBeep();

// A modal form, common dialog, message box or popup menu is about to open and disables the
// windows behind it: the mouse capture ends, and the control that held it is told
// (CaptureChanged with no new holder), so that the new window gets the user's clicks.
void EndCaptureForModal();
