// The "Dataextract" module in the program started as its entry starts it: the start table loads
// the module, which registers EXTRACTDATA, -EXTRACTDATA and UPDATEDATALINK and gives the open
// drawing its reactor (a table tagged as an extraction table joins its settings file's data link
// when appended and leaves it when erased); UPDATEDATALINK hands a selected sheet list table to
// the sheet list command's edit option; the shipped Tools menu offers the update; the
// program's end unloads the module and none of the names is left.
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include "Dataextract/Output/cdataextracthelper.h"
#include "DbBlockTableRecord.h"
#include "DbDataLink.h"
#include "DbDictionary.h"
#include "DbTable.h"
#include "EdCommandStack.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyselectionsetimplprivate.h"
#include "cvytableeditor.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

const wchar_t* const kCommands[] = {L"_EXTRACTDATA", L"_-EXTRACTDATA", L"_UPDATEDATALINK"};

int registered()
{
  OdEdCommandStackPtr stack = odedRegCmds();
  int count = 0;
  for (const wchar_t* name : kCommands)
    if (!stack.isNull() && !stack->lookupCmd(OdString(name), OdEdCommandStack::kGlobal).isNull())
      ++count;
  return count;
}

std::vector<OdDbObjectId> listed(OdDbDatabase* db)
{
  OdDbDictionaryPtr links = OdDbDictionary::cast(CDataextractHelper::getDatalinkDict(db, false).openObject());
  if (links.isNull())
    return {};
  OdDbDataLinkPtr link = OdDbDataLink::cast(links->getAt(OdString(L"parts.det")).openObject());
  return link.isNull() ? std::vector<OdDbObjectId>() : CDataextractHelper::targetTables(link);
}

class DataextractHostsTest : public ProgramRunTest
{};

TEST_F(DataextractHostsTest, TheStartTableLoadsTheCommandsAndTheReactorAndTheEndUnloadsThem)
{
  {
    const noru::test::program::InstalledResources resources;
    RunningProgram program;
    ASSERT_TRUE(program.window);
    EXPECT_EQ(registered(), 3) << "the start table did not load Dataextract";
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    CVyDatabase* db = program.activeDocument()->GetVyDatabase();
    ASSERT_NE(db, nullptr);

    // A copy of an extraction table, as COPY appends it: tagged before it is appended.
    const QString det = file(QStringLiteral("parts.det"));
    OdDbTablePtr table = OdDbTable::createObject();
    table->setDatabaseDefaults(db);
    table->setSize(2, 2);
    CDataextractHelper::attachTableXData(table, CVyString(det));
    OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    ASSERT_FALSE(space.isNull());
    const OdDbObjectId id = space->appendOdDbEntity(table);
    table.release();
    space.release();
    EXPECT_EQ(listed(db), std::vector<OdDbObjectId>{id});

    OdDbObjectPtr erased = id.openObject(OdDb::kForWrite);
    ASSERT_FALSE(erased.isNull());
    erased->erase();
    erased.release();
    EXPECT_TRUE(listed(db).empty()) << "erasing the table unlists it";
    EXPECT_FALSE(CDataextractHelper::getDatalinkDict(db, false).isNull()) << "the link stays";

    // A selected sheet list table goes to the sheet list command's edit option, which (with no
    // sheet set open) says it cannot update it.
    OdDbDataLinkManager manager(db);
    const OdDbObjectId sheets = manager.createDataLink(kVySheetListAdapterId, L"Sheets", L"", L"set.dst");
    OdDbTablePtr list = OdDbTable::createObject();
    list->setDatabaseDefaults(db);
    list->setSize(3, 2);
    space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    const OdDbObjectId listId = space->appendOdDbEntity(list);
    list->setDataLink(OdCellRange(1, 0, 2, 1), sheets, false);
    list.release();
    space.release();
    CVyDocument* document = program.activeDocument();
    auto* selection = dynamic_cast<CVySelectionSetImplPrivate*>(
      document->GetCommandContext() ? document->GetCommandContext()->GetVyMainSelectionSet() : nullptr);
    ASSERT_NE(selection, nullptr);
    selection->Add(listId);
    program.hub.SendStringToExecute(CVyString(QStringLiteral("UPDATEDATALINK\n")));
    const QString refusal =
      QStringLiteral("Corresponding drawing sheet set is currently not open. Table cannot be updated.");
    EXPECT_TRUE(processUntil([&] { return program.dialogs.contains(refusal); }))
      << program.dialogs.join('|').toStdString();
    program.dialogs.removeAll(refusal);

    // Tools offers the update beside the extraction.
    QStringList tools;
    for (QAction* top : program.window->menuBar()->actions())
      if (top->text() == QLatin1String("&Tools") && top->menu()) {
        emit top->menu()->aboutToShow();
        for (QAction* entry : top->menu()->actions())
          tools << entry->text();
      }
    EXPECT_TRUE(tools.contains(QStringLiteral("Data E&xtraction..."))) << tools.join('|').toStdString();
    EXPECT_TRUE(tools.contains(QStringLiteral("&Update Data Links"))) << tools.join('|').toStdString();
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
  }
  EXPECT_EQ(registered(), 0) << "the program's end unloads the module";
}
} // namespace
