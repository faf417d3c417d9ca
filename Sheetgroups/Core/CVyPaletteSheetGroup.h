#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "OdString.h"
#include "SmSheetSet.h"
#include "SmartPtr.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvystring.h"

class CVyDatabase;
class CVyPackAndGoSSMInfo;
class QMenu;
class QMimeData;
class QWidget;

// The sheet set palette as the module's model sees it. The palette with its tabs and dock panel
// is built over the widgets; the controller owns the one the installed maker gives.
class SHEETGROUPS_EXPORT CVyPaletteSheetGroup
{
public:
  using ListListener = std::function<void(dst::OdSmDatabase*, int status)>;
  using Maker = std::function<CVyPaletteSheetGroup*()>;

  virtual ~CVyPaletteSheetGroup();

  // 2 when the sheet set was opened now, 1 when it was open and made current, 0 when not opened.
  virtual int openSheetGroupFromFile(const QString& path) = 0;
  // Lets the user choose a sheet set file and opens it.
  virtual void openSheetGroup() = 0;
  // Reloads the open sheet set of the file from disk; false when none is open.
  virtual bool reloadSmDb(const QString& path) = 0;
  virtual void closeSheetGroup(dst::OdSmDatabase* db) = 0;
  // Reads SSMSHEETSTATUS and SSMPOLLTIME again and restarts the status poll.
  virtual void startPollTimer() = 0;
  virtual void refreshSheetList(bool full) = 0;
  virtual QString getCurrentSheetSetPath() const = 0;
  virtual void updateOpenedSheetSetLockIcon(bool locked) = 0;
  virtual std::vector<dst::OdSmDatabasePtr> getOpenedSheetSetDbs() const = 0;
  virtual bool isForcePaletteShow() const = 0;
  virtual void setForcePaletteShow(bool show) = 0;
  virtual void connectOdSmDbListUpdated(const ListListener& listener) = 0;
  // Adds the model view location to the current sheet set and saves it.
  virtual void setLocation(const QString& folder) = 0;
  // The palette's dock panel.
  virtual bool isPanelVisible() const = 0;
  virtual void showPanel() = 0;
  virtual void hidePanel() = 0;
  virtual void setPanelEnabled(bool enabled) = 0;
  // A Yes/No question over the main window (Yes the default); a batch run answers No.
  virtual bool askYesNo(const QString& text) = 0;
  // The model view item of the palette's model view tab whose drag value this is, made the one
  // SSMPLACEONSHEET places; false when the palette has no such item.
  virtual bool takeDraggedModelView(qint64 value) { return false; }
  // Whether dropped data is the drag of the palette's model view tab (not another program's or
  // another view's data that only looks like it).
  virtual bool isOwnModelViewDrag(const QMimeData* data) const { return data != nullptr; }
  // What pack-and-go packs of the current sheet set (mode 1 the sheet list, 0 the active
  // drawing); the caller owns it. Null when the palette has nothing to pack.
  virtual CVyPackAndGoSSMInfo* getSSMInfoForPnG(int mode) { return nullptr; }
  // The lost sheet set association question: 1 "Remove association", 2 "Ignore the lost
  // association", 0 cancelled. A batch run ignores it.
  virtual int askLostAssociation(const QString& text) = 0;

  // Sheets and sheet views changed outside the palette. A palette that does not keep these
  // (no sheet views tab, no layout tracking) ignores them.
  // The layout (drawing path, layout name, layout handle text) added as a sheet of the current
  // sheet set, saved.
  virtual void addSheet(const CVyString& drawing, const CVyString& layout, const CVyString& handle) {}
  // The current sheet set's sheet of that layout removed (after a Yes when asked), saved.
  virtual void removeSheet(const CVyString& drawing, const CVyString& layout, const CVyString& handle,
                           bool ask)
  {}
  // The current sheet set's sheet of the layout (drawing path, old layout name, layout handle
  // text; the fourth, the old name as the drawing had it, is not needed) renamed to the fifth.
  virtual void renameSheet(const CVyString& drawing, const CVyString& oldLayout, const CVyString& handle,
                           const CVyString& oldName, const CVyString& newLayout)
  {}
  // The interactive rename and renumber of the sheet view of that named view.
  virtual void renameRenumberSV(const OdString& viewHandle) {}
  // Number and title of the sheet view of that named view set without asking (null: unchanged).
  virtual void renameRenumberSV(const OdString& viewHandle, const OdString* number, const OdString* title,
                                bool flag)
  {}
  // The layouts (each: drawing path, layout name, layout handle text) added as sheets after the
  // clicked sheet or into the clicked subset; titles prefixed with the drawing's name when asked.
  virtual void importLayoutToCurrentSheetSet(const QList<QStringList>& layouts, bool prefixWithFileName) {}
  // The sheets of the drawing brought in line with its layouts.
  virtual void updateForDatabase(OdSmartPtr<CVyDatabase> db) {}
  // The current sheet set made the current item and the only one chosen for publishing.
  virtual void selectTreeItems() {}
  // The publish menu for the chosen items; empty without a palette menu.
  virtual std::shared_ptr<QMenu> createPublishSubmenues(bool noDocument, short mode, QWidget* parent)
  {
    return std::shared_ptr<QMenu>();
  }

  // The maker the palette's library installs; none leaves the controller without a palette, and
  // the commands that need one do nothing.
  static void SetMaker(const Maker& maker);
  static bool HasMaker();
  static CVyPaletteSheetGroup* Make();
};
