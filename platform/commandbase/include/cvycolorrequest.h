#pragma once

#include <functional>

#include "CmColor.h"
#include "commandbase_export.h"
#include "cvystring.h"

class CVyUserIO;

// Who shows the colour choice to the user (the program's colour picker): given the prompt and
// the colour to start from, it fills the chosen colour and answers 5100, or -5002 when the user
// cancelled. Installing an empty function removes it.
using CVyColorChooser =
  std::function<int(const CVyString& prompt, const OdCmColor& initial, OdCmColor& chosen)>;
COMMANDBASE_EXPORT void SetVyColorChooser(const CVyColorChooser& chooser);

// Asks for a colour, starting from the colour given, which receives the choice on 5100. A
// choice the switches do not allow (ByLayer, ByBlock, true colour) is refused with a message on
// io and -5001; so is a request while no chooser is installed. -5002 when cancelled.
COMMANDBASE_EXPORT int GetColor(CVyUserIO* io, OdCmColor& color, bool allowByLayer, bool allowByBlock,
                                const CVyString& prompt, bool allowTrueColor, bool allowColorBooks);
