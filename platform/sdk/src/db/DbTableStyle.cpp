// Table styles: the cell styles of the row types, margins, flow and suppression.
#include "DbTableStyle.h"

#include "DbDictionary.h"
#include "DbDxfHelpers.h"
#include "DbFiler.h"
#include "OdError.h"
#include "RxInit.h"

ODRX_DXF_DEFINE_MEMBERS(OdDbTableStyle, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "TABLESTYLE", "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbTableStyle, 2);

namespace
{
// Takes a plain int so that a number read from a file can be tested before it is cast to the enum.
bool validAlignment(int a) { return a >= OdDb::kTopLeft && a <= OdDb::kBottomRight; }
} // namespace

OdDbTableStyle::OdDbTableStyle()
{
  // Indexes follow slot(): 0 data, 1 title, 2 header. Whatever is not set here, such as the data
  // cells' alignment, keeps the defaults of Cells.
  m_cells[1].textHeight = 0.25; // the title
  m_cells[1].alignment = OdDb::kTopCenter;
  m_cells[2].alignment = OdDb::kTopCenter;
}

// Turns one row type into its index in m_cells. The DWG and DXF code writes the cells in this same
// order, so renumbering the slots would change the meaning of files already written. A combination
// of row types has no slot and throws.
int OdDbTableStyle::slot(OdDb::RowType rowType)
{
  switch (rowType) {
  case OdDb::kDataRow:
    return 0;
  case OdDb::kTitleRow:
    return 1;
  case OdDb::kHeaderRow:
    return 2;
  default:
    throw OdError(eInvalidInput);
  }
}

// Unlike slot(), an unknown row type gives an empty string here and does not throw.
OdString OdDbTableStyle::cellStyleName(OdDb::RowType rowType)
{
  switch (rowType) {
  case OdDb::kDataRow:
    return L"_DATA";
  case OdDb::kTitleRow:
    return L"_TITLE";
  case OdDb::kHeaderRow:
    return L"_HEADER";
  default:
    return OdString();
  }
}

// The reverse of cellStyleName, ignoring case: "_title" gives kTitleRow. Other names give
// kUnknownRow, which slot() rejects, so test the result before using it to reach a cell.
OdDb::RowType OdDbTableStyle::rowTypeOfCellStyle(const OdString& cellStyle)
{
  if (cellStyle.iCompare(L"_DATA") == 0)
    return OdDb::kDataRow;
  if (cellStyle.iCompare(L"_TITLE") == 0)
    return OdDb::kTitleRow;
  if (cellStyle.iCompare(L"_HEADER") == 0)
    return OdDb::kHeaderRow;
  return OdDb::kUnknownRow;
}

// The style does not store its name: it is the key under which the owning dictionary holds this
// object. Without such an owner the name is empty.
OdString OdDbTableStyle::getName() const
{
  assertReadEnabled();
  OdDbDictionaryPtr owner = OdDbDictionary::cast(ownerId().openObject());
  return owner.isNull() ? OdString() : owner->nameAt(objectId());
}

OdString OdDbTableStyle::description() const
{
  assertReadEnabled();
  return m_description;
}
void OdDbTableStyle::setDescription(const OdString& description)
{
  assertWriteEnabled();
  m_description = description;
}
OdDb::FlowDirection OdDbTableStyle::flowDirection() const
{
  assertReadEnabled();
  return m_flow;
}
void OdDbTableStyle::setFlowDirection(OdDb::FlowDirection direction)
{
  // Checked before assertWriteEnabled, as in the setters below, so a refused value throws before
  // the object is touched.
  if (direction != OdDb::kTtoB && direction != OdDb::kBtoT)
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_flow = direction;
}
double OdDbTableStyle::horzCellMargin() const
{
  assertReadEnabled();
  return m_horzMargin;
}
void OdDbTableStyle::setHorzCellMargin(double margin)
{
  // The negated comparison also refuses NaN, which compares false with everything; isfinite
  // refuses infinity. Zero is a valid margin.
  if (!(margin >= 0.0) || !std::isfinite(margin))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_horzMargin = margin;
}
double OdDbTableStyle::vertCellMargin() const
{
  assertReadEnabled();
  return m_vertMargin;
}
void OdDbTableStyle::setVertCellMargin(double margin)
{
  if (!(margin >= 0.0) || !std::isfinite(margin))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  m_vertMargin = margin;
}
bool OdDbTableStyle::isTitleSuppressed() const
{
  assertReadEnabled();
  return m_titleSuppressed;
}
void OdDbTableStyle::suppressTitleRow(bool suppress)
{
  assertWriteEnabled();
  m_titleSuppressed = suppress;
}
bool OdDbTableStyle::isHeaderSuppressed() const
{
  assertReadEnabled();
  return m_headerSuppressed;
}
void OdDbTableStyle::suppressHeaderRow(bool suppress)
{
  assertWriteEnabled();
  m_headerSuppressed = suppress;
}

OdDbObjectId OdDbTableStyle::textStyle(OdDb::RowType rowType) const
{
  assertReadEnabled();
  // Takes a single row type; slot() throws for a combination, though the setters accept one.
  return m_cells[slot(rowType)].textStyle;
}
// rowTypes is a bit mask: kTitleRow | kHeaderRow changes slots 1 and 2 and leaves the data cells
// alone. Zero changes nothing, and unknown bits are ignored.
void OdDbTableStyle::setTextStyle(const OdDbObjectId& styleId, int rowTypes)
{
  assertWriteEnabled();
  for (OdDb::RowType t : {OdDb::kDataRow, OdDb::kTitleRow, OdDb::kHeaderRow})
    if (rowTypes & t)
      m_cells[slot(t)].textStyle = styleId;
}
double OdDbTableStyle::textHeight(OdDb::RowType rowType) const
{
  assertReadEnabled();
  return m_cells[slot(rowType)].textHeight;
}
void OdDbTableStyle::setTextHeight(double height, int rowTypes)
{
  // Zero is refused here, unlike for the margins.
  if (!(height > 0.0) || !std::isfinite(height))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  for (OdDb::RowType t : {OdDb::kDataRow, OdDb::kTitleRow, OdDb::kHeaderRow})
    if (rowTypes & t)
      m_cells[slot(t)].textHeight = height;
}
OdDb::CellAlignment OdDbTableStyle::alignment(OdDb::RowType rowType) const
{
  assertReadEnabled();
  return m_cells[slot(rowType)].alignment;
}
void OdDbTableStyle::setAlignment(OdDb::CellAlignment alignment, int rowTypes)
{
  if (!validAlignment(alignment))
    throw OdError(eInvalidInput);
  assertWriteEnabled();
  for (OdDb::RowType t : {OdDb::kDataRow, OdDb::kTitleRow, OdDb::kHeaderRow})
    if (rowTypes & t)
      m_cells[slot(t)].alignment = alignment;
}

void OdDbTableStyle::setDatabaseDefaults(OdDbDatabase* pDb)
{
  assertWriteEnabled();
  // With no database to ask, the cells keep the text styles they have.
  if (!pDb)
    return;
  for (Cells& c : m_cells)
    c.textStyle = pDb->getTEXTSTYLE();
}

// Reads the fields in exactly the order dwgOutFields writes them. The data carries no tags, so a
// field added to one method must be added at the same place in the other.
OdResult OdDbTableStyle::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  m_description = pFiler->rdString();
  // Values other than 1 are read as top to bottom.
  m_flow = pFiler->rdInt16() == 1 ? OdDb::kBtoT : OdDb::kTtoB;
  m_horzMargin = pFiler->rdDouble();
  m_vertMargin = pFiler->rdDouble();
  m_titleSuppressed = pFiler->rdBool();
  m_headerSuppressed = pFiler->rdBool();
  for (Cells& c : m_cells) {
    c.textStyle = pFiler->rdHardPointerId();
    c.textHeight = pFiler->rdDouble();
    // The number is still consumed when it is out of range, which keeps the next cell's fields in
    // step; the alignment then falls back to top left.
    const int a = pFiler->rdInt16();
    c.alignment = validAlignment(a) ? static_cast<OdDb::CellAlignment>(a) : OdDb::kTopLeft;
  }
  return eOk;
}

