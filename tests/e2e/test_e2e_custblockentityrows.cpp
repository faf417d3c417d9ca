// The palette rows of the block editor's authoring entities in the running program: a block made
// by a test module is opened with the block editor's stand-in, each authoring entity's rows are
// read from the property framework, two rows are written as the palette writes them, an element
// and a line together list only what plain entities list, and the changed entities are still
// there when a second run opens the drawing saved in the session.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "support/program/drawingrun.h"

namespace
{
using namespace noru::test;

class CustBlockEntityRowsRunTest : public DrawingRunTest
{
protected:
  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    return run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlockProps.tx"),
                QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("edit.dxf"))},
               bounded());
  }
  static QString said(const RunResult& result) { return result.out + result.err; }
  // The line the run said that starts with the text.
  static QString line(const RunResult& result, const QString& start)
  {
    for (const QString& l : said(result).split('\n'))
      if (l.trimmed().startsWith(start))
        return l.trimmed();
    return QString();
  }
};

// An element's rows refuse a value past the bound of coordinates as the palette writes it: End X
// of 1e300 (its distance then read "inf") and a distance of 1e300 (the element collapsed) leave
// the element as it was; a pattern's distance that would need more copies than the pattern lays
// out is refused too.
TEST_F(CustBlockEntityRowsRunTest, AnElementsRowsRefuseValuesPastTheBound)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("edit.dxf"));
  const RunResult result = runScript("NORUTESTPROPBLOCK\nProps\n_BEDIT\nProps\n"
                                     "NORUTESTPROPSET\nLinear Element\nEnd X\n1e300\n"
                                     "NORUTESTPROPSET\nLinear Element\nDistance1\n1e300\n"
                                     "NORUTESTPROPSET\nLinear Element\nEnd X\n12\n"
                                     "NORUTESTPROPSET\nPattern Activity\nColumn Distance\n1e-9\n"
                                     "NORUTESTPROPSET\nPattern Activity\nColumn Distance\n2\n"
                                     "NORUTESTPROPROWS\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_TRUE(inOrder(lines(said(result)),
                      {QStringLiteral("set End X: refused"), QStringLiteral("set Distance1: refused"),
                       QStringLiteral("set End X: taken"), QStringLiteral("set Column Distance: refused"),
                       QStringLiteral("set Column Distance: taken")}))
    << said(result).toStdString();
  const QString linear = line(result, QStringLiteral("rows Linear Element:"));
  EXPECT_TRUE(linear.contains(QStringLiteral("End X=12.000"))) << linear.toStdString();
  EXPECT_TRUE(linear.contains(QStringLiteral("Distance1=12.000"))) << linear.toStdString();
}

