/*
 * Holds a tablet menu as a grid of pointers to item definitions and converts it to and from two
 * XML forms. When a cell gains or loses a definition, CVyUIMoveReference is told the old and the
 * new pointer, so clearing a vector must come after its cells are released. The grid may have at
 * most kMaxCells cells: LoadXML cuts a larger one by rows, keeps the surplus rows as text, and
 * SaveXML writes them back. The collection gives its menus UIDs and an owner group, and deletes
 * those that are not runtime menus.
 */
#include "customisation/cvyuitabletmenuimpl.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDomDocument>
#include <QTextStream>

#include "cvyaccessors.h"
#include "cvystring.h"
#include "cvysystemservices.h"

namespace
{
// A decimal count; anything else, and a negative value, is 0.
int count(const QString& text)
{
  // A number too large for an int fails the conversion as well, so "3000000000" gives 0 and not a
  // wrapped value.
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok && value > 0 ? value : 0;
}

// The product in 64 bits: two counts of 65536 would wrap to 0 in 32.
bool fits(int rows, int columns)
{
  // Callers rule out negative counts first, because the cast would turn -1 into 4294967295.
  return static_cast<quint64>(static_cast<unsigned>(rows)) * static_cast<unsigned>(columns) <=
         CVyUITabletMenuImpl::kMaxCells;
}

// Releases the cells from index "from" on, then cuts the row there. With from = 3, a row of 5
// gives back cells 3 and 4 and keeps 3 cells.
void release(std::vector<CVyUIItemDefinition*>& row, size_t from)
{
  for (size_t i = from; i < row.size(); ++i)
    CVyUIMoveReference(row[i], nullptr);
  // The min stops resize from growing a shorter row: a row of 2 with from = 3 stays at 2. Padding
  // is left to the callers.
  row.resize(std::min(from, row.size()));
}
} // namespace

// The definitions do not belong to the menu, so the destructor hands back the references and
// deletes nothing.
CVyUITabletMenuImpl::~CVyUITabletMenuImpl()
{
  for (auto& row : m_cells)
    release(row, 0);
}

// The checks come before any change, so a false result leaves the grid as it was. Shrinking drops
// rows from the bottom; growing appends rows of null cells.
bool CVyUITabletMenuImpl::SetRowsNumber(int rows)
{
  if (rows < 0 || !fits(rows, m_columns))
    return false;
  // The kept rows and the claimed count describe the grid as the file had it. Left in place,
  // SaveXML would still write the old row count and append the old rows after the new grid.
  m_rowsPastLimit.clear();
  m_claimedRows = 0;
  while (m_cells.size() > static_cast<size_t>(rows)) {
    // The row holds plain pointers, so popping it without this call would lose the cells'
    // references.
    release(m_cells.back(), 0);
    m_cells.pop_back();
  }
  while (m_cells.size() < static_cast<size_t>(rows))
    m_cells.emplace_back(static_cast<size_t>(m_columns), nullptr);
  m_rows = rows;
  return true;
}

// Works on the right edge of the rows: from 4 columns to 2, cells 2 and 3 of a row are released;
// from 2 to 4, two null cells are added.
bool CVyUITabletMenuImpl::SetColumnsNumber(int columns)
{
  if (columns < 0 || !fits(m_rows, columns))
    return false;
  m_rowsPastLimit.clear();
  m_claimedRows = 0;
  for (auto& row : m_cells) {
    release(row, static_cast<size_t>(columns));
    row.resize(static_cast<size_t>(columns), nullptr);
  }
  m_columns = columns;
  return true;
}

// Tests the counts and the real vector sizes, because the two are not set at the same moment:
// LoadXML sets the counts before the rows exist.
bool CVyUITabletMenuImpl::inside(int row, int column) const
{
  return row >= 0 && column >= 0 && row < m_rows && column < m_columns &&
         static_cast<size_t>(row) < m_cells.size() && static_cast<size_t>(column) < m_cells[row].size();
}

// Null has two meanings here: the position is outside the grid, or the cell is empty.
CVyUIItemDefinition* CVyUITabletMenuImpl::GetItem(int row, int column) const
{
  return inside(row, column) ? m_cells[row][column] : nullptr;
}

