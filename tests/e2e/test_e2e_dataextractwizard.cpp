// The extracted data table of the extraction wizard in the running program, driven by the test
// add-in named with -ld: the rows of an extraction table laid out as a settings file says, with
// its hidden column left out, its moved column first and its rows in its sort order. EXTRACTDATA,
// registered by the "Dataextract" module the program loads at start, asks on the command line in a
// script instead of waiting on its wizard.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class DataextractWizardRunTest : public ProgramRunTest
{
protected:
  QString addIn()
  {
    QDir().mkpath(file(QStringLiteral("appdata")));
    const QString target = file(QStringLiteral("appdata/NoruTestDataExtract.so"));
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(testAddInDir() + QStringLiteral("/NoruTestDataExtract.so"), target));
    return target;
  }
};

TEST_F(DataextractWizardRunTest, TheTableRowsFollowTheSettingsFilesOrderHiddenColumnsAndSort)
{
  const QString module = addIn();
  // Length (column 2) shown first, Count (column 0) hidden, sorted by Length descending.
  writeFile(file(QStringLiteral("order.det")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Data_Extraction_Settings>\n  <refined_data>\n"
            "    <sort_indicator_index>2</sort_indicator_index>\n"
            "    <sort_indicator_order>1</sort_indicator_order>\n"
            "    <map_columns_sequence>\n      <column_sequence>0,2</column_sequence>\n"
            "      <column_sequence>1,0</column_sequence>\n      <column_sequence>2,1</column_sequence>\n"
            "    </map_columns_sequence>\n    <hidden_columns_indices>0</hidden_columns_indices>\n"
            "  </refined_data>\n</Data_Extraction_Settings>\n");
  write(QStringLiteral("run.scr"),
        QStringLiteral("(princ (strcat \"<<\" (DX-FILTER \"%1\" \"Count,Name,Length,Layer\" "
                       "\"1,Line,10,B|2,Arc,9.5,A|1,Circle,100,C\") \">>\"))\n_EXIT\n")
          .arg(file(QStringLiteral("order.det")))
          .toUtf8());
  RunOptions options;
  options.timeoutMs = 60000;
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), module,
                                QStringLiteral("-b"), QStringLiteral("run.scr")},
                               options);
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString() << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const int from = result.out.lastIndexOf(QStringLiteral("<<"));
  const int to = result.out.indexOf(QStringLiteral(">>"), from);
  ASSERT_TRUE(from >= 0 && to > from) << result.out.toStdString() << result.err.toStdString();
  EXPECT_EQ(result.out.mid(from + 2, to - from - 2).toStdString(),
            "Length,Name,Layer|100,Circle,C|10,Line,B|9.5,Arc,A");
}

TEST_F(DataextractWizardRunTest, ExtractDataInAScriptAsksOnTheCommandLineInsteadOfWaitingOnTheWizard)
{
  // The settings file is asked for on the command line; an empty answer is refused and the
  // question comes again, until the script's end cancels it.
  write(QStringLiteral("run.scr"), QByteArray("_EXTRACTDATA\n\n"));
  RunOptions options;
  options.timeoutMs = 60000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_TRUE(result.out.contains(QStringLiteral("Invalid template path."))) << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Data Extraction - Begin"))) << result.out.toStdString();
}
} // namespace
