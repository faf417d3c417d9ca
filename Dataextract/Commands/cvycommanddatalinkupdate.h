#pragma once

#include "cvycommand.h"

#include "Dataextract/Settings/dataextract_export.h"

// UPDATEDATALINK: refreshes the extraction tables of the drawing from their settings files, or
// hands a single selected sheet list table to the sheet list table command.
class DATAEXTRACT_EXPORT CVyCommandDatalinkUpdate : public CVyCommand
{
public:
  CVyCommandDatalinkUpdate();
  const OdString globalName() const override;
  const OdString localName() const override;
  int Execute(OdEdCommandContext* context) override;
};
