// Command aliases in batch runs as a user meets them: a fresh user-data folder gets the shipped
// alias file, whose L and C draw a line and a circle; a user's own alias file is read at the next
// start; a broken or missing file leaves the command names working; and every shipped alias names
// a command the running program registers.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

constexpr int kBoundMs = 30000;

// Lines and circles of model space as ezdxf reads them, one a row.
QStringList drawn(const QString& path)
{
  return runEzdxf("import sys, ezdxf\n"
                  "d = ezdxf.readfile(sys.argv[1])\n"
                  "for e in d.modelspace():\n"
                  "    if e.dxftype() == 'LINE':\n"
                  "        s, t = e.dxf.start, e.dxf.end\n"
                  "        print('LINE %g,%g %g,%g' % (s.x, s.y, t.x, t.y))\n"
                  "    elif e.dxftype() == 'CIRCLE':\n"
                  "        c = e.dxf.center\n"
                  "        print('CIRCLE %g,%g %g' % (c.x, c.y, e.dxf.radius))\n"
                  "    else:\n"
                  "        print(e.dxftype())\n",
                  {path});
}

// The alias and command attributes of an alias file's records.
QList<QPair<QString, QString>> records(const QString& path)
{
  QList<QPair<QString, QString>> found;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return found;
  QXmlStreamReader xml(&file);
  while (xml.readNextStartElement()) {
    if (xml.name() == QLatin1String("record")) {
      found.append({xml.attributes().value(QLatin1String("alias")).toString(),
                    xml.attributes().value(QLatin1String("command")).toString()});
      xml.skipCurrentElement();
    } else if (xml.name() != QLatin1String("aliases")) {
      xml.skipCurrentElement();
    }
  }
  return found;
}

QString shippedAliases() { return sourceDir() + QStringLiteral("/Default Files/Alias/alias.xml"); }

const QByteArray kSave = "_SAVEAS\nDXF\n2018\nout.dxf\n";

class AliasRun : public ProgramRunTest
{
protected:
  RunResult runScript(const QByteArray& script, const QStringList& more = {},
                      const QProcessEnvironment& extra = {})
  {
    write(QStringLiteral("run.scr"), script);
    QFile::remove(file(QStringLiteral("out.dxf")));
    RunOptions options;
    options.timeoutMs = kBoundMs;
    options.extra = extra;
    const RunResult result = run(QStringList{QStringLiteral("-nologo")} + more +
                                   QStringList{QStringLiteral("-b"), QStringLiteral("run.scr")},
                                 options);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    return result;
  }
  // The alias folder of the user-data folder; empty before a run made it.
  QString aliasFolder() const
  {
    QDirIterator folders(file(QStringLiteral("appdata")), {QStringLiteral("Alias")}, QDir::Dirs,
                         QDirIterator::Subdirectories);
    return folders.hasNext() ? folders.next() : QString();
  }
  void writeAliases(const QByteArray& text)
  {
    const QString folder = aliasFolder();
    ASSERT_FALSE(folder.isEmpty());
    QFile out(folder + QStringLiteral("/alias.xml"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(out.write(text), text.size());
  }
};

TEST_F(AliasRun, AFreshUserFolderGetsTheShippedAliasesAndLThenCDrawALineAndACircle)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const RunResult result = runScript("L\n0,0\n10,0\n\nC\n5,5\n2\n" + kSave);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Unrecognized"))) << result.out.toStdString();
  EXPECT_EQ(drawn(file(QStringLiteral("out.dxf"))),
            (QStringList{QStringLiteral("LINE 0,0 10,0"), QStringLiteral("CIRCLE 5,5 2")}));

  // The user's copy is the shipped file, record for record.
  const QString folder = aliasFolder();
  ASSERT_FALSE(folder.isEmpty());
  const auto shipped = records(shippedAliases());
  EXPECT_FALSE(shipped.isEmpty());
  EXPECT_EQ(records(folder + QStringLiteral("/alias.xml")), shipped);
}

// Transparent, LISP and lower-case forms of an alias reach the same lookup as the command's name:
// 'Z zooms at the prompt and inside LINE, which then goes on, as 'ZOOM does; SET asks for a
// variable as SETVAR does.
TEST_F(AliasRun, TransparentLispAndLowerCaseAliasesRunTheirCommand)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const RunResult result = runScript("'Z\n2\n"
                                     "l\n0,0\n'Z\n2\n3,3\n\n"
                                     "(command \"l\" \"1,1\" \"2,2\" \"\")\n"
                                     "set\nORTHOMODE\n1\n" +
                                     kSave);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Command: 'Z\nZOOM\nEnter a scale factor")))
    << result.out.toStdString();
  EXPECT_EQ(result.out.count(QStringLiteral("Enter a scale factor")), 2) << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Command cannot be activated while another command is active")))
    << result.out.toStdString();
  EXPECT_EQ(drawn(file(QStringLiteral("out.dxf"))),
            (QStringList{QStringLiteral("LINE 0,0 3,3"), QStringLiteral("LINE 1,1 2,2")}));
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "print('ORTHOMODE', ezdxf.readfile(sys.argv[1]).header.get('$ORTHOMODE', 0))\n",
                     {file(QStringLiteral("out.dxf"))}),
            QStringList{QStringLiteral("ORTHOMODE 1")});
}

