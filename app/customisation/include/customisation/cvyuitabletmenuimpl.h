#pragma once

#include <vector>

#include <QString>

#include "customisation/cvyuiitemimpl.h"

// A grid of commands for a digitizer tablet: rows of cells, each running a definition or none.
class CVyUITabletMenuImpl : public CVyUIItemImpl<CVyUITabletMenu>
{
public:
  // No cell holds more than a tablet can have.
  static constexpr unsigned kMaxCells = 32766;

  CVyUITabletMenuImpl() = default;
  ~CVyUITabletMenuImpl() override;
  CVyUITabletMenuImpl(const CVyUITabletMenuImpl&) = delete;
  CVyUITabletMenuImpl& operator=(const CVyUITabletMenuImpl&) = delete;

  int GetRowsNumber() const { return m_rows; }
  int GetColumnsNumber() const { return m_columns; }
  // False, with nothing changed, for a negative count or one past the cell limit.
  bool SetRowsNumber(int count);
  bool SetColumnsNumber(int count);
  // Null outside the grid or for an empty cell.
  CVyUIItemDefinition* GetItem(int row, int column) const;
  // False outside the grid; null empties the cell.
  bool SetItem(int row, int column, CVyUIItemDefinition* definition);
  // The name of the first cell's definition, or empty.
  CVyString GetName() const override;
  void SetName(const CVyString&) override {}
  // Empties every cell.
  void Empty();

  // A "menu" element with its rows; the grid is then exactly rows by columns.
  bool LoadXML(const QDomElement& element, CVyUIGroup* group);
  bool SaveXML(QDomElement& parent) const;
  // A "TabletMenu" of a customisation file, its cells row by row.
  bool LoadCUI(const QDomElement& element, CVyUIGroup* group);
  bool SaveCUI(QDomElement&) const { return false; }

private:
  bool inside(int row, int column) const;
  // Rows and columns kept within the cell limit, the stored cells resized to them.
  void fitCells();

  int m_rows = 0;
  int m_columns = 0;
  std::vector<std::vector<CVyUIItemDefinition*>> m_cells;
  // A file's grid past the cell limit: the rows it claimed and its rows past those read, written
  // back as they came so that the user's cells are not lost; dropped once the grid is resized.
  int m_claimedRows = 0;
  std::vector<QString> m_rowsPastLimit;
};

// A group's tablet menus ("tablet_menus"); they have no difference records.
class CVyUITabletMenusCollectionImpl : public CVyUITabletMenuCollection, public CVyUIXmlSection
{
public:
  explicit CVyUITabletMenusCollectionImpl(CVyUIGroup* owner = nullptr) : m_owner(owner) {}
  ~CVyUITabletMenusCollectionImpl() override;
  CVyUITabletMenusCollectionImpl(const CVyUITabletMenusCollectionImpl&) = delete;
  CVyUITabletMenusCollectionImpl& operator=(const CVyUITabletMenusCollectionImpl&) = delete;

  // A menu without UID gets one; no duplicate test.
  bool Add(CVyUITabletMenu* menu) override;
  // Takes the menu out with its cells emptied; it is the caller's then.
  bool Remove(CVyUITabletMenu* menu) override;
  int GetCount() const override { return static_cast<int>(m_menus.size()); }
  CVyUITabletMenu* GetItem(int index) const override;
  CVyUITabletMenuImpl* GetItemImpl(int index) const;
  void SetOwnerGroup(CVyUIGroup* group);
  CVyString GetCollectionPrefix() const { return CVyString(L"TMI"); }
  void CheckItemUID(CVyUITabletMenuImpl* menu) const;
  int Count() const override { return GetCount(); }

  bool LoadXML(const QDomElement& section, bool merge) override;
  bool SaveXML(QDomElement& section) const override;
  bool CreateDiff(QDomElement&, const CVyUIXmlSection&) const override { return false; }
  void ApplyDiff(const QDomElement&) override {}
  // The "TabletMenu" elements of a customisation file's "TabletMenuRoot".
  bool LoadCUI(const QDomElement& root, CVyUIGroup* group);
  bool SaveCUI(QDomElement&) const { return false; }

private:
  CVyUIGroup* m_owner = nullptr;
  std::vector<CVyUITabletMenuImpl*> m_menus;
};