void OdDbTableStyle::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrString(m_description);
  pFiler->wrInt16(static_cast<OdInt16>(m_flow));
  pFiler->wrDouble(m_horzMargin);
  pFiler->wrDouble(m_vertMargin);
  pFiler->wrBool(m_titleSuppressed);
  pFiler->wrBool(m_headerSuppressed);
  for (const Cells& c : m_cells) {
    pFiler->wrHardPointerId(c.textStyle);
    pFiler->wrDouble(c.textHeight);
    pFiler->wrInt16(static_cast<OdInt16>(c.alignment));
  }
}

// The style's part, then one block of groups per row type (data, title, header), each begun by
// its text style (7).
OdResult OdDbTableStyle::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  // Noted before the subclass data is read, so that captureSince below covers the groups from here
  // on.
  const OdUInt64 start = pFiler->tell();
  pFiler->atSubclassData(L"AcDbTableStyle");
  bool described = false;
  // The block being filled, -1 until the first text style arrives. Heights and alignments that
  // come before it belong to no row type and are passed over.
  int cell = -1;
  oddbdxf::readToEnd(pFiler, [&](int code) {
    switch (code) {
    case 3:
      m_description = pFiler->rdString();
      described = true;
      break;
    case 70:
      m_flow = pFiler->rdInt16() == 1 ? OdDb::kBtoT : OdDb::kTtoB;
      break;
    case 40:
      // A negative margin becomes 0.
      m_horzMargin = std::max(0.0, oddbdxf::finite(pFiler->rdDouble(), 0.06));
      break;
    case 41:
      m_vertMargin = std::max(0.0, oddbdxf::finite(pFiler->rdDouble(), 0.06));
      break;
    case 280:
      // The version comes first, before the description.
      if (described)
        m_titleSuppressed = pFiler->rdInt16() != 0;
      break;
    case 281:
      m_headerSuppressed = pFiler->rdInt16() != 0;
      break;
    case 7:
      // Counts on past the third block, so that a fourth one (cell 3) does not overwrite the
      // header's height and alignment.
      if (++cell < 3)
        m_cells[cell].textStyle = oddbdxf::recordNamed(pFiler, oddxf::kStyleTable, pFiler->rdString());
      break;
    case 140:
      if (cell >= 0 && cell < 3) {
        const double h = pFiler->rdDouble();
        // An unusable height leaves the cell's present one in place.
        if (h > 0.0 && std::isfinite(h))
          m_cells[cell].textHeight = h;
      }
      break;
    case 170:
      if (cell >= 0 && cell < 3) {
        const int a = pFiler->rdInt16();
        if (validAlignment(a))
          m_cells[cell].alignment = static_cast<OdDb::CellAlignment>(a);
      }
      break;
    default:
      break;
    }
  });
  // Keeps the groups as they were read, for dxfOutFields to write back while the style has not
  // been opened for writing.
  m_fileGroups = oddbdxf::captureSince(pFiler, start);
  return eOk;
}

