// The filing of tables: the whole-object stream (undo, copies) and DXF.
#include <algorithm>
#include <cmath>

#include "DbDxfHelpers.h"
#include "DbFiler.h"
#include "DbTable.h"
#include "OdError.h"

namespace
{
constexpr OdUInt32 kMaxRows = 32000; // range groups are 16-bit
constexpr OdUInt32 kMaxColumns = 1000;
constexpr OdUInt64 kMaxCells = 1000000;
} // namespace

void OdDbTable::subClose()
{
  OdDbBlockReference::subClose();
  if (isWriteEnabled() && !isErased() && database() && blockTableRecord().isNull())
    recomputeTableBlock(true);
}

OdResult OdDbTable::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbBlockReference::dwgInFields(pFiler);
  m_style = pFiler->rdHardPointerId();
  m_direction = pFiler->rdVector3d();
  m_flow = pFiler->rdInt16() == 1 ? OdDb::kBtoT : OdDb::kTtoB;
  m_titleSuppressed = pFiler->rdBool();
  m_headerSuppressed = pFiler->rdBool();
  m_horzMargin = pFiler->rdDouble();
  m_vertMargin = pFiler->rdDouble();
  for (OdDbTableStyle::Cells& c : m_rowCells) {
    c.textStyle = pFiler->rdHardPointerId();
    c.textHeight = pFiler->rdDouble();
    c.alignment = static_cast<OdDb::CellAlignment>(pFiler->rdInt16());
  }
  // Counts come from the record: what they count grows as it is read, so a damaged count ends at
  // the end of the record instead of asking for memory the record does not hold.
  const OdUInt32 rows = pFiler->rdInt32(), cols = pFiler->rdInt32();
  m_rowHeights.clear();
  for (OdUInt32 i = 0; i < rows; ++i)
    m_rowHeights.push_back(pFiler->rdDouble());
  m_columnWidths.clear();
  for (OdUInt32 i = 0; i < cols; ++i)
    m_columnWidths.push_back(pFiler->rdDouble());
  m_cells.clear();
  for (std::uint64_t i = 0, n = static_cast<std::uint64_t>(rows) * cols; i < n; ++i) {
    m_cells.emplace_back();
    Cell& c = m_cells.back();
    c.type = static_cast<OdDb::CellType>(pFiler->rdInt16());
    c.text = pFiler->rdString();
    c.fieldId = pFiler->rdHardPointerId();
    c.blockId = pFiler->rdHardPointerId();
    c.state = pFiler->rdInt32();
    c.style = pFiler->rdString();
    c.textHeight = pFiler->rdDouble();
    c.alignment = pFiler->rdInt16();
  }
  m_merges.clear();
  for (OdUInt32 i = 0, n = pFiler->rdInt32(); i < n; ++i) {
    m_merges.emplace_back();
    OdCellRange& r = m_merges.back();
    r.m_topRow = pFiler->rdInt32();
    r.m_leftColumn = pFiler->rdInt32();
    r.m_bottomRow = pFiler->rdInt32();
    r.m_rightColumn = pFiler->rdInt32();
  }
  m_links.clear();
  for (OdUInt32 i = 0, n = pFiler->rdInt32(); i < n; ++i) {
    m_links.emplace_back();
    Link& l = m_links.back();
    l.id = pFiler->rdSoftPointerId();
    l.range.m_topRow = pFiler->rdInt32();
    l.range.m_leftColumn = pFiler->rdInt32();
    l.range.m_bottomRow = pFiler->rdInt32();
    l.range.m_rightColumn = pFiler->rdInt32();
  }
  return eOk;
}

