// noru started with "-set" on a file that does not open as a sheet set says why, as a new user
// runs it in a batch run: too large, not a sheet set file, or damaged at the line where it breaks.
#include <QFile>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class SheetSetOpenReasonsTest : public ProgramRunTest
{};

TEST_F(SheetSetOpenReasonsTest, ASetThatDoesNotOpenSaysWhy)
{
  write("Damaged.dst", "{\n \"format\": \"noru-dst\",\n \"version\": 1 1,\n \"sheetSet\": {}\n}\n");
  write("Letter.dst", "Dear user,\nthis is not a sheet set.\n");
  {
    QFile large(file("Large.dst"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(65 * 1024 * 1024)); // sparse: past what is read
  }
  write("end.scr", "_EXIT\n");
  const struct
  {
    const char* name;
    const char* reason;
  } rows[] = {
    {"Damaged.dst", "The sheet set file is damaged at line 3: "},
    {"Letter.dst", "Not a sheet set file: it holds no sheet set."},
    {"Large.dst", "The sheet set file is too large: 68157440 bytes, at most 67108864 are read."},
  };
  for (const auto& row : rows) {
    RunOptions options;
    options.timeoutMs = 40000;
    const RunResult result = run({"-nologo", "-set", file(row.name), "-b", file("end.scr")}, options);
    ASSERT_FALSE(result.timedOut) << row.name;
    EXPECT_EQ(result.exitCode, 0) << row.name << result.err.toStdString();
    const QString said =
      QStringLiteral("The sheet set file \"%1\" could not be opened. ").arg(file(row.name));
    EXPECT_TRUE(result.err.contains(said + row.reason)) << row.name << "\n" << result.err.toStdString();
  }
}
} // namespace
