/*
 * Offers the drawings left over from earlier sessions in a dockable tree, one parent row per
 * record with its existing copies beneath. Records come from CVyDrawingRecoverData and are
 * filtered against the files on disk, so the tree is rebuilt from both after each discard. Rows
 * carry their kind, path and record index as item data, and opening or discarding works from that
 * data. Opening makes a new drawing from a copy; discarding deletes program-made copies and
 * updates the stored records.
 */
#include "program/cvydrawingrecoverymanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryFile>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "documents/cvydatabaseimpl.h"
#include "cvydocumentmanager.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
// Stored in each row under kKindRole. kDrawing marks the parent rows; the other values name the
// sort of copy a child row stands for.
enum Kind
{
  kDrawing,
  kAutomaticSave,
  kEmergencyCopy,
  kBackup,
  kOwnFile
};
constexpr int kKindRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;
// Index into the list Waiting() returned when the tree was filled; a drawing row and its copies
// share it.
constexpr int kRecordRole = Qt::UserRole + 2;

QString tr(const char* text) { return QCoreApplication::translate("CVyDrawingRecoveryManager", text); }

CVySystemServices* hub() { return GetVySystemServices(); }

// Empty when there is no current profile or its system files object is of another type; the result
// is handed on to SaveFilePath as it is.
QString autosaveFolder()
{
  CVyProfileManager* profiles = hub() ? hub()->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  auto* files = profile ? dynamic_cast<CVySystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
  return files ? files->GetAutosavePath().toQString() : QString();
}

// Falls back to 2, the value RaiseAtStart requires, when no host is available.
int recoveryMode()
{
  auto* host = hub() ? dynamic_cast<CVyHostAppServices*>(hub()->GetHostAppServices()) : nullptr;
  return host ? host->getRECOVERYMODE() : 2;
}

// Drops only the last extension: "/a/plan.v2.dwg" gives "/a/plan.v2.bak".
QString backupOf(const QString& file)
{
  const QFileInfo info(file);
  return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bak");
}

bool isFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// The copies of a record that are there, in the order they are offered.
QList<QPair<Kind, QString>> copiesOf(const CVyRecoveryInfo& info, const QString& folder)
{
  QList<QPair<Kind, QString>> copies;
  const QString saved = CVyDrawingRecoverData::SaveFilePath(info, folder);
  if (isFile(info.recoveryFile))
    copies << qMakePair(kEmergencyCopy, info.recoveryFile);
  if (isFile(saved))
    copies << qMakePair(kAutomaticSave, saved);
  // A relative name would be looked up in the current directory and could match an unrelated file,
  // so such records offer neither a backup nor the drawing itself.
  if (QFileInfo(info.file).isAbsolute()) {
    if (isFile(backupOf(info.file)))
      copies << qMakePair(kBackup, backupOf(info.file));
    if (isFile(info.file))
      copies << qMakePair(kOwnFile, info.file);
  }
  return copies;
}

// A record is offered while a copy the program made for it is there.
bool hasOwnCopy(const CVyRecoveryInfo& info, const QString& folder)
{
  return isFile(info.recoveryFile) || isFile(CVyDrawingRecoverData::SaveFilePath(info, folder));
}

QString kindText(Kind kind)
{
  switch (kind) {
  case kAutomaticSave:
    return tr("Automatic save");
  case kEmergencyCopy:
    return tr("Emergency copy");
  case kBackup:
    return tr("Backup");
  case kOwnFile:
    return tr("Drawing file");
  default:
    return QString();
  }
}
} // namespace

// Leaves out the running session's own records, whose drawings may still be open. Files are tested
// on each call, so the result can shrink between calls.
QList<CVyRecoveryInfo> CVyDrawingRecoveryManager::Waiting()
{
  QList<CVyRecoveryInfo> waiting;
  const QString folder = autosaveFolder();
  for (const CVyRecoveryInfo& info : CVyDrawingRecoverData::Read())
    if (info.session != CVyDrawingRecoverData::Session() && hasOwnCopy(info, folder))
      waiting << info;
  return waiting;
}

