#pragma once

#include "cvycommand.h"

#include "Dataextract/Output/cdataextracthelper.h"
#include "Dataextract/Settings/dataextract_export.h"

// -EXTRACTDATA: the extraction a settings file describes, asked for on the command line, to a
// table in the drawing and an external file. EXTRACTDATA falls back to it in scripts.
class DATAEXTRACT_EXPORT CVyCommandDataExtraction : public CVyCommand, public CDataextractHelper
{
public:
  CVyCommandDataExtraction();
  const OdString globalName() const override;
  const OdString localName() const override;
  int Execute(OdEdCommandContext* context) override;
  int GetHelpId() const override { return 1624; }
};
