/*
 * Guards changes to a sheet set and puts the screen back to the file's state when a save fails. An
 * operation asks refused() before it changes anything and saveOrTakeBack() once the change is
 * made. If the locker does not accept the changes, the user is told and takeBack() queues a reload
 * of the file, which runs only after control returns to the event loop.
 */
#include "Sheetgroups/Palette/CVySheetSetChangeGuard.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "cvymessagebox.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
} // namespace

bool SheetSetChangeGuard::refused(const dst::OdSmDatabase* db, QWidget* parent)
{
  const QString reason = CVyDWLFileWriteLocker::heldElsewhereReason(db);
  if (reason.isEmpty())
    return false;
  CVyMessageBox::warning(parent, QString(), reason, QMessageBox::Ok);
  return true;
}

bool SheetSetChangeGuard::saveOrTakeBack(CVyDWLFileWriteLocker& locker, const dst::OdSmDatabase* db,
                                         QWidget* parent)
{
  if (locker.acceptChanges())
    return true;
  // The lock is asked about again, so a failure caused by a holder elsewhere shows that reason;
  // the general text is used only when there is none.
  QString reason = CVyDWLFileWriteLocker::heldElsewhereReason(db);
  if (reason.isEmpty())
    reason = QCoreApplication::translate("CVyPaletteSheetGroup", "The sheet set could not be saved.");
  CVyMessageBox::warning(parent, QString(),
                         reason + QLatin1Char('\n') +
                           QCoreApplication::translate("CVyPaletteSheetGroup", "The change is taken back."),
                         QMessageBox::Ok);
  takeBack(db);
  return false;
}

void SheetSetChangeGuard::takeBack(const dst::OdSmDatabase* db)
{
  // Read again once the caller's items are no longer in use: the reload replaces them.
  const QString path = db ? qs(db->getFileName()) : QString();
  // The path is captured by value because the timer fires after the caller has returned, when db
  // may be gone. A null db gives an empty path and no reload.
  if (!path.isEmpty())
    QTimer::singleShot(0, [path] {
      CVySheetGroupController* controller = CVySheetGroupController::Instance();
      if (CVyPaletteSheetGroup* palette = controller ? controller->GetBuiltWidget() : nullptr)
        palette->reloadSmDb(path);
    });
}
