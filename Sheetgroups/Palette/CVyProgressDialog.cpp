/*
 * Saves again the drawings behind the sheets of a sheet set tree and returns an entry with a
 * reason for the sheets it could not handle. processProgressBar counts the sheets, refreshes the
 * model, copies the sheets into a flat list and passes them one by one to updateProgressBar. That
 * method uses the open document or loads the file, updates the sheet set record in the drawing and
 * saves it. The step counter, the total and a map of drawings already handled carry the state from
 * sheet to sheet. Events are processed with the label updates, which is how a press of Stop is
 * noticed between two sheets.
 */
#include "Sheetgroups/Palette/CVyProgressDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "OdError.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Publish/CVySheetSetPublishList.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydwlfilemanager.h"
#include "cvyfilelockmanager.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
QString tr(const char* text) { return QCoreApplication::translate("QProgressDialog", text); }

QWidget* mainWindow() { return CSheetgroupsHelper::mainWindow(); }

// A backup of a drawing saved in place only when the user keeps them (ISAVEBAK).
bool keepBackup()
{
  CVySystemServices* services = GetVySystemServices();
  auto* host = services ? dynamic_cast<CVyHostAppServices*>(services->GetHostAppServices()) : nullptr;
  // With no host to ask, the backup is kept.
  return !host || host->getISAVEBAK();
}

// A drawing read from its file goes back to it as the module writes drawings: DXF, through a
// temporary file that replaces the old one whole. Empty, or why it failed.
QString writeBack(OdDbDatabase* db, const QString& file)
{
  QString error;
  return CSheetgroupsHelper::writeDrawing(db, file, &error) ? QString() : error;
}

// The drawing saved in place: an open one through its document's own save; empty, or why not.
QString saveDrawing(OdDbDatabase* db, CVyDatabase* open, const QString& file)
{
  // A null open means the drawing was loaded for this pass alone, so there is no document to save
  // it through.
  if (!open)
    return writeBack(db, file);
  if (open->SaveFile(nullptr, !keepBackup())) {
    // The modified mark goes after a successful save; a failed one leaves the document marked as
    // changed.
    open->setDBMOD(0);
    return QString();
  }
  // An empty result means success to the caller, so a failure without a text gets a general one.
  const QString why = open->GetLastSaveFailure().toQString();
  return why.isEmpty() ? tr("the drawing could not be written") : why;
}
} // namespace

CVyProgressDialog::CVyProgressDialog(QWidget* parent, const CVyString& title)
  : QProgressDialog(parent, Qt::WindowFlags())
{
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setMinimumSize(420, 150);
  setMaximumSize(420, 150);
  setCancelButtonText(tr("Stop"));
  setMinimum(0);
  setWindowTitle(title.toQString());
  // Qt would otherwise wait some seconds before showing the dialog.
  setMinimumDuration(0);
  // Shown until the pass closes it (the last drawing is written with the bar full), and over
  // everything: the palette must not change while the pass lets events through.
  setAutoReset(false);
  setAutoClose(false);
  setWindowModality(Qt::ApplicationModal);
}

CVyProgressDialog::~CVyProgressDialog() = default;

// Adds to the total by recursion and does not reset it. Its type tests must stay the same as those
// in collect, or the total and the list of sheets drift apart.
void CVyProgressDialog::updateTotalNumberSteps(const CVyUISheetGroupTreeItem* item)
{
  if (!item)
    return;
  if (item->getItemType() == kItemSheet) {
    ++m_totalSteps;
    return;
  }
  if (item->getItemType() > kItemSubset)
    return;
  for (int i = 0; i < item->childrenCount(); ++i)
    updateTotalNumberSteps(item->childAt(i));
}

// Keeps the component and the state read at this moment, not the tree item, so the list does not
// depend on the items afterwards.
void CVyProgressDialog::collect(const CVyUISheetGroupTreeItem* item, std::vector<Pending>& out) const
{
  if (!item)
    return;
  if (item->getItemType() == kItemSheet) {
    out.push_back({item->node(), item->getSheetState()});
    return;
  }
  if (item->getItemType() > kItemSubset)
    return;
  for (int i = 0; i < item->childrenCount(); ++i)
    collect(item->childAt(i), out);
}

void CVyProgressDialog::updateProgressValue(const QString& text)
{
  setLabelText(text);
  // Capped so the bar is not given a value beyond its maximum.
  setValue(std::min(m_currentStep, m_totalSteps));
  QCoreApplication::processEvents();
}

CVyResaveStatusList CVyProgressDialog::processProgressBar(CVyUISheetGroupTreeModel* model, bool& stopped)
{
  m_currentStep = 0;
  m_totalSteps = 0;
  CVyUISheetGroupTreeItem* root = model ? model->getRootNode() : nullptr;
  updateTotalNumberSteps(root);
  setMaximum(m_totalSteps);
  updateProgressValue(QString());
  CVyResaveStatusList list;
  if (model) {
    // Refreshed before collecting, because the states are copied and not read again during the
    // pass.
    model->onRefresh(true);
    // The sheets as they are now: the tree may be rebuilt while events are processed, the
    // components stay.
    std::vector<Pending> sheets;
    collect(model->getRootNode(), sheets);
    std::map<QString, QString> written;
    for (const Pending& sheet : sheets) {
      // Tested between sheets, so a drawing being written is finished first.
      if (wasCanceled())
        break;
      updateProgressBar(sheet, list, written);
    }
  }
  if (!wasCanceled())
    cancel();
  // Judged by the counters, because cancel() above has made wasCanceled() true on both paths. With
  // five sheets, stopping after the third gives 3 < 5, true; a press during the fifth gives 5 < 5,
  // false.
  stopped = m_currentStep < m_totalSteps;
  return list;
}