bool CVyUITabletMenuImpl::SetItem(int row, int column, CVyUIItemDefinition* definition)
{
  if (!inside(row, column))
    return false;
  // Must run before the assignment, while the cell still holds the old pointer. A null definition
  // clears the cell.
  CVyUIMoveReference(m_cells[row][column], definition);
  m_cells[row][column] = definition;
  return true;
}

// The menu takes its name from the top left cell; with no such cell, or an empty one, the name is
// empty.
CVyString CVyUITabletMenuImpl::GetName() const
{
  CVyUIItemDefinition* first = GetItem(0, 0);
  return first ? first->GetName() : CVyString();
}

// Clears the cells but keeps the size of the grid. Going through SetItem returns the references.
void CVyUITabletMenuImpl::Empty()
{
  for (int row = 0; row < m_rows; ++row) {
    for (int column = 0; column < m_columns; ++column)
      SetItem(row, column, nullptr);
  }
}

// Brings m_cells to exactly m_rows by m_columns. If a file claims 3 rows of 4 but lists 2 rows of
// 1 item, the result is 3 rows of 4 with null in the 10 cells that were not listed.
void CVyUITabletMenuImpl::fitCells()
{
  // A file may claim more cells than a tablet has, or rows and cells other than it lists.
  if (!fits(m_rows, m_columns))
    m_rows = m_columns > 0 ? static_cast<int>(kMaxCells / static_cast<unsigned>(m_columns)) : 0;
  // Surplus rows are released one by one first, so the resize below can only add rows. Those start
  // empty and get their width in the last loop.
  while (m_cells.size() > static_cast<size_t>(m_rows)) {
    release(m_cells.back(), 0);
    m_cells.pop_back();
  }
  m_cells.resize(static_cast<size_t>(m_rows));
  for (auto& row : m_cells) {
    release(row, static_cast<size_t>(m_columns));
    row.resize(static_cast<size_t>(m_columns), nullptr);
  }
}

// Replaces the whole content of the menu. A null group is refused before anything changes, since
// the ids in the file are looked up in it.
bool CVyUITabletMenuImpl::LoadXML(const QDomElement& element, CVyUIGroup* group)
{
  if (!group)
    return false;
  for (auto& row : m_cells)
    release(row, 0);
  m_cells.clear();
  m_rows = count(element.attribute(QStringLiteral("rows_num")));
  m_columns = count(element.attribute(QStringLiteral("columns_num")));
  m_rowsPastLimit.clear();
  m_claimedRows = 0;
  // Remembered now, because m_rows is cut just below and the same test would then pass.
  const bool pastLimit = !fits(m_rows, m_columns);
  if (pastLimit) {
    m_claimedRows = m_rows;
    // The division rounds down so that the cut grid fits: with a limit of 1000, 300 columns would
    // leave 3 rows. If the columns alone pass the limit, no row is left.
    m_rows = m_columns > 0 ? static_cast<int>(kMaxCells / static_cast<unsigned>(m_columns)) : 0;
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(QCoreApplication::translate("CVyUITabletMenuImpl",
                                                           "The tablet menu of %1 rows by %2 columns passes the limit "
                                                           "of %3 cells: only its first %4 rows are used, the others "
                                                           "are kept in the file.")
                                 .arg(m_claimedRows)
                                 .arg(m_columns)
                                 .arg(kMaxCells)
                                 .arg(m_rows)),
                     nullptr, false);
  }
  // Only the cells of the grid are read; past the limit the file's other rows are kept.
  QDomElement rowElement = element.firstChildElement(QStringLiteral("row"));
  // The cursor is declared outside the loop, so when the grid is full it stands on the first
  // unread row, where the loop that keeps the rest goes on.
  for (; !rowElement.isNull() && m_cells.size() < static_cast<size_t>(m_rows);
       rowElement = rowElement.nextSiblingElement(QStringLiteral("row"))) {
    m_cells.emplace_back();
    auto& row = m_cells.back();
    for (QDomElement item = rowElement.firstChildElement(QStringLiteral("item"));
         !item.isNull() && row.size() < static_cast<size_t>(m_columns);
         item = item.nextSiblingElement(QStringLiteral("item"))) {
      const QString id = item.attribute(QStringLiteral("definition_ref"));
      CVyUIItemDefinition* definition = id.isEmpty() ? nullptr : CVyUIFindDefinition(group, id);
      // The cell is new and had no definition before, so the old side is null. An item without a
      // reference still takes its place in the row as a null cell.
      CVyUIMoveReference(nullptr, definition);
      row.push_back(definition);
    }
  }
  // Kept as text, not as nodes of the file's document, which goes once it is read (and may be
  // read on another thread than the one that writes).
  for (; pastLimit && !rowElement.isNull(); rowElement = rowElement.nextSiblingElement(QStringLiteral("row"))) {
    QString text;
    QTextStream stream(&text);
    // The text is one complete element, which SaveXML can parse again as a small document of its
    // own.
    rowElement.save(stream, 0);
    m_rowsPastLimit.push_back(text);
  }
  fitCells();
  SetObsolete(CVyUIReadObsolete(element));
  return true;
}

