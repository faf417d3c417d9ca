#pragma once

#include <memory>

#include "DbObject.h"

namespace oddbdxf
{
struct FileGroups;
}

namespace OdDb
{
// Row kinds of a table; masks combine them.
enum RowType : int
{
  kUnknownRow = 0,
  kDataRow = 1,
  kTitleRow = 2,
  kHeaderRow = 4,
  kAllRowTypes = 7
};

enum CellAlignment : int
{
  kTopLeft = 1,
  kTopCenter = 2,
  kTopRight = 3,
  kMiddleLeft = 4,
  kMiddleCenter = 5,
  kMiddleRight = 6,
  kBottomLeft = 7,
  kBottomCenter = 8,
  kBottomRight = 9
};

// Top to bottom: the title row is at the top and rows grow down.
enum FlowDirection : int
{
  kTtoB = 0,
  kBtoT = 1
};
} // namespace OdDb

// The look of tables: the cell styles "_TITLE", "_HEADER" and "_DATA" (row types 2, 4 and 1), each
// with a text style, text height and alignment, the cell margins, the flow direction and whether
// the title and header rows are left out. Table styles live in the table style dictionary.
class ODSDK_EXPORT OdDbTableStyle : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbTableStyle);

public:
  OdDbTableStyle();

  // The name under which the style's dictionary holds it.
  OdString getName() const;
  OdString description() const;
  void setDescription(const OdString& description);

  OdDb::FlowDirection flowDirection() const;
  void setFlowDirection(OdDb::FlowDirection direction);
  double horzCellMargin() const;
  void setHorzCellMargin(double margin);
  double vertCellMargin() const;
  void setVertCellMargin(double margin);
  bool isTitleSuppressed() const;
  void suppressTitleRow(bool suppress);
  bool isHeaderSuppressed() const;
  void suppressHeaderRow(bool suppress);

  // Per row type (a single type: 1, 2 or 4; the setters take a mask of them).
  OdDbObjectId textStyle(OdDb::RowType rowType = OdDb::kDataRow) const;
  void setTextStyle(const OdDbObjectId& styleId, int rowTypes = OdDb::kAllRowTypes);
  double textHeight(OdDb::RowType rowType = OdDb::kDataRow) const;
  // Heights at or below zero raise eInvalidInput.
  void setTextHeight(double height, int rowTypes = OdDb::kAllRowTypes);
  OdDb::CellAlignment alignment(OdDb::RowType rowType = OdDb::kDataRow) const;
  void setAlignment(OdDb::CellAlignment alignment, int rowTypes = OdDb::kAllRowTypes);

  // The cell style names and the row type each stands for ("" and kUnknownRow for others).
  static OdString cellStyleName(OdDb::RowType rowType);
  static OdDb::RowType rowTypeOfCellStyle(const OdString& cellStyle);

  // The defaults of a new drawing: the drawing's current text style.
  void setDatabaseDefaults(OdDbDatabase* pDb);

  void subOpen(OdDb::OpenMode mode) override;
  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

  struct Cells
  {
    OdDbObjectId textStyle;
    double textHeight = 0.18;
    OdDb::CellAlignment alignment = OdDb::kTopCenter;
  };

private:
  static int slot(OdDb::RowType rowType);
  OdString m_description;
  OdDb::FlowDirection m_flow = OdDb::kTtoB;
  double m_horzMargin = 0.06;
  double m_vertMargin = 0.06;
  bool m_titleSuppressed = false;
  bool m_headerSuppressed = false;
  Cells m_cells[3]; // data, title, header
  // The file's own groups of what was read, until the object is opened for write.
  std::shared_ptr<oddbdxf::FileGroups> m_fileGroups;
};

using OdDbTableStylePtr = OdSmartPtr<OdDbTableStyle>;
