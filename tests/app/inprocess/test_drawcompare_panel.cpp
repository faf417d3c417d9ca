// The compare panel in the program's own hosts, used as a user uses it: DRAWINGCOMPARE shows it
// with its comparison controls disabled, a path typed into the file field and Return checks the
// reference, the toggle runs the comparison, the clouds are stepped through with the arrows and by
// number, the refresh button cancels a long run, the export button writes the result drawing
// named in the file dialog (read back by ezdxf). Each drawing keeps its own reference; the
// options live in the COMPARE variables of the drawing and of the profile. The dock holds a
// placeholder until it is first shown; a dock the saved layout shows at start holds the panel,
// which compares.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

#include "ResBuf.h"
#include "app/program/commandline/runningprogram.h"
#include "cvycommandcontext.h"
#include "cvyfiledata.h"
#include "cvyhostappservices.h"
#include "mainwindow/cvymainwindowlayout.h"
#include "program/cvyprogramstart.h"
#include "services/cvyuserdatafolder.h"
#include "sharedui/cvyuicombobox.h"
#include "sharedui/cvyuicontainerviews.h"
#include "sharedui/cvyuidockwidget.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuitoolbutton.h"
#include "Drawcompare/Controller/CDrawcompareUtils.h"
#include "Drawcompare/Panel/CVyDlgDrawingCompare.h"
#include "Drawcompare/ui/CVyCollapsibleGroupBox.h"
#include "Drawcompare/ui/CVyUIColorComboBox.h"
#include "Drawcompare/ui/CVyUISlider.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;

// Five lines far apart; the reference moves each of them (five clouds). "moved" moves one line,
// "same" is the drawing itself, "large" takes long to compare, "broken" is no drawing.
const char* const kDrawings = "import sys, ezdxf\n"
                              "folder = sys.argv[1]\n"
                              "def five(shift):\n"
                              "    d = ezdxf.new('R2018'); m = d.modelspace()\n"
                              "    for i in range(5):\n"
                              "        m.add_line((i * 1000, 0), (i * 1000 + 100, 0 + shift))\n"
                              "    return d, m\n"
                              "d, m = five(0); d.saveas(folder + '/current.dxf')\n"
                              "d, m = five(0); d.saveas(folder + '/same.dxf')\n"
                              "d, m = five(0); d.saveas(folder + '/second.dxf')\n"
                              "d, m = five(40); d.saveas(folder + '/reference.dxf')\n"
                              "d = ezdxf.new('R2018'); m = d.modelspace()\n"
                              "for i in range(5):\n"
                              "    y = 30 if i == 2 else 0\n"
                              "    m.add_line((i * 1000, y), (i * 1000 + 100, y))\n"
                              "d.saveas(folder + '/moved.dxf')\n"
                              "d, m = five(0)\n"
                              "for i in range(150000):\n"
                              "    m.add_line((i % 200, i // 200), (i % 200 + 0.5, i // 200 + 0.7))\n"
                              "d.saveas(folder + '/large.dxf')\n"
                              "open(folder + '/broken.dxf', 'w').write('this is no drawing\\n')\n"
                              "print('written')\n";

// Lets the event loop run for a while: what is queued (a sheet switch the panel asked for) happens.
void settleFor(int ms)
{
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString pathOf(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return database && database->GetFileData() ? database->GetFileData()->GetFilePath().toQString() : QString();
}

bool quiet(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

// Types the name into the file dialog's name field and presses Return, as a user does.
void answerFileDialog(QFileDialog* dialog, const QString& name)
{
  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!field)
    return;
  field->setText(name);
  QTest::keyClick(field, Qt::Key_Return);
}

// The file dialog that is up, or null.
QFileDialog* shownFileDialog()
{
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QFileDialog*>(window))
      if (dialog->isVisible())
        return dialog;
  return nullptr;
}

template <class T>
T* widgetOf(VyUIKit::CVyUIObject* view)
{
  return view ? qobject_cast<T*>(view->getHandle()) : nullptr;
}

QWidget* widget(VyUIKit::CVyUIObject* view) { return widgetOf<QWidget>(view); }

void click(VyUIKit::CVyUIToolButton* button)
{
  auto* handle = widgetOf<QAbstractButton>(button);
  ASSERT_NE(handle, nullptr);
  QTest::mouseClick(handle, Qt::LeftButton);
}

