#pragma once

// A run of the program on a drawing with the customizable-blocks test module loaded by -ld and a
// script, as the customizable-block checks make it; what it said on both outputs together.
#include "support/program/drawingrun.h"

namespace noru::test
{
class CustBlocksModuleRunTest : public DrawingRunTest
{
protected:
  RunResult runScript(const QByteArray& script, const QString& drawing)
  {
    write(QStringLiteral("run.scr"), script);
    return run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
                QStringLiteral("-b"), QStringLiteral("run.scr"), file(drawing)},
               bounded());
  }
  static QString said(const RunResult& result) { return result.out + result.err; }
};
} // namespace noru::test
