#pragma once

#include "cvycommand.h"

// "-CBCONVERT": a dynamic block converted through prompts (VyCommandLineConvertion.cpp): block
// name ("?" lists, Enter picks a reference), Replace or Copy, new name, which references. A copy
// under the name of an existing block asks before replacing it, as the dialog does; the default
// is No, so a script must answer Yes to replace a block.
class CVyCommandBConvert : public CVyCommand
{
public:
  CVyCommandBConvert();
  const OdString groupName() const override { return OdString(L"BLOCKCONVERT"); }
  const OdString globalName() const override { return OdString(L"-CBCONVERT"); }
  const OdString localName() const override;
  int GetHelpId() const override { return 1378; }
  int Execute(OdEdCommandContext* context) override;
};

// "CBCONVERT": the same through the "Convert Block" dialog, or the prompts when no dialog may show.
class CVyQtCommandBConvert : public CVyCommandBConvert
{
public:
  const OdString globalName() const override { return OdString(L"CBCONVERT"); }
  const OdString localName() const override;
  int GetHelpId() const override { return 1377; }
  int Execute(OdEdCommandContext* context) override;
};
