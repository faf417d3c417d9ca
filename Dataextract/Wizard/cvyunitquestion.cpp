// The question a collection asks when drawings of other unit settings are read: a warning on
// the caller's window (a batch run answers it without waiting, as every message box does).
#include <QCoreApplication>
#include <QWidget>

#include "Dataextract/Output/cdataextracthelper.h"
#include "cvymessagebox.h"

namespace
{
bool askUnitMismatch(QObject* parent)
{
  const QString title = QCoreApplication::translate("CDataextractHelper", "Drawing Unit Mismatch");
  const QString text = QCoreApplication::translate(
    "CDataextractHelper",
    "Different unit settings were found in one or more drawings.\nThe data extraction will "
    "use the current drawing's settings.\n\nContinue?");
  return CVyMessageBox::warning(qobject_cast<QWidget*>(parent), title, text,
                                QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                                QMessageBox::Yes) == QMessageBox::Yes;
}

// Installed while the library is loaded, so every collection with a parent asks.
struct Installer
{
  Installer() { CDataextractHelper::setUnitQuestion(askUnitMismatch); }
  ~Installer() { CDataextractHelper::setUnitQuestion(nullptr); }
} g_installer;
} // namespace
