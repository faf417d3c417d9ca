// Faults a user meets in the running program, each checked through a batch run: a saved proxy
// password keeps its letters and is never kept in clear, a distance typed without a direction
// draws nothing, and the intersection snap answers typed points in 3D.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "cvycryptlib.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class FaultRunTest : public ProgramRunTest
{
protected:
  RunResult runScript(const QByteArray& script, const QStringList& more = {})
  {
    write(QStringLiteral("run.scr"), script);
    return run(QStringList{QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")} +
               more);
  }

  // The first file of that name under the run's user-data folder; empty when there is none.
  QString userFile(const QString& name) const
  {
    QDirIterator it(file(QStringLiteral("appdata")), {name}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
  }

  static QByteArray element(const QByteArray& text, const char* tag)
  {
    const QByteArray open = QByteArray("<") + tag + ">";
    const int from = text.indexOf(open);
    const int to = text.indexOf(QByteArray("</") + tag + ">");
    return from < 0 || to < from ? QByteArray() : text.mid(from + open.size(), to - from - open.size());
  }
};

// The proxy settings the user saved with a password in another script than ASCII: the program
// reads them at start and writes them back at the end, twice; the password is still the same
// bytes, and neither run left it in clear or under the key that ships with the program.
TEST_F(FaultRunTest, ASavedProxyPasswordKeepsItsLettersAndStaysSecret)
{
  RunResult result = runScript("_EXIT\n");
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QString profile = userFile(QStringLiteral("profile.xml"));
  ASSERT_FALSE(profile.isEmpty());
  QByteArray settings = read(profile).toUtf8();
  ASSERT_TRUE(settings.contains("</settings>"));
  settings.replace("</settings>", "    <group name=\"Proxy_Network_Credential\">\n"
                                  "        <setting type=\"int\" name=\"Save_Credential\" value=\"1\"/>\n"
                                  "    </group>\n</settings>");
  write(QDir(folder()).relativeFilePath(profile), settings);

  const QString config = userFile(QStringLiteral("ProxyServerConfig.xml"));
  ASSERT_FALSE(config.isEmpty());
  const QByteArray password = "\xC3\xA4\xE2\x82\xAC"; // "ä€" in UTF-8
  // As the user typed it into an older file: plain text.
  write(QDir(folder()).relativeFilePath(config),
        "<proxy_config>\n  <useSystemProxy>false</useSystemProxy>\n  <type>3</type>\n"
        "  <host>proxy.invalid</host>\n  <port>3128</port>\n  <user>j\xC3\xBCrgen</user>\n  <password>" +
          password + "</password>\n</proxy_config>\n");

  for (int round = 0; round < 2; ++round) {
    result = runScript("_EXIT\n");
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  }
  const QByteArray text = read(config).toUtf8();
  EXPECT_TRUE(text.contains("<host>proxy.invalid</host>")) << text.constData();
  const QByteArray stored = QByteArray::fromBase64(element(text, "password"));
  ASSERT_FALSE(stored.isEmpty()) << "kept, as the profile asks: " << text.constData();
  EXPECT_FALSE(text.contains(password));
  EXPECT_FALSE(text.contains("j\xC3\xBCrgen"));

  QByteArray plain;
  EXPECT_FALSE(GetCVyCryptLib()->Decrypt(stored, "{5E2A7C91-3B4D-4F60-9A1E-C7D28B6F0A43}", plain))
    << "the key that ships with the program must not open it";
  const QString keyFile = userFile(QStringLiteral("ProxyServerConfig.key"));
  ASSERT_FALSE(keyFile.isEmpty());
  EXPECT_EQ(QFile(keyFile).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QByteArray key = QByteArray::fromBase64(read(keyFile).trimmed().toLatin1());
  ASSERT_TRUE(GetCVyCryptLib()->Decrypt(stored, key, plain));
  EXPECT_EQ(plain, password);
}

// A distance typed with no cursor to give it a direction (a batch run has none) is refused with
// a message; no zero-length line appears. Whether the run then goes on or ends on the refusal,
// nothing is drawn.
TEST_F(FaultRunTest, ADistanceWithoutADirectionDrawsNothing)
{
  const RunResult result = runScript("LINE\n0,0\n5\n\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  EXPECT_FALSE(result.timedOut);
  EXPECT_TRUE((result.out + result.err)
                .contains(QStringLiteral(
                  "A distance needs a direction: point the cursor the way to go, or enter a point.")))
    << result.out.toStdString() << result.err.toStdString();
  if (QFileInfo::exists(file(QStringLiteral("out.dxf"))) && haveEzdxf()) {
    const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
    for (const QString& fact : facts)
      EXPECT_FALSE(fact.startsWith(QStringLiteral("LINE"))) << fact.toStdString();
  }
}
// Intersection snaps answered with typed points: the points find the curves, and the snap gives
// the point where they meet in space (a line that pierces a circle's plane on its rim meets it
// there only, not where it meets the circle's sphere as well), or, for the virtual intersection,
// where skew lines cross as seen from above, on the first line.
TEST_F(FaultRunTest, TypedPointsAtAnIntersectionSnapMeetTheCurvesInSpace)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "m = d.modelspace()\n"
                                    "m.add_circle((0, 0), 50)\n"
                                    "m.add_line((5, 0, -45), (60, 0, 10))\n"
                                    "m.add_line((200, 0, 0), (240, 0, 0))\n"
                                    "m.add_line((260, -20, 30), (260, 20, 30))\n"
                                    "d.saveas(sys.argv[1])\n",
                                    {file(QStringLiteral("rim.dxf"))});
  ASSERT_TRUE(made.isEmpty()) << made.join(QLatin1Char('|')).toStdString();
  const struct
  {
    const char* snap;
    const char* first;
    const char* second;
    const char* line;
  } cases[] = {
    {"_INT", "0,50,0", "10,0,-40", "LINE 50,0 100,100"},
    {"_APP", "210,0,0", "260,10,30", "LINE 260,0 100,100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.snap);
    QFile::remove(file(QStringLiteral("out.dxf")));
    const RunResult result = runScript(QByteArray("LINE\n") + c.snap + "\n" + c.first + "\n" + c.second +
                                         "\n100,100\n\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n",
                                       {file(QStringLiteral("rim.dxf"))});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("found for specified point")))
      << result.out.toStdString();
    const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
    EXPECT_TRUE(facts.contains(QString::fromLatin1(c.line))) << facts.join(QLatin1Char('|')).toStdString();
  }
}

// The drawing's groups are the program's own objects now: opened, edited and saved, a group
// keeps its name and members as ezdxf reads them.
TEST_F(FaultRunTest, GroupsOfAnOpenedDrawingAreKeptOnSave)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "m = d.modelspace()\n"
                                    "a = m.add_line((0, 0), (1, 0))\n"
                                    "b = m.add_line((0, 1), (1, 1))\n"
                                    "g = d.groups.new('DOORS', description='front', selectable=False)\n"
                                    "g.extend([b, a])\n"
                                    "d.saveas(sys.argv[1])\n",
                                    {file(QStringLiteral("grouped.dxf"))});
  ASSERT_TRUE(made.isEmpty()) << made.join(QLatin1Char('|')).toStdString();
  const RunResult result = runScript("LINE\n5,5\n6,6\n\n_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n",
                                     {file(QStringLiteral("grouped.dxf"))});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const QStringList facts = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.readfile(sys.argv[1])\n"
                                     "for name, g in d.groups:\n"
                                     "    print(name, g.dxf.description, g.dxf.selectable,\n"
                                     "          ' '.join(sorted('%g' % e.dxf.start.y for e in g)))\n",
                                     {file(QStringLiteral("out.dxf"))});
  EXPECT_EQ(facts, QStringList{QStringLiteral("DOORS front 0 0 1")})
    << facts.join(QLatin1Char('|')).toStdString();
}
} // namespace
