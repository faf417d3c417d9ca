// Second-start messages, file drops, the render lock of repaints, the files queued behind a modal
// window and the close-or-quit request.
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "cvyaccessors.h"
#include "cvycloudstorageprotocolhandler.h"
#include "cvycustomevent.h"
#include "cvyutils.h"
#include "cvyglprintcontextbase.h"
#include "support/mainwindow/mainwindowtestsupport.h"

using namespace noru::test::mainwindow;

namespace
{
// Writes the same minimal content whatever the name, so tests tell the files apart by extension
// alone. The QFile closes on return, which flushes the text; the file lives as long as the
// caller's temporary folder.
QString makeFile(const QTemporaryDir& dir, const QString& name)
{
  const QString path = dir.filePath(name);
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write("0\nEOF\n");
  return path;
}

// Sends the drop synchronously, because the event only points at the mime data on this stack
// frame. Text is attached only when given, so a plain file drop carries URLs alone.
void drop(QWidget* target, const QStringList& paths, const QString& text = QString())
{
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : paths)
    urls << QUrl::fromLocalFile(path);
  data.setUrls(urls);
  if (!text.isEmpty())
    data.setText(text);
  QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

bool dragAccepted(QWidget* target, const QStringList& paths)
{
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : paths)
    urls << QUrl::fromLocalFile(path);
  data.setUrls(urls);
  QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Starts from refusal, so a true result can only come from a handler that accepted the drag.
  event.ignore();
  QCoreApplication::sendEvent(target, &event);
  return event.isAccepted();
}
} // namespace

TEST_F(MainWindowTest, ASecondStartWithAQuotedPathOpensIt)
{
  const QString path = QStringLiteral("/drawings/site plan.dxf");
  // The stub hub finds only names entered in this map. The key has no quotes, so the quoted
  // argument must be stripped before the lookup can succeed.
  hub.files[path.toStdWString()] = CVyString(path);
  int shown = 0;
  QObject::connect(window.get(), &CVyMainWindowImpl::needToShow, [&shown] { ++shown; });
  bool result = false;
  window->handleMessage({QStringLiteral("noru"), QLatin1Char('"') + path + QLatin1Char('"')}, result);
  // Opening is checked only after the event loop has run, whereas the result is already set when
  // handleMessage returns.
  QCoreApplication::processEvents();
  EXPECT_TRUE(result);
  EXPECT_EQ(hub.manager.opened, QStringList{path});
  EXPECT_EQ(hub.manager.openMode, 32);
  EXPECT_EQ(hub.sent, QStringList{QStringLiteral("^C")});
  EXPECT_EQ(shown, 1);
}

TEST_F(MainWindowTest, ASecondStartWithoutDrawingsIsNotHandled)
{
  // Starts as the opposite of the expected answer, so the check fails if the window leaves it
  // untouched.
  bool result = true;
  window->handleMessage({QStringLiteral("noru"), QStringLiteral("-nologo")}, result);
  QCoreApplication::processEvents();
  EXPECT_FALSE(result);
  EXPECT_TRUE(hub.manager.opened.isEmpty());
  EXPECT_TRUE(hub.sent.isEmpty());
}

TEST_F(MainWindowTest, AMissingDrawingIsReportedAndTheOthersStillOpen)
{
  // Only b.dwg is known to the hub. The opened list below holds the name as it was passed, not the
  // found path /found/b.dwg.
  hub.files[L"b.dwg"] = CVyString(L"/found/b.dwg");
  QCoreApplication::postEvent(window.get(), new CVyCustomEvent(1278, nullptr,
                                                               new QStringList{QStringLiteral("a.dwg"),
                                                                               QStringLiteral("b.dwg")}));
  QCoreApplication::processEvents();
  EXPECT_EQ(hub.manager.opened, QStringList{QStringLiteral("b.dwg")});
  ASSERT_EQ(hub.messages.size(), 1);
  EXPECT_TRUE(hub.messages.front().contains(QStringLiteral("Cannot find drawing a.dwg.")));
}

