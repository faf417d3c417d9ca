// Scripts that change the current drawing, and drawings named at start, through the program as a
// user runs it: the lines after an open or a new drawing go into that drawing, after a close into
// the next current one; a relative drawing name is taken in the folder the program was started
// in; exit offers to save a changed
// drawing and the script's next line answers, close of an unchanged drawing asks nothing (the
// hand-off to a running instance, which needs a display, is tested beside this file). Each row
// runs with Qt's platform left to the program and with the caller's offscreen platform, in a
// fixture of its own (its own home, user-data and runtime folders).
#include <ostream>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// The drawing scripts start from: a circle and a line, made by ezdxf.
const char* const kSiteScript = "import sys, ezdxf\n"
                                "d = ezdxf.new('R2018')\n"
                                "m = d.modelspace()\n"
                                "m.add_circle((5, 5), 2)\n"
                                "m.add_line((0, 0), (0, 7))\n"
                                "d.saveas(sys.argv[1])\n";

const QStringList kSiteFacts = {QStringLiteral("AC1032"), QStringLiteral("CIRCLE"),
                                QStringLiteral("LINE 0,0 0,7"), QStringLiteral("unknown 0")};

struct Row
{
  const char* name;
  QByteArray script;
  // Arguments after "-nologo -b e.scr": drawings named at start.
  QStringList drawings;
  int status;
  // A pattern one line of standard error must match whole; empty: nothing but the platform's own
  // notes.
  const char* errorLine;
  // The drawing read back afterwards and what ezdxf finds in it; no facts: it must not exist.
  const char* saved;
  QStringList facts;
  // A question the run must (true) or must not (false) have asked on the command line.
  const char* question;
  bool asked;
  // Only with the platform left to the program: with the caller's offscreen platform the reader's
  // own message box about the damaged file still waits for a click nobody can give.
  bool programPlatformOnly = false;
};

const QByteArray kDrawAndSave = "LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nout.dxf\n";

QStringList facts(std::initializer_list<const char*> rows)
{
  QStringList list{QStringLiteral("AC1032")};
  for (const char* row : rows)
    list << QString::fromLatin1(row);
  list << QStringLiteral("unknown 0");
  return list;
}

const Row kRows[] = {
  {"OpenThenDrawAndSaveAs",
   "_OPEN\nsite.dxf\n" + kDrawAndSave + "_EXIT\n",
   {},
   0,
   "",
   "out.dxf",
   facts({"CIRCLE", "LINE 0,0 0,7", "LINE 0,0 10,0"}),
   "Save changes",
   false},
  // The first drawing keeps its own line; exit asks about it and the script says no.
  {"NewThenDrawAndSaveAs",
   "LINE\n1,1\n2,2\n\n_NEW\n" + kDrawAndSave + "_EXIT\nN\n",
   {},
   0,
   "",
   "out.dxf",
   facts({"LINE 0,0 10,0"}),
   "Save changes to Drawing1? [Yes/No/Cancel] <Yes>: ",
   true},
  // Closing the only, unchanged drawing asks nothing; the script goes on without a drawing.
  {"CloseThenNew",
   "_CLOSE\n_NEW\n" + kDrawAndSave + "_EXIT\n",
   {},
   0,
   "",
   "out.dxf",
   facts({"LINE 0,0 10,0"}),
   "Save changes",
   false},
  {"CloseThenOpen",
   "_CLOSE\n_OPEN\nsite.dxf\n" + kDrawAndSave + "_EXIT\n",
   {},
   0,
   "",
   "out.dxf",
   facts({"CIRCLE", "LINE 0,0 0,7", "LINE 0,0 10,0"}),
   "Save changes",
   false},
  // After closing the opened drawing the script is back in the first one.
  {"CloseOfAnUnchangedDrawingAsksNothing",
   "_OPEN\nsite.dxf\n_CLOSE\n" + kDrawAndSave + "_EXIT\n",
   {},
   0,
   "",
   "out.dxf",
   facts({"LINE 0,0 10,0"}),
   "Save changes",
   false},
  {"RelativeDrawingArgument",
   kDrawAndSave + "_EXIT\n",
   {QStringLiteral("site.dxf")},
   0,
   "",
   "out.dxf",
   facts({"CIRCLE", "LINE 0,0 0,7", "LINE 0,0 10,0"}),
   "Save changes",
   false},
  {"RelativeDrawingInAFolder",
   kDrawAndSave + "_EXIT\n",
   {QStringLiteral("plans/site.dxf")},
   0,
   "",
   "out.dxf",
   facts({"CIRCLE", "LINE 0,0 0,7", "LINE 0,0 10,0"}),
   "Save changes",
   false},
  {"MissingDrawingArgumentFailsTheRun",
   kDrawAndSave + "_EXIT\n",
   {QStringLiteral("nothere.dxf")},
   1,
   "Cannot find drawing nothere\\.dxf\\.",
   "out.dxf",
   {},
   "Specify first point",
   false},
  {"UnreadableDrawingArgumentFailsTheRun",
   kDrawAndSave + "_EXIT\n",
   {QStringLiteral("bad.dxf")},
   1,
   "Cannot open the drawing \"/.+/bad\\.dxf\": .+",
   "out.dxf",
   {},
   "Specify first point",
   false,
   true},
  {"ExitWithYesSavesTheChangedDrawing",
   "_OPEN\nsite.dxf\nLINE\n0,0\n10,0\n\n_EXIT\nY\n",
   {},
   0,
   "",
   "site.dxf",
   facts({"CIRCLE", "LINE 0,0 0,7", "LINE 0,0 10,0"}),
   "Save changes to site? [Yes/No/Cancel] <Yes>: ",
   true},
  {"QuitWithNoDiscardsTheChanges",
   "_OPEN\nsite.dxf\nLINE\n0,0\n10,0\n\n_QUIT\nN\n",
   {},
   0,
   "",
   "site.dxf",
   kSiteFacts,
   "Save changes to site? [Yes/No/Cancel] <Yes>: ",
   true},
};

