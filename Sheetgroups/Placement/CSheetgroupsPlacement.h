#pragma once

#include <QFileInfo>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "DbAnnotationScale.h"
#include "DbBlockReference.h"
#include "DbDatabase.h"
#include "DbObjectId.h"
#include "DbViewTableRecord.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "ResBuf.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "SmSheetSet.h"
#include "cvystring.h"

class CVyCommandContext;
class CVyDatabase;
class OdDbBlockTableRecord;
class OdDbDictionary;

// The tracker the user places a model view with: it asks the insertion point (previewing the
// viewport at its annotation scale, where the palette's tracker is installed) and tells the chosen
// scale and the viewport's size in paper units. The default asks "Specify insertion point" on the
// command line without a preview and keeps the scale it was given.
class SHEETGROUPS_EXPORT CVyMVPlaceOnSheetTracker
{
public:
  CVyMVPlaceOnSheetTracker(OdDbDatabase* sheet, const OdDbViewTableRecord* view,
                           OdDbAnnotationScalePtr scale);
  virtual ~CVyMVPlaceOnSheetTracker();
  // The input result: RTNORM 5100 with the point, RTCAN -5002 when cancelled.
  virtual int getPoint(CVyCommandContext* context, const OdString& prompt, OdGePoint3d& point);
  OdDbAnnotationScalePtr annotationScale() const { return m_scale; }
  void setAnnotationScale(OdDbAnnotationScalePtr scale) { m_scale = scale; }
  // The model view's width and height times the scale (paper units per drawing unit).
  double width() const;
  double height() const;

  using Maker = std::function<std::unique_ptr<CVyMVPlaceOnSheetTracker>(
    OdDbDatabase* sheet, const OdDbViewTableRecord* view, OdDbAnnotationScalePtr scale)>;
  // The module's registry installs the palette's previewing tracker here; empty: the default.
  static void SetMaker(const Maker& maker);
  static bool HasMaker();
  static std::unique_ptr<CVyMVPlaceOnSheetTracker> Make(OdDbDatabase* sheet, const OdDbViewTableRecord* view,
                                                        OdDbAnnotationScalePtr scale);

protected:
  OdDbAnnotationScalePtr m_scale;
  double m_viewWidth = 0.0;
  double m_viewHeight = 0.0;
};

// Placing model views, label and callout blocks on sheets: the work behind SSMPLACEONSHEET,
// VIEWLABLE and SSMCALLOUT and the service's placements. GUI thread only.
class SHEETGROUPS_EXPORT CSheetgroupsPlacement
{
public:
  // What the palette (or the service, for a dropped model view) hands SSMPLACEONSHEET: the model
  // drawing and the handle of its named view, an empty handle for the whole drawing. Identifiers,
  // not palette items: the command looks them up again when it runs.
  struct PendingModelView
  {
    QString drawingPath;
    QString viewHandle;
    QString viewName;
  };
  // What VIEWLABLE and SSMCALLOUT link a block to: a sheet set file and the handle of a sheet
  // view's named view.
  struct PendingSheetView
  {
    QString sheetSetPath;
    QString viewHandle;
  };
  static std::optional<PendingModelView> pendingModelView;
  static std::optional<PendingSheetView> pendingSheetView;
  // The annotation scale last chosen while placing, by name.
  static OdString scale;

  // Who hears of placements (the service installs it while it is published).
  struct Notifier
  {
    std::function<void(OdDbDatabase*)> labelBlockSettings;
    std::function<void(const OdSmartPtr<CVyDatabase>&, const dst::OdSmDatabasePtr&, int&, const CVyString&,
                       const OdString&)>
      labelBlockAdded;
    std::function<void(const OdSmartPtr<CVyDatabase>&, const CVyString&, const CVyString&, OdDbObjectId&,
                       OdDbObjectId&, OdDbObjectId&)>
      placed;
  };
  static void setNotifier(const Notifier& notifier);
  // The sheet set palette's current sheet set and its open ones (empty without palette).
  struct SheetSets
  {
    std::function<QString()> currentPath;
    std::function<std::vector<dst::OdSmDatabasePtr>()> open;
  };
  static void setSheetSets(const SheetSets& sheetSets);

  using ViewProvider =
    std::function<void(OdDbDatabasePtr model, CVyString& name, OdDbViewTableRecordPtr& view)>;
  using DatabaseProvider = std::function<void(OdDbDatabasePtr& model)>;

  // Places the pending model view (and forgets it).
  static void commandMVPlaceOnSheet(CVyCommandContext* context);
  // Places a named view of the drawing, or the whole drawing, on the context's current sheet.
  // RTNORM 5100 when placed; anything else leaves the sheet drawing as it was.
  static int commandMVPlaceOnSheetImpl(CVyCommandContext* context, const QString& drawingPath,
                                       bool wholeDrawing, const ViewProvider& views,
                                       const DatabaseProvider& databases);
  // The provider that loads a drawing from its file (null when it does not load).
  static OdDbDatabasePtr loadDrawing(OdDbDatabase* host, const QString& path);

  // Writes the placement into the sheet drawing (see the .cpp); RTNORM or RTERROR.
  static int addModelView(OdDbDatabase* sheet, const OdDbViewTableRecord* view, CVyString& viewName,
                          const QFileInfo& modelFile, bool wholeDrawing, const OdGePoint3d& insertion,
                          CVyMVPlaceOnSheetTracker& tracker, OdGeVector3d normal, OdString& viewHandle,
                          OdDbObjectId& referenceId, OdDbObjectId& viewportId, int& suffix);
  static void correctScaleName(OdDbAnnotationScalePtr scale, OdSmartPtr<OdDbDictionary> scaleList);
  static void getNewLayersPrefix(OdDbBlockTableRecord* block, std::set<OdString>& prefixes);
  static OdResBufPtr findViewsResBufGC(OdResBufPtr chain, int code);

  // Sheet set fields of the reference's attributes pointed at a sheet view or its sheet.
  static bool setBlockAttributeExpressions(const OdString& viewHandle, OdDbBlockReference* reference,
                                           dst::OdSmDatabase* db);
  static bool setBlockAttributeExpressions(dst::OdSmSheetView* view, OdDbBlockReference* reference);
  // For the pending sheet view, which is taken and forgotten.
  static bool setBlockAttributeExpressions(OdDbBlockReference* reference);
  // The sheet holding the sheet view (searched in its own sheet set).
  static dst::OdSmSheetPtr sheetOfView(const dst::OdSmSheetView* view);

  // Inserts a label or callout block into the active drawing; RTNORM, RTERROR or the insertion's.
  static int placeBlock(CVyCommandContext* context, CVyString blockName, const CVyString& drawingFile,
                        OdDbBlockReferencePtr& reference, bool place, const OdDbObjectId& spaceId);
  static void setBlockAnnotation(const OdDbObjectId& blockId, OdDbBlockReferencePtr reference,
                                 OdDbDatabase* db);

  using CalloutEntry = std::tuple<QString, QString, QString>; // drawing file, block name, handle
  static dst::OdSmDbBlockRecordReferencePtr addToSheetSetCalloutBlocks(dst::OdSmPersist* component,
                                                                       const CalloutEntry& entry);
  static void removeFromSheetSetCalloutBlocks(dst::OdSmPersist* component, dst::OdSmCalloutBlocks* second,
                                              const std::vector<CalloutEntry>& keep);
  static bool addModelViewFileReference(dst::OdSmResources* resources, const CVyString& folder);
};