TEST_F(MainWindowTest, FilesWaitWhileTheWindowIsBlocked)
{
  hub.files[L"a.dwg"] = CVyString(L"/x/a.dwg");
  // Qt sends this event when a modal window blocks another; sending it by hand gives the same
  // state without a dialog.
  QEvent blocked(QEvent::WindowBlocked);
  QCoreApplication::sendEvent(window.get(), &blocked);
  QCoreApplication::postEvent(window.get(), new CVyCustomEvent(1278, nullptr, new QStringList{QStringLiteral("a.dwg")}));
  QCoreApplication::processEvents();
  EXPECT_TRUE(hub.manager.opened.isEmpty());
  EXPECT_EQ(window->GetQueuedFiles(), QStringList{QStringLiteral("a.dwg")});

  QEvent unblocked(QEvent::WindowUnblocked);
  QCoreApplication::sendEvent(window.get(), &unblocked);
  // The queued files are opened by the time this returns, and the queue must be empty then, or the
  // next unblocking would open them again.
  QCoreApplication::processEvents();
  EXPECT_EQ(hub.manager.opened, QStringList{QStringLiteral("a.dwg")});
  EXPECT_TRUE(window->GetQueuedFiles().isEmpty());
}

TEST_F(MainWindowTest, ADropOpensOnlyTheFilesOfTheKindsItTakes)
{
  QTemporaryDir dir;
  // The upper-case extension checks that case does not matter, and plan.dwg.bak below that only
  // the last suffix counts.
  const QString drawing = makeFile(dir, QStringLiteral("plan.DXF"));
  const QString other = makeFile(dir, QStringLiteral("notes.txt"));
  const QString backup = makeFile(dir, QStringLiteral("plan.dwg.bak"));
  // One suitable file is enough to accept the whole drag; the unsuitable ones are left out later,
  // at the drop.
  EXPECT_TRUE(dragAccepted(window.get(), {other, drawing}));
  EXPECT_FALSE(dragAccepted(window.get(), {other, backup}));
  EXPECT_FALSE(dragAccepted(window.get(), {dir.path()}));

  drop(window.get(), {drawing, other});
  EXPECT_EQ(hub.manager.opened, QStringList{drawing});

  // Geometry dragged out of a drawing is not a file drop.
  drop(window.get(), {drawing}, QStringLiteral("._DROPGEOMETRY"));
  // The count stays at 1 although the URL names a drawing that was just opened, so the text marker
  // alone stops the drop.
  EXPECT_EQ(hub.manager.opened.size(), 1);
}

TEST_F(MainWindowTest, NoDragIsTakenWhileACommandRuns)
{
  QTemporaryDir dir;
  const QString drawing = makeFile(dir, QStringLiteral("plan.dwg"));
  NumberedDocument& document = addDocument(1, true);
  // A non-empty token list in the active document's context is what marks a command as running;
  // one default entry is enough.
  document.context.tokens.emplace_back();
  EXPECT_FALSE(dragAccepted(window.get(), {drawing}));
}

TEST_F(MainWindowTest, AnUpdateWaitsWhilePrintingHoldsTheContextAndIsDeferred)
{
  int deferred = 0;
  QObject::connect(window.get(), &CVyMainWindowImpl::deferredUpdateRequested, [&deferred] { ++deferred; });
  EventTypeRecorder recorder(window.get());
  // Takes the only unit, as a print job would, so the update below finds the context busy.
  ASSERT_TRUE(CVyGLPrintContextBase::m_angleSemaphore.tryAcquire(1));
  QEvent update(QEvent::UpdateRequest);
  EXPECT_TRUE(QCoreApplication::sendEvent(window.get(), &update));
  // The semaphore is static and outlives this test. Left taken, it would make the available()
  // check at the end read 0 and hold back repaints in later tests.
  CVyGLPrintContextBase::m_angleSemaphore.release(1);
  QCoreApplication::processEvents();
  EXPECT_TRUE(recorder.saw(1285));
  EXPECT_EQ(deferred, 1);

  // With the context free the update passes and gives the unit back.
  QEvent again(QEvent::UpdateRequest);
  QCoreApplication::sendEvent(window.get(), &again);
  EXPECT_EQ(CVyGLPrintContextBase::m_angleSemaphore.available(), 1);
}