void CVyProgressDialog::updateProgressBar(const Pending& pending, CVyResaveStatusList& list,
                                          std::map<QString, QString>& written)
{
  // Raised before the early returns, so skipped sheets move the bar on too.
  ++m_currentStep;
  auto* sheet = dynamic_cast<dst::OdSmSheet*>(pending.node.get());
  if (!sheet)
    return;
  const QString title = qs(sheet->getTitle());
  dst::OdSmDbLayoutReferencePtr layout = sheet->getLayout();
  bool resolved = false;
  const QString path = CSheetgroupsHelper::referencedFile(layout.get(), &resolved);
  updateProgressValue(tr("Currently resaving ") + title + QLatin1Char('\n') +
                      tr("File %1 of %2 in progress.").arg(m_currentStep).arg(m_totalSteps));

  if (pending.state != kStateAvailable && pending.state != kStateLocked) {
    updateSheetStatusMsgList(title, path, pending.state, list);
    return;
  }
  bool readOnly = false;
  CVyDocument* document =
    resolved ? CSheetgroupsHelper::getOpenedDocument(CVyString(path), readOnly) : nullptr;
  CVyDatabase* open = document ? document->GetVyDatabase() : nullptr;
  OdDbDatabasePtr db = open;
  if (!open) {
    // A locked drawing that is not open here is reported, not loaded. One that is open here goes
    // on with its document.
    if (pending.state == kStateLocked) {
      updateSheetStatusMsgList(title, path, kStateLocked, list);
      return;
    }
    db = CVySheetSetPublishList::loadDrawing(CVyString(path));
  }
  OdDbObjectId id;
  try {
    if (!db.isNull())
      id = CSheetgroupsHelper::getAssociatedDwgSheetLayoutObjId(db, layout.get());
  } catch (const OdError&) {
    // A failed lookup counts as a layout that is not there: the sheet is listed as missing and the
    // pass goes on.
    id = OdDbObjectId();
  }
  if (id.isNull() || !id.isValid()) {
    updateSheetStatusMsgList(title, path, kStateMissing, list);
    return;
  }
  // Comes before the lookup in written, so several sheets of one read-only drawing get an entry
  // each.
  if (open && readOnly) {
    showWriteProtectedMsg();
    updateSheetStatusMsgList(title, path, kStateLocked, list, tr("Drawing file is write protected."));
    return;
  }
  // A drawing holding several sheets is written once, for the first of them.
  auto done = written.find(path);
  if (done != written.end()) {
    // One failed write is reported for the drawing's further sheets too: three sheets in one
    // unsaved drawing give three entries from a single attempt.
    if (!done->second.isEmpty())
      updateSheetStatusMsgList(title, path, 0, list, done->second);
    return;
  }
  QString failure;
  try {
    // The record must be in the database before the save, which writes what the database then
    // holds.
    CSheetgroupsHelper::addToSheetSetDataDict(db, CVyString(path), layout.get());
    failure = saveDrawing(db, open, path);
  } catch (const OdError& error) {
    failure = qs(error.description());
  }
  if (!failure.isEmpty())
    failure = tr("Drawing file could not be saved: %1").arg(failure);
  // Stored even when failure is empty, since the key itself marks the drawing as handled.
  written.emplace(path, failure);
  if (!failure.isEmpty())
    updateSheetStatusMsgList(title, path, 0, list, failure);
}

void CVyProgressDialog::updateSheetStatusMsgList(const QString& title, const QString& path, int state,
                                                 CVyResaveStatusList& list, const QString& reason)
{
  // The state counts only when no reason is given, which is why callers with a text of their own
  // pass 0.
  QString message = reason;
  if (message.isEmpty()) {
    switch (state) {
    case kStateMissing:
      message = tr("Drawing sheet not found in this drawing");
      break;
    case kStateLocked: {
      // Only a live edit lock is someone editing it; a lock-info file left behind is not.
      CVyFileLockManager* locks = CVyFileLockManager::Get();
      CVyString user, when;
      if (locks && locks->IsLockedElsewhere(path))
        CVyDwlFileManager::ReadDwlFile(CVyString(path), user, when);
      // An empty user covers both cases: no live lock, or a lock whose file gave no name.
      message = user.isEmpty() ? tr("Drawing file is write protected.")
                               : tr("Drawing sheet is being edited by ") + user.toQString();
      break;
    }
    case kStateNoPublish:
      message = tr("Drawing sheet is excluded from publishing; not resaved");
      break;
    default:
      message = tr("Drawing sheet not resaved");
      break;
    }
  }
  list.push_back({title, path, message});
}

void CVyProgressDialog::showWriteProtectedMsg()
{
  CVyMessageBox::information(mainWindow(), QString(), tr("Drawing file is write protected."), QMessageBox::Ok,
                             QMessageBox::NoButton);
}
