// The shipped architecture example opened in a batch run: its space and its zone are drawn by
// their outlines, so a crossing window over the space's edge takes both (the zone's outline is
// the rectangle round its spaces); its door has a style, so LIST reports the door's frame and
// stop rows with values.
#include <QFile>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class AecSpacesRun : public ProgramRunTest
{
protected:
  QString runOnExample(const QByteArray& script)
  {
    const QString example = file(QStringLiteral("architecture.dxf"));
    EXPECT_TRUE(QFile::copy(sourceDir() + QStringLiteral("/examples/architecture.dxf"), example));
    QFile::setPermissions(example, QFile::ReadOwner | QFile::WriteOwner);
    write(QStringLiteral("run.scr"), script + "_EXIT\nN\n");
    RunOptions options;
    options.timeoutMs = 60000;
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), example}, options);
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    return result.out;
  }
};

// The space's outline runs (6000,10000) (10000,10000) (10000,13000) (6000,13000).
TEST_F(AecSpacesRun, TheSpaceAndTheZoneArePickedByTheirOutlines)
{
  const QString out =
    runOnExample("(defun n (f) (if (setq s (ssget \"C\" '(5990 11000) '(6010 11100) f)) (sslength s) 0))\n"
                 "(prin1 (list \"PICKED\" (n '((0 . \"AEC_SPACE\"))) (n '((0 . \"AEC_ZONE\")))))\n");
  EXPECT_TRUE(out.contains(QStringLiteral("(\"PICKED\" 1 1)"))) << out.toStdString();
}

TEST_F(AecSpacesRun, TheExamplesDoorShowsItsStylesRows)
{
  const QString out = runOnExample("_LIST\nALL\n\n");
  for (const char* row : {"Frame Width: 50.0000", "Frame Thickness: 120.0000", "Stop Width: 20.0000",
                          "Stop Thickness: 40.0000", "Auto-Adjust to Wall Thickness: No"})
    EXPECT_TRUE(lines(out).contains(QString::fromLatin1(row))) << row << "\n" << out.toStdString();
}
} // namespace
