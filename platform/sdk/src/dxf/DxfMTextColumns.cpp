// Paragraph text in columns: files of 2007 to 2013 hold the columns as extended data of the first
// text and one MTEXT entity for each further column; 2018 files hold them in the first text alone
// (an embedded object, the columns' texts joined by column breaks). Written as 2018, the older
// form becomes the newer one, so that other programs read one text with its columns.

#include <algorithm>
#include <cmath>

#include "../db/DbImpl.h"
#include "DbMText.h"
#include "DxfCode.h"
#include "DxfMTextColumns.h"
#include "ResBuf.h"

namespace oddxf
{
namespace
{
// Two bracketed parts can sit in the ACAD extended data: the first pair of markers encloses the
// column settings, the second the handles of further column texts. Reading and stripping both
// match these strings exactly.
const char* const kColumnsBegin = "ACAD_MTEXT_COLUMN_INFO_BEGIN";
const char* const kColumnsEnd = "ACAD_MTEXT_COLUMN_INFO_END";
const char* const kLinkedBegin = "ACAD_MTEXT_COLUMNS_BEGIN";
const char* const kLinkedEnd = "ACAD_MTEXT_COLUMNS_END";

// The type is tested first, so getString is called only on a 1000 string item.
bool isMarker(const OdResBuf* rb, const char* text)
{
  return rb->restype() == 1000 && rb->getString() == OdString(text);
}

// Whatever is not typed Double is read as a 16-bit integer, so a setting may be stored as 1040 or
// 1070 and still be understood.
double number(const OdResBuf* rb)
{
  return OdDxfCode::_getType(rb->restype()) == OdDxfCode::Double ? rb->getDouble()
                                                                 : static_cast<double>(rb->getInt16());
}
// The text's extended data without its column parts; columns, when given, go into its ACAD
// part (made when the text has none).
void writeXDataWithoutColumns(OutFiler& f, const OdDbMText* mtext, const MTextColumns* columns)
{
  const auto& xdata = OdDbObjectImpl::of(mtext)->xdata();
  // Decides where the columns go: at the end of an existing ACAD part, or in a new one written
  // ahead of the other applications.
  const bool anyAcad = std::any_of(xdata.begin(), xdata.end(),
                                   [](const OdDbObjectImpl::XDataApp& app) { return app.app == OdString(L"ACAD"); });
  if (xdata.empty() && !columns)
    return;
  f.writeXDataStart();
  // Dereferences columns, so it may be called only when that pointer is set; both calls below test
  // it first. The linked handles are not written.
  auto writeColumns = [&] {
    const MTextColumns& c = *columns;
    f.wrString(1000, OdString(kColumnsBegin));
    // A setting takes two items, its group code and then its value: a count of 3 goes out as 1070
    // 76, 1070 3.
    auto pair = [&](int code, int value) {
      f.wrInt16(1070, static_cast<OdInt16>(code));
      f.wrInt16(1070, static_cast<OdInt16>(value));
    };
    auto real = [&](int code, double value) {
      f.wrInt16(1070, static_cast<OdInt16>(code));
      f.wrDouble(1040, value);
    };
    pair(75, c.type);
    pair(79, c.autoHeight);
    pair(76, c.count);
    pair(78, c.flowReversed);
    real(48, c.width);
    real(49, c.gutter);
    // The heights of columns sized by hand: their number, then each.
    if (!c.heights.empty()) {
      // Heights 5.0 and 3.5 give 1070 50, 1070 2, 1040 5.0, 1040 3.5. The number tells
      // readMTextColumns how many 1040 items to take.
      pair(50, static_cast<int>(c.heights.size()));
      for (double h : c.heights)
        f.wrDouble(1040, h);
    }
    f.wrString(1000, OdString(kColumnsEnd));
    f.wrString(1000, L"ACAD_MTEXT_DEFINED_HEIGHT_BEGIN");
    real(46, c.definedHeight);
    f.wrString(1000, L"ACAD_MTEXT_DEFINED_HEIGHT_END");
  };
  if (columns && !anyAcad) {
    f.wrString(1001, L"ACAD");
    writeColumns();
  }
  for (const OdDbObjectImpl::XDataApp& app : xdata) {
    f.wrString(1001, app.app);
    // Start marker, contents and end marker are all dropped. The flag starts afresh for each
    // application, so a part without its end marker loses the rest of that application's data but
    // nothing of the next.
    bool skipping = false;
    for (const OdResBuf* rb = app.data.get(); rb; rb = rb->next().get()) {
      if (app.app == OdString(L"ACAD") && (isMarker(rb, kColumnsBegin) || isMarker(rb, kLinkedBegin))) {
        skipping = true;
        continue;
      }
      if (skipping) {
        skipping = !(isMarker(rb, kColumnsEnd) || isMarker(rb, kLinkedEnd));
        continue;
      }
      const int code = rb->restype();
      switch (OdDxfCode::_getType(code)) {
      case OdDxfCode::Point:
        f.wrPoint3d(code, rb->getPoint3d());
        break;
      case OdDxfCode::Double:
      case OdDxfCode::Angle:
        f.wrDouble(code, rb->getDouble());
        break;
      case OdDxfCode::Integer16:
        f.wrInt16(code, rb->getInt16());
        break;
      case OdDxfCode::Integer32:
        f.wrInt32(code, rb->getInt32());
        break;
      case OdDxfCode::BinaryChunk:
        f.wrBinaryChunk(code, rb->getBinaryChunk());
        break;
      case OdDxfCode::Handle:
        f.wrHandle(code, rb->getHandle());
        break;
      default:
        f.wrString(code, rb->getString());
        break;
      }
    }
    // Must come after the copied items and before the next 1001, which would assign the columns to
    // another application.
    if (columns && app.app == OdString(L"ACAD"))
      writeColumns();
  }
}
} // namespace

// Fills c as it goes, even when it then returns false, so c counts only on true. Heights and
// linked handles are appended, so c should arrive with both lists empty.
bool readMTextColumns(const OdDbObject* obj, MTextColumns& c)
{
  if (!obj->isKindOf(OdDbMText::desc()))
    return false;
  bool info = false;
  for (const OdDbObjectImpl::XDataApp& app : OdDbObjectImpl::of(obj)->xdata()) {
    if (app.app != OdString(L"ACAD"))
      continue;
    for (const OdResBuf* rb = app.data.get(); rb; rb = rb->next().get()) {
      if (isMarker(rb, kColumnsBegin)) {
        info = true;
        // Pairs: a 1070 naming the value's group, then the value.
        for (rb = rb->next().get(); rb && !isMarker(rb, kColumnsEnd); rb = rb->next().get()) {
          // Guarantees that a value follows before rb steps onto it.
          if (rb->restype() != 1070 || !rb->next())
            continue;
          const int code = rb->getInt16();
          rb = rb->next().get();
          const double v = number(rb);
          // NaN or infinity has no defined conversion to int, so it is refused before the casts.
          if (!std::isfinite(v))
            return false;
          switch (code) {
          case 75:
            c.type = static_cast<int>(v);
            break;
          case 79:
            c.autoHeight = static_cast<int>(v);
            break;
          case 76:
            c.count = static_cast<int>(v);
            break;
          case 78:
            c.flowReversed = static_cast<int>(v);
            break;
          case 48:
            c.width = v;
            break;
          case 49:
            c.gutter = v;
            break;
          case 50:
            // The number of heights, each a 1040 of its own.
            for (int n = static_cast<int>(v); n > 0 && rb->next() && rb->next()->restype() == 1040; --n) {
              // Stops at the first item that is not a 1040, even if the number promised more, and
              // leaves rb on the last height so that the enclosing loop goes on with the next
              // pair.
              rb = rb->next().get();
              c.heights.push_back(rb->getDouble());
            }
            break;
          default:
            break;
          }
        }
        // The inner loop moves the outer loop's rb. Null means the end marker never came, and the
        // outer step would dereference it.
        if (!rb)
          return false;
      } else if (isMarker(rb, kLinkedBegin)) {
        for (rb = rb->next().get(); rb && !isMarker(rb, kLinkedEnd); rb = rb->next().get())
          if (rb->restype() == 1005)
            c.linked.push_back(rb->getHandle().value());
        if (!rb)
          return false;
      } else if (rb->restype() == 1070 && rb->getInt16() == 46 && rb->next() &&
                 rb->next()->restype() == 1040) {
        c.definedHeight = rb->next()->getDouble();
      }
    }
  }
  return info && c.count > 0 && c.count < 1000 && c.type >= 0 && c.type <= 2;
}

void writeMTextColumns(OutFiler& f, const OdDbMText* mtext, const MTextColumns& c, const OdString& text)
{
  f.wrString(0, L"MTEXT");
  mtext->OdDbEntity::dxfOutFields(&f);
  // The text's own groups, its text being the columns' texts joined.
  bool textDone = false;
  const std::string utf8 = text.toUtf8();
  for (const OdDbKeptGroupView g : mtext->keptGroups()) {
    if (g.code == 1 || g.code == 3) {
      // The first 1 or 3 group is replaced by the whole joined text; later ones are pieces of the
      // old text and are dropped.
      if (textDone)
        continue;
      textDone = true;
      std::size_t pos = 0;
      // 600 ASCII bytes become 3 groups of 250 and 250 and a final 1 group of 100; exactly 250
      // bytes need only the 1 group.
      while (utf8.size() - pos > 250) {
        std::size_t len = 250;
        // Moves the cut back while it would fall on a UTF-8 continuation byte: a two-byte
        // character at bytes 249 and 250 shortens the piece to 249.
        while (len > 0 && (static_cast<unsigned char>(utf8[pos + len]) & 0xC0) == 0x80)
          --len;
        f.wrRawText(3, utf8.substr(pos, len), true);
        pos += len;
      }
      f.wrRawText(1, utf8.substr(pos), true);
      continue;
    }
    if (oddbIsReferenceCode(g.code) && !g.id.isNull())
      f.wrObjectId(g.code, g.id);
    else
      f.wrRawText(g.code, g.value, false);
  }
  const double height = c.definedHeight;
  f.wrEmbeddedObjectStart();
  f.wrInt16(70, 1);
  f.wrPoint3d(10, OdGePoint3d(1.0, 0.0, 0.0));
  f.wrPoint3d(11, OdGePoint3d(0.0, 0.0, 0.0));
  f.wrDouble(40, c.width);
  f.wrDouble(41, height);
  // Gutters lie only between columns: 3 of width 10 with gutter 2 span 34.
  // readEmbeddedMTextColumns reverses this as (34 + 2) / (10 + 2) = 3.
  f.wrDouble(42, c.count * c.width + (c.count - 1) * c.gutter);
  f.wrDouble(43, height);
  f.wrInt16(71, static_cast<OdInt16>(c.type));
  // For columns sized by hand this is the number of 46 groups that follow.
  f.wrInt16(72, static_cast<OdInt16>(c.type == 2 && !c.autoHeight ? c.heights.size() : c.count));
  f.wrDouble(44, c.width);
  f.wrDouble(45, c.gutter);
  f.wrInt16(73, static_cast<OdInt16>(c.autoHeight));
  f.wrInt16(74, static_cast<OdInt16>(c.flowReversed));
  if (c.type == 2 && !c.autoHeight)
    for (double h : c.heights)
      f.wrDouble(46, h);
  // The embedded object now carries the columns, so the older parts are removed and not replaced.
  writeXDataWithoutColumns(f, mtext, nullptr);
}

bool readEmbeddedMTextColumns(const OdDbMText* mtext, MTextColumns& c)
{
  const OdDbKeptGroupStore& groups = mtext->keptGroups();
  std::size_t k = 0;
  while (k < groups.size() && !(groups.code(k) == 101 && groups.value(k) == "Embedded Object"))
    ++k;
  if (k == groups.size())
    return false;
  double total = 0.0;
  // Starts past the marker because the text's own groups before it use some of the same codes with
  // other meanings.
  for (++k; k < groups.size(); ++k) {
    const double v = std::strtod(groups.c_str(k), nullptr);
    if (!std::isfinite(v))
      return false;
    switch (groups.code(k)) {
    case 71:
      c.type = static_cast<int>(v);
      break;
    case 72:
      c.count = static_cast<int>(v);
      break;
    case 73:
      c.autoHeight = static_cast<int>(v);
      break;
    case 74:
      c.flowReversed = static_cast<int>(v);
      break;
    case 41:
      c.definedHeight = v;
      break;
    case 42:
      total = v;
      break;
    case 44:
      c.width = v;
      break;
    case 45:
      c.gutter = v;
      break;
    case 46:
      c.heights.push_back(v);
      break;
    default:
      break;
    }
  }
  // Columns of automatic height keep no count: the text's whole width gives it.
  if (c.count == 0 && c.type == 2 && c.autoHeight && c.width > 0.0)
    c.count = static_cast<int>(std::lround((total + c.gutter) / (c.width + c.gutter)));
  // Unlike readMTextColumns, type 0 is refused here. A count still at 0 also fails.
  return c.count > 0 && c.count < 1000 && c.type >= 1 && c.type <= 2;
}

void writeOlderMTextColumns(OutFiler& f, const OdDbMText* mtext, const MTextColumns& c)
{
  f.wrString(0, L"MTEXT");
  mtext->OdDbEntity::dxfOutFields(&f);
  for (const OdDbKeptGroupView g : mtext->keptGroups()) {
    // Everything from the marker onward is left out; the columns can then travel only as extended
    // data.
    if (g.code == 101 && g.value == "Embedded Object")
      break;
    if (oddbIsReferenceCode(g.code) && !g.id.isNull())
      f.wrObjectId(g.code, g.id);
    else
      f.wrRawText(g.code, g.value, g.code == 1 || g.code == 3);
  }
  // Below kDHL_1021 the columns are not written at all, and old column parts are still stripped.
  writeXDataWithoutColumns(f, mtext, f.dwgVersion() >= OdDb::kDHL_1021 ? &c : nullptr);
}
} // namespace oddxf
