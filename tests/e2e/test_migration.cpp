// An earlier version's user data beside this version's, as the program meets it at its first
// start: a batch run declines the offer and leaves this version's data as it was; an offer the
// user accepts on the screen carries profiles A and B, an alias the user added and the proxy
// settings over, and the next batch run with -p B has B's settings and the alias, typed and in
// LISP.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDomDocument>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

constexpr int kRunBoundMs = 40000;
const QString kEarlier = QStringLiteral("21.1.0");
const QString kRunning = QStringLiteral("21.2.1.3523");

QByteArray settings(const QList<QPair<QString, QByteArray>>& groups)
{
  QByteArray text = "<settings>";
  for (const auto& [group, body] : groups)
    text += "<group name=\"" + group.toUtf8() + "\">" + body + "</group>";
  return text + "</settings>";
}

QByteArray setting(const char* name, const char* value, const char* type = "int")
{
  return QByteArray("<setting name=\"") + name + "\" value=\"" + value + "\" type=\"" + type + "\"/>";
}

// The value of a setting of a settings file, whatever the order of its attributes.
QString settingValue(const QString& path, const QString& name)
{
  QFile file(path);
  QDomDocument document;
  if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
    return QString();
  const QDomNodeList settings = document.elementsByTagName(QStringLiteral("setting"));
  for (int i = 0; i < settings.size(); ++i) {
    const QDomElement setting = settings.at(i).toElement();
    if (setting.attribute(QStringLiteral("name")) == name)
      return setting.attribute(QStringLiteral("value"));
  }
  return QString();
}

QStringList lines(const QString& drawing)
{
  return runEzdxf("import sys, ezdxf\n"
                  "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                  "    if e.dxftype() == 'LINE':\n"
                  "        s, t = e.dxf.start, e.dxf.end\n"
                  "        print('LINE %g,%g %g,%g' % (s.x, s.y, t.x, t.y))\n",
                  {drawing});
}

// The earlier version's user data: profiles A (active) and B with their pristine copies, the
// shipped aliases with one the user added, and proxy settings of its own.
void earlierVersion(ProgramRunTest& t, const std::function<void(const QString&, const QByteArray&)>& put)
{
  Q_UNUSED(t);
  const QString base = QStringLiteral("appdata/") + kEarlier;
  put(base + "/Profiles/profile_fixed.xml", settings({{"variables", setting("cprofile", "A", "QString")}}));
  put(base + "/Profiles/profile_fixed_copy.xml", settings({}));
  for (const auto& [name, pickbox] : {QPair<const char*, const char*>{"A", "9"}, {"B", "7"}}) {
    put(base + "/Profiles/" + name + "/profile_copy.xml", settings({{"variables", setting("pickbox", "3")}}));
    put(base + "/Profiles/" + name + "/profile.xml",
        settings({{"profile", setting("name", name, "QString")}, {"variables", setting("pickbox", pickbox)}}));
  }
  QFile shipped(sourceDir() + QStringLiteral("/Default Files/Alias/alias.xml"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray aliases = shipped.readAll();
  put(base + "/Alias/alias.bak", aliases);
  QByteArray added = aliases;
  const int end = added.lastIndexOf("</");
  ASSERT_GT(end, 0);
  added.insert(end, "<record alias=\"LL\" command=\"LINE\"/>\n");
  put(base + "/Alias/alias.xml", added);
  put(base + "/ProxyServerConfig.xml",
      "<proxy_config><useSystemProxy>false</useSystemProxy><type>3</type><host>proxy.example</host>"
      "<port>8080</port><user></user><password></password></proxy_config>");
}

class MigrationRun : public ProgramRunTest
{
protected:
  void put(const QString& relative, const QByteArray& text)
  {
    QDir().mkpath(QFileInfo(file(relative)).absolutePath());
    write(relative, text);
  }
  RunResult batch(const QByteArray& script, const QStringList& more = {})
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = kRunBoundMs;
    const RunResult result = run(QStringList{QStringLiteral("-nologo")} + more +
                                   QStringList{QStringLiteral("-b"), QStringLiteral("run.scr")},
                                 options);
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    return result;
  }
};

TEST_F(MigrationRun, ABatchRunDeclinesTheOfferAndKeepsThisVersionsData)
{
  earlierVersion(*this, [this](const QString& r, const QByteArray& t) { put(r, t); });
  const QString mine = QStringLiteral("appdata/") + kRunning + "/Profiles/Mine/profile.xml";
  put(QStringLiteral("appdata/") + kRunning + "/Profiles/profile_fixed.xml",
      settings({{"variables", setting("cprofile", "Mine", "QString")}}));
  put(mine, settings({{"profile", setting("name", "Mine", "QString")}, {"variables", setting("pickbox", "4")}}));

  const RunResult result = batch("PICKBOX\n\nLL\n\n");
  EXPECT_TRUE(result.out.contains(QStringLiteral("PICKBOX <4>"))) << result.out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("appdata/") + kRunning + "/Profiles/A")));
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("appdata/") + kRunning + "/Profiles/B")));
  EXPECT_EQ(settingValue(file(mine), QStringLiteral("pickbox")), QStringLiteral("4")) << read(file(mine)).toStdString();
  // The alias stayed the earlier version's.
  EXPECT_TRUE(result.err.contains(QStringLiteral("Unrecognized command LL"))) << result.err.toStdString();
  EXPECT_FALSE(read(file(QStringLiteral("appdata/Alias/alias.xml"))).contains(QStringLiteral("\"LL\"")));
  EXPECT_FALSE(read(file(QStringLiteral("appdata/ProxyServerConfig.xml"))).contains(QStringLiteral("proxy.example")));
  // The earlier version's data is only ever read.
  EXPECT_TRUE(read(file(QStringLiteral("appdata/") + kEarlier + "/Alias/alias.xml")).contains(QStringLiteral("\"LL\"")));
}

