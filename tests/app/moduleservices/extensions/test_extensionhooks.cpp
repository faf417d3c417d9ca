// The database extension's hooks that hand the library's questions on: layout reactors, plot
// validators of the second interface, object events with the per-object cache and the add-in
// engine, the graphics model's highlight and flush, and the constraint utilities.
#include <gtest/gtest.h>

#include <vector>

#include "DbBlockTableRecord.h"
#include "DbExtension.h"
#include "DbLayoutManager.h"
#include "DbLine.h"
#include "DbPlotSettings.h"
#include "DbSubentPath.h"
#include "Ge/GeMatrix3d.h"
#include "StaticRxObject.h"
#include "cassocpatternutils.h"
#include "cvyaccessors.h"
#include "cvyarxengine.h"
#include "cvygsmodelimpl.h"
#include "cvylayoutmanagerreactor.h"
#include "cvyobjectmanager.h"
#include "moduleservices/cvydbextensionimpl.h"
#include "moduleservices/cvyddextensionimpl.h"
#include "support/documents/drawingtestsupport.h"

namespace
{
using noru::test::documents::DrawingTest;

class ExtensionHooksTest : public DrawingTest
{
protected:
  // The drawing support comes up first, then the extension is installed, and only then can its
  // pointer be fetched.
  void SetUp() override
  {
    DrawingTest::SetUp();
    CVyDDExtensionImpl::OnDWGDirectInitialized();
    ext = CVyDDExtensionImpl::DbExtension();
  }
  // The reverse of SetUp. The layout reactor test has already taken the extension out in its own
  // body, so this second call must do no harm.
  void TearDown() override
  {
    CVyDDExtensionImpl::OnDWGDirectUninitialized();
    DrawingTest::TearDown();
  }
  // Returns only the id. The line and model space are closed when their pointers go at the end, so
  // a caller can open the line at once for read or write.
  static OdDbObjectId addLine(OdDbDatabase* db)
  {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(1, 0, 0));
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return ms->appendOdDbEntity(line);
  }

  CVyDbExtensionImpl* ext = nullptr;
};

// The same recorder is put on both kinds of reactor, so a difference between two lists can only
// come from the base class. The notices are kept in the order they arrive, which the test compares
// as well.
template <class Base>
struct Recorder : Base
{
  std::vector<std::string> heard;
  void layoutToBeActivated(const OdString&, const OdDbObjectId&) override { heard.push_back("to be activated"); }
  void layoutToBeDeactivated(const OdString&, const OdDbObjectId&) override { heard.push_back("to be deactivated"); }
  void layoutSwitched(const OdString&, const OdDbObjectId&) override { heard.push_back("switched"); }
};

TEST_F(ExtensionHooksTest, OnlyTheApplicationsLayoutReactorsHearOfTheLayoutToBeActivated)
{
  CVyDatabaseImplPtr db = newDrawing();
  OdDbLayoutManagerPtr manager = oddbLayoutManager();
  OdStaticRxObject<Recorder<CVyLayoutManagerReactor>> own;
  OdStaticRxObject<Recorder<OdDbLayoutManagerReactor>> plain;
  // The manager is given the address of a reactor on the stack, so both reactors are taken off
  // again before the test ends.
  manager->addReactor(&own);
  manager->addReactor(&plain);
  manager->setCurrentLayout(L"Layout1", db.get());
  const std::vector<std::string> both = {"to be deactivated", "to be activated", "switched"};
  EXPECT_EQ(own.heard, both);
  // Told through the extension, which passes the two notices to its own reactors only.
  EXPECT_EQ(plain.heard, std::vector<std::string>{"switched"});

  // Without the extension the library tells every reactor.
  CVyDDExtensionImpl::OnDWGDirectUninitialized();
  // Both lists are emptied, so the second comparison holds only what the next switch tells.
  own.heard.clear();
  plain.heard.clear();
  // Switches back to another layout than the current one, so that there is something to announce.
  manager->setCurrentLayout(L"Model", db.get());
  EXPECT_EQ(own.heard, both);
  EXPECT_EQ(plain.heard, both);
  manager->removeReactor(&own);
  manager->removeReactor(&plain);
}

// A validator of the first interface only.
struct FirstOnly : OdDbPlotSettingsValidator
{
};

