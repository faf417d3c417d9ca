// DXF filing of the database core's objects: the common object groups, entities, symbol table
// records, dictionaries, layouts, xrecords and the objects kept as raw groups.

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "../db/DbImpl.h"
#include "DbArc.h"
#include "DbProxyEntity.h"
#include "DbAttribute.h"
#include "DbAttributeDefinition.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbDictionaryVar.h"
#include "DbDimStyleTableRecord.h"
#include "DbGroup.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbLinetypeTable.h"
#include "DbLinetypeTableRecord.h"
#include "DbPoint.h"
#include "DbPolyline.h"
#include "DbRawDxfObject.h"
#include "DbRegAppTableRecord.h"
#include "DbSortentsTable.h"
#include "DbText.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "DbUCSTableRecord.h"
#include "DbViewTableRecord.h"
#include "DbViewportTableRecord.h"
#include "DbXrecord.h"
#include "DxfCode.h"
#include "DxfFileFiler.h"
#include "DxfOcs.h"
#include "RxInit.h"

ODRX_DXF_DEFINE_MEMBERS(OdDbRawDxfObject, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "", "")
ODRX_DXF_DEFINE_MEMBERS(OdDbRawDxfEntity, OdDbEntity, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "", "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbRawDxfObject, 3);
ODRX_REGISTER_BUILTIN_CLASS(OdDbRawDxfEntity, 3);

namespace
{
const OdGeVector3d kZAxis(0.0, 0.0, 1.0);

bool isR12(OdDbDxfFiler* f) { return f->dwgVersion() <= OdDb::kDHL_1009; }

// A line weight of a file: one of the weights, or ByLayer for a value that is none.
OdDb::LineWeight lineWeightOf(OdInt16 value)
{
  return oddxf::isLineWeight(value) ? static_cast<OdDb::LineWeight>(value) : OdDb::kLnWtByLayer;
}

// Asked several times per object read: the reader's own filer is told by its exact class first.
oddxf::InFiler* fileIn(OdDbDxfFiler* f)
{
  if (f && typeid(*f) == typeid(oddxf::InFiler))
    return static_cast<oddxf::InFiler*>(f);
  return dynamic_cast<oddxf::InFiler*>(f);
}

// The line weight group read: a value that is none of the weights would be written back as it
// came, and other readers refuse the file; it gives way to the fallback, and the reader says so.
OdDb::LineWeight readLineWeight(OdDbDxfFiler* f, OdDb::LineWeight fallback, const wchar_t* fallbackName)
{
  const OdInt16 value = f->rdInt16();
  if (oddxf::isLineWeight(value))
    return static_cast<OdDb::LineWeight>(value);
  if (oddxf::InFiler* in = fileIn(f))
    in->note(OdString(L"the lineweight ") + OdString(std::to_string(value)) +
             L" is none of the lineweights; " + fallbackName + L" is taken");
  return fallback;
}

// A subclass marker of the class's own (a literal): the reader's filer compares it as it stands,
// where every object read would make a string of it.
bool atMarker(OdDbDxfFiler* f, const OdChar* marker)
{
  if (oddxf::InFiler* in = fileIn(f))
    return in->atSubclassMarker(marker);
  return f->atSubclassData(marker);
}

// A record's name as the file means it. A file of a code page writes \U+XXXX for a character the
// page lacks: decoded. A Unicode file (2007 and later) needs no escapes, so one there is part of
// the name as its writer gave it, and the drawing's references use it so.
OdString readRecordName(OdDbDxfFiler* f, const OdString& given)
{
  return f->dwgVersion() >= OdDb::kDHL_1021 ? given : oddxf::decodeUnicodeEscapes(given);
}

// The id of a named record: through the reader while a file is read, else the drawing's table.
OdDbObjectId namedRecord(OdDbDxfFiler* f, oddxf::TableKind kind, const OdString& given)
{
  // A reference to a record is read as its name is.
  const OdString name = readRecordName(f, given);
  if (oddxf::InFiler* in = fileIn(f))
    if (in->context())
      return in->context()->recordId(kind, name);
  OdDbDatabase* db = f->database();
  if (!db || name.isEmpty())
    return OdDbObjectId();
  OdDbObjectId tableId = kind == oddxf::kLayerTable   ? db->getLayerTableId()
                         : kind == oddxf::kLtypeTable ? db->getLinetypeTableId()
                                                      : db->getTextStyleTableId();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
  return table ? table->getAt(name) : OdDbObjectId();
}

// The id of the record the current group names: the reader may know the value as it stands.
OdDbObjectId namedRecord(OdDbDxfFiler* f, oddxf::TableKind kind)
{
  OdDbObjectId id;
  if (oddxf::InFiler* in = fileIn(f))
    if (in->context() && in->context()->recordIdOfCurrent(kind, *in, id))
      return id;
  return namedRecord(f, kind, f->rdString());
}

OdString recordNameOf(OdDbDxfFiler* f, const OdDbObjectId& id)
{
  if (oddxf::OutFiler* out = dynamic_cast<oddxf::OutFiler*>(f))
    return out->recordName(id);
  OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(id.openObject());
  return rec ? rec->getName() : OdString();
}

// The text style a text names. One without (or naming none the drawing has) is written with the
// standard style's name as the drawing has it, in whatever letter case: that is the record the
// next read finds for it, so a second save writes what the first did.
OdString textStyleNameOf(OdDbDxfFiler* f, const OdDbObjectId& id)
{
  OdString name = recordNameOf(f, id);
  if (!name.isEmpty())
    return name;
  if (oddxf::OutFiler* out = dynamic_cast<oddxf::OutFiler*>(f))
    return out->standardStyleName();
  if (OdDbDatabase* db = f->database())
    if (OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(db->getTextStyleTableId().openObject()))
      name = recordNameOf(f, styles->getAt(L"Standard"));
  return name.isEmpty() ? OdString(L"Standard") : name;
}

// One group as a result buffer (points take their y and z groups with them).
OdResBufPtr readGroup(OdDbDxfFiler* f, int code)
{
  OdResBufPtr rb = OdResBuf::newRb(code);
  switch (OdDxfCode::_getType(code)) {
  case OdDxfCode::Point: {
    OdGePoint3d p;
    f->rdPoint3d(p);
    rb->setPoint3d(p);
    break;
  }
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    rb->setDouble(f->rdDouble());
    break;
  case OdDxfCode::Bool:
    rb->setBool(f->rdBool());
    break;
  case OdDxfCode::Integer8:
    rb->setInt8(f->rdInt8());
    break;
  case OdDxfCode::Integer16:
    rb->setInt16(f->rdInt16());
    break;
  case OdDxfCode::Integer32:
    rb->setInt32(f->rdInt32());
    break;
  case OdDxfCode::Integer64:
    rb->setInt64(f->rdInt64());
    break;
  case OdDxfCode::BinaryChunk: {
    // One group each: the chunks of extended data and xrecords are separate values.
    oddxf::InFiler* in = fileIn(f);
    OdBinaryData data;
    if (in) {
      std::string_view v = in->currentValue();
      while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
      while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
        v.remove_suffix(1);
      // Damaged data is not read as other bytes: recovery keeps its valid part and says so.
      if (oddxf::validHexPrefix(v) != v.size())
        in->failHere(L"binary data that is not an even count of hexadecimal digits");
      for (std::size_t i = 0; i < v.size(); i += 2) {
        unsigned b = 0;
        std::from_chars(v.data() + i, v.data() + i + 2, b, 16);
        data.append(static_cast<OdUInt8>(b));
      }
    } else {
      f->rdBinaryChunk(data);
    }
    rb->setBinaryChunk(data);
    break;
  }
  case OdDxfCode::Handle:
    rb->setHandle(f->rdHandle());
    break;
  case OdDxfCode::ObjectId:
  case OdDxfCode::SoftPointerId:
  case OdDxfCode::HardPointerId:
  case OdDxfCode::SoftOwnershipId:
  case OdDxfCode::HardOwnershipId:
    rb->setObjectId(f->rdObjectId());
    break;
  default:
    rb->setString(f->rdString());
    break;
  }
  return rb;
}

void writeGroup(OdDbDxfFiler* f, const OdResBuf* rb)
{
  const int code = rb->restype();
  switch (OdDxfCode::_getType(code)) {
  case OdDxfCode::Point:
    f->wrPoint3d(code, rb->getPoint3d());
    break;
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    f->wrDouble(code, rb->getDouble());
    break;
  case OdDxfCode::Bool:
  case OdDxfCode::Integer8:
  case OdDxfCode::Integer16:
  case OdDxfCode::Integer32:
  case OdDxfCode::Integer64:
    f->wrInt64(code, rb->getInt64());
    break;
  case OdDxfCode::BinaryChunk:
    f->wrBinaryChunk(code, rb->getBinaryChunk());
    break;
  case OdDxfCode::Handle:
    f->wrHandle(code, rb->getHandle());
    break;
  case OdDxfCode::ObjectId:
  case OdDxfCode::SoftPointerId:
  case OdDxfCode::HardPointerId:
  case OdDxfCode::SoftOwnershipId:
  case OdDxfCode::HardOwnershipId:
    f->wrObjectId(code, rb->getObjectId(f->database()));
    break;
  default:
    f->wrString(code, rb->getString());
    break;
  }
}

OdResBufPtr appendTo(OdResBufPtr& head, OdResBufPtr tail, const OdResBufPtr& rb)
{
  if (!head)
    head = rb;
  else
    tail->setNext(rb);
  return rb;
}

// The groups of an entity common to all entities, and the reading of their values.
struct EntityGroups
{
  static bool isCommon(int code)
  {
    switch (code) {
    case 6:
    case 8:
    case 48:
    case 60:
    case 62:
    case 67:
    case 370:
    case 420:
    case 430:
    case 440:
      return true;
    default:
      return false;
    }
  }
};

// Raw groups: everything up to the end of the object, verbatim, each value of its code's kind.
void readRaw(OdDbDxfFiler* f, OdDbRawDxfGroups& groups)
{
  groups.clear();
  oddxf::InFiler* in = fileIn(f);
  int pointY = 0; // the y group a point's x group asks for next
  bool inBraces = false;
  auto yExpected = [&]() {
    in->failHere(OdString(L"group ") + OdString(std::to_string(pointY)) + L" expected after group " +
                 OdString(std::to_string(pointY - 10)));
  };
  while (!f->atEOF()) {
    const int code = f->nextItem();
    if (in) {
      std::string value = in->currentRawText();
      if (!in->keepable(code, value))
        continue;
      groups.emplace_back(code, std::move(value));
      if (!oddxf::checkRawValue(code, groups.back().second))
        in->failHere(OdString(L"the value \"") + OdString(groups.back().second.substr(0, 40)) +
                     L"\" of group " + OdString(std::to_string(code)) + L" is not of its kind");
      if (pointY && code != pointY)
        yExpected();
      pointY = OdDxfCode::_getType(code) == OdDxfCode::Point ? code + 10 : 0;
      if (code == 102) {
        // Application groups: "{NAME" up to "}", one at a time.
        const std::string& v = groups.back().second;
        const bool open = !v.empty() && v[0] == '{';
        if (open == inBraces || (!open && v != "}"))
          in->failHere(L"an application group (102) that does not open or close one");
        inBraces = open;
      }
    } else {
      groups.emplace_back(code, f->rdString().toUtf8());
    }
  }
  if (in && pointY)
    yExpected();
  if (in && inBraces)
    in->failHere(L"an application group (102) without its end");
}

void writeRaw(OdDbDxfFiler* f, const OdDbRawDxfGroups& groups, const OdDbHandle& handle, bool paragraphs,
              const OdDbObjectId& owner, bool entity)
{
  oddxf::OutFiler* out = dynamic_cast<oddxf::OutFiler*>(f);
  bool handleDone = false;
  bool ownerDone = f->dwgVersion() <= OdDb::kDHL_1009 || owner.isNull();
  for (const auto& g : groups) {
    handleDone = handleDone || g.first == 5 || g.first == 105;
    if (g.first == 100)
      break;
    ownerDone = ownerDone || g.first == 330;
  }
  // Objects of files without handles (R12) get theirs in front.
  if (!handleDone)
    f->wrHandle(5, handle);
  // Objects made in code carry no owner groups: the drawing knows the owner.
  auto writeOwner = [&]() {
    if (ownerDone)
      return;
    ownerDone = true;
    if (!entity) {
      f->wrString(102, L"{ACAD_REACTORS");
      f->wrObjectId(330, owner);
      f->wrString(102, L"}");
    }
    f->wrObjectId(330, owner);
  };
  if (!handleDone)
    writeOwner();
  handleDone = !handleDone;
  // An entity's space is its owner's: a kept 67 that says otherwise would move it to the other
  // space when the file is read again, so in the two spaces the group follows the owner.
  const OdUInt64 ownerHandle = owner.isNull() ? 0 : owner.getHandle().value();
  const bool paperOwned = entity && out && ownerHandle && ownerHandle == out->paperSpaceHandle();
  const bool modelOwned =
    entity && ownerHandle && f->database() && owner == f->database()->getModelSpaceId();
  bool entityPart = false;
  for (const auto& g : groups) {
    if (!handleDone && (g.first == 5 || g.first == 105)) {
      handleDone = true;
      f->wrHandle(g.first, handle);
      writeOwner();
      continue;
    }
    if (g.first == 100)
      writeOwner();
    if (entityPart && g.first == 67 && (paperOwned || modelOwned))
      continue;
    if (out)
      out->wrRawText(g.first, g.second, paragraphs && (g.first == 1 || g.first == 3));
    else
      f->wrString(g.first, OdString(g.second));
    if (g.first == 100) {
      entityPart = entity && g.second == "AcDbEntity";
      if (entityPart && paperOwned)
        f->wrInt16(67, 1);
    }
  }
}

void dwgOutRaw(OdDbDwgFiler* f, const OdString& name, const OdDbRawDxfGroups& groups)
{
  f->wrString(name);
  f->wrInt32(static_cast<OdInt32>(groups.size()));
  for (const auto& g : groups) {
    f->wrInt16(static_cast<OdInt16>(g.first));
    f->wrString(OdString(g.second));
  }
}

void dwgInRaw(OdDbDwgFiler* f, OdString& name, OdDbRawDxfGroups& groups)
{
  name = f->rdString();
  const OdInt32 count = f->rdInt32();
  groups.clear();
  // The count comes from the stream: the groups are added as they are read, never reserved.
  for (OdInt32 i = 0; i < count; ++i) {
    const int code = f->rdInt16();
    groups.emplace_back(code, f->rdString().toUtf8());
  }
}

// Reads groups up to the next subclass marker or the extended data, handing each to fn.
template <class Fn>
void readUntilMarker(OdDbDxfFiler* f, Fn fn)
{
  while (!f->atEOF() && !f->atExtendedData()) {
    const int code = f->nextItem();
    if (code == 100) {
      f->pushBackItem();
      return;
    }
    fn(code);
  }
}

// A file's degrees as radians, in the two ways the readers take them.
double radiansOf(double degrees) { return degrees * (M_PI / 180.0); }
double radiansTimesPiOf(double degrees) { return degrees * M_PI / 180.0; }

// The degrees to write for radians: the plain conversion where it reads back (by the reader's
// own conversion) as the same radians, else the nearest value that does. Degrees to radians and
// back is not exact, and a drawing read and saved again must write what it read.
template <class ReadBack>
double degreesOf(double radians, ReadBack readBack)
{
  const double degrees = radians * 180.0 / M_PI;
  if (!std::isfinite(degrees) || readBack(degrees) == radians)
    return degrees;
  double up = degrees, down = degrees;
  for (int k = 0; k < 8; ++k) {
    up = std::nextafter(up, HUGE_VAL);
    if (readBack(up) == radians)
      return up;
    down = std::nextafter(down, -HUGE_VAL);
    if (readBack(down) == radians)
      return down;
  }
  return degrees;
}

// Reads the groups to the extended data; subclass markers in between are passed over.
template <class Fn>
void readToEnd(OdDbDxfFiler* f, Fn fn)
{
  while (!f->atEOF() && !f->atExtendedData()) {
    const int code = f->nextItem();
    if (code != 100)
      fn(code);
  }
}

OdCmColor colorFromIndex(OdInt16 index)
{
  OdCmColor color;
  if (index == 0)
    color.setColorMethod(OdCmEntityColor::kByBlock);
  else if (index == 256)
    color.setColorMethod(OdCmEntityColor::kByLayer);
  else if (index == 257)
    color.setColorMethod(OdCmEntityColor::kNone);
  else
    color.setColorIndex(static_cast<OdInt16>(std::abs(index) > 255 ? 7 : std::abs(index)));
  return color;
}

void writeColor(OdDbDxfFiler* f, const OdCmEntityColor& color, bool layer)
{
  if (color.isByLayer()) {
    if (layer)
      f->wrInt16(62, 7);
    return;
  }
  if (color.isByBlock()) {
    f->wrInt16(62, 0);
    return;
  }
  if (color.isByColor()) {
    f->wrInt16(62, OdCmEntityColor::lookUpACI(color.red(), color.green(), color.blue()));
    f->wrInt32(420, static_cast<OdInt32>((color.red() << 16) | (color.green() << 8) | color.blue()));
    return;
  }
  OdInt16 index = color.colorIndex();
  if (index < 1 || index > 255)
    index = 7;
  f->wrInt16(62, index);
}
// The entity's common groups, then its own marker, which only R12 and files may leave out.
OdResult enterEntity(OdDbEntity* ent, OdDbDxfFiler* f, const OdChar* marker)
{
  OdResult res = ent->OdDbEntity::dxfInFields(f);
  if (res != eOk)
    return res;
  if (!atMarker(f, marker) && !isR12(f) && !fileIn(f))
    return eBadDxfSequence;
  return eOk;
}

// The AcDbCircle part, which the arc writes too.
void writeCircle(const OdDbEntity* ent, OdDbDxfFiler* f, double thickness, const OdGePoint3d& center,
                 double radius, const OdGeVector3d& normal)
{
  f->wrSubclassMarker(L"AcDbCircle");
  f->wrDoubleOpt(39, thickness, 0.0);
  f->wrPoint3d(10, oddxf::planePointOut(ent, 10, normal, center));
  f->wrDouble(40, radius);
  f->wrVector3dOpt(210, normal, kZAxis);
}
} // namespace

// ---------------------------------------------------------------------------------------------
OdResult OdDbObject::dxfInFields(OdDbDxfFiler* pFiler)
{
  // Handle, reactors, extension dictionary, owner; the reader gives the handle itself.
  while (!pFiler->atEOF()) {
    const int code = pFiler->nextItem();
    if (code == 5 || code == 105)
      continue;
    if (code == 102) {
      const OdString open = pFiler->rdString();
      const bool reactors = open.iCompare(L"{ACAD_REACTORS") == 0;
      const bool xdict = open.iCompare(L"{ACAD_XDICTIONARY") == 0;
      while (!pFiler->atEOF()) {
        const int inner = pFiler->nextItem();
        if (inner == 102)
          break;
        if (reactors && inner == 330) {
          const OdDbObjectId id = pFiler->rdObjectId();
          if (!id.isNull())
            m_pImpl->rareMade().persistent.append(id);
        } else if (xdict && inner == 360) {
          m_pImpl->setExtDict(pFiler->rdObjectId());
        }
      }
      continue;
    }
    if (code == 330) {
      if (oddxf::InFiler* in = fileIn(pFiler))
        in->setOwnerHandle(in->rdHandle().value());
      else
        m_pImpl->m_ownerId = pFiler->rdObjectId();
      return eOk;
    }
    pFiler->pushBackItem();
    break;
  }
  return eOk;
}

void OdDbObject::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  pFiler->wrHandle(isKindOf(OdDbDimStyleTableRecord::desc()) ? 105 : 5, m_pImpl->m_handle);
  if (pFiler->dwgVersion() <= OdDb::kDHL_1009)
    return;
  const OdDbObjectIdArray& persistent = m_pImpl->persistent();
  if (!persistent.isEmpty()) {
    pFiler->wrString(102, L"{ACAD_REACTORS");
    for (const OdDbObjectId& id : persistent)
      pFiler->wrObjectId(330, id);
    pFiler->wrString(102, L"}");
  }
  const OdDbObjectId extDict = m_pImpl->extDict();
  if (!extDict.isNull()) {
    pFiler->wrString(102, L"{ACAD_XDICTIONARY");
    pFiler->wrObjectId(360, extDict);
    pFiler->wrString(102, L"}");
  }
  pFiler->wrObjectId(330, m_pImpl->m_ownerId);
}

