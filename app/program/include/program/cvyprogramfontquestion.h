#pragma once

#include "hostservices/cvyfontquestion.h"

// The program's question for a missing font: the command base's font substitution dialog over
// the main window.
class CVyProgramFontQuestion : public CVyFontQuestion
{
public:
  bool AskSubstitute(int fontType, const CVyString& fontName, CVyString& chosen) override;
};
