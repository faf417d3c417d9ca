/*
 * Checks how an inference point manager keeps its marks in a drawing: they are real point entities
 * in model space, on a layer of their own and tagged with xdata, and their positions are offered
 * to the input code as tracking base points. The fixture registers one drawing with the manager.
 * The tests then drive the manager and read the outcome back from the drawing itself, from
 * GetEntities or from the list of offered points.
 */
#include <gtest/gtest.h>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbPoint.h"
#include "DbRegAppTable.h"
#include "DbXrecord.h"
#include "support/userinput/inputtestsupport.h"
#include "userinput/cvyinferencepointmanagerimpl.h"

using namespace noru::test::userinput;

namespace
{
class InferencePointsTest : public InputTest
{
protected:
  // The drawing has to be registered before a test starts, because the manager ignores calls for a
  // drawing it does not know, as the last test shows.
  void SetUp() override
  {
    InputTest::SetUp();
    manager.AddDatabase(drawing.get());
  }
  // Looks the layer up by name and opens it without throwing, so a missing layer comes back as a
  // null pointer that the caller can assert on.
  OdDbLayerTableRecordPtr layer()
  {
    OdDbLayerTablePtr layers = drawing->getLayerTableId().safeOpenObject();
    return layers->getAt(OdString(CVyInferencePointManager::VY_POINTS_LAYER)).openObject(OdDb::kForWrite);
  }
  // Counts every point entity, whoever added it, so a test can tell the manager's points from
  // others by the number left. The iterator skips erased entities.
  int pointsInModelSpace()
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject();
    int count = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      count += OdDbPoint::cast(it->objectId().openObject()).isNull() ? 0 : 1;
    return count;
  }
  const std::vector<OdGePoint3d>& offered() { return document->io.GetOtrackBasePoints(); }

  CVyInferencePointManagerImpl manager;
};

TEST_F(InferencePointsTest, AddMakesLockedPointsWithTheirOwnMark)
{
  manager.Add(drawing.get(), OdGePoint3d(1, 2, 0));
  {
    // The block closes the layer again before the next Add has to open it.
    OdDbLayerTableRecordPtr points = layer();
    ASSERT_FALSE(points.isNull());
    points->setIsLocked(false);
    points->setIsFrozen(true);
    points->setIsOff(true);
  }
  // The second Add must put right what was changed on the layer: locked again, thawed and switched
  // on.
  manager.Add(drawing.get(), OdGePoint3d(3, 4, 0));
  OdDbLayerTableRecordPtr points = layer();
  EXPECT_TRUE(points->isLocked());
  EXPECT_FALSE(points->isFrozen());
  EXPECT_FALSE(points->isOff());

  OdArray<OdDbObjectId>* ids = nullptr;
  ASSERT_TRUE(manager.GetEntities(drawing.get(), ids));
  ASSERT_EQ(2u, ids->size());
  OdDbPointPtr second = (*ids)[1].safeOpenObject();
  EXPECT_TRUE(second->position().isEqualTo(OdGePoint3d(3, 4, 0)));
  EXPECT_EQ(points->objectId(), second->layerId());
  OdResBufPtr xdata = second->xData(OdString(CVyInferencePointManager::VY_POINTS_XDATA_APP));
  ASSERT_FALSE(xdata.isNull());
  // In DXF terms 1001 carries the registered application name and 1070 a 16-bit integer. The
  // integer is there so that the xdata holds a value besides the name.
  EXPECT_EQ(1001, xdata->restype());
  ASSERT_TRUE(xdata->next() != nullptr) << "a name alone would not stay";
  EXPECT_EQ(1070, xdata->next()->restype());
  OdDbRegAppTablePtr apps = drawing->getRegAppTableId().safeOpenObject();
  EXPECT_TRUE(apps->has(OdString(CVyInferencePointManager::VY_POINTS_XDATA_APP)));
  EXPECT_EQ(2, pointsInModelSpace());
}

