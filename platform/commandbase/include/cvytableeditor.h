#pragma once

#include <QObject>
#include <QStringList>

#include "DbObjectId.h"
#include "DbTable.h"
#include "commandbase_export.h"

class CVyDocument;
class QKeySequence;
class QMenu;
class QPoint;

using CVyCellRange = OdCellRange;

// The data adapter of a data link that fills a table with a sheet set's sheets.
constexpr const wchar_t* kVySheetListAdapterId = L"AcSmTocDataAdapter2";

// The in-place table editor's state as the shell sees it: whether a document is editing a table
// cell, in which case its keys go to the editor and not to the command line. The table edit
// tracker sets the state while it runs. Main thread only.
class COMMANDBASE_EXPORT CVyTableEditor
{
public:
  static bool IsInTableEdit(const CVyDocument* document);
  // Whether the last key was taken by the table editor, so the command line must skip it.
  static bool GetSkipLastKeyboardInput();
  // The editor's own shortcuts; false when no table is being edited or the editor lets the
  // sequence pass.
  static bool ProcessShortcuts(const QKeySequence& sequence);

  // Whether the table is a sheet list (a table that a data link of the sheet list adapter fills):
  // the range narrows to the cells the link fills, whose first row and column are where the
  // update starts. False for any other table or id, the range unchanged.
  static bool IsSheetListTableMenuVisible(const OdDbObjectId& tableId, CVyCellRange& range);

  // For the tracker: begins (a document) or ends (null) table editing.
  static void SetTableEditDocument(const CVyDocument* document);
  static void SetSkipLastKeyboardInput(bool skip);
  using ShortcutHandler = bool (*)(const QKeySequence& sequence);
  static void SetShortcutHandler(ShortcutHandler handler);
};

// The in-place editor of one table of a document while it runs: its fill-sequence drag (the
// handle dragged over cells) and the options menu that follows a drag.
class COMMANDBASE_EXPORT CVyTableEditTracker : public QObject
{
  Q_OBJECT

public:
  enum SequenceOption
  {
    kFillSeries = 0,
    kFillSeriesWithoutFormatting,
    kFillFormattingOnly,
    kCopyCells,
    kCopyCellsWithoutFormatting,
  };

  // Becomes the document's table editor until destroyed.
  CVyTableEditTracker(CVyDocument* document, const OdDbObjectId& tableId);
  ~CVyTableEditTracker() override;

  // The editor running in the document; with a table id (and a range) only the editor of that
  // table (whose editing range meets it). Null when none runs.
  static CVyTableEditTracker* GetEditor(const CVyDocument* document, const OdDbObjectId& tableId = OdDbObjectId(),
                                        const CVyCellRange* range = nullptr);

  const OdDbObjectId& GetTableId() const { return m_table; }
  const CVyCellRange& GetRange() const { return m_range; }
  void SetRange(const CVyCellRange& range) { m_range = range; }

  bool IsSequenceDragging() const { return m_dragging; }
  void SetSequenceDragging(bool dragging) { m_dragging = dragging; }

  // The options of the fill that the drag makes, as the menu lists them.
  static QStringList SequenceOptionNames();
  // Shows the options at the point (global coordinates); the chosen one becomes the option.
  QMenu* ShowSequenceOptionContextMenu(const QPoint& position);
  SequenceOption GetSequenceOption() const { return m_option; }
  void SetSequenceOption(SequenceOption option);

signals:
  void sequenceOptionChosen(int option);

private:
  CVyDocument* m_document;
  OdDbObjectId m_table;
  CVyCellRange m_range;
  bool m_dragging = false;
  SequenceOption m_option = kFillSeries;
};
