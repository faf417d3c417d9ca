/*
 * Holds the process-wide state of table editing: the document being edited, a skip-key flag, a
 * shortcut callback and a list of live edit trackers. The flag and the callback count only while a
 * document is set, and setting a null document clears both. Trackers list themselves on
 * construction and leave on destruction, which is what lets GetEditor find one by document, table
 * and cell range. The sequence option menu hands its pick to the tracker, which stores it and
 * emits a signal.
 */
#include "cvytableeditor.h"

#include <algorithm>
#include <vector>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPoint>

#include "DbDataLink.h"

namespace
{
const CVyDocument* g_document = nullptr;
bool g_skipLastKeyboardInput = false;
CVyTableEditor::ShortcutHandler g_shortcuts = nullptr;
// Raw pointers in order of construction; the list does not own them.
std::vector<CVyTableEditTracker*> g_editors;
} // namespace

// The null test comes first because g_document is null outside an edit, and null compared with
// null would report one.
bool CVyTableEditor::IsInTableEdit(const CVyDocument* document) { return document && document == g_document; }

bool CVyTableEditor::GetSkipLastKeyboardInput() { return g_document && g_skipLastKeyboardInput; }

bool CVyTableEditor::ProcessShortcuts(const QKeySequence& sequence)
{
  return g_document && g_shortcuts && g_shortcuts(sequence);
}

void CVyTableEditor::SetTableEditDocument(const CVyDocument* document)
{
  // Going straight from one document to another keeps the flag and the handler; only null drops
  // them.
  g_document = document;
  if (!document) {
    g_skipLastKeyboardInput = false;
    g_shortcuts = nullptr;
  }
}

void CVyTableEditor::SetSkipLastKeyboardInput(bool skip) { g_skipLastKeyboardInput = skip; }

void CVyTableEditor::SetShortcutHandler(ShortcutHandler handler) { g_shortcuts = handler; }

// On input, range names the cells to look at; on success it becomes the full range of the first
// sheet list link found there. It is assigned here only just before returning true.
bool CVyTableEditor::IsSheetListTableMenuVisible(const OdDbObjectId& tableId, CVyCellRange& range)
{
  OdDbTablePtr table = OdDbTable::cast(tableId.openObject());
  if (table.isNull() || table->numRows() == 0 || table->numColumns() == 0)
    return false;
  OdDbObjectIdArray links;
  table->getDataLink(range, links);
  for (const OdDbObjectId& id : links) {
    OdDbDataLinkPtr link = OdDbDataLink::cast(id.openObject());
    if (link.isNull() || link->dataAdapterId() != OdString(kVySheetListAdapterId))
      continue;
    // The cells this link fills: the first linked cell's range.
    for (OdUInt32 row = 0; row < table->numRows(); ++row)
      for (OdUInt32 column = 0; column < table->numColumns(); ++column)
        if (table->getDataLink(row, column) == id) {
          range = table->getDataLinkRange(row, column);
          return true;
        }
  }
  return false;
}

CVyTableEditTracker::CVyTableEditTracker(CVyDocument* document, const OdDbObjectId& tableId)
  : m_document(document), m_table(tableId)
{
  g_editors.push_back(this);
}

CVyTableEditTracker::~CVyTableEditTracker()
{
  g_editors.erase(std::remove(g_editors.begin(), g_editors.end(), this), g_editors.end());
}

CVyTableEditTracker* CVyTableEditTracker::GetEditor(const CVyDocument* document, const OdDbObjectId& tableId,
                                                    const CVyCellRange* range)
{
  // Walks backwards so that the newest of several matching trackers wins.
  for (auto it = g_editors.rbegin(); it != g_editors.rend(); ++it) {
    CVyTableEditTracker* editor = *it;
    if (editor->m_document != document)
      continue;
    // A null table id matches any table, as a null range below matches any cells.
    if (!tableId.isNull() && editor->m_table != tableId)
      continue;
    if (range && !editor->m_range.intersects(*range))
      continue;
    return editor;
  }
  return nullptr;
}

QStringList CVyTableEditTracker::SequenceOptionNames()
{
  return {tr("Fill Series"), tr("Fill Series Without Formatting"), tr("Fill Formatting Only"), tr("Copy Cells"),
          tr("Copy Cells Without Formatting")};
}

void CVyTableEditTracker::SetSequenceOption(SequenceOption option)
{
  // Stored before the signal, so a slot that asks the tracker sees the new option.
  m_option = option;
  emit sequenceOptionChosen(option);
}

QMenu* CVyTableEditTracker::ShowSequenceOptionContextMenu(const QPoint& position)
{
  auto* menu = new QMenu;
  // The menu deletes itself on closing, so the returned pointer must not be kept beyond that.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const QStringList names = SequenceOptionNames();
  for (int i = 0; i < names.size(); ++i) {
    QAction* action = menu->addAction(names[i]);
    action->setCheckable(true);
    action->setChecked(i == m_option);
    // The index doubles as the enum value, so the order of SequenceOptionNames has to follow
    // SequenceOption. With the tracker as context, the connection ends if the tracker dies before
    // the menu.
    connect(action, &QAction::triggered, this, [this, i]() { SetSequenceOption(static_cast<SequenceOption>(i)); });
  }
  // Not modal: the drag's command goes on while the menu is open.
  menu->popup(position);
  return menu;
}