TEST_F(InferencePointsTest, HiddenPointsAreNotOfferedAndShowOffersThemAgain)
{
  manager.Add(drawing.get(), OdGePoint3d(1, 2, 0));
  manager.Add(drawing.get(), OdGePoint3d(3, 4, 0));
  manager.Hide(drawing.get());
  manager.AddTempPoints(drawing.get(), &document->view, &document->io.GetHitTestInfo());
  EXPECT_TRUE(offered().empty());

  manager.Show(drawing.get(), &document->view);
  ASSERT_EQ(2u, offered().size());
  EXPECT_TRUE(offered()[0].isEqualTo(OdGePoint3d(1, 2, 0)));

  // Empties the list so that the checks below see just what the next AddTempPoints call puts
  // there.
  document->io.ClearOtrackBasePoints();
  manager.AddTempPoints(drawing.get(), &document->view, nullptr);
  EXPECT_TRUE(offered().empty()) << "nothing without hit-test information";
  document->io.GetHitTestInfo().DisableCursor();
  manager.AddTempPoints(drawing.get(), &document->view, &document->io.GetHitTestInfo());
  EXPECT_TRUE(offered().empty()) << "nothing while the cursor is inactive";
  document->io.GetHitTestInfo().EnableCursor();
  manager.AddTempPoints(drawing.get(), &document->view, &document->io.GetHitTestInfo());
  EXPECT_EQ(2u, offered().size());
}

TEST_F(InferencePointsTest, ClearErasesThePointsAndTheStoredDictionaryOnly)
{
  manager.Add(drawing.get(), OdGePoint3d(1, 2, 0));
  // Object ids stay usable after an erase, so they can still be asked for their state once Clear
  // has run.
  OdDbObjectId stored, storedEntry;
  {
    OdDbDictionaryPtr named = drawing->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbDictionaryPtr dictionary = OdDbDictionary::createObject();
    stored = named->setAt(OdString(CVyInferencePointManager::VY_INFERENCE_POINTS), dictionary.get());
    storedEntry = dictionary->setAt(OdString(L"P1"), OdDbXrecord::createObject().get());
  }
  // Appended directly, without the manager, to stand for a point the user drew. The lambda closes
  // model space before Clear runs.
  const OdDbObjectId other = [&] {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(OdDbPoint::createObject().get());
  }();
  manager.Clear(drawing.get());
  OdArray<OdDbObjectId>* ids = nullptr;
  ASSERT_TRUE(manager.GetEntities(drawing.get(), ids));
  EXPECT_TRUE(ids->empty());
  EXPECT_EQ(1, pointsInModelSpace()) << "a point of the user's stays";
  EXPECT_FALSE(other.isErased());
  EXPECT_TRUE(stored.isErased());
  EXPECT_TRUE(storedEntry.isErased());

  manager.Add(drawing.get(), OdGePoint3d(5, 5, 0));
  manager.Clear(drawing.get()) ;
  EXPECT_EQ(1, pointsInModelSpace()) << "without the stored dictionary only the points go";
}

TEST_F(InferencePointsTest, AForgottenDrawingIsLeftAlone)
{
  manager.Add(drawing.get(), OdGePoint3d(1, 2, 0));
  manager.RemoveDatabase(drawing.get());
  manager.Add(drawing.get(), OdGePoint3d(3, 4, 0));
  manager.Clear(drawing.get());
  manager.Show(drawing.get(), &document->view);
  // A non-null start value proves that GetEntities itself resets the pointer when it fails.
  OdArray<OdDbObjectId>* ids = reinterpret_cast<OdArray<OdDbObjectId>*>(1);
  EXPECT_FALSE(manager.GetEntities(drawing.get(), ids));
  EXPECT_EQ(nullptr, ids);
  EXPECT_EQ(1, pointsInModelSpace()) << "the points stay in the drawing";
  EXPECT_TRUE(offered().empty());
}
} // namespace