TEST_F(MainWindowTest, CloseOrQuitClosesTheSubjectThenQueuesExitOrEnds)
{
  NumberedDocument& first = addDocument(1, true);
  NumberedDocument& second = addDocument(2);
  // Closing the first document while the second is still open queues _EXIT, leaving the rest to
  // that command. Closing the second leaves none, so the application exits with code 0 and the
  // queue keeps its single entry.
  QCoreApplication::postEvent(window.get(), new CVyCustomEvent(1296, &first));
  QCoreApplication::processEvents();
  EXPECT_EQ(hub.manager.closed, std::vector<CVyDocument*>{&first});
  EXPECT_EQ(hub.queued, QStringList{QStringLiteral("_EXIT")});
  EXPECT_TRUE(hub.exits.empty());

  QCoreApplication::postEvent(window.get(), new CVyCustomEvent(1296, &second));
  QCoreApplication::processEvents();
  EXPECT_EQ(hub.exits, std::vector<int>{0});
  EXPECT_EQ(hub.queued.size(), 1);
}

TEST_F(MainWindowTest, ARefusedCloseLeavesTheApplicationRunning)
{
  NumberedDocument& only = addDocument(1, true);
  // The manager now declines the close, and the window must then neither queue the exit command
  // nor end the program.
  hub.manager.refuseClose = true;
  QCoreApplication::postEvent(window.get(), new CVyCustomEvent(1296, &only));
  QCoreApplication::processEvents();
  EXPECT_TRUE(hub.queued.isEmpty());
  EXPECT_TRUE(hub.exits.empty());
}

namespace
{
// Notes each address and counts the Process calls. SetUrl accepts everything, so an address
// missing from the list was turned away by the window before it got here.
class RecordingCloudHandler : public CVyCloudStorageProtocolHandler
{
public:
  QStringList urls;
  int processed = 0;
  bool SetUrl(const QString& url) override
  {
    urls << url;
    return true;
  }
  void Process() override { ++processed; }
};
} // namespace

TEST_F(MainWindowTest, ACloudAddressGoesToTheHandlerOnlyWhenItIsAWebAddress)
{
  RecordingCloudHandler handler;
  // The registry is global and the handler lives on this stack frame, so it has to be unregistered
  // before the test returns.
  SetVyCloudStorageProtocolHandler(&handler);
  struct Row
  {
    const char* url;
    bool handled;
  } rows[] = {
    {"https://drive.example.com/open?id=1", true},
    {"HTTP://drive.example.com/x", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    handler.urls.clear();
    handler.processed = 0;
    // Begins as the reverse of the row's expected value, so both outcomes must be written by the
    // window.
    bool result = !row.handled;
    window->handleMessage({QStringLiteral("noru"), QStringLiteral("-url"), QString::fromLatin1(row.url)}, result);
    QCoreApplication::processEvents();
    EXPECT_EQ(result, row.handled);
    EXPECT_EQ(handler.urls.size(), row.handled ? 1 : 0);
    EXPECT_EQ(handler.processed, row.handled ? 1 : 0);
  }
  // Ends the registration and also sets up the last case, where a valid web address stays
  // unhandled because nobody is registered.
  SetVyCloudStorageProtocolHandler(nullptr);
  bool result = true;
  window->handleMessage({QStringLiteral("noru"), QStringLiteral("-url"), QStringLiteral("https://a.example/")}, result);
  EXPECT_FALSE(result) << "no handler";
}

TEST_F(MainWindowTest, ASecondStartLeavesTheWorkingFolderAlone)
{
  QTemporaryDir dir;
  const QString drawing = makeFile(dir, QStringLiteral("a.dwg"));
  hub.files[drawing.toStdWString()] = CVyString(drawing);
  const QString before = CVyUtils::workingDirPath();
  bool result = false;
  window->handleMessage({QStringLiteral("noru"), drawing}, result);
  QCoreApplication::processEvents();
  // Shows that the drawing was really handled; otherwise an unchanged folder would prove nothing.
  EXPECT_TRUE(result);
  EXPECT_EQ(CVyUtils::workingDirPath(), before);
}

TEST_F(MainWindowTest, AMessageIsShownInTheHubsBox)
{
  QCoreApplication::postEvent(window.get(), new CVyCustomEvent(1293, nullptr, new QString(QStringLiteral("Saved."))));
  QCoreApplication::processEvents();
  ASSERT_EQ(hub.messages.size(), 1);
  EXPECT_TRUE(hub.messages.front().contains(QStringLiteral("Saved.")));
}

TEST_F(MainWindowTest, ACloseDocumentEventClosesItsSubject)
{
  NumberedDocument& document = addDocument(3, true);
  QCoreApplication::postEvent(window.get(), new CVyCustomEvent(1283, &document));
  QCoreApplication::processEvents();
  EXPECT_EQ(hub.manager.closed, std::vector<CVyDocument*>{&document});
}