class MigrationScreen : public ScreenRunTest
{
protected:
  void put(const QString& relative, const QByteArray& text)
  {
    QDir().mkpath(QFileInfo(file(relative)).absolutePath());
    write(relative, text);
  }
  // Return on every window of the program that shows now: the dialog or box in front takes it.
  void answerWith(const QStringList& keys)
  {
    const QString window = xscreen::windowOfProcess(m_program.processId());
    ASSERT_FALSE(window.isEmpty()) << errors().toStdString();
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    for (const QString& key : keys)
      xdotool({QStringLiteral("key"), key});
    m_program.waitForFinished(1500);
  }
};

TEST_F(MigrationScreen, AnAcceptedOfferCarriesProfilesAliasesAndProxySettingsOver)
{
  if (!screenReady() || !haveEzdxf())
    return;
  earlierVersion(*this, [this](const QString& r, const QByteArray& t) { put(r, t); });

  RunOptions options;
  options.platform = QStringLiteral("xcb");
  options.keepDisplay = true;
  options.timeoutMs = kBoundMs;
  options.extra.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
  start(m_program, {QStringLiteral("-nologo")}, options);
  ASSERT_TRUE(m_program.waitForStarted(10000));
  // The offer comes before the main window; all profiles, then OK.
  for (int waited = 0; waited < 20000 && xscreen::windowOfProcess(m_program.processId()).isEmpty(); waited += 250)
    m_program.waitForFinished(250);
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, QStringLiteral("migration-offer"));
  answerWith({});
  // "All profiles", found on the screen by the dialog's layout.
  const QString dialog = xscreen::windowOfProcess(m_program.processId());
  xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), dialog, QStringLiteral("40"), QStringLiteral("128")});
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(500);
  xscreen::grab(m_shots, QStringLiteral("migration-all-profiles"));
  answerWith({QStringLiteral("Return")});
  xscreen::grab(m_shots, QStringLiteral("migration-done"));
  answerWith({QStringLiteral("Return")});
  // The main window with a new drawing.
  m_program.waitForFinished(3000);
  answerWith({});
  for (const char* line : {"LL", "0,0", "10,0", "", "_SAVEAS", "DXF", "2018", "typed.dxf", "_EXIT"})
    typeLine(QString::fromLatin1(line));
  if (m_program.state() != QProcess::NotRunning) {
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs)) << errors().toStdString();
  }
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
  EXPECT_EQ(lines(file(QStringLiteral("typed.dxf"))), QStringList{QStringLiteral("LINE 0,0 10,0")})
    << errors().toStdString();

  const QString running = QStringLiteral("appdata/") + kRunning + "/Profiles/";
  EXPECT_TRUE(QFileInfo::exists(file(running + "A/profile.xml")));
  EXPECT_TRUE(QFileInfo::exists(file(running + "B/profile.xml")));
  EXPECT_TRUE(read(file(QStringLiteral("appdata/ProxyServerConfig.xml"))).contains(QStringLiteral("proxy.example")));

  // The next start takes B's settings, and the alias runs from a script and from LISP.
  write(QStringLiteral("run.scr"), "PICKBOX\n\nLL\n20,0\n30,0\n\n(command \"ll\" \"1,1\" \"2,2\" \"\")\n"
                                   "_SAVEAS\nDXF\n2018\nscripted.dxf\n");
  RunOptions batch;
  batch.timeoutMs = kBoundMs;
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-p"), QStringLiteral("B"),
                                QStringLiteral("-b"), QStringLiteral("run.scr")},
                               batch);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("PICKBOX <7>"))) << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Unrecognized"))) << result.out.toStdString();
  EXPECT_EQ(lines(file(QStringLiteral("scripted.dxf"))),
            (QStringList{QStringLiteral("LINE 20,0 30,0"), QStringLiteral("LINE 1,1 2,2")}));
}
// The same offer cancelled on the screen: this version's profile, aliases and proxy settings stay.
TEST_F(MigrationScreen, ACancelledOfferLeavesThisVersionsDataAsItWas)
{
  if (!screenReady())
    return;
  earlierVersion(*this, [this](const QString& r, const QByteArray& t) { put(r, t); });
  const QString mine = QStringLiteral("appdata/") + kRunning + "/Profiles/Mine/profile.xml";
  put(QStringLiteral("appdata/") + kRunning + "/Profiles/profile_fixed.xml",
      settings({{"variables", setting("cprofile", "Mine", "QString")}}));
  put(mine, settings({{"profile", setting("name", "Mine", "QString")}, {"variables", setting("pickbox", "4")}}));

  RunOptions options;
  options.platform = QStringLiteral("xcb");
  options.keepDisplay = true;
  options.timeoutMs = kBoundMs;
  options.extra.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
  start(m_program, {QStringLiteral("-nologo")}, options);
  ASSERT_TRUE(m_program.waitForStarted(10000));
  for (int waited = 0; waited < 20000 && xscreen::windowOfProcess(m_program.processId()).isEmpty(); waited += 250)
    m_program.waitForFinished(250);
  m_program.waitForFinished(1000);
  {
    // The window in front is the offer itself.
    QProcess name;
    name.start(QStringLiteral("xdotool"),
               {QStringLiteral("getwindowname"), xscreen::windowOfProcess(m_program.processId())});
    ASSERT_TRUE(name.waitForFinished(10000));
    EXPECT_EQ(QString::fromUtf8(name.readAllStandardOutput()).trimmed(), QStringLiteral("Migration Assistance"));
  }
  answerWith({QStringLiteral("Escape")});
  m_program.waitForFinished(3000);
  answerWith({});
  typeLine(QStringLiteral("_EXIT"));
  if (m_program.state() != QProcess::NotRunning) {
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs)) << errors().toStdString();
  }
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
  EXPECT_EQ(settingValue(file(mine), QStringLiteral("pickbox")), QStringLiteral("4"));
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("appdata/") + kRunning + "/Profiles/A")));
  EXPECT_FALSE(read(file(QStringLiteral("appdata/Alias/alias.xml"))).contains(QStringLiteral("\"LL\"")));
  EXPECT_FALSE(read(file(QStringLiteral("appdata/ProxyServerConfig.xml"))).contains(QStringLiteral("proxy.example")));
}
// An accepted offer whose earlier profile B is damaged: A is carried over, and the box that ends
// the run says which profile stayed behind instead of a plain completion.
TEST_F(MigrationScreen, AProfileThatCouldNotBeCarriedOverIsSaid)
{
  if (!screenReady())
    return;
  earlierVersion(*this, [this](const QString& r, const QByteArray& t) { put(r, t); });
  put(QStringLiteral("appdata/") + kEarlier + "/Profiles/B/profile.xml", "<settings><group name=\"variables\">");

  RunOptions options;
  options.platform = QStringLiteral("xcb");
  options.keepDisplay = true;
  options.timeoutMs = kBoundMs;
  options.extra.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));
  start(m_program, {QStringLiteral("-nologo")}, options);
  ASSERT_TRUE(m_program.waitForStarted(10000));
  for (int waited = 0; waited < 20000 && xscreen::windowOfProcess(m_program.processId()).isEmpty(); waited += 250)
    m_program.waitForFinished(250);
  m_program.waitForFinished(1000);
  answerWith({});
  // "All profiles", clicked, then OK.
  const QString dialog = xscreen::windowOfProcess(m_program.processId());
  xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), dialog, QStringLiteral("40"), QStringLiteral("128")});
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(500);
  answerWith({QStringLiteral("Return")});
  // The port runs, then its box shows: waited for, on a busy machine too.
  const auto frontName = [this] {
    QProcess name;
    name.start(QStringLiteral("xdotool"),
               {QStringLiteral("getwindowname"), xscreen::windowOfProcess(m_program.processId())});
    name.waitForFinished(10000);
    return QString::fromUtf8(name.readAllStandardOutput()).trimmed();
  };
  QString front = frontName();
  for (int waited = 0; waited < 30000 && (front.isEmpty() || front == QLatin1String("Migration Assistance"));
       waited += 250) {
    m_program.waitForFinished(250);
    front = frontName();
  }
  xscreen::grab(m_shots, QStringLiteral("migration-profile-left"));
  ASSERT_FALSE(front.isEmpty()) << errors().toStdString();
  answerWith({QStringLiteral("Return")});
  m_program.waitForFinished(3000);
  answerWith({});
  typeLine(QStringLiteral("_EXIT"));
  if (m_program.state() != QProcess::NotRunning) {
    ASSERT_TRUE(m_program.waitForFinished(kBoundMs)) << errors().toStdString();
  }
  EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
  const QString running = QStringLiteral("appdata/") + kRunning + "/Profiles/";
  EXPECT_EQ(settingValue(file(running + "A/profile.xml"), QStringLiteral("pickbox")), QStringLiteral("9"));
  // What the box said is in the session's log.
  const QString session = goodSession();
  ASSERT_FALSE(session.isEmpty());
  const QString log = read(session + QStringLiteral("/log.txt"));
  EXPECT_TRUE(log.contains(QStringLiteral("Migration process completed, but these profiles could not be carried "
                                          "over:  B")))
    << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("could not be carried over:  A"))) << log.toStdString();
}
} // namespace
