// SHADEMODE typed in batch runs: the model viewport's mode set, refused values and a sheet
// refused with their messages, the mode saved in the drawing's current viewport record (read
// back by ezdxf) and offered as the default when the drawing is opened again.
#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class ShadeModeTest : public ProgramRunTest
{
protected:
  RunResult batch(const QByteArray& script, const QStringList& more = {})
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run(QStringList{QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")} + more,
               options);
  }
  static QString said(const RunResult& r) { return r.out + r.err; }
};

const char kBox[] = "_LINE\n0,0\n20,0\n\n_LINE\n20,0\n20,10\n\n_LINE\n20,10\n0,10\n\n_LINE\n0,10\n0,0\n\n"
                    "REGION\nALL\n\nEXTRUDE\nL\n\n3\n";

const char kViewports[] = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for v in doc.viewports:
    print('vport', v.dxf.name, v.dxf.get('render_mode', 0))
for e in doc.modelspace():
    print('entity', e.dxftype())
)";

TEST_F(ShadeModeTest, TheModeIsSetRefusedValuesAreSaidAndTheDrawingKeepsIt)
{
  struct Case
  {
    const char* answers; // to SHADEMODE, one a line
    int kept;            // the render mode of the saved *ACTIVE record
  } cases[] = {
    {"F\n", 3},
    {"_G\n", 4},
    {"Gouraud\n", 4},
    {"F\nSHADEMODE\n2D\n", 0},
    {"5\nFlat\n", 3},
    {"\n", 0},
  };
  int run = 0;
  for (const Case& c : cases) {
    const QString name = QStringLiteral("shaded%1.dxf").arg(++run);
    const RunResult r = batch(QByteArray(kBox) + "SHADEMODE\n" + c.answers + "_SAVEAS\nDXF\n2018\n" +
                              name.toLatin1() + "\n_EXIT\n");
    ASSERT_EQ(r.exitCode, 0) << c.answers << said(r).toStdString();
    EXPECT_FALSE(said(r).contains(QStringLiteral("Unrecognized command"))) << said(r).toStdString();
    const QStringList read = runEzdxf(kViewports, {file(name)});
    EXPECT_TRUE(read.contains(QStringLiteral("vport *ACTIVE %1").arg(c.kept)))
      << c.answers << read.join('\n').toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("entity 3DSOLID"))) << read.join('\n').toStdString();
  }
  // A value that is no option is said and asked again; the mode stays until one is given.
  const RunResult bad = batch(QByteArray(kBox) + "SHADEMODE\nShiny\nF\n_EXIT\nN\n");
  EXPECT_TRUE(said(bad).contains(QStringLiteral("Invalid option keyword: \"Shiny\"."))) << said(bad).toStdString();
  EXPECT_EQ(said(bad).count(QStringLiteral("Enter option [2D wireframe/Flat/Gouraud] <2D wireframe>:")), 2)
    << said(bad).toStdString();
}

TEST_F(ShadeModeTest, AnOpenedDrawingOffersItsSavedModeAndASheetIsRefused)
{
  ASSERT_EQ(batch(QByteArray(kBox) + "SHADEMODE\nG\n_SAVEAS\nDXF\n2018\nshaded.dxf\n_EXIT\n").exitCode, 0);
  const RunResult again = batch("SHADEMODE\n\nSETVAR\nTILEMODE\n0\nSHADEMODE\n_EXIT\nN\n",
                                {file(QStringLiteral("shaded.dxf"))});
  EXPECT_TRUE(said(again).contains(QStringLiteral("Enter option [2D wireframe/Flat/Gouraud] <Gouraud>:")))
    << said(again).toStdString();
  EXPECT_TRUE(said(again).contains(QStringLiteral("SHADEMODE works in model space only")))
    << said(again).toStdString();
}
} // namespace
