// Keys typed faster than the program takes them, as the window system hands them over under load:
// one burst queued before any is delivered. An answer ends the waiting request's loop, which still
// delivers the rest of the burst before it returns; those keys belong to the command's next
// question, so the lines drawn show each key reached the command line in the order typed, with the
// focus starting in the drawing and moved to the line by the main window.
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "cvysystemservices.h"

#include "runningprogram.h"

namespace noru::test::program
{
namespace
{
std::vector<std::pair<OdGePoint3d, OdGePoint3d>> modelSpaceLines(OdDbDatabase* database)
{
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> lines;
  OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (OdDbLinePtr line = OdDbLine::cast(it->entity()))
      lines.emplace_back(line->startPoint(), line->endPoint());
  return lines;
}

// Queues the text's keys (a press and a release each; "\r" is Enter) without delivering any.
void queueKeys(QWindow* window, const QString& text)
{
  for (const QChar ch : text) {
    int key = ch.toUpper().unicode();
    QString typed(ch);
    if (ch == QLatin1Char('\r'))
      key = Qt::Key_Return;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, type, key, Qt::NoModifier, typed);
  }
}

TEST(TypeAhead, KeysQueuedInOneBurstReachTheCommandLineInTheOrderTyped)
{
  RunningProgram program;
  ShownCommandLine ready;
  ASSERT_NO_FATAL_FAILURE(showCommandLine(program, ready));
  CVyDocument* document = ready.document;
  CVyCommandWindow* commandWindow = ready.commandWindow;
  CVyCommandLine* line = ready.line;
  ASSERT_TRUE(processUntil([&] { return line->toPlainText() == QStringLiteral("Command: "); }))
    << line->toPlainText().toStdString();
  // The keyboard starts in the drawing: the first key goes up to the main window, which hands it
  // and the focus to the line.
  QWidget* drawing = document->GetVyDocumentWindow();
  ASSERT_NE(drawing, nullptr);
  drawing->setFocus();
  QWindow* window = program.window->windowHandle();
  ASSERT_NE(window, nullptr);

  // Two commands, the second typed before the first has ended, and both before any key arrives.
  queueKeys(window, QStringLiteral("LINE\r0,0\r10,0\r\rLINE\r5,5\r6,7\r\r"));
  // A key lost leaves a request waiting in a loop of its own: cancelled after a while, so that
  // the test fails instead of hanging.
  QElapsedTimer typing;
  typing.start();
  QTimer giveUp;
  QObject::connect(&giveUp, &QTimer::timeout, [&] {
    if (typing.elapsed() > 20000 && program.commandsHost.IsPending(document))
      if (CVySystemServices* hub = GetVySystemServices())
        hub->SendStringToExecute(nullptr, -5002, 5000);
  });
  giveUp.start(200);
  const bool done = processUntil([&] {
    return modelSpaceLines(document->GetVyDatabase()).size() >= 2 &&
           !program.commandsHost.IsPending(document) && CVyCommandLine::HeldKeyCount() == 0;
  });
  giveUp.stop();
  const auto lines = modelSpaceLines(document->GetVyDatabase());
  QTextDocument* output = commandWindow->OutputContent(document);
  const std::string shown = output ? output->toPlainText().toStdString() : std::string();
  ASSERT_TRUE(done) << lines.size() << " lines, the line shows \"" << line->toPlainText().toStdString()
                    << "\"\n"
                    << shown;
  ASSERT_EQ(lines.size(), 2u) << shown;
  const std::vector<std::pair<OdGePoint3d, OdGePoint3d>> expected = {
    {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)}, {OdGePoint3d(5, 5, 0), OdGePoint3d(6, 7, 0)}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(lines[i].first.isEqualTo(expected[i].first) && lines[i].second.isEqualTo(expected[i].second))
      << "line " << i << ": " << lines[i].first.x << "," << lines[i].first.y << " to " << lines[i].second.x
      << "," << lines[i].second.y << "\n"
      << shown;
  }
  EXPECT_TRUE(processUntil([&] { return line->toPlainText() == QStringLiteral("Command: "); }))
    << line->toPlainText().toStdString();

  // An Enter the main window hands on starts a command that waits in a loop of its own, inside
  // that hand-over; keys typed there while the drawing has the keyboard are handed on as well.
  queueKeys(window, QStringLiteral("LINE"));
  ASSERT_TRUE(processUntil([&] { return line->toPlainText() == QStringLiteral("Command: LINE"); }))
    << line->toPlainText().toStdString();
  drawing->setFocus();
  const auto alive = std::make_shared<bool>(true);
  std::function<void()> typeInWait = [&, alive] {
    if (!*alive)
      return;
    if (!program.commandsHost.IsPending(document)) {
      QTimer::singleShot(10, typeInWait);
      return;
    }
    drawing->setFocus();
    queueKeys(window, QStringLiteral("1,1\r2,3\r\r"));
  };
  QTimer::singleShot(0, typeInWait);
  typing.restart();
  giveUp.start(200);
  queueKeys(window, QStringLiteral("\r"));
  const bool third = processUntil([&] {
    return modelSpaceLines(document->GetVyDatabase()).size() >= 3 &&
           !program.commandsHost.IsPending(document) && CVyCommandLine::HeldKeyCount() == 0;
  });
  *alive = false;
  giveUp.stop();
  const auto all = modelSpaceLines(document->GetVyDatabase());
  const std::string after = output ? output->toPlainText().toStdString() : std::string();
  ASSERT_TRUE(third) << all.size() << " lines\n" << after;
  ASSERT_EQ(all.size(), 3u) << after;
  EXPECT_TRUE(all[2].first.isEqualTo(OdGePoint3d(1, 1, 0)) && all[2].second.isEqualTo(OdGePoint3d(2, 3, 0)))
    << all[2].first.x << "," << all[2].first.y << " to " << all[2].second.x << "," << all[2].second.y << "\n"
    << after;
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join(QLatin1Char('\n')).toStdString();
}
} // namespace
} // namespace noru::test::program
