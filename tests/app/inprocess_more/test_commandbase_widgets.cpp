// The command base's property combo boxes and colour picker in the program: its own hosts,
// started as its entry starts them, open a drawing with three layers and two annotation scales;
// a layer combo and a scale combo made on the main window list exactly those, follow a layer
// that a command adds and the undo action takes away, and a colour picker opened on the main window answers the
// scripted "1,2,3".
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DbAnnotationScale.h"
#include "DbHostAppServices.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbSymbolTable.h"
#include "EdCommand.h"
#include "EdCommandStack.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycontrolactions.h"
#include "cvygrouphandler.h"
#include "cvymainframe.h"
#include "cvyqtcolorpicker.h"
#include "cvyqtpropertycomboboxes.h"
#include "cvyscriptedanswers.h"
#include "support/sdk/dxfcheck.h"

namespace
{
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

OdDbObjectId addLayer(OdDbDatabase* db, const wchar_t* name)
{
  OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  return layers->add(layer);
}

// A command of the running program that adds the layer "Windows" to the active drawing; the
// command processor opens its undo record.
class AddLayerCommand : public OdEdCommand
{
public:
  const OdString groupName() const override { return OdString(L"CBWIDGETSTEST"); }
  const OdString globalName() const override { return OdString(L"ADDWINDOWSLAYER"); }
  void execute(OdEdCommandContext*) override
  {
    CVyDocument* document = ACTIVE_DOCUMENT();
    if (!document || !document->GetVyDatabase())
      return;
    CVyDatabase* db = document->GetVyDatabase();
    addLayer(db, L"Windows");
  }
};

// The drawing the program opens: layers 0, Walls and Doors; scales 1:1 and 1:50, 1:50 current.
QString writeDrawing(CVySystemServices& hub, const QString& path)
{
  OdDbDatabasePtr db = hub.GetHostAppServices()->createDatabase(true, OdDb::kMetric);
  OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step())
    if (it->getRecordId() != db->getLayerZeroId())
      it->getRecordId().safeOpenObject(OdDb::kForWrite)->erase();
  layers.release();
  addLayer(db, L"Walls");
  addLayer(db, L"Doors");
  OdDbObjectContextCollection scales(db);
  if (!scales.hasContext(L"1:1"))
    scales.addContext(L"1:1", 1, 1);
  db->setCANNOSCALE(L"1:1");
  for (const OdString& name : scales.names())
    if (name != OdString(L"1:1"))
      scales.removeContext(name);
  scales.addContext(L"1:50", 1, 50);
  db->setCANNOSCALE(L"1:50");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return QStringLiteral("cannot write ") + path;
  const std::string bytes = noru::test::writeDxfBytes(db, OdDb::kDHL_1027);
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return QString();
}

TEST(CommandBaseWidgetsInTheProgram, CombosOnTheMainWindowListTheOpenedDrawingAndFollowACommand)
{
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  CVyMainFrame* frame = program.hub.GetMainFrame();
  ASSERT_NE(frame, nullptr);
  QWidget* mainWindow = frame->GetVyWidget();
  ASSERT_NE(mainWindow, nullptr);

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("three layers.dxf"));
  ASSERT_EQ(writeDrawing(program.hub, path), QString());
  const int options = 0;
  CVyDocument* opened =
    program.hub.GetVyDocumentManager()->OpenDocument(CVyString(path), nullptr, options, CVyString());
  ASSERT_NE(opened, nullptr);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() == opened; }));

  // Made as the toolbars make them: on the main window, following the active document.
  auto* layers = new CVyQtDetailedLayerComboBox(mainWindow, nullptr, true, true);
  auto* scales = new CVyQtScaleListCombobox(mainWindow, nullptr, true);
  EXPECT_EQ(layers->GetShownDatabase(), opened->GetVyDatabase());
  EXPECT_EQ(layers->GetItems(), (QStringList{"0", "Walls", "Doors"}));
  EXPECT_EQ(scales->GetItems(), (QStringList{"1:1", "1:50"}));
  EXPECT_EQ(scales->currentText(), QStringLiteral("1:50"));

  OdEdCommandStackPtr stack = odedRegCmds();
  ASSERT_FALSE(stack.isNull());
  OdStaticRxObject<AddLayerCommand> command;
  stack->addCommand(&command);
  program.hub.SendStringToExecute(CVyString(L"ADDWINDOWSLAYER\n"));
  EXPECT_TRUE(processUntil([&] { return layers->GetItems().size() == 4; }));
  EXPECT_EQ(layers->GetItems(), (QStringList{"0", "Walls", "Doors", "Windows"}));
  EXPECT_EQ(scales->GetItems(), (QStringList{"1:1", "1:50"}));

  // The undo action of the toolbars takes the layer away, and the list follows; the redo
  // action is offered then.
  auto* undo = new CVyUndoRedoControl(mainWindow, nullptr, false);
  auto* redo = new CVyUndoRedoControl(mainWindow, nullptr, true);
  EXPECT_TRUE(processUntil([&] { return undo->isEnabled(); }));
  undo->trigger();
  EXPECT_TRUE(processUntil([&] { return layers->GetItems().size() == 3; }));
  EXPECT_EQ(layers->GetItems(), (QStringList{"0", "Walls", "Doors"}));
  EXPECT_TRUE(processUntil([&] { return redo->isEnabled(); }));
  // Once the step is taken again there is nothing left to redo, and the action says so.
  redo->trigger();
  EXPECT_TRUE(processUntil([&] { return !redo->isEnabled(); }));
  stack->removeGroup(OdString(L"CBWIDGETSTEST"));

  // Outside the component editor only its edit action is offered; the dimension features are.
  CVyComponentControl edit(mainWindow, nullptr, CVyComponentControl::kEditComponent);
  CVyComponentControl save(mainWindow, nullptr, CVyComponentControl::kSaveComponent);
  CVyQWDimensionFeaturesControl arrange(mainWindow, nullptr, CVyQWDimensionFeaturesControl::kAutoArrange);
  EXPECT_TRUE(edit.isEnabled());
  EXPECT_FALSE(save.isEnabled());
  EXPECT_TRUE(arrange.isEnabled());
  // Nothing is selected in the opened drawing.
  EXPECT_FALSE(CVyGroupHandler::canGroup());
  EXPECT_FALSE(CVyGroupHandler::canUngroup());

  // The colour picker of the commands, opened on the main window.
  CVyScriptedAnswers::PushResult(QStringLiteral("CVyQtColorPicker"), QDialog::Accepted,
                                 QStringLiteral("1,2,3"));
  {
    CVyQtColorPicker picker(mainWindow, Qt::black, false, true);
    EXPECT_EQ(picker.exec(), QDialog::Accepted);
    EXPECT_EQ(picker.getColor(), QStringLiteral("1,2,3"));
  }
  EXPECT_TRUE(CVyScriptedAnswers::Leftovers().isEmpty());
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  delete layers;
  delete scales;
  delete undo;
  delete redo;
}
} // namespace
