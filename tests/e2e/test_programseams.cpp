// The program started as a user starts it fills every seam of the lower areas with its own
// implementation: the log of a batch run names each seam with the implementation it holds, and
// none is left at its default.
#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Written by hand, apart from the program's own table: a seam dropped from the table or from
// main fails here.
const char* const kRunningSeams[] = {"CVySystemServicesHost",
                                     "CVySettingsXmlReader",
                                     "CVyAppDataProgress",
                                     "CVyVariablesHost",
                                     "CVyNetworkCookieStore",
                                     "CVyProfileManagerHost",
                                     "CVyCommandProcessorHost",
                                     "CVyFontQuestion",
                                     "CVyGraphicsDriver",
                                     "CVyIMBRAQTGateHost",
                                     "CVyEventFilterHost",
                                     "CVyUrlDownloader",
                                     "CVyDocumentWindow::SetFactory",
                                     "CVyUserIOHost",
                                     "CVyPreferencesHost",
                                     "CVyOptionToolBar::KeywordSource",
                                     "CVyCommandLine::HistorySource",
                                     "CVyUIDialogHost",
                                     "CVyNANetworkHost",
                                     "CVyCommandWindowSink",
                                     "CVyMainTrackerHost",
                                     "CVyPathsHost",
                                     "CVyScriptEngine",
                                     "CVyScriptEngineImpl::SetQueueParserFactory",
                                     "CVyResources",
                                     "CVySecurity",
                                     "CVySystemServices::GetVyIO",
                                     "CVySystemServices::StopATFBomb",
                                     "CVyPlPreviewEngine::SetPreviewDialog",
                                     "CVyCustomImageTransformHelper",
                                     "hub step RegisterDocumentClasses",
                                     "hub step AttachEditorReactor",
                                     "hub step CreateExecutionContext",
                                     "hub step SetTextureSizeLimit",
                                     "hub step AttachGsDataSerializeReactor",
                                     "hub step ProfileManagerMainFrameCreated",
                                     "hub step LoadUISettings",
                                     "hub step ApplyMainWindowLayout",
                                     "hub step InitializeApplications"};
const char* const kShutDownSeams[] = {"hub step UninitializeApplications", "hub step DestroyDocuments",
                                      "hub step DetachEditorReactor", "hub step DestroyExecutionContext",
                                      "hub step UnregisterDocumentClasses", "hub step UnloadWebView"};

// "Seam NAME: WHAT" lines of the log, in their order.
QStringList seamLines(const QString& log)
{
  QStringList lines;
  static const QRegularExpression seam(QStringLiteral("\\] (Seam [^\\r\\n]*)"));
  for (auto it = seam.globalMatch(log); it.hasNext();)
    lines << it.next().captured(1);
  return lines;
}