// Types the text into the field as a user does, then presses Return.
void typeAndReturn(VyUIKit::CVyUITextEdit* field, const QString& text)
{
  auto* line = widgetOf<QLineEdit>(field);
  ASSERT_NE(line, nullptr);
  line->setFocus();
  line->selectAll();
  QTest::keyClick(line, Qt::Key_Backspace);
  QTest::keyClicks(line, text);
  QTest::keyClick(line, Qt::Key_Return);
}

short drawingShort(CVyDocument* document, const wchar_t* name)
{
  OdResBufPtr value = document->GetVyDatabase()->getSysVar(OdString(name));
  return value.isNull() ? short(-1) : value->getInt16();
}

class DrawcomparePanelTest : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    ProgramRunTest::SetUp();
    if (!haveEzdxf())
      GTEST_SKIP() << "ezdxf is not installed";
    ASSERT_EQ(runEzdxf(kDrawings, {folder()}), QStringList{QStringLiteral("written")});
  }

  static bool open(RunningProgram& program, const QString& drawing)
  {
    if (!processUntil([&] { return program.activeDocument() && quiet(program.activeDocument()); }))
      return false;
    program.hub.SendStringToExecute(
      CVyString(QStringLiteral("_OPEN\n%1\n").arg(QDir::toNativeSeparators(drawing))));
    return processUntil([&] {
      return pathOf(program.activeDocument()).endsWith(QFileInfo(drawing).fileName()) &&
             quiet(program.activeDocument());
    });
  }

  // DRAWINGCOMPARE typed; the panel once its dock shows.
  static CVyDlgDrawingCompare* showPanel(RunningProgram& program)
  {
    CDrawcompareUtils* controller = CDrawcompareUtils::Get();
    if (!controller)
      return nullptr;
    program.hub.SendStringToExecute(CVyString(QStringLiteral("DRAWINGCOMPARE\n")));
    processUntil([&] {
      return controller->GetDockWidget() && widget(controller->GetDockWidget()) &&
             widget(controller->GetDockWidget())->isVisible() && quiet(program.activeDocument());
    });
    return dynamic_cast<CVyDlgDrawingCompare*>(controller->GetWidget());
  }

  // Types the reference path and waits until the comparison controls follow.
  static void chooseReference(CVyDlgDrawingCompare& panel, const QString& path)
  {
    typeAndReturn(panel.Form().lineEditFileName, path);
    processUntil([&] { return panel.Form().toolButtonsLayout->isEnabled(); });
  }

  // Exports with the export button into a folder that, once the file dialog names the file in
  // it, becomes a file: nothing can be written there, not even by root, who may write into
  // read-only folders.
  static void exportWhereNothingCanBeWritten(RunningProgram& program, const Ui_VyDlgDrawingCompare& ui,
                                             const QString& locked)
  {
    ASSERT_TRUE(QDir().mkpath(locked));
    program.dialogWatch.stop();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QFileDialog* dialog = shownFileDialog();
      if (!dialog)
        return;
      answerFileDialog(dialog, locked + QStringLiteral("/result.dxf"));
      QDir(locked).removeRecursively();
      QFile blocker(locked);
      if (blocker.open(QIODevice::WriteOnly))
        blocker.write("not a folder\n");
    });
    answer.start(50);
    click(ui.tbExport);
    answer.stop();
    program.dialogWatch.start(50);
  }

  // Switches the comparison on with the toggle and waits for the run's end.
  static bool compare(CVyDlgDrawingCompare& panel)
  {
    click(panel.Form().tbToggleComparison);
    return processUntil([&] { return !panel.IsRunning() && !CDrawcompareUtils::Get()->IsActive(); });
  }
};

