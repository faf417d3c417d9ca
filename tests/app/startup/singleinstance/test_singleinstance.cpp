// The single running instance: the wire form of a second start's arguments, the message text
// for the main window, and a real second process handing its drawing to this one over the
// user's private local socket, with the peer check refusing another user.
#include <random>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "startup/cvyapplication.h"
#include "startup/cvysingleapplication.h"
#include "startup/cvysingleinstancechannel.h"
#include "support/paths.h"

namespace noru::test::startup
{
namespace
{
// Shared by the wire, mutation and message tests: an ordinary call, quotes with umlauts, an empty
// argument beside a backslash, and no arguments at all. The mutation test picks entries with round
// % 4, so a change in their number has to be carried over there.
const QStringList kFixtures[] = {
  {QStringLiteral("prog"), QStringLiteral("a.dwg")},
  {QStringLiteral("/opt/noru/noru"), QStringLiteral("/home/u/Pläne/Grundriß \"EG\".dwg")},
  {QStringLiteral("x"), QString(), QStringLiteral("back\\slash"), QStringLiteral("日本語.dxf")},
  {},
};

TEST(SingleInstanceWire, ArgumentsComeBackAsTheyWereSent)
{
  for (const QStringList& fixture : kFixtures) {
    QStringList back;
    ASSERT_TRUE(CVySingleInstanceChannel::Decode(CVySingleInstanceChannel::Encode(fixture), back));
    EXPECT_EQ(back, fixture);
  }
}

// Most significant byte first, as the frame's number fields are laid out: 258 becomes 00 00 01 02.
QByteArray be32(quint32 v)
{
  QByteArray out;
  out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
  return out;
}

TEST(SingleInstanceWire, MalformedFramesAreRefused)
{
  // The layout used below is a length that doesn't count its own four bytes, the number of
  // arguments, then a length and UTF-8 bytes for each. This frame has 4 + 4 + (4 + 4) + (4 + 5) =
  // 25 bytes, so its length field holds 21.
  const QByteArray good = CVySingleInstanceChannel::Encode({QStringLiteral("prog"), QStringLiteral("a.dwg")});
  struct Case
  {
    const char* name;
    QByteArray frame;
  };
  // Apart from the empty, shortened and overlong-length cases, the outer length matches the bytes
  // that follow, so the refusal has to come from the inner check named. In "bytes left over" the
  // length is raised from 21 to 22 to cover the extra "x"; in "length says more" it claims 25
  // where 21 follow.
  const Case cases[] = {
    {"empty", QByteArray()},
    {"cut short", good.left(good.size() - 1)},
    {"bytes left over", be32(good.size() - 4 + 1) + good.mid(4) + "x"},
    {"length says more", be32(good.size()) + good.mid(4)},
    {"too many arguments", be32(4) + be32(CVySingleInstanceChannel::kMaxArguments + 1)},
    {"argument longer than the frame", be32(8) + be32(1) + be32(100)},
    {"not UTF-8", be32(4 + 4 + 2) + be32(1) + be32(2) + QByteArray("\xC3\x28", 2)},
    {"cut UTF-8 sequence", be32(4 + 4 + 1) + be32(1) + be32(1) + QByteArray("\xE6", 1)},
    {"NUL inside", be32(4 + 4 + 3) + be32(1) + be32(3) + QByteArray("a\0b", 3)},
  };
  for (const Case& c : cases) {
    // Filled beforehand to show that a refused frame also empties the output list instead of
    // leaving old arguments in it.
    QStringList out{QStringLiteral("stale")};
    EXPECT_FALSE(CVySingleInstanceChannel::Decode(c.frame, out)) << c.name;
    EXPECT_TRUE(out.isEmpty()) << c.name;
  }
}

// Outside input: whatever bytes arrive, reading never crashes, and whatever it takes is the
// one frame that encodes it.
TEST(SingleInstanceWire, SeededMutationsAreReadSafely)
{
  // The fixed seed repeats the same mutations in every run, so a failure can be reproduced.
  std::mt19937 random(29);
  int taken = 0;
  for (int round = 0; round < 4000; ++round) {
    QByteArray frame = CVySingleInstanceChannel::Encode(kFixtures[round % 4]);
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      const int kind = static_cast<int>(random() % 3);
      // The modulo needs a frame that isn't empty; with an empty one only the insertion at
      // position 0 remains possible.
      const int at = frame.isEmpty() ? 0 : static_cast<int>(random() % frame.size());
      if (kind == 0 && !frame.isEmpty())
        frame[at] = static_cast<char>(random());
      else if (kind == 1)
        frame.insert(at, static_cast<char>(random()));
      else if (!frame.isEmpty())
        frame.remove(at, 1);
    }
    QStringList out;
    if (CVySingleInstanceChannel::Decode(frame, out)) {
      ++taken;
      // An edit may still give a valid frame, for instance by changing one letter of a name. Such
      // a frame must encode back to the same bytes, so no list has two accepted spellings.
      EXPECT_EQ(CVySingleInstanceChannel::Encode(out), frame);
    }
  }
  // Only asks that at least one mutated frame was refused, since a valid outcome is allowed.
  EXPECT_LT(taken, 4000);
}

TEST(SingleInstanceMessage, QuotesAndBackslashesInsideArgumentsSurviveTheText)
{
  for (const QStringList& fixture : kFixtures) {
    const QString text = CVySingleApplication::ComposeMessage(fixture);
    QStringList back;
    ASSERT_TRUE(CVySingleApplication::SplitMessage(text, back)) << text.toStdString();
    EXPECT_EQ(back, fixture);
  }
  // Each argument is quoted and followed by a space, the last one too. Inner quotes get a
  // backslash, so say "hi" travels as "say \"hi\"" plus the space.
  EXPECT_EQ(CVySingleApplication::ComposeMessage({QStringLiteral("prog"), QStringLiteral("a.dwg")}),
            QStringLiteral("\"prog\" \"a.dwg\" "));
  EXPECT_EQ(CVySingleApplication::ComposeMessage({QStringLiteral("say \"hi\"")}),
            QStringLiteral("\"say \\\"hi\\\"\" "));
  // In order: no opening quote, no closing quote, text directly after a closing quote, and a
  // backslash at the end with nothing to escape.
  for (const char* bad : {"noquote", "\"open", "\"a\"b\"", "\"tail\\"}) {
    QStringList parts;
    EXPECT_FALSE(CVySingleApplication::SplitMessage(QString::fromUtf8(bad), parts)) << bad;
  }
}

TEST(SingleInstanceFolder, AFolderOpenToOthersIsNotUsed)
{
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  QTemporaryDir open;
  // QTemporaryDir creates its folder for the owner alone, so the bits for group and others have to
  // be added to make it unsuitable.
  chmod(QFile::encodeName(open.path()).constData(), 0755);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
  const QString folder = CVySingleInstanceChannel::RuntimeFolder();
  // Put back before the first check, because a failing ASSERT leaves the test at once.
  qputenv("XDG_RUNTIME_DIR", saved);
  EXPECT_NE(folder, open.path());
  ASSERT_FALSE(folder.isEmpty());
  struct stat info = {};
  // lstat doesn't follow a symbolic link, so owner and mode are those of the entry itself.
  ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &info), 0);
  EXPECT_EQ(info.st_uid, getuid());
  // The mask 077 covers all rights of group and others: 0700 leaves 0, while 0755 would leave 055.
  EXPECT_EQ(info.st_mode & 077, 0u);
  EXPECT_TRUE(CVySingleInstanceChannel::ServerName(QStringLiteral("CAD Application"))
                .endsWith(QStringLiteral("-") + QString::number(getuid())));
}

