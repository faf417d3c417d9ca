/*
 * Runs the sheet set commands: the palette shown or hidden, sheet sets created or opened, views
 * and blocks placed, sheet list tables inserted and refreshed. A call enters through the base
 * class's execute, which either tells the user why the module is unavailable or goes on to the
 * command's own Execute. The placement commands work only when the sender has set
 * CSheetgroupsHelper::isCommandMode, and they clear it before placing anything. Arguments are read
 * from the context's user input in a fixed order, which a sender has to follow.
 */
#include "Sheetgroups/commands/CVySheetGroupCommands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTreeView>

#include "EdCommandContext.h"
#include "EdExceptions.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/Placement/CSheetgroupsPlacement.h"
#include "Sheetgroups/Sheetlist/CVyDlgSheetListTable.h"
#include "Sheetgroups/Dialogs/CVySheetGroupDlgUtils.h"
#include "Sheetgroups/Wizard/CVyDlgSheetGroupManager.h"
#include "DbTable.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvymainframe.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "cvytableeditor.h"
#include "Sheetgroups/include/csheetgroupshelper.h"

namespace
{
// May be null, so callers test the result before they use it.
CVyPaletteSheetGroup* palette() { return CVySheetGroupController::Get()->GetWidget(); }

// The one string behind the setter, the getter and execute, shared by all commands. As a local
// static it is built on first use, whatever the order of static initialisation.
QString& unavailableReason()
{
  static QString reason;
  return reason;
}
} // namespace

void CVySheetGroupCommandBase::SetUnavailableReason(const QString& reason) { unavailableReason() = reason; }

QString CVySheetGroupCommandBase::UnavailableReason() { return unavailableReason(); }

void CVySheetGroupCommandBase::execute(OdEdCommandContext* context)
{
  const QString reason = unavailableReason();
  if (reason.isEmpty()) {
    CVyCommand::execute(context);
    return;
  }
  const QString name = QString::fromStdWString(localName().c_str());
  // Both values go into one arg call, which fills the places in a single pass, so a "%2" inside
  // the name would not be replaced. Without user input the command ends silently.
  if (context && context->userIO())
    context->userIO()->putString(
      OdString(QCoreApplication::translate("sheetgroups", "%1 is not available: %2.").arg(name, reason).toStdWString().c_str()));
}

// Only the pointers are kept, so both texts must outlive the command. The constructors below pass
// string literals, which do.
CVySheetGroupCommandBase::CVySheetGroupCommandBase(const char* name, const char* context, int helpId)
  : m_name(name), m_context(context), m_helpId(helpId)
{}

const OdString CVySheetGroupCommandBase::globalName() const
{
  // SHEETSET becomes "_SHEETSET". This name is not translated, so it works in any language of the
  // program.
  return OdString(QStringLiteral("_%1").arg(QLatin1String(m_name)).toStdWString().c_str());
}

const OdString CVySheetGroupCommandBase::localName() const
{
  // Qt gives back the source text when it finds no translation, so the local name falls back to
  // m_name itself.
  const QString local =
    QCoreApplication::translate(m_context, m_name, "Command Name: Needs to be unique and all uppercase.");
  return OdString(local.toStdWString().c_str());
}

// Callers must have checked userIO() first. As errors turn into an empty string, a caller cannot
// tell a cancelled input from an empty answer.
OdString CVySheetGroupCommandBase::askString(OdEdCommandContext* context)
{
  try {
    return context->userIO()->getString(OdString(), 1, OdString());
  } catch (const OdError&) {
    return OdString();
  }
}

CVyCommandSheetGroup::CVyCommandSheetGroup()
  : CVySheetGroupCommandBase("SHEETSET", "CVyCommandSheetGroup", 134372)
{
  AddFlags(0x40000000);
}

int CVyCommandSheetGroup::Execute(OdEdCommandContext*)
{
  CVySheetGroupController::Get()->ShowSheetGroupPalette();
  return RTNORM;
}

CVyCommandHideSheetGroup::CVyCommandHideSheetGroup()
  : CVySheetGroupCommandBase("HIDESHEETSET", "CVyCommandHideSheetGroup", 0)
{}

