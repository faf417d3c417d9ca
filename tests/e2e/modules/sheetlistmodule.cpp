// What a user does around a sheet list table, for a batch run that loads this add-in with "-ld":
//   NORUTESTSELECTSHEETS <titles, "|" between>: those sheets selected in the palette's "Drawing
//     Sheet List" tree, as clicks would: "selected <n>".
//   NORUTESTANSWER <dialog class> <result> <choice>: the next such dialog answered (choice 2 clicks
//     the second radio button of a two-choice question first; 0 none).
//   NORUTESTEDITCELL <table handle> <row> <column> <text>: a linked cell changed by hand, as the
//     table editor changes it.
//   NORUTESTRETITLE <old title> <new title>: a sheet of the palette's current sheet set retitled
//     and the sheet set saved.
//   NORUTESTCLOSESETS: every sheet set of the palette closed.
//   NORUTESTTABLES: per table of the current space "table <handle> <rows>x<columns>", then its
//     cells "cell <row> <column> <shown text>".
#include <QDialog>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QString>
#include <QTreeView>
#include <cstdio>

#include "DbBlockTableRecord.h"
#include "DbTable.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "OdError.h"
#include "SmSheetSet.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Palette/CVyDlgDrawingSheetOrFileMissing.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/Palette/CVyUISheetGroupTreeModel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyscriptedanswers.h"
#include "vycommandmodule.h"

using namespace dst;

namespace
{
void say(OdEdCommandContext* context, const QString& line)
{
  if (OdEdUserIO* io = context ? context->userIO() : nullptr)
    io->putString(OdString(line.toStdWString().c_str()));
  // Also where a test of the program on a screen reads it: its command line is not on stdout.
  std::fprintf(stderr, "noru-test: %s\n", line.toUtf8().constData());
  std::fflush(stderr);
}
QString qs(const OdString& s) { return QString::fromStdWString(s.c_str()); }
QString ask(OdEdCommandContext* context, const char* prompt)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  return io ? qs(io->getString(OdString(prompt), 1)) : QString();
}
CVySheetGroupPalettePanel* panel()
{
  CVySheetGroupController* controller = CVySheetGroupController::Instance();
  return controller ? dynamic_cast<CVySheetGroupPalettePanel*>(controller->GetWidget()) : nullptr;
}
OdSmSheetPtr sheetTitled(OdSmDatabase* db, const QString& title)
{
  OdSmEnum<OdSmPersist> all = db->enumerate();
  for (OdSmPersistPtr p = all.next(); !p.isNull(); p = all.next())
    if (OdSmSheetPtr sheet = OdSmSheet::cast(p))
      if (qs(sheet->getTitle()) == title)
        return sheet;
  return OdSmSheetPtr();
}

void selectRows(CVyUISheetGroupTreeModel* model, QItemSelectionModel* selection, const QModelIndex& parent,
                const QStringList& titles, int& count)
{
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    CVyUISheetGroupTreeItem* item = model->itemOf(index);
    OdSmSheetPtr sheet = OdSmSheet::cast(item ? item->node() : nullptr);
    if (!sheet.isNull() && titles.contains(qs(sheet->getTitle()))) {
      selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
      ++count;
    }
    selectRows(model, selection, index, titles, count);
  }
}

int selectSheets(OdEdCommandContext* context)
{
  const QStringList titles = ask(context, "Titles: ").split(QLatin1Char('|'));
  CVySheetGroupPalettePanel* p = panel();
  QTreeView* view = p ? p->sheetListView() : nullptr;
  CVyUISheetGroupTreeModel* model = p ? p->currentSheetListModel() : nullptr;
  if (!view || !model || !view->selectionModel()) {
    say(context, QStringLiteral("selected none: no sheet list"));
    return RTERROR;
  }
  view->selectionModel()->clearSelection();
  int count = 0;
  selectRows(model, view->selectionModel(), QModelIndex(), titles, count);
  say(context, QStringLiteral("selected %1").arg(count));
  return RTNORM;
}