OdResult OdDbObject::dxfIn(OdDbDxfFiler* pFiler)
{
  // Read from a list into a live object, this is a change like any other: undo keeps the state
  // before it and reactors hear of it. A file being loaded is not yet a drawing's change.
  if (!fileIn(pFiler))
    assertWriteEnabled();
  const OdResult res = dxfInFields(pFiler);
  if (res != eOk)
    return res;
  // Extended data: 1001 application groups, each with the groups that follow it.
  while (!pFiler->atEOF() && !pFiler->atExtendedData())
    pFiler->nextItem(); // groups the object's reader left: not ours to keep
  m_pImpl->clearXData();
  std::vector<OdDbObjectImpl::XDataApp>* xdata = nullptr; // made at the first application
  OdResBufPtr tail;
  // An entity-list filer's end-of-file test stops at 1001 as well: there extended data runs to
  // the end of the object.
  const bool file = fileIn(pFiler) != nullptr;
  while (file ? !pFiler->atEOF() : !pFiler->atEndOfObject()) {
    const int code = pFiler->nextItem();
    if (code == 1001) {
      OdDbObjectImpl::XDataApp app;
      app.app = pFiler->rdString();
      if (!xdata)
        xdata = &m_pImpl->rareMade().xdata;
      xdata->push_back(app);
      tail = nullptr;
      continue;
    }
    // Extended data has codes of its own: another group among it is no one's to write back.
    if (file && (code < 1000 || !oddxf::isFileCode(code))) {
      fileIn(pFiler)->note(OdString(L"group code ") + OdString(std::to_string(code)) +
                           (code < 1000 ? L" stands among extended data (codes 1000 to 1071)"
                                        : L" is none of the file format's") +
                           L"; the group is left out");
      continue;
    }
    if (!xdata || xdata->empty())
      continue; // data before any application has no owner
    OdResBufPtr& head = xdata->back().data;
    tail = appendTo(head, tail, readGroup(pFiler, code));
  }
  return eOk;
}

void OdDbObject::dxfOut(OdDbDxfFiler* pFiler) const
{
  oddxf::OutFiler* out =
    isKindOf(OdDbSymbolTableRecord::desc()) ? dynamic_cast<oddxf::OutFiler*>(pFiler) : nullptr;
  if (out)
    out->beginObject();
  dxfOutFields(pFiler);
  if (out)
    out->writeKept(m_pImpl->m_handle.value());
  const std::vector<OdDbObjectImpl::XDataApp>& xdata = m_pImpl->xdata();
  if (xdata.empty())
    return;
  pFiler->writeXDataStart();
  for (const OdDbObjectImpl::XDataApp& app : xdata) {
    pFiler->wrString(1001, app.app);
    for (OdResBufPtr rb = app.data; rb; rb = rb->next())
      writeGroup(pFiler, rb);
  }
}

// ---------------------------------------------------------------------------------------------
OdResult OdDbEntity::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  OdDbObjectImpl* impl = OdDbObjectImpl::of(this);
  impl->dropFileKept();
  auto take = [&](int code) {
    switch (code) {
    case 8: {
      // A name the drawing has no layer of leaves the entity where it was, never on no layer.
      const OdDbObjectId layer = namedRecord(pFiler, oddxf::kLayerTable);
      if (!layer.isNull() || fileIn(pFiler))
        m_layerId = layer;
      break;
    }
    case 6: {
      const OdDbObjectId lt = namedRecord(pFiler, oddxf::kLtypeTable);
      if (!lt.isNull())
        m_linetypeId = lt;
      break;
    }
    case 62: {
      const OdInt16 index = pFiler->rdInt16();
      if (!m_color.isByColor())
        m_color = colorFromIndex(index);
      break;
    }
    case 420: {
      const OdUInt32 rgb = pFiler->rdUInt32();
      m_color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8),
                     static_cast<OdUInt8>(rgb));
      break;
    }
    case 370:
      m_lineWeight = readLineWeight(pFiler, OdDb::kLnWtByLayer, L"ByLayer");
      break;
    case 48:
      m_linetypeScale = pFiler->rdDouble();
      break;
    case 60:
      m_visibility = pFiler->rdInt16() ? OdDb::kInvisible : OdDb::kVisible;
      break;
    case 347:
      m_materialId = pFiler->rdObjectId();
      break;
    case 440:
      m_transparency.serializeIn(static_cast<OdUInt32>(pFiler->rdInt32()));
      break;
    case 430:
      impl->fileKept().colorName = pFiler->rdString().toUtf8();
      impl->fileKept().colorNamed = m_color;
      break;
    case 92:
    case 160:
    case 310:
      // A proxy keeps its picture itself.
      if (isKindOf(OdDbProxyEntity::desc()))
        break;
      [[fallthrough]];
    case 284:
      if (oddxf::InFiler* in = fileIn(pFiler))
        impl->fileKept().groups.emplace_back(code, std::string(in->currentValue()));
      break;
    default:
      break;
    }
  };
  if (atMarker(pFiler, L"AcDbEntity")) {
    readUntilMarker(pFiler, take);
    return eOk;
  }
  oddxf::InFiler* in = fileIn(pFiler);
  // A writer of its own form (dxflib) puts common groups ahead of the AcDbEntity marker: they
  // are the part's, and the marker is passed over, or the entity's own part would hold it.
  if (in) {
    const OdUInt64 at = in->tell();
    bool ahead = false;
    while (!in->atEOF() && !in->atExtendedData()) {
      const int code = in->nextItem();
      if (code == 100) {
        ahead = in->tell() > at + 1 && in->currentValue() == "AcDbEntity";
        break;
      }
      if (!EntityGroups::isCommon(code))
        break;
    }
    in->seek(static_cast<OdInt64>(at), OdDb::kSeekFromStart);
    if (ahead) {
      for (int code = in->nextItem(); code != 100; code = in->nextItem())
        take(code);
      readUntilMarker(pFiler, take);
      return eOk;
    }
  }
  // Without subclass markers (R12) the common groups may stand anywhere: pick them out and
  // leave the position for the entity's own reader.
  if (!in && !isR12(pFiler))
    return eBadDxfSequence;
  // Another filer of the R12 form (an entity list) is read the same way when it can go back;
  // one that cannot keeps the entity's common values.
  const OdUInt64 start = pFiler->tell();
  if (!in) {
    try {
      pFiler->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
    } catch (const OdError&) {
      return eOk;
    }
  }
  while (!pFiler->atEOF() && !pFiler->atExtendedData()) {
    const int code = pFiler->nextItem();
    if (EntityGroups::isCommon(code))
      take(code);
  }
  pFiler->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
  return eOk;
}

