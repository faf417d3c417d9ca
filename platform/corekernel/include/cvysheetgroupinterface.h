#pragma once

#include <QStringList>

#include "corekernel_export.h"
#include "cvystring.h"

// The sheet group service, implemented by the sheetgroups module. The base publishes the one
// instance while it lives, so GetVySheetSetInterface() answers null whenever the module is not
// loaded.
class COREKERNEL_EXPORT CVySheetGroupInterface
{
public:
  // The sheet set, among those open in the sheet group palette, that holds the drawing at the
  // path; empty when none does.
  virtual CVyString GetCurrentDwgSheetSet(const CVyString& drawingPath) = 0;
  // The sheet set files open in the sheet group palette (none unless the module says).
  virtual QStringList GetOpenedSheetSetFileList() { return QStringList(); }
  // Asks which sheet set the named sheets of the drawing at the path go into and imports them;
  // false when nothing was imported (the default: no dialog).
  virtual bool ExecuteImportLayoutDialog(bool, const CVyString&, const QStringList&) { return false; }
  // While the module prints a sheet set, and whether that print carries a stamp.
  virtual bool getInsideSSMPrint() { return false; }
  virtual bool getSSMPrintStampEnabled() { return false; }

protected:
  CVySheetGroupInterface();
  virtual ~CVySheetGroupInterface();
  CVySheetGroupInterface(const CVySheetGroupInterface&) = delete;
  CVySheetGroupInterface& operator=(const CVySheetGroupInterface&) = delete;
};

COREKERNEL_EXPORT CVySheetGroupInterface* GetVySheetSetInterface();
