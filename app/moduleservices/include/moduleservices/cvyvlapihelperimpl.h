/*
 * Declares the one helper object through which automation code picks colours, sets up PDF output,
 * builds solids, offsets curves and makes hatches. Solid operations sort the selection into
 * normalised profiles, build from those copies and carry the results back with a stored matrix.
 * The hatch calls share member state: settings are resolved first, boundaries become loops, and
 * the loops are then appended to the hatch. That state outlives the call and has no lock among the
 * members, so two hatch calls must not overlap. The loops hold bare pointers to edge curves, some
 * of them owned by the helper, so loops and edges have to be dropped together.
 */
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QString>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeVector3dArray.h"
#include "Ge/GeExtents2d.h"
#include "cvyengines.h"
#include "cvyvlapihelper.h"
#include "moduleservices/cvyvlapihatch.h"

// Used below through smart pointer references and plain pointers, so a declaration is enough; code
// that looks inside either class needs its full header.
class OdDbPolyline;
class QMimeData;

// One profile a solid operation works on: a normalised copy of a selected entity and the way
// back to where the entity is.
struct NormVLAPIEntity
{
  OdDbObjectId sourceId;     // null for a profile made from a face
  OdDbEntityPtr profile;     // never the source itself
  // For example, if the source lies at elevation 5 and its copy was laid at 0, this matrix adds
  // the 5 again. Results that skip it stay where the copy was.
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
  // Defined out of line, so that the unique_ptr members are destroyed where the types they hold
  // can be fully known.
  ~CVyVLAPIHelperImpl() override;
  // A copy could not share the unique_ptr members, and its loops would still point at edge curves
  // owned by the first helper.
  CVyVLAPIHelperImpl(const CVyVLAPIHelperImpl&) = delete;
  CVyVLAPIHelperImpl& operator=(const CVyVLAPIHelperImpl&) = delete;

  bool GetShapeDefinition(CVyString name, OdSmartPtr<CVyDatabase> database, OdDbObjectId* style,
                          unsigned short* number) override;
  bool IsShapeFile(const CVyString& fileName) override;
  bool GetAvailableShapes(OdSmartPtr<CVyDatabase> database, QList<QString>* names) override;
  CVyDialog* CreateColorPicker(bool indexColorsOnly, bool hideByLayerByBlock) override;
  // Give color a meaningful value beforehand: where the picker's text goes through
  // ColorFromPickerText, unreadable text leaves it unchanged.
  void getColorPickerColor(CVyDialog* dialog, OdCmColor& color) override;
  void setColorPickerColor(CVyDialog* dialog, OdCmColor color) override;
  // The bare pointer carries no length, so vertices must hold at least count points.
  bool isVLAPIPointBelongPoly(const OdGePoint2d& point, const OdGePoint2d* vertices, unsigned int count,
                              const OdGeTol& tol) override;

  // The arrays come by value, but an OdArray shares its buffer until one side writes to it, so the
  // copy is cheap and the caller's array stays as it was.
  int filletEntities(CVyDocument* document, OdDbBlockTableRecord* owner, const OdArray<OdDbObjectId> ids,
                     const OdArray<OdGePoint3d> picks) override;
  int chamferEntities(CVyDocument* document, OdDbBlockTableRecord* owner, const OdArray<OdDbObjectId> ids,
                      const OdArray<OdGePoint3d> picks) override;
  int filletPolyline(CVyDocument* document, OdDbBlockTableRecord* owner, const OdDbObjectId& id) override;
  int chamferPolyline(CVyDocument* document, OdDbBlockTableRecord* owner, const OdDbObjectId& id) override;
  OdDbObjectId CreateViewportByEntity(OdDbDatabase* database, const OdDbObjectId& id) override;
  // Both corners are non-const references; pass copies if the picked points are needed unchanged
  // afterwards.
  OdDbObjectId CreateRectangularViewport(CVyDocument* document, int number, bool flag, OdGePoint3d& first,
                                         OdGePoint3d& second) override;

