// The "Dataextract" module in the program started as its entry starts it: the start table loads
// the module, which registers EXTRACTDATA, -EXTRACTDATA and UPDATEDATALINK and gives the open
// drawing its reactor (a table tagged as an extraction table joins its settings file's data link
// when appended and leaves it when erased); UPDATEDATALINK hands a selected sheet list table to
// the sheet list command's edit option; the shipped Tools menu offers the update; the
// program's end unloads the module and none of the names is left.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "Dataextract/Output/cdataextracthelper.h"
#include "DbBlockTableRecord.h"
#include "DbDataLink.h"
#include "DbDictionary.h"
#include "DbTable.h"
#include "EdCommandStack.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "mainwindow/cvycommandwindow.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyselectionsetimplprivate.h"
#include "cvytableeditor.h"
#include "support/files.h"
#include "support/paths.h"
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

bool quiet(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

QString pathOf(CVyDocument* document)
{
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  return db ? QString::fromStdWString(db->getFilename().c_str()) : QString();
}

// Opens the drawing in the program and waits for the command line to be free.
bool openDrawing(RunningProgram& program, const QString& drawing)
{
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_OPEN\n%1\n").arg(drawing)));
  return processUntil([&] {
    return pathOf(program.activeDocument()).endsWith(QFileInfo(drawing).fileName()) &&
           quiet(program.activeDocument());
  });
}

// In the program with its window: the wizard opened by EXTRACTDATA and cancelled (the test's
// watch turns down every dialog) leaves the drawing unchanged; -EXTRACTDATA typed with more than
// 2000 cells for a file only (no table in the drawing) asks nothing and writes the file.
TEST_F(DataextractHostsTest, ACancelledWizardChangesNothingAndALargeFileOnlyExtractionAsksNothing)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "for i in range(1700): d.modelspace().add_line((0, i), (10, i))\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('written')\n",
                     {file(QStringLiteral("many.dxf"))}),
            QStringList{QStringLiteral("written")});
  const QByteArray csv = file(QStringLiteral("lines.csv")).toUtf8();
  write(QStringLiteral("lines.det"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data_Extraction_Settings>\n  <data_source>\n"
        "    <drawings_radio_button>1</drawings_radio_button>\n"
        "    <include_current_drawing>1</include_current_drawing>\n"
        "    <extract_from_blocks>1</extract_from_blocks>\n    <entities_in_mspace>1</entities_in_mspace>\n"
        "  </data_source>\n  <select_object>\n    <disp_all_entity_types>1</disp_all_entity_types>\n"
        "    <object_map>\n      <object>\n        <object_name>Line</object_name>\n"
        "        <display_name>Line</display_name>\n        <check_state>1</check_state>\n      </object>\n"
        "    </object_map>\n  </select_object>\n  <select_properties>\n    <property_map>\n"
        "      <property>\n        <object_name>Layer</object_name>\n        <display_name>Layer</display_name>\n"
        "        <check_state>1</check_state>\n      </property>\n    </property_map>\n"
        "  </select_properties>\n  <refined_data>\n    <combine_similar_row>0</combine_similar_row>\n"
        "    <column_count>1</column_count>\n    <column_name>1</column_name>\n  </refined_data>\n"
        "  <output>\n    <insert_table>0</insert_table>\n    <external_output>1</external_output>\n"
        "    <filepath>" +
          csv +
          "</filepath>\n  </output>\n  <tableStyle>\n    <title_name>Lines</title_name>\n"
          "    <style_name>Standard</style_name>\n    <title_cell>1</title_cell>\n    <header_cell>2</header_cell>\n"
          "    <data_cell>3</data_cell>\n    <show_header>1</show_header>\n  </tableStyle>\n"
          "</Data_Extraction_Settings>\n");

  const noru::test::program::InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() && quiet(program.activeDocument()); }));
  ASSERT_TRUE(openDrawing(program, file(QStringLiteral("many.dxf"))));
  CVyDocument* document = program.activeDocument();
  CVyDatabase* db = document->GetVyDatabase();
  ASSERT_TRUE(processUntil([&] { return db->getDBMOD() == 0; })) << "freshly opened";
  const auto said = [&] {
    QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
    return output ? output->toPlainText() : QString();
  };

  program.dialogs.clear();
  program.hub.SendStringToExecute(CVyString(QStringLiteral("EXTRACTDATA\n")));
  ASSERT_TRUE(processUntil([&] { return !program.dialogs.isEmpty() && quiet(document); }));
  EXPECT_TRUE(program.dialogs.first().startsWith(QStringLiteral("Data Extraction")))
    << program.dialogs.join('|').toStdString();
  EXPECT_EQ(db->getDBMOD(), 0) << "the cancelled wizard changed the drawing";

  program.dialogs.clear();
  program.hub.SendStringToExecute(
    CVyString(QStringLiteral("-EXTRACTDATA\n%1\n").arg(file(QStringLiteral("lines.det")))));
  EXPECT_TRUE(processUntil([&] { return QFile::exists(QString::fromUtf8(csv)) && quiet(document); }))
    << program.dialogs.join('|').toStdString() << said().right(1500).toStdString();
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
  // The title, the header and a row per line.
  EXPECT_EQ(noru::test::readFile(QString::fromUtf8(csv)).count("\r\n"), 2 + 1700);
}