TEST_F(ExtensionHooksTest, PlotSettingsGoToAValidatorOfTheSecondInterfaceOnly)
{
  CVyDatabaseImplPtr db = newDrawing();
  OdDbPlotSettingsPtr layout =
    OdDbPlotSettings::cast(oddbLayoutManager()->findLayoutNamed(L"Layout1", db.get()).openObject(OdDb::kForWrite));
  // Stops here if the layout was not found or is not a plot settings object, because each call
  // below works on it.
  ASSERT_FALSE(layout.isNull());
  OdDbPlotSettingsValidator* library = OdDbPlotSettingsValidator::instance();

  // The library's validator answers by result code: what it refuses comes back as its error.
  EXPECT_EQ(ext->setStyleSheet(library, layout.get(), L"monochrome.ctb"), eOk);
  EXPECT_EQ(layout->getCurrentStyleSheet(), OdString(L"monochrome.ctb"));
  // The refused name must not replace the sheet set before: the next check still finds
  // monochrome.ctb.
  EXPECT_EQ(ext->setStyleSheet(library, layout.get(), L"notastyle.txt"), eInvalidInput);
  EXPECT_EQ(layout->getCurrentStyleSheet(), OdString(L"monochrome.ctb"));
  EXPECT_EQ(ext->setPlotPaperSize(library, layout.get(), -5.0, -5.0), eInvalidInput);
  EXPECT_EQ(ext->setMargins(library, layout.get(), -1.0, 0.0, 0.0, 0.0), eInvalidInput);
  // With a proper validator, missing settings are reported as an error of their own, different
  // from the answer for a missing validator below.
  EXPECT_EQ(ext->setPlotViewId(library, nullptr, OdDbObjectId()), eNullObjectPointer);

  // A validator without the second interface, and none at all, are not answered.
  OdStaticRxObject<FirstOnly> first;
  // The casts give both entries one pointer type, so the loop can run over a validator of the
  // wrong kind and over none at all with the same checks.
  for (OdDbPlotSettingsValidator* validator : {static_cast<OdDbPlotSettingsValidator*>(&first),
                                               static_cast<OdDbPlotSettingsValidator*>(nullptr)}) {
    // The settings passed here are valid, so the result speaks of the validator alone.
    EXPECT_EQ(ext->setPlotViewId(validator, layout.get(), OdDbObjectId()), eNotImplementedYet);
    EXPECT_EQ(ext->setPlotPaperSize(validator, layout.get(), 1, 1), eNotImplementedYet);
    EXPECT_EQ(ext->setMargins(validator, layout.get(), 0, 0, 0, 0), eNotImplementedYet);
    EXPECT_EQ(ext->setStyleSheet(validator, layout.get(), L"monochrome.ctb"), eNotImplementedYet);
  }
  EXPECT_EQ(layout->getCurrentStyleSheet(), OdString(L"monochrome.ctb"));
}

// Keeps the addresses of destroyed objects. They may be compared later but not followed, as the
// objects are gone by then.
struct Engine : CVyARXEngine
{
  std::vector<const OdDbObject*> destroyed;
  void OnObjectDestroyed(const OdDbObject* object) override { destroyed.push_back(object); }
};

// Uses the created flag of InsertObj as the probe: true means that nothing was kept for the
// object, false that an earlier item was still there.
TEST_F(ExtensionHooksTest, ObjectEventsForgetTheCacheLetTheGraphicsGoAndTellTheAddInEngine)
{
  CVyDatabaseImplPtr db = newDrawing();
  CVyObjectManager& cache = *CVyObjectManager::GetObjectManager();
  Engine engine;
  SetVyARXEngine(&engine);

  // A change closed for write forgets what was kept for the object; a read keeps it.
  const OdDbObjectId id = addLine(db.get());
  bool created = false;
  {
    OdDbLinePtr line = id.safeOpenObject(OdDb::kForWrite);
    // Puts an item into the cache while the line is open for write. The change below is closed at
    // the end of this block, which is what has to remove the item.
    ASSERT_TRUE(cache.InsertObj(line.get(), id, nullptr, created));
    EXPECT_TRUE(created);
    line->setEndPoint(OdGePoint3d(2, 0, 0));
  }
  {
    OdDbLinePtr line = id.safeOpenObject();
    cache.InsertObj(line.get(), id, nullptr, created);
    // True shows that the item of the first block was forgotten. This call also puts a new one in,
    // which the next block looks for.
    EXPECT_TRUE(created);
  }
  {
    OdDbLinePtr line = id.safeOpenObject();
    cache.InsertObj(line.get(), id, nullptr, created);
    // False, because the block before only read the line, and closing a read leaves the item in
    // place.
    EXPECT_FALSE(created);
  }

  // A destroyed object: its graphics cache lets go, the engine hears of it once.
  CVyGsModelImpl model(db.get());
  // Declared outside the block, so the address is still at hand for the comparison once the line
  // is destroyed.
  const OdDbObject* gone = nullptr;
  {
    OdDbLinePtr loose = OdDbLine::createObject();
    gone = loose.get();
    // The line was never added to a drawing, so this pointer is its only owner and the end of the
    // block destroys it. Attaching a second time must return the node the line already has, not
    // make another.
    ASSERT_NE(model.AttachNode(loose.get()), nullptr);
    EXPECT_EQ(model.AttachNode(loose.get()), loose->gsNode());
  }
  // The destroyed line's node has left the model, so no node remains that points to a dead object.
  EXPECT_EQ(model.GetNodeCount(), 0u);
  // Exactly one: the line in the drawing was only opened and closed, not destroyed. The size is
  // asserted first because front() needs an element.
  ASSERT_EQ(engine.destroyed.size(), 1u);
  EXPECT_EQ(engine.destroyed.front(), gone);

  // Without an engine nothing else changes.
  SetVyARXEngine(nullptr);
  { OdDbLinePtr loose = OdDbLine::createObject(); }
  // The count stays at 1: with no engine set, destroying another line passes without a call.
  EXPECT_EQ(engine.destroyed.size(), 1u);
}

