#pragma once

#include <memory>
#include <vector>

#include <QList>
#include <QString>

#include "CmColor.h"
#include "DbEnums.h"
#include "DbOrthographicView.h"
#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint2d.h"
#include "Ge/GeTol.h"
#include "OdArray.h"
#include "OdRxObjectPtrArray.h"
#include "SmartPtr.h"
#include "cvyfiledata.h"
#include "cvystring.h"
#include "corekernel_export.h"

class CVyDatabase;
class CVyDialog;
class CVyDocument;
class CVySelectionSet;
class CVyTracker;
struct qpx_resbufW;
class CVyUIToolbarItem;
class OdDbCurve;
class OdDbEntity;
class OdDbObject;
class OdDbBlockReference;
class OdDbBlockTableRecord;
class OdDbHatch;
class QWidget;
class OdDbDatabase;
namespace TD_PDF_2D_EXPORT
{
class PDFExportParams;
}

// The automation helper: work of the program that outside command modules need (pickers, PDF
// export parameters, profile checks and solid making). The program installs its one instance
// with SetVyVLAPIHelper (cvyaccessors.h) while the drawing libraries run; modules reach it with
// GetVyVLAPIHelper. Outside modules call it through this table only: its order is binding.
// Success is told by a bool& argument or an empty result; the operations write no messages but
// the hatch ones.
class COREKERNEL_EXPORT CVyVLAPIHelper
{
public:
  virtual ~CVyVLAPIHelper();

  // Pushes the current UCS of the drawing's active space on its UCS history (nothing is added
  // when it equals the top); false when the drawing has no UCS history.
  virtual bool SaveCurrentUCS(OdSmartPtr<CVyDatabase> database) = 0;
  // The newest saved UCS, left on the history: its named UCS, its view and, for a named
  // orthographic UCS, its coordinate system (the identity otherwise). False, nothing changed,
  // when the history is missing or empty.
  virtual bool GetPreviousUCS(OdSmartPtr<CVyDatabase> database, OdGeMatrix3d& matrix, OdDbObjectId& namedUcs,
                              OdDb::OrthographicView& view) = 0;
  // The shape of that name (letter case aside) in the drawing's shape-file styles: the style and
  // shape number of the last style in table order that has it; false (null, 0) when none has.
  virtual bool GetShapeDefinition(CVyString name, OdSmartPtr<CVyDatabase> database, OdDbObjectId* style,
                                  unsigned short* number) = 0;
  virtual bool IsShapeFile(const CVyString& fileName) = 0;
  // The names of every shape of the drawing's shape-file styles, style by style in table order.
  virtual bool GetAvailableShapes(OdSmartPtr<CVyDatabase> database, QList<QString>* names) = 0;
  // The LISP function the document's LISP engine is running; name unchanged without an engine.
  virtual void GetLISPFuncName(CVyDocument* document, QString& name) = 0;
  // Gives each paper layout that has no viewport one, zoomed to the drawing's extents.
  virtual void FixEmptyLayouts(OdArray<OdDbObjectId> layoutIds, CVyDatabase* database) = 0;
  // The file type and version of the save format SAVEFILTERINDEX names.
  virtual void GetDefaultSaveAsData(CVyFileData::FileType& type, OdDb::DwgVersion& version) = 0;

  // A colour picker over the main window; the caller owns it.
  virtual CVyDialog* CreateColorPicker(bool indexColorsOnly, bool hideByLayerByBlock) = 0;
  // The picker's current choice into color (see the implementation for the texts it knows).
  virtual void getColorPickerColor(CVyDialog* dialog, OdCmColor& color) = 0;
  virtual void setColorPickerColor(CVyDialog* dialog, OdCmColor color) = 0;
  // A dock frame's widget shows at the next start; nothing for any other widget.
  virtual void SetVisibleOnStartup(QWidget* widget) = 0;
  // The document window's layout tabs and the status bar's buttons follow the document.
  virtual void UpdateLayoutTabs(CVyDocument* document) = 0;
  // Moves the entities by matrix.
  virtual void TransformSelectionSetObjectArray(CVyDatabase* database, const OdArray<OdDbObjectId> ids,
                                                const OdGeMatrix3d& matrix) = 0;
  // The reference gets the attributes of the block's definitions it lacks; how many it got.
  virtual int PrehandleAttributeDefinitions(OdSmartPtr<OdDbBlockTableRecord> block,
                                            OdSmartPtr<OdDbBlockReference> reference) = 0;
  // The references of the blocks follow their blocks' attribute definitions.
  virtual void SynchronizeBlockAttributes(const OdArray<OdDbObjectId> blockIds) = 0;
  // Hatches from closed objects, from internal points and from boundary objects erased once
  // used; the pattern, angle (radians) and scale become the drawing's hatch settings. The hatch
  // returned is always a live object; created tells whether hatches were made.
  virtual OdSmartPtr<OdDbHatch> CreateHatchByEntities(CVyDocument* document, OdSmartPtr<OdDbBlockTableRecord> owner,
                                                      OdArray<OdDbObjectId> ids, const bool& dontAppend,
                                                      const QString& pattern, double angle, double scale,
                                                      bool* created) = 0;
  virtual OdSmartPtr<OdDbHatch> CreateHatchByInternalPoints(CVyDocument* document,
                                                            OdSmartPtr<OdDbBlockTableRecord> owner,
                                                            const QList<OdGePoint3d>& points, const bool& dontAppend,
                                                            const QString& pattern, double angle, double scale,
                                                            bool* created) = 0;
  virtual OdSmartPtr<OdDbHatch> CreateHatchByBoundary(CVyDocument* document, OdSmartPtr<OdDbBlockTableRecord> owner,
                                                      OdArray<OdDbObjectId> ids, const bool& dontAppend,
                                                      const QString& pattern, double angle, double scale,
                                                      bool* created) = 0;
  virtual bool isVLAPIPointBelongPoly(const OdGePoint2d& point, const OdGePoint2d* vertices, unsigned int count,
                                      const OdGeTol& tol) = 0;
  // The evaluation watchers of hatching on or off, or one object no longer watched.
  virtual void enableHatchWatcher() = 0;
  virtual void disableHatchWatcher() = 0;
  virtual void disableHatchWatcher(const OdDbObjectId& id) = 0;