  TD_PDF_2D_EXPORT::PDFExportParams* CreatePDFExportParams() override;
  TD_PDF_2D_EXPORT::PDFExportParams* getPDFExportParams() override;
  bool GetEnableFlagsParam(int mask) override;
  void SetEnableLayersInPDFFile(bool enable, int mask) override;
  void SetTrueTypeFontsType(int type) override;
  // The four flags select by position, so false, false, true, false asks for the title. Swapped
  // flags still compile, and the setter below takes the same order after its value.
  QString GetDocumentPropertiesValue(const bool& author, const bool& keywords, const bool& title,
                                     const bool& subject) override;
  void SetDocumentPropertiesValue(const QString& value, const bool& author, const bool& keywords, const bool& title,
                                  const bool& subject) override;
  double GetCustomBitmapResolution() override;
  // Narrower than the double its getter returns: an argument of 72.5 arrives as 72, and nothing
  // above 65535 fits.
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
  // Pairs with EndedModelessOperation. No handle ties the two together, so a caller has to make
  // the closing call on its error paths as well.
  void WillStartModelessOperation() override;
  void EndedModelessOperation() override;
  bool Load3DModeler() override;
  // The online help's topic.
  bool openOnlineHelp(int topic) const;

  OdRxObjectPtrArray ExtrudeEntitiesByHeight(CVyDocument* document, CVyDatabase* database,
                                             const OdArray<OdDbObjectId> ids, const double& height,
                                             const double& taperAngle, const bool& surfaces, bool& created) override;
  // surfaceMode is a double, whereas the extrusion by height takes a bool in its place; a bool
  // passed here compiles silently as 0.0 or 1.0.
  OdRxObjectPtrArray ExtrudeEntitiesByPath(CVyDocument* document, CVyDatabase* database,
                                           const OdArray<OdDbObjectId> ids, const OdDbObjectId& pathId,
                                           const double& draftAngle, const double& surfaceMode,
                                           bool& created) override;
  // guidesOrPath serves two purposes: path tells whether the array holds the path curve or guide
  // curves, so the two must be set in step.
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
  // sidePoint picks the half to keep: with the plane z = 0, a point at z = 5 stands for the upper
  // one. With bothHalves there is nothing to pick.
  OdRxObjectPtrArray SliceEntities(const OdArray<OdDbObjectId> solids, const OdDbObjectId& surfaceId,
                                   const OdGePlane& plane, const bool& bothHalves, OdGePoint3d sidePoint) override;
  OdRxObjectPtrArray CrossSectionEntities(const OdArray<OdDbObjectId> solids, const OdGePlane& plane) override;
  // The signature reserves nothing, so add the block under this name before asking for another.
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
  // Sorts the selection into closed and open profiles and counts the rest by the reason they were
  // refused. The lists and counters are references, so start them empty and at zero to get figures
  // for this selection alone.
  void CheckSelectedEntities(const OdRxObjectPtrArray& selection, const std::vector<bool>* flags,
                             const OdGePoint3d& point, const OdGeVector3d& vector, NormVLAPIEntityArray& closed,
                             NormVLAPIEntityArray& open, int& nonPlanar, int& unsupported, int& selfIntersecting);
  // Works on the array in place. GetDerive and CheckPolyLine accept just OdDbPolyline, so older 2D
  // and 3D polylines have to pass through here before them.
  void Convert2dAnd3dPolyToPolyline(OdArray<OdDbEntityPtr>& entities);
  // Segments count from 0: with four vertices an open polyline has segments 0 to 2, a closed one 0
  // to 3. The index is unsigned, so -1 turns into a huge number.
  OdGeVector3dArray GetDerive(const OdSmartPtr<OdDbPolyline>& polyline, unsigned int segment, bool atEnd);
  bool CheckPolyLine(const OdSmartPtr<OdDbPolyline>& polyline);

  // UCS history, layouts, save formats, panels, entity sets, attributes, flat shots and offset
  // distances.
  bool SaveCurrentUCS(OdSmartPtr<CVyDatabase> database) override;
  // The counterpart of SaveCurrentUCS. Check the result before using the three outputs, since
  // without an earlier save there is no previous system to return.
  bool GetPreviousUCS(OdSmartPtr<CVyDatabase> database, OdGeMatrix3d& matrix, OdDbObjectId& namedUcs,
                      OdDb::OrthographicView& view) override;
  void GetLISPFuncName(CVyDocument* document, QString& name) override;
  void FixEmptyLayouts(OdArray<OdDbObjectId> layoutIds, CVyDatabase* database) override;
  // The two outputs form one answer; combining the type with a version from elsewhere describes a
  // different format.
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
  // The side is carried by the sign of distance: points 3 units away on opposite sides give 3 and
  // -3. Take the absolute value where just the length matters.
  int GetSignedDistance(const OdGePoint3d& point, const OdDbCurve* curve, const OdGeVector3d& direction,
                        double& distance) override;
  // set is a reference to the owning pointer, so the call may replace the selection; don't keep a
  // bare pointer to the former set across it.
  int DoPaperSpaceSelection(std::unique_ptr<CVySelectionSet>& set, CVyString& prompt, const qpx_resbufW* filter,
                            OdArray<OdGePoint3d>& points, std::vector<CVyTracker*>* trackers,
                            const int& flags) override;

private:
  // Returns a reference although the holder below can be empty, so the object has to exist by the
  // time this returns.
  TD_PDF_2D_EXPORT::PDFExportParams& pdf();