// Reads the flags back from the model by object id, first for the entity itself and then for an
// entity named by a path.
TEST_F(ExtensionHooksTest, HighlightSetsAndClearsTheModelsFlagOfTheEntityOrOfThePathsEntity)
{
  CVyDatabaseImplPtr db = newDrawing();
  const OdDbObjectId id = addLine(db.get());
  const OdDbObjectId other = addLine(db.get());
  CVyGsModelImpl model(db.get());
  OdDbObjectPtr line = id.safeOpenObject();
  // No graphics cache yet: nothing to highlight.
  ext->HighlightEntity(line.get(), true, nullptr);
  EXPECT_EQ(model.GetEntityFlags(id), 0u);
  ext->HighlightEntity(nullptr, true, nullptr);

  // From here the line has a node in this model, which is what lets the same highlight call take
  // effect.
  model.AttachNode(line.get());
  ext->HighlightEntity(line.get(), true, nullptr);
  EXPECT_EQ(model.GetEntityFlags(id), static_cast<OdUInt32>(OdGsModel::kHighlighted));
  ext->HighlightEntity(line.get(), false, nullptr);
  EXPECT_EQ(model.GetEntityFlags(id), 0u);

  // The path holds the id of the second line. That line has no node attached in this test, yet it
  // must get the flag, while the first line, passed as the entity, stays at 0.
  OdDbObjectIdArray ids;
  ids.append(other);
  // The path names edge 1, but the flag checked is that of the whole entity.
  const OdDbFullSubentPath path(ids, OdDbFullSubentPath::kEdgeSubentType, 1);
  ext->HighlightEntity(line.get(), true, &path);
  EXPECT_EQ(model.GetEntityFlags(other), static_cast<OdUInt32>(OdGsModel::kHighlighted));
  EXPECT_EQ(model.GetEntityFlags(id), 0u);
  ext->HighlightEntity(line.get(), false, &path);
  EXPECT_EQ(model.GetEntityFlags(other), 0u);
}

TEST_F(ExtensionHooksTest, FlushDrawsThePendingUpdateOfTheObjectInTheProgramsDrawingsModel)
{
  CVyDatabaseImplPtr db = newDrawing();
  const OdDbObjectId id = addLine(db.get());
  auto* model = static_cast<CVyGsModelImpl*>(db->GetVyGsModel());
  ASSERT_NE(model, nullptr);
  // Adding the line may have queued updates already. With the list cleared, the single entry
  // checked below is the one made by the next call.
  model->ClearPendingUpdates();
  model->OnModified(id, 8, 0);
  OdDbObjectPtr line = id.safeOpenObject();
  // Not the program's drawing: nothing.
  ext->FlushGraphics(nullptr, line.get());
  // Without a drawing the update must stay in the list, neither drawn nor dropped.
  EXPECT_EQ(model->GetPendingUpdates().size(), 1u);
  ext->FlushGraphics(db.get(), line.get());
  EXPECT_TRUE(model->GetPendingUpdates().empty());
  // An empty list alone could also mean that the update was thrown away, so the line is checked to
  // be drawn too.
  EXPECT_TRUE(model->IsDrawn(id));
}

// Records the names it is given, so a test can see that they arrive unchanged. Get gives 4.0 for
// any parameter, and Set reports whether a value reached it.
struct Handler : CVyConstraintBlockParameterHandler
{
  OdString lastBlock, lastParameter;
  OdResBufPtr Get(const OdString& block, const OdString& parameter, const OdGeMatrix3d&) override
  {
    lastBlock = block;
    lastParameter = parameter;
    OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtDouble);
    value->setDouble(4.0);
    return value;
  }
  bool Set(const OdString& block, const OdString&, const OdResBuf* value, const OdGeMatrix3d&) override
  {
    lastBlock = block;
    return value != nullptr;
  }
  bool EvaluateFromGripPoint(const OdString& parameter, OdDbBlockGrip*) override
  {
    lastParameter = parameter;
    return true;
  }
};

