/*
 * Gives the sheet group dialogs their shared helpers: host settings, folder and file choosers,
 * cell editor handling and a temporary arrow cursor over the drawing. Missing host services or a
 * missing document window lead to a neutral result instead of a failure. The folder chooser
 * consults scripted answers before it opens a window, so it can run without a user.
 */
#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTableWidget>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvydocumentwindow.h"
#include "cvyfilenametypes.h"
#include "cvyhostappservices.h"
#include "cvyscriptedanswers.h"
#include "cvystring.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"

namespace SheetGroupDlg
{
namespace
{
// Null both when there are no system services and when the services object is of another type; the
// callers turn that into 0 or an empty string.
CVyHostAppServices* hostServices()
{
  CVySystemServices* services = GetVySystemServices();
  return services ? dynamic_cast<CVyHostAppServices*>(services->GetHostAppServices()) : nullptr;
}

QWidget* documentDrawingWindow()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  auto* window = document ? dynamic_cast<CVyDocumentWindow*>(document->GetVyDocumentWindow()) : nullptr;
  return window ? window->GetOverallWindow() : nullptr;
}
} // namespace

int debugMode2()
{
  CVyHostAppServices* host = hostServices();
  return host ? host->getDEBUGMODE2() : 0;
}

QString programName()
{
  CVyHostAppServices* host = hostServices();
  return host ? QString::fromStdWString(host->program().str()) : QString();
}

QString browseForFolder(const QString& start, const QString& title)
{
  const QString folder =
    start.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : start;
  const QString caption =
    title.isEmpty() ? QCoreApplication::translate("CSheetgroupsHelper", "Browse for Folder") : title;
  CVyScriptedAnswer answer;
  // A scripted answer comes first, even with the GUI enabled. Only a result of 1 yields its path;
  // others count as cancelled and give an empty string.
  if (CVyScriptedAnswers::Take(CVyScriptedAnswers::kFolderDialog, answer))
    return answer.result == 1 ? QDir::toNativeSeparators(answer.value.toString()) : QString();
  // Without a GUI a modal dialog would wait for a user, so the call is noted as cancelled.
  if (!CVyTestUtils::IsGUIEnabled()) {
    CVyScriptedAnswers::NoteDefaulted(CVyScriptedAnswers::kFolderDialog, QStringLiteral("cancelled"));
    return QString();
  }
  // The toolkit's own dialog: the same on every desktop, and driven by keys alike.
  return QDir::toNativeSeparators(QFileDialog::getExistingDirectory(
    nullptr, caption, folder, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog));
}

int chooseExistingFile(const QString& title, const QString& filter, const QString& folder, QString& chosen)
{
  CVySystemServices* services = GetVySystemServices();
  if (!services)
    return -5001;
  CVyUserIOFileNameTypes::_FileNameRetVal kind = CVyUserIOFileNameTypes::kFileNameNone;
  CVyString file;
  int filterIndex = -1;
  CVyString extension;
  const int code = services->FileDialog(
    &kind, &file, 0, CVyUserIOFileNameTypes::kFileNameOpen, CVyString(title), CVyString(), CVyString(filter),
    CVyString(folder), &filterIndex, &extension, CVyUserIOFileNameTypes::kFileNameNoFlags, nullptr);
  // The caller's string is written for this code only; otherwise it keeps its former value, so
  // callers must check the returned code.
  if (code == 5100)
    chosen = file.toQString();
  return code;
}

// The search starts at the parent, so a table passed in is not its own answer. A cell editor sits
// inside the table's viewport, which is why one step up is not enough.
QTableWidget* tableOf(QWidget* widget)
{
  for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget())
    if (auto* table = qobject_cast<QTableWidget*>(up))
      return table;
  return nullptr;
}

void reopenEditor(QTableWidget* table)
{
  if (!table || !table->currentIndex().isValid())
    return;
  const QModelIndex index = table->currentIndex();
  // An editor still open is kept and only gets the focus back. It is looked up again afterwards
  // because edit may open none, for instance on a read-only cell.
  if (!table->indexWidget(index))
    table->edit(index);
  if (QWidget* editor = table->indexWidget(index))
    editor->setFocus(Qt::OtherFocusReason);
}

ArrowCursorOnDocument::ArrowCursorOnDocument() : m_window(documentDrawingWindow())
{
  if (!m_window)
    return;
  // Notes whether the window had a cursor of its own, since cursor() also returns one inherited
  // from the parent.
  m_hadCursor = m_window->testAttribute(Qt::WA_SetCursor);
  m_before = m_window->cursor();
  m_window->setCursor(Qt::ArrowCursor);
}

ArrowCursorOnDocument::~ArrowCursorOnDocument()
{
  if (!m_window)
    return;
  // Setting an inherited cursor back explicitly would pin it to the window, which would then stop
  // following its parent; unsetting restores the inheritance.
  if (m_hadCursor)
    m_window->setCursor(m_before);
  else
    m_window->unsetCursor();
}
} // namespace SheetGroupDlg