void OdDbTable::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbBlockReference::dwgOutFields(pFiler);
  pFiler->wrHardPointerId(m_style);
  pFiler->wrVector3d(m_direction);
  pFiler->wrInt16(static_cast<OdInt16>(m_flow));
  pFiler->wrBool(m_titleSuppressed);
  pFiler->wrBool(m_headerSuppressed);
  pFiler->wrDouble(m_horzMargin);
  pFiler->wrDouble(m_vertMargin);
  for (const OdDbTableStyle::Cells& c : m_rowCells) {
    pFiler->wrHardPointerId(c.textStyle);
    pFiler->wrDouble(c.textHeight);
    pFiler->wrInt16(static_cast<OdInt16>(c.alignment));
  }
  pFiler->wrInt32(static_cast<OdInt32>(m_rowHeights.size()));
  pFiler->wrInt32(static_cast<OdInt32>(m_columnWidths.size()));
  for (double h : m_rowHeights)
    pFiler->wrDouble(h);
  for (double w : m_columnWidths)
    pFiler->wrDouble(w);
  for (const Cell& c : m_cells) {
    pFiler->wrInt16(static_cast<OdInt16>(c.type));
    pFiler->wrString(c.text);
    pFiler->wrHardPointerId(c.fieldId);
    pFiler->wrHardPointerId(c.blockId);
    pFiler->wrInt32(c.state);
    pFiler->wrString(c.style);
    pFiler->wrDouble(c.textHeight);
    pFiler->wrInt16(static_cast<OdInt16>(c.alignment));
  }
  pFiler->wrInt32(static_cast<OdInt32>(m_merges.size()));
  for (const OdCellRange& r : m_merges) {
    pFiler->wrInt32(r.m_topRow);
    pFiler->wrInt32(r.m_leftColumn);
    pFiler->wrInt32(r.m_bottomRow);
    pFiler->wrInt32(r.m_rightColumn);
  }
  pFiler->wrInt32(static_cast<OdInt32>(m_links.size()));
  for (const Link& l : m_links) {
    pFiler->wrSoftPointerId(l.id);
    pFiler->wrInt32(l.range.m_topRow);
    pFiler->wrInt32(l.range.m_leftColumn);
    pFiler->wrInt32(l.range.m_bottomRow);
    pFiler->wrInt32(l.range.m_rightColumn);
  }
}

