// The LIST report of arrays on the block reference class: array lines through the recording
// print context after the generic ones, every other block reference given to the report the
// class carried before, which is back on the class once the report is taken off.
#include <gtest/gtest.h>

#include <QStringList>

#include "Assocpattern/Properties/AssocpatternBlockReferenceInfo.h"
#include "Assocpattern/Service/AssocpatternUtilsImpl.h"
#include "DbAssocArrays.h"
#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "RxClass.h"
#include "RxObjectImpl.h"
#include "cvyproperties.h"

#include "support/sdk/dbtestsupport.h"

namespace
{
using namespace noru::test;

// The report the class carried before: says so in one line.
class Previous : public CVyPrintObjectInfoPE
{
public:
  // Differs from the "Pattern" that arrays report, so the title line shows which report answered.
  CVyString GetClassName(OdRxObject*) override { return L"Block Reference"; }
  void PrintObjectInfo(OdRxObject*, CVyPrintInfoContext& context) override
  {
    context.PrintString(L"Previous", L"yes");
  }
};

// Joins each recorded label and value as "label: value", the form in which the tests spell out
// their expected lines.
QStringList lines(const CVyPrintInfoContext& context)
{
  QStringList out;
  for (const CVyPrintInfoContext::Line& line : context.GetLines())
    out << line.first.toQString() + QStringLiteral(": ") + line.second.toQString();
  return out;
}

class AssocpatternListReportTest : public DbTest
{
protected:
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    odAssocArraysInit();
    vyPropertyKitInit();
  }
  static void TearDownTestSuite()
  {
    vyPropertyKitUninit();
    odAssocArraysUninit();
    DbTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    m_db = newDrawing();
    OdDbBlockReference::desc()->addX(CVyPrintObjectInfoPE::desc(), &m_previous);
    m_report.Init();
  }
  // Uninit restores m_previous, and delX then clears the slot. Both reports are fixture members,
  // so the class must let go of them before the fixture is destroyed.
  void TearDown() override
  {
    m_report.Uninit();
    OdDbBlockReference::desc()->delX(CVyPrintObjectInfoPE::desc());
  }
  OdDbObjectId add(OdDbEntity* ent)
  {
    OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ent->setDatabaseDefaults(m_db);
    return ms->appendOdDbEntity(ent);
  }
  OdDbObjectIdArray circleAt(const OdGePoint3d& centre)
  {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(centre);
    c->setRadius(1);
    OdDbObjectIdArray ids;
    ids.append(add(c));
    return ids;
  }
  // Calls the static Report instead of m_report, so the lines come from whatever report the class
  // carries at that moment. The lines are copied out before the context and the object go.
  QStringList listed(const OdDbObjectId& id)
  {
    CVyPrintInfoContext context;
    OdDbObjectPtr object = id.openObject();
    EXPECT_TRUE(CVyPrintObjectInfoPE::Report(object.get(), context));
    return lines(context);
  }

  OdDbDatabasePtr m_db;
  CAssocpatternUtilsImpl m_service;
  OdStaticRxObject<Previous> m_previous;
  OdStaticRxObject<CAssocpatternBlockReferenceInfo> m_report;
};