// For a menu cut at the limit it writes the claimed count, then the grid, then the kept rows. A
// file of 100 rows of which 3 are used is saved with rows_num 100, the 3 rows and the kept ones.
bool CVyUITabletMenuImpl::SaveXML(QDomElement& parent) const
{
  QDomDocument document = parent.ownerDocument();
  QDomElement element = document.createElement(QStringLiteral("menu"));
  parent.appendChild(element);
  element.setAttribute(QStringLiteral("rows_num"), QString::number(m_claimedRows > 0 ? m_claimedRows : m_rows));
  element.setAttribute(QStringLiteral("columns_num"), QString::number(m_columns));
  for (const auto& row : m_cells) {
    QDomElement rowElement = document.createElement(QStringLiteral("row"));
    element.appendChild(rowElement);
    for (CVyUIItemDefinition* cell : row) {
      QDomElement item = document.createElement(QStringLiteral("item"));
      // Empty cells get an item too, because the column of a cell is given by its position alone.
      item.setAttribute(QStringLiteral("definition_ref"), CVyUIDefinitionId(cell));
      rowElement.appendChild(item);
    }
  }
  for (const QString& kept : m_rowsPastLimit) {
    QDomDocument row;
    // The parsed nodes belong to the small document, so they are imported, with their children,
    // into the one being written.
    if (row.setContent(kept))
      element.appendChild(document.importNode(row.documentElement(), true));
  }
  if (IsObsolete())
    element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  return true;
}

// The items come as one flat list that fills the grid row by row: with 3 columns, the fifth item
// lands in row 1, column 1, counted from 0. When the list ends early, the remaining cells are
// null.
bool CVyUITabletMenuImpl::LoadCUI(const QDomElement& element, CVyUIGroup* group)
{
  if (!group)
    return false;
  for (auto& row : m_cells)
    release(row, 0);
  m_cells.clear();
  m_rows = count(element.attribute(QStringLiteral("Rows")));
  m_columns = count(element.attribute(QStringLiteral("Columns")));
  if (!fits(m_rows, m_columns))
    m_rows = m_columns > 0 ? static_cast<int>(kMaxCells / static_cast<unsigned>(m_columns)) : 0;
  CVyUIItemDefinitionCollection* definitions = group->GetUIItemDefinitions();
  QDomElement cursor = element.firstChildElement(QStringLiteral("TabletMenuItem"));
  for (int r = 0; r < m_rows; ++r) {
    m_cells.emplace_back();
    auto& row = m_cells.back();
    for (int c = 0; c < m_columns; ++c) {
      CVyUIItemDefinition* definition = nullptr;
      if (!cursor.isNull()) {
        // A missing child gives a null element whose attribute reads as empty, so the chain needs
        // no test at each step.
        const QString id = cursor.firstChildElement(QStringLiteral("MenuItem"))
                             .firstChildElement(QStringLiteral("MacroRef"))
                             .attribute(QStringLiteral("MenuMacroID"));
        definition = definitions && !id.isEmpty() ? definitions->FindItem(CVyString(id)) : nullptr;
        CVyUIMoveReference(nullptr, definition);
        // The cursor moves on even if no definition was found, which keeps the later items in
        // their own cells.
        cursor = cursor.nextSiblingElement(QStringLiteral("TabletMenuItem"));
      }
      row.push_back(definition);
    }
  }
  return true;
}

// ---- collection ----