void OdDbEntity::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbEntity");
  OdDbDatabase* db = database();
  oddxf::OutFiler* out = dynamic_cast<oddxf::OutFiler*>(pFiler);
  const OdUInt64 paper = out ? out->paperSpaceHandle() : (db ? db->getPaperSpaceId().getHandle().value() : 0);
  if (paper && ownerId().getHandle().value() == paper)
    pFiler->wrInt16(67, 1);
  if (out) {
    // The names as the filer holds them, not copied for each entity.
    const OdString& layerName = out->recordName(m_layerId);
    if (layerName.isEmpty())
      out->wrRaw(8, "0");
    else
      out->wrString(8, layerName);
    if (!m_linetypeId.isNull()) {
      const OdString& lt = out->recordName(m_linetypeId);
      if (!lt.isEmpty() && lt.iCompare(L"ByLayer") != 0)
        out->wrString(6, lt);
    }
  } else {
    const OdString layerName = recordNameOf(pFiler, m_layerId);
    pFiler->wrString(8, layerName.isEmpty() ? OdString(L"0") : layerName);
    if (!m_linetypeId.isNull()) {
      const OdString lt = recordNameOf(pFiler, m_linetypeId);
      if (!lt.isEmpty() && lt.iCompare(L"ByLayer") != 0)
        pFiler->wrString(6, lt);
    }
  }
  writeColor(pFiler, m_color, false);
  const OdDbObjectImpl* impl = OdDbObjectImpl::of(this);
  oddxf::OutFiler* raw = dynamic_cast<oddxf::OutFiler*>(pFiler);
  // Each group in the versions that have it: colour names from 2004, shadow modes from 2007,
  // 64-bit picture sizes from 2010.
  const OdDb::DwgVersion version = pFiler->dwgVersion();
  const OdDbObjectImpl::FileKept* kept = impl->fileKeptIfAny();
  if (raw && kept && version >= OdDb::kDHL_1018 && !kept->colorName.empty() && kept->colorNamed == m_color)
    raw->wrRawText(430, kept->colorName, false);
  if (m_lineWeight != OdDb::kLnWtByLayer)
    pFiler->wrInt16(370, static_cast<OdInt16>(m_lineWeight));
  pFiler->wrDoubleOpt(48, m_linetypeScale, 1.0);
  if (m_visibility == OdDb::kInvisible)
    pFiler->wrInt16(60, 1);
  if (!m_materialId.isNull())
    pFiler->wrObjectId(347, m_materialId);
  // Transparency exists in files from 2007 on.
  if (!m_transparency.isByLayer() && version >= OdDb::kDHL_1021)
    pFiler->wrInt32(440, static_cast<OdInt32>(m_transparency.serializeOut()));
  if (raw && kept)
    for (const auto& group : kept->groups)
      if ((group.first != 284 || version >= OdDb::kDHL_1021) &&
          (group.first != 160 || version >= OdDb::kDHL_1024))
        raw->wrRawText(group.first, group.second, false);
}

// ---------------------------------------------------------------------------------------------
OdResult OdDbLine::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = enterEntity(this, pFiler, L"AcDbLine");
  if (res != eOk)
    return res;
  readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 10:
      pFiler->rdPoint3d(m_start);
      break;
    case 11:
      pFiler->rdPoint3d(m_end);
      break;
    case 39:
      m_thickness = pFiler->rdDouble();
      break;
    case 210:
      pFiler->rdVector3d(m_normal);
      break;
    default:
      break;
    }
  });
  return eOk;
}

void OdDbLine::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbEntity::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbLine");
  pFiler->wrDoubleOpt(39, m_thickness, 0.0);
  pFiler->wrPoint3d(10, m_start);
  pFiler->wrPoint3d(11, m_end);
  pFiler->wrVector3dOpt(210, m_normal, kZAxis);
}

OdResult OdDbCircle::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = enterEntity(this, pFiler, L"AcDbCircle");
  if (res != eOk)
    return res;
  readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 10:
      pFiler->rdPoint3d(m_center);
      break;
    case 40:
      m_radius = pFiler->rdDouble();
      break;
    case 39:
      m_thickness = pFiler->rdDouble();
      break;
    case 210:
      pFiler->rdVector3d(m_normal);
      break;
    default:
      break;
    }
  });
  m_center = oddxf::planePointIn(this, 10, m_normal, m_center);
  return eOk;
}

void OdDbCircle::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbEntity::dxfOutFields(pFiler);
  writeCircle(this, pFiler, m_thickness, m_center, m_radius, m_normal);
}

OdResult OdDbArc::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = enterEntity(this, pFiler, L"AcDbCircle");
  if (res != eOk)
    return res;
  readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 10:
      pFiler->rdPoint3d(m_center);
      break;
    case 40:
      m_radius = pFiler->rdDouble();
      break;
    case 39:
      m_thickness = pFiler->rdDouble();
      break;
    case 50:
      m_startAngle = radiansOf(pFiler->rdAngle());
      break;
    case 51:
      m_endAngle = radiansOf(pFiler->rdAngle());
      break;
    case 210:
      pFiler->rdVector3d(m_normal);
      break;
    default:
      break;
    }
  });
  m_center = oddxf::planePointIn(this, 10, m_normal, m_center);
  return eOk;
}

void OdDbArc::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbEntity::dxfOutFields(pFiler);
  writeCircle(this, pFiler, m_thickness, m_center, m_radius, m_normal);
  pFiler->wrSubclassMarker(L"AcDbArc");
  pFiler->wrAngle(50, degreesOf(m_startAngle, radiansOf));
  pFiler->wrAngle(51, degreesOf(m_endAngle, radiansOf));
}

OdResult OdDbPoint::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbEntity::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  atMarker(pFiler, L"AcDbPoint");
  readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 10:
      pFiler->rdPoint3d(m_position);
      break;
    case 39:
      m_thickness = pFiler->rdDouble();
      break;
    case 50:
      m_ecsRotation = radiansTimesPiOf(pFiler->rdAngle());
      break;
    case 210:
      pFiler->rdVector3d(m_normal);
      break;
    default:
      break;
    }
  });
  return eOk;
}

void OdDbPoint::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbEntity::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbPoint");
  pFiler->wrPoint3d(10, m_position);
  pFiler->wrDoubleOpt(39, m_thickness, 0.0);
  pFiler->wrVector3dOpt(210, m_normal, kZAxis);
  pFiler->wrDoubleOpt(50, degreesOf(m_ecsRotation, radiansTimesPiOf), 0.0);
}

OdResult OdDbText::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbEntity::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  atMarker(pFiler, L"AcDbText");
  bool alignmentRead = false;
  readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 1:
      m_text = pFiler->rdString();
      break;
    case 7: {
      const OdDbObjectId style = namedRecord(pFiler, oddxf::kStyleTable, pFiler->rdString());
      if (!style.isNull())
        m_styleId = style;
      break;
    }
    case 10:
      pFiler->rdPoint3d(m_position);
      break;
    case 11:
      pFiler->rdPoint3d(m_alignment);
      alignmentRead = true;
      break;
    case 39:
      m_thickness = pFiler->rdDouble();
      break;
    case 40:
      m_height = pFiler->rdDouble();
      break;
    case 41:
      m_widthFactor = pFiler->rdDouble();
      break;
    case 50:
      m_rotation = radiansOf(pFiler->rdAngle());
      break;
    case 51:
      m_oblique = radiansOf(pFiler->rdAngle());
      break;
    case 71: {
      const OdInt16 flags = pFiler->rdInt16();
      m_mirrorX = (flags & 2) != 0;
      m_mirrorY = (flags & 4) != 0;
      break;
    }
    case 72: {
      const OdInt16 mode = pFiler->rdInt16();
      m_horzMode = static_cast<OdDb::TextHorzMode>(mode >= 0 && mode <= 5 ? mode : 0);
      break;
    }
    case 73: {
      const OdInt16 mode = pFiler->rdInt16();
      m_vertMode = static_cast<OdDb::TextVertMode>(mode >= 0 && mode <= 3 ? mode : 0);
      break;
    }
    case 210:
      pFiler->rdVector3d(m_normal);
      break;
    default:
      break;
    }
  });
  m_position = oddxf::planePointIn(this, 10, m_normal, m_position);
  if (alignmentRead)
    m_alignment = oddxf::planePointIn(this, 11, m_normal, m_alignment);
  return eOk;
}

void OdDbText::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbEntity::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbText");
  pFiler->wrDoubleOpt(39, m_thickness, 0.0);
  pFiler->wrPoint3d(10, oddxf::planePointOut(this, 10, m_normal, m_position));
  pFiler->wrDouble(40, m_height);
  pFiler->wrString(1, m_text);
  pFiler->wrDoubleOpt(50, degreesOf(m_rotation, radiansOf), 0.0);
  pFiler->wrDoubleOpt(41, m_widthFactor, 1.0);
  pFiler->wrDoubleOpt(51, degreesOf(m_oblique, radiansOf), 0.0);
  pFiler->wrString(7, textStyleNameOf(pFiler, m_styleId));
  const OdInt16 flags = static_cast<OdInt16>((m_mirrorX ? 2 : 0) | (m_mirrorY ? 4 : 0));
  pFiler->wrInt16Opt(71, flags, 0);
  pFiler->wrInt16Opt(72, static_cast<OdInt16>(m_horzMode), 0);
  if (m_horzMode != OdDb::kTextLeft || m_vertMode != OdDb::kTextBase)
    pFiler->wrPoint3d(11, oddxf::planePointOut(this, 11, m_normal, m_alignment));
  pFiler->wrVector3dOpt(210, m_normal, kZAxis);
  pFiler->wrSubclassMarker(L"AcDbText");
  pFiler->wrInt16Opt(73, static_cast<OdInt16>(m_vertMode), 0);
}

OdResult OdDbPolyline::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbEntity::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  atMarker(pFiler, L"AcDbPolyline");
  m_vertices.clear();
  OdInt32 declared = -1;
  readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 90:
      declared = pFiler->rdInt32();
      if (declared < 0)
        declared = 0;
      // Made at its size once, not grown vertex by vertex; a vertex takes two groups at least,
      // so a count the groups cannot hold reserves no more than they can.
      if (oddxf::InFiler* in = fileIn(pFiler))
        m_vertices.reserve(std::min<std::size_t>(static_cast<std::size_t>(declared), in->groupsLeft() / 2));
      break;
    case 70:
      m_closed = (pFiler->rdInt16() & 1) != 0;
      break;
    case 43:
      m_constantWidth = pFiler->rdDouble();
      break;
    case 38:
      m_elevation = pFiler->rdDouble();
      break;
    case 39:
      m_thickness = pFiler->rdDouble();
      break;
    case 10: {
      OdGePoint2d p;
      pFiler->rdPoint2d(p);
      Vertex v;
      v.point = p;
      v.startWidth = v.endWidth = m_constantWidth;
      m_vertices.push_back(v);
      break;
    }
    case 40:
      if (!m_vertices.empty())
        m_vertices.back().startWidth = pFiler->rdDouble();
      break;
    case 41:
      if (!m_vertices.empty())
        m_vertices.back().endWidth = pFiler->rdDouble();
      break;
    case 42:
      if (!m_vertices.empty())
        m_vertices.back().bulge = pFiler->rdDouble();
      break;
    case 210:
      pFiler->rdVector3d(m_normal);
      break;
    default:
      break;
    }
  });
  m_vertices.shrink_to_fit();
  if (declared >= 0 && static_cast<std::size_t>(declared) != m_vertices.size()) {
    if (oddxf::InFiler* in = fileIn(pFiler))
      in->failHere(OdString().format(L"the polyline claims %d vertices but %u follow",
                                     static_cast<int>(declared), static_cast<unsigned>(m_vertices.size())));
    return eBadDxfSequence;
  }
  return eOk;
}

void OdDbPolyline::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbEntity::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbPolyline");
  pFiler->wrInt32(90, static_cast<OdInt32>(m_vertices.size()));
  pFiler->wrInt16(70, m_closed ? 1 : 0);
  bool widths = false;
  for (const Vertex& v : m_vertices)
    widths = widths || v.startWidth != m_constantWidth || v.endWidth != m_constantWidth;
  if (!widths)
    pFiler->wrDouble(43, m_constantWidth);
  pFiler->wrDoubleOpt(38, m_elevation, 0.0);
  pFiler->wrDoubleOpt(39, m_thickness, 0.0);
  for (const Vertex& v : m_vertices) {
    pFiler->wrPoint2d(10, v.point);
    if (widths) {
      pFiler->wrDouble(40, v.startWidth);
      pFiler->wrDouble(41, v.endWidth);
    }
    if (v.bulge != 0.0)
      pFiler->wrDouble(42, v.bulge);
  }
  pFiler->wrVector3dOpt(210, m_normal, kZAxis);
}