// The running instance is this test's application object; the second start is another process.
class SecondStartTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    CVyApplication* app = GetApp();
    ASSERT_NE(app, nullptr);
    // The channel belongs to the user-data folder it was opened with; the second starts of
    // every test use that folder, whatever folder the test itself got.
    static const QString listened = qEnvironmentVariable("VY_VELKRANE_APPDATA_DIR");
    channelFolder = listened;
    ASSERT_TRUE(app->initialize(false));
    app->setActivationWindow(&window);
    // The lambda holds this fixture, and the application outlives it; without the disconnect in
    // TearDown a later message would reach a destroyed object.
    connection = QObject::connect(app, &CVySingleApplication::messageReceived,
                                  [this](const QString& message, bool&) { messages << message; });
  }
  void TearDown() override
  {
    QObject::disconnect(connection);
    // The window is a member of the fixture, so the application must let go of it before the
    // fixture is destroyed.
    GetApp()->setActivationWindow(nullptr);
    // An empty function clears the override of the refusal tests, which would otherwise carry over
    // into the next test.
    CVySingleInstanceChannel::SetPeerUidForTesting({});
  }

  // Runs the second start while this instance keeps serving events; answers its exit code.
  int secondStart(const QStringList& arguments, const QString& program = QString())
  {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child runs on the offscreen platform without either display variable, so it doesn't
    // depend on a desktop session.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VY_VELKRANE_APPDATA_DIR"), channelFolder);
    process.setProcessEnvironment(environment);
    // This process is also the receiving side: a blocking wait for the child would keep it from
    // answering the connection, and the child's send would run out of time.
    QEventLoop loop;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    // Ends the wait after 20 seconds if the child hangs. With the loop as context, the timer can't
    // fire into a loop that is already gone.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // The helper takes the instance name as its first argument and removes it before sending; a
    // program named by the caller gets the arguments unchanged.
    if (program.isEmpty())
      process.start(noru::test::testHelperDir() + QStringLiteral("/single_instance_sender"),
                    QStringList{QString::fromLatin1(CVyApplication::kInstanceName)} + arguments);
    else
      process.start(program, arguments);
    loop.exec();
    // The message goes to the window on the next turn of the loop.
    for (int i = 0; i < 10 && messages.isEmpty(); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A child that still runs or has crashed gives -1, which differs from the helper's exit codes
    // 0, 1 and 2.
    return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
             ? process.exitCode()
             : -1;
  }

  QString channelFolder;
  QWidget window;
  QStringList messages;
  QMetaObject::Connection connection;
};

