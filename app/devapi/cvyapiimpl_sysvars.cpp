// System variables by name, the views and active viewport of a document's drawing window, the
// zoom to the drawing's extents, and the entry points that only report failure (compiled fonts,
// cursors).
#include <QCoreApplication>

#include "CmColor.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "DbSysVarDict.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvydisplaydevicebase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvysetvarvalidator.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyunitsformatter.h"
#include "cvyview.h"
#include "cvyviewimpl.h"
#include "devapi/cvyapiimpl.h"

namespace
{
// Looks the name up exactly as given and answers null for an unknown one, so names from callers go
// through keyOf first.
OdSysVarInfoPtr entryOf(const OdString& upperName)
{
  OdRxDictionaryPtr variables = odDbSysVarDictionary();
  return variables.isNull() ? OdSysVarInfoPtr() : OdSysVarInfo::cast(variables->getAt(upperName));
}

OdString upperOf(const wchar_t* name)
{
  OdString text(name ? name : L"");
  text.makeUpper();
  return text;
}

// The name the dictionary keeps the variable under: upper case, or as given for the SDK's own
// settings that keep mixed case (MtMode, ...).
OdString keyOf(const wchar_t* name)
{
  const OdString upper = upperOf(name);
  // The direct lookup settles most names without a walk. For "mtmode" it fails on "MTMODE", and
  // the walk below then finds the key "MtMode" by comparing without letter case. A name found
  // nowhere comes back in upper case, and the caller's own lookup fails on it.
  if (!entryOf(upper).isNull() || !name)
    return upper;
  OdRxDictionaryPtr variables = odDbSysVarDictionary();
  if (!variables.isNull())
    for (OdRxDictionaryIteratorPtr it = variables->newIterator(); !it->done(); it->next())
      if (it->getKey().iCompare(upper) == 0)
        return it->getKey();
  return upper;
}

// Null while there are no system services; the callers test for it.
CVyDocumentManager* documents()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

// The open document of that number; the own and the active document where the manager lists
// none.
CVyDocument* documentByNumber(short number, CVyDocument* own)
{
  // The manager's list is asked first, then the caller's own document, then the active one. Each
  // candidate must carry the number asked for, so no other document is ever put in its place.
  CVyDocumentManager* manager = documents();
  if (manager)
    for (CVyDocumentIteratorPtr it = manager->NewIterator(); it && !it->Done(); it->Step())
      if (CVyDocument* document = it->Document())
        if (document->GetVyNumber() == number)
          return document;
  if (own && own->GetVyNumber() == number)
    return own;
  CVyDocument* active = manager ? manager->GetActiveDocument() : nullptr;
  return active && active->GetVyNumber() == number ? active : nullptr;
}

// The document by number with a drawing, made the active one.
CVyDocument* activatedDocument(short number, CVyDocument* own)
{
  CVyDocument* document = documentByNumber(number, own);
  // The drawing is tested before the switch, so that a refused call leaves the active document as
  // it was.
  if (!document || !document->GetVyDatabase())
    return nullptr;
  CVyDocumentManager* manager = documents();
  if (manager && manager->GetActiveDocument() != document)
    manager->SetActiveDocument(document);
  return document;
}

// The view of the drawing window that shows that viewport number.
CVyView* viewOfWindow(CVyDocument* document, short viewport)
{
  // The window's own views are searched first. The document's active view serves when there is no
  // device or none of its views matches, and it too must carry the viewport number.
  if (CVyDisplayDeviceBase* device = document->GetVyDisplayDevice())
    for (int i = 0; i < device->NumViews(); ++i)
      if (CVyView* view = device->ViewAt(i))
        if (view->GetViewportNumber() == viewport)
          return view;
  CVyView* active = document->GetActiveVyView();
  return active && active->GetViewportNumber() == viewport ? active : nullptr;
}

// The name of the table record or dictionary entry (a table style, ...) an id refers to;
// empty for anything else.
OdString recordName(const OdDbObjectId& id)
{
  if (id.isNull())
    return OdString();
  try {
    OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject());
    // A symbol table record knows its own name. The name of a dictionary entry is held by the
    // dictionary, so it is asked for by id.
    return record.isNull() ? oddbEntryName(id) : record->getName();
  } catch (const OdError&) {
    return OdString();
  }
}
} // namespace

