#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

class CVyDocument;

// Receives the command-line output; registered with the system services, not owned by them.
class COREKERNEL_EXPORT CVyOutputDevice
{
public:
  virtual ~CVyOutputDevice();
  // Text commands write.
  virtual void CommandOutput(const CVyString& text, CVyDocument* document) = 0;
  // Prompts, echoes and messages of the command processor and the input engine.
  virtual void SystemOutput(const CVyString& text, CVyDocument* document) = 0;
};