TEST_F(SecondStartTest, DrawingOfASecondStartReachesTheMainWindowAndTheSecondProcessExitsZero)
{
  EXPECT_EQ(secondStart({QStringLiteral("prog"), QStringLiteral("a.dwg")}), 0);
  // Comparing the whole list also shows that the message came exactly once.
  EXPECT_EQ(messages, QStringList{QStringLiteral("\"prog\" \"a.dwg\" ")});
}

TEST_F(SecondStartTest, ProgramStartedWithADrawingHandsItOverAndEnds)
{
  const QString noru = noru::test::binDir() + QStringLiteral("/noru");
  // Only the drawing is passed here, so the first part checked below is the program's own path,
  // added by the second start itself.
  EXPECT_EQ(secondStart({QStringLiteral("a.dwg")}, noru), 0);
  ASSERT_EQ(messages.size(), 1);
  QStringList parts;
  ASSERT_TRUE(CVySingleApplication::SplitMessage(messages[0], parts));
  ASSERT_EQ(parts.size(), 2);
  EXPECT_TRUE(parts[0].endsWith(QStringLiteral("/noru")));
  // The running instance would read a relative name in its own folder: it goes as the path in the
  // folder of the second start (which is this test's).
  EXPECT_EQ(parts[1], QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("a.dwg"))));
}

TEST_F(SecondStartTest, ConnectionOfAnotherUserIsRefused)
{
  QStringList refusals;
  const auto refused = QObject::connect(
    GetApp()->channel(), &CVySingleInstanceChannel::connectionRefused,
    [&](const QString& reason) { refusals << reason; });
  CVySingleInstanceChannel::SetPeerUidForTesting([](qintptr, uid_t& uid) {
    // Any uid other than our own will do. Returning true reports a successful lookup, so the
    // refusal rests on the difference alone.
    uid = getuid() + 1;
    return true;
  });
  EXPECT_EQ(secondStart({QStringLiteral("prog"), QStringLiteral("evil.dwg")}), 1);
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(refusals.size(), 1);
  // The lambda refers to the local list, while the channel lives on after the test.
  QObject::disconnect(refused);
}

TEST_F(SecondStartTest, PeerWhoseCredentialsCannotBeToldIsRefused)
{
  // Here the lookup itself fails and leaves uid untouched; the connection must be refused without
  // relying on its value.
  CVySingleInstanceChannel::SetPeerUidForTesting([](qintptr, uid_t&) { return false; });
  EXPECT_EQ(secondStart({QStringLiteral("prog"), QStringLiteral("b.dwg")}), 1);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SecondStartTest, WithoutARunningInstanceTheSendFails)
{
  EXPECT_FALSE(CVySingleApplication::sendArguments(QStringLiteral("nobody listens here"),
                                                   {QStringLiteral("prog")}, 500));
}
} // namespace
} // namespace noru::test::startup