TEST_F(DrawcomparePanelTest, ThePanelShowsItsTextsAndChecksTheTypedReference)
{
  const noru::test::program::InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(open(program, file(QStringLiteral("current.dxf"))));
  CVyDlgDrawingCompare* panel = showPanel(program);
  ASSERT_NE(panel, nullptr) << "the dock holds the compare panel";
  const Ui_VyDlgDrawingCompare& ui = panel->Form();
  EXPECT_EQ(ui.pbLoadFile->text(), QStringLiteral("Load file..."));
  EXPECT_EQ(widgetOf<QAbstractButton>(ui.pbLoadFile)->text(), QStringLiteral("Load file..."));
  EXPECT_EQ(ui.gBoxDifferences->TitleButton()->text(), QStringLiteral("Differences"));
  EXPECT_EQ(ui.gBoxRevCloud->TitleButton()->text(), QStringLiteral("Clouds"));
  EXPECT_EQ(ui.gBoxFilters->TitleButton()->text(), QStringLiteral("Filters"));
  EXPECT_EQ(ui.lineEditFileName->objectName(), QStringLiteral("lineEditFileName"));
  EXPECT_FALSE(widget(ui.toolButtonsLayout)->isEnabled()) << "no reference yet";
  EXPECT_FALSE(widget(ui.scrollArea)->isEnabled());
  EXPECT_FALSE(widget(ui.comboBoxFileName)->isVisible());

  // A path that does not exist: the message, and the controls stay disabled.
  typeAndReturn(ui.lineEditFileName, file(QStringLiteral("missing.dxf")));
  ASSERT_TRUE(processUntil([&] { return !program.dialogs.isEmpty(); }));
  EXPECT_EQ(program.dialogs, QStringList{QStringLiteral(
                               "Cannot open the specified drawing file.\nVerify that the file exists.")});
  EXPECT_FALSE(widget(ui.toolButtonsLayout)->isEnabled());
  program.dialogs.clear();

  // An existing reference enables them, with no message.
  chooseReference(*panel, file(QStringLiteral("reference.dxf")));
  EXPECT_TRUE(widget(ui.toolButtonsLayout)->isEnabled());
  EXPECT_TRUE(widget(ui.scrollArea)->isEnabled());
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}

TEST_F(DrawcomparePanelTest, ShownOnASheetTheDrawingGoesToModelSpaceAndThePanelStays)
{
  const noru::test::program::InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(open(program, file(QStringLiteral("current.dxf"))));
  CVyDocument* document = program.activeDocument();
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_.SHEET_CONTROL\n_ACTIVATE\nLayout1\n")));
  ASSERT_TRUE(
    processUntil([&] { return !document->GetVyDatabase()->IsModelLayoutActive() && quiet(document); }));
  ASSERT_NE(CDrawcompareUtils::Get(), nullptr);
  program.hub.SendStringToExecute(CVyString(QStringLiteral("DRAWINGCOMPARE\n")));
  ASSERT_TRUE(
    processUntil([&] { return document->GetVyDatabase()->IsModelLayoutActive() && quiet(document); }));
  OdResBufPtr ctab = document->GetVyDatabase()->getSysVar(OdString(L"CTAB"));
  ASSERT_FALSE(ctab.isNull());
  EXPECT_EQ(QString::fromStdWString(ctab->getString().c_str()), QStringLiteral("Model"));
  // The switch to model space keeps what the command showed.
  settleFor(500);
  CDrawcompareUtils* controller = CDrawcompareUtils::Get();
  ASSERT_NE(controller->GetDockWidget(), nullptr);
  ASSERT_NE(widget(controller->GetDockWidget()), nullptr);
  EXPECT_TRUE(widget(controller->GetDockWidget())->isVisible());
  EXPECT_EQ(drawingShort(document, L"DRAWINGCOMPARESTATE"), 1);
  // A sheet made current again puts it away: comparisons are made in model space.
  program.hub.SendStringToExecute(CVyString(QStringLiteral("_.SHEET_CONTROL\n_ACTIVATE\nLayout1\n")));
  ASSERT_TRUE(
    processUntil([&] { return !document->GetVyDatabase()->IsModelLayoutActive() && quiet(document); }));
  EXPECT_EQ(drawingShort(document, L"DRAWINGCOMPARESTATE"), 0);
}