void OdDbTableStyle::subOpen(OdDb::OpenMode mode)
{
  // Once the style can change, the kept groups may no longer match its members, so they are
  // dropped and the next DXF output is built from the members.
  if (mode == OdDb::kForWrite)
    m_fileGroups.reset();
  OdDbObject::subOpen(mode);
}

void OdDbTableStyle::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  if (oddbdxf::writeFileGroups(pFiler, m_fileGroups.get()))
    return;
  pFiler->wrSubclassMarker(L"AcDbTableStyle");
  // This 280 must stay ahead of the description: dxfInFields tells it from the title's 280 only by
  // whether group 3 has been seen.
  pFiler->wrInt16(280, 0);
  pFiler->wrString(3, m_description);
  pFiler->wrInt16(70, static_cast<OdInt16>(m_flow));
  pFiler->wrInt16(71, 0);
  pFiler->wrDouble(40, m_horzMargin);
  pFiler->wrDouble(41, m_vertMargin);
  pFiler->wrInt16(280, m_titleSuppressed ? 1 : 0);
  pFiler->wrInt16(281, m_headerSuppressed ? 1 : 0);
  for (const Cells& c : m_cells) {
    const OdString style = oddbdxf::recordName(pFiler, c.textStyle);
    // Group 7 is written even without a style name, because the reader starts a new block on it.
    pFiler->wrString(7, style.isEmpty() ? OdString(L"Standard") : style);
    pFiler->wrDouble(140, c.textHeight);
    pFiler->wrInt16(170, static_cast<OdInt16>(c.alignment));
    // Fixed values, which dxfInFields does not read back.
    pFiler->wrInt16(62, 0);
    pFiler->wrInt16(63, 7);
    pFiler->wrInt16(283, 0);
  }
}
