#pragma once

#include "CmColor.h"
#include "DbEnums.h"
#include "DbObject.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdCodePage.h"
#include "OdDbDate.h"
#include "ResBuf.h"

class OdDbDatabaseImpl;
class OdDbDatabaseReactor;
class OdDbHostAppServices;
class OdDbAuditInfo;
class OdDbIdMapping;
class OdGeMatrix3d;
class OdDbLayout;
class OdStreamBuf;
class OdDbUndoController;

// Flags of the header variable table (DbHeaderVars.def).
enum OdDbHeaderVarFlags
{
  kHvSysVar = 1,
  kHvReadOnly = 2
};

// The variable's name of a header table row: a name that begins with a digit ("3DDWFPREC") is
// spelt there with a leading underscore.
inline const OdChar* oddbHeaderVarName(const OdChar* row) { return row[0] == L'_' ? row + 1 : row; }

// A drawing: its objects by handle, the symbol tables, dictionaries and layouts, the header
// variables and the undo history. Every drawing is created through the host services'
// createDatabase, as the class that databaseClass() names.
//
// Undo: startUndoRecord() opens a group; changes made afterwards are recorded until the next
// group starts (undoFiler() is null while no group is open or recording is disabled). undo()
// replays the newest group backwards and keeps what the replay writes as the redo group; redo()
// does the reverse. Finished groups go to the host's undo controller. Adding to or taking from a
// block, a symbol table or a dictionary records just that entry, not the container.
class ODSDK_EXPORT OdDbDatabase : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbDatabase);

public:
  OdDbDatabase();
  ~OdDbDatabase() override;

  void addRef() override;
  void release() override;
  long numRefs() const override;

  // Host and set-up. initialize() fills an empty drawing with the standard tables, layouts and
  // header values of the measurement system (host services' createDatabase calls it).
  OdDbHostAppServices* appServices() const;
  void setAppServices(OdDbHostAppServices* pServices);
  void initialize(OdDb::MeasurementValue measurement = OdDb::kEnglish);
  virtual OdString getFilename() const;
  void setFilename(const OdString& fileName);
  bool isDatabaseLoading() const;
  int multiThreadedMode() const;
  void setMultiThreadedMode(int mode);

  // Objects.
  // Adds a new object to the drawing under a fresh handle (or the given one when it is free).
  OdDbObjectId addOdDbObject(OdDbObject* pObject, OdDbObjectId ownerId = OdDbObjectId::kNull,
                             const OdDbHandle& handle = OdDbHandle());
  // The id of a handle; null when the drawing has none (createIfNotFound makes an empty id).
  OdDbObjectId getOdDbObjectId(const OdDbHandle& handle, bool createIfNotFound = false);
  OdDbHandle handseed() const;

  // Tables and dictionaries.
  OdDbObjectId getBlockTableId() const;
  OdDbObjectId getLayerTableId() const;
  OdDbObjectId getLinetypeTableId() const;
  OdDbObjectId getTextStyleTableId() const;
  OdDbObjectId getDimStyleTableId() const;
  OdDbObjectId getViewTableId() const;
  OdDbObjectId getViewportTableId() const;
  OdDbObjectId getUCSTableId() const;
  OdDbObjectId getRegAppTableId() const;
  OdDbObjectId getNamedObjectsDictionaryId() const;
  OdDbObjectId getLayoutDictionaryId(bool createIfNotFound = false);
  OdDbObjectId getGroupDictionaryId(bool createIfNotFound = true);
  OdDbObjectId getPlotSettingsDictionaryId(bool createIfNotFound = true);
  OdDbObjectId getTableStyleDictionaryId(bool createIfNotFound = true);
  OdDbObjectId getScaleListDictionaryId(bool createIfNotFound = true);
  OdDbObjectId getMLStyleDictionaryId(bool createIfNotFound = true);
  // The dictionary of drawing variables (OdDbDictionaryVar entries).
  OdDbObjectId getVariableDictionaryId(bool createIfNotFound = true);

  OdDbObjectId getLayerZeroId() const;
  OdDbObjectId getLinetypeByLayerId() const;
  OdDbObjectId getLinetypeByBlockId() const;
  OdDbObjectId getLinetypeContinuousId() const;
  OdDbObjectId getTextStyleStandardId() const;
  OdDbObjectId getDimStyleStandardId() const;
  OdDbObjectId getRegAppAcadId() const;

  // Spaces and layouts.
  OdDbObjectId getModelSpaceId() const;
  // The block of the current paper layout, else of the last paper layout that was current.
  OdDbObjectId getPaperSpaceId() const;
  OdDbObjectId getActiveLayoutBTRId() const;
  OdDbObjectId currentLayoutId() const;
  // The current layout; with allowModel false the last paper layout when model space is current.
  OdDbObjectId findActiveLayout(bool allowModel) const;
  OdDbObjectId findLayoutNamed(const OdString& name) const;
  // Makes the layout current (eInvalidInput for an id that is not a layout of this drawing).
  void setCurrentLayout(const OdDbObjectId& layoutId);
  void setCurrentLayout(const OdString& name);
  void deleteLayout(const OdString& name);
  // The "*ACTIVE" viewport table record.
  OdDbObjectId activeViewportId() const;

  // Header variables by name through "ODDB_SYSVARDICT". An unknown name raises eUnknownSysVar,
  // a read-only one eNotApplicable; the entry's getter and setter errors pass unchanged.
  OdResBufPtr getSysVar(const OdString& name) const;
  void setSysVar(const OdString& name, const OdResBuf* pValue);

  // Typed header accessors (see DbHeaderVars.def). Setters notify the reactors and record undo.
