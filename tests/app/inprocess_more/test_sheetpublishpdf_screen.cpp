// Publishing to a PDF from the palette on an X server (label gl), in the program's own hosts as its
// entry starts them, with xdotool's real clicks and the program's own publish command. The set's
// three sheets (A-01 Plan and A-02 Section of A.dxf, M-01 Plan of B.dxf), the sheet set's page
// layout override file holding "PDF A3", which plots to "PDF": "Publish", "Publish Using Page
// Layout Override", "PDF A3" on the sheet set writes "Set.pdf" beside the ".dst" with one page a
// sheet, A3 landscape (read by pdfinfo), and leaves no publish list behind; no queued argument
// runs as a command. "Publish to Printer" on a system without a printer queue says so.
#include "sheetlistscreen.h"

#include "cvysheetgroupinterface.h"
#include "mainwindow/cvycommandwindow.h"

#include <QTextDocument>

namespace
{
class SheetPublishPdfScreenTest : public SheetListScreenBase
{
protected:
  // M-01 becomes a sheet of B.dxf (a copy of A.dxf) at its layout Plan; the set's page layout
  // overrides are Overrides.dxf with "PDF A3".
  void makePublishFiles()
  {
    makeFiles();
    ASSERT_TRUE(QFile::copy(file("A.dxf"), file("B.dxf")));
    ASSERT_TRUE(writePdfPageSetups(file("Overrides.dxf")));
    retargetMissing(file("B.dxf"), nullptr, L"Detail", [this](dst::OdSmSheetSet* set) {
      dst::OdSmFileReferencePtr overrides = dst::OdSmFileReference::createObject();
      overrides->initNew(set);
      overrides->setFileName(od(QDir::toNativeSeparators(file("Overrides.dxf"))));
      set->setAltPageSetups(overrides);
    });
  }
};

TEST_F(SheetPublishPdfScreenTest, PageLayoutOverrideToPdfWritesOnePdfOfAPageASheet)
{
  if (!haveX() || !haveEzdxf() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
    GTEST_SKIP() << "needs an X display, xdotool, ezdxf and pdfinfo";
  RunningProgram program;
  ASSERT_TRUE(showWindow(program));
  makePublishFiles();
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  QTreeView* tree = palette->sheetListView();
  CVyDocument* document = program.activeDocument();

  QStringList offered;
  Script script;
  script.step(
    "the sheet list menu", [] { return true; },
    [&] { QTimer::singleShot(0, [tree] { rightClick(tree, {"Set"}, "Publish"); }); });
  script.step(
    "the override submenu",
    [] { return actionNamed(visibleMenu("publishMenu"), "Publish Using Page Layout Override") != nullptr; },
    [] {
      QMenu* menu = visibleMenu("publishMenu");
      QAction* action = actionNamed(menu, "Publish Using Page Layout Override");
      clickGlobal(menu->mapToGlobal(menu->actionGeometry(action).center()));
    });
  script.step(
    "PDF A3", [] { return actionNamed(visibleMenu("publishOverrideMenu"), "PDF A3") != nullptr; },
    [&] {
      QMenu* menu = visibleMenu("publishOverrideMenu");
      for (QAction* action : menu->actions())
        offered << action->text();
      clickGlobal(menu->mapToGlobal(menu->actionGeometry(actionNamed(menu, "PDF A3")).center()));
    });
  ASSERT_TRUE(script.run()) << "waiting for " << script.waitingFor().toStdString();
  EXPECT_EQ(offered, QStringList{"PDF A3"});

  const QString pdf = file("Set.pdf");
  ASSERT_TRUE(processUntil([&] { return QFileInfo::exists(pdf) && quiet(document); }))
    << program.dialogs.join('|').toStdString();
  QProcess info;
  info.start("pdfinfo", {pdf});
  ASSERT_TRUE(info.waitForFinished(10000));
  const QString facts = QString::fromLocal8Bit(info.readAllStandardOutput());
  EXPECT_TRUE(facts.contains(QRegularExpression("Pages:\\s+3\\n"))) << facts.toStdString();
  // A3 landscape: 420 x 297 mm is 1190.55 x 841.89 points.
  EXPECT_TRUE(facts.contains(QRegularExpression("Page size:\\s+119[01](\\.\\d+)? x 84[12](\\.\\d+)? pts"))) << facts.toStdString();
  // The publish list went with the publish; nothing queued ran as a command.
  const QString folder = CVySheetGroupInterface::GetPrivateRuntimeFolder();
  ASSERT_FALSE(folder.isEmpty());
  const QStringList lists = QDir(folder).entryList({"SsmBpTemp-*.bpl"}, QDir::Files);
  EXPECT_TRUE(lists.isEmpty()) << lists.join('|').toStdString();
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
  QTextDocument* output = CVyCommandWindow::GetDockedWindow()->OutputContent(document);
  ASSERT_NE(output, nullptr);
  const QString done = "Published 3 of 3 sheets to \"" + QDir::toNativeSeparators(pdf) + "\".";
  EXPECT_TRUE(processUntil([&] { return output->toPlainText().contains(done); })) << output->toPlainText().toStdString();
  const QString said = output->toPlainText();
  EXPECT_TRUE(said.contains("Publishing sheet 3 of 3: M-01 Detail")) << said.toStdString();
  EXPECT_FALSE(said.contains("Unrecognized command")) << said.toStdString();

  // "Publish to Printer" where the system has no printer queue: said, nothing queued runs.
  if (!QStandardPaths::findExecutable("lpstat").isEmpty())
    return;
  Script printer;
  printer.step(
    "the sheet list menu", [] { return true; },
    [&] { QTimer::singleShot(0, [tree] { rightClick(tree, {"Set"}, "Publish"); }); });
  printer.step(
    "Publish to Printer", [] { return actionNamed(visibleMenu("publishMenu"), "Publish to Printer") != nullptr; },
    [] {
      QMenu* menu = visibleMenu("publishMenu");
      clickGlobal(menu->mapToGlobal(menu->actionGeometry(actionNamed(menu, "Publish to Printer")).center()));
    });
  ASSERT_TRUE(printer.run()) << "waiting for " << printer.waitingFor().toStdString();
  EXPECT_TRUE(processUntil([&] {
    return output->toPlainText().contains("No printer queue is set up on this system: nothing was printed.") &&
           quiet(document);
  })) << output->toPlainText().toStdString();
  EXPECT_FALSE(output->toPlainText().contains("Unrecognized command")) << output->toPlainText().toStdString();
  EXPECT_TRUE(QDir(folder).entryList({"SsmBpTemp-*.bpl"}, QDir::Files).isEmpty());
}
} // namespace
