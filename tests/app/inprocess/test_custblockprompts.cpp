// The program's own hosts started as its entry starts them, with the customizable-blocks module of
// its start table: in a block-editing session opened with _BEDIT, a rotation element's point input
// answered on the real command line shows "Base angle" at the default angle's question; and a
// guarded block-editor command typed outside a session refuses with its name.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "EdCommandStack.h"
#include "RxObjectImpl.h"
#include "StaticRxObject.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/ui/VyCustBlockPreviewTrackers.h"
#include "Custblocks/Database/Entities/VyDbCustBlockEntities.h"
#include "cvyaccessors.h"
#include "cvycommand.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "documents/cvykitdialoghost.h"
#include "mainwindow/cvycommandline.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvydocumentmanagerreactorimpl.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvyoptiontoolbar.h"
#include "preferences/cvysettingsimpl.h"
#include "program/cvyprogramcommandshost.h"
#include "program/cvyprogrameventfilterhost.h"
#include "program/cvyprogrammaintrackerhost.h"
#include "program/cvyprogramprofiles.h"
#include "program/cvyprogramsystemserviceshost.h"
#include "program/cvyprogramuserinput.h"
#include "program/cvyprogramvariableshost.h"
#include "services/cvykitnetworkhost.h"
#include "services/cvysettingsxmlreader.h"
#include "services/cvysystemservicesimpl.h"
#include "startup/cvyapplication.h"
#include "startup/vycustomevents.h"
#include "userinput/cvyuseriohost.h"

#include "app/program/commandline/runningprogram.h"