#define ODDB_HEADER_VAR(name, type, imp, met, flags) \
  type get##name() const;                            \
  void set##name(type value);
#include "DbHeaderVars.def"

  bool getTILEMODE() const;
  // Switches between model space and the last paper layout.
  virtual void setTILEMODE(bool value);
  bool getUSRTIMER() const;
  virtual void setUSRTIMER(bool value);
  virtual OdDbDate getTDINDWG() const;
  void setTDINDWG(const OdDbDate& value);
  virtual OdDbDate getTDUSRTIMER() const;
  void setTDUSRTIMER(const OdDbDate& value);
  virtual OdGePoint2d getPLIMMIN() const;
  void setPLIMMIN(const OdGePoint2d& value);
  virtual OdGePoint2d getPLIMMAX() const;
  void setPLIMMAX(const OdGePoint2d& value);
  virtual OdString getMENUNAME() const;
  // The centre and height of the view model space keeps (its "*ACTIVE" viewport record, the
  // centre in world coordinates) while model space is current; the stored values otherwise.
  OdGePoint3d getVIEWCTR() const;
  void setVIEWCTR(OdGePoint3d value);
  double getVIEWSIZE() const;
  void setVIEWSIZE(double value);
  // The current annotation scale by name; with a scale list, one of the list (eInvalidInput else).
  OdString getCANNOSCALE() const;
  void setCANNOSCALE(OdString value);
  // The old combined DIMFIT value from DIMATFIT and DIMTMOVE.
  int dimfit() const;
  void setDimfit(int value);
  // CANNOSCALE as a number (paper units per drawing unit).
  double getCANNOSCALEVALUE() const;

  // Undo.
  void startUndoRecord();
  OdDbDwgFiler* undoFiler();
  bool isUndoBlockStarted() const;
  void disableUndoRecording(bool disable);
  bool isUndoRecordingDisabled() const;
  // While blocked, startUndoRecord() adds to the open group instead of opening a new one.
  void blockUndoRecording(bool begin);
  // Whether the open group holds nothing yet (also when no group is open).
  bool isUndoGroupEmpty() const;
  bool hasUndo() const;
  bool hasRedo() const;
  // Virtual so that a program's database can report on the whole step it replays.
  virtual void undo();
  virtual void redo();
  void clearUndo();
  OdDbUndoController* undoController() const;
  // Header records (class tag desc(), a 16-bit id below 4096, the old value) are read here;
  // other classes go to the base.
  void applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass) override;

  // Reactors: a plain pointer list, in order of registration.
  void addReactor(OdDbDatabaseReactor* pReactor);
  void removeReactor(OdDbDatabaseReactor* pReactor);

  // The whole drawing in the SDK's own binary form: header, objects with their handles. Reading
  // replaces what the drawing held.
  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  // Files. Only DXF is available (its filer plugs in with oddbSetDxfIo); kDwg fails with a
  // message that names DXF.
  void writeFile(OdStreamBuf* pStream, OdDb::SaveType type, OdDb::DwgVersion version,
                 bool saveThumbnailImage = false, int dxfPrecision = 16);
  void readFile(OdStreamBuf* pStream, bool partialLoad = false);
  OdDb::DwgVersion originalFileVersion() const;
  void setOriginalFileVersion(OdDb::DwgVersion version);
  void closeInput();

  // Copies within a drawing: the objects (all of this drawing) and what they own go to the owner,
  // references among the copies point to the copies, others stay. With an owner of another
  // drawing this works as wblockCloneObjects with kDrcIgnore. deferXlation leaves the references
  // untranslated for a later call on the same mapping.
  void deepCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId, OdDbIdMapping& idMap,
                        bool deferXlation = false);
  // Copies into another drawing (the owner's, this one): the symbol table records the objects
  // need come along; a record whose name the destination has already is kept (kDrcIgnore) or
  // takes the source's fields (kDrcReplace). References to objects not copied become null.
  void wblockCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId,
                          OdDbIdMapping& idMap, int duplicateRecordCloning, bool deferXlation = false);
  // New drawings: the whole of this one, one block's entities as model space, or the given model
  // space entities moved so that basePoint becomes the origin. Objects of classes the drawing
  // does not know (kept as raw groups) refuse with eNotAllowedForThisProxy.
  OdSmartPtr<OdDbDatabase> wblock();
  OdSmartPtr<OdDbDatabase> wblock(const OdDbObjectId& blockId);
  OdSmartPtr<OdDbDatabase> wblock(const OdDbObjectIdArray& outObjIds, const OdGePoint3d& basePoint);
  // The source's model space becomes a new block of this drawing named blockName ("*U" and other
  // anonymous names get a fresh "*U" name); its records come along. Returns the block's id.
  OdDbObjectId insert(const OdString& blockName, OdDbDatabase* pSource, bool preserveSourceDatabase = true);
  // The source's model space entities are copied into this model space through the matrix.
  void insert(const OdGeMatrix3d& xform, OdDbDatabase* pSource, bool preserveSourceDatabase = true);
  // Keeps in ids only the objects nothing else in the drawing refers to.
  void purge(OdDbObjectIdArray& objectIds) const;

  // Transactions nest; aborting one takes back every change made in it, ending one keeps them (and
  // they go to the open undo group, if any).
  void startTransaction();
  void endTransaction();
  void abortTransaction();
  int numActiveTransactions() const;

  // Checks every object (OdDbObject::audit); with fixErrors set, faults are repaired.
  void auditDatabase(OdDbAuditInfo* pAuditInfo);

  // The drawing has changes since it was created, read or last saved.
  bool isModified() const;
  void setModified(bool modified);

  OdDbDatabaseImpl* impl() const { return m_pDbImpl; }