// ---------------------------------------------------------------------------------------------
// Symbol tables and their records. The reader consumes the table's "2 NAME" group itself.
OdResult OdDbSymbolTable::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  readToEnd(pFiler, [](int) {}); // the count and the dimension style list: rebuilt on writing
  return eOk;
}

void OdDbSymbolTable::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbSymbolTable");
  OdInt16 live = 0;
  for (const OdDbObjectId& id : m_records)
    if (!id.isErased())
      ++live;
  pFiler->wrInt16(70, live);
  if (recordClass() == OdDbDimStyleTableRecord::desc()) {
    pFiler->wrSubclassMarker(L"AcDbDimStyleTable");
    pFiler->wrInt16(71, live);
    for (const OdDbObjectId& id : m_records)
      if (!id.isErased())
        pFiler->wrObjectId(340, id);
  }
}

OdResult OdDbSymbolTableRecord::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  atMarker(pFiler, L"AcDbSymbolTableRecord");
  return eOk;
}

void OdDbSymbolTableRecord::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbSymbolTableRecord");
}

namespace
{
// A record's groups: the common ones, then its marker and the name under 2; fn gets the others.
template <class Fn>
OdResult readRecord(OdDbSymbolTableRecord* rec, OdDbDxfFiler* f, const OdChar* marker, Fn fn)
{
  rec->OdDbSymbolTableRecord::dxfInFields(f);
  OdString name;
  bool named = false;
  atMarker(f, marker);
  oddxf::InFiler* in = fileIn(f);
  readToEnd(f, [&](int code) {
    if (code == 2) {
      name = readRecordName(f, f->rdString());
      named = true;
      return;
    }
    fn(code);
    // What the record's class does not model is kept for the file it came from.
    if (in && !in->currentRead())
      in->keepCurrent();
  });
  // A name no record may take (another program wrote it) reads with each such character as "_";
  // the reader names the change and keeps the entities on the record.
  if (in && !name.isEmpty() && !oddbIsValidRecordName(name) && !(name.getLength() > 1 && name[0] == L'*')) {
    in->noteRenamed(name);
    name = oddbAllowedRecordName(name);
  }
  // An entity list that leaves the name out keeps the record's name. A file's record without a
  // name stays without one: the reader refuses it unless its kind may go unnamed.
  if ((named || in) && !(in && name.isEmpty()))
    rec->setName(name);
  return eOk;
}

void writeRecordHead(OdDbDxfFiler* f, const OdChar* marker, const OdString& name, OdInt16 flags)
{
  f->wrSubclassMarker(marker);
  f->wrString(2, name);
  f->wrInt16(70, flags);
}
} // namespace

OdResult OdDbLayerTableRecord::dxfInFields(OdDbDxfFiler* pFiler)
{
  return readRecord(this, pFiler, L"AcDbLayerTableRecord", [&](int code) {
    switch (code) {
    case 70: {
      const OdInt16 flags = pFiler->rdInt16();
      m_frozen = (flags & 1) != 0;
      m_locked = (flags & 4) != 0;
      break;
    }
    case 62: {
      const OdInt16 index = pFiler->rdInt16();
      m_off = index < 0;
      if (!m_color.isByColor())
        m_color = colorFromIndex(static_cast<OdInt16>(std::abs(index)));
      break;
    }
    case 420: {
      const OdUInt32 rgb = pFiler->rdUInt32();
      m_color.setRGB(static_cast<OdUInt8>(rgb >> 16), static_cast<OdUInt8>(rgb >> 8),
                     static_cast<OdUInt8>(rgb));
      break;
    }
    case 6: {
      const OdDbObjectId lt = namedRecord(pFiler, oddxf::kLtypeTable, pFiler->rdString());
      if (!lt.isNull())
        m_linetypeId = lt;
      break;
    }
    case 290:
      m_plottable = pFiler->rdBool();
      break;
    case 370:
      m_lineWeight = readLineWeight(pFiler, OdDb::kLnWtByLwDefault, L"Default");
      break;
    default:
      break;
    }
  });
}

void OdDbLayerTableRecord::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbSymbolTableRecord::dxfOutFields(pFiler);
  writeRecordHead(pFiler, L"AcDbLayerTableRecord", getName(),
                  static_cast<OdInt16>((m_frozen ? 1 : 0) | (m_locked ? 4 : 0)));
  OdInt16 index = m_color.isByColor()
                    ? OdCmEntityColor::lookUpACI(m_color.red(), m_color.green(), m_color.blue())
                    : m_color.colorIndex();
  if (index < 1 || index > 255)
    index = 7;
  pFiler->wrInt16(62, m_off ? static_cast<OdInt16>(-index) : index);
  if (m_color.isByColor())
    pFiler->wrInt32(420,
                    static_cast<OdInt32>((m_color.red() << 16) | (m_color.green() << 8) | m_color.blue()));
  const OdString lt = recordNameOf(pFiler, m_linetypeId);
  pFiler->wrString(6, lt.isEmpty() ? OdString(L"Continuous") : lt);
  if (!m_plottable)
    pFiler->wrBool(290, false);
  pFiler->wrInt16(370, static_cast<OdInt16>(m_lineWeight));
}

OdResult OdDbLinetypeTableRecord::dxfInFields(OdDbDxfFiler* pFiler)
{
  m_dashes.clear();
  return readRecord(this, pFiler, L"AcDbLinetypeTableRecord", [&](int code) {
    switch (code) {
    case 3:
      m_comments = pFiler->rdString();
      break;
    case 40:
      m_patternLength = pFiler->rdDouble();
      break;
    case 72:
      m_scaledToFit = pFiler->rdInt16() == 83; // 'S'
      break;
    case 49:
      m_dashes.push_back(pFiler->rdDouble());
      break;
    default:
      break;
    }
  });
}

void OdDbLinetypeTableRecord::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbSymbolTableRecord::dxfOutFields(pFiler);
  writeRecordHead(pFiler, L"AcDbLinetypeTableRecord", getName(), 0);
  pFiler->wrString(3, m_comments);
  pFiler->wrInt16(72, m_scaledToFit ? 83 : 65);
  pFiler->wrInt16(73, static_cast<OdInt16>(m_dashes.size()));
  pFiler->wrDouble(40, m_patternLength);
  for (double d : m_dashes) {
    pFiler->wrDouble(49, d);
    pFiler->wrInt16(74, 0);
  }
}

OdResult OdDbTextStyleTableRecord::dxfInFields(OdDbDxfFiler* pFiler)
{
  return readRecord(this, pFiler, L"AcDbTextStyleTableRecord", [&](int code) {
    switch (code) {
    case 70: {
      const OdInt16 flags = pFiler->rdInt16();
      m_shapeFile = (flags & 1) != 0;
      m_vertical = (flags & 4) != 0;
      break;
    }
    case 40:
      m_textSize = pFiler->rdDouble();
      break;
    case 41:
      m_xScale = pFiler->rdDouble();
      break;
    case 50:
      m_oblique = radiansTimesPiOf(pFiler->rdAngle());
      break;
    case 71:
      m_flagBits = static_cast<OdUInt8>(pFiler->rdInt16());
      break;
    case 42:
      m_priorSize = pFiler->rdDouble();
      break;
    case 3:
      m_fileName = pFiler->rdString();
      break;
    case 4:
      m_bigFontFileName = pFiler->rdString();
      break;
    default:
      break;
    }
  });
}

void OdDbTextStyleTableRecord::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbSymbolTableRecord::dxfOutFields(pFiler);
  writeRecordHead(pFiler, L"AcDbTextStyleTableRecord", getName(),
                  static_cast<OdInt16>((m_shapeFile ? 1 : 0) | (m_vertical ? 4 : 0)));
  pFiler->wrDouble(40, m_textSize);
  pFiler->wrDouble(41, m_xScale);
  pFiler->wrAngle(50, degreesOf(m_oblique, radiansTimesPiOf));
  pFiler->wrInt16(71, m_flagBits);
  pFiler->wrDouble(42, m_priorSize);
  pFiler->wrString(3, m_fileName);
  pFiler->wrString(4, m_bigFontFileName);
}

OdResult OdDbBlockTableRecord::dxfInFields(OdDbDxfFiler* pFiler)
{
  return readRecord(this, pFiler, L"AcDbBlockTableRecord", [&](int code) {
    if (code == 340)
      m_layoutId = pFiler->rdObjectId();
  });
}

void OdDbBlockTableRecord::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbSymbolTableRecord::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbBlockTableRecord");
  const oddxf::OutFiler* out = dynamic_cast<const oddxf::OutFiler*>(pFiler);
  pFiler->wrString(2, out ? out->blockName(handle().value(), getName()) : getName());
  pFiler->wrObjectId(340, m_layoutId);
  if (pFiler->dwgVersion() >= OdDb::kDHL_1021) {
    pFiler->wrInt16(70, 0);
    pFiler->wrInt8(280, 1);
    pFiler->wrInt8(281, 0);
  }
}

namespace
{
// A value as the optional groups of a record compare it: exact, whatever the kind.
std::string groupText(double v)
{
  char text[40];
  std::snprintf(text, sizeof(text), "%.17g", v);
  return text;
}
std::string groupText(int v) { return std::to_string(v); }
std::string groupText(const OdGePoint3d& p)
{
  return groupText(p.x) + "," + groupText(p.y) + "," + groupText(p.z);
}
std::string groupText(const OdGeVector3d& v) { return groupText(OdGePoint3d(v.x, v.y, v.z)); }
std::string groupText(const OdString& s)
{
  std::string out;
  for (int i = 0; i < s.getLength(); ++i)
    out += std::to_string(static_cast<unsigned>(s[i])) + ";";
  return out;
}
std::string groupText(const OdDbObjectId& id) { return std::to_string(id.getHandle().value()); }

// Notes the optional groups a record was read with; each is also kept as the file gave it.
class OptionalGroups
{
public:
  OptionalGroups(OdDbDxfFiler* filer, std::map<int, std::string>& read) : m_in(fileIn(filer)), m_read(read)
  {
    m_read.clear();
  }
  void seen(int code)
  {
    m_seen.insert(code);
    if (m_in)
      m_in->keepCurrent();
  }
  // After reading: the values the seen groups gave.
  void finish(const std::map<int, std::string>& now)
  {
    for (const auto& entry : now)
      if (m_seen.count(entry.first))
        m_read[entry.first] = entry.second;
  }

private:
  oddxf::InFiler* m_in;
  std::map<int, std::string>& m_read;
  std::set<int> m_seen;
};

// The UCS groups that views and viewports share; other codes are not theirs.
void readUcsGroup(OdDbAbstractViewTableRecord* record, OdDbDxfFiler* pFiler, int code, OptionalGroups& optional)
{
  OdGePoint3d q;
  OdGeVector3d v;
  switch (code) {
  case 110:
    pFiler->rdPoint3d(q);
    record->setUcs(q, record->ucsXAxis(), record->ucsYAxis());
    break;
  case 111:
    pFiler->rdVector3d(v);
    record->setUcs(record->ucsOrigin(), v, record->ucsYAxis());
    break;
  case 112:
    pFiler->rdVector3d(v);
    record->setUcs(record->ucsOrigin(), record->ucsXAxis(), v);
    break;
  case 345:
    record->setUcsName(pFiler->rdObjectId());
    break;
  case 79:
    record->setOrthographicUcs(pFiler->rdInt16());
    break;
  case 146:
    record->setElevation(pFiler->rdDouble());
    break;
  default:
    return;
  }
  optional.seen(code);
}

// Whether the record writes an optional group itself: a group read from the file goes back
// as the file gave it until its value changes; any other, when it is not the built-in value.
bool writesOptional(const std::map<int, std::string>& read, const std::map<int, std::string>& now, int code,
                    bool notBuiltIn)
{
  const auto it = read.find(code);
  if (it != read.end())
    return now.at(code) != it->second;
  return notBuiltIn;
}
} // namespace

namespace
{
// A reference of a dimension style as a file gives it. Other writers put the record's name there
// (a text style's in 340): the reader resolves every such value once the tables and blocks are
// in, by handle where it is a record's of the table, else by name.
OdDbObjectId referenceOrName(OdDbDxfFiler* f, int code)
{
  oddxf::InFiler* in = fileIn(f);
  if (!in)
    return f->rdObjectId();
  const OdString text = f->rdString();
  OdString trimmed = text;
  if (trimmed.trimLeft().trimRight().isEmpty())
    return OdDbObjectId();
  in->noteNamedReference(code, text);
  std::uint64_t h = 0;
  const std::string utf8 = trimmed.toUtf8();
  return oddxf::InFiler::parseHex(utf8, h) ? f->rdObjectId() : OdDbObjectId();
}
} // namespace

