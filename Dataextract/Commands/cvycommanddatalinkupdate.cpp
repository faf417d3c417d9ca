/*
 * Handles one selection case and one drawing-wide case in a single command. With exactly one table
 * selected for which the table editor shows its sheet list menu, Execute sends that table's handle
 * and first cell to the sheet list command and ends. Otherwise it has the extraction helper update
 * the data links of the document's database and writes the outcome to the command line.
 */
#include "Dataextract/Commands/cvycommanddatalinkupdate.h"

#include <QCoreApplication>

#include "DbTable.h"

#include "Dataextract/Output/cdataextracthelper.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "cvytableeditor.h"
#include "cvyuserio.h"

namespace
{
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }
QString tr(const char* text, const char* comment = nullptr)
{
  return QCoreApplication::translate("CVyCommandDatalinkUpdate", text, comment);
}
} // namespace

CVyCommandDatalinkUpdate::CVyCommandDatalinkUpdate() { AddFlags(2); }

const OdString CVyCommandDatalinkUpdate::globalName() const { return OdString(L"_UPDATEDATALINK"); }

const OdString CVyCommandDatalinkUpdate::localName() const
{
  return od(tr("UPDATEDATALINK", "Command Name: Needs to be unique and all uppercase."));
}

int CVyCommandDatalinkUpdate::Execute(OdEdCommandContext* context)
{
  auto* vyContext = dynamic_cast<CVyCommandContext*>(context);
  auto* selection =
    vyContext ? dynamic_cast<CVySelectionSetImplPrivate*>(vyContext->GetVyMainSelectionSet()) : nullptr;
  // Two or more selected objects, or none, skip this branch and lead to the drawing-wide update
  // below, as does a single object that is no table.
  if (selection && selection->Length() == 1) {
    OdDbTablePtr table = OdDbTable::cast(selection->GetAt(0).openObject());
    if (!table.isNull()) {
      // Row and column indexes start at 0, so a table of 3 rows and 4 columns gives the range (0,
      // 0) to (2, 3).
      CVyCellRange range(0, 0, static_cast<OdInt32>(table->numRows()) - 1,
                         static_cast<OdInt32>(table->numColumns()) - 1);
      const OdDbObjectId id = table->objectId();
      CVySystemServices* services = GetVySystemServices();
      if (services && CVyTableEditor::IsSheetListTableMenuVisible(id, range)) {
        const OdString handle = id.getHandle().ascii();
        // The id and handle were taken before this, so the pointer can be dropped here; the table
        // is then no longer held through it when the other command is sent.
        table.release();
        CVySystemServices::CVyExpressionParserData data;
        data.hiddenCommandAllowed = true;
        // The sheet list table command reads its option first: "_EDIT" takes handle, row,
        // column and the flag 0 (update from that cell on).
        services->SendStringToExecute(&data, 5005, L"_EDITSHEETLISTTABLE", 5005, L"_EDIT", 5005,
                                      handle.c_str(), 5010, static_cast<int>(range.m_topRow), 5010,
                                      static_cast<int>(range.m_leftColumn), 5003, static_cast<int>(0), 5000);
        return CDataextractHelper::kNormal;
      }
    }
  }
  CVyDocument* document = vyContext ? vyContext->GetVyDocument() : nullptr;
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  if (!io)
    return CDataextractHelper::kError;
  std::vector<CVyString> failed;
  // The helper fills the list with the paths it could not update, and the loop below turns each
  // into a line for the user.
  const int result = CDataextractHelper::updateDatalink(document->GetVyDatabase(), &failed);
  for (const CVyString& path : failed)
    io->Write(CVyString(tr("The data link of %1 could not be updated.").arg(path.toQString())));
  // Only when every link was updated; the ones that were not are named above.
  if (result == CDataextractHelper::kNormal)
    io->Write(CVyString(tr("Data link(s) updated.")));
  return CDataextractHelper::kNormal;
}
