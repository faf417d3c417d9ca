/*
 * Carries out the commands that show and hide the compare panel's dock frame. Both ask the
 * controller for the frame on each run and keep no pointer to it, and both return -5001 when there
 * is none. The global names are fixed, while the local names pass through translation.
 */
#include "CVyDrawingCompareCommands.h"

#include <QCoreApplication>

#include "sharedui/cvyuidockwidget.h"
#include "Drawcompare/Controller/CDrawcompareUtils.h"

namespace
{
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

// Passed to translate() as the disambiguation text, which is part of Qt's lookup key: rewording it
// would detach the existing translations.
const char* const kNameComment = "Command Name: Needs to be unique and all uppercase.";

// The result is null when there is no controller, so callers test it before use.
VyUIKit::CVyUIDockWidget* DockFrame()
{
  CDrawcompareUtils* controller = CDrawcompareUtils::Get();
  return controller ? controller->GetDockWidget() : nullptr;
}
} // namespace

CVyCommandDrawingCompare::CVyCommandDrawingCompare() { AddFlags(0x02000000 | 0x04000000); }

const OdString CVyCommandDrawingCompare::globalName() const { return OdString(L"_DRAWINGCOMPARE"); }

const OdString CVyCommandDrawingCompare::localName() const
{
  return od(QCoreApplication::translate("CVyCommandDrawingCompare", "DRAWINGCOMPARE", kNameComment));
}

int CVyCommandDrawingCompare::Execute(OdEdCommandContext*)
{
  VyUIKit::CVyUIDockWidget* frame = DockFrame();
  if (!frame)
    return -5001;
  frame->setVisible(true);
  // Runs even if the frame was already visible, so repeating the command brings it forward again.
  frame->raise();
  return 5100;
}

int CVyCommandDrawingCompare::GetHelpId() const { return -1; }

CVyCommandHideDrawingCompare::CVyCommandHideDrawingCompare()
{
  AddFlags(0x20000000 | 0x02000000 | 0x04000000);
}

const OdString CVyCommandHideDrawingCompare::globalName() const { return OdString(L"_HIDEDRAWINGCOMPARE"); }

const OdString CVyCommandHideDrawingCompare::localName() const
{
  return od(QCoreApplication::translate("CVyCommandHideDrawingCompare", "HIDEDRAWINGCOMPARE", kNameComment));
}

int CVyCommandHideDrawingCompare::Execute(OdEdCommandContext*)
{
  VyUIKit::CVyUIDockWidget* frame = DockFrame();
  if (!frame)
    return -5001;
  frame->setVisible(false);
  return 5100;
}

int CVyCommandHideDrawingCompare::GetHelpId() const { return -1; }
