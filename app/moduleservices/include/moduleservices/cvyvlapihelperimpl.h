#pragma once

#include <memory>

#include <QString>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeVector3dArray.h"
#include "cvyvlapihelper.h"

class OdDbPolyline;
class QMimeData;

// One profile a solid operation works on: a normalised copy of a selected entity and the way
// back to where the entity is.
struct NormVLAPIEntity
{
  OdDbObjectId sourceId;     // null for a profile made from a face
  OdDbEntityPtr profile;     // never the source itself
  OdGeMatrix3d backTransform; // puts what is built from the profile where the source is
  bool flag = false;
};
using NormVLAPIEntityArray = OdArray<NormVLAPIEntity>;

// The program's automation helper (see CVyVLAPIHelper). Solid operations erase their sources
// (under DELOBJ) only after the whole operation has made what it returns.
class CVyVLAPIHelperImpl : public CVyVLAPIHelper
{
public:
  CVyVLAPIHelperImpl();
  ~CVyVLAPIHelperImpl() override;
  CVyVLAPIHelperImpl(const CVyVLAPIHelperImpl&) = delete;
  CVyVLAPIHelperImpl& operator=(const CVyVLAPIHelperImpl&) = delete;

  bool GetShapeDefinition(CVyString name, OdSmartPtr<CVyDatabase> database, OdDbObjectId* style,
                          unsigned short* number) override;
  bool IsShapeFile(const CVyString& fileName) override;
  bool GetAvailableShapes(OdSmartPtr<CVyDatabase> database, QList<QString>* names) override;
  CVyDialog* CreateColorPicker(bool indexColorsOnly, bool hideByLayerByBlock) override;
  void getColorPickerColor(CVyDialog* dialog, OdCmColor& color) override;
  void setColorPickerColor(CVyDialog* dialog, OdCmColor color) override;
  bool isVLAPIPointBelongPoly(const OdGePoint2d& point, const OdGePoint2d* vertices, unsigned int count,
                              const OdGeTol& tol) override;

  int filletEntities(CVyDocument* document, OdDbBlockTableRecord* owner, const OdArray<OdDbObjectId> ids,
                     const OdArray<OdGePoint3d> picks) override;
  int chamferEntities(CVyDocument* document, OdDbBlockTableRecord* owner, const OdArray<OdDbObjectId> ids,
                      const OdArray<OdGePoint3d> picks) override;
  int filletPolyline(CVyDocument* document, OdDbBlockTableRecord* owner, const OdDbObjectId& id) override;
  int chamferPolyline(CVyDocument* document, OdDbBlockTableRecord* owner, const OdDbObjectId& id) override;
  OdDbObjectId CreateViewportByEntity(OdDbDatabase* database, const OdDbObjectId& id) override;
  OdDbObjectId CreateRectangularViewport(CVyDocument* document, int number, bool flag, OdGePoint3d& first,
                                         OdGePoint3d& second) override;

  TD_PDF_2D_EXPORT::PDFExportParams* CreatePDFExportParams() override;
  TD_PDF_2D_EXPORT::PDFExportParams* getPDFExportParams() override;
  bool GetEnableFlagsParam(int mask) override;
  void SetEnableLayersInPDFFile(bool enable, int mask) override;
  void SetTrueTypeFontsType(int type) override;
  QString GetDocumentPropertiesValue(const bool& author, const bool& keywords, const bool& title,
                                     const bool& subject) override;
  void SetDocumentPropertiesValue(const QString& value, const bool& author, const bool& keywords, const bool& title,
                                  const bool& subject) override;
  double GetCustomBitmapResolution() override;
  void SetCustomBitmapResolution(const unsigned short& dpi) override;
  bool GetEnableSaveToPDFDocumentPropertiesData(CVyDatabase* database, bool fromDrawing) override;
  void SetEnableSaveToPDFDocumentPropertiesData(const bool& enable, CVyDatabase* database, bool toDrawing) override;

  bool IsVisibleInMatrixToolbar(CVyUIToolbarItem* item) override;
  void SetVisibleInMatrixToolbar(CVyUIToolbarItem* item, bool visible) override;

  bool IsWebHelpEnabled() override;
  bool openHelp(int topic, int mode) override;
  bool openWebHelp(CVyString address) override;
  bool openChmHelp(int topic, CVyString helpFile) override;
  CVyString GetGlobalLanguage() override;
  CVyString GetVendralineOnlineHelpLink() override;
  void WillStartModelessOperation() override;
  void EndedModelessOperation() override;
  bool Load3DModeler() override;
  // The online help's topic.
  bool openOnlineHelp(int topic) const;