  // The fillet, chamfer and viewport engines of the command base, their answers unchanged.
  virtual int filletEntities(CVyDocument* document, OdDbBlockTableRecord* owner, const OdArray<OdDbObjectId> ids,
                             const OdArray<OdGePoint3d> picks) = 0;
  virtual int chamferEntities(CVyDocument* document, OdDbBlockTableRecord* owner, const OdArray<OdDbObjectId> ids,
                              const OdArray<OdGePoint3d> picks) = 0;
  virtual int filletPolyline(CVyDocument* document, OdDbBlockTableRecord* owner, const OdDbObjectId& id) = 0;
  virtual int chamferPolyline(CVyDocument* document, OdDbBlockTableRecord* owner, const OdDbObjectId& id) = 0;
  virtual OdDbObjectId CreateViewportByEntity(OdDbDatabase* database, const OdDbObjectId& id) = 0;
  virtual OdDbObjectId CreateRectangularViewport(CVyDocument* document, int number, bool flag, OdGePoint3d& first,
                                                 OdGePoint3d& second) = 0;

  // PDF export parameters: made on first use and owned by the helper.
  virtual TD_PDF_2D_EXPORT::PDFExportParams* CreatePDFExportParams() = 0;
  virtual TD_PDF_2D_EXPORT::PDFExportParams* getPDFExportParams() = 0;
  virtual bool GetEnableFlagsParam(int mask) = 0;
  virtual void SetEnableLayersInPDFFile(bool enable, int mask) = 0;
  virtual void SetTrueTypeFontsType(int type) = 0;
  // The first true flag picks author, keywords, title or subject.
  virtual QString GetDocumentPropertiesValue(const bool& author, const bool& keywords, const bool& title,
                                             const bool& subject) = 0;
  virtual void SetDocumentPropertiesValue(const QString& value, const bool& author, const bool& keywords,
                                          const bool& title, const bool& subject) = 0;
  virtual double GetCustomBitmapResolution() = 0;
  virtual void SetCustomBitmapResolution(const unsigned short& dpi) = 0;
  virtual bool GetEnableSaveToPDFDocumentPropertiesData(CVyDatabase* database, bool fromDrawing) = 0;
  virtual void SetEnableSaveToPDFDocumentPropertiesData(const bool& enable, CVyDatabase* database,
                                                        bool toDrawing) = 0;

  virtual bool IsVisibleInMatrixToolbar(CVyUIToolbarItem* item) = 0;
  virtual void SetVisibleInMatrixToolbar(CVyUIToolbarItem* item, bool visible) = 0;

  // Help through the kernel's help service; the open calls answer true.
  virtual bool IsWebHelpEnabled() = 0;
  virtual bool openHelp(int topic, int mode) = 0;
  virtual bool openWebHelp(CVyString address) = 0;
  virtual bool openChmHelp(int topic, CVyString helpFile) = 0;
  virtual CVyString GetGlobalLanguage() = 0;
  virtual CVyString GetVendralineOnlineHelpLink() = 0;
  // Tell the editor's reactors, on the main thread, that a modeless operation starts or ended.
  virtual void WillStartModelessOperation() = 0;
  virtual void EndedModelessOperation() = 0;
  // Whether a solid modeller is there.
  virtual bool Load3DModeler() = 0;

