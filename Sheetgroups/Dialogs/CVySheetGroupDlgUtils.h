#pragma once

#include <QCursor>
#include <QPointer>
#include <QString>

class QTableWidget;
class QWidget;

// Small shared pieces of the sheet group dialogs.
namespace SheetGroupDlg
{
// DEBUGMODE2 bit 21 (0x200000): the dialogs keep the toolkit's own look.
constexpr int kDebugMode2OwnLook = 0x200000;
// The host application's DEBUGMODE2; 0 without host services.
int debugMode2();
// The host application's program name, the title of the dialogs' messages.
QString programName();

// The folder chooser (folders only, no parent window): from start, or the user's documents folder
// for an empty start; titled "Browse for Folder" for an empty title. The chosen folder in native
// separators, empty when cancelled. A scripted answer of kind "FolderDialog" stands in for the user.
QString browseForFolder(const QString& start, const QString& title);

// The system services' chooser of one existing file (parent: the main window); 5100 and the
// file when one was chosen.
int chooseExistingFile(const QString& title, const QString& filter, const QString& folder, QString& chosen);

// The first table among the widget's ancestors; null without one.
QTableWidget* tableOf(QWidget* widget);
// Opens the editor of the table's current cell again and gives it the focus.
void reopenEditor(QTableWidget* table);

// While it lives, the active document's drawing window shows the arrow cursor; its cursor before
// is put back afterwards.
class ArrowCursorOnDocument
{
public:
  ArrowCursorOnDocument();
  ~ArrowCursorOnDocument();
  ArrowCursorOnDocument(const ArrowCursorOnDocument&) = delete;
  ArrowCursorOnDocument& operator=(const ArrowCursorOnDocument&) = delete;

private:
  QPointer<QWidget> m_window;
  QCursor m_before;
  bool m_hadCursor = false;
};
} // namespace SheetGroupDlg