CVyUITabletMenusCollectionImpl::~CVyUITabletMenusCollectionImpl()
{
  std::vector<CVyUITabletMenuImpl*> menus;
  // The member list is emptied before the first delete, so a call back into the collection meets
  // no deleted menu.
  menus.swap(m_menus);
  for (CVyUITabletMenuImpl* menu : menus) {
    if (!menu->IsRuntime())
      delete menu;
  }
}

// On success the collection holds the menu and its destructor will delete it, unless it is a
// runtime menu. On false it stays with the caller.
bool CVyUITabletMenusCollectionImpl::Add(CVyUITabletMenu* menu)
{
  auto* own = dynamic_cast<CVyUITabletMenuImpl*>(menu);
  if (!own)
    return false;
  // Done before the menu joins the list, so its UID is compared with those of the other menus.
  CheckItemUID(own);
  if (!own->GetOwnerGroup() && m_owner)
    own->SetOwnerGroup(m_owner);
  m_menus.push_back(own);
  return true;
}

// The menu itself is not deleted: it leaves the list with its cells cleared, and the caller's
// pointer stays valid.
bool CVyUITabletMenusCollectionImpl::Remove(CVyUITabletMenu* menu)
{
  auto it = std::find(m_menus.begin(), m_menus.end(), menu);
  if (it == m_menus.end())
    return false;
  CVyUITabletMenuImpl* own = *it;
  m_menus.erase(it);
  own->Empty();
  return true;
}

CVyUITabletMenu* CVyUITabletMenusCollectionImpl::GetItem(int index) const { return GetItemImpl(index); }

CVyUITabletMenuImpl* CVyUITabletMenusCollectionImpl::GetItemImpl(int index) const
{
  return index >= 0 && index < GetCount() ? m_menus[static_cast<size_t>(index)] : nullptr;
}

// Overwrites the group of the menus already held, whereas Add gives a group only to a menu that
// has none.
void CVyUITabletMenusCollectionImpl::SetOwnerGroup(CVyUIGroup* group)
{
  m_owner = group;
  for (CVyUITabletMenuImpl* menu : m_menus)
    menu->SetOwnerGroup(group);
}

// Keeps a UID the menu already has; otherwise draws new ones until no held menu uses it.
void CVyUITabletMenusCollectionImpl::CheckItemUID(CVyUITabletMenuImpl* menu) const
{
  if (!menu->GetUID().isEmpty())
    return;
  auto taken = [this](const CVyString& uid) {
    return std::any_of(m_menus.begin(), m_menus.end(),
                       [&](const CVyUITabletMenuImpl* held) { return held->GetUID() == uid; });
  };
  CVyString uid = CVyUINewUID();
  while (taken(uid))
    uid = CVyUINewUID();
  menu->SetUID(uid);
}

bool CVyUITabletMenusCollectionImpl::LoadXML(const QDomElement& section, bool)
{
  bool result = true;
  for (QDomElement element = section.firstChildElement(QStringLiteral("menu")); !element.isNull();
       element = element.nextSiblingElement(QStringLiteral("menu"))) {
    auto* menu = new CVyUITabletMenuImpl();
    menu->SetOwnerGroup(m_owner);
    if (result)
      result = menu->LoadXML(element, m_owner);
    // An obsolete menu is read and then dropped without reaching Add, so it is not written at the
    // next save.
    if (menu->IsObsolete() || !Add(menu))
      delete menu;
  }
  return result;
}

bool CVyUITabletMenusCollectionImpl::SaveXML(QDomElement& section) const
{
  for (CVyUITabletMenuImpl* menu : m_menus)
    menu->SaveXML(section);
  return true;
}

bool CVyUITabletMenusCollectionImpl::LoadCUI(const QDomElement& root, CVyUIGroup* group)
{
  bool result = true;
  for (QDomElement element = root.firstChildElement(QStringLiteral("TabletMenu")); !element.isNull();
       element = element.nextSiblingElement(QStringLiteral("TabletMenu"))) {
    auto* menu = new CVyUITabletMenuImpl();
    result = menu->LoadCUI(element, group);
    // A menu that failed to load or was refused has no owner, so it is deleted here.
    if (!result || !Add(menu))
      delete menu;
  }
  return result;
}
