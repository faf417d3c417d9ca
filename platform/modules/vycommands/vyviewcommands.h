#pragma once

#include "EdCommandContext.h"

// The view and screen commands: zooming the active view, and the text window of the command
// line shown (TEXTSCR) or hidden again (GRAPHSCR).
namespace vycommands
{
int Zoom(OdEdCommandContext* context);
// The pan of the middle button: the active view follows the pointer until the button is released.
int PanInternal(OdEdCommandContext* context);
// PAN: the active view follows left drags until Enter or Escape.
int Pan(OdEdCommandContext* context);
int TextScreen(OdEdCommandContext* context);
int GraphicsScreen(OdEdCommandContext* context);
// The clean screen entered and left.
int CleanScreenOn(OdEdCommandContext* context);
int CleanScreenOff(OdEdCommandContext* context);
// The shade mode of the model viewport: 2D wireframe, or its solids' faces filled and lit.
int ShadeMode(OdEdCommandContext* context);
} // namespace vycommands