struct Param
{
  const Row* row;
  const char* platform;
};

void PrintTo(const Param& param, std::ostream* out)
{
  *out << param.row->name
       << (*param.platform ? " (caller's offscreen platform)" : " (platform left to the program)");
}

std::vector<Param> params()
{
  std::vector<Param> list;
  for (const Row& row : kRows)
    for (const char* platform : {"", "offscreen"})
      if (!*platform || !row.programPlatformOnly)
        list.push_back({&row, platform});
  return list;
}

std::string paramName(const ::testing::TestParamInfo<Param>& info)
{
  return std::string(info.param.row->name) + (*info.param.platform ? "_CallerOffscreen" : "_ProgramChooses");
}

// Standard error without the notes Qt's offscreen platform writes on its own, and without the
// leak checker's table of suppressions in a sanitizer build.
QStringList errorLines(const QString& err)
{
  QStringList lines;
  bool inTable = false;
  for (const QString& line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    if (line.startsWith(QLatin1String("-----"))) {
      inTable = !inTable;
      continue;
    }
    // A failure of the run is said as "noru: message".
    if (!inTable && !line.contains(QLatin1String("propagateSizeHints")) &&
        !line.contains(QLatin1String("LISP engine")))
      lines << (line.startsWith(QLatin1String("noru: ")) ? line.mid(6) : line);
  }
  return lines;
}

class ScriptDocumentsTest : public ProgramRunTest, public ::testing::WithParamInterface<Param>
{
protected:
  void makeSite(const QString& name)
  {
    QDir().mkpath(QFileInfo(file(name)).absolutePath());
    const QStringList made = runEzdxf(kSiteScript, {file(name)});
    ASSERT_TRUE(made.isEmpty()) << made.join(QLatin1Char('|')).toStdString();
  }
};

TEST_P(ScriptDocumentsTest, TheScriptWorksOnTheCurrentDrawing)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const Row& row = *GetParam().row;
  makeSite(QStringLiteral("site.dxf"));
  makeSite(QStringLiteral("plans/site.dxf"));
  write(QStringLiteral("bad.dxf"), "garbage\n");
  write(QStringLiteral("e.scr"), row.script);

  RunOptions options;
  options.platform = QString::fromLatin1(GetParam().platform);
  options.timeoutMs = 20000;
  const RunResult result =
    run(QStringList{QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("e.scr")} + row.drawings,
        options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, row.status) << result.err.toStdString() << result.out.toStdString();
  const QStringList errors = errorLines(result.err);
  if (*row.errorLine) {
    const QRegularExpression line(QStringLiteral("^%1$").arg(QString::fromLatin1(row.errorLine)));
    EXPECT_FALSE(errors.filter(line).isEmpty()) << result.err.toStdString();
  } else {
    EXPECT_TRUE(errors.isEmpty()) << result.err.toStdString();
  }

  if (row.facts.isEmpty()) {
    EXPECT_FALSE(QFileInfo::exists(file(QString::fromLatin1(row.saved))));
  } else {
    EXPECT_EQ(ezdxfFacts(file(QString::fromLatin1(row.saved))), row.facts);
  }
  // The drawings the script did not save stay as they were.
  if (QString::fromLatin1(row.saved) != QLatin1String("site.dxf")) {
    EXPECT_EQ(ezdxfFacts(file(QStringLiteral("site.dxf"))), kSiteFacts);
  }
  EXPECT_EQ(ezdxfFacts(file(QStringLiteral("plans/site.dxf"))), kSiteFacts);

  // What the command line showed, where the run echoes it.
  if (result.out.contains(QLatin1String("LOADSCRIPT"))) {
    EXPECT_EQ(result.out.contains(QString::fromLatin1(row.question)), row.asked) << result.out.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ScriptDocumentsTest, ::testing::ValuesIn(params()), paramName);

} // namespace