// ---------------------------------------------------------------------------------------------
// DXF: the entity and block reference parts, then the table's: its style, block, direction and
// size; margins, flow, suppression and the values of the row types (each begun by its text style,
// 7); row heights (141) and column widths (142); one run of groups per cell, row by row, begun by
// its type (171); last the data links (341 and four 177 groups of their range).
OdResult OdDbTable::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbEntity::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  const OdUInt64 start = pFiler->tell();
  pFiler->atSubclassData(L"AcDbBlockReference");
  OdDbObjectId block;
  OdGePoint3d position;
  OdGeScale3d scale(1.0, 1.0, 1.0);
  double rotation = 0.0;
  OdGeVector3d normal(0, 0, 1);
  while (!pFiler->atEOF() && !pFiler->atExtendedData()) {
    const int code = pFiler->nextItem();
    if (code == 100) {
      pFiler->pushBackItem();
      break;
    }
    switch (code) {
    case 2:
      block = oddbdxf::recordNamed(pFiler, oddxf::kBlockRecordTable, pFiler->rdString());
      break;
    case 10:
      pFiler->rdPoint3d(position);
      break;
    case 41:
    case 42:
    case 43: {
      const double v = pFiler->rdDouble();
      if (v != 0.0 && std::isfinite(v))
        (code == 41 ? scale.sx : code == 42 ? scale.sy : scale.sz) = v;
      break;
    }
    case 50:
      rotation = oddbdxf::finite(pFiler->rdAngle(), 0.0) * M_PI / 180.0;
      break;
    case 210: {
      OdGeVector3d n;
      pFiler->rdVector3d(n);
      if (n.length() > 1e-12)
        normal = n.normal();
      break;
    }
    default:
      break;
    }
  }
  OdDbBlockReference::setPosition(position);
  OdDbBlockReference::setScaleFactors(scale);
  OdDbBlockReference::setRotation(rotation);
  OdDbBlockReference::setNormal(normal);
  if (!block.isNull())
    OdDbBlockReference::setBlockTableRecord(block);

  pFiler->atSubclassData(L"AcDbTable");
  OdUInt32 rows = 0, cols = 0;
  std::vector<double> heights, widths;
  std::vector<Cell> cells;
  std::vector<std::pair<int, int>> spans; // per cell: columns and rows it merges
  std::vector<Link> links;
  int rowType = -1;
  OdString pending; // text pieces before the final 1 group
  bool bad = false;
  oddbdxf::readToEnd(pFiler, [&](int code) {
    Cell* c = cells.empty() ? nullptr : &cells.back();
    if (code == 171) {
      if (cells.size() >= static_cast<std::size_t>(rows) * cols) {
        bad = true;
        return;
      }
      cells.emplace_back();
      spans.emplace_back(1, 1);
      const int t = pFiler->rdInt16();
      cells.back().type = t == OdDb::kBlockCell ? OdDb::kBlockCell : OdDb::kTextCell;
      pending = OdString();
      return;
    }
    if (code == 341) {
      links.push_back(Link{OdCellRange(), pFiler->rdObjectId()});
      links.back().range = OdCellRange(-2, -2, -2, -2);
      return;
    }
    if (code == 177 && !links.empty()) {
      OdCellRange& r = links.back().range;
      OdInt32* slots[] = {&r.m_topRow, &r.m_leftColumn, &r.m_bottomRow, &r.m_rightColumn};
      for (OdInt32* s : slots)
        if (*s == -2) {
          *s = pFiler->rdInt16();
          break;
        }
      return;
    }
    if (!c) {
      switch (code) {
      case 342:
        m_style = pFiler->rdObjectId();
        break;
      case 11: {
        OdGeVector3d d;
        pFiler->rdVector3d(d);
        if (d.length() > 1e-12)
          m_direction = d.normal();
        break;
      }
      case 91:
      case 92: {
        const OdInt32 v = pFiler->rdInt32();
        if (v < 1 || v > static_cast<OdInt32>(code == 91 ? kMaxRows : kMaxColumns))
          bad = true;
        else
          (code == 91 ? rows : cols) = static_cast<OdUInt32>(v);
        if (static_cast<OdUInt64>(rows) * cols > kMaxCells)
          bad = true;
        break;
      }
      case 141:
      case 142: {
        const double v = pFiler->rdDouble();
        std::vector<double>& list = code == 141 ? heights : widths;
        if (list.size() < (code == 141 ? rows : cols))
          list.push_back(v > 0.0 && std::isfinite(v) ? v : (code == 141 ? 0.5 : 2.5));
        break;
      }
      case 40:
        m_horzMargin = std::max(0.0, oddbdxf::finite(pFiler->rdDouble(), 0.06));
        break;
      case 41:
        m_vertMargin = std::max(0.0, oddbdxf::finite(pFiler->rdDouble(), 0.06));
        break;
      case 70:
        m_flow = pFiler->rdInt16() == 1 ? OdDb::kBtoT : OdDb::kTtoB;
        break;
      case 290:
        m_titleSuppressed = pFiler->rdBool();
        break;
      case 291:
        m_headerSuppressed = pFiler->rdBool();
        break;
      case 7:
        if (++rowType < 3)
          m_rowCells[rowType].textStyle =
            oddbdxf::recordNamed(pFiler, oddxf::kStyleTable, pFiler->rdString());
        break;
      case 140:
        if (rowType >= 0 && rowType < 3) {
          const double h = pFiler->rdDouble();
          if (h > 0.0 && std::isfinite(h))
            m_rowCells[rowType].textHeight = h;
        }
        break;
      case 170:
        if (rowType >= 0 && rowType < 3) {
          const int a = pFiler->rdInt16();
          if (a >= OdDb::kTopLeft && a <= OdDb::kBottomRight)
            m_rowCells[rowType].alignment = static_cast<OdDb::CellAlignment>(a);
        }
        break;
      default:
        break;
      }
      return;
    }
    switch (code) {
    case 172:
      c->state = pFiler->rdInt16() & (OdDb::kCellStateContentLocked | OdDb::kCellStateLinked |
                                      OdDb::kCellStateContentModifiedAfterUpdate);
      break;
    case 175:
    case 176: {
      const OdInt32 v = pFiler->rdInt16();
      (code == 175 ? spans.back().first : spans.back().second) = std::max(1, v);
      break;
    }
    case 340:
      c->blockId = pFiler->rdObjectId();
      break;
    case 344:
      c->fieldId = pFiler->rdObjectId();
      break;
    case 3:
      pending += pFiler->rdString();
      break;
    case 1:
      c->text = pending + pFiler->rdString();
      pending = OdString();
      break;
    case 140: {
      const double h = pFiler->rdDouble();
      c->textHeight = h > 0.0 && std::isfinite(h) ? h : 0.0;
      break;
    }
    case 170: {
      const int a = pFiler->rdInt16();
      c->alignment = a >= OdDb::kTopLeft && a <= OdDb::kBottomRight ? a : 0;
      break;
    }
    case 300: {
      const OdString style = pFiler->rdString();
      c->style = OdDbTableStyle::rowTypeOfCellStyle(style) != OdDb::kUnknownRow ? style : OdString();
      break;
    }
    default:
      break;
    }
  });
  if (bad || rows == 0 || cols == 0)
    return eInvalidInput;
  heights.resize(rows, 0.5);
  widths.resize(cols, 2.5);
  cells.resize(static_cast<std::size_t>(rows) * cols);
  spans.resize(cells.size(), std::make_pair(1, 1));
  m_rowHeights.swap(heights);
  m_columnWidths.swap(widths);
  m_cells.swap(cells);
  // Merges from the spans of their first cells, as long as they fit and overlap none before.
  m_merges.clear();
  for (OdUInt32 r = 0; r < rows; ++r)
    for (OdUInt32 k = 0; k < cols; ++k) {
      const auto& s = spans[r * cols + k];
      if (s.first == 1 && s.second == 1)
        continue;
      const OdCellRange range(static_cast<OdInt32>(r), static_cast<OdInt32>(k),
                              static_cast<OdInt32>(std::min<OdUInt64>(rows - 1, OdUInt64(r) + s.second - 1)),
                              static_cast<OdInt32>(std::min<OdUInt64>(cols - 1, OdUInt64(k) + s.first - 1)));
      if (std::none_of(m_merges.begin(), m_merges.end(),
                       [&](const OdCellRange& m) { return m.intersects(range); }))
        m_merges.push_back(range);
    }
  m_links.clear();
  for (const Link& l : links) {
    const OdCellRange& r = l.range;
    if (r.m_topRow >= 0 && r.m_leftColumn >= 0 && r.m_topRow <= r.m_bottomRow &&
        r.m_leftColumn <= r.m_rightColumn && r.m_bottomRow < static_cast<OdInt32>(rows) &&
        r.m_rightColumn < static_cast<OdInt32>(cols) && !l.id.isNull())
      m_links.push_back(l);
  }
  m_fileGroups = oddbdxf::captureSince(pFiler, start);
  return eOk;
}

