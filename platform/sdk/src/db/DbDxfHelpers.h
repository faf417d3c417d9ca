#pragma once

// Small helpers of the DXF filing of the tables, fields, links, scales, views and plot settings.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../dxf/DxfFileFiler.h"
#include "DbBlockTable.h"
#include "DbDatabase.h"
#include "DbDxfFiler.h"
#include "DbSymbolTable.h"
#include "DbTextStyleTable.h"
#include "DxfCode.h"
#include "OdArray.h"

namespace oddbdxf
{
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

// A table record by name: through the reader while a file is read, else the drawing's table.
inline OdDbObjectId recordNamed(OdDbDxfFiler* f, oddxf::TableKind kind, const OdString& name)
{
  if (name.isEmpty())
    return OdDbObjectId();
  if (oddxf::InFiler* in = dynamic_cast<oddxf::InFiler*>(f))
    if (in->context())
      return in->context()->recordId(kind, name);
  OdDbDatabase* db = f->database();
  if (!db)
    return OdDbObjectId();
  const OdDbObjectId tableId = kind == oddxf::kBlockRecordTable ? db->getBlockTableId()
                               : kind == oddxf::kLayerTable     ? db->getLayerTableId()
                                                                : db->getTextStyleTableId();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
  return table ? table->getAt(name) : OdDbObjectId();
}

inline OdString recordName(OdDbDxfFiler* f, const OdDbObjectId& id)
{
  if (oddxf::OutFiler* out = dynamic_cast<oddxf::OutFiler*>(f))
    return out->recordName(id);
  OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(id.openObject());
  return rec ? rec->getName() : OdString();
}

// A finite real or the fallback.
inline double finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Long text in 250-character pieces: the leading ones under the continuation code, the last
// under the main code (as MTEXT files them).
inline void writeLongText(OdDbDxfFiler* f, int mainCode, int moreCode, const OdString& text)
{
  const int piece = 250;
  int at = 0;
  while (text.getLength() - at > piece) {
    f->wrString(moreCode, text.mid(at, piece));
    at += piece;
  }
  f->wrString(mainCode, text.mid(at));
}

// The groups of a part of an object as a file gave them, written back unchanged as long as the
// object is not opened for write: the file's own form of what this SDK reads only in part.
struct FileGroups
{
  std::vector<std::pair<int, std::string>> groups;
};

// The groups from the position start up to where the read stands now (file reads only).
inline std::shared_ptr<FileGroups> captureSince(OdDbDxfFiler* f, OdUInt64 start)
{
  oddxf::InFiler* in = dynamic_cast<oddxf::InFiler*>(f);
  if (!in)
    return nullptr;
  const OdUInt64 end = in->tell();
  auto out = std::make_shared<FileGroups>();
  in->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
  while (in->tell() < end) {
    const int code = in->nextItem();
    std::string value = in->currentRawText();
    if (in->keepable(code, value))
      out->groups.emplace_back(code, std::move(value));
  }
  return out;
}

// Writes the kept groups; false when there are none or the filer is not a file's.
inline bool writeFileGroups(OdDbDxfFiler* f, const FileGroups* groups)
{
  oddxf::OutFiler* out = dynamic_cast<oddxf::OutFiler*>(f);
  if (!out || !groups)
    return false;
  for (const auto& g : groups->groups)
    out->wrRawText(g.first, g.second, false);
  return true;
}

// Groups of a file's object that this SDK has no field for, kept in their order and written back,
// so that saving another program's drawing loses nothing of them.
class KeptGroups
{
public:
  struct Group
  {
    int code = 0;
    OdDxfCode::Type type = OdDxfCode::Unknown;
    OdString text;
    double real = 0.0;
    OdInt64 integer = 0;
    OdGePoint3d point;
    // A point the file gave without its z is written back so.
    bool flat = false;
    OdDbObjectId id;
    OdBinaryData binary;
  };