TEST_F(ProgramRunTest, EverySeamHoldsTheProgramsImplementation)
{
  write(QStringLiteral("line.scr"), "LINE\n0,0\n10,0\n\n_EXIT\nN\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("line.scr")});
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QString session = goodSession();
  ASSERT_FALSE(session.isEmpty());
  const QString log = read(session + QStringLiteral("/log.txt"));
  const QStringList lines = seamLines(log);

  QStringList expected;
  for (const char* name : kRunningSeams)
    expected << QString::fromLatin1(name);
  for (const char* name : kShutDownSeams)
    expected << QString::fromLatin1(name);
  QStringList reported;
  for (const QString& line : lines) {
    reported << line.mid(5, line.indexOf(QLatin1String(": ")) - 5);
    EXPECT_FALSE(line.endsWith(QLatin1String(": no host installed"))) << line.toStdString();
  }
  EXPECT_EQ(reported, expected);

  // The running seams are reported before the event loop, the shut-down ones after the SDK stops.
  const int running = log.indexOf(QStringLiteral("Seam CVySystemServicesHost: "));
  const int loop = log.indexOf(QStringLiteral("] Execute Application\r\n"));
  const int stopped = log.indexOf(QStringLiteral("] Uninitialize DWGDirect\r\n"));
  const int shutDown = log.indexOf(QStringLiteral("Seam hub step UnregisterDocumentClasses: "));
  EXPECT_LT(running, loop);
  EXPECT_GT(shutDown, stopped);
  // The graphics driver is the program's own.
  EXPECT_FALSE(log.contains(QStringLiteral("no host installed for CVyGraphicsDriver"))) << log.toStdString();
}

// The line that flags a forgotten wiring is kept for one: a clean start and end of the shipped
// program, which has none, writes it nowhere, and nothing reaches standard error.
TEST_F(ProgramRunTest, ACleanStartWritesNoWarning)
{
  write(QStringLiteral("quit.scr"), "_QUIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("quit.scr")});
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_EQ(result.err, QString());
  const QString session = goodSession();
  ASSERT_FALSE(session.isEmpty());
  const QString log = read(session + QStringLiteral("/log.txt"));
  ASSERT_FALSE(log.isEmpty());
  for (const QString& line : log.split(QStringLiteral("\r\n")))
    EXPECT_FALSE(line.contains(QLatin1String("no host installed"))) << line.toStdString();
}
} // namespace

namespace
{
// A drawing saved as DWF goes through the hub's format service to the DWF codec beside the
// program: the file has the codec's header and the drawn line.
TEST_F(ProgramRunTest, ADrawingSavedAsDwfGoesThroughTheFormatService)
{
  write(QStringLiteral("dwf.scr"), "LINE\n0,0\n10,0\n\n_SAVEAS\nDWF\nplan.dwf\n_EXIT\nN\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("dwf.scr")});
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QString written = read(file(QStringLiteral("plan.dwf")));
  EXPECT_TRUE(written.startsWith(QStringLiteral("(DWF V06.00)\n"))) << written.toStdString();
  EXPECT_TRUE(written.contains(QStringLiteral("\nLINE 0,0 10,0\n"))) << written.toStdString();
  // Nothing half-written stays beside it.
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("plan.dwf.tmp"))));
}

// A text style naming a font that is nowhere asks the user for a substitute, once per font and
// run; offscreen nobody can answer, so the question is declined and noted in the log.
TEST_F(ProgramRunTest, AMissingFontAsksItsQuestionOnce)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "d.styles.new('Odd', dxfattribs={'font': 'nosuchfont.shx'})\n"
                                    "d.styles.new('Odder', dxfattribs={'font': 'nosuchfont.shx'})\n"
                                    "m = d.modelspace()\n"
                                    "m.add_text('odd', dxfattribs={'style': 'Odd'})\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "print('made')\n",
                                    {file(QStringLiteral("fonts.dxf"))});
  ASSERT_EQ(made, QStringList{QStringLiteral("made")});
  write(QStringLiteral("exit.scr"), "_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("exit.scr"),
                                file(QStringLiteral("fonts.dxf"))});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QString session = goodSession();
  ASSERT_FALSE(session.isEmpty());
  const QString log = read(session + QStringLiteral("/log.txt"));
  EXPECT_EQ(log.count(QStringLiteral("CVyDlgFontStyle: cancelled")), 1) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("no host installed for CVyFontQuestion")));
}

// The display data of a drawing that stops being active goes to a swap file in the profile's
// temporary folder and is read back before the drawing goes; no swap file outlives the run.
TEST_F(ProgramRunTest, InactiveDrawingsSwapTheirGraphicsCacheToFilesThatArePurged)
{
  write(QStringLiteral("swap.scr"), "LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nfirst.dxf\n_NEW\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("swap.scr")});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QString session = goodSession();
  ASSERT_FALSE(session.isEmpty());
  const QString log = read(session + QStringLiteral("/log.txt"));
  static const QRegularExpression swapped(QStringLiteral("Graphics cache swapped to ([^\\r\\n]+)"));
  QStringList files;
  for (auto it = swapped.globalMatch(log); it.hasNext();)
    files << it.next().captured(1);
  ASSERT_FALSE(files.isEmpty()) << log.toStdString();
  for (const QString& swapFile : files) {
    EXPECT_TRUE(QFileInfo(swapFile).fileName().contains(QStringLiteral("filedump")))
      << swapFile.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Graphics cache read back from ") + swapFile))
      << swapFile.toStdString();
    EXPECT_FALSE(QFileInfo::exists(swapFile)) << swapFile.toStdString();
  }
}
} // namespace

