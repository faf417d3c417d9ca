// The layer control while the action recorder records, in the program: its own hosts, started
// as its entry starts them, open a drawing with the layers Walls and Doors; a layer control made
// on the main window, as the toolbars make one, is moved to Walls with the keyboard between
// _ACTRECORD and _ACTSTOP. The macro holds the CLAYER command with the layer's name, and playing
// it makes Walls current again after Doors was made current.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DbHostAppServices.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbSymbolTable.h"
#include "app/program/commandline/runningprogram.h"
#include "cvyactionmacro.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvyqtpropertycomboboxes.h"
#include "support/sdk/dxfcheck.h"

namespace
{
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

QString writeDrawing(CVySystemServices& hub, const QString& path)
{
  OdDbDatabasePtr db = hub.GetHostAppServices()->createDatabase(true, OdDb::kMetric);
  OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  for (const wchar_t* name : {L"Walls", L"Doors"}) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(name);
    layers->add(layer);
  }
  layers.release();
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return QStringLiteral("cannot write ") + path;
  const std::string bytes = noru::test::writeDxfBytes(db, OdDb::kDHL_1027);
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return QString();
}

QString currentLayer(CVyDocument* document)
{
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!db)
    return QString();
  OdDbSymbolTableRecordPtr layer = OdDbSymbolTableRecord::cast(db->getCLAYER().openObject());
  return layer.isNull() ? QString() : QString::fromWCharArray(layer->getName().c_str());
}

TEST(LayerControlRecording, ChoosingALayerWhileRecordingGivesAClayerRecordThatPlaysBack)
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
  const QString path = folder.filePath(QStringLiteral("layers.dxf"));
  ASSERT_EQ(writeDrawing(program.hub, path), QString());
  CVyDocument* opened = program.hub.GetVyDocumentManager()->OpenDocument(CVyString(path), nullptr, 0, CVyString());
  ASSERT_NE(opened, nullptr);
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() == opened; }));
  ASSERT_EQ(currentLayer(opened), QStringLiteral("0"));

  auto* layers = new CVyQtDetailedLayerComboBox(mainWindow, nullptr, true, true);
  ASSERT_EQ(layers->GetItems(), (QStringList{"0", "Walls", "Doors"}));
  ASSERT_EQ(layers->currentText(), QStringLiteral("0"));

  CVyActionRecorder* recorder = opened->GetActionRecorder();
  ASSERT_NE(recorder, nullptr);
  program.hub.SendStringToExecute(CVyString(L"_ACTRECORD\n"));
  ASSERT_TRUE(processUntil([&] { return recorder->IsRecording(); }));

  // The user moves the control one entry down: Walls.
  layers->setFocus();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(layers, &down);
  EXPECT_TRUE(processUntil([&] { return currentLayer(opened) == QStringLiteral("Walls"); }));

  program.hub.SendStringToExecute(CVyString(L"_ACTSTOP\nPICKWALLS\n"));
  ASSERT_TRUE(processUntil([&] { return !recorder->IsRecording(); }));
  auto* host = dynamic_cast<CVyHostAppServices*>(program.hub.GetHostAppServices());
  ASSERT_NE(host, nullptr);
  const QString saved = CVyString(host->getACTPATH()).toQString();
  QFile macro(QDir(saved).filePath(QStringLiteral("PICKWALLS.am")));
  ASSERT_TRUE(processUntil([&] { return macro.exists(); })) << macro.fileName().toStdString();
  ASSERT_TRUE(macro.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(macro.readAll());
  EXPECT_TRUE(xml.contains(QStringLiteral("name=\"CLAYER\""))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("mode=\"6\""))) << xml.toStdString();

  // Another layer made current with the variable, then the macro played: Walls again.
  program.hub.SendStringToExecute(CVyString(L"CLAYER\nDoors\n"));
  ASSERT_TRUE(processUntil([&] { return currentLayer(opened) == QStringLiteral("Doors"); }));
  program.hub.SendStringToExecute(CVyString(L"PICKWALLS\n"));
  EXPECT_TRUE(processUntil([&] { return currentLayer(opened) == QStringLiteral("Walls"); }));
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  delete layers;
}
} // namespace