void OdDbTable::subOpen(OdDb::OpenMode mode)
{
  if (mode == OdDb::kForWrite)
    m_fileGroups.reset();
  OdDbBlockReference::subOpen(mode);
}

void OdDbTable::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  if (m_fileGroups && dynamic_cast<oddxf::OutFiler*>(pFiler)) {
    OdDbEntity::dxfOutFields(pFiler);
    oddbdxf::writeFileGroups(pFiler, m_fileGroups.get());
    return;
  }
  OdDbBlockReference::dxfOutFields(pFiler);
  pFiler->wrSubclassMarker(L"AcDbTable");
  pFiler->wrInt16(280, 0);
  if (!m_style.isNull())
    pFiler->wrObjectId(342, m_style);
  pFiler->wrObjectId(343, blockTableRecord());
  pFiler->wrVector3d(11, m_direction);
  pFiler->wrInt32(90, 22);
  pFiler->wrInt32(91, static_cast<OdInt32>(m_rowHeights.size()));
  pFiler->wrInt32(92, static_cast<OdInt32>(m_columnWidths.size()));
  pFiler->wrInt32(93, 0);
  pFiler->wrInt32(94, 0);
  pFiler->wrInt32(95, 0);
  pFiler->wrInt32(96, 0);
  pFiler->wrDouble(40, m_horzMargin);
  pFiler->wrDouble(41, m_vertMargin);
  pFiler->wrInt16(70, static_cast<OdInt16>(m_flow));
  pFiler->wrBool(290, m_titleSuppressed);
  pFiler->wrBool(291, m_headerSuppressed);
  for (const OdDbTableStyle::Cells& c : m_rowCells) {
    const OdString style = oddbdxf::recordName(pFiler, c.textStyle);
    pFiler->wrString(7, style.isEmpty() ? OdString(L"Standard") : style);
    pFiler->wrDouble(140, c.textHeight);
    pFiler->wrInt16(170, static_cast<OdInt16>(c.alignment));
  }
  for (double h : m_rowHeights)
    pFiler->wrDouble(141, h);
  for (double w : m_columnWidths)
    pFiler->wrDouble(142, w);
  const std::size_t cols = m_columnWidths.size();
  for (std::size_t i = 0; i < m_cells.size(); ++i) {
    const Cell& c = m_cells[i];
    const OdInt32 r = static_cast<OdInt32>(i / cols), k = static_cast<OdInt32>(i % cols);
    int merged = 0, across = 1, down = 1;
    for (const OdCellRange& m : m_merges) {
      if (!m.contains(r, k))
        continue;
      merged = 1;
      if (m.m_topRow == r && m.m_leftColumn == k) {
        across = m.m_rightColumn - m.m_leftColumn + 1;
        down = m.m_bottomRow - m.m_topRow + 1;
      }
    }
    pFiler->wrInt16(171, static_cast<OdInt16>(c.type));
    pFiler->wrInt16(172, static_cast<OdInt16>(c.state));
    pFiler->wrInt16(173, static_cast<OdInt16>(merged));
    pFiler->wrInt16(174, 0);
    pFiler->wrInt16(175, static_cast<OdInt16>(across));
    pFiler->wrInt16(176, static_cast<OdInt16>(down));
    pFiler->wrInt32(91, 0);
    pFiler->wrInt16(178, 0);
    pFiler->wrDouble(145, 0.0);
    if (c.type == OdDb::kBlockCell && !c.blockId.isNull())
      pFiler->wrObjectId(340, c.blockId);
    if (!c.fieldId.isNull())
      pFiler->wrObjectId(344, c.fieldId);
    oddbdxf::writeLongText(pFiler, 1, 3, c.text);
    if (c.textHeight > 0.0)
      pFiler->wrDouble(140, c.textHeight);
    if (c.alignment)
      pFiler->wrInt16(170, static_cast<OdInt16>(c.alignment));
    if (!c.style.isEmpty())
      pFiler->wrString(300, c.style);
  }
  for (const Link& l : m_links) {
    pFiler->wrObjectId(341, l.id);
    pFiler->wrInt16(177, (OdInt16)l.range.m_topRow);
    pFiler->wrInt16(177, (OdInt16)l.range.m_leftColumn);
    pFiler->wrInt16(177, (OdInt16)l.range.m_bottomRow);
    pFiler->wrInt16(177, (OdInt16)l.range.m_rightColumn);
  }
}
