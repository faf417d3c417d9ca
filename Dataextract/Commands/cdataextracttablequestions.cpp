// The questions of the table layout and insertion, and the wizard's data view that orders an
// extraction table's rows, installed into the engine while the library is loaded (a batch run
// answers every message box without waiting).
#include <QCoreApplication>
#include <QWidget>

#include "Dataextract/Output/cdataextracthelper.h"
#include "Dataextract/Wizard/cvydatatableview.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"

namespace
{
// Translations are found by this context and the exact source text, so changing either one shows
// the untranslated string.
QString tr(const char* text) { return QCoreApplication::translate("CDataextractHelper", text); }

QWidget* mainWindow()
{
  // Without the services or a main frame the result is null, and the question is then asked
  // without a parent window.
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}

bool yes(QWidget* parent, const QString& text)
{
  // Yes is the default button; any other answer counts as no.
  return CVyMessageBox::warning(parent, QString(), text,
                                QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
                                QMessageBox::Yes) == QMessageBox::Yes;
}

struct Installer
{
  Installer()
  {
    CDataextractHelper::TableQuestions questions;
    questions.largeTable = [] {
      return yes(nullptr, QStringLiteral("\"%1\"").arg(tr("Table exceeds 2000 cells")) +
                            tr(". Large tables consume system resources quickly.\nCreate the table anyway?"));
    };
    questions.overwriteEdited = [] {
      return yes(nullptr,
                 tr("Some of the data-linked cells have been overwritten.\nDo you want to update the "
                    "previous contents of these cells?"));
    };
    // The main window is looked up when the question is asked, not while the library loads, when
    // it may not exist yet.
    questions.cancelInsertion = [] { return yes(mainWindow(), tr("Are you sure you want to cancel?")); };
    questions.refine = [](std::vector<CVyString>& headers, std::vector<std::vector<CVyString>>& rows,
                          const std::map<int, int>& order, const std::vector<int>& hidden, int sortColumn,
                          int sortOrder) {
      // The view is a temporary without a parent, used just for this call; headers and rows are
      // references, so the result goes back to the caller through them.
      CVyDataTableView view(nullptr);
      view.getFilteredData(headers, rows, order, hidden, sortColumn, sortOrder);
    };
    CDataextractHelper::setTableQuestions(questions);
  }
  // Puts a default-made set in place of the lambdas, whose code goes away with the library and
  // must not be called afterwards.
  ~Installer() { CDataextractHelper::setTableQuestions(CDataextractHelper::TableQuestions()); }
} g_installer;
} // namespace