std::map<int, std::string> OdDbDimStyleTableRecord::optionalGroupTexts() const
{
  std::map<int, std::string> out;
#define ODDB_DIMVAR_REAL_(g, s, m, code, dflt) out[code] = groupText(m);
#define ODDB_DIMVAR_FLAG_(g, s, m, code, dflt) out[code] = groupText(m ? 1 : 0);
#define ODDB_DIMVAR_SHORT_(g, s, m, code, dflt) out[code] = groupText(static_cast<int>(m));
  ODDB_DIMSTYLE_REALS(ODDB_DIMVAR_REAL_)
  ODDB_DIMSTYLE_FLAGS(ODDB_DIMVAR_FLAG_)
  ODDB_DIMSTYLE_SHORTS(ODDB_DIMVAR_SHORT_)
#undef ODDB_DIMVAR_REAL_
#undef ODDB_DIMVAR_FLAG_
#undef ODDB_DIMVAR_SHORT_
  out[3] = groupText(m_dimpost);
  out[4] = groupText(m_dimapost);
  out[342] = groupText(m_dimblk);
  out[343] = groupText(m_dimblk1);
  out[344] = groupText(m_dimblk2);
  out[176] = groupText(static_cast<int>(m_dimclrd.colorIndex()));
  out[177] = groupText(static_cast<int>(m_dimclre.colorIndex()));
  out[178] = groupText(static_cast<int>(m_dimclrt.colorIndex()));
  return out;
}

OdResult OdDbDimStyleTableRecord::dxfInFields(OdDbDxfFiler* pFiler)
{
  OptionalGroups optional(pFiler, m_dxfGroups);
  const OdResult res = readRecord(this, pFiler, L"AcDbDimStyleTableRecord", [&](int code) {
    switch (code) {
    case 40:
      m_dimscale = pFiler->rdDouble();
      break;
    case 41:
      m_dimasz = pFiler->rdDouble();
      break;
    case 42:
      m_dimexo = pFiler->rdDouble();
      break;
    case 44:
      m_dimexe = pFiler->rdDouble();
      break;
    case 140:
      m_dimtxt = pFiler->rdDouble();
      break;
    case 147:
      m_dimgap = pFiler->rdDouble();
      break;
    case 271:
      m_dimdec = pFiler->rdInt16();
      break;
    case 77:
      m_dimtad = pFiler->rdInt16();
      break;
    case 78:
      m_dimzin = pFiler->rdInt16();
      break;
    case 277:
      m_dimlunit = pFiler->rdInt16();
      break;
    case 289:
      m_dimatfit = pFiler->rdInt16();
      break;
    case 279:
      m_dimtmove = pFiler->rdInt16();
      break;
    case 340:
      m_dimtxsty = referenceOrName(pFiler, code);
      break;
    case 5:
    case 6:
    case 7:
      // The arrow blocks by name (R12's form; the record's handle is 105).
      if (oddxf::InFiler* in = fileIn(pFiler)) {
        const OdString name = pFiler->rdString();
        OdString trimmed = name;
        if (!trimmed.trimLeft().trimRight().isEmpty())
          in->noteNamedReference(code, name);
      }
      break;
#define ODDB_DIMVAR_REAL_(g, s, m, code, dflt) \
  case code:                                   \
    m = pFiler->rdDouble();                    \
    optional.seen(code);                       \
    break;
#define ODDB_DIMVAR_FLAG_(g, s, m, code, dflt) \
  case code:                                   \
    m = pFiler->rdInt16() != 0;                \
    optional.seen(code);                       \
    break;
#define ODDB_DIMVAR_SHORT_(g, s, m, code, dflt) \
  case code:                                    \
    m = pFiler->rdInt16();                      \
    optional.seen(code);                        \
    break;
      ODDB_DIMSTYLE_REALS(ODDB_DIMVAR_REAL_)
      ODDB_DIMSTYLE_FLAGS(ODDB_DIMVAR_FLAG_)
      ODDB_DIMSTYLE_SHORTS(ODDB_DIMVAR_SHORT_)
#undef ODDB_DIMVAR_REAL_
#undef ODDB_DIMVAR_FLAG_
#undef ODDB_DIMVAR_SHORT_
    case 3:
      m_dimpost = pFiler->rdString();
      optional.seen(code);
      break;
    case 4:
      m_dimapost = pFiler->rdString();
      optional.seen(code);
      break;
    case 342:
      m_dimblk = referenceOrName(pFiler, code);
      optional.seen(code);
      break;
    case 343:
      m_dimblk1 = referenceOrName(pFiler, code);
      optional.seen(code);
      break;
    case 344:
      m_dimblk2 = referenceOrName(pFiler, code);
      optional.seen(code);
      break;
    case 176:
      m_dimclrd.setColorIndex(pFiler->rdInt16());
      optional.seen(code);
      break;
    case 177:
      m_dimclre.setColorIndex(pFiler->rdInt16());
      optional.seen(code);
      break;
    case 178:
      m_dimclrt.setColorIndex(pFiler->rdInt16());
      optional.seen(code);
      break;
    default:
      break;
    }
  });
  optional.finish(optionalGroupTexts());
  return res;
}

void OdDbDimStyleTableRecord::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbSymbolTableRecord::dxfOutFields(pFiler);
  writeRecordHead(pFiler, L"AcDbDimStyleTableRecord", getName(), 0);
  pFiler->wrDouble(40, m_dimscale);
  pFiler->wrDouble(41, m_dimasz);
  pFiler->wrDouble(42, m_dimexo);
  pFiler->wrDouble(44, m_dimexe);
  pFiler->wrInt16(77, static_cast<OdInt16>(m_dimtad));
  pFiler->wrInt16(78, static_cast<OdInt16>(m_dimzin));
  pFiler->wrDouble(140, m_dimtxt);
  pFiler->wrDouble(147, m_dimgap);
  pFiler->wrInt16(271, static_cast<OdInt16>(m_dimdec));
  pFiler->wrInt16(277, static_cast<OdInt16>(m_dimlunit));
  pFiler->wrInt16(279, static_cast<OdInt16>(m_dimtmove));
  pFiler->wrInt16(289, static_cast<OdInt16>(m_dimatfit));
  if (!m_dimtxsty.isNull())
    pFiler->wrObjectId(340, m_dimtxsty);
  // The further variables, where they are not the built-in values or came with the file.
  const std::map<int, std::string> now = optionalGroupTexts();
  auto writes = [&](int code, bool notBuiltIn) { return writesOptional(m_dxfGroups, now, code, notBuiltIn); };
#define ODDB_DIMVAR_REAL_(g, s, m, code, dflt) \
  if (writes(code, m != dflt))                 \
    pFiler->wrDouble(code, m);
#define ODDB_DIMVAR_FLAG_(g, s, m, code, dflt) \
  if (writes(code, m != dflt))                 \
    pFiler->wrInt16(code, m ? 1 : 0);
#define ODDB_DIMVAR_SHORT_(g, s, m, code, dflt) \
  if (writes(code, m != dflt))                  \
    pFiler->wrInt16(code, m);
  ODDB_DIMSTYLE_REALS(ODDB_DIMVAR_REAL_)
  ODDB_DIMSTYLE_FLAGS(ODDB_DIMVAR_FLAG_)
  ODDB_DIMSTYLE_SHORTS(ODDB_DIMVAR_SHORT_)
#undef ODDB_DIMVAR_REAL_
#undef ODDB_DIMVAR_FLAG_
#undef ODDB_DIMVAR_SHORT_
  if (writes(3, !m_dimpost.isEmpty()))
    pFiler->wrString(3, m_dimpost);
  if (writes(4, !m_dimapost.isEmpty()))
    pFiler->wrString(4, m_dimapost);
  const std::pair<int, OdDbObjectId> arrows[] = {{342, m_dimblk}, {343, m_dimblk1}, {344, m_dimblk2}};
  for (const auto& arrow : arrows)
    if (writes(arrow.first, !arrow.second.isNull()) && !arrow.second.isNull())
      pFiler->wrObjectId(arrow.first, arrow.second);
  const std::pair<int, const OdCmColor*> colors[] = {{176, &m_dimclrd}, {177, &m_dimclre}, {178, &m_dimclrt}};
  for (const auto& color : colors)
    if (writes(color.first, color.second->colorIndex() != 0))
      pFiler->wrInt16(color.first, color.second->colorIndex());
}

OdResult OdDbViewportTableRecord::dxfInFields(OdDbDxfFiler* pFiler)
{
  double aspect = 0.0;
  int snap = -1;
  int grid = -1;
  OptionalGroups optional(pFiler, m_dxfGroups);
  readRecord(this, pFiler, L"AcDbViewportTableRecord", [&](int code) {
    OdGePoint2d p;
    OdGePoint3d q;
    OdGeVector3d v;
    switch (code) {
    case 10:
      pFiler->rdPoint2d(m_lowerLeft);
      break;
    case 11:
      pFiler->rdPoint2d(m_upperRight);
      break;
    case 12:
      pFiler->rdPoint2d(p);
      setCenterPoint(p);
      break;
    case 16:
      pFiler->rdVector3d(v);
      setViewDirection(v);
      break;
    case 17:
      pFiler->rdPoint3d(q);
      setTarget(q);
      break;
    case 40:
      setHeight(pFiler->rdDouble());
      break;
    case 41:
      aspect = pFiler->rdDouble();
      break;
    case 42:
      setLensLength(pFiler->rdDouble());
      break;
    case 51:
      setViewTwist(radiansTimesPiOf(pFiler->rdAngle()));
      break;
    case 13:
      pFiler->rdPoint2d(m_snapBase);
      break;
    case 14:
      pFiler->rdVector2d(m_snapIncrements);
      break;
    case 15:
      pFiler->rdVector2d(m_gridIncrements);
      break;
    case 43:
      setFrontClipDistance(pFiler->rdDouble());
      break;
    case 44:
      setBackClipDistance(pFiler->rdDouble());
      break;
    case 50:
      m_snapAngle = radiansTimesPiOf(pFiler->rdAngle());
      break;
    case 71:
      m_ucsFollow = (pFiler->rdInt16() & 8) != 0;
      break;
    case 72:
      m_circleSides = static_cast<OdUInt16>(pFiler->rdInt16());
      break;
    case 73:
      m_fastZooms = pFiler->rdInt16() != 0;
      break;
    case 74:
      m_icon = (pFiler->rdInt16() & 1) != 0;
      break;
    case 75:
      snap = pFiler->rdInt16() != 0 ? 1 : 0;
      m_snapOn = snap == 1;
      break;
    case 76:
      grid = pFiler->rdInt16() != 0 ? 1 : 0;
      m_gridOn = grid == 1;
      break;
    case 77:
      m_isoSnap = pFiler->rdInt16() != 0;
      break;
    case 78:
      m_snapPair = pFiler->rdInt16();
      break;
    case 281: {
      // The render mode; one the viewport cannot be drawn in leaves it in 2D wireframe.
      const int mode = pFiler->rdInt8();
      setRenderMode(static_cast<OdInt16>(mode >= 0 && mode <= 6 ? mode : 0));
      optional.seen(code);
      break;
    }
    case 65:
      m_ucsSaved = pFiler->rdInt16() != 0;
      optional.seen(code);
      break;
    default:
      readUcsGroup(this, pFiler, code, optional);
      break;
    }
  });
  if (aspect > 0.0)
    setWidth(height() * aspect);
  optional.finish(optionalGroupTexts());
  OdDbDatabase* db = pFiler->database();
  if (db && getName().iCompare(L"*Active") == 0) {
    if (snap >= 0)
      db->setSNAPMODE(snap == 1);
    if (grid >= 0)
      db->setGRIDMODE(grid == 1);
  }
  return eOk;
}

std::map<int, std::string> OdDbViewportTableRecord::optionalGroupTexts() const
{
  return {{65, groupText(m_ucsSaved ? 1 : 0)}, {110, groupText(ucsOrigin())},
          {111, groupText(ucsXAxis())},        {112, groupText(ucsYAxis())},
          {345, groupText(ucsName())},         {79, groupText(static_cast<int>(orthographicUcs()))},
          {146, groupText(elevation())},       {281, groupText(static_cast<int>(renderMode()))}};
}

void OdDbViewportTableRecord::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbSymbolTableRecord::dxfOutFields(pFiler);
  writeRecordHead(pFiler, L"AcDbViewportTableRecord", getName(), 0);
  pFiler->wrPoint2d(10, m_lowerLeft);
  pFiler->wrPoint2d(11, m_upperRight);
  pFiler->wrPoint2d(12, centerPoint());
  pFiler->wrPoint2d(13, m_snapBase);
  pFiler->wrVector2d(14, m_snapIncrements);
  pFiler->wrVector2d(15, m_gridIncrements);
  pFiler->wrVector3d(16, viewDirection().isZeroLength() ? kZAxis : viewDirection());
  pFiler->wrPoint3d(17, target());
  pFiler->wrDouble(40, height());
  pFiler->wrDouble(41, height() > 0.0 ? width() / height() : 1.0);
  pFiler->wrDouble(42, lensLength());
  pFiler->wrDouble(43, frontClipDistance());
  pFiler->wrDouble(44, backClipDistance());
  pFiler->wrAngle(50, degreesOf(m_snapAngle, radiansTimesPiOf));
  pFiler->wrAngle(51, degreesOf(viewTwist(), radiansTimesPiOf));
  pFiler->wrInt16(71, m_ucsFollow ? 8 : 0);
  pFiler->wrInt16(72, static_cast<OdInt16>(m_circleSides));
  pFiler->wrInt16(73, m_fastZooms ? 1 : 0);
  pFiler->wrInt16(74, m_icon ? 3 : 0);
  // The current viewport carries the drawing's snap and grid switches.
  pFiler->wrInt16(75, isSnapEnabled() ? 1 : 0);
  pFiler->wrInt16(76, isGridEnabled() ? 1 : 0);
  pFiler->wrInt16(77, m_isoSnap ? 1 : 0);
  pFiler->wrInt16(78, m_snapPair);
  // The viewport's own UCS, where it is not the world's or came with the file.
  const std::map<int, std::string> now = optionalGroupTexts();
  auto writes = [&](int code, bool notBuiltIn) { return writesOptional(m_dxfGroups, now, code, notBuiltIn); };
  // A shaded viewport's mode; 2D wireframe, the default, is left out.
  if (writes(281, renderMode() != 0))
    pFiler->wrInt8(281, static_cast<OdInt8>(renderMode()));
  if (writes(65, !m_ucsSaved))
    pFiler->wrInt16(65, m_ucsSaved ? 1 : 0);
  if (writes(110, ucsOrigin() != OdGePoint3d()))
    pFiler->wrPoint3d(110, ucsOrigin());
  if (writes(111, ucsXAxis() != OdGeVector3d(1, 0, 0)))
    pFiler->wrVector3d(111, ucsXAxis());
  if (writes(112, ucsYAxis() != OdGeVector3d(0, 1, 0)))
    pFiler->wrVector3d(112, ucsYAxis());
  if (writes(345, !ucsName().isNull()) && !ucsName().isNull())
    pFiler->wrObjectId(345, ucsName());
  if (writes(79, orthographicUcs() != 0))
    pFiler->wrInt16(79, orthographicUcs());
  if (writes(146, elevation() != 0.0))
    pFiler->wrDouble(146, elevation());
}