TEST_F(DrawcomparePanelTest, AnUnreadableReferenceAndAFailedExportEachSayWhyInOneMessage)
{
  const noru::test::program::InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(open(program, file(QStringLiteral("current.dxf"))));
  CVyDlgDrawingCompare* panel = showPanel(program);
  ASSERT_NE(panel, nullptr);
  const Ui_VyDlgDrawingCompare& ui = panel->Form();

  // No recovery question: one message with the file and the reader's reason.
  const QString broken = file(QStringLiteral("broken.dxf"));
  chooseReference(*panel, broken);
  ASSERT_TRUE(compare(*panel));
  ASSERT_TRUE(processUntil([&] { return !program.dialogs.isEmpty(); }));
  settleFor(500);
  ASSERT_EQ(program.dialogs.size(), 1) << program.dialogs.join('|').toStdString();
  const QString said = program.dialogs.front();
  EXPECT_TRUE(said.contains(QFileInfo(broken).fileName())) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral(": "))) << "and why: " << said.toStdString();
  EXPECT_FALSE(said.contains(QStringLiteral("recover"), Qt::CaseInsensitive)) << said.toStdString();
  EXPECT_FALSE(panel->IsComparisonOn());
  program.dialogs.clear();

  // An export the folder cannot take: the message gives the writer's reason.
  chooseReference(*panel, file(QStringLiteral("reference.dxf")));
  ASSERT_TRUE(compare(*panel));
  ASSERT_TRUE(panel->IsComparisonOn());
  const QString locked = file(QStringLiteral("locked"));
  exportWhereNothingCanBeWritten(program, ui, locked);
  ASSERT_TRUE(processUntil([&] { return !CDrawcompareUtils::Get()->IsActive() && !panel->IsRunning(); }));
  ASSERT_TRUE(processUntil([&] { return !program.dialogs.isEmpty(); }));
  const QString failed = program.dialogs.join('|');
  EXPECT_TRUE(failed.contains(QStringLiteral("Failed to export comparison results. Cannot write ")))
    << failed.toStdString();
  EXPECT_TRUE(failed.contains(QStringLiteral("result.dxf"))) << failed.toStdString();
}

TEST_F(DrawcomparePanelTest, FiveCloudsAreSteppedThroughAndTheResultIsExported)
{
  const QString result = file(QStringLiteral("result.dxf"));
  {
    const noru::test::program::InstalledResources resources;
    RunningProgram program;
    ASSERT_TRUE(program.window);
    ASSERT_TRUE(open(program, file(QStringLiteral("current.dxf"))));
    CVyDlgDrawingCompare* panel = showPanel(program);
    ASSERT_NE(panel, nullptr);
    const Ui_VyDlgDrawingCompare& ui = panel->Form();
    chooseReference(*panel, file(QStringLiteral("reference.dxf")));
    ASSERT_TRUE(compare(*panel));
    EXPECT_TRUE(panel->IsComparisonOn());
    EXPECT_EQ(panel->ToggleIcon(), QStringLiteral("toggle-on"));
    // The clouds are counted when the run the toggle starts has ended, which may come after the toggle.
    processUntil([&] { return !widgetOf<QLineEdit>(ui.leTotalCloud)->text().isEmpty(); });
    EXPECT_EQ(widgetOf<QLineEdit>(ui.leTotalCloud)->text(), QStringLiteral("5"));
    EXPECT_EQ(widgetOf<QLineEdit>(ui.leCurrentCloud)->text(), QStringLiteral("0"));

    CVyView* view = program.activeDocument()->GetActiveVyView();
    ASSERT_NE(view, nullptr);
    click(ui.tbZoomNext);
    EXPECT_EQ(widgetOf<QLineEdit>(ui.leCurrentCloud)->text(), QStringLiteral("1"));
    for (int i = 0; i < 4; ++i)
      click(ui.tbZoomNext);
    EXPECT_EQ(widgetOf<QLineEdit>(ui.leCurrentCloud)->text(), QStringLiteral("5"));
    click(ui.tbZoomNext);
    EXPECT_EQ(widgetOf<QLineEdit>(ui.leCurrentCloud)->text(), QStringLiteral("1")) << "wraps from 5 to 1";
    click(ui.tbZoomPrevious);
    EXPECT_EQ(widgetOf<QLineEdit>(ui.leCurrentCloud)->text(), QStringLiteral("5")) << "wraps from 1 to 5";

    typeAndReturn(ui.leCurrentCloud, QStringLiteral("3"));
    EXPECT_EQ(panel->CurrentCloud(), 2);
    EXPECT_EQ(widgetOf<QLineEdit>(ui.leCurrentCloud)->text(), QStringLiteral("3"));
    // A number out of range changes nothing.
    typeAndReturn(ui.leCurrentCloud, QStringLiteral("6"));
    EXPECT_EQ(panel->CurrentCloud(), 2);
    EXPECT_EQ(widgetOf<QLineEdit>(ui.leCurrentCloud)->text(), QStringLiteral("3"));

    // Export: the file dialog "Specify file name" is answered with the result's name.
    program.dialogWatch.stop();
    QStringList titles;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QFileDialog* dialog = shownFileDialog();
      if (!dialog)
        return;
      if (titles.isEmpty())
        titles << dialog->windowTitle();
      answerFileDialog(dialog, result);
    });
    answer.start(50);
    click(ui.tbExport);
    ASSERT_TRUE(processUntil([&] { return !CDrawcompareUtils::Get()->IsActive() && !panel->IsRunning(); }));
    answer.stop();
    program.dialogWatch.start(50);
    EXPECT_EQ(titles, QStringList{QStringLiteral("Specify file name")});
    EXPECT_TRUE(panel->Options().exportFileName.isEmpty()) << "cleared after the run";
    EXPECT_TRUE(panel->IsComparisonOn());
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
  }
  ASSERT_TRUE(QFileInfo::exists(result));
  const QStringList facts = runEzdxf(
    "import sys, ezdxf\n"
    "d = ezdxf.readfile(sys.argv[1])\n"
    "print('layers', ','.join(sorted(l.dxf.name for l in d.layers if l.dxf.name in "
    "('No difference', 'Current', 'Reference', 'Clouds'))))\n"
    "clouds = [e for e in d.modelspace() if e.dxftype() == 'LWPOLYLINE' and e.dxf.layer == 'Clouds']\n"
    "print('clouds', len(clouds), all(e.closed and len(e) == 4 for e in clouds))\n"
    "print('lower left first', all(min(p[0] for p in e.get_points()) == e.get_points()[0][0] and "
    "min(p[1] for p in e.get_points()) == e.get_points()[0][1] for e in clouds))\n",
    {result});
  EXPECT_EQ(facts, (QStringList{QStringLiteral("layers Clouds,Current,No difference,Reference"),
                                QStringLiteral("clouds 5 True"), QStringLiteral("lower left first True")}));
}