int answer(OdEdCommandContext* context)
{
  const QString kind = ask(context, "Dialog: ");
  const int result = ask(context, "Result: ").toInt();
  const int choice = ask(context, "Choice: ").toInt();
  CVyScriptedAnswer a;
  a.result = result;
  a.apply = [result, choice](QDialog* dialog) {
    if (auto* question = dynamic_cast<CVyDlgDrawingSheetOrFileMissingUI*>(dialog))
      if (choice == 2)
        question->secondChoice()->click();
    return result;
  };
  CVyScriptedAnswers::Push(kind, a);
  return RTNORM;
}

OdDbTablePtr tableOf(const QString& handle)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  bool ok = false;
  const qulonglong value = handle.toULongLong(&ok, 16);
  if (!db || !ok)
    return OdDbTablePtr();
  return OdDbTable::cast(
    db->getOdDbObjectId(OdDbHandle(static_cast<OdUInt64>(value))).openObject(OdDb::kForWrite));
}

int editCell(OdEdCommandContext* context)
{
  const QString handle = ask(context, "Table: ");
  const int row = ask(context, "Row: ").toInt();
  const int column = ask(context, "Column: ").toInt();
  const QString text = ask(context, "Text: ");
  OdDbTablePtr table = tableOf(handle);
  if (table.isNull())
    return RTERROR;
  try {
    // The table editor unlocks a linked cell for the user's edit; the table marks it changed.
    table->setCellState(row, column, table->cellState(row, column) & ~OdDb::kCellStateContentLocked);
    table->setTextString(row, column, OdString(text.toStdWString().c_str()));
  } catch (const OdError& error) {
    say(context, QStringLiteral("cell not edited: ") + qs(error.description()));
    return RTERROR;
  }
  say(context, QStringLiteral("cell edited, state %1").arg(table->cellState(row, column)));
  return RTNORM;
}

int retitle(OdEdCommandContext* context)
{
  const QString from = ask(context, "Old title: ");
  const QString to = ask(context, "New title: ");
  CVySheetGroupPalettePanel* p = panel();
  OdSmDatabasePtr db = p ? p->getCurrentSmDb() : OdSmDatabasePtr();
  OdSmSheetPtr sheet = db.isNull() ? OdSmSheetPtr() : sheetTitled(db, from);
  if (sheet.isNull())
    return RTERROR;
  CVyDWLFileWriteLocker locker(db.get());
  sheet->setTitle(OdString(to.toStdWString().c_str()));
  say(context, locker.acceptChanges() ? QStringLiteral("retitled") : QStringLiteral("not saved"));
  return RTNORM;
}

int closeSets(OdEdCommandContext*)
{
  if (CVySheetGroupPalettePanel* p = panel())
    for (const OdSmDatabasePtr& db : p->getOpenedSheetSetDbs())
      p->closeSheetGroup(db.get());
  return RTNORM;
}

int tables(OdEdCommandContext* context)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  OdDbBlockTableRecordPtr space =
    db ? OdDbBlockTableRecord::cast(db->GetActiveBlockId().openObject()) : nullptr;
  if (space.isNull())
    return RTERROR;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbTablePtr table = OdDbTable::cast(it->entity());
    if (table.isNull())
      continue;
    say(context, QStringLiteral("table %1 %2x%3")
                   .arg(qs(table->objectId().getHandle().ascii()))
                   .arg(table->numRows())
                   .arg(table->numColumns()));
    for (OdUInt32 r = 0; r < table->numRows(); ++r)
      for (OdUInt32 c = 0; c < table->numColumns(); ++c)
        say(context, QStringLiteral("cell %1 %2 %3").arg(r).arg(c).arg(qs(table->valueText(r, c))));
  }
  return RTNORM;
}

class SheetListModule : public VyCommandModule
{
protected:
  OdString group() const override { return OdString(L"NORUTESTSHEETLIST"); }
  std::vector<OdSmartPtr<VyModuleCommand>> commands() override
  {
    return {VyModuleCommand::create(group(), OdString(L"_NORUTESTSELECTSHEETS"), selectSheets),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTANSWER"), answer),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTEDITCELL"), editCell),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTRETITLE"), retitle),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTCLOSESETS"), closeSets),
            VyModuleCommand::create(group(), OdString(L"_NORUTESTTABLES"), tables)};
  }
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(SheetListModule)
