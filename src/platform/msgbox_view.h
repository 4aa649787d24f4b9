// How a message box looks inside the game window: a framed box with a caption
// bar, the text (wrapped to the width available) and an OK button, centred.
#pragma once

#include "platform/backend.h"
#include "platform/canvas.h"

void DrawMessageBox(TDeviceContext dc, const MessageBoxView& box);
