// Resave of every drawing of the current sheet set, with its progress and report.
#include <memory>

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>

#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVyDlgResaveAllSheets.h"
#include "Sheetgroups/Palette/CVyProgressDialog.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
QString tr(const char* text) { return QCoreApplication::translate("CVyPaletteSheetGroup", text); }

QWidget* mainWindow() { return CSheetgroupsHelper::mainWindow(); }
} // namespace

// The pass itself runs in the progress dialog, which returns a list of statuses and reports
// through stopped whether it was broken off.
void CVySheetGroupPalettePanel::rmbResaveAllSheets()
{
  dst::OdSmDatabasePtr db = getCurrentSmDb();
  if (db.isNull() || db->getSheetSet().isNull())
    return;
  CVyDWLFileWriteLocker locker(db.get());
  auto progress = std::make_unique<CVyProgressDialog>(mainWindow(), CVyString(tr("Resave Drawing Sheets")));
  // The publish menu's rows are off while the pass runs, whatever ends it.
  const bool enabled = m_sheetOperationsEnabled;
  m_sheetOperationsEnabled = false;
  // Puts the flag back in its destructor, so early exits and exceptions are covered too. It
  // restores the value found at the start, not simply true.
  struct Restore
  {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{m_sheetOperationsEnabled, enabled};

  bool stopped = false;
  const CVyResaveStatusList list = progress->processProgressBar(currentSheetListModel(), stopped);
  const QString name = qs(db->getSheetSet()->getName());
  // Three outcomes: a list with entries brings up the report, and the sheet set is saved only if
  // that is accepted; an empty list after a full pass gives the success message; an empty list
  // after a stop shows nothing.
  if (!list.empty()) {
    CVyDlgResaveAllSheets report(mainWindow(), list, qs(db->getFileName()), name);
    if (report.exec() == QDialog::Accepted && !locker.acceptChanges())
      CVyMessageBox::warning(mainWindow(), QString(),
                             tr("The drawing sheet set \"%1\" could not be saved.")
                               .arg(QFileInfo(qs(db->getFileName())).fileName()));
  } else if (!stopped) {
    CVyMessageBox::information(mainWindow(), QString(),
                               tr("The \"%1\" sheet set has been resaved.").arg(name), QMessageBox::Ok);
  }
  // The progress dialog is destroyed before listeners are told of the update, which happens for
  // all three outcomes.
  progress.reset();
  emitOdSmDbListUpdated(db.get(), 5);
}