  // The PDF setters above take no parameters object, so what they change stays here and carries
  // over to the next export.
  std::unique_ptr<TD_PDF_2D_EXPORT::PDFExportParams> m_pPdfExportParams;
  // One flag for the whole helper, not one per document: a caller that switches it for a single
  // task should restore it.
  bool m_searchInCache = false;

  // Hatches: patterns and settings, boundary detection, creation from loops and their appending
public:
  // With dontAppend the hatch is not put into owner, and the returned smart pointer is then what
  // keeps it alive.
  OdSmartPtr<OdDbHatch> CreateHatchByEntities(CVyDocument* document, OdSmartPtr<OdDbBlockTableRecord> owner,
                                              OdArray<OdDbObjectId> ids, const bool& dontAppend,
                                              const QString& pattern, double angle, double scale,
                                              bool* created) override;
  // Two points inside the same circle trace the same boundary; calculateBoundaries refuses the
  // second as a duplicate.
  OdSmartPtr<OdDbHatch> CreateHatchByInternalPoints(CVyDocument* document, OdSmartPtr<OdDbBlockTableRecord> owner,
                                                    const QList<OdGePoint3d>& points, const bool& dontAppend,
                                                    const QString& pattern, double angle, double scale,
                                                    bool* created) override;
  // Has the same parameters as CreateHatchByEntities, so the compiler can't catch a mix-up;
  // inside, HatchInput keeps the two apart.
  OdSmartPtr<OdDbHatch> CreateHatchByBoundary(CVyDocument* document, OdSmartPtr<OdDbBlockTableRecord> owner,
                                              OdArray<OdDbObjectId> ids, const bool& dontAppend,
                                              const QString& pattern, double angle, double scale,
                                              bool* created) override;
  void enableHatchWatcher() override;
  void disableHatchWatcher() override;
  void disableHatchWatcher(const OdDbObjectId& id) override;

  // Custom patterns of the .pat files of the support folders (acad and acadiso left out).
  QStringList LoadCustomHatchPatterns(OdDb::MeasurementValue measurement);
  // Resolves the name (predefined first, then custom) into the settings and the drawing's HPNAME,
  // HPSCALE and HPANG; false, with nothing stored, when no pattern has the name.
  bool setHatchPatternSettings(OdSmartPtr<CVyDatabase> database, QString name, double angle, double scale);
  static bool isSolidFill(OdDbHatch::HatchObjectType type, const CVyString& name);
  // Takes no pattern argument: it relies on m_hatchSettings, so setHatchPatternSettings must have
  // succeeded first, or the hatch gets whatever the settings held before.
  void ApplyHatchPattern(OdSmartPtr<CVyDocument> document, OdSmartPtr<OdDbHatch> hatch);

  // Traces the boundary around point; false (with its message) for none or a duplicate one.
  bool calculateBoundaries(CVyDocument* document, const OdGePoint3d& point, const OdArray<OdDbObjectId>& boundarySet,
                           const OdGeMatrix3d& planeToWorld, bool detectIslands,
                           std::map<int, CVyBoundaryData>& boundaries, std::vector<VLAPI_HatchLoop>& loops);
  // Adds to both containers. Inserting into the map leaves references to its entries valid, but
  // growing the vector can invalidate references to loops.
  void createPolylines(CVyDocument* document, const OdGePoint2d& seed, const CVyBoundaryData& data,
                       std::map<int, CVyBoundaryData>& boundaries, std::vector<VLAPI_HatchLoop>& loops);
  static OdGeExtents2d calculateExtents(const OdArray<OdGeCurve2d*>& curves);
  // Bulges pair with points by index and widen the box beyond the points. From (0,0) to (2,0) a
  // bulge of 1 is a half circle of radius 1 reaching down to y = -1, though both points have y =
  // 0.
  static OdGeExtents2d calculateExtents(const OdArray<OdGePoint2d>& points, const OdArray<double>& bulges);

