// The program as its entry starts it: the hub with the program's hosts, the SDK and its modules,
// the main window and the first new drawing. A line typed into the real command line with key
// clicks draws one LINE, and the command window shows the command's prompts.
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>
#include <QElapsedTimer>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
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

#include "runningprogram.h"

namespace noru::test::program
{
namespace
{
struct Line
{
  OdGePoint3d start;
  OdGePoint3d end;
};

std::vector<Line> modelSpaceLines(OdDbDatabase* database, int* others)
{
  std::vector<Line> lines;
  *others = 0;
  OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = it->entity();
    if (OdDbLinePtr line = OdDbLine::cast(entity))
      lines.push_back({line->startPoint(), line->endPoint()});
    else
      ++*others;
  }
  return lines;
}

// One line typed into the command line: the answer, or Escape.
struct Step
{
  const char* prompt;
  const char* answer;
  bool escape = false;
};

// Each answer is typed once the command line shows the request it answers (a null prompt: once
// no request waits); a request waits in a loop of its own, inside the key press that started
// the command. False when the steps could not all be typed.
bool typeSteps(RunningProgram& program, CVyCommandLine* line, CVyDocument* document,
               const std::vector<Step>& steps)
{
  size_t next = 0;
  QElapsedTimer typing;
  typing.start();
  // A timer still queued when the test ends must not reach its locals.
  const auto alive = std::make_shared<bool>(true);
  struct EndTyping
  {
    std::shared_ptr<bool> alive;
    ~EndTyping() { *alive = false; }
  } endTyping{alive};
  std::function<void()> typeNext = [&, alive] {
    if (!*alive || (next >= steps.size() && typing.elapsed() <= 60000))
      return;
    const QString shown = line->toPlainText();
    const bool pending = program.commandsHost.IsPending(document);
    if (next >= steps.size()) {
      // Given up: empty answers until no request waits.
      if (pending) {
        QTimer::singleShot(20, typeNext);
        QTest::keyClick(line, Qt::Key_Return);
      }
      return;
    }
    const Step& step = steps[next];
    const bool ready = step.prompt ? pending && shown == QString::fromLatin1(step.prompt) : !pending;
    if (!ready) {
      // A request that never shows its prompt gets empty answers, which end the command, so
      // that its loop ends and the test fails below instead of waiting.
      if (typing.elapsed() > 60000 && pending) {
        next = steps.size();
        QTimer::singleShot(20, typeNext);
        line->clear();
        QTest::keyClick(line, Qt::Key_Return);
        return;
      }
      QTimer::singleShot(20, typeNext);
      return;
    }
    ++next;
    QTimer::singleShot(20, typeNext);
    if (step.escape) {
      QTest::keyClick(line, Qt::Key_Escape);
      return;
    }
    QTest::keyClicks(line, QString::fromLatin1(step.answer));
    QTest::keyClick(line, Qt::Key_Return);
  };
  QTimer::singleShot(0, typeNext);
  return processUntil([&] { return next >= steps.size() && !program.commandsHost.IsPending(document); });
}

TEST(TypedCommandLine, LineTypedIntoTheCommandLineDrawsOneLine)
{
  RunningProgram program;
  ShownCommandLine ready;
  ASSERT_NO_FATAL_FAILURE(showCommandLine(program, ready));
  CVyDocument* document = ready.document;
  CVyCommandWindow* commandWindow = ready.commandWindow;
  CVyCommandLine* line = ready.line;
  line->setFocus();
  // The drawing's first prompt is on the line before anything is typed.
  EXPECT_TRUE(processUntil([&] { return line->toPlainText() == QStringLiteral("Command: "); }))
    << line->toPlainText().toStdString();

  // A second LINE is cancelled with Escape at its first request.
  const std::vector<Step> steps = {{nullptr, "LINE"},
                                   {"Specify first point: ", "0,0"},
                                   {"Specify next point or [Undo]: ", "10,0"},
                                   {"Specify next point or [Close/Undo]: ", ""},
                                   {nullptr, "LINE"},
                                   {"Specify first point: ", "", true}};
  ASSERT_TRUE(typeSteps(program, line, document, steps));
  // The command has ended with the empty answer: no request waits any more.
  int others = 0;
  const std::vector<Line> lines = modelSpaceLines(document->GetVyDatabase(), &others);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(others, 0);
  EXPECT_TRUE(lines[0].start.isEqualTo(OdGePoint3d(0, 0, 0))) << lines[0].start.x << "," << lines[0].start.y;
  EXPECT_TRUE(lines[0].end.isEqualTo(OdGePoint3d(10, 0, 0))) << lines[0].end.x << "," << lines[0].end.y;

  QTextDocument* output = commandWindow->OutputContent(document);
  ASSERT_NE(output, nullptr);
  const QString shown = output->toPlainText();
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
  // Each prompt with the answer typed to it, in order, and each answer shown once: the line
  // already shows what was typed.
  EXPECT_TRUE(shown.contains(QStringLiteral("Specify first point: 0,0\nSpecify next point or [Undo]: 10,0")))
    << shown.toStdString();
  EXPECT_EQ(shown.count(QStringLiteral("0,0")), 2) << shown.toStdString();

  // An empty Enter at "Command:" runs the last command again (not HELP), and Up offers it on the
  // line: the history recorded it when it ran.
  const std::vector<Step> again = {{nullptr, ""},
                                   {"Specify first point: ", "5,5"},
                                   {"Specify next point or [Undo]: ", "6,6"},
                                   {"Specify next point or [Close/Undo]: ", ""}};
  ASSERT_TRUE(typeSteps(program, line, document, again));
  const std::vector<Line> both = modelSpaceLines(document->GetVyDatabase(), &others);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE(both[1].start.isEqualTo(OdGePoint3d(5, 5, 0))) << both[1].start.x << "," << both[1].start.y;
  QTest::keyClick(line, Qt::Key_Up);
  EXPECT_EQ(line->toPlainText(), QStringLiteral("Command: LINE"));
  // Escape drops the recalled text: the line shows the fresh prompt, and what is typed next
  // stands alone.
  QTest::keyClick(line, Qt::Key_Escape);
  EXPECT_TRUE(processUntil([&] { return line->toPlainText() == QStringLiteral("Command: "); }))
    << line->toPlainText().toStdString();

  // LISP typed on the line runs in the document: its value shows as typed, markup characters
  // too, and (command ...) draws.
  QTest::keyClicks(line, QStringLiteral("(setq typed (strcat \"a<b>\" \"&c\"))"));
  QTest::keyClick(line, Qt::Key_Return);
  // The value follows on the next line, as it was typed; the Enter is no answer of its own.
  const QString value = QStringLiteral("(setq typed (strcat \"a<b>\" \"&c\"))\n\"a<b>&c\"");
  ASSERT_TRUE(processUntil([&] { return output->toPlainText().contains(value); }))
    << output->toPlainText().toStdString();
  QTest::keyClicks(line, QStringLiteral("(command \"LINE\" \"0,0\" \"3,4\" \"\")"));
  QTest::keyClick(line, Qt::Key_Return);
  ASSERT_TRUE(processUntil([&] {
    return !program.commandsHost.IsPending(document) &&
           modelSpaceLines(document->GetVyDatabase(), &others).size() == 3;
  }));
  const std::vector<Line> drawn = modelSpaceLines(document->GetVyDatabase(), &others);
  EXPECT_TRUE(drawn[2].end.isEqualTo(OdGePoint3d(3, 4, 0))) << drawn[2].end.x << "," << drawn[2].end.y;
  EXPECT_FALSE(output->toPlainText().contains(QStringLiteral("Unrecognized")))
    << output->toPlainText().toStdString();
}
} // namespace
} // namespace noru::test::program