private:
  friend class OdDbDatabaseImpl;
  OdDbDatabaseImpl* m_pDbImpl;
};

using OdDbDatabasePtr = OdSmartPtr<OdDbDatabase>;

// Raw header writers: no notification, no undo.
ODSDK_EXPORT void odDbSetDWGCODEPAGE(OdDbDatabase& db, OdCodePageId value);
ODSDK_EXPORT void odDbSetTDUCREATE(OdDbDatabase& db, const OdDbDate& value);
ODSDK_EXPORT void odDbSetTDUUPDATE(OdDbDatabase& db, const OdDbDate& value);
ODSDK_EXPORT void odDbSetTDINDWG(OdDbDatabase& db, const OdDbDate& value);
ODSDK_EXPORT void odDbSetTDUSRTIMER(OdDbDatabase& db, const OdDbDate& value);
ODSDK_EXPORT void odDbSetPSTYLEMODE(OdDbDatabase& db, bool value);
ODSDK_EXPORT void odDbSetPUCSORG(OdDbDatabase& db, const OdGePoint3d& value);
ODSDK_EXPORT void odDbSetPUCSXDIR(OdDbDatabase& db, const OdGeVector3d& value);
ODSDK_EXPORT void odDbSetPUCSYDIR(OdDbDatabase& db, const OdGeVector3d& value);
ODSDK_EXPORT void odDbSetUCSORG(OdDbDatabase& db, const OdGePoint3d& value);
ODSDK_EXPORT void odDbSetUCSXDIR(OdDbDatabase& db, const OdGeVector3d& value);
ODSDK_EXPORT void odDbSetUCSYDIR(OdDbDatabase& db, const OdGeVector3d& value);

// The DXF reader and writer register here (the SDK has no file format of its own).
struct OdDbDxfIo
{
  void (*read)(OdDbDatabase* pDb, OdStreamBuf* pStream) = nullptr;
  void (*write)(const OdDbDatabase* pDb, OdStreamBuf* pStream, OdDb::DwgVersion version,
                int precision) = nullptr;
  // Reads what a damaged file still holds (see oddbRecoverDxf).
  void (*recover)(OdDbDatabase* pDb, OdStreamBuf* pStream) = nullptr;
  void (*writeBinary)(const OdDbDatabase* pDb, OdStreamBuf* pStream, OdDb::DwgVersion version) = nullptr;
};
ODSDK_EXPORT void oddbSetDxfIo(const OdDbDxfIo& io);
ODSDK_EXPORT OdDbDxfIo oddbDxfIo();