int CVyCommandHideSheetGroup::Execute(OdEdCommandContext*)
{
  CVySheetGroupController::Get()->HideSheetGroupPalette();
  return RTNORM;
}

CVyCommandNewSheetGroup::CVyCommandNewSheetGroup()
  : CVySheetGroupCommandBase("NEWSHEETSET", "CVyCommandNewSheetGroup", 0)
{}

// The "Create Drawing Sheet Set" wizard over the main window. A script or unattended LISP never
// waits on it: the user is told, and the script goes on.
int CVyCommandNewSheetGroup::Execute(OdEdCommandContext* context)
{
  auto* vyContext = dynamic_cast<CVyCommandContext*>(context);
  // LISP alone does not stop the wizard: it still opens when INITDIA is not 0. A context of
  // another kind, or none, casts to null and goes straight to the wizard.
  if (vyContext &&
      (vyContext->IsScriptActive() || (vyContext->IsLISPActive() && vyContext->GetInitdia() == 0))) {
    if (context->userIO())
      context->userIO()->putString(
        OdString(QCoreApplication::translate("CVyCommandNewSheetGroup",
                                             "The new sheet set wizard does not run in a script.")
                   .toStdWString()
                   .c_str()));
    return RTNORM;
  }
  SheetGroupWizard::CVyDlgSheetGroupManager wizard;
  // The parent has to be set before exec. Passing Qt::Dialog along keeps the widget a window of
  // its own, since setParent replaces the window flags.
  if (auto* window = qobject_cast<QWidget*>(wizard.getHandle())) {
    CVySystemServices* services = GetVySystemServices();
    CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    window->setParent(frame ? frame->GetVyWidget() : nullptr,
                      Qt::WindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
  }
  SheetGroupDlg::ArrowCursorOnDocument arrow;
  return wizard.exec(false) == 1 ? RTNORM : RTCAN;
}

CVyCommandOpenSheetGroup::CVyCommandOpenSheetGroup()
  : CVySheetGroupCommandBase("OPENSHEETSET", "CVyCommandOpenSheetGroup", 0)
{
  AddFlags(0x40000000);
}

// The file is asked as every file question of the program is (a dialog, or a script's next line
// under FILEDIA 0 and in a batch run), so that no batch run waits on a chooser.
int CVyCommandOpenSheetGroup::Execute(OdEdCommandContext* context)
{
  CVyPaletteSheetGroup* p = palette();
  if (!p)
    return RTNORM;
  // With no user input to ask through, the palette's own way of opening is used. The code below
  // this point can rely on context and userIO().
  if (!context || !context->userIO()) {
    p->openSheetGroup();
    return RTNORM;
  }
  QString path;
  try {
    const OdString chosen = context->userIO()->getFilePath(
      OdString(QCoreApplication::translate("CVyCommandOpenSheetGroup", "Drawing sheet set file")
                 .toStdWString()
                 .c_str()),
      0,
      OdString(
        QCoreApplication::translate("CVyPaletteSheetGroup", "Open Drawing Sheet Set").toStdWString().c_str()),
      OdString(L"dst"), OdString(),
      OdString(QCoreApplication::translate("CVyPaletteSheetGroup", "Drawing Sheet Set (*.dst)|*.dst")
                 .toStdWString()
                 .c_str()));
    path = QString::fromStdWString(std::wstring(chosen.c_str()));
  } catch (const OdError&) {
    return RTNORM; // cancelled: nothing is opened
  }
  if (path.isEmpty())
    return RTNORM;
  // A typed path that opens nothing is said, not passed over in silence; a script goes on.
  const auto tell = [context](const char* text, const QString& file) {
    context->userIO()->putString(
      OdString(QCoreApplication::translate("CVyCommandOpenSheetGroup", text).arg(file).toStdWString().c_str()));
  };
  // A folder or a missing file is told apart from a file that exists but does not open. Only the
  // second case has a reason to add, because lastOpenError speaks of files that were found.
  if (!QFileInfo(path).isFile())
    tell("Cannot find the sheet set file \"%1\".", path);
  else if (p->openSheetGroupFromFile(path) == 0) {
    tell("The sheet set file \"%1\" could not be opened.", path);
    if (const QString why = CSheetgroupsHelper::lastOpenError(); !why.isEmpty())
      context->userIO()->putString(OdString((why + QStringLiteral(".")).toStdWString().c_str()));
  }
  return RTNORM;
}

CVyCommandDropDst::CVyCommandDropDst() : CVySheetGroupCommandBase("SSMATTACHDST", "CVyCommandDropDst", 0)
{
  AddFlags(0x10800000);
}

int CVyCommandDropDst::Execute(OdEdCommandContext* context)
{
  if (!context || !context->userIO())
    return RTERROR;
  const QString path = QString::fromStdWString(std::wstring(askString(context).c_str()));
  // A cancelled input, an empty path or a missing file is passed over without a message and still
  // counts as RTNORM.
  if (!path.isEmpty() && QFileInfo(path).isFile())
    if (CVyPaletteSheetGroup* p = palette())
      p->openSheetGroupFromFile(path);
  return RTNORM;
}

CVyCommandSSMPlaceOnSheet::CVyCommandSSMPlaceOnSheet()
  : CVySheetGroupCommandBase("SSMPLACEONSHEET", "CVyCommandSSMPlaceOnSheet", 0)
{
  AddFlags(0x10800000);
}

// Places the model view the palette (or the service) left pending; typed, nothing is pending.
int CVyCommandSSMPlaceOnSheet::Execute(OdEdCommandContext* context)
{
  // Typed by the user, the command drops whatever view is still pending, so that a later call
  // cannot place it by surprise.
  if (!CSheetgroupsHelper::isCommandMode) {
    CSheetgroupsPlacement::pendingModelView.reset();
    return RTNORM;
  }
  // Cleared before the placement starts, so the flag serves one command only, however the
  // placement ends.
  CSheetgroupsHelper::isCommandMode = false;
  CSheetgroupsPlacement::commandMVPlaceOnSheet(dynamic_cast<CVyCommandContext*>(context));
  return RTNORM;
}

// Shared by SSMCALLOUT and VIEWLABLE. Without the flag it reads no input at all; with it, the flag
// is used up even when the context turns out to be unusable.
int CVyCommandSSMPlaceBlockBase::Execute(OdEdCommandContext* context)
{
  if (!CSheetgroupsHelper::isCommandMode)
    return RTNORM;
  CSheetgroupsHelper::isCommandMode = false;
  if (!context || !context->userIO())
    return RTERROR;
  // The order of the two reads is the contract with the sender: first the block name, then the
  // drawing. Both may contain spaces.
  const OdString blockName = askString(context);
  const OdString drawing = askString(context);
  OdDbBlockReferencePtr reference;
  CSheetgroupsPlacement::placeBlock(dynamic_cast<CVyCommandContext*>(context),
                                    CVyString(QString::fromStdWString(std::wstring(blockName.c_str()))),
                                    CVyString(QString::fromStdWString(std::wstring(drawing.c_str()))), reference,
                                    true, OdDbObjectId());
  return RTNORM;
}

CVyCommandSSMPlaceCallout::CVyCommandSSMPlaceCallout()
  : CVyCommandSSMPlaceBlockBase("SSMCALLOUT", "CVyCommandSSMPlaceBlock", 0)
{
  AddFlags(0x10800000);
}

CVyCommandSSMPlaceViewLable::CVyCommandSSMPlaceViewLable()
  : CVyCommandSSMPlaceBlockBase("VIEWLABLE", "CVyCommandSSMPlaceBlock", 0)
{
  AddFlags(0x10800000);
}

CVyCommandEditSheetListTable::CVyCommandEditSheetListTable()
  : CVySheetGroupCommandBase("EDITSHEETLISTTABLE", "CVyCommandEditSheetListTable", 0)
{
  AddFlags(0x10800002);
}

namespace
{
QWidget* mainWindow()
{
  CVySystemServices* services = GetVySystemServices();
  CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetVyWidget() : nullptr;
}

// The dialog road: the sheet set's write lock while the dialog is open, then the table made or
// rebuilt after OK.
int runSheetListDialog(CVyDlgSheetListTable& dialog, OdDbTablePtr& table, int row, int column)
{
  dst::OdSmDatabasePtr db = dialog.CheckSheetSetIsOpened();
  if (db.isNull())
    return RTCAN;
  // The locker lives until the function returns, so it also covers CreateAndInsertTable. It is
  // declared after db and therefore destroyed before it, which keeps the raw pointer valid.
  CVyDWLFileWriteLocker locker(db.get());
  const int result = dialog.exec();
  if (result == QDialog::Rejected)
    return RTCAN;
  if (result == QDialog::Accepted)
    return dialog.CreateAndInsertTable(table, row, column);
  // Any other dialog result ends normally without touching the table.
  return RTNORM;
}

int updateTable(OdDbTable* table, int row, int column)
{
  // The dialog is never shown here; it only lends its update method. A null table gives RTERROR,
  // which lets callers pass on a failed lookup unchecked.
  CVyDlgSheetListTable dialog;
  return table ? dialog.UpdateSheetListTable(table, row, column) : RTERROR;
}

// Needs a context with user input, which Execute checks at its start.
void reportUpdated(OdEdCommandContext* context)
{
  context->userIO()->putString(
    OdString(QCoreApplication::translate("CVyCommandEditSheetListTable", "Data links updated successfully.")
               .toStdWString()
               .c_str()));
}
} // namespace

// Inserts (the palette's insert action), rebuilds through the dialog or refreshes a sheet list
// table (by pre-selection or by handle); every answer is read without a prompt.
int CVyCommandEditSheetListTable::Execute(OdEdCommandContext* odContext)
{
  if (!odContext || !odContext->userIO())
    return RTERROR;
  OdEdUserIO* io = odContext->userIO();
  enum Road
  {
    kEdit = 0,
    kInsert = 1,
    kUpdate = 2
  };
  int road = -1;
  try {
    // The result is the keyword's position in the list, so the order EDIT, INSERT, UPDATE must
    // match the values 0, 1, 2 of Road. The words before the underscore are the local names, those
    // after it the global ones.
    road = io->getKeyword(OdString(), OdString(L"EDIT INSERT UPDATE _ EDIT INSERT UPDATE"));
  } catch (const OdEdCancel&) {
    return RTCAN;
  } catch (const OdError&) {
    return RTERROR;
  }
  auto* context = dynamic_cast<CVyCommandContext*>(odContext);
  CVyDocument* document = context ? context->GetVyDocument() : nullptr;

  if (road == kInsert) {
    auto* panel = dynamic_cast<CVySheetGroupPalettePanel*>(palette());
    if (!panel)
      return RTNORM;
    const QString path = panel->getCurrentSheetSetPath();
    dst::OdSmDatabasePtr db;
    // Finds the open database behind the palette's current path. QFileInfo compares the files
    // rather than the spelling of the paths, and an empty path matches nothing.
    for (const dst::OdSmDatabasePtr& open : panel->getOpenedSheetSetDbs())
      if (!open.isNull() && !path.isEmpty() &&
          QFileInfo(QString::fromStdWString(std::wstring(open->getFileName().c_str()))) == QFileInfo(path))
        db = open;
    if (db.isNull() || db->getSheetSet().isNull())
      return RTNORM;
    CVyUISheetGroupTreeItem* item = nullptr;
    const QString id = QString::fromStdWString(std::wstring(db->getSheetSet()->getObjectId().c_str()));
    CVyDlgSheetListTable::findOpenSheetSet(id, item);
    CVyDlgSheetListTable::CheckedMap checked;
    std::vector<CVyUISheetGroupTreeItem*> selected;
    QTreeView* view = panel->sheetListView();
    CVyUISheetGroupTreeModel* model = panel->currentSheetListModel();
    // The view's live selection comes first, one index per selected row; the panel's own list
    // serves only when the view, its model or its selection model is missing.
    if (view && model && view->selectionModel()) {
      for (const QModelIndex& index : view->selectionModel()->selectedRows())
        if (CVyUISheetGroupTreeItem* row = model->itemOf(index))
          selected.push_back(row);
    } else {
      selected = panel->selectedSheetListItems();
    }
    // The map is keyed by the node's object id in upper case. Rows without a node are skipped, and
    // a repeated id keeps its first entry.
    for (CVyUISheetGroupTreeItem* row : selected)
      if (row && row->node())
        checked.emplace(QString::fromStdWString(std::wstring(row->node()->getObjectId().c_str())).toUpper(),
                        true);
    CVyDlgSheetListTable dialog(mainWindow(), db, item, OdDbTablePtr(), checked);
    OdDbTablePtr table;
    return runSheetListDialog(dialog, table, 0, 0);
  }

  if (road == kUpdate) {
    OdDbTablePtr table;
    int row = 0, column = 0;
    auto* selection =
      context ? dynamic_cast<CVySelectionSetImplPrivate*>(context->GetVyMainSelectionSet()) : nullptr;
    // Only a selection of exactly one object is looked at. With none or several, or with an object
    // that is not a table, table stays null and updateTable answers RTERROR.
    if (selection && selection->Length() == 1) {
      OdDbObjectPtr object = selection->GetAt(0).openObject(OdDb::kForWrite);
      table = OdDbTable::cast(object);
      if (!table.isNull()) {
        // The range is inclusive and starts as the whole table: 5 rows and 3 columns give 0, 0, 4,
        // 2. Row and column are taken from it after the check below.
        CVyCellRange range(0, 0, static_cast<OdInt32>(table->numRows()) - 1,
                           static_cast<OdInt32>(table->numColumns()) - 1);
        const OdDbObjectId id = table->objectId();
        if (!CVyTableEditor::IsSheetListTableMenuVisible(id, range))
          return RTERROR;
        row = range.m_topRow;
        column = range.m_leftColumn;
      }
    }
    const int status = updateTable(table, row, column);
    if (status == RTNORM)
      reportUpdated(odContext);
    return status;
  }

  if (road != kEdit)
    return RTNORM;
  QString handle;
  int row = 0, column = 0, mode = 0;
  // All four answers are read before any is judged, so a bad handle does not leave the numbers
  // behind as input for the next command.
  try {
    handle =
      QString::fromStdWString(std::wstring(io->getString(OdString(), 1, OdString()).c_str())).trimmed();
    row = io->getInt(OdString());
    column = io->getInt(OdString());
    mode = io->getInt(OdString());
  } catch (const OdEdCancel&) {
    return RTCAN;
  } catch (const OdError&) {
    return RTERROR;
  }
  OdDbTablePtr table;
  // The active document's database is preferred; the context's base database stands in when there
  // is no document.
  OdDbDatabase* db =
    document ? document->GetVyDatabase() : OdDbDatabase::cast(odContext->baseDatabase()).get();
  bool ok = false;
  // Handles are hexadecimal text: "1F" is 31. Text that does not parse and the null handle 0 leave
  // table null, which ends in RTERROR on both roads below.
  const qulonglong value = handle.toULongLong(&ok, 16);
  if (db && ok && value != 0) {
    const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(static_cast<OdUInt64>(value)));
    if (OdDbObjectPtr object = id.openObject(OdDb::kForWrite)) {
      table = OdDbTable::cast(object);
      if (table.isNull())
        throw OdError(eNotThatKindOfClass);
    }
  }
  // Mode 0 refreshes the table at once; any other value opens the dialog on it.
  if (mode == 0) {
    const int status = updateTable(table, row, column);
    if (status == RTNORM)
      reportUpdated(odContext);
    return status;
  }
  if (table.isNull())
    return RTERROR;
  CVyDlgSheetListTable::CheckedMap checked;
  // No sheet set database or tree item is passed here, only the table, and the checked map is
  // empty. The dialog's CheckSheetSetIsOpened then supplies the database, or the command ends with
  // RTCAN.
  CVyDlgSheetListTable dialog(mainWindow(), dst::OdSmDatabasePtr(), nullptr, table, checked);
  const int status = runSheetListDialog(dialog, table, row, column);
  if (status == RTNORM)
    reportUpdated(odContext);
  return status;
}