namespace
{
// Serves one file over HTTP on the loopback address, for a bounded time and number of requests.
class LoopbackServer
{
public:
  LoopbackServer(QByteArray path, QByteArray body) : m_path(std::move(path)), m_body(std::move(body))
  {
    std::promise<quint16> port;
    std::future<quint16> chosen = port.get_future();
    m_thread = std::thread([this, &port] { serve(port); });
    m_port = chosen.get();
  }
  ~LoopbackServer()
  {
    m_stop = true;
    m_thread.join();
  }
  quint16 port() const { return m_port; }
  int served() const { return m_served; }

private:
  void serve(std::promise<quint16>& port)
  {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    port.set_value(server.serverPort());
    QElapsedTimer clock;
    clock.start();
    for (int requests = 0; !m_stop && requests < 10 && clock.elapsed() < 60000;) {
      if (!server.waitForNewConnection(100))
        continue;
      ++requests;
      std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
      QByteArray request;
      while (!request.contains("\r\n\r\n") && client->waitForReadyRead(5000))
        request += client->readAll();
      const bool found = request.startsWith("GET " + m_path + " ");
      const QByteArray body = found ? m_body : QByteArray("not here");
      client->write((found ? QByteArray("HTTP/1.1 200 OK\r\n") : QByteArray("HTTP/1.1 404 Not Found\r\n")) +
                    "Content-Type: application/octet-stream\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
      client->waitForBytesWritten(5000);
      client->disconnectFromHost();
      if (client->state() != QAbstractSocket::UnconnectedState)
        client->waitForDisconnected(2000);
      if (found)
        ++m_served;
    }
  }

  QByteArray m_path;
  QByteArray m_body;
  quint16 m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_served{0};
  std::thread m_thread;
};

// OPEN of an http address downloads the drawing through the program's URL download service and
// opens the local copy; an address that serves nothing fails the batch run with its reason.
TEST_F(ProgramRunTest, OpenOfAnHttpAddressDownloadsTheDrawingAndOpensIt)
{
  write(QStringLiteral("make.scr"), "LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nserved.dxf\n_EXIT\n");
  ASSERT_EQ(run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("make.scr")}).exitCode, 0);
  QFile served(file(QStringLiteral("served.dxf")));
  ASSERT_TRUE(served.open(QIODevice::ReadOnly));
  LoopbackServer server("/plan.dxf", served.readAll());
  // This build may go online only where its resources say so.
  QFile shipped(sourceDir() + QStringLiteral("/Default Files/resources.json"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QByteArray resources = shipped.readAll();
  ASSERT_TRUE(resources.contains("\"mayGoOnline\": false"));
  write(QStringLiteral("online.json"), resources.replace("\"mayGoOnline\": false", "\"mayGoOnline\": true"));

  struct Case
  {
    const char* name;
    const char* path;
    bool online;
    int served;
    bool fails;
  };
  const Case cases[] = {
    {"served", "/plan.dxf", true, 1, false},
    {"not there", "/missing.dxf", true, 0, true},
    {"offline build", "/plan.dxf", false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions options;
    // Loopback requests never go through a proxy of the machine.
    options.extra.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1,localhost"));
    options.extra.insert(QStringLiteral("NO_PROXY"), QStringLiteral("127.0.0.1,localhost"));
    if (c.online)
      options.extra.insert(QStringLiteral("NORU_RESOURCES_FILE"), file(QStringLiteral("online.json")));
    const int before = server.served();
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(server.port()) + c.path;
    write(QStringLiteral("open.scr"), "_OPEN\n" + url + "\n_EXIT\n");
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("open.scr")}, options);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(server.served() - before, c.served);
    if (c.fails) {
      EXPECT_NE(result.exitCode, 0);
      EXPECT_TRUE(result.err.contains(QStringLiteral("could not be downloaded and opened")))
        << result.err.toStdString();
    } else {
      EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    }
  }
}
} // namespace

namespace
{
// A command run by a script sees the script: CMDACTIVE has the script bit (4) beside the command's
// (1) while the script runs, asked of the document, which asks the application's script engine.
TEST_F(ProgramRunTest, CmdactiveShowsTheRunningScript)
{
  write(QStringLiteral("cmdactive.scr"), "_SETVAR\nCMDACTIVE\n_EXIT\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("cmdactive.scr")});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("CMDACTIVE = 5 (read only)"))) << result.out.toStdString();
}
} // namespace
