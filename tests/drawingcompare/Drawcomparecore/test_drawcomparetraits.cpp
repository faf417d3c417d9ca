// The linetypes primitives carry into the drawings a comparison writes: one record per distinct
// linetype and drawing, copied into the working drawing and from there into each preview or
// result drawing, a name the destination has already taken as its own, and records that outlive
// a mapping but not a clean.
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbLinetypeTableRecord.h"
#include "DbSymbolTable.h"
#include "Gi/GiBaseVectorizer.h"
#include "support/sdk/dbtestsupport.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"
#include "Drawcomparecore/Model/DrawcompareTraitsCalculator.h"

namespace noru::test::drawcompare
{
namespace
{
class Traits : public DbTest
{
protected:
  static OdDbObjectId addLinetype(OdDbDatabase* db, const wchar_t* name, double dash)
  {
    OdDbSymbolTablePtr table = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
    linetype->setName(name);
    linetype->setNumDashes(2);
    linetype->setDashLengthAt(0, dash);
    linetype->setDashLengthAt(1, -dash / 2);
    linetype->setPatternLength(dash * 1.5);
    return table->add(linetype);
  }
  static OdGiEffectiveTraits withLinetype(const OdDbObjectId& id)
  {
    OdGiEffectiveTraits traits;
    traits.linetype = id;
    return traits;
  }
  static int linetypesNamed(OdDbDatabase* db, const wchar_t* name)
  {
    int count = 0;
    OdDbSymbolTablePtr table = db->getLinetypeTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      OdDbSymbolTableRecordPtr record = it->getRecord();
      if (!record.isNull() && record->getName().iCompare(name) == 0)
        ++count;
    }
    return count;
  }
  // The linetype name an entity in the destination gets for the record.
  static OdString linetypeGiven(const Drawcompare::TraitsCalculator& calc,
                                const Drawcompare::TraitsData* record, OdDbDatabase* destination)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    OdDbObjectId id = OdDbBlockTableRecordPtr(destination->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
                        ->appendOdDbEntity(line);
    calc.Update(record, line.get());
    OdDbObjectId linetype = line->linetypeId();
    EXPECT_TRUE(id.isValid());
    if (linetype.database() != destination)
      return OdString(L"<not the destination's>");
    OdDbLinetypeTableRecordPtr named = OdDbLinetypeTableRecord::cast(linetype.openObject());
    return named.isNull() ? OdString(L"<none>") : named->getName();
  }
};

TEST_F(Traits, OneRecordPerLinetypeAndNoneSharedBetweenDrawings)
{
  OdDbDatabasePtr current = newDrawing(), reference = newDrawing();
  const OdDbObjectId dashed = addLinetype(current, L"DASHED", 0.5);
  Drawcompare::TraitsCalculator calc, other;
  const Drawcompare::TraitsData* a = calc.GetTraits(withLinetype(dashed));
  EXPECT_EQ(calc.GetTraits(withLinetype(dashed)), a);
  EXPECT_NE(calc.GetTraits(withLinetype(current->getLinetypeContinuousId())), a);
  EXPECT_EQ(calc.Count(), 2u);
  EXPECT_NE(other.GetTraits(withLinetype(dashed)), a) << "each drawing has its own calculator";
  EXPECT_EQ(a->m_linetypeId, dashed);
}

TEST_F(Traits, LinetypesGoIntoTheWorkingDrawingAndFromThereIntoEachDestination)
{
  OdDbDatabasePtr source = newDrawing(), working = newDrawing(), preview = newDrawing();
  const OdDbObjectId dashed = addLinetype(source, L"DASHED", 0.5);
  const OdDbObjectId centre = addLinetype(source, L"CENTER2", 2.0);
  // The working drawing has a DASHED of its own already: that one is used, not a second one.
  const OdDbObjectId ownDashed = addLinetype(working, L"DASHED", 9.0);

  Drawcompare::TraitsCalculator calc;
  const Drawcompare::TraitsData* dashedRecord = calc.GetTraits(withLinetype(dashed));
  const Drawcompare::TraitsData* centreRecord = calc.GetTraits(withLinetype(centre));
  calc.OnTraitsDatabaseCreated(working);
  EXPECT_EQ(calc.Count(), 2u);
  EXPECT_EQ(dashedRecord->m_linetypeId, ownDashed) << "the records now name the working drawing's";
  EXPECT_EQ(centreRecord->m_linetypeId.database(), working.get());
  EXPECT_EQ(linetypesNamed(working, L"DASHED"), 1);
  EXPECT_EQ(linetypesNamed(working, L"CENTER2"), 1);

  // A preview is mapped from the working drawing's linetypes.
  calc.OnDestinationDatabaseCreated(preview);
  EXPECT_EQ(linetypeGiven(calc, centreRecord, preview), OdString(L"CENTER2"));
  EXPECT_EQ(linetypeGiven(calc, dashedRecord, preview), OdString(L"DASHED"));
  OdDbLinetypeTableRecordPtr copied =
    OdDbLinetypeTableRecord::cast(OdDbSymbolTablePtr(preview->getLinetypeTableId().safeOpenObject())
                                    ->getAt(OdString(L"DASHED"))
                                    .openObject());
  ASSERT_FALSE(copied.isNull());
  EXPECT_DOUBLE_EQ(copied->dashLengthAt(0), 9.0) << "the working drawing's DASHED, not the source's";

  // The mapping goes, the records stay; a clean deletes them.
  calc.CleanMapping();
  EXPECT_EQ(calc.Count(), 2u);
  EXPECT_EQ(centreRecord->m_linetypeId.database(), working.get());
  calc.Clean();
  EXPECT_EQ(calc.Count(), 0u);
}

TEST_F(Traits, WithoutADestinationOrWithItsOwnLinetypesNothingIsCopied)
{
  OdDbDatabasePtr source = newDrawing();
  const OdDbObjectId dashed = addLinetype(source, L"DASHED", 0.5);
  Drawcompare::TraitsCalculator calc;
  const Drawcompare::TraitsData* record = calc.GetTraits(withLinetype(dashed));
  calc.OnDestinationDatabaseCreated(nullptr);
  // The destination is the drawing the linetypes belong to: they are its own.
  calc.OnDestinationDatabaseCreated(source);
  EXPECT_EQ(linetypesNamed(source, L"DASHED"), 1);
  EXPECT_EQ(record->m_linetypeId, dashed);
}
} // namespace
} // namespace noru::test::drawcompare
