#pragma once

#include <functional>

#include "DbObjectId.h"
#include "cvycommand.h"

#include "Dataextract/Settings/dataextract_export.h"

class CVyDlgDataExtraction;

// EXTRACTDATA: runs the extraction wizard on the main window until the user finishes or cancels,
// then makes its table and external file. In a script it asks on the command line (-EXTRACTDATA).
class DATAEXTRACT_EXPORT CVyQtCommandDataExtraction : public CVyCommand
{
public:
  CVyQtCommandDataExtraction();
  const OdString globalName() const override;
  const OdString localName() const override;
  int Execute(OdEdCommandContext* context) override;
  int GetHelpId() const override { return 1624; }

  // Asks the user for entities of the drawing; false when none were picked.
  using PickEntities = std::function<bool(OdDbObjectIdArray& ids)>;
  // Runs the wizard modally as long as it asks for another round; after a round that asks for
  // entities (2) the picked ones are handed to it. Its last result.
  static int runWizard(CVyDlgDataExtraction& wizard, const PickEntities& pick = PickEntities());
  // A drawing never saved is saved first (the user may decline): 5100 to go on.
  static int saveFileIfRequired(OdEdCommandContext* context);
};