  // Returns a bool, while AppendLoops returns 0 for success; passing that code straight through
  // would reverse its meaning.
  bool createHatch(OdSmartPtr<OdDbBlockTableRecord> owner, OdSmartPtr<CVyDocument> document,
                   const OdGeVector3d& normal, OdSmartPtr<OdDbHatch> hatch);
  // Copying the loops copies their edge pointers, not the curves, so the returned loops depend on
  // the same curves as the ones passed in.
  std::vector<VLAPI_HatchLoop> createValidLoops(std::vector<VLAPI_HatchLoop> loops, bool solid);
  // Four lines closing a square pass by themselves; a single open line needs other edges to bound
  // an area.
  static bool validLoopOnItsOwn(const OdArray<OdGeCurve2d*>& edges);
  // 0 when the loops were appended, 5 (the hatch erased) for none.
  int AppendLoops(OdSmartPtr<OdDbBlockTableRecord> owner, OdSmartPtr<CVyDocument> document,
                  OdSmartPtr<OdDbHatch> hatch, std::vector<VLAPI_HatchLoop> loops);
  // Loop types are bit values, so extraType can be combined with the loop's own: 1 (external) with
  // 16 (outermost) makes 17.
  void AppendLoop(OdSmartPtr<OdDbBlockTableRecord> owner, OdSmartPtr<CVyDocument> document,
                  OdSmartPtr<OdDbHatch> hatch, VLAPI_HatchLoop& loop, int extraType);

  // A writable reference to the live settings: a change made here affects hatch work that follows.
  VLAPI_HatchCommandSettings& hatchSettings() { return m_hatchSettings; }
  // Valid until the next hatch call, which releases the helper's own edge curves; pointers copied
  // out of the loops dangle after that.
  const std::vector<VLAPI_HatchLoop>& hatchLoops() const { return m_hatchLoops; }
  const std::map<int, CVyBoundaryData>& boundaryData() const { return m_boundaryData; }
  // Some of these ids may name erased objects, as temporary boundaries go unless
  // keepBoundaryObjects is set.
  const OdArray<OdDbObjectId>& temporaryBoundaryIds() const { return m_temporaryBoundaryIds; }

protected:
  // The support folders of the current profile, each with one trailing separator.
  virtual QStringList hatchSupportFolders() const;

private:
  enum class HatchInput
  {
    Entities,
    InternalPoints,
    Boundary
  };
  // The common route of the three public calls. It takes both ids and points, and input tells
  // which of them matters.
  OdSmartPtr<OdDbHatch> createHatchFrom(HatchInput input, CVyDocument* document,
                                        OdSmartPtr<OdDbBlockTableRecord> owner, const OdArray<OdDbObjectId>& ids,
                                        const QList<OdGePoint3d>& points, bool dontAppend, const QString& pattern,
                                        double angle, double scale, bool* created);
  OdGeExtents3d loopExtents(const VLAPI_HatchLoop& loop, bool withEdges) const;

  std::vector<VLAPI_HatchLoop> m_hatchLoops;
  VLAPI_HatchCommandSettings m_hatchSettings;
  // Runs opposite to the planeToWorld matrix of calculateBoundaries. For a horizontal plane at
  // height 10 it takes the world point (3,4,10) to (3,4,0); swapping the two would put seeds at
  // the wrong height.
  OdGeMatrix3d m_worldToHatchPlane;
  // Keyed by the number a loop keeps in boundaryKey, where -1 means no entry; look keys up with
  // find, because operator[] would insert an empty boundary.
  std::map<int, CVyBoundaryData> m_boundaryData;
  bool m_dontAppendToBlock = false;
  OdArray<OdDbObjectId> m_temporaryBoundaryIds;
  // Edge curves the helper made for loops (outlines of objects taken apart), kept until the
  // next call.
  std::vector<std::unique_ptr<OdGeCurve2d>> m_hatchEdges;
};

// The log of the drag-and-drop override: "drag-and-drop-<ms>.txt" in the user's documents
// folder, one file a run, a line a call.
class CVyVLAPIDragAndDropHelper
{
public:
  // The data belongs to the drag and can vanish once it ends, so whatever is logged must be read
  // before returning.
  static void DropEvent(const QMimeData* data, int action);
  static bool AcceptDrop(const QMimeData* data);
};

// The program's one helper, installed (SetVyVLAPIHelper) while the drawing libraries run.
CVyVLAPIHelperImpl& VyProgramVLAPIHelper();
