#pragma once

#include "cvycommand.h"
#include "Drawcompare/Core/drawcompare_export.h"

// DRAWINGCOMPARE: shows the compare panel's dock frame and brings it to the front.
class DRAWCOMPARE_EXPORT CVyCommandDrawingCompare : public CVyCommand
{
public:
  CVyCommandDrawingCompare();
  const OdString globalName() const override;
  const OdString localName() const override;
  int Execute(OdEdCommandContext* context) override;
  int GetHelpId() const override;
};

// HIDEDRAWINGCOMPARE: hides the compare panel's dock frame.
class DRAWCOMPARE_EXPORT CVyCommandHideDrawingCompare : public CVyCommand
{
public:
  CVyCommandHideDrawingCompare();
  const OdString globalName() const override;
  const OdString localName() const override;
  int Execute(OdEdCommandContext* context) override;
  int GetHelpId() const override;
};