// Returns null without creating anything unless the earlier session broke, the mode is 2, a record
// is waiting and the window is a CVyMainFrame. The cheap tests come first, before Waiting()
// touches the disk.
CVyDrawingRecoveryManager* CVyDrawingRecoveryManager::RaiseAtStart(QMainWindow* window,
                                                                   bool earlierSessionBroke)
{
  if (!window || !earlierSessionBroke || recoveryMode() != 2 || Waiting().isEmpty())
    return nullptr;
  auto* frame = dynamic_cast<CVyMainFrame*>(window);
  if (!frame)
    return nullptr;
  // Created without a parent, so it has to be deleted here when the frame supplies no dock for it.
  auto* manager = new CVyDrawingRecoveryManager(nullptr);
  QWidget* dock = frame->AddDockableWidget(manager, Qt::LeftDockWidgetArea, Qt::AllDockWidgetAreas,
                                           CVyString(tr("Drawing Recovery Manager")), CVyString(kName), 260,
                                           220, -1, -1, 420, 320, true, false, true, CVyString());
  if (!dock) {
    delete manager;
    return nullptr;
  }
  // In front of the other palettes, where the user sees it first.
  if (auto* frameDock = qobject_cast<QDockWidget*>(dock)) {
    // Floating comes first, because the main window's layout decides the geometry of a docked
    // widget.
    frameDock->setFloating(true);
    const QRect area = window->geometry();
    frameDock->setGeometry(area.x() + 40, area.y() + 80, 420, 320);
  }
  dock->show();
  dock->raise();
  manager->m_tree->setFocus();
  return manager;
}

CVyDrawingRecoveryManager::CVyDrawingRecoveryManager(QWidget* parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("DrawingRecoveryManagerView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_tree = new QTreeWidget(this);
  m_tree->setColumnCount(2);
  m_tree->setHeaderHidden(true);
  m_tree->setRootIsDecorated(true);
  m_tree->setUniformRowHeights(true);
  layout->addWidget(m_tree, 1);
  auto* buttons = new QHBoxLayout;
  m_open = new QPushButton(tr("Open"), this);
  m_discard = new QPushButton(tr("Discard"), this);
  buttons->addWidget(m_open);
  buttons->addWidget(m_discard);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  layout->addWidget(
    new QLabel(tr("Double-click a copy to open it as a new drawing; Delete discards it."), this));
  connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) { open(item); });
  connect(m_open, &QPushButton::clicked, this, [this] { open(m_tree->currentItem()); });
  connect(m_discard, &QPushButton::clicked, this, [this] { discard(); });
  // Widget scope limits the Delete key to moments when the tree itself has the focus.
  auto* remove = new QShortcut(QKeySequence::Delete, m_tree, nullptr, nullptr, Qt::WidgetShortcut);
  connect(remove, &QShortcut::activated, this, [this] { discard(); });
  fill();
}

// Clearing destroys all rows, so item pointers held from before this call are invalid afterwards.
// The first copy found becomes the current row, which gives the buttons something to act on at
// once; with nothing waiting, the tree stays empty.
void CVyDrawingRecoveryManager::fill()
{
  m_tree->clear();
  const QString folder = autosaveFolder();
  const QList<CVyRecoveryInfo> waiting = Waiting();
  QTreeWidgetItem* first = nullptr;
  for (int r = 0; r < waiting.size(); ++r) {
    const CVyRecoveryInfo& info = waiting[r];
    auto* drawing = new QTreeWidgetItem(m_tree, {QDir::toNativeSeparators(QFileInfo(info.file).fileName()),
                                                 QDir::toNativeSeparators(info.file)});
    drawing->setData(0, kKindRole, kDrawing);
    drawing->setData(0, kRecordRole, r);
    drawing->setData(0, kPathRole, info.file);
    for (const auto& [kind, path] : copiesOf(info, folder)) {
      const QString when = QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
      auto* copy = new QTreeWidgetItem(
        drawing, {kindText(kind) + QStringLiteral("  ") + when, QDir::toNativeSeparators(path)});
      copy->setToolTip(0, QDir::toNativeSeparators(path));
      copy->setData(0, kKindRole, kind);
      copy->setData(0, kPathRole, path);
      copy->setData(0, kRecordRole, r);
      if (!first)
        first = copy;
    }
    drawing->setExpanded(true);
  }
  m_tree->resizeColumnToContents(0);
  if (first)
    m_tree->setCurrentItem(first);
}