TEST_F(AliasRun, AUsersOwnAliasFileTakesEffectAtTheNextStart)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  ASSERT_EQ(runScript("LINE\n0,0\n1,0\n\n").exitCode, 0);
  writeAliases("<?xml version=\"1.0\"?>\n<aliases>\n  <record alias=\"LL\" command=\"LINE\"/>\n</aliases>\n");

  const RunResult result = runScript("LL\n0,0\n3,4\n\n" + kSave);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
  EXPECT_EQ(drawn(file(QStringLiteral("out.dxf"))), QStringList{QStringLiteral("LINE 0,0 3,4")});
}

// A damaged, empty or missing alias file takes no command name away and says nothing; an alias of
// a command that does not exist is reported by the command's name.
TEST_F(AliasRun, BrokenAliasFilesLeaveTheCommandNamesWorking)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  ASSERT_EQ(runScript("LINE\n0,0\n1,0\n\n").exitCode, 0);
  struct Case
  {
    const char* name;
    const char* text; // null: no file at all
  } const cases[] = {
    {"damaged", "<aliases><record alias=\"L\" command=\"LINE\""},
    {"empty", ""},
    {"not xml", "\x01\x02 L LINE\n"},
    {"missing", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text) {
      writeAliases(QByteArray(c.text));
    } else {
      QFile::remove(aliasFolder() + QStringLiteral("/alias.xml"));
    }
    const RunResult result = runScript("LINE\n0,0\n7,0\n\nCIRCLE\n0,0\n1\n" + kSave);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    // A file that is there but does not read is named with its fault; no file is no fault.
    if (c.text)
      EXPECT_TRUE(result.err.contains(QStringLiteral("alias.xml is damaged (line "))) << result.err.toStdString();
    else
      EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_EQ(drawn(file(QStringLiteral("out.dxf"))),
              (QStringList{QStringLiteral("LINE 0,0 7,0"), QStringLiteral("CIRCLE 0,0 1")}));
  }

  writeAliases("<aliases><record alias=\"ZZ\" command=\"NOSUCH\"/></aliases>");
  const RunResult result = runScript("ZZ\n");
  EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("Unrecognized command NOSUCH.")))
    << result.err.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("ZZ"))) << result.err.toStdString();
}

// A damaged alias file is named with its line and reason, and the shipped aliases of its name stand
// in for it: L and C still draw, in a script as typed. The file itself is left for the user to mend.
TEST_F(AliasRun, ADamagedAliasFileIsSaidAndTheShippedAliasesStayInForce)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  ASSERT_EQ(runScript("LINE\n0,0\n1,0\n\n").exitCode, 0);
  const QByteArray damaged = "<aliases>\n<record alias=\"ZZ\" command=\"LINE\"\n";
  writeAliases(damaged);
  const RunResult result = runScript("L\n0,0\n7,0\n\nC\n0,0\n1\n" + kSave);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("The alias file ")) &&
              result.err.contains(QStringLiteral("alias.xml is damaged (line 3: ")) &&
              result.err.contains(QStringLiteral("the shipped aliases of its name are used.")))
    << result.err.toStdString();
  EXPECT_EQ(drawn(file(QStringLiteral("out.dxf"))),
            (QStringList{QStringLiteral("LINE 0,0 7,0"), QStringLiteral("CIRCLE 0,0 1")}));
  QFile kept(aliasFolder() + QStringLiteral("/alias.xml"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), damaged) << "the user's file stays as it is";
}

// The running program's own list of commands and variables, through a test module: every shipped
// alias names one of its commands, and none is hidden by a command or a variable of its own name.
TEST_F(AliasRun, EveryShippedAliasNamesACommandOfTheRunningProgram)
{
  QProcessEnvironment extra;
  const QString listed = file(QStringLiteral("commands.txt"));
  extra.insert(QStringLiteral("NORU_TEST_COMMAND_LIST"), listed);
  const RunResult result =
    runScript("NORUTESTCOMMANDS\n", {QStringLiteral("-ld"), QStringLiteral("NoruTestCommandList.tx")}, extra);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();

  QSet<QString> commands;
  QSet<QString> taken;
  for (const QString& line : read(listed).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.value(0) == QLatin1String("COMMAND")) {
      commands << words.value(1).toUpper();
      taken << words.value(1).toUpper() << words.value(2).toUpper();
      if (words.value(2).startsWith(QLatin1Char('_')))
        taken << words.value(2).mid(1).toUpper();
    } else if (words.value(0) == QLatin1String("VARIABLE")) {
      taken << words.value(1).toUpper();
    }
  }
  ASSERT_TRUE(commands.contains(QStringLiteral("LINE"))) << read(listed).toStdString();

  const auto shipped = records(shippedAliases());
  ASSERT_FALSE(shipped.isEmpty());
  QSet<QString> aliases;
  for (const auto& record : shipped) {
    const QString alias = record.first.toUpper();
    EXPECT_TRUE(commands.contains(record.second.toUpper())) << record.second.toStdString();
    EXPECT_FALSE(taken.contains(alias)) << alias.toStdString();
    EXPECT_FALSE(aliases.contains(alias)) << alias.toStdString();
    aliases << alias;
  }
}
} // namespace
