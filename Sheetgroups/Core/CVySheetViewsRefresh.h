#pragma once

#include <functional>
#include <map>
#include <vector>

#include "SmSheetSet.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvystring.h"

class CVyDatabase;
class OdDbDatabase;
class OdDbLayout;
class OdResBuf;
class QString;

// Keeps the sheet views of the sheet sets open in the palette in step with the named views of a
// drawing. A sheet stands for a layout of the drawing when its layout reference's file (resolved,
// else stored) is the drawing's file exactly and its handle or its name is the layout's. Such a
// sheet gets one sheet view per named view on that layout (views without one are added; a layout
// without views leaves the sheet without sheet views); every sheet set that held such a sheet is
// saved under its write lock. Nothing is shown; whatever is missing ends quietly.
class SHEETGROUPS_EXPORT CVySheetViewsRefresh
{
public:
  // Changed sheet sets, ordered by their address; the flag is always true.
  using Changed = std::map<dst::OdSmDatabase*, bool>;

  // A drawing never saved is left alone; so is one open read-only when skipReadOnly is set.
  static void refreshSheetViews(CVyDatabase* db, bool skipReadOnly);
  // The drawing's file on disk, read through the host services; nothing when it does not read.
  static void refreshSheetViews(const CVyString& drawingPath);
  // The same over any drawing and an explicit list of sheet sets; the changed ones are noted.
  static void refreshSheetViews(OdDbDatabase* db, const CVyString& drawingPath,
                                const std::vector<dst::OdSmDatabasePtr>& sheetSets, Changed& changed);
  // Saves each under its write lock.
  static void saveSmDbs(const Changed& changed);
  // The category of a named view in its record "ADSK_XREC_VTRVIEWINFO" (300 the name, 290 false for
  // none; only the first of each counts, an added one goes in front, the others stay as they are).
  // "None" (translated) stands for no category.
  static OdSmartPtr<OdResBuf> applyCategory(OdSmartPtr<OdResBuf> chain, const OdString& category);
  // The chain without its first entry of the group code.
  static OdSmartPtr<OdResBuf> removeResBufGC(OdSmartPtr<OdResBuf> chain, int code);
  // Writes the category into the drawing of the sheet view: an open document's drawing is marked
  // changed; a drawing not open is written back only when it can be written and no one else holds
  // its edit lock; a view without the record gets one. False when nothing was written, with the
  // reason in why when given.
  static bool setCategoryInFile(const dst::OdSmSheetView* view, const OdString& category,
                                QString* why = nullptr);

  // Reads a drawing for addSheetViews; null when it does not read.
  using DrawingLoader = std::function<OdSmartPtr<OdDbDatabase>(const CVyString& path)>;
  // Gives a new sheet set a sheet view for every named view on its sheets' layouts, each in the
  // view category of the view's category name (made once per name, an empty name too). The
  // drawings are read from disk (through the host services without a loader), the last five kept.
  static void addSheetViews(dst::OdSmSheetSet* sheetSet, const DrawingLoader& load = DrawingLoader());

  // Who keeps a sheet's sheet views when the palette shows them (the sheet views tab): true when
  // it did; otherwise the sheet set alone is brought in line. The module's registry installs it.
  using SheetUpdater = std::function<bool(dst::OdSmSheet* sheet, OdDbDatabase* drawing)>;
  static void SetSheetUpdater(const SheetUpdater& updater);
  static bool HasSheetUpdater();

  // Brings a sheet's sheet views in line with the handles and names of the views on its layout.
  static void updateSheetViews(dst::OdSmSheet* sheet, const CVyString& drawingPath,
                               const std::vector<std::pair<OdString, OdString>>& views);
};