  OdRxObjectPtrArray ExtrudeEntitiesByHeight(CVyDocument* document, CVyDatabase* database,
                                             const OdArray<OdDbObjectId> ids, const double& height,
                                             const double& taperAngle, const bool& surfaces, bool& created) override;
  OdRxObjectPtrArray ExtrudeEntitiesByPath(CVyDocument* document, CVyDatabase* database,
                                           const OdArray<OdDbObjectId> ids, const OdDbObjectId& pathId,
                                           const double& draftAngle, const double& surfaceMode,
                                           bool& created) override;
  OdSmartPtr<OdDbEntity> LoftEntities(CVyDocument* document, CVyDatabase* database,
                                      const OdArray<OdDbObjectId> crossSections,
                                      const OdArray<OdDbObjectId> guidesOrPath, const int& surfaceControl,
                                      const int& normalChoice, const bool& crossSectionsOnly,
                                      const double& draftStartAngle, const double& draftEndAngle,
                                      const double& draftStartMagnitude, const double& draftEndMagnitude,
                                      const bool& surface, const bool& path, bool& created) override;
  OdRxObjectPtrArray RevolveEntities(CVyDocument* document, CVyDatabase* database, const OdArray<OdDbObjectId> ids,
                                     OdGePoint3d axisPoint, OdGeVector3d axisDir, const double& angle,
                                     const bool& surface) override;
  OdRxObjectPtrArray SliceEntities(const OdArray<OdDbObjectId> solids, const OdDbObjectId& surfaceId,
                                   const OdGePlane& plane, const bool& bothHalves, OdGePoint3d sidePoint) override;
  OdRxObjectPtrArray CrossSectionEntities(const OdArray<OdDbObjectId> solids, const OdGePlane& plane) override;
  CVyString GetUniqueBlockName(CVyDatabase* database) override;
  OdSmartPtr<OdDbEntity> PolySolidEntities(CVyDocument* document, CVyDatabase* database, OdDbBlockTableRecord* owner,
                                           OdSmartPtr<OdDbObject> path, double width, double height,
                                           int justification) override;
  bool ConvertToPolyline(const OdDbCurve* curve, OdSmartPtr<OdDbObject>& target, bool keepWidths) override;
  bool isEntitySmooth(OdSmartPtr<OdDbObject> object) override;
  QString GetStringForUnitScalingFactorShort(OdDb::UnitsValue units) override;
  bool IsDynBlockSupportEnabled() override;
  void UpdateFilenames() override;
  void setSearchInCache(const bool& search) override;
  bool IsSearchInCache() override;
  int computeOffset(OdSmartPtr<OdDbEntity> entity, double distance, int side, OdRxObjectPtrArray& out) override;

  // The colour a picker's text stands for: "ByLayer" and "ByBlock" exactly, "r,g,b" (longer
  // than 3 characters with exactly two commas), or a colour index of at most 3 characters.
  // Any other text leaves color as it was.
  static void ColorFromPickerText(const QString& text, OdCmColor& color);

  // Profile checks of the solid operations.
  OdGeMatrix3d normalizeEntity(const OdSmartPtr<OdDbObject>& object);
  void CheckSelectedEntities(const OdRxObjectPtrArray& selection, const std::vector<bool>* flags,
                             const OdGePoint3d& point, const OdGeVector3d& vector, NormVLAPIEntityArray& closed,
                             NormVLAPIEntityArray& open, int& nonPlanar, int& unsupported, int& selfIntersecting);
  void Convert2dAnd3dPolyToPolyline(OdArray<OdDbEntityPtr>& entities);
  OdGeVector3dArray GetDerive(const OdSmartPtr<OdDbPolyline>& polyline, unsigned int segment, bool atEnd);
  bool CheckPolyLine(const OdSmartPtr<OdDbPolyline>& polyline);

  // UCS history, layouts, save formats, panels, entity sets, attributes, flat shots and offset
  // distances.
  bool SaveCurrentUCS(OdSmartPtr<CVyDatabase> database) override;
  bool GetPreviousUCS(OdSmartPtr<CVyDatabase> database, OdGeMatrix3d& matrix, OdDbObjectId& namedUcs,
                      OdDb::OrthographicView& view) override;
  void GetLISPFuncName(CVyDocument* document, QString& name) override;
  void FixEmptyLayouts(OdArray<OdDbObjectId> layoutIds, CVyDatabase* database) override;
  void GetDefaultSaveAsData(CVyFileData::FileType& type, OdDb::DwgVersion& version) override;
  void SetVisibleOnStartup(QWidget* widget) override;
  void UpdateLayoutTabs(CVyDocument* document) override;
  void TransformSelectionSetObjectArray(CVyDatabase* database, const OdArray<OdDbObjectId> ids,
                                        const OdGeMatrix3d& matrix) override;
  int PrehandleAttributeDefinitions(OdSmartPtr<OdDbBlockTableRecord> block,
                                    OdSmartPtr<OdDbBlockReference> reference) override;
  void SynchronizeBlockAttributes(const OdArray<OdDbObjectId> blockIds) override;
  OdDbObjectId FlatShotEntities(OdSmartPtr<OdDbBlockTableRecord> block, OdSmartPtr<CVyDocument> document,
                                OdArray<OdSmartPtr<OdDbEntity>>& entities) override;
  double GetOffsetDistanceByObjectType(const OdDbObject* object, double distance) override;
  int GetSignedDistance(const OdGePoint3d& point, const OdDbCurve* curve, const OdGeVector3d& direction,
                        double& distance) override;

private:
  TD_PDF_2D_EXPORT::PDFExportParams& pdf();

  std::unique_ptr<TD_PDF_2D_EXPORT::PDFExportParams> m_pPdfExportParams;
  bool m_searchInCache = false;
};

// The log of the drag-and-drop override: "drag-and-drop-<ms>.txt" in the user's documents
// folder, one file a run, a line a call.
class CVyVLAPIDragAndDropHelper
{
public:
  static void DropEvent(const QMimeData* data, int action);
  static bool AcceptDrop(const QMimeData* data);
};

// The program's one helper, installed (SetVyVLAPIHelper) while the drawing libraries run.
CVyVLAPIHelperImpl& VyProgramVLAPIHelper();
