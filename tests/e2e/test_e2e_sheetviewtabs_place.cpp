// Placing a model view through the palette's previewing tracker, in the running program (a batch
// run with the test add-in that hands over the model view as the palette does): a view of 10000 by
// 5000 units at its drawing's scale 1:1 becomes a viewport of that size with its lower-left corner
// at the typed point, twice. Read back by ezdxf.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Builds a model drawing and a sheet drawing with ezdxf, drives the program once through a command
// script, and compares the viewports in the saved sheet with the expected sizes and corners. The
// handle that ezdxf prints for the named view links the steps: the script passes it on to say
// which view is to be placed. The steps run in a fixed order, as the script needs both drawings
// and the last check needs the file the script saves.
class SheetViewTabsPlaceRun : public ProgramRunTest
{
protected:
  QByteArray path(const char* name) const { return file(QString::fromLatin1(name)).toUtf8(); }
};

TEST_F(SheetViewTabsPlaceRun, TheViewportTakesTheTrackersSizeAtTheTypedPoint)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // The view's centre and size make it cover exactly (0,0) to (10000,5000), the extent of the
  // line. The handle is the script's only output, so one line returned means the drawing was
  // written.
  const QStringList made = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.new('R2018')\n"
                                    "d.modelspace().add_line((0, 0), (10000, 5000))\n"
                                    "v = d.views.new('Wide')\n"
                                    "v.dxf.center = (5000, 2500)\n"
                                    "v.dxf.height = 5000\n"
                                    "v.dxf.width = 10000\n"
                                    "d.saveas(sys.argv[1])\n"
                                    "print(v.dxf.handle)\n",
                                    {file(QStringLiteral("site.dxf"))});
  runEzdxf("import sys, ezdxf\n"
           "s = ezdxf.new('R2018')\n"
           "s.layout('Layout1').add_line((0, 0), (1, 1))\n"
           "s.saveas(sys.argv[1])\n",
           {file(QStringLiteral("sheet.dxf"))});
  ASSERT_EQ(made.size(), 1);
  const QByteArray handle = made.front().toUtf8();
  // Each line answers the prompt before it, so order and count matter. The model view is handed
  // over again before the second placing, and no scale is typed, which leaves 1:1.
  write(QStringLiteral("run.scr"),
        "NORUTESTADDSHEET\n" + path("S.dst") + "\n*\nLayout1\nPlan\nA-1\nNORUTESTOPENSET\n" + path("S.dst") +
          "\nTILEMODE\n0\nNORUTESTPENDMODEL\n" + path("site.dxf") + "\n" + handle +
          "\n_SSMPLACEONSHEET\n10,20\nNORUTESTPENDMODEL\n" + path("site.dxf") + "\n" + handle +
          "\n_SSMPLACEONSHEET\n200,20\n_SAVEAS\nDXF\n2018\n" + path("placed.dxf") + "\n");
  RunOptions options;
  options.timeoutMs = 40000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestSheetPlace.tx"),
         QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("sheet.dxf"))},
        options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  // Only viewports with an ASDK_XREC_VIEWS entry in their extension dictionary are printed, so
  // others on the layout do not count. The corner is the centre less half the size: a centre of
  // (5010,2520) gives 10 20.
  const QStringList read =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "for vp in d.layout('Layout1').query('VIEWPORT'):\n"
             "    if not vp.has_extension_dict: continue\n"
             "    if vp.get_extension_dict().get('ASDK_XREC_VIEWS') is None: continue\n"
             "    c = vp.dxf.center\n"
             "    print('%g %g at %g %g' % (vp.dxf.width, vp.dxf.height, c[0] - vp.dxf.width / 2,"
             " c[1] - vp.dxf.height / 2))\n",
             {file(QStringLiteral("placed.dxf"))});
  EXPECT_EQ(read,
            (QStringList{QStringLiteral("10000 5000 at 10 20"), QStringLiteral("10000 5000 at 200 20")}))
    << read.join('\n').toStdString() << result.out.toStdString();
}
} // namespace