// Answers by comparing addresses and never looks into the dimension. The handler is null until a
// test sets one, which gives the case of utilities without block parameters.
struct Constraints : CVyConstraintUtils
{
  Handler* handler = nullptr;
  const OdDbDimension* constrained = nullptr;
  int audits = 0;
  bool IsConstraintDimension(const OdDbObjectId&) override { return false; }
  bool IsDerivedConstraintDimension(const OdDbObjectId&) override { return false; }
  bool IsConstrainedDimension(const OdDbDimension* d) override { return d == constrained; }
  bool IsDynamicDimensionVisibleOnLoading(const OdDbDimension* d) override { return d == constrained; }
  void ConstraintAuditDatabase(OdDbDatabase*, OdDbAuditInfo*) override { ++audits; }
  CVyConstraintBlockParameterHandler* GetBlockParameterHandler() override { return handler; }
};

TEST_F(ExtensionHooksTest, ConstraintHooksAnswerThroughTheUtilitiesAndNeutrallyWithoutThem)
{
  // A made-up address, not an object. It works because the hooks are expected only to pass it on
  // and the test's utilities only to compare it; a hook that read from it would crash here.
  const auto* dimension = reinterpret_cast<const OdDbDimension*>(0x20);
  const OdGeMatrix3d identity;
  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtDouble);
  // Makes sure that no utilities are set, whatever ran before, so the answers below are the
  // neutral ones: false, or a null value.
  SetConstraintUtils(nullptr);
  EXPECT_FALSE(ext->IsConstraintsEnabled());
  EXPECT_FALSE(ext->IsConstrainedDimension(dimension));
  EXPECT_FALSE(ext->IsDynamicDimensionVisibleOnLoading(dimension));
  EXPECT_TRUE(ext->GetConstraintBlockParameter(L"B", L"d1", identity).isNull());
  EXPECT_FALSE(ext->SetConstraintBlockParameter(L"B", L"d1", value.get(), identity));
  EXPECT_FALSE(ext->EvaluateConstraintBlockParameterFromGripPoint(L"d1", nullptr));
  // This call and the next return nothing, so the check is that they come back without utilities
  // and, in the next, without a drawing target.
  ext->ConstraintAuditDatabase(nullptr, nullptr);
  ext->DrawDynamicConstraint(nullptr, dimension);

  Constraints utils;
  utils.constrained = dimension;
  SetConstraintUtils(&utils);
  EXPECT_TRUE(ext->IsConstraintsEnabled());
  EXPECT_TRUE(ext->IsConstrainedDimension(dimension));
  // Null is not the constrained dimension, so the answer is false even with the utilities in
  // place.
  EXPECT_FALSE(ext->IsConstrainedDimension(nullptr));
  EXPECT_TRUE(ext->IsDynamicDimensionVisibleOnLoading(dimension));
  ext->ConstraintAuditDatabase(nullptr, nullptr);
  EXPECT_EQ(utils.audits, 1);
  // No parameter handler: the block parameters are not answered.
  EXPECT_TRUE(ext->GetConstraintBlockParameter(L"B", L"d1", identity).isNull());
  // Utilities alone are not enough: without a handler the set is refused, although a value is
  // given.
  EXPECT_FALSE(ext->SetConstraintBlockParameter(L"B", L"d1", value.get(), identity));

  Handler handler;
  utils.handler = &handler;
  OdResBufPtr got = ext->GetConstraintBlockParameter(L"B", L"d1", identity);
  ASSERT_FALSE(got.isNull());
  // The 4.0 is the handler's own, which shows that the value comes from it and not from the
  // extension.
  EXPECT_EQ(got->getDouble(), 4.0);
  EXPECT_EQ(handler.lastParameter, OdString(L"d1"));
  // A new block name is used, so the recorded C cannot be left over from the call before. The true
  // comes from the handler having received a value.
  EXPECT_TRUE(ext->SetConstraintBlockParameter(L"C", L"d2", value.get(), identity));
  EXPECT_EQ(handler.lastBlock, OdString(L"C"));
  EXPECT_TRUE(ext->EvaluateConstraintBlockParameterFromGripPoint(L"d3", nullptr));
  EXPECT_EQ(handler.lastParameter, OdString(L"d3"));
  // The utilities live on this test's stack, so the global pointer is cleared before they go.
  SetConstraintUtils(nullptr);
}
} // namespace
