/*
 * Drives an extraction from a dialog to its results. Execute first hands scripts and unattended
 * LISP to the command-line variant, then makes sure the drawing is stored, runs the wizard and
 * reads its settings once it ends with 1. The rows and columns go either into a table object or,
 * when no table is to be placed, into plain file cells. The external file is written before the
 * table is placed, so a failed write ends the command with nothing inserted. Results use three
 * codes: 5100 to go on or done, -5002 cancelled, -5001 failed.
 */
#include "Dataextract/Commands/cvyqtcommanddataextraction.h"

#include <QCoreApplication>
#include <QWidget>

#include "DbSelectionSet.h"
#include "DbTable.h"
#include "StaticRxObject.h"
#include "EdCommandContext.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "OdError.h"

#include "Dataextract/Commands/cvycommanddataextraction.h"
#include "Dataextract/Output/cdataextracthelper.h"
#include "Dataextract/Wizard/cvydlgdataextraction.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvycommandsavebase.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"

namespace
{
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

const char* const kNameComment = "Command Name: Needs to be unique and all uppercase.";
} // namespace

CVyQtCommandDataExtraction::CVyQtCommandDataExtraction()
{
  AddFlags(0x20000000);
  AddFlags(0x02000000);
}

const OdString CVyQtCommandDataExtraction::globalName() const { return OdString(L"_EXTRACTDATA"); }

const OdString CVyQtCommandDataExtraction::localName() const
{
  return od(QCoreApplication::translate("CVyQtCommandDataExtraction", "EXTRACTDATA", kNameComment));
}

// Results 0 and 1 end the loop and go back to the caller, which takes 1 as finished. Another
// result opens the same wizard object again, so what was entered in it carries over between
// rounds.
int CVyQtCommandDataExtraction::runWizard(CVyDlgDataExtraction& wizard, const PickEntities& pick)
{
  for (;;) {
    const int result = wizard.exec();
    if (result == 0 || result == 1)
      return result;
    // 2: the wizard asks for entities of the drawing, then comes back with its state kept.
    if (result == 2 && pick) {
      // A fresh array per round: when picking fails or is cancelled, setIds is not called and the
      // wizard keeps the ids it had.
      OdDbObjectIdArray ids;
      if (pick(ids))
        wizard.setIds(ids);
    }
  }
}

// Works on the active document rather than on the context's. A null anywhere on the way to the
// file data gives 5100, the same as a drawing that is already stored.
int CVyQtCommandDataExtraction::saveFileIfRequired(OdEdCommandContext* context)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  CVyDocument* document = documents ? documents->GetActiveDocument() : nullptr;
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  CVyFileData* file = db ? db->GetFileData() : nullptr;
  if (!file || !(file->IsNew() || file->IsNotYetStored()))
    return 5100;
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  const auto answer = CVyMessageBox::warning(
    frame ? frame->GetVyWidget() : nullptr,
    QCoreApplication::translate("CVyQtCommandDataExtraction", "Data Extraction - Save Changes"),
    QCoreApplication::translate("CVyQtCommandDataExtraction",
                                "You must save the drawing file before continuing."),
    QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel), QMessageBox::Ok);
  if (answer == QMessageBox::Ok) {
    // The result of the save is passed on as it is; Execute goes on with 5100 alone, so a save
    // that is cancelled or fails also stops the extraction.
    return CVyCommandSaveBase::saveAs(db, context ? context->userIO() : nullptr, context, file, true, false,
                                      -1);
  }
  if (answer == QMessageBox::Cancel)
    return -5002;
  return 5100;
}