OdResult OdDbViewTableRecord::dxfInFields(OdDbDxfFiler* pFiler)
{
  OptionalGroups optional(pFiler, m_dxfGroups);
  const OdResult res = readRecord(this, pFiler, L"AcDbViewTableRecord", [&](int code) {
    OdGePoint2d p;
    OdGePoint3d q;
    OdGeVector3d v;
    switch (code) {
    case 70:
      m_paperspace = (pFiler->rdInt16() & 1) != 0;
      break;
    case 10:
      pFiler->rdPoint2d(p);
      setCenterPoint(p);
      break;
    case 11:
      pFiler->rdVector3d(v);
      setViewDirection(v);
      break;
    case 12:
      pFiler->rdPoint3d(q);
      setTarget(q);
      break;
    case 40:
      setHeight(pFiler->rdDouble());
      break;
    case 41:
      setWidth(pFiler->rdDouble());
      break;
    case 42:
      setLensLength(pFiler->rdDouble());
      break;
    case 50:
      setViewTwist(radiansTimesPiOf(pFiler->rdAngle()));
      break;
    case 300:
      m_category = pFiler->rdString();
      break;
    case 331: // the layout a paper space view was made on
      m_layoutId = pFiler->rdObjectId();
      break;
    case 43:
      setFrontClipDistance(pFiler->rdDouble());
      break;
    case 44:
      setBackClipDistance(pFiler->rdDouble());
      break;
    case 72:
      m_ucsAssociated = pFiler->rdInt16() != 0;
      optional.seen(code);
      break;
    default:
      readUcsGroup(this, pFiler, code, optional);
      break;
    }
  });
  optional.finish(optionalGroupTexts());
  return res;
}

std::map<int, std::string> OdDbViewTableRecord::optionalGroupTexts() const
{
  return {{72, groupText(m_ucsAssociated ? 1 : 0)},
          {110, groupText(ucsOrigin())},
          {111, groupText(ucsXAxis())},
          {112, groupText(ucsYAxis())},
          {345, groupText(ucsName())},
          {79, groupText(static_cast<int>(orthographicUcs()))},
          {146, groupText(elevation())}};
}

void OdDbViewTableRecord::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbSymbolTableRecord::dxfOutFields(pFiler);
  writeRecordHead(pFiler, L"AcDbViewTableRecord", getName(), m_paperspace ? 1 : 0);
  pFiler->wrDouble(40, height());
  pFiler->wrPoint2d(10, centerPoint());
  pFiler->wrDouble(41, width());
  pFiler->wrVector3d(11, viewDirection().isZeroLength() ? kZAxis : viewDirection());
  pFiler->wrPoint3d(12, target());
  pFiler->wrDouble(42, lensLength());
  pFiler->wrDouble(43, frontClipDistance());
  pFiler->wrDouble(44, backClipDistance());
  pFiler->wrAngle(50, degreesOf(viewTwist(), radiansTimesPiOf));
  pFiler->wrInt16(71, 0);
  // The view's UCS when it has one; groups that came with the file go back as they were.
  const std::map<int, std::string> now = optionalGroupTexts();
  auto writes = [&](int code) { return writesOptional(m_dxfGroups, now, code, m_ucsAssociated); };
  if (writes(72))
    pFiler->wrInt16(72, m_ucsAssociated ? 1 : 0);
  if (writes(110))
    pFiler->wrPoint3d(110, ucsOrigin());
  if (writes(111))
    pFiler->wrVector3d(111, ucsXAxis());
  if (writes(112))
    pFiler->wrVector3d(112, ucsYAxis());
  if (writes(79))
    pFiler->wrInt16(79, orthographicUcs());
  if (writes(146))
    pFiler->wrDouble(146, elevation());
  if (!ucsName().isNull() && writesOptional(m_dxfGroups, now, 345, true))
    pFiler->wrObjectId(345, ucsName());
  // The view's category, as the view manager groups named views.
  if (!m_category.isEmpty())
    pFiler->wrString(300, m_category);
  // The layout of a paper space view, which the group codes of the format leave out: without it
  // the view would belong to no layout once read back.
  if (m_paperspace && !m_layoutId.isNull())
    pFiler->wrObjectId(331, m_layoutId);
}

OdResult OdDbUCSTableRecord::dxfInFields(OdDbDxfFiler* pFiler)
{
  return readRecord(this, pFiler, L"AcDbUCSTableRecord", [&](int code) {
    switch (code) {
    case 10:
      pFiler->rdPoint3d(m_origin);
      break;
    case 11:
      pFiler->rdVector3d(m_xAxis);
      break;
    case 12:
      pFiler->rdVector3d(m_yAxis);
      break;
    default:
      break;
    }
  });
}

void OdDbUCSTableRecord::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbSymbolTableRecord::dxfOutFields(pFiler);
  writeRecordHead(pFiler, L"AcDbUCSTableRecord", getName(), 0);
  pFiler->wrPoint3d(10, m_origin);
  pFiler->wrVector3d(11, m_xAxis);
  pFiler->wrVector3d(12, m_yAxis);
}

OdResult OdDbRegAppTableRecord::dxfInFields(OdDbDxfFiler* pFiler)
{
  return readRecord(this, pFiler, L"AcDbRegAppTableRecord", [](int) {});
}

void OdDbRegAppTableRecord::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbSymbolTableRecord::dxfOutFields(pFiler);
  writeRecordHead(pFiler, L"AcDbRegAppTableRecord", getName(), 0);
}

// ---------------------------------------------------------------------------------------------
OdResult OdDbDictionary::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  atMarker(pFiler, L"AcDbDictionary");
  m_entries.clear();
  OdString name;
  readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 280:
      m_hard = pFiler->rdBool();
      break;
    case 281: {
      // A value outside the kinds is read as the default (keep the existing record).
      const OdInt16 style = pFiler->rdInt16();
      m_mergeStyle = style >= OdDb::kDrcNotApplicable && style <= OdDb::kDrcUnmangleName
                       ? static_cast<OdDb::DuplicateRecordCloning>(style)
                       : OdDb::kDrcIgnore;
    } break;
    case 3: {
      name = pFiler->rdString();
      // A key with control characters is no name another reader takes (nor, in binary files,
      // one a save writes back the same): each becomes "_", as in a table record's name.
      OdString mended = name;
      for (int k = 0; k < mended.getLength(); ++k)
        if (mended[k] < 0x20 || mended[k] == 0x7f)
          mended.setAt(k, L'_');
      if (mended != name) {
        const OdString base = mended;
        for (int n = 1; findName(mended) >= 0; ++n)
          mended = base + L"_" + OdString(std::to_string(n));
        if (oddxf::InFiler* in = fileIn(pFiler))
          in->note(OdString(L"the dictionary key \"") + name.left(40) + L"\" holds control characters; renamed \"" +
                   mended + L"\"");
        name = mended;
      }
      break;
    }
    case 350:
    case 360: {
      const OdDbObjectId id = pFiler->rdObjectId();
      if (name.isEmpty() || id.isNull() || findName(name) >= 0)
        break; // a nameless, empty or repeated entry points nowhere useful
      Entry entry{name, id};
      unsigned int pos = m_entries.size();
      // Files list the entries sorted; insert in order without a search for the common case.
      while (pos > 0 && m_entries[pos - 1].name.iCompare(name) > 0)
        --pos;
      m_entries.insertAt(pos, entry);
      name.empty();
      break;
    }
    default:
      break;
    }
  });
  return eOk;
}

void OdDbDictionary::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbDictionary");
  if (m_hard)
    pFiler->wrBool(280, true);
  pFiler->wrInt16(281, static_cast<OdInt16>(m_mergeStyle));
  for (const Entry& e : m_entries) {
    if (e.id.isNull() || e.id.isErased())
      continue;
    pFiler->wrString(3, e.name);
    pFiler->wrObjectId(m_hard ? 360 : 350, e.id);
  }
}

OdResult OdDbLayout::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  // The page setup comes first, up to the layout's own marker.
  dxfInPlotFields(pFiler, L"AcDbLayout");
  OdGePoint3d extMin, extMax;
  bool haveExt = false;
  readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 1:
      m_name = pFiler->rdString();
      break;
    case 71:
      m_tabOrder = pFiler->rdInt16();
      break;
    case 10:
      pFiler->rdPoint2d(m_limMin);
      break;
    case 11:
      pFiler->rdPoint2d(m_limMax);
      break;
    case 14:
      pFiler->rdPoint3d(extMin);
      haveExt = true;
      break;
    case 15:
      pFiler->rdPoint3d(extMax);
      haveExt = true;
      break;
    case 330:
      m_blockId = pFiler->rdObjectId();
      break;
    case 331:
      m_activeViewport = pFiler->rdObjectId();
      break;
    default:
      break;
    }
  });
  if (haveExt && extMin.x <= extMax.x && extMin.y <= extMax.y && extMin.z <= extMax.z)
    m_extents.set(extMin, extMax);
  return eOk;
}

void OdDbLayout::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  dxfOutPlotFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbLayout");
  pFiler->wrString(1, m_name);
  pFiler->wrInt16(70, 1);
  pFiler->wrInt16(71, static_cast<OdInt16>(m_tabOrder));
  pFiler->wrPoint2d(10, m_limMin);
  pFiler->wrPoint2d(11, m_limMax);
  pFiler->wrPoint3d(12, OdGePoint3d());
  const bool valid = m_extents.isValidExtents();
  pFiler->wrPoint3d(14, valid ? m_extents.minPoint() : OdGePoint3d(1e20, 1e20, 1e20));
  pFiler->wrPoint3d(15, valid ? m_extents.maxPoint() : OdGePoint3d(-1e20, -1e20, -1e20));
  pFiler->wrDouble(146, 0.0);
  pFiler->wrPoint3d(13, OdGePoint3d());
  pFiler->wrVector3d(16, OdGeVector3d(1, 0, 0));
  pFiler->wrVector3d(17, OdGeVector3d(0, 1, 0));
  pFiler->wrInt16(76, 0);
  pFiler->wrObjectId(330, m_blockId);
  if (!m_activeViewport.isNull() && m_activeViewport.isValid())
    pFiler->wrObjectId(331, m_activeViewport);
}

OdResult OdDbXrecord::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  atMarker(pFiler, L"AcDbXrecord");
  m_chain = nullptr;
  OdResBufPtr tail;
  bool first = true;
  // Everything after the marker is data, extended data codes included.
  while (!pFiler->atEOF()) {
    const int code = pFiler->nextItem();
    if (first && code == 280) {
      first = false;
      m_mergeStyle = pFiler->rdInt16();
      continue;
    }
    first = false;
    // The program's own objects keep typed values here under their result-buffer types (5001 a
    // real, 5010 a long, ...), and drawings hold them so: read and written back as they are.
    const bool resbufType = code >= 5000 && code <= 5031;
    if (oddxf::InFiler* in = fileIn(pFiler))
      if (!resbufType && !in->keepable(code, in->currentRawText()))
        continue;
    tail = appendTo(m_chain, tail, readGroup(pFiler, code));
  }
  return eOk;
}

void OdDbXrecord::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbXrecord");
  pFiler->wrInt16(280, static_cast<OdInt16>(m_mergeStyle));
  for (OdResBufPtr rb = m_chain; rb; rb = rb->next())
    writeGroup(pFiler, rb);
}

OdResult OdDbDictionaryVar::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  atMarker(pFiler, L"DictionaryVariables");
  readToEnd(pFiler, [&](int code) {
    if (code == 280)
      m_schema = pFiler->rdInt16();
    else if (code == 1)
      m_value = pFiler->rdString();
  });
  return eOk;
}

void OdDbDictionaryVar::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"DictionaryVariables");
  pFiler->wrInt16(280, m_schema);
  pFiler->wrString(1, m_value);
}

// ---------------------------------------------------------------------------------------------
template <class Base>
OdString OdDbRawDxfT<Base>::dxfName() const
{
  return m_dxfName;
}

template <class Base>
void OdDbRawDxfT<Base>::setDxfName(const OdString& name)
{
  this->assertWriteEnabled();
  m_dxfName = name;
}

