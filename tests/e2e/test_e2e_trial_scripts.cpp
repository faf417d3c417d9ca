// Scripts and LISP of the kind a user writes, run as a user runs them (noru -nologo -b SCRIPT):
// what the command line echoes, the exit status, and the drawing ezdxf reads back. Each row runs
// with the platform left to the program and with the caller's QT_QPA_PLATFORM=offscreen.
#include <QFile>
#include <QStringList>

#include <tuple>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

const QByteArray kSaveTail = "_SAVEAS\nDXF\n2018\nout.dxf\n";

struct Row
{
  const char* name;
  QByteArray script;
  int exitCode;
  // Lines standard output shows in this order, each exactly (others may come between).
  QStringList echoed;
  // Lines standard output never shows.
  QStringList neverEchoed;
  // What ezdxf reads of out.dxf.
  QStringList saved;
};

QStringList savedLines(std::initializer_list<const char*> entities)
{
  QStringList facts{QStringLiteral("AC1032")};
  for (const char* entity : entities)
    facts << QString::fromLatin1(entity);
  facts << QStringLiteral("unknown 0");
  return facts;
}

const std::vector<Row>& table()
{
  static const std::vector<Row> rows = {
    // A transparent command inside LINE: LINE's prompt comes back after it, and the next line
    // answers that prompt.
    {"TransparentZoomGivesBackThePrompt",
     "LINE\n0,0\n'ZOOM\nE\n5,3\n\n" + kSaveTail,
     0,
     {"Specify next point or [Undo]: 'ZOOM", "Resuming LINE command.", "Specify next point or [Undo]: 5,3"},
     {},
     savedLines({"LINE 0,0 5,3"})},
    // A variable set by its name inside LINE, which then goes on.
    {"TransparentVariableInsideACommand",
     "LINE\n0,0\n'ORTHOMODE\n1\n5,3\n\n(getvar \"ORTHOMODE\")\n" + kSaveTail,
     0,
     {"Specify next point or [Undo]: 'ORTHOMODE", "Enter new value for ORTHOMODE <0>: 1", "Resuming LINE command.",
      "Specify next point or [Undo]: 5,3", "Command: (getvar \"ORTHOMODE\")", "1"},
     {"*Command cannot be activated while another command is active*"},
     savedLines({"LINE 0,0 5,3"})},
    // (command) alone cancels what runs; the function that says it goes on and draws.
    {"CommandAloneCancelsAndTheFunctionGoesOn",
     "(defun c:two () (command) (command \"LINE\" \"0,0\" \"4,4\" \"\") (princ \"drawn\"))\nTWO\n" + kSaveTail,
     0,
     {"Command: TWO", "Specify next point or [Undo]: 4,4"},
     {"; error: Function cancelled"},
     savedLines({"LINE 0,0 4,4"})},
    // PAUSE in (command) waits for an answer, which the script's next line gives.
    {"PauseIsAnsweredByTheNextLine",
     "(command \"LINE\" \"1,1\" pause \"\")\n3,2\n" + kSaveTail,
     0,
     {"Specify next point or [Undo]: 3,2"},
     {"Unrecognized command 3,2. Press F1 for help."},
     savedLines({"LINE 1,1 3,2"})},
    // A list of whole numbers typed at a point prompt, or a variable that holds one, is the point.
    {"IntegerListsAnswerPointPrompts",
     "(setq p '(2 3))\nLINE\n!p\n(list 4 4)\n\n" + kSaveTail,
     0,
     {"Specify first point: !p", "Specify next point or [Undo]: (list 4 4)"},
     {},
     savedLines({"LINE 2,3 4,4"})},
    // SAVEALL (the document tab's "Save All") saves each drawing with changes, an untitled one
    // under the name it asks for; saved, none is offered again.
    {"SaveAllSavesEveryChangedDrawing",
     "LINE\n0,0\n1,1\n\n_NEW\nLINE\n2,2\n3,3\n\n_SAVEALL\nDXF\n2018\nfirst.dxf\nDXF\n2018\nout.dxf\n"
     "_SAVEALL\n_QUIT\n",
     0,
     {"Save drawing as <Drawing1.dxf>: first.dxf", "Save drawing as <Drawing2.dxf>: out.dxf", "Command: _SAVEALL",
      "Command: _QUIT"},
     {"Save changes to Drawing1? [Yes/No/Cancel] <Yes>:", "Save changes to Drawing2? [Yes/No/Cancel] <Yes>:"},
     savedLines({"LINE 2,2 3,3"})},
  };
  return rows;
}

class TrialScriptTest : public ProgramRunTest, public ::testing::WithParamInterface<std::tuple<int, QString>>
{};

TEST_P(TrialScriptTest, EchoStatusAndDrawingAreAsTheUserExpects)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "no ezdxf for /usr/bin/python3";
  const Row& row = table()[static_cast<size_t>(std::get<0>(GetParam()))];
  write(QStringLiteral("run.scr"), row.script);
  RunOptions options;
  options.platform = std::get<1>(GetParam());
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, row.exitCode) << result.err.toStdString();
  const QStringList out = lines(result.out);
  EXPECT_TRUE(inOrder(out, row.echoed)) << result.out.toStdString();
  for (const QString& never : row.neverEchoed)
    EXPECT_FALSE(out.contains(never)) << never.toStdString() << "\n" << result.out.toStdString();
  EXPECT_EQ(ezdxfFacts(file(QStringLiteral("out.dxf"))), row.saved);
}

std::string rowName(const ::testing::TestParamInfo<std::tuple<int, QString>>& info)
{
  const Row& row = table()[static_cast<size_t>(std::get<0>(info.param))];
  return std::string(row.name) +
         (std::get<1>(info.param).isEmpty() ? "_ProgramChoosesThePlatform" : "_CallerSetOffscreen");
}

INSTANTIATE_TEST_SUITE_P(Rows, TrialScriptTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(table().size())),
                                            ::testing::Values(QString(), QStringLiteral("offscreen"))),
                         rowName);
} // namespace