// Converts the value, finds the variable, refuses a read-only one, validates, brings the value to
// the stored type and writes it if it differs. A read-only variable answers QPX_T_NIL; an unknown
// name, a rejected value or an exception answers QPX_ERROR.
int CVyAPIImpl::qpx_setvarW(const wchar_t* name, const qpx_resbufW* value)
{
  ResetVCERRNO();
  OdResBufPtr given;
  const int converted = GetResBufDDW(value, given, 1);
  if (converted != QPX_OK)
    return converted;
  if (given.isNull())
    return QPX_ERROR;
  // The upper-case form serves the message and the test for an empty name; the key, which may be
  // in mixed case, serves the lookups.
  const OdString upper = upperOf(name), key = keyOf(name);
  OdSysVarInfoPtr entry = entryOf(key);
  if (entry.isNull() || upper.isEmpty())
    return QPX_ERROR;
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  OdResBufPtr current;
  try {
    current = db->getSysVar(key);
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  if (current.isNull())
    return QPX_ERROR;
  // A variable without a set function counts as read only. The user is told on the command line,
  // and the value stays as it is.
  if (!entry->m_setFn) {
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(QCoreApplication::translate("CVyAPIImpl", "%1 is read only.\n")
                                 .arg(QString::fromStdWString(upper.c_str()))));
    return QPX_T_NIL;
  }
  try {
    const CVySetVarValidator* validator = CVySetVarValidator::GetValidator();
    if (validator && !validator->IsValid(key, given.get(), db))
      return QPX_ERROR;
    if (entry->m_mapTypeFn) {
      // A colour given as a plain index is restated as its description text before the mapping
      // function sees it.
      if (current->restype() == OdResBuf::kRtColor && given->restype() == OdResBuf::kRtInt16) {
        OdCmColor colour;
        colour.setColorIndex(given->getInt16());
        given = OdResBuf::newRb(OdResBuf::kRtString);
        given->setString(colour.getDescription());
      }
      // The last argument gives the direction: 1 here, from the given form to the stored one, and
      // 0 in qpx_getvarW on the way out.
      entry->m_mapTypeFn(db, given.get(), 1);
    }
    // An equal value ends the call before StartUndo, so it adds no undo step. The test has to
    // follow the type mapping, since before it the two may differ in type alone.
    if (*given == *current)
      return QPX_OK;
    StartUndo();
    // A 3D point is given in the user system of the drawing this object works on.
    if (current->restype() == OdResBuf::kRt3dPoint && given->restype() == OdResBuf::kRt3dPoint)
      given->setPoint3d(CVyUnitsFormatter(db).PointFromUCS(given->getPoint3d()));
    db->setSysVar(key, given.get());
    return QPX_OK;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

int CVyAPIImpl::qpx_setvarA(const char* name, const qpx_resbufA* value)
{
  // Only the first node is the value: its successor is not passed on.
  qpx_resbufW* wide = value ? ConvertToW(value, 1) : nullptr;
  // A null value is passed on as null and judged by qpx_setvarW; a null result from a real value
  // means that the conversion failed.
  if (value && !wide)
    return QPX_NOMEM;
  const std::wstring wideName = VyWideFromNarrow(name);
  const int result = qpx_setvarW(wideName.c_str(), wide);
  qpx_relrbW(wide);
  return result;
}

// Builds the answer in a local node and copies it to the caller at the end, so a failed call
// leaves the caller's node untouched. A string in the result is a fresh copy that the caller has
// to free. The caller's next pointer is overwritten with null.
int CVyAPIImpl::qpx_getvarW(const wchar_t* name, qpx_resbufW* result)
{
  CVyDatabase* db = GetVyDatabase();
  if (!db || !result)
    return QPX_ERROR;
  const OdString key = keyOf(name);
  try {
    OdResBufPtr value = db->getSysVar(key);
    if (value.isNull())
      return QPX_ERROR;
    OdSysVarInfoPtr entry = entryOf(key);
    if (entry.isNull())
      return QPX_ERROR;
    if (entry->m_setFn && entry->m_mapTypeFn)
      entry->m_mapTypeFn(db, value.get(), 0);
    qpx_resbufW node;
    std::memset(&node, 0, sizeof(node));
    switch (value->restype()) {
    case OdResBuf::kRtDouble:
    case OdResBuf::kRtAngle:
    case OdResBuf::kRtOrient:
      node.type = QPX_T_REAL;
      node.value.real = value->getDouble();
      break;
    // A 2D point is filled up with a z of 0, so that all three coordinates are defined.
    case OdResBuf::kRtPoint: {
      node.type = QPX_T_POINT;
      const OdGePoint2d at = value->getPoint2d();
      node.value.point[0] = at.x;
      node.value.point[1] = at.y;
      node.value.point[2] = 0.0;
      break;
    }
    case OdResBuf::kRtInt16:
      node.type = QPX_T_SHORT;
      node.value.shortValue = value->getInt16();
      break;
    case OdResBuf::kRtString: {
      node.type = QPX_T_STRING;
      node.value.string = string_duplicateW(value->getString().c_str());
      if (!node.value.string)
        return QPX_ERROR;
      break;
    }
    // Points are handed out in the user coordinate system, the reverse of what qpx_setvarW does
    // when it stores one.
    case OdResBuf::kRt3dPoint: {
      node.type = QPX_T_POINT3D;
      const OdGePoint3d at = CVyUnitsFormatter(db).PointToUCS(value->getPoint3d());
      node.value.point[0] = at.x;
      node.value.point[1] = at.y;
      node.value.point[2] = at.z;
      break;
    }
    case OdResBuf::kRtInt32:
      node.type = QPX_T_LONG;
      node.value.longValue = value->getInt32();
      break;
    case OdResBuf::kRtColor: {
      // A colour held as its packed value (method and RGB).
      OdCmEntityColor colour;
      colour.setColor(static_cast<OdUInt32>(value->getInt32()));
      // The kind of colour decides the type of the answer. ByLayer reads as the short 256, ByBlock
      // as the short 0 and an indexed colour as its index, so index 1 gives 1. A true colour needs
      // its whole packed value and comes back as a long.
      if (colour.isByLayer()) {
        node.type = QPX_T_SHORT;
        node.value.shortValue = 256;
      } else if (colour.isByBlock()) {
        node.type = QPX_T_SHORT;
        node.value.shortValue = 0;
      } else if (colour.isByColor()) {
        node.type = QPX_T_LONG;
        node.value.longValue = static_cast<std::int32_t>(colour.color());
      } else if (colour.isByACI()) {
        node.type = QPX_T_SHORT;
        node.value.shortValue = colour.colorIndex();
      } else {
        return QPX_ERROR;
      }
      break;
    }
    // Small integers and flags have no node type of their own here and are widened to a short; a
    // flag reads as 1 or 0.
    case 280:
      node.type = QPX_T_SHORT;
      node.value.shortValue = static_cast<std::int16_t>(value->getInt8());
      break;
    case 290:
      node.type = QPX_T_SHORT;
      node.value.shortValue = value->getBool() ? 1 : 0;
      break;
    case 330:
    case OdResBuf::kRtEntName: {
      // An object reference reads as the name of the record it refers to.
      node.type = QPX_T_STRING;
      node.value.string = string_duplicateW(recordName(value->getObjectId(db)).c_str());
      if (!node.value.string)
        return QPX_ERROR;
      break;
    }
    default:
      return QPX_ERROR;
    }
    node.next = nullptr;
    *result = node;
    return QPX_OK;
  } catch (const OdError&) {
    return QPX_ERROR;
  }
}

// Reads through the wide form and converts the node. Unlike qpx_getvarW it keeps the caller's next
// pointer, so the result node may stand inside a list.
int CVyAPIImpl::qpx_getvarA(const char* name, qpx_resbufA* result)
{
  ResetVCERRNO();
  if (!result)
    return QPX_ERROR;
  qpx_resbufW wide;
  // Zeroing matters for a failed read: the type then is not QPX_T_STRING, and no stray pointer is
  // freed at the end.
  std::memset(&wide, 0, sizeof(wide));
  const std::wstring wideName = VyWideFromNarrow(name);
  const int code = qpx_getvarW(wideName.c_str(), &wide);
  // The node is converted whatever the answer was, as callers of the narrow form expect.
  qpx_resbufA* narrow = nullptr;
  if (ConvertToA(wide, &narrow) == QPX_OK && narrow) {
    narrow->next = result->next;
    *result = *narrow;
    // The node's contents, a string pointer included, now belong to the caller's node. Only the
    // shell is freed.
    narrow->next = nullptr;
    qpx_free(narrow);
  }
  if (wide.type == QPX_T_STRING)
    qpx_free(wide.value.string);
  return code;
}

// Sets the view of a given window without making its document active. The direction is reduced to
// unit length; one of nearly no length, or a height that is not above zero, is refused before
// anything is changed.
int CVyAPIImpl::qpx_set3dview(short document, short viewport, const double* direction, const double* second,
                              const double* target, double height)
{
  ResetVCERRNO();
  OdGePoint3d dir, up, at;
  if (CVyAPI::GetPoint3D(direction, dir) != QPX_OK || CVyAPI::GetPoint3D(second, up) != QPX_OK ||
      CVyAPI::GetPoint3D(target, at) != QPX_OK)
    return QPX_ERROR;
  OdGeVector3d towards = dir - OdGePoint3d::kOrigin;
  if (towards.length() <= 1e-10 || !(height > 0.0))
    return QPX_ERROR;
  towards /= towards.length();
  CVyDocument* owner = documentByNumber(document, m_document);
  if (!owner || !owner->GetVyDatabase())
    return QPX_ERROR;
  CVyView* view = viewOfWindow(owner, viewport);
  if (!view)
    return QPX_ERROR;
  // The up vector is the cross product of the second vector and the direction, so it is at right
  // angles to both. If the two are parallel, as (0,0,5) and (0,0,1) are, the product vanishes and
  // the view keeps its present up vector.
  const OdGeVector3d upVector = (up - OdGePoint3d::kOrigin).crossProduct(towards);
  try {
    view->setView(at, towards, upVector.length() > 1e-10 ? upVector : view->upVector());
    view->setFieldHeight(height);
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  return QPX_OK;
}

// Writes the view definition into its table record with qpx_tblmodW and then makes the viewport
// current. A viewport of -1 stops after the record. If making the viewport current fails, the
// record keeps its new values.
int CVyAPIImpl::qpx_setviewW(const qpx_resbufW* definition, int viewport)
{
  ResetVCERRNO();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  // Group 70 says whether the view belongs to paper space and may stand anywhere in the list; a
  // definition without it is refused.
  const qpx_resbufW* flags = definition;
  while (flags && flags->type != 70)
    flags = flags->next;
  if (!flags)
    return QPX_ERROR;
  const bool tileMode = db->getTILEMODE();
  const bool paperView = flags->value.shortValue == 1;
  // The view must fit the current space. With TILEMODE on, a paper space view is refused; with it
  // off, a model space view is.
  if (paperView == tileMode)
    return QPX_ERROR;
  // Viewports run from -1 to 3 in tiled model space. With TILEMODE off, 0 is the one value
  // accepted.
  if (viewport < -1 || viewport > 3 || (viewport != 0 && !tileMode))
    return QPX_ERROR;
  short number = -1, active = -1;
  const int found = qpx_getactvport(&number, &active);
  if (found != QPX_OK)
    return found;
  if (qpx_tblmodW(definition) != QPX_OK)
    return QPX_ERROR;
  if (viewport >= 0)
    return qpx_setactvport(number, static_cast<short>(viewport));
  return QPX_OK;
}

int CVyAPIImpl::qpx_setviewA(const qpx_resbufA* definition, int viewport)
{
  return VyApiOnWide(*this, definition, [&](qpx_resbufW* wide) { return qpx_setviewW(wide, viewport); });
}

// Both outputs are set to -1 first, so they are defined on failure too. The document number is
// filled in even when the document has no drawing.
int CVyAPIImpl::qpx_getactvport(short* document, short* viewport)
{
  ResetVCERRNO();
  if (document)
    *document = -1;
  if (viewport)
    *viewport = -1;
  if (!m_document)
    return QPX_ERROR;
  if (document)
    *document = m_document->GetVyNumber();
  CVyDatabase* db = GetVyDatabase();
  if (!db)
    return QPX_ERROR;
  try {
    if (viewport)
      *viewport = db->getCVPORT();
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  return QPX_OK;
}

int CVyAPIImpl::qpx_setactvport(short document, short viewport)
{
  ResetVCERRNO();
  CVyDocument* owner = activatedDocument(document, m_document);
  if (!owner)
    return QPX_ERROR;
  CVyDatabase* db = owner->GetVyDatabase();
  try {
    // In model space CVPORT is counted from 2, so viewport 0 is stored as 2 and viewport 3 as 5.
    // On a paper layout the number is stored as given.
    const bool model = db->getActiveLayoutBTRId() == db->getModelSpaceId();
    db->setCVPORT(static_cast<OdInt16>(model ? viewport + 2 : viewport));
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  return QPX_OK;
}

// Joins the extents of the active layout's entities and zooms the document's active view to them.
// The document is made active first, and stays so even if there turns out to be nothing to zoom
// to.
int CVyAPIImpl::qpx_zoomext(short document, short)
{
  ResetVCERRNO();
  CVyDocument* owner = activatedDocument(document, m_document);
  if (!owner)
    return QPX_ERROR;
  CVyView* view = owner->GetActiveVyView();
  if (!view)
    return QPX_ERROR;
  CVyDatabase* db = owner->GetVyDatabase();
  try {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
    if (space.isNull())
      return QPX_ERROR;
    OdGeExtents3d extents;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr entity = OdDbEntity::cast(it->objectId().openObject());
      OdGeExtents3d one;
      // Entities that report no valid extents are left out, so they cannot spoil the joined box.
      if (!entity.isNull() && entity->getGeomExtents(one) == eOk && one.isValidExtents())
        extents.addExt(one);
    }
    if (!extents.isValidExtents())
      return QPX_OK; // nothing to zoom to
    // A margin of 2% around the drawing.
    const OdGePoint3d centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2.0;
    // Half the box with the margin included: a drawing 100 wide gives 51 to each side of the
    // centre, 102 in all.
    const OdGeVector3d half = (extents.maxPoint() - extents.minPoint()) * (1.02 / 2.0);
    view->ZoomToBox(centre - half, centre + half);
    // The drawing keeps the view it was zoomed to, window or not.
    CVyDisplayDevice::StoreView(*view, db);
    CVyDisplayDevice::StoreDrawingExtents(db);
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  return QPX_OK;
}

// Clears the error number and reports failure whatever the names are.
int CVyAPIImpl::qpx_compfontW(const wchar_t*, const wchar_t*)
{
  ResetVCERRNO();
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_compfontA(const char* source, const char* target)
{
  const std::wstring from = VyWideFromNarrow(source), to = VyWideFromNarrow(target);
  return qpx_compfontW(from.c_str(), to.c_str());
}

// The cursor is not changed: the call answers that, though it makes the document active.
int CVyAPIImpl::qpx_setcursor(short document, int)
{
  ResetVCERRNO();
  activatedDocument(document, m_document);
  return QPX_ERROR;
}

// Reports failure and leaves the output untouched.
int CVyAPIImpl::qpx_getcursor(short, int*)
{
  ResetVCERRNO();
  return QPX_ERROR;
}