template <class Base>
const OdDbRawDxfGroups& OdDbRawDxfT<Base>::groups() const
{
  return m_groups;
}

template <class Base>
void OdDbRawDxfT<Base>::setGroups(OdDbRawDxfGroups groups)
{
  this->assertWriteEnabled();
  m_groups = std::move(groups);
}

template <class Base>
OdResult OdDbRawDxfT<Base>::dwgInFields(OdDbDwgFiler* pFiler)
{
  Base::dwgInFields(pFiler);
  dwgInRaw(pFiler, m_dxfName, m_groups);
  return eOk;
}

template <class Base>
void OdDbRawDxfT<Base>::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  Base::dwgOutFields(pFiler);
  dwgOutRaw(pFiler, m_dxfName, m_groups);
}

template <class Base>
OdResult OdDbRawDxfT<Base>::dxfInFields(OdDbDxfFiler* pFiler)
{
  readRaw(pFiler, m_groups);
  return eOk;
}

template <class Base>
void OdDbRawDxfT<Base>::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  writeRaw(pFiler, m_groups, this->handle(), m_dxfName == L"MTEXT", this->ownerId(),
           this->isKindOf(OdDbEntity::desc()));
}

template class OdDbRawDxfT<OdDbObject>;
template class OdDbRawDxfT<OdDbEntity>;

OdDbRawDxfObject::OdDbRawDxfObject() = default;
OdDbRawDxfEntity::OdDbRawDxfEntity() = default;
OdResult OdDbRawDxfEntity::subTransformBy(const OdGeMatrix3d&) { return eNotApplicable; }

namespace
{
// The range of a raw entity's groups that holds its common data: its AcDbEntity part, or in
// R12's form (no subclass markers) everything before extended data.
std::pair<std::size_t, std::size_t> commonPart(const OdDbRawDxfGroups& groups)
{
  std::size_t begin = groups.size(), end = groups.size();
  bool markers = false;
  for (std::size_t k = 0; k < groups.size(); ++k) {
    const int code = groups[k].first;
    if (code >= 1000) {
      end = k;
      break;
    }
    if (code != 100)
      continue;
    markers = true;
    if (begin != groups.size()) {
      end = k;
      break;
    }
    if (groups[k].second == "AcDbEntity")
      begin = k + 1;
  }
  if (!markers)
    return {0, end};
  return {std::min(begin, end), end};
}

bool rawInt(const std::string& text, std::int64_t& value) { return oddxf::InFiler::parseInt(text, value); }

// The colour groups 62 and 420 of the range name, as the entity's reader takes them.
OdCmColor rawColor(const OdDbRawDxfGroups& groups, std::pair<std::size_t, std::size_t> part)
{
  OdCmColor color;
  for (std::size_t k = part.first; k < part.second; ++k) {
    std::int64_t v = 0;
    if (!rawInt(groups[k].second, v))
      continue;
    if (groups[k].first == 62 && !color.isByColor() && v >= -32768 && v <= 32767)
      color = colorFromIndex(static_cast<OdInt16>(v));
    else if (groups[k].first == 420)
      color.setRGB(static_cast<OdUInt8>(v >> 16), static_cast<OdUInt8>(v >> 8), static_cast<OdUInt8>(v));
  }
  return color;
}

// A name the kept groups give, read as the reader reads any name: caret codes undone. A 0 byte the
// file gave goes out as "^@"; read so, the next read names the same record the first did.
OdString keptName(const std::string& group) { return oddxf::decodeText(group, true, CP_UNDEFINED, true); }

bool sameName(const std::string& group, const OdString& name)
{
  return oddxf::decodeUnicodeEscapes(keptName(group)).iCompare(name) == 0;
}
} // namespace

OdResult OdDbRawDxfEntity::dxfInFields(OdDbDxfFiler* pFiler)
{
  const OdResult res = OdDbRawDxfT<OdDbEntity>::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  const OdDbRawDxfGroups& kept = groups();
  const auto part = commonPart(kept);
  bool layerNamed = false;
  for (std::size_t k = part.first; k < part.second; ++k) {
    const auto& g = kept[k];
    std::int64_t v = 0;
    if (g.first == 8) {
      m_layerId = namedRecord(pFiler, oddxf::kLayerTable, keptName(g.second));
      layerNamed = true;
    } else if (g.first == 6) {
      const OdDbObjectId lt = namedRecord(pFiler, oddxf::kLtypeTable, keptName(g.second));
      if (!lt.isNull())
        m_linetypeId = lt;
    } else if (g.first == 370 && rawInt(g.second, v) && v >= -32768 && v <= 32767) {
      m_lineWeight = lineWeightOf(static_cast<OdInt16>(v));
    }
  }
  // Without a layer group the entity stands on layer 0, as the writer's current form says.
  if (!layerNamed)
    m_layerId = namedRecord(pFiler, oddxf::kLayerTable, OdString(L"0"));
  m_color = rawColor(kept, part);
  m_commonFromGroups = true;
  return eOk;
}

OdResult OdDbRawDxfEntity::dwgInFields(OdDbDwgFiler* pFiler)
{
  const OdResult res = OdDbRawDxfT<OdDbEntity>::dwgInFields(pFiler);
  m_commonFromGroups = pFiler->rdBool();
  return res;
}

void OdDbRawDxfEntity::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbRawDxfT<OdDbEntity>::dwgOutFields(pFiler);
  pFiler->wrBool(m_commonFromGroups);
}

void OdDbRawDxfEntity::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  if (!m_commonFromGroups) {
    OdDbRawDxfT<OdDbEntity>::dxfOutFields(pFiler);
    return;
  }
  const OdDbRawDxfGroups& kept = groups();
  const auto part = commonPart(kept);
  // What the groups name, against what the entity has now: only a change is written anew.
  const OdString layerNow = m_layerId.isNull() ? OdString() : recordNameOf(pFiler, m_layerId);
  const OdString linetypeNow = m_linetypeId.isNull() ? OdString() : recordNameOf(pFiler, m_linetypeId);
  bool layerSaid = false, linetypeSaid = false, weightSaid = false;
  bool changed = !(rawColor(kept, part) == m_color);
  const bool colorChanged = changed;
  for (std::size_t k = part.first; k < part.second; ++k) {
    const auto& g = kept[k];
    std::int64_t v = 0;
    if (g.first == 8) {
      layerSaid = true;
      changed = changed || (!layerNow.isEmpty() && !sameName(g.second, layerNow));
    } else if (g.first == 6) {
      linetypeSaid = true;
      changed = changed || (!linetypeNow.isEmpty() && !sameName(g.second, linetypeNow));
    } else if (g.first == 370) {
      weightSaid = true;
      changed = changed || !rawInt(g.second, v) || lineWeightOf(static_cast<OdInt16>(v)) != m_lineWeight;
    }
  }
  const bool linetypeGiven = !linetypeNow.isEmpty() && linetypeNow.iCompare(L"ByLayer") != 0;
  changed = changed || (!layerSaid && !layerNow.isEmpty() && layerNow != L"0") ||
            (!linetypeSaid && linetypeGiven) || (!weightSaid && m_lineWeight != OdDb::kLnWtByLayer);
  // Groups of R12's form (only an entity made in code keeps them: the reader gives every raw
  // entity the current form) are written as they stand.
  if (!changed || part.first == 0 || part.first >= kept.size()) {
    OdDbRawDxfT<OdDbEntity>::dxfOutFields(pFiler);
    return;
  }
  // The common part written from the entity's values, in the order of the part as read; the
  // groups the part does not know stay where they were.
  OdDbRawDxfGroups now;
  now.reserve(kept.size() + 4);
  now.insert(now.end(), kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(part.first));
  auto text = [](const OdString& s) { return std::string(s.toUtf8()); };
  now.emplace_back(8, text(layerNow.isEmpty() ? OdString(L"0") : layerNow));
  if (linetypeGiven)
    now.emplace_back(6, text(linetypeNow));
  const OdCmColor& color = m_color;
  for (std::size_t k = part.first; k < part.second; ++k) {
    const int code = kept[k].first;
    if (code == 8 || code == 6 || code == 370 || (colorChanged && (code == 62 || code == 420 || code == 430)))
      continue;
    now.push_back(kept[k]);
  }
  if (colorChanged) {
    if (color.isByBlock())
      now.emplace_back(62, "0");
    else if (color.isByColor()) {
      now.emplace_back(62, std::to_string(color.colorIndex() > 0 && color.colorIndex() < 256 ? color.colorIndex() : 7));
      now.emplace_back(420, std::to_string((int(color.red()) << 16) | (int(color.green()) << 8) | int(color.blue())));
    } else if (!color.isByLayer())
      now.emplace_back(62, std::to_string(color.colorIndex()));
  }
  if (m_lineWeight != OdDb::kLnWtByLayer)
    now.emplace_back(370, std::to_string(static_cast<int>(m_lineWeight)));
  now.insert(now.end(), kept.begin() + static_cast<std::ptrdiff_t>(part.second), kept.end());
  writeRaw(pFiler, now, handle(), dxfName() == L"MTEXT", ownerId(), true);
}

// ---------------------------------------------------------------------------------------------
// Block references, attributes and attribute definitions, and the draw order of a block.
namespace
{
OdDbObjectId blockNamed(OdDbDxfFiler* f, const OdString& name)
{
  if (oddxf::InFiler* in = fileIn(f))
    if (in->context())
      return in->context()->recordId(oddxf::kBlockRecordTable, name);
  OdDbDatabase* db = f->database();
  if (!db || name.isEmpty())
    return OdDbObjectId();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
  return table ? table->getAt(name) : OdDbObjectId();
}

// One group of the AcDbText part of an attribute or definition; false for groups of other parts.
bool readTextGroup(OdDbText* text, OdDbDxfFiler* f, int code)
{
  switch (code) {
  case 1:
    text->setTextString(f->rdString());
    return true;
  case 7: {
    const OdDbObjectId style = namedRecord(f, oddxf::kStyleTable, f->rdString());
    if (!style.isNull())
      text->setTextStyle(style);
    return true;
  }
  case 10: {
    OdGePoint3d p;
    f->rdPoint3d(p);
    text->setPosition(p);
    return true;
  }
  case 11: {
    OdGePoint3d p;
    f->rdPoint3d(p);
    text->setAlignmentPoint(p);
    return true;
  }
  case 39:
    text->setThickness(f->rdDouble());
    return true;
  case 40: {
    const double h = f->rdDouble();
    if (h > 0.0 && std::isfinite(h))
      text->setHeight(h);
    return true;
  }
  case 41: {
    const double w = f->rdDouble();
    if (w > 0.0 && std::isfinite(w))
      text->setWidthFactor(w);
    return true;
  }
  case 50:
    text->setRotation(radiansOf(f->rdAngle()));
    return true;
  case 51:
    text->setOblique(radiansOf(f->rdAngle()));
    return true;
  case 71: {
    const OdInt16 flags = f->rdInt16();
    text->mirrorInX((flags & 2) != 0);
    text->mirrorInY((flags & 4) != 0);
    return true;
  }
  case 72: {
    const OdInt16 mode = f->rdInt16();
    text->setHorizontalMode(static_cast<OdDb::TextHorzMode>(mode >= 0 && mode <= 5 ? mode : 0));
    return true;
  }
  case 74: {
    const OdInt16 mode = f->rdInt16();
    text->setVerticalMode(static_cast<OdDb::TextVertMode>(mode >= 0 && mode <= 3 ? mode : 0));
    return true;
  }
  case 210: {
    OdGeVector3d n;
    f->rdVector3d(n);
    if (n.length() > 1e-12)
      text->setNormal(n);
    return true;
  }
  default:
    return false;
  }
}

// An attribute's or definition's points, read in its plane, into the world.
void placeTextInWorld(OdDbText* text, bool alignmentRead)
{
  const OdGeVector3d n = text->normal();
  text->setPosition(oddxf::planePointIn(text, 10, n, text->position()));
  if (alignmentRead)
    text->setAlignmentPoint(oddxf::planePointIn(text, 11, n, text->alignmentPoint()));
}

void writeTextPart(const OdDbText* text, OdDbDxfFiler* f)
{
  f->wrSubclassMarker(L"AcDbText");
  f->wrDoubleOpt(39, text->thickness(), 0.0);
  f->wrPoint3d(10, oddxf::planePointOut(text, 10, text->normal(), text->position()));
  f->wrDouble(40, text->height());
  f->wrString(1, text->textString());
  f->wrDoubleOpt(50, degreesOf(text->rotation(), radiansOf), 0.0);
  f->wrDoubleOpt(41, text->widthFactor(), 1.0);
  f->wrDoubleOpt(51, degreesOf(text->oblique(), radiansOf), 0.0);
  f->wrString(7, textStyleNameOf(f, text->textStyle()));
  const OdInt16 flags =
    static_cast<OdInt16>((text->isMirroredInX() ? 2 : 0) | (text->isMirroredInY() ? 4 : 0));
  f->wrInt16Opt(71, flags, 0);
  f->wrInt16Opt(72, static_cast<OdInt16>(text->horizontalMode()), 0);
  if (text->horizontalMode() != OdDb::kTextLeft || text->verticalMode() != OdDb::kTextBase)
    f->wrPoint3d(11, oddxf::planePointOut(text, 11, text->normal(), text->alignmentPoint()));
  f->wrVector3dOpt(210, text->normal(), kZAxis);
}

// What a multi-line attribute's kept part goes with: its text and place. The place of an aligned
// text is its alignment point, from which the open places it again.
void attributePlaceOf(const OdDbText* text, double (&place)[5])
{
  const bool aligned = text->horizontalMode() != OdDb::kTextLeft || text->verticalMode() != OdDb::kTextBase;
  const OdGePoint3d at = aligned ? text->alignmentPoint() : text->position();
  place[0] = at.x;
  place[1] = at.y;
  place[2] = at.z;
  place[3] = text->height();
  place[4] = text->rotation();
}

// A group after the tag of an attribute or definition from a file: from the kind (71) of a
// multi-line one on, the groups (the embedded text among them) are nothing modelled here and are
// kept as they came. True for a group kept.
bool keepAttributePart(OdDbText* text, OdDbDxfFiler* f, int code)
{
  oddxf::InFiler* in = fileIn(f);
  if (!in)
    return false;
  OdDbObjectImpl* impl = OdDbObjectImpl::of(text);
  const OdDbObjectImpl::FileKept* kept = impl->fileKeptIfAny();
  if (code != 71 && (!kept || kept->attributePart.empty()))
    return false;
  if (code == 71 && (!kept || kept->attributePart.empty())) {
    std::int64_t kind = 0;
    if (!oddxf::InFiler::parseInt(in->currentValue(), kind) || (kind != 2 && kind != 4))
      return false;
  }
  impl->fileKept().attributePart.emplace_back(code, std::string(in->currentValue()));
  return true;
}

// After an attribute or definition is read: what its kept part goes with.
void noteAttributePart(OdDbText* text)
{
  OdDbObjectImpl* impl = OdDbObjectImpl::of(text);
  const OdDbObjectImpl::FileKept* kept = impl->fileKeptIfAny();
  if (!kept || kept->attributePart.empty())
    return;
  OdDbObjectImpl::FileKept& own = impl->fileKept();
  own.attributeText = text->textString().toUtf8();
  attributePlaceOf(text, own.attributePlace);
}

// The kept part, into a file that has multi-line attributes (2018 on), while the text, height
// and rotation are those read with it; an attribute moved since moves its points (the alignment
// point, 11, and the embedded text's, 10) along. Else the attribute is written as the single line
// it holds.
void writeAttributePart(const OdDbText* text, OdDbDxfFiler* f)
{
  const OdDbObjectImpl::FileKept* kept = OdDbObjectImpl::of(text)->fileKeptIfAny();
  oddxf::OutFiler* out = dynamic_cast<oddxf::OutFiler*>(f);
  if (!out || !kept || kept->attributePart.empty() || f->dwgVersion() < OdDb::kDHL_1032 ||
      kept->attributeText != text->textString().toUtf8())
    return;
  double place[5];
  attributePlaceOf(text, place);
  if (place[3] != kept->attributePlace[3] || place[4] != kept->attributePlace[4])
    return;
  const double by[3] = {place[0] - kept->attributePlace[0], place[1] - kept->attributePlace[1],
                        place[2] - kept->attributePlace[2]};
  const bool moved = by[0] != 0.0 || by[1] != 0.0 || by[2] != 0.0;
  // The points' groups: 11, 21, 31 before the embedded text, 10, 20, 30 in it.
  std::vector<double> moves(kept->attributePart.size(), 0.0);
  std::vector<bool> isPoint(kept->attributePart.size(), false);
  bool embedded = false;
  for (std::size_t i = 0; moved && i < kept->attributePart.size(); ++i) {
    const auto& group = kept->attributePart[i];
    if (group.first == 101)
      embedded = true;
    const int axis = (group.first - (embedded ? 10 : 11)) / 10;
    if ((group.first - (embedded ? 10 : 11)) % 10 != 0 || axis < 0 || axis > 2)
      continue;
    double v = 0.0;
    if (!oddxf::InFiler::parseDouble(group.second, v) || !std::isfinite(v))
      return; // a point that does not read cannot be moved
    moves[i] = v + by[axis];
    isPoint[i] = true;
  }
  for (std::size_t i = 0; i < kept->attributePart.size(); ++i) {
    const auto& group = kept->attributePart[i];
    if (isPoint[i])
      out->wrDouble(group.first, moves[i]);
    else
      out->wrRawText(group.first, group.second, false);
  }
}

} // namespace