  // New solids and surfaces, not added to the drawing; sources erased under DELOBJ only once the
  // operation has succeeded.
  virtual OdRxObjectPtrArray ExtrudeEntitiesByHeight(CVyDocument* document, CVyDatabase* database,
                                                     const OdArray<OdDbObjectId> ids, const double& height,
                                                     const double& taperAngle, const bool& surfaces,
                                                     bool& created) = 0;
  virtual OdRxObjectPtrArray ExtrudeEntitiesByPath(CVyDocument* document, CVyDatabase* database,
                                                   const OdArray<OdDbObjectId> ids, const OdDbObjectId& pathId,
                                                   const double& draftAngle, const double& surfaceMode,
                                                   bool& created) = 0;
  // Null when the input is refused or the loft fails.
  virtual OdSmartPtr<OdDbEntity> LoftEntities(CVyDocument* document, CVyDatabase* database,
                                              const OdArray<OdDbObjectId> crossSections,
                                              const OdArray<OdDbObjectId> guidesOrPath, const int& surfaceControl,
                                              const int& normalChoice, const bool& crossSectionsOnly,
                                              const double& draftStartAngle, const double& draftEndAngle,
                                              const double& draftStartMagnitude, const double& draftEndMagnitude,
                                              const bool& surface, const bool& path, bool& created) = 0;
  virtual OdRxObjectPtrArray RevolveEntities(CVyDocument* document, CVyDatabase* database,
                                             const OdArray<OdDbObjectId> ids, OdGePoint3d axisPoint,
                                             OdGeVector3d axisDir, const double& angle, const bool& surface) = 0;
  virtual OdRxObjectPtrArray SliceEntities(const OdArray<OdDbObjectId> solids, const OdDbObjectId& surfaceId,
                                           const OdGePlane& plane, const bool& bothHalves, OdGePoint3d sidePoint) = 0;
  virtual OdRxObjectPtrArray CrossSectionEntities(const OdArray<OdDbObjectId> solids, const OdGePlane& plane) = 0;
  virtual CVyString GetUniqueBlockName(CVyDatabase* database) = 0;
  // A flat projection of the entities as a new block of the document's drawing; its id, null
  // when nothing could be projected.
  virtual OdDbObjectId FlatShotEntities(OdSmartPtr<OdDbBlockTableRecord> block, OdSmartPtr<CVyDocument> document,
                                        OdArray<OdSmartPtr<OdDbEntity>>& entities) = 0;
  virtual OdSmartPtr<OdDbEntity> PolySolidEntities(CVyDocument* document, CVyDatabase* database,
                                                   OdDbBlockTableRecord* owner, OdSmartPtr<OdDbObject> path,
                                                   double width, double height, int justification) = 0;
  // The target receives the new lightweight polyline.
  virtual bool ConvertToPolyline(const OdDbCurve* curve, OdSmartPtr<OdDbObject>& target, bool keepWidths) = 0;
  virtual bool isEntitySmooth(OdSmartPtr<OdDbObject> object) = 0;
  virtual QString GetStringForUnitScalingFactorShort(OdDb::UnitsValue units) = 0;
  virtual bool IsDynBlockSupportEnabled() = 0;
  // The drawing tabs refresh their file names.
  virtual void UpdateFilenames() = 0;
  virtual void setSearchInCache(const bool& search) = 0;
  virtual bool IsSearchInCache() = 0;
  // The distance to offset the object by (0 for what cannot be offset).
  virtual double GetOffsetDistanceByObjectType(const OdDbObject* object, double distance) = 0;
  // Empties out, then offsets a curve into it: 0 done (also for what is not a curve), 3 (not
  // implemented yet) when the curve cannot be offset.
  virtual int computeOffset(OdSmartPtr<OdDbEntity> entity, double distance, int side, OdRxObjectPtrArray& out) = 0;
  // The signed distance of point from curve as seen along direction: 0 with distance set, a
  // result code otherwise.
  virtual int GetSignedDistance(const OdGePoint3d& point, const OdDbCurve* curve, const OdGeVector3d& direction,
                                double& distance) = 0;

  // A nested entity pick on the active document's input that also looks through the viewports
  // of a sheet: the first of points is the pick when there is one, else the user is asked with
  // prompt. filter is a developer-API filter list (null: none); flags are the pick's remove
  // flags. When the pick found nothing on the sheet, the set takes the entities of the first
  // viewport that found any (5100). The input engine's code otherwise; 5100 without a
  // document or input engine, -5001 for a set that is none of the render base's.
  virtual int DoPaperSpaceSelection(std::unique_ptr<CVySelectionSet>& set, CVyString& prompt,
                                    const qpx_resbufW* filter, OdArray<OdGePoint3d>& points,
                                    std::vector<CVyTracker*>* trackers, const int& flags) = 0;
};