TEST_F(DrawcomparePanelTest, RefreshCancelsALongRunAndFailuresSwitchTheComparisonOff)
{
  const noru::test::program::InstalledResources resources;
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(open(program, file(QStringLiteral("current.dxf"))));
  CVyDlgDrawingCompare* panel = showPanel(program);
  ASSERT_NE(panel, nullptr);
  const Ui_VyDlgDrawingCompare& ui = panel->Form();

  // A large reference: the refresh button is the cancel button while it runs.
  chooseReference(*panel, file(QStringLiteral("large.dxf")));
  click(ui.tbToggleComparison);
  ASSERT_TRUE(panel->IsRunning());
  ASSERT_TRUE(CDrawcompareUtils::Get()->IsActive());
  EXPECT_EQ(ui.tbRefresh->toolTip(), QStringLiteral("Cancel"));
  click(ui.tbRefresh);
  ASSERT_TRUE(processUntil([&] { return !CDrawcompareUtils::Get()->IsActive(); }));
  EXPECT_FALSE(panel->IsRunning());
  EXPECT_FALSE(panel->IsComparisonOn());
  EXPECT_EQ(panel->ToggleIcon(), QStringLiteral("toggle-off"));
  EXPECT_EQ(ui.tbRefresh->toolTip(), QStringLiteral("Refresh"));
  EXPECT_FALSE(ui.tbRefresh->isEnabled());
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();

  // An identical reference: a run without clouds.
  chooseReference(*panel, file(QStringLiteral("same.dxf")));
  ASSERT_TRUE(compare(*panel));
  EXPECT_TRUE(panel->IsComparisonOn());
  EXPECT_EQ(CDrawcompareUtils::Get()->GetCloudCount(), 0u);
  EXPECT_FALSE(ui.leTotalCloud->isEnabled());
  click(ui.tbToggleComparison);
  processUntil([&] { return !panel->IsRunning(); });

  // A file that is no drawing: the load failure names it, and the comparison goes off.
  const QString broken = file(QStringLiteral("broken.dxf"));
  chooseReference(*panel, broken);
  ASSERT_TRUE(compare(*panel));
  ASSERT_TRUE(processUntil([&] { return !program.dialogs.isEmpty(); }));
  EXPECT_TRUE(program.dialogs.join('|').contains(QFileInfo(broken).fileName()))
    << program.dialogs.join('|').toStdString();
  EXPECT_FALSE(panel->IsComparisonOn());
  EXPECT_EQ(panel->ToggleIcon(), QStringLiteral("toggle-off"));
  program.dialogs.clear();

  // An export into a folder that cannot be written: the message, and the comparison goes off.
  chooseReference(*panel, file(QStringLiteral("reference.dxf")));
  ASSERT_TRUE(compare(*panel));
  ASSERT_TRUE(panel->IsComparisonOn());
  const QString locked = file(QStringLiteral("locked"));
  exportWhereNothingCanBeWritten(program, ui, locked);
  ASSERT_TRUE(processUntil([&] { return !CDrawcompareUtils::Get()->IsActive() && !panel->IsRunning(); }));
  ASSERT_TRUE(processUntil([&] { return !program.dialogs.isEmpty(); }));
  EXPECT_TRUE(program.dialogs.join('|').contains(QStringLiteral("Failed to export comparison results.")))
    << program.dialogs.join('|').toStdString();
  EXPECT_FALSE(panel->IsComparisonOn());
  EXPECT_FALSE(QFileInfo::exists(locked + QStringLiteral("/result.dxf")));
}