int CVyQtCommandDataExtraction::Execute(OdEdCommandContext* context)
{
  auto* vyContext = dynamic_cast<CVyCommandContext*>(context);
  CVyDocument* document = vyContext ? vyContext->GetVyDocument() : nullptr;
  if (!document || !document->GetVyUserIO())
    return -5001;
  CVySystemServices* hub = GetVySystemServices();
  // A script or unattended LISP asks on the command line, as -EXTRACTDATA does.
  if (vyContext->IsScriptActive() || (vyContext->IsLISPActive() && vyContext->GetInitdia() == 0)) {
    // The command object lives on the stack for this one call and gets the same context, so its
    // result becomes the result of this command.
    OdStaticRxObject<CVyCommandDataExtraction> commandLine;
    return commandLine.Execute(context);
  }
  // Declined or failed: nothing was extracted.
  const int saved = saveFileIfRequired(context);
  // A cancel stays a cancel; every other code but 5100 is reported as a failure.
  if (saved != 5100)
    return saved == -5002 ? -5002 : -5001;

  CVyDlgDataExtraction wizard;
  if (auto* window = qobject_cast<QWidget*>(wizard.getHandle())) {
    CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
    // Setting a parent in Qt also resets the window flags. Passing Qt::Dialog with them keeps the
    // wizard a window of its own instead of a child widget drawn inside the main frame.
    window->setParent(frame ? frame->GetVyWidget() : nullptr,
                      Qt::WindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
  }
  OdEdUserIO* io = context->userIO();
  // Turns a cancelled or failed selection into false, so that neither exception leaves through the
  // running wizard loop.
  const auto pick = [io](OdDbObjectIdArray& ids) {
    if (!io)
      return false;
    try {
      OdSmartPtr<OdDbSelectionSet> selection =
        io->select(od(QCoreApplication::translate("CVyQtCommandDataExtraction", "Specify entities")));
      if (selection.isNull())
        return false;
      ids = selection->objectIdArray();
      return true;
    } catch (const OdEdCancel&) {
    } catch (const OdError&) {
    }
    return false;
  };
  if (runWizard(wizard, pick) != 1)
    return -5002;

  CVyOutputSettings* output = wizard.getOutputSettings();
  CVyRefinedDataSettings* refined = wizard.getRefinedDataSettings();
  CVyTableStyleSettings* style = wizard.getTableStyleSettings();
  if (!output || !refined || !style)
    return 5100;
  // Copies, so that laying out the table or the file cells works on these lists and not on the
  // wizard's own settings.
  std::vector<std::vector<CVyString>> rows = refined->rows;
  std::vector<CVyString> columns = refined->columns;
  // A table only for the file is never placed: its cells go to the file, of any number of rows.
  OdDbTablePtr table;
  CDataextractHelper::FileCells fileCells;
  if (!output->insertTable) {
    if (!output->externalFile)
      return 5100;
    if (CDataextractHelper::createFileCells(rows, columns, *refined, *style, document->GetVyDatabase(),
                                            fileCells) != 5100)
      return -5001;
  } else {
    table = OdDbTable::createObject();
    bool declined = false;
    // The flag tells the user's refusal of a large table from a real failure: the first ends the
    // command normally with 5100, the second with -5001.
    if (CDataextractHelper::createTableInternally(table, rows, columns, *refined, *style,
                                                  document->GetVyDatabase(), &declined, true) != 5100)
      return declined ? 5100 : -5001;
  }
  if (output->externalFile) {
    QString error;
    // A null table means the cells were made for the file alone, so this test picks the source
    // that was filled above.
    if (!(table.isNull() ? CDataextractHelper::createExternalFile(fileCells, output->filePath, &error)
                         : CDataextractHelper::createExternalFile(*table, output->filePath, &error))) {
      document->GetVyUserIO()->Write(CVyString(
        QCoreApplication::translate("CVyCommandDataExtraction", "The file %1 could not be written. %2")
          .arg(output->filePath.toQString(), error)
          .trimmed()));
      return -5001;
    }
  }
  if (output->insertTable) {
    CVyCreationSettings* creation = wizard.getCreationSettings();
    return CDataextractHelper::insertTable(context, table, creation ? creation->settingsPath : CVyString());
  }
  return 5100;
}