TEST_F(CustBlockEntityRowsRunTest, TheEditorsEntitiesListTheirRowsTakeWritesAndKeepThemInTheDrawing)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("edit.dxf"));
  const RunResult first = runScript("NORUTESTPROPBLOCK\nProps\n_BEDIT\nProps\nNORUTESTPROPROWS\n"
                                    "NORUTESTPROPSET\nTable Element\nBase X\n7\n"
                                    "NORUTESTPROPSET\nAlignment Element\nAlignment angle\n1.5707963267948966\n"
                                    "NORUTESTPROPSET\nPattern Activity\nColumn Distance\n0\n"
                                    "NORUTESTPROPPOINTS\nNORUTESTPROPMIXED\n_CBSAVE\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(first.timedOut) << said(first).toStdString();
  EXPECT_EQ(first.exitCode, 0) << said(first).toStdString();
  const QString out = said(first);

  // A pattern along a linear element has columns only; along an XY element rows too.
  QStringList patterns;
  for (const QString& l : out.split('\n'))
    if (l.trimmed().startsWith(QStringLiteral("rows Pattern Activity:")))
      patterns << l.trimmed();
  ASSERT_EQ(patterns.size(), 2) << out.toStdString();
  EXPECT_TRUE(patterns[0].contains(QStringLiteral("Column Distance=")) && !patterns[0].contains(QStringLiteral("Row Distance")))
    << patterns[0].toStdString();
  EXPECT_TRUE(patterns[1].contains(QStringLiteral("Column Distance=")) && patterns[1].contains(QStringLiteral("Row Distance=")))
    << patterns[1].toStdString();
  const QString tableActivity = line(first, QStringLiteral("rows Table Activity:"));
  EXPECT_TRUE(tableActivity.contains(QStringLiteral("Activity name=")) &&
              tableActivity.contains(QStringLiteral("Value Table=...")))
    << out.toStdString();
  // The linear element: its value's rows, its name, then its points.
  const QString linear = line(first, QStringLiteral("rows Linear Element:"));
  for (const char* row : {"Distance name=", "Distance1=10.000", "Distance type=None", "Element type=", "Start X=0.000",
                          "End X=10.000", "Base Point=Startpoint"})
    EXPECT_TRUE(linear.contains(QString::fromUtf8(row))) << row << " in " << linear.toStdString();
  EXPECT_LT(linear.indexOf(QStringLiteral("Element type=")), linear.indexOf(QStringLiteral("Start X=")));

  EXPECT_TRUE(out.contains(QStringLiteral("set Base X: taken"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("set Alignment angle: taken"))) << out.toStdString();
  // A pattern without spacing is refused.
  EXPECT_TRUE(out.contains(QStringLiteral("set Column Distance: refused"))) << out.toStdString();
  // Label 0 of the 1-point element follows its base; the alignment keeps its length of 5.
  const QString table = line(first, QStringLiteral("points CVyDbCustBlockLookupParameterEntity"));
  EXPECT_EQ(table.toStdString(), "points CVyDbCustBlockLookupParameterEntity 7.000,3.000 label 7.000,3.000");
  const QString align = line(first, QStringLiteral("points CVyDbCustBlockAlignmentParameterEntity"));
  EXPECT_TRUE(align.startsWith(QStringLiteral("points CVyDbCustBlockAlignmentParameterEntity 0.000,-5.000 0.000,0.000")))
    << align.toStdString();

  const QString mixedElement = line(first, QStringLiteral("mixed element:"));
  const QString plain = line(first, QStringLiteral("mixed line:"));
  ASSERT_FALSE(plain.isEmpty()) << out.toStdString();
  EXPECT_FALSE(plain.mid(QStringLiteral("mixed line:").size()).trimmed().isEmpty()) << plain.toStdString();
  // The element lists the rows every entity has, as the line does before its own geometry rows.
  EXPECT_TRUE(plain.mid(QStringLiteral("mixed line:").size())
                .startsWith(mixedElement.mid(QStringLiteral("mixed element:").size()) + QStringLiteral(" | Start X")))
    << mixedElement.toStdString() << "\n" << plain.toStdString();
  EXPECT_FALSE(mixedElement.contains(QStringLiteral("Start X")));

  // The edited block's graph took the change (the master keeps its own until the block is saved);
  // the drawing saved in the session keeps it for a second run.
  const QString element = QStringLiteral("element CVyCustBlockLookupParameter 7.000,3.000");
  EXPECT_TRUE(out.contains(element)) << out.toStdString();
  const RunResult second = runScript("NORUTESTPROPPOINTS\n_EXIT\n");
  ASSERT_FALSE(second.timedOut) << said(second).toStdString();
  EXPECT_EQ(second.exitCode, 0) << said(second).toStdString();
  EXPECT_TRUE(said(second).contains(element)) << said(second).toStdString();
}

// The same rows when the block editor's own commands made the elements and activities inside the
// session: CBELEMENT for the linear, XY and alignment elements, CBACTIVITY for the two patterns,
// CBELEMENTSET for the table element with its table activity (no table dialog in a batch run).
TEST_F(CustBlockEntityRowsRunTest, EntitiesMadeByTheEditorsCommandsListTheirRowsAndKeepWrites)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("edit.dxf"));
  const RunResult first = runScript(
    "NORUTESTPROPEMPTY\nMade\n_BEDIT\nMade\n"
    "CBELEMENT\nLinear\n0,5\n10,5\n5,7\n2\n"
    "CBACTIVITY\n10,5\npattErn\nW\n-1,-1\n11,1\n\n4\n"
    "CBELEMENT\nXy\n0,20\n10,30\n12,30\n\n"
    "CBACTIVITY\n10,30\npattErn\nW\n-1,19\n11,21\n\n4\n3\n"
    "CBELEMENTSET\nTable\n3,3\n"
    "CBELEMENT\nAlignment\n0,-5\n3,-1\n"
    "NORUTESTPROPROWS\n"
    "NORUTESTPROPSET\nTable Element\nBase X\n7\n"
    "NORUTESTPROPSET\nAlignment Element\nAlignment angle\n1.5707963267948966\n"
    "NORUTESTPROPPOINTS\nNORUTESTPROPMIXED\n_CBSAVE\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(first.timedOut) << said(first).toStdString();
  EXPECT_EQ(first.exitCode, 0) << said(first).toStdString();
  const QString out = said(first);
  // Every answer of the script went to the question it was meant for.
  for (const char* stray : {"Invalid option keyword", "Point or option keyword required.", "No valid element found",
                            "Invalid selection.", "Unknown command"})
    EXPECT_FALSE(out.contains(QString::fromUtf8(stray))) << stray << " in\n" << out.toStdString();

  QStringList patterns;
  for (const QString& l : out.split('\n'))
    if (l.trimmed().startsWith(QStringLiteral("rows Pattern Activity:")))
      patterns << l.trimmed();
  ASSERT_EQ(patterns.size(), 2) << out.toStdString();
  EXPECT_TRUE(patterns[0].contains(QStringLiteral("Column Distance=")) && !patterns[0].contains(QStringLiteral("Row Distance")))
    << patterns[0].toStdString();
  EXPECT_TRUE(patterns[1].contains(QStringLiteral("Column Distance=")) && patterns[1].contains(QStringLiteral("Row Distance=")))
    << patterns[1].toStdString();
  const QString tableActivity = line(first, QStringLiteral("rows Table Activity:"));
  EXPECT_TRUE(tableActivity.contains(QStringLiteral("Activity name="))) << out.toStdString();

  const QString linear = line(first, QStringLiteral("rows Linear Element:"));
  for (const char* row : {"Distance name=", "Distance type=None", "Element type=", "Start Y=5.000", "End X=10.000"})
    EXPECT_TRUE(linear.contains(QString::fromUtf8(row))) << row << " in " << linear.toStdString();
  EXPECT_LT(linear.indexOf(QStringLiteral("Element type=")), linear.indexOf(QStringLiteral("Start X=")));

  EXPECT_TRUE(out.contains(QStringLiteral("set Base X: taken"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("set Alignment angle: taken"))) << out.toStdString();
  const QString table = line(first, QStringLiteral("points CVyDbCustBlockLookupParameterEntity"));
  EXPECT_EQ(table.toStdString(), "points CVyDbCustBlockLookupParameterEntity 7.000,3.000 label 7.000,3.000");
  // The alignment from (0,-5) towards (3,-1) keeps its length of 5 when turned to 90 degrees.
  const QString align = line(first, QStringLiteral("points CVyDbCustBlockAlignmentParameterEntity"));
  EXPECT_TRUE(align.startsWith(QStringLiteral("points CVyDbCustBlockAlignmentParameterEntity 0.000,-5.000 0.000,0.000")))
    << align.toStdString();

  const QString mixedElement = line(first, QStringLiteral("mixed element:"));
  const QString plain = line(first, QStringLiteral("mixed line:"));
  ASSERT_FALSE(plain.mid(QStringLiteral("mixed line:").size()).trimmed().isEmpty()) << out.toStdString();
  // The element lists the rows every entity has, as the line does before its own geometry rows.
  EXPECT_TRUE(plain.mid(QStringLiteral("mixed line:").size())
                .startsWith(mixedElement.mid(QStringLiteral("mixed element:").size()) + QStringLiteral(" | Start X")))
    << mixedElement.toStdString() << "\n" << plain.toStdString();
  EXPECT_FALSE(mixedElement.contains(QStringLiteral("Start X")));

  const QString element = QStringLiteral("element CVyCustBlockLookupParameter 7.000,3.000");
  EXPECT_TRUE(out.contains(element)) << out.toStdString();
  const RunResult second = runScript("NORUTESTPROPPOINTS\n_EXIT\n");
  ASSERT_FALSE(second.timedOut) << said(second).toStdString();
  EXPECT_EQ(second.exitCode, 0) << said(second).toStdString();
  EXPECT_TRUE(said(second).contains(element)) << said(second).toStdString();
  // The turned alignment is kept in the saved block's graph too.
  EXPECT_TRUE(said(second).contains(QStringLiteral("element CVyCustBlockAlignmentParameter 0.000,-5.000 0.000,0.000")))
    << said(second).toStdString();
}
} // namespace