TEST_F(AssocpatternListReportTest, ArraysReportTheirKindAndValuesAfterTheGenericLines)
{
  OdDbObjectId rect;
  ASSERT_EQ(5100,
            m_service.createRectangularArrayAssoc(circleAt(OdGePoint3d()), 2, 20, 0, 1, 5, OdGePoint3d(),
                                                  OdGeVector3d::kZAxis, 3, 10, 0.0, rect));
  const QStringList linear = listed(rect);
  ASSERT_GE(linear.size(), 6);
  EXPECT_EQ(linear[0], QStringLiteral("Object: Pattern"));
  // Checks that at least four lines start at the layer line. If that line were missing, indexOf
  // would give -1 and mid(-1, 4) only three entries, so the check would fail then too.
  EXPECT_EQ(linear.mid(linear.indexOf(QStringLiteral("Layer: 0")), 4).size(), 4);
  // The array's own ten lines must close the report. Columns appear as the horizontal axis (3,
  // spaced 10) and rows as the vertical axis (2, spaced 20); the axes angle passed as 0.0 is
  // reported as 90 degrees.
  EXPECT_EQ(linear.mid(linear.size() - 10),
            (QStringList{"Pattern type: Linear", "Base point: X=0.0000  Y=0.0000  Z=0.0000",
                         "Horizontal axis: 3", "Horizontal axis spacing: 10.0000", "Vertical axis: 2",
                         "Vertical axis spacing: 20.0000", "Row elevation increment: 0.0000", "Levels: 1",
                         "Level spacing: 5.0000", "Pattern angle: 90.0000"}));
  // For an array the previous report adds nothing, although m_report still holds it.
  EXPECT_FALSE(linear.contains(QStringLiteral("Previous: yes")));

  OdDbObjectId polar;
  // Six items over a full turn: the step 1.0471975511965976 is 2π / 6, reported as 60 degrees, and
  // the direction 0 is reported as Clockwise.
  ASSERT_EQ(5100, m_service.createPolarArrayAssoc(circleAt(OdGePoint3d(110, 0, 0)), 1, 1, 0, 1, 1,
                                                  OdGePoint3d(100, 0, 0), OdGePoint3d(110, 0, 0),
                                                  OdGeVector3d::kZAxis, 6, 1.0471975511965976,
                                                  6.283185307179586, 0, false, 0, polar));
  const QStringList circular = listed(polar);
  const int kind = circular.indexOf(QStringLiteral("Pattern type: Circular"));
  ASSERT_GE(kind, 0) << circular.join('\n').toStdString();
  // mid(kind) runs to the end of the list, so this also fails if any line follows the orientation.
  // The radius of 10 is the distance between the base point at x = 110 and the centre at x = 100.
  EXPECT_EQ(
    circular.mid(kind),
    (QStringList{"Pattern type: Circular", "Base point: X=110.0000  Y=0.0000  Z=0.0000",
                 "Center point: X=100.0000  Y=0.0000  Z=0.0000", "Radius: 10.0000", "Direction: Clockwise",
                 "Total number: 6", "Angle between: 60.0000", "Fill angle: 360.0000", "Rows: 1",
                 "Row spacing: 1.0000", "Row elevation increment: 0.0000", "Levels: 1",
                 "Level spacing: 1.0000", "Orient element: No"}));
}

TEST_F(AssocpatternListReportTest, APlainReferenceGoesToThePreviousReportWhichComesBackOnTheClass)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(L"PLAIN");
  OdDbBlockTablePtr table = m_db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(table->add(block));
  const OdDbObjectId plain = add(ref);
  ref.release();
  const QStringList report = listed(plain);
  ASSERT_FALSE(report.isEmpty());
  // The title comes from Previous::GetClassName and the last line from its PrintObjectInfo, with
  // the generic lines such as the layer between them.
  EXPECT_EQ(report[0], QStringLiteral("Object: Block Reference"));
  EXPECT_EQ(report.last(), QStringLiteral("Previous: yes"));
  EXPECT_TRUE(report.contains(QStringLiteral("Layer: 0")));

  EXPECT_EQ(OdDbBlockReference::desc()->getX(CVyPrintObjectInfoPE::desc()).get(), &m_report);
  m_report.Uninit();
  EXPECT_EQ(OdDbBlockReference::desc()->getX(CVyPrintObjectInfoPE::desc()).get(), &m_previous);
  // After Uninit the report no longer holds the previous one. There is no Init after this, so
  // TearDown calls Uninit a second time and Uninit has to cope with having nothing to restore.
  EXPECT_TRUE(m_report.GetOriginal().isNull());
}
} // namespace