// The Table Style page's "View table styles" button, clicked in the wizard that EXTRACTDATA
// opens: the table style dialog shows the drawing's styles and makes a new one, and once it is
// closed the page's style list holds it.
TEST_F(DataextractHostsTest, TheTableStyleButtonOpensTheTableStyleDialog)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // A saved drawing: a new one would first be asked to be saved.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "d.modelspace().add_line((0, 0), (10, 0))\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('written')\n",
                     {file(QStringLiteral("line.dxf"))}),
            QStringList{QStringLiteral("written")});
  const noru::test::program::InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() && quiet(program.activeDocument()); }));
  ASSERT_TRUE(openDrawing(program, file(QStringLiteral("line.dxf"))));
  CVyDocument* document = program.activeDocument();
  // This test answers the wizard and the dialog itself.
  program.dialogWatch.stop();
  QStringList shownStyles, listedAfter;
  QImage shot;
  bool clicked = false, closed = false;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!modal)
      return;
    if (modal->objectName() == QLatin1String("TableStyleDialog")) {
      auto* list = modal->findChild<QListWidget*>(QStringLiteral("TableStyles"));
      for (int i = 0; list && i < list->count(); ++i)
        shownStyles << list->item(i)->text();
      shot = modal->grab().toImage();
      if (auto* name = modal->findChild<QLineEdit*>(QStringLiteral("NewTableStyleName")))
        name->setText(QStringLiteral("Parts"));
      for (QPushButton* button : modal->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("&New"))
          button->click();
      modal->reject();
      closed = true;
      return;
    }
    if (!modal->windowTitle().startsWith(QLatin1String("Data Extraction")))
      return;
    if (!clicked) {
      for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
        if (button->toolTip() == QLatin1String("View table styles")) {
          clicked = true;
          // Clicked from the event loop: the dialog it opens runs a loop of its own.
          QTimer::singleShot(0, button, &QAbstractButton::click);
          return;
        }
      return;
    }
    if (closed) {
      for (QComboBox* box : modal->findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i)
          if (box->itemText(i) == QLatin1String("Parts"))
            listedAfter << box->itemText(i);
      modal->reject();
    }
  });
  driver.start(50);
  program.hub.SendStringToExecute(CVyString(QStringLiteral("EXTRACTDATA\n")));
  ASSERT_TRUE(processUntil([&] { return closed && quiet(document); }));
  driver.stop();
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(shownStyles.contains(QStringLiteral("Standard"))) << shownStyles.join('|').toStdString();
  ASSERT_FALSE(shot.isNull());
  QDir().mkpath(noru::test::binDir() + QStringLiteral("/../screenshots"));
  shot.save(noru::test::binDir() + QStringLiteral("/../screenshots/dataextract-tablestyledialog.png"));
  EXPECT_FALSE(listedAfter.isEmpty()) << "the page's style list is filled again after the dialog";
  OdDbDictionaryPtr styles = OdDbDictionary::cast(
    document->GetVyDatabase()->getTableStyleDictionaryId(false).openObject());
  ASSERT_FALSE(styles.isNull());
  EXPECT_FALSE(styles->getAt(OdString(L"Parts")).isNull());
}
} // namespace
