// SETVAR in a batch run of the program: application and drawing variables are shown and set, a
// variable that holds a table's entry shows and takes the entry's name, refused values are named
// with their variable and change nothing, and the saved drawing's header holds what was set.
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

const QStringList kBatch = {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("vars.scr")};

RunOptions bounded()
{
  RunOptions options;
  options.timeoutMs = 20000;
  return options;
}

// "Enter new value for NAME <VALUE>:", the prompt that shows a variable's value, as the echo
// shows it (its trailing blank goes where no answer follows).
QString shows(const char* name, const char* value)
{
  return QStringLiteral("Enter new value for %1 <%2>:").arg(QLatin1String(name), QLatin1String(value));
}

class SetVarRunTest : public ProgramRunTest
{
protected:
  // A drawing with the layer "Walls", made by ezdxf.
  void makePlan()
  {
    const QStringList out = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.new('R2018')\n"
                                     "d.layers.add('Walls')\n"
                                     "d.saveas(sys.argv[1])\n"
                                     "print('made')\n",
                                     {file(QStringLiteral("plan.dxf"))});
    ASSERT_EQ(out, QStringList{QStringLiteral("made")});
  }
};

TEST_F(SetVarRunTest, ApplicationAndDrawingVariablesAreSetShownAndSaved)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  makePlan();
  // Each variable is set, then shown by a second SETVAR answered with Enter.
  write(QStringLiteral("vars.scr"), "SETVAR\nCLAYER\n\n"
                                    "SETVAR\nFILEDIA\n0\nSETVAR\nFILEDIA\n\n"
                                    "SETVAR\nPICKFIRST\n0\nSETVAR\nPICKFIRST\n\n"
                                    "SETVAR\nATTREQ\n0\nSETVAR\nATTREQ\n\n"
                                    "SETVAR\nGRIDMODE\n1\nSETVAR\nGRIDMODE\n\n"
                                    "SETVAR\nLTSCALE\n2.5\nSETVAR\nLTSCALE\n\n"
                                    "SETVAR\nCECOLOR\n3\nSETVAR\nCECOLOR\n\n"
                                    "SETVAR\nCLAYER\nWalls\nSETVAR\nCLAYER\n\n"
                                    "SETVAR\nTEXTSTYLE\n\nSETVAR\nDIMSTYLE\n\nSETVAR\nCMLSTYLE\n\n"
                                    "LINE\n0,0\n10,0\n\n"
                                    "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  const RunResult result = run(kBatch + QStringList{file(QStringLiteral("plan.dxf"))}, bounded());
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();

  struct Shown
  {
    const char* name;
    const char* value;
  };
  const Shown shown[] = {
    {"CLAYER", "0"},          {"FILEDIA", "1"},    {"FILEDIA", "0"},          {"PICKFIRST", "1"},
    {"PICKFIRST", "0"},       {"ATTREQ", "1"},     {"ATTREQ", "0"},           {"GRIDMODE", "0"},
    {"GRIDMODE", "1"},        {"LTSCALE", "1"},    {"LTSCALE", "2.5"},        {"CECOLOR", "BYLAYER"},
    {"CECOLOR", "3"},         {"CLAYER", "Walls"}, {"TEXTSTYLE", "Standard"}, {"DIMSTYLE", "Standard"},
    {"CMLSTYLE", "Standard"},
  };
  for (const Shown& s : shown)
    EXPECT_TRUE(result.out.contains(shows(s.name, s.value))) << s.name << " <" << s.value << ">\n"
                                                             << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("<>: "))) << result.out.toStdString();

  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf"))));
  const QStringList header = runEzdxf("import sys, ezdxf\n"
                                      "d = ezdxf.readfile(sys.argv[1])\n"
                                      "h = d.header\n"
                                      "print(h['$CLAYER'], h['$CECOLOR'], h['$LTSCALE'], h['$CMLSTYLE'])\n"
                                      "for e in d.modelspace():\n"
                                      "    print(e.dxftype(), e.dxf.layer, e.dxf.color)\n",
                                      {file(QStringLiteral("out.dxf"))});
  EXPECT_EQ(header, (QStringList{QStringLiteral("Walls 3 2.5 Standard"), QStringLiteral("LINE Walls 3")}));
}

// A value the variable refuses is named with the variable and changes nothing: the prompt asked
// again shows the value the variable kept, and the batch run ends there.
TEST_F(SetVarRunTest, RefusedValuesAreNamedAndChangeNothing)
{
  struct Case
  {
    const char* variable;
    const char* answer;
    const char* kept;
    const char* message;
  };
  const Case cases[] = {
    {"CLAYER", "NoSuchLayer", "0", "Invalid value for CLAYER: NoSuchLayer"},
    {"CELTYPE", "NoSuchLinetype", "ByLayer", "Invalid value for CELTYPE: NoSuchLinetype"},
    {"TEXTSTYLE", "NoSuchStyle", "Standard", "Invalid value for TEXTSTYLE: NoSuchStyle"},
    {"FILEDIA", "5", "1", "Invalid value for FILEDIA: 5"},
    {"3DMSENSITIVITY", "500", "60", "Invalid value for 3DMSENSITIVITY: 500"},
    {"PDMODE", "7", "0", "Invalid value for PDMODE: 7"},
    {"LTSCALE", "-1", "1", "Invalid value for LTSCALE: -1"},
    {"LTSCALE", "inf", "1", "Invalid value for LTSCALE: inf"},
    {"LTSCALE", "nan", "1", "Invalid value for LTSCALE: nan"},
    {"LTSCALE", "1e999", "1", "Invalid value for LTSCALE: 1e999"},
    // Past what a drawing keeps: refused here rather than lost at the next open.
    {"TEXTSIZE", "1e308", "2.5", "Invalid value for TEXTSIZE: 1e308 (greater than 0 and at most 1e+100)"},
    {"CELTSCALE", "2e100", "1", "Invalid value for CELTSCALE: 2e100 (greater than 0 and at most 1e+100)"},
    {"INSBASE", "1,inf,0", "0,0,0", "Invalid value for INSBASE: 1,inf,0"},
    {"CECOLOR", "300", "BYLAYER", "Invalid value for CECOLOR: 300"},
    {"NOSUCHVARIABLE", "", "", "Unknown variable name: NOSUCHVARIABLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + " " + c.answer);
    QByteArray script = QByteArray("SETVAR\n") + c.variable + "\n";
    if (*c.answer)
      script += QByteArray(c.answer) + "\n";
    script += "_SAVEAS\nDXF\n2018\nkept.dxf\n_EXIT\n";
    write(QStringLiteral("vars.scr"), script);
    QFile::remove(file(QStringLiteral("kept.dxf")));

    const RunResult result = run(kBatch, bounded());
    ASSERT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    // Nobody but the script can give another answer: the refusal ends the run, with the
    // message on the command line and on standard error, and nothing after it runs.
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QLatin1String(c.message))) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << result.err.toStdString();
    if (*c.kept)
      EXPECT_EQ(result.out.count(shows(c.variable, c.kept)), 2) << result.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("kept.dxf"))));
  }
}
} // namespace
