#pragma once

#include "cvycommand.h"

#include "Dataextract/Settings/dataextract_export.h"

class CVyDlgDataExtraction;

// EXTRACTDATA: runs the extraction wizard on the main window until the user finishes or cancels.
class DATAEXTRACT_EXPORT CVyQtCommandDataExtraction : public CVyCommand
{
public:
  CVyQtCommandDataExtraction();
  const OdString globalName() const override;
  const OdString localName() const override;
  int Execute(OdEdCommandContext* context) override;
  int GetHelpId() const override { return 1624; }

  // Runs the wizard modally as long as it asks for another round; its last result.
  static int runWizard(CVyDlgDataExtraction& wizard);
};