TEST_F(DrawcomparePanelTest, EachDrawingKeepsItsReferenceAndTheOptionsFollowTheVariables)
{
  const QString saved = file(QStringLiteral("saved.dxf"));
  {
    const noru::test::program::InstalledResources resources;
    RunningProgram program;
    ASSERT_TRUE(program.window);
    ASSERT_TRUE(open(program, file(QStringLiteral("current.dxf"))));
    CVyDocument* first = program.activeDocument();
    CVyDlgDrawingCompare* panel = showPanel(program);
    ASSERT_NE(panel, nullptr);
    const Ui_VyDlgDrawingCompare& ui = panel->Form();
    chooseReference(*panel, file(QStringLiteral("reference.dxf")));
    ASSERT_TRUE(open(program, file(QStringLiteral("second.dxf"))));
    CVyDocument* second = program.activeDocument();
    ASSERT_NE(first, second);
    EXPECT_TRUE(widgetOf<QLineEdit>(ui.lineEditFileName)->text().isEmpty()) << "the new drawing has none yet";
    chooseReference(*panel, file(QStringLiteral("moved.dxf")));
    const auto activate = [&](CVyDocument* document) {
      program.hub.SendStringToExecute(
        CVyString(QStringLiteral("_SETACTIVEDOCUMENT\n_NU\n%1\n").arg(document->GetVyNumber())));
      return processUntil([&] { return program.activeDocument() == document && quiet(document); });
    };
    ASSERT_TRUE(activate(first));
    EXPECT_EQ(widgetOf<QLineEdit>(ui.lineEditFileName)->text(), file(QStringLiteral("reference.dxf")));
    ASSERT_TRUE(activate(second));
    EXPECT_EQ(widgetOf<QLineEdit>(ui.lineEditFileName)->text(), file(QStringLiteral("moved.dxf")));

    // COMPAREFRONT typed: the display order shows "Back", and a run is asked for with the
    // current drawing behind.
    program.hub.SendStringToExecute(CVyString(QStringLiteral("COMPAREFRONT\n2\n")));
    ASSERT_TRUE(processUntil([&] { return drawingShort(second, L"COMPAREFRONT") == 2 && quiet(second); }));
    auto* order = widgetOf<QComboBox>(ui.cboDisplayOrder);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->currentText(), QStringLiteral("Back"));
    EXPECT_FALSE(panel->Options().currentInFront);

    // The slider moved: the margin reaches the drawing 2 seconds later, and is saved with it.
    auto* slider = widgetOf<QSlider>(ui.horizontalSlider);
    ASSERT_NE(slider, nullptr);
    slider->setValue(9);
    EXPECT_EQ(panel->Options().cloudMargin, 9) << "runs use the new margin at once";
    EXPECT_EQ(drawingShort(second, L"COMPARERCMARGIN"), 5) << "written only after the pause";
    ASSERT_TRUE(processUntil([&] { return drawingShort(second, L"COMPARERCMARGIN") == 9; }));
    program.hub.SendStringToExecute(CVyString(QStringLiteral("_SAVEAS\nDXF\n2018\n%1\n").arg(saved)));
    ASSERT_TRUE(processUntil([&] { return QFileInfo::exists(saved) && quiet(second); }));

    // A colour chosen for the drawing's own differences is COMPARECOLOR1 of the profile.
    auto* colours = widgetOf<QComboBox>(ui.cboOnlyInCurrentDwgColors);
    ASSERT_NE(colours, nullptr);
    const int row = colours->findText(QStringLiteral("Blue"));
    ASSERT_GE(row, 0) << colours->itemText(0).toStdString();
    colours->setCurrentIndex(row);
    auto* host = dynamic_cast<CVyHostAppServices*>(program.hub.GetHostAppServices());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(QString::fromStdWString(host->getCOMPARECOLOR1().c_str()), QStringLiteral("5"));
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
  }
  {
    // A second run with the same user data.
    const noru::test::program::InstalledResources resources;
    RunningProgram program;
    ASSERT_TRUE(program.window);
    auto* host = dynamic_cast<CVyHostAppServices*>(program.hub.GetHostAppServices());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(QString::fromStdWString(host->getCOMPARECOLOR1().c_str()), QStringLiteral("5"));
    ASSERT_TRUE(open(program, saved));
    CVyDlgDrawingCompare* panel = showPanel(program);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(widgetOf<QSlider>(panel->Form().horizontalSlider)->value(), 9);
    EXPECT_EQ(panel->Form().cboOnlyInCurrentDwgColors->getColor().colorIndex(), 5);
  }
}
TEST_F(DrawcomparePanelTest, ThePanelIsBuiltWhenItsDockFirstShowsAndADockShownAtStartHoldsAWorkingPanel)
{
  // A user-data folder of this test's own: the layout saved here shows the dock at every start.
  const QByteArray before = qgetenv("VY_VELKRANE_APPDATA_DIR");
  qputenv("VY_VELKRANE_APPDATA_DIR", QFile::encodeName(file(QStringLiteral("appdata"))));
  UserAppDataOverride::Refresh();
  struct Restore
  {
    QByteArray value;
    ~Restore()
    {
      qputenv("VY_VELKRANE_APPDATA_DIR", value);
      UserAppDataOverride::Refresh();
    }
  } restore{before};
  const noru::test::program::InstalledResources resources;
  {
    RunningProgram program;
    ASSERT_TRUE(program.window);
    ASSERT_TRUE(open(program, file(QStringLiteral("current.dxf"))));
    CDrawcompareUtils* controller = CDrawcompareUtils::Get();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->GetDockWidget(), nullptr);
    EXPECT_FALSE(widget(controller->GetDockWidget())->isVisible());
    EXPECT_EQ(dynamic_cast<CVyDlgDrawingCompare*>(controller->GetWidget()), nullptr)
      << "the form is built when the dock first shows, not at start";
    CVyDlgDrawingCompare* panel = showPanel(program);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(widget(panel)->isVisible());
    EXPECT_GE(widget(controller->GetDockWidget())->width(), CVyDrawingComparePanelBase::kMinimumWidth);
    ASSERT_TRUE(program.window->SaveLayout(true));
  }
  {
    RunningProgram program;
    ASSERT_TRUE(program.window);
    // Shown as the program's entry shows it: the saved layout's frames applied.
    VyProgramStart::ShowMainWindow(*program.window,
                                   program.servicesHost.GetMainWindowLayout(CVyMainWindowLayout::DocumentLayout));
    CDrawcompareUtils* controller = CDrawcompareUtils::Get();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(processUntil([&] {
      return controller->GetDockWidget() && widget(controller->GetDockWidget())->isVisible() &&
             program.activeDocument() && quiet(program.activeDocument());
    })) << "the saved layout shows the dock";
    auto* panel = dynamic_cast<CVyDlgDrawingCompare*>(controller->GetWidget());
    ASSERT_NE(panel, nullptr) << "a dock shown at start holds the panel";
    ASSERT_TRUE(open(program, file(QStringLiteral("current.dxf"))));
    ASSERT_TRUE(widget(controller->GetDockWidget())->isVisible());
    EXPECT_TRUE(widget(panel->Form().lineEditFileName)->isVisible());
    chooseReference(*panel, file(QStringLiteral("reference.dxf")));
    ASSERT_TRUE(compare(*panel));
    EXPECT_TRUE(panel->IsComparisonOn());
    processUntil([&] { return !widgetOf<QLineEdit>(panel->Form().leTotalCloud)->text().isEmpty(); });
    EXPECT_EQ(widgetOf<QLineEdit>(panel->Form().leTotalCloud)->text(), QStringLiteral("5"));
    EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
  }
}
} // namespace