  void clear() { m_groups.clear(); }
  bool empty() const { return m_groups.empty(); }
  bool has(int code) const
  {
    for (const Group& g : m_groups)
      if (g.code == code)
        return true;
    return false;
  }
  // Reads the current group (its code given) as its kind says.
  void keep(OdDbDxfFiler* f, int code)
  {
    if (m_groups.size() >= kMax)
      return;
    oddxf::InFiler* in = dynamic_cast<oddxf::InFiler*>(f);
    if (in && !in->keepable(code, in->currentRawText()))
      return;
    Group g;
    g.code = code;
    g.type = OdDxfCode::_getType(code);
    switch (g.type) {
    case OdDxfCode::Point:
      f->rdPoint3d(g.point);
      g.flat = in && !in->lastPointHadZ();
      break;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
      g.real = f->rdDouble();
      break;
    case OdDxfCode::Bool:
      g.integer = f->rdBool() ? 1 : 0;
      break;
    case OdDxfCode::Integer8:
    case OdDxfCode::Integer16:
      g.integer = f->rdInt16();
      break;
    case OdDxfCode::Integer32:
      g.integer = f->rdInt32();
      break;
    case OdDxfCode::Integer64:
      g.integer = f->rdInt64();
      break;
    case OdDxfCode::Handle:
      g.text = f->rdHandle().ascii();
      break;
    case OdDxfCode::ObjectId:
    case OdDxfCode::SoftPointerId:
    case OdDxfCode::HardPointerId:
    case OdDxfCode::SoftOwnershipId:
    case OdDxfCode::HardOwnershipId:
      g.id = f->rdObjectId();
      break;
    case OdDxfCode::BinaryChunk:
      f->rdBinaryChunk(g.binary);
      break;
    default:
      g.type = OdDxfCode::String;
      g.text = f->rdString();
      break;
    }
    m_groups.push_back(std::move(g));
  }
  // Writes the kept groups of the code, or, with code 0, every kept group but those of the
  // codes written otherwise.
  void write(OdDbDxfFiler* f, int code = 0, const std::vector<int>& writtenElsewhere = {}) const
  {
    for (const Group& g : m_groups) {
      if (code
            ? g.code != code
            : std::find(writtenElsewhere.begin(), writtenElsewhere.end(), g.code) != writtenElsewhere.end())
        continue;
      switch (g.type) {
      case OdDxfCode::Point:
        if (g.flat)
          f->wrPoint2d(g.code, OdGePoint2d(g.point.x, g.point.y));
        else
          f->wrPoint3d(g.code, g.point);
        break;
      case OdDxfCode::Double:
      case OdDxfCode::Angle:
        f->wrDouble(g.code, g.real);
        break;
      case OdDxfCode::Bool:
        f->wrBool(g.code, g.integer != 0);
        break;
      case OdDxfCode::Integer8:
      case OdDxfCode::Integer16:
        f->wrInt16(g.code, static_cast<OdInt16>(g.integer));
        break;
      case OdDxfCode::Integer32:
        f->wrInt32(g.code, static_cast<OdInt32>(g.integer));
        break;
      case OdDxfCode::Integer64:
        f->wrInt64(g.code, g.integer);
        break;
      case OdDxfCode::Handle:
        f->wrString(g.code, g.text);
        break;
      case OdDxfCode::ObjectId:
      case OdDxfCode::SoftPointerId:
      case OdDxfCode::HardPointerId:
      case OdDxfCode::SoftOwnershipId:
      case OdDxfCode::HardOwnershipId:
        // A reference to an object the drawing no longer has is dropped rather than left dangling.
        if (!g.id.isNull() && !g.id.isErased() && g.id.openObject().get())
          f->wrObjectId(g.code, g.id);
        break;
      case OdDxfCode::BinaryChunk:
        f->wrBinaryChunk(g.code, g.binary);
        break;
      default:
        f->wrString(g.code, g.text);
        break;
      }
    }
  }
  // The kept group's value of a code written by its owner, or the default.
  template <class Fn>
  void writeOr(OdDbDxfFiler* f, int code, Fn writeDefault) const
  {
    if (has(code))
      write(f, code);
    else
      writeDefault();
  }

private:
  static constexpr std::size_t kMax = 10000;
  std::vector<Group> m_groups;
};
} // namespace oddbdxf