// Drawing rows are ignored because they stand for a record, not for one file. The path is tested
// again since the copy may have vanished after the tree was filled.
void CVyDrawingRecoveryManager::open(QTreeWidgetItem* item)
{
  if (!item || item->data(0, kKindRole).toInt() == kDrawing)
    return;
  const QString path = item->data(0, kPathRole).toString();
  CVyDocumentManager* documents = hub() ? hub()->GetVyDocumentManager() : nullptr;
  if (!documents || !isFile(path))
    return;
  // A new drawing with the copy's content: saving it asks for a name, so the original is
  // replaced only when the user names it. An automatic save (its extension is the temporary
  // files') is read through a DXF copy of its own.
  QString source = path;
  // Lower-casing lets "PLAN.DWG" pass as a drawing. A file with any other suffix is staged:
  // "plan_1.tmp" becomes "plan_1-", six generated characters and ".dxf" in the temporary folder.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix != QLatin1String("dxf") && suffix != QLatin1String("dwg") && suffix != QLatin1String("dwt")) {
    // Owned by this widget, so the staged file stays on disk until the manager is destroyed, when
    // QTemporaryFile removes it.
    auto* staged = new QTemporaryFile(QDir::tempPath() + QLatin1Char('/') +
                                        QFileInfo(path).completeBaseName() + QStringLiteral("-XXXXXX.dxf"),
                                      this);
    QFile in(path);
    // Comparing the bytes written with the source size catches a short read as well as a short
    // write. The flush puts the content on disk before NewDocument opens the file by name.
    if (!staged->open() || !in.open(QIODevice::ReadOnly) || staged->write(in.readAll()) != in.size() ||
        !staged->flush()) {
      delete staged;
      hub()->WriteLine(CVyString(tr("%1 could not be opened.").arg(QDir::toNativeSeparators(path))));
      return;
    }
    source = staged->fileName();
  }
  CVyDocument* made = documents->NewDocument(CVyString(source));
  // Work that is not saved anywhere of the user's yet: closing it asks first.
  if (auto* database = made ? dynamic_cast<CVyDatabaseImpl*>(made->GetVyDatabase()) : nullptr)
    database->setDBMOD(static_cast<short>(database->getDBMOD() | 1));
  const QString line = made ? tr("Opened %1 as a new drawing.").arg(QDir::toNativeSeparators(path))
                            : tr("%1 could not be opened.").arg(QDir::toNativeSeparators(path));
  hub()->WriteLine(CVyString(line));
}

// The selected row decides the extent: a drawing row takes both program-made copies, a copy row
// only its own file. Nothing is deleted or rewritten until the user answers Yes, and No is the
// default button.
void CVyDrawingRecoveryManager::discard()
{
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item)
    return;
  const QList<CVyRecoveryInfo> waiting = Waiting();
  const int r = item->data(0, kRecordRole).toInt();
  if (r < 0 || r >= waiting.size())
    return;
  // Taken by value; its session and file identify the record again in the full list below.
  const CVyRecoveryInfo info = waiting[r];
  const int kind = item->data(0, kKindRole).toInt();
  const QString folder = autosaveFolder();
  QStringList removed;
  if (kind == kDrawing || kind == kEmergencyCopy)
    if (isFile(info.recoveryFile))
      removed << info.recoveryFile;
  if (kind == kDrawing || kind == kAutomaticSave)
    if (isFile(CVyDrawingRecoverData::SaveFilePath(info, folder)))
      removed << CVyDrawingRecoverData::SaveFilePath(info, folder);
  // The drawing and its backup are the user's own files: they only leave the list.
  const QString question = removed.isEmpty()
                             ? tr("Remove %1 from the list? The file stays.")
                                 .arg(QDir::toNativeSeparators(item->data(0, kPathRole).toString()))
                             : tr("Discard these copies? They are deleted.\n\n%1")
                                 .arg(QDir::toNativeSeparators(removed.join(QLatin1Char('\n'))));
  if (CVyMessageBox::question(this, tr("Drawing Recovery Manager"), question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  for (const QString& path : removed)
    QFile::remove(path);
  // Starts from the unfiltered list, not from Waiting(), so that writing it back keeps this
  // session's records and those not offered.
  QList<CVyRecoveryInfo> records = CVyDrawingRecoverData::Read();
  for (int i = 0; i < records.size(); ++i) {
    CVyRecoveryInfo& record = records[i];
    if (record.session != info.session || record.file != info.file)
      continue;
    // hasOwnCopy looks at the disk after the deletions above. With both an emergency copy and an
    // automatic save, discarding one keeps the record for the other; discarding the second drops
    // it. A drawing, backup or own-file row drops the record at once.
    if (kind == kDrawing || kind == kOwnFile || kind == kBackup || !hasOwnCopy(record, folder))
      records.removeAt(i);
    // Stops at the first match, so the index shift caused by removeAt does not matter and the
    // reference is not used again.
    break;
  }
  CVyDrawingRecoverData::Write(records);
  fill();
}