namespace noru::test::program
{
namespace
{
// The element creation's point questions of a rotation element after its centre at the origin,
// as the creation dialogue asks them; what it got is written on the command line.
class RotationInputCommand : public CVyCommand
{
public:
  const OdString globalName() const override { return OdString(L"TESTROTATIONINPUT"); }
  // Returns 5100 to the command stack whatever the questions gave; their own result goes to the
  // code member, where the test checks it. Without a document or the rotation element's utilities
  // it returns early, leaving code at 0 and got empty, so the test's check for 5100 fails.
  int Execute(OdEdCommandContext*) override
  {
    CVyDocument* document = ACTIVE_DOCUMENT();
    OdSmartPtr<CVyCustBlockParameterUtilsPE> utils = CVyCustBlockParameterUtilsPE::cast(
      CVyCustBlockElementUtilsPE::GetUtils(CVyDbCustBlockRotationParameterEntity::desc()).get());
    if (!document || utils.isNull())
      return -5001;
    // The centre is given here and not asked for, so the first question already works from a list
    // holding the origin, which stays as got[0].
    OdArray<OdGePoint3d> points;
    points.append(OdGePoint3d::kOrigin);
    int result = 5100;
    // Stops at the first result other than 5100, so a cancelled or failed question is not followed
    // by the next one.
    for (unsigned i = 0; i < utils->GetRequiredDefinitionPointCount() && result == 5100; ++i) {
      // Each question follows the cursor with the element's preview, as the creation gives it.
      CVyCustBlockParameterPreviewInputTrackerImpl preview(document->GetVyDatabase(), utils, points, {}, 0, document);
      result = utils->SpecifyParameterPoint(document, &preview, points);
    }
    // Copied after a failure too, so the points gathered up to then can be seen.
    got = points;
    code = result;
    return 5100;
  }
  OdArray<OdGePoint3d> got;
  int code = 0;
};

struct Step
{
  const char* shows; // typed once the line shows this; null: once no request waits
  const char* answer;
};

// Types the answers from timers while processUntil runs the event loop. Returns true only if every
// step was typed and no request waits within 30 seconds; the steps are strictly in order, so one
// prompt that never shows holds up all later ones.
bool typeSteps(RunningProgram& program, CVyCommandLine* line, CVyDocument* document, const std::vector<Step>& steps)
{
  size_t next = 0;
  QElapsedTimer typing;
  typing.start();
  // A timer can still hold a copy of typeNext when this function has returned. The copy shares
  // this flag by value, while its other captures refer to locals that are gone by then.
  const auto alive = std::make_shared<bool>(true);
  struct EndTyping
  {
    std::shared_ptr<bool> alive;
    ~EndTyping() { *alive = false; }
  } endTyping{alive};
  std::function<void()> typeNext = [&, alive] {
    // Has to stay the first check: anything below it reads the captured locals.
    if (!*alive)
      return;
    const bool pending = program.commandsHost.IsPending(document);
    if (next >= steps.size() || typing.elapsed() > 30000) {
      // Done or given up: empty answers until no request waits.
      next = steps.size();
      // Each empty answer arms another poll first, so a command left halfway is backed out of
      // prompt by prompt. Once nothing waits, the polling ends.
      if (pending) {
        QTimer::singleShot(20, typeNext);
        line->clear();
        QTest::keyClick(line, Qt::Key_Return);
      }
      return;
    }
    const Step& step = steps[next];
    // A step with a text needs both a waiting request and that text on the line: "Door" is held
    // back until "Block to edit" shows. A step without one, such as "_BEDIT", starts a new command
    // and so needs the previous one to be over. The match is case-sensitive, so "Base angle" is
    // not taken for "base rotation angle".
    const bool ready = step.shows ? pending && line->toPlainText().contains(QString::fromLatin1(step.shows)) : !pending;
    // Armed before any key is sent: if the Return below does not come back until the command ends,
    // this poll is what answers the command's prompts.
    QTimer::singleShot(20, typeNext);
    if (!ready)
      return;
    // Counted before the keys go out, since a poll that runs during the Return would otherwise
    // type the same answer again.
    ++next;
    QTest::keyClicks(line, QString::fromLatin1(step.answer));
    QTest::keyClick(line, Qt::Key_Return);
  };
  QTimer::singleShot(0, typeNext);
  const bool ended = processUntil([&] { return next >= steps.size() && !program.commandsHost.IsPending(document); });
  // Giving up also sets next to the end, which makes ended true; only the elapsed time tells that
  // case from success.
  return ended && typing.elapsed() <= 30000;
}

TEST(CustBlockPromptsInTheProgram, RotationInputShowsBaseAngleAndGuardedCommandsRefuseOutsideASession)
{
  RunningProgram program;
  ASSERT_FALSE(program.hub.IsApplicationExiting()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() && program.activeDocument()->GetVyDatabase(); }));
  CVyDocument* document = program.activeDocument();
  CVyCommandWindow* commandWindow = CVyCommandWindow::GetDockedWindow();
  ASSERT_NE(commandWindow, nullptr);
  CVyCommandLine* line = commandWindow->GetCommandLine();
  ASSERT_NE(line, nullptr);
  ASSERT_TRUE(CVyCustBlockElementUtilsPE::desc()) << "the customizable-blocks module is not loaded";
  program.window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get()));
  line->setFocus();
  ASSERT_TRUE(processUntil([&] { return line->toPlainText() == QStringLiteral("Command: "); }))
    << line->toPlainText().toStdString();

  // A plain block to edit.
  {
    // The smart pointers end with this scope, which closes the table, the block and the line
    // before _BEDIT opens the definition.
    OdDbDatabase* db = document->GetVyDatabase();
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"Door");
    table->add(block);
    OdDbLinePtr edge = OdDbLine::createObject();
    edge->setDatabaseDefaults(db);
    edge->setEndPoint(OdGePoint3d(10, 0, 0));
    block->appendOdDbEntity(edge);
  }
  OdStaticRxObject<RotationInputCommand> rotation;
  odedRegCmds()->addCommand(&rotation);
  // The command lives on this stack frame, so it must leave the command stack before it is
  // destroyed, also when an ASSERT returns early. Being declared after both rotation and program,
  // this object is destroyed before either.
  struct Unregister
  {
    OdEdCommand* command;
    ~Unregister() { odedRegCmds()->removeCmd(command); }
  } unregister{&rotation};

  // CBHIDE comes before _BEDIT because its refusal needs that no session is open. Between "_BEDIT"
  // and "_BCLOSE", five answers yield three points: the radius, the base angle chosen by keyword
  // and its value, the default angle, and the label.
  const std::vector<Step> steps = {{nullptr, "CBHIDE"},
                                   {nullptr, "_BEDIT"},
                                   {"Block to edit", "Door"},
                                   {nullptr, "TESTROTATIONINPUT"},
                                   {"radius of element", "2"},
                                   {"Base angle", "Base"},
                                   {"base rotation angle", "45"},
                                   {"default rotation angle", "90"},
                                   {"label location", "5,5"},
                                   {nullptr, "_BCLOSE"}};
  ASSERT_TRUE(typeSteps(program, line, document, steps)) << line->toPlainText().toStdString();
  QTextDocument* output = commandWindow->OutputContent(document);
  ASSERT_NE(output, nullptr);
  const QString shown = output->toPlainText();
  EXPECT_TRUE(shown.contains(QStringLiteral("CBHIDE command is active in block editor only"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("Base angle"))) << shown.toStdString();
  EXPECT_EQ(rotation.code, 5100);
  ASSERT_EQ(rotation.got.size(), 4u);
  // Radius 2 at the base angle of 45 degrees: 2 * cos 45 = 2 * sin 45 = sqrt(2).
  EXPECT_NEAR(rotation.got[1].x, std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(rotation.got[1].y, std::sqrt(2.0), 1e-9);
  // The default angle of 90 is measured from the X axis, giving (0, 2). Counted from the base
  // angle it would be 135 degrees, at (-sqrt(2), sqrt(2)).
  EXPECT_NEAR(rotation.got[2].x, 0.0, 1e-9);
  EXPECT_NEAR(rotation.got[2].y, 2.0, 1e-9);
  EXPECT_TRUE(rotation.got[3].isEqualTo(OdGePoint3d(5, 5, 0)));
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
}
} // namespace
} // namespace noru::test::program