OdResult OdDbBlockReference::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = enterEntity(this, pFiler, L"AcDbBlockReference");
  if (res != eOk)
    return res;
  readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 2:
      m_blockId = blockNamed(pFiler, pFiler->rdString());
      break;
    case 10:
      pFiler->rdPoint3d(m_position);
      break;
    case 41:
    case 42:
    case 43: {
      const double v = pFiler->rdDouble();
      if (v != 0.0 && std::isfinite(v))
        (code == 41 ? m_scale.sx : code == 42 ? m_scale.sy : m_scale.sz) = v;
      break;
    }
    case 50:
      m_rotation = radiansTimesPiOf(pFiler->rdAngle());
      break;
    case 210: {
      OdGeVector3d n;
      pFiler->rdVector3d(n);
      if (n.length() > 1e-12)
        m_normal = n.normal();
      break;
    }
    default:
      break;
    }
  });
  m_position = oddxf::planePointIn(this, 10, m_normal, m_position);
  return eOk;
}

void OdDbBlockReference::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbEntity::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbBlockReference");
  // The same attributes as the writer writes after the reference, so that 66 never promises more;
  // told by a writer that has them open.
  const oddxf::OutFiler* out = dynamic_cast<const oddxf::OutFiler*>(pFiler);
  const int follow = out ? out->attributesFollow() : -1;
  bool attributes = follow > 0;
  for (unsigned i = 0; follow < 0 && i < m_attributes.size() && !attributes; ++i) {
    if (m_attributes[i].isErased())
      continue;
    OdDbObjectPtr attr = m_attributes[i].openObject();
    attributes = attr && attr->isKindOf(OdDbAttribute::desc()) && !OdDbObjectImpl::of(attr)->hidden();
  }
  if (attributes)
    pFiler->wrInt16(66, 1);
  pFiler->wrString(2, recordNameOf(pFiler, m_blockId));
  pFiler->wrPoint3d(10, oddxf::planePointOut(this, 10, m_normal, m_position));
  pFiler->wrDoubleOpt(41, m_scale.sx, 1.0);
  pFiler->wrDoubleOpt(42, m_scale.sy, 1.0);
  pFiler->wrDoubleOpt(43, m_scale.sz, 1.0);
  pFiler->wrDoubleOpt(50, degreesOf(m_rotation, radiansTimesPiOf), 0.0);
  pFiler->wrVector3dOpt(210, m_normal, kZAxis);
}

OdResult OdDbAttributeDefinition::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = enterEntity(this, pFiler, L"AcDbText");
  if (res != eOk)
    return res;
  bool tagSeen = false;
  bool alignmentRead = false;
  readToEnd(pFiler, [&](int code) {
    // After the tag 71 and 72 are the attribute's kind and its own flags, not the text's mirror
    // and alignment; only the vertical alignment (74) lives there.
    if (tagSeen && keepAttributePart(this, pFiler, code))
      return;
    // The alignment point and the normal may follow the tag where the groups come in R12's order.
    alignmentRead = alignmentRead || code == 11;
    if ((!tagSeen || code == 74 || code == 11 || code == 210) && readTextGroup(this, pFiler, code))
      return;
    switch (code) {
    case 2: {
      const OdString tag = pFiler->rdString();
      m_tag = tag;
      tagSeen = true;
      break;
    }
    case 3:
      m_prompt = pFiler->rdString();
      break;
    case 70:
      m_flags = static_cast<OdInt16>(pFiler->rdInt16() & 15);
      break;
    case 280: {
      // The first 280 of the part is its version; the one after the tag locks the position.
      const OdInt16 v = pFiler->rdInt16();
      if (tagSeen)
        m_lockPosition = v != 0;
      break;
    }
    default:
      break;
    }
  });
  if (m_tag.isEmpty() && fileIn(pFiler))
    fileIn(pFiler)->failHere(L"an attribute definition without a tag (group 2)");
  placeTextInWorld(this, alignmentRead);
  noteAttributePart(this);
  return eOk;
}

void OdDbAttributeDefinition::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbEntity::dxfOutFields(pFiler);
  writeTextPart(this, pFiler);
  pFiler->wrSubclassMarker(L"AcDbAttributeDefinition");
  if (pFiler->dwgVersion() >= OdDb::kDHL_1024)
    pFiler->wrInt8(280, 0);
  pFiler->wrString(3, m_prompt);
  pFiler->wrString(2, m_tag);
  pFiler->wrInt16(70, m_flags);
  pFiler->wrInt16Opt(74, static_cast<OdInt16>(verticalMode()), 0);
  if (pFiler->dwgVersion() >= OdDb::kDHL_1024)
    pFiler->wrInt8(280, m_lockPosition ? 1 : 0);
  writeAttributePart(this, pFiler);
}

OdResult OdDbAttribute::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = enterEntity(this, pFiler, L"AcDbText");
  if (res != eOk)
    return res;
  bool tagSeen = false;
  bool alignmentRead = false;
  readToEnd(pFiler, [&](int code) {
    // After the tag 71 and 72 are the attribute's kind and its own flags, not the text's mirror
    // and alignment; only the vertical alignment (74) lives there.
    if (tagSeen && keepAttributePart(this, pFiler, code))
      return;
    // The alignment point and the normal may follow the tag where the groups come in R12's order.
    alignmentRead = alignmentRead || code == 11;
    if ((!tagSeen || code == 74 || code == 11 || code == 210) && readTextGroup(this, pFiler, code))
      return;
    switch (code) {
    case 2:
      m_tag = pFiler->rdString();
      tagSeen = true;
      break;
    case 70:
      m_flags = static_cast<OdInt16>(pFiler->rdInt16() & 15);
      break;
    case 280: {
      const OdInt16 v = pFiler->rdInt16();
      if (tagSeen)
        m_lockPosition = v != 0;
      break;
    }
    default:
      break;
    }
  });
  if (m_tag.isEmpty() && fileIn(pFiler))
    fileIn(pFiler)->failHere(L"an attribute without a tag (group 2)");
  placeTextInWorld(this, alignmentRead);
  noteAttributePart(this);
  return eOk;
}

void OdDbAttribute::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbEntity::dxfOutFields(pFiler);
  writeTextPart(this, pFiler);
  pFiler->wrSubclassMarker(L"AcDbAttribute");
  if (pFiler->dwgVersion() >= OdDb::kDHL_1024)
    pFiler->wrInt8(280, 0);
  pFiler->wrString(2, m_tag);
  pFiler->wrInt16(70, m_flags);
  pFiler->wrInt16Opt(74, static_cast<OdInt16>(verticalMode()), 0);
  if (pFiler->dwgVersion() >= OdDb::kDHL_1024)
    pFiler->wrInt8(280, m_lockPosition ? 1 : 0);
  writeAttributePart(this, pFiler);
}

OdResult OdDbGroup::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  atMarker(pFiler, L"AcDbGroup");
  m_ids.clear();
  readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 300:
      m_description = pFiler->rdString();
      break;
    case 70:
      m_anonymous = pFiler->rdInt16() != 0;
      break;
    case 71:
      m_selectable = pFiler->rdInt16() != 0;
      break;
    case 340: {
      const OdDbObjectId id = pFiler->rdObjectId();
      if (!id.isNull() && std::find(m_ids.begin(), m_ids.end(), id) == m_ids.end())
        m_ids.append(id);
      break;
    }
    default:
      break;
    }
  });
  return eOk;
}

void OdDbGroup::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbGroup");
  pFiler->wrString(300, m_description);
  pFiler->wrInt16(70, m_anonymous ? 1 : 0);
  pFiler->wrInt16(71, m_selectable ? 1 : 0);
  for (const OdDbObjectId& id : m_ids)
    if (!id.isNull() && !id.isErased())
      pFiler->wrObjectId(340, id);
}

OdResult OdDbSortentsTable::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  atMarker(pFiler, L"AcDbSortentsTable");
  // Pairs of an entity (331) and its sort handle (5): drawn in sort handle order.
  std::vector<std::pair<OdUInt64, OdDbObjectId>> pairs;
  OdDbObjectId pending;
  readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 330:
      m_blockId = pFiler->rdObjectId();
      break;
    case 331:
      pending = pFiler->rdObjectId();
      break;
    case 5:
      if (!pending.isNull())
        pairs.emplace_back(pFiler->rdHandle().value(), pending);
      pending = OdDbObjectId();
      break;
    default:
      break;
    }
  });
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  m_order.clear();
  for (const auto& p : pairs)
    m_order.append(p.second);
  return eOk;
}

void OdDbSortentsTable::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbSortentsTable");
  pFiler->wrObjectId(330, m_blockId);
  // Sort handles: the entities' own handles in ascending order, given out in draw order.
  std::vector<OdUInt64> handles;
  for (const OdDbObjectId& id : m_order)
    if (!id.isNull())
      handles.push_back(id.getHandle().value());
  std::sort(handles.begin(), handles.end());
  std::size_t i = 0;
  for (const OdDbObjectId& id : m_order) {
    if (id.isNull())
      continue;
    pFiler->wrObjectId(331, id);
    pFiler->wrHandle(5, OdDbHandle(handles[i++]));
  }
}
