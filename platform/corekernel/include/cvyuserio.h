#pragma once

#include "corekernel_export.h"
#include "cvyfilenametypes.h"
#include "cvystring.h"

// The user input and output of one document: its prompts and its command line. The user input
// area implements it; the document hands it out (CVyDocument::GetVyUserIO).
class CVyUserIO : public CVyUserIOFileNameTypes
{
public:
  virtual ~CVyUserIO() = default;

  // One line on the command line of the document.
  virtual void Write(const CVyString& text) = 0;
};
