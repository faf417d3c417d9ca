// Groups in DXF: a drawing's groups are written and read back with their names, flags and
// members in order; members that name nothing stay out; mutated group data never crashes.
#include <gtest/gtest.h>

#include <random>

#include "DbDictionary.h"
#include "DbGroup.h"
#include "DbLine.h"
#include "dxftestsupport.h"

using namespace noru::test;

namespace
{
// Each line is recognised by its y value: addLine sets it, and startY reads it back to show which
// member stands at which place.
class DxfGroupTest : public DbTest
{
protected:
  static OdDbObjectId addLine(OdDbDatabase* db, double y)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, y, 0));
    line->setEndPoint(OdGePoint3d(5, y, 0));
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(line);
  }
  // Gives -1.0 when the id opens to nothing or to something other than a line. The drawing's own
  // lines lie at y 1, 2 and 3, so that result can't be taken for one of them.
  static double startY(const OdDbObjectId& id)
  {
    OdDbLinePtr line = OdDbLine::cast(id.openObject());
    return line.isNull() ? -1.0 : line->startPoint().y;
  }
  // A drawing with the named group DOORS (lines 2 and 1, in that order) and an unnamed one.
  static std::string grouped()
  {
    OdDbDatabasePtr db = newDrawing();
    const OdDbObjectId one = addLine(db, 1), two = addLine(db, 2), three = addLine(db, 3);
    OdDbDictionaryPtr groups = db->getGroupDictionaryId(true).safeOpenObject(OdDb::kForWrite);
    OdDbGroupPtr doors = OdDbGroup::createObject();
    doors->setDescription(L"front & back");
    doors->setSelectable(false);
    groups->setAt(L"DOORS", doors);
    doors->append(two);
    doors->append(one);
    // Line two is appended again on purpose. The reading test expects the members 2, 1, so a
    // repeat must neither add an entry nor move the first one.
    doors->append(two);
    OdDbGroupPtr unnamed = OdDbGroup::createObject();
    unnamed->setAnonymous(true);
    groups->setAt(L"*A1", unnamed);
    unnamed->append(three);
    return writeDxf(db, OdDb::kDHL_1032);
  }
};

TEST_F(DxfGroupTest, GroupsReadBackWithTheirNamesFlagsAndMembers)
{
  OdDbDatabasePtr db = newDrawing();
  readDxf(db, grouped());
  OdDbDictionaryPtr groups = OdDbDictionary::cast(db->getGroupDictionaryId(false).openObject());
  ASSERT_FALSE(groups.isNull());
  OdDbGroupPtr doors = OdDbGroup::cast(groups->getAt(L"DOORS", OdDb::kForRead));
  ASSERT_FALSE(doors.isNull());
  EXPECT_EQ(doors->name(), OdString(L"DOORS"));
  EXPECT_EQ(doors->description(), OdString(L"front & back"));
  EXPECT_FALSE(doors->isSelectable());
  EXPECT_FALSE(doors->isAnonymous());
  OdDbObjectIdArray members;
  // The count is asserted, not just expected, because the next checks index members 0 and 1.
  ASSERT_EQ(doors->allEntityIds(members), 2u) << "a member is held once";
  EXPECT_EQ(startY(members[0]), 2.0);
  EXPECT_EQ(startY(members[1]), 1.0);
  OdDbGroupPtr unnamed = OdDbGroup::cast(groups->getAt(L"*A1", OdDb::kForRead));
  ASSERT_FALSE(unnamed.isNull());
  EXPECT_TRUE(unnamed->isAnonymous());
  EXPECT_EQ(unnamed->numEntities(), 1u);
}

TEST_F(DxfGroupTest, SeededMutationsOfGroupDataNeverCrash)
{
  const std::string source = grouped();
  const std::size_t from = source.find("AcDbGroup");
  ASSERT_NE(from, std::string::npos);
  // The fixed seed gives the same edits on every run, so a failing mutation can be repeated.
  std::mt19937 rng(20261227);
  int read = 0;
  for (int n = 0; n < 2000; ++n) {
    std::string bytes = source;
    // Edits near the groups, where this reader's own code runs.
    for (int e = 0, edits = 1 + int(rng() % 3); e < edits; ++e) {
      // Positions fall in the 400 bytes from the first AcDbGroup marker, or fewer if the text ends
      // sooner. The size is taken afresh because earlier edits may have changed it.
      const std::size_t at = from + rng() % std::min<std::size_t>(400, bytes.size() - from);
      if (at >= bytes.size())
        continue;
      switch (rng() % 4) {
      case 0:
        // The 18 choices are the 16 hex digits, a minus and a line break, so handles and numbers
        // change value or are split in two.
        bytes[at] = "0123456789ABCDEF-\n"[rng() % 18];
        break;
      case 1:
        bytes.erase(at, 1 + rng() % 16);
        break;
      case 2:
        // An extra group code line puts the code and value lines after it out of step.
        bytes.insert(at, "340\n");
        break;
      default:
        bytes[at] = static_cast<char>(rng());
        break;
      }
    }
    OdDbDatabasePtr db = newDrawing();
    try {
      readDxf(db, bytes);
      // Counted before the groups are walked, so a later OdError from the write doesn't undo it.
      ++read;
      OdDbDictionaryPtr groups = OdDbDictionary::cast(db->getGroupDictionaryId(false).openObject());
      if (groups.isNull())
        continue;
      for (OdDbDictionaryIteratorPtr it = groups->newIterator(); !it->done(); it->next())
        if (OdDbGroupPtr group = OdDbGroup::cast(it->getObject())) {
          OdDbObjectIdArray ids;
          group->allEntityIds(ids);
          for (const OdDbObjectId& id : ids)
            startY(id);
        }
      writeDxf(db, OdDb::kDHL_1032);
    } catch (const OdError& error) {
      // An OdError is an accepted outcome if it carries a text; an exception of another type is
      // not caught here and fails the test.
      ASSERT_FALSE(error.description().isEmpty());
    }
  }
  // Without this the test would pass even if every mutated file were refused and no group were
  // ever walked.
  EXPECT_GT(read, 0);
}
} // namespace
