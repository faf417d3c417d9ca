#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

#include "DbDatabase.h"
#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvystring.h"

// Publish targets of the sheet set palette.
enum SheetSetPublishMode
{
  kPublishPdf = 1,
  kPublishPrinter = 2,
  kPublishPageSetupOverride = 3, // every sheet with one page setup of the override file
  kPublishBatchPrint = 4,
  kPublishDwf = 5,
  kPublishDwfx = 6,
};

// The publish list handed to _SSMPUBLISH: an XML "List" of one "Info" per sheet (drawing file,
// layout, page setup and, for outputs that make files, a title unique in the list), after an
// "Imported" page setup for a page setup override publish.
class SHEETGROUPS_EXPORT CVySheetSetPublishList
{
public:
  // A drawing read for a moment (its file as it is, nothing of an open document); null when it
  // does not load.
  static OdDbDatabasePtr loadDrawing(const CVyString& path);
  // What loadDrawing reads with (empty: the application's host services); tests put in theirs.
  using Loader = std::function<OdDbDatabasePtr(const CVyString& path)>;
  static void setLoader(const Loader& loader);
  // The list's text (UTF-8, 4-space indentation) for the chosen components in their order: a
  // subset (the sheet set is one) stands for its sheets, depth first, unless it is excluded from
  // publishing; a sheet marked do-not-publish, or one whose drawing or layout is not found, is
  // left out.
  static QByteArray document(const QString& pageSetupFile, const QString& pageSetup,
                             const std::vector<dst::OdSmComponentPtr>& items, int mode);
  // Writes the list into a new file of the user's private temporary folder (unique name, mode
  // 0600); the file's path, or empty (with the reason in error) when it could not be written.
  static QString write(const QString& pageSetupFile, const QString& pageSetup,
                       const std::vector<dst::OdSmComponentPtr>& items, int mode, QString* error = nullptr);
  // Writes the list and queues "_SSMPUBLISH" with its path, the mode and the sheet set's name.
  // Without a list nothing is queued and the reason is printed; false then.
  static bool publishItems(const QString& pageSetupFile, const QString& pageSetup,
                           const std::vector<dst::OdSmComponentPtr>& items, int mode,
                           const CVyString& sheetSetName);
  // Whether the page setup of that name in the override file plots to "PDF" (exactly).
  static bool pageSetupPlotsToPdf(const QString& pageSetupFile, const QString& pageSetup);
};
