// A comparison run on in-memory drawings with a synchronous host, through the facade as the
// compare module drives it: identical drawings pair fully, a line held twice against once leaves
// one unpaired, a raster image leaves no node and is named as not comparable, a single point of
// difference gets a visible box; a reference that does not read fails with its path, an abort
// during matching keeps the drawings, and an error that is not the SDK's fails the run.
#include <stdexcept>

#include <QString>

#include <gtest/gtest.h>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbBlockReference.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbPolyline.h"
#include "DbRasterImage.h"
#include "RxDynamicLinker.h"
#include "Drawcomparecore/Model/DrawcompareContour.h"
#include "comparetestsupport.h"
#include "Drawcomparecore/Model/DrawcompareObject.h"
#include "Drawcomparecore/Threading/DrawcompareMTProcess.h"

namespace noru::test::drawcompare
{
namespace
{
using Drawcompare::GeData;
using Drawcompare::Object;

const wchar_t* const kReference = L"/drawings/reference.dxf";

struct Count
{
  int nodes = 0, primitives = 0, unpaired = 0, results = 0;
};
Count count(const std::list<Object*>& roots)
{
  Count c;
  for (Object* root : roots)
    Object::Interate(root, [&c](Object* node) {
      ++c.nodes;
      c.results += static_cast<int>(node->GetDbData().size());
      for (GeData* g : node->GetGeData()) {
        ++c.primitives;
        c.unpaired += g->GetPair() ? 0 : 1;
      }
    });
  return c;
}

class Pipeline : public EngineTest
{
protected:
  void SetUp() override
  {
    EngineTest::SetUp();
    engine()->rxInit();
    m_current = newDrawing();
    m_reference = newDrawing();
    host.files[kReference] = m_reference;
  }
  void TearDown() override
  {
    EngineTest::TearDown();
    engine()->rxUninit();
  }
  // Some of each kind the vectorizer keeps as exact curves, and lines.
  void drawSome(OdDbDatabase* db, int lines)
  {
    for (int i = 0; i < lines; ++i)
      addLine(db, OdGePoint3d(i, 0, 0), OdGePoint3d(i, 10 + i, 0));
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(OdGePoint3d(50, 50, 0));
    circle->setRadius(5);
    ms->appendOdDbEntity(circle);
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter(OdGePoint3d(-20, 0, 0));
    arc->setRadius(3);
    arc->setStartAngle(0.3);
    arc->setEndAngle(2.0);
    ms->appendOdDbEntity(arc);
  }
  CDrawcompareOptions request()
  {
    CDrawcompareOptions options;
    options.database = m_current.get();
    options.referenceFile = CDrawcompareFileResolver(OdString(kReference));
    options.callbacks.push_back([this](CDrawcompareOptions::Result r) { results.push_back(r); });
    return options;
  }
  // A run as the module starts it; answers what RunComparison answered.
  bool run(const CDrawcompareOptions& options) { return engine()->RunComparison(options); }

  OdDbDatabasePtr m_current, m_reference;
  std::vector<CDrawcompareOptions::Result> results;
};

TEST_F(Pipeline, TwoIdenticalDrawingsPairFullyWithNoDifferenceExtents)
{
  drawSome(m_current.get(), 120);
  drawSome(m_reference.get(), 120);
  EXPECT_FALSE(run(request())) << "the host carried the run out";
  ASSERT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Succeeded});
  const Count current = count(cache()->currentObjects), reference = count(cache()->referenceObjects);
  EXPECT_EQ(current.nodes, 122);
  EXPECT_EQ(current.primitives, reference.primitives);
  EXPECT_GE(current.primitives, 122);
  EXPECT_EQ(current.unpaired, 0);
  EXPECT_EQ(reference.unpaired, 0);
  EXPECT_FALSE(Drawcompare::SiBase::IsValid(cache()->differenceExtents));
  std::map<OdRxClass*, std::pair<unsigned, unsigned>> statistics;
  engine()->GetStatistics(statistics);
  EXPECT_TRUE(statistics.empty());
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(cache()->traitsDatabase.isNull());

  // The same request again, with the result still valid, computes nothing.
  results.clear();
  EXPECT_TRUE(run(request()));
  EXPECT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Succeeded});
  EXPECT_EQ(host.reads, 1);
}

TEST_F(Pipeline, ALineHeldTwiceAgainstOnceLeavesOneUnpaired)
{
  drawSome(m_current.get(), 3);
  drawSome(m_reference.get(), 3);
  addLine(m_reference.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 10, 0));
  run(request());
  ASSERT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Succeeded});
  EXPECT_EQ(count(cache()->currentObjects).unpaired, 0);
  EXPECT_EQ(count(cache()->referenceObjects).unpaired, 1);
  EXPECT_EQ(engine()->GetCloudCount(), 1u);
  const OdGeExtents3d& difference = cache()->differenceExtents;
  ASSERT_TRUE(Drawcompare::SiBase::IsValid(difference));
  EXPECT_EQ(difference.minPoint(), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(difference.maxPoint(), OdGePoint3d(0, 10, 0));
  std::map<OdRxClass*, std::pair<unsigned, unsigned>> statistics;
  engine()->GetStatistics(statistics);
  ASSERT_EQ(statistics.size(), 1u);
  EXPECT_EQ(statistics.begin()->first, OdDbLine::desc());
  EXPECT_EQ(statistics.begin()->second, (std::pair<unsigned, unsigned>{0, 1}));
}

// A polyline of three segments whose last vertex moved: one segment differs on each side.
TEST_F(Pipeline, OneChangedSegmentGivesResultsByTheReportingLevel)
{
  auto polyline = [](OdDbDatabase* db, double lastY) {
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    p->addVertexAt(0, OdGePoint2d(0, 0));
    p->addVertexAt(1, OdGePoint2d(10, 0));
    p->addVertexAt(2, OdGePoint2d(10, 10));
    p->addVertexAt(3, OdGePoint2d(0, lastY));
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(p);
  };
  polyline(m_current.get(), 10);
  polyline(m_reference.get(), 12);
  addLine(m_current.get(), OdGePoint3d(50, 0, 0), OdGePoint3d(60, 0, 0));
  addLine(m_reference.get(), OdGePoint3d(50, 0, 0), OdGePoint3d(60, 0, 0));
  // Expected result entities per side at levels 0, 1, 2 (written from the rules).
  const int expected[3] = {3, 3, 1};
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    CDrawcompareOptions options = request();
    options.explosion = level;
    results.clear();
    run(options);
    ASSERT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Succeeded});
    EXPECT_EQ(count(cache()->currentObjects).results, expected[level]);
    EXPECT_EQ(count(cache()->referenceObjects).results, expected[level]);
    std::map<OdRxClass*, std::pair<unsigned, unsigned>> statistics;
    engine()->GetStatistics(statistics);
    ASSERT_EQ(statistics.size(), 1u);
    EXPECT_EQ(statistics.begin()->first, OdDbPolyline::desc());
    EXPECT_EQ(statistics.begin()->second, (std::pair<unsigned, unsigned>{1, 1}));
  }
  EXPECT_EQ(host.reads, 1) << "a change of level keeps the drawings and the matching";
}

TEST_F(Pipeline, CloudsGrowByTheMarginMergeWhenTheyOverlapAndComeInNavigationOrder)
{
  addLine(m_current.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(5, 5, 0));
  addLine(m_reference.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(5, 5, 0));
  // Margin 25 on differences of 1000 by 1000: each box grows by 25 * sqrt(2e6) / 2000 = 17.68.
  addLine(m_reference.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(1000, 1000, 0));
  CDrawcompareOptions options = request();
  options.cloudMargin = 25;
  run(options);
  ASSERT_EQ(engine()->GetCloudCount(), 1u);
  OdGeExtents3d box;
  ASSERT_TRUE(engine()->GetCloudExtents(0, box));
  EXPECT_NEAR(box.minPoint().x, -17.68, 0.005);
  EXPECT_NEAR(box.maxPoint().y, 1017.68, 0.005);
  OdGeExtents3d untouched(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 5, 6));
  EXPECT_FALSE(engine()->GetCloudExtents(1, untouched));
  EXPECT_EQ(untouched.minPoint(), OdGePoint3d(1, 2, 3));

  // Two apart stay two, left one first; a third that overlaps the right one joins it.
  m_reference = newDrawing();
  host.files[kReference] = m_reference;
  addLine(m_reference.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(5, 5, 0));
  addLine(m_reference.get(), OdGePoint3d(500, 0, 0), OdGePoint3d(510, 10, 0));
  addLine(m_reference.get(), OdGePoint3d(100, 0, 0), OdGePoint3d(110, 10, 0));
  addLine(m_reference.get(), OdGePoint3d(505, 5, 0), OdGePoint3d(520, 20, 0));
  options = request();
  options.reload = true;
  options.cloudMargin = 0;
  run(options);
  ASSERT_EQ(engine()->GetCloudCount(), 2u);
  OdGeExtents3d left, right;
  engine()->GetCloudExtents(0, left);
  engine()->GetCloudExtents(1, right);
  EXPECT_EQ(left.minPoint(), OdGePoint3d(100, 0, 0));
  EXPECT_EQ(right.minPoint(), OdGePoint3d(500, 0, 0));
  EXPECT_EQ(right.maxPoint(), OdGePoint3d(520, 20, 0));
  // A rectangle cloud's outline: four vertices from the lower left, up first.
  OdDbPolylinePtr outline = OdDbPolyline::cast(cache()->clouds.front()->CreateCurve().get());
  ASSERT_FALSE(outline.isNull());
  ASSERT_EQ(outline->numVerts(), 4u);
  OdGePoint2d first, second;
  outline->getPointAt(0, first);
  outline->getPointAt(1, second);
  EXPECT_EQ(first, OdGePoint2d(100, 0));
  EXPECT_EQ(second, OdGePoint2d(100, 10));
  EXPECT_TRUE(outline->isClosed());

  // As polygons the two overlapping boxes become one outline of their union.
  options.reload = false;
  options.polygonClouds = true;
  run(options);
  ASSERT_EQ(engine()->GetCloudCount(), 2u);
  OdDbPolylinePtr union_ = OdDbPolyline::cast(cache()->clouds.back()->CreateCurve().get());
  ASSERT_FALSE(union_.isNull());
  EXPECT_EQ(union_->numVerts(), 8u) << "two overlapping squares: an outline of eight corners";
}

// What model space of a drawing holds: "TYPE layer" per entity, blocks by their name.
std::vector<std::string> modelSpaceOf(OdDbDatabase* db)
{
  std::vector<std::string> found;
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    std::string kind = OdDbBlockReference::cast(e.get()).isNull() ? "curve" : "insert";
    found.push_back(kind + " " + QString::fromWCharArray(e->layer().c_str()).toStdString());
  }
  return found;
}

TEST_F(Pipeline, OneChangedLineGivesAPreviewAndAResultDrawingWithItsLayersAndCloud)
{
  addLine(m_current.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  addLine(m_reference.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  // The changed line turned about its start: the two boxes overlap, one cloud.
  addLine(m_current.get(), OdGePoint3d(0, 5, 0), OdGePoint3d(10, 5, 0));
  addLine(m_reference.get(), OdGePoint3d(0, 5, 0), OdGePoint3d(10, 6, 0));
  CDrawcompareOptions options = request();
  run(options);
  ASSERT_FALSE(cache()->previewDatabase.isNull());
  EXPECT_TRUE(cache()->previewActive);
  // The preview: the two changed lines in their sides' colours and one cloud.
  OdDbBlockTableRecordPtr ms = cache()->previewDatabase->getModelSpaceId().safeOpenObject();
  std::vector<OdUInt32> colours;
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    const OdCmEntityColor c = it->entity()->color();
    colours.push_back(CDrawcompareOptions::Rgb(c.red(), c.green(), c.blue()));
  }
  EXPECT_EQ(colours,
            (std::vector<OdUInt32>{options.currentColor, options.referenceColor, options.cloudColor}));

  // The same request with an export path redoes only classification and export.
  options.exportFileName = OdString(L"/tmp/result.dxf");
  results.clear();
  run(options);
  ASSERT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Succeeded});
  ASSERT_FALSE(host.exported.isNull());
  EXPECT_EQ(
    modelSpaceOf(host.exported.get()),
    (std::vector<std::string>{"insert No difference", "insert Current", "insert Reference", "curve Clouds"}));
  OdDbLayerTablePtr layers = host.exported->getLayerTableId().safeOpenObject();
  for (const wchar_t* name : {L"No difference", L"Current", L"Reference", L"Clouds"})
    EXPECT_TRUE(layers->has(OdString(name))) << QString::fromWCharArray(name).toStdString();
  // Each block holds its side's changed line; the second side's name says which side it is.
  EXPECT_EQ(count(cache()->currentObjects).results, 2)
    << "the export pass takes every line of the current drawing";

  // A failed save says so and keeps the comparison.
  host.exportSucceeds = false;
  host.messages.clear();
  results.clear();
  run(options);
  EXPECT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Failed});
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].first, std::wstring(L"Failed to export comparison results."));
  EXPECT_TRUE(cache()->comparisonValid && cache()->resultValid && cache()->cloudValid);
  EXPECT_FALSE(cache()->previewValid);
}

TEST_F(Pipeline, ShowingAHiddenComparisonAgainBuildsItsPreview)
{
  addLine(m_current.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  addLine(m_reference.get(), OdGePoint3d(0, 1, 0), OdGePoint3d(10, 1, 0));
  CDrawcompareOptions options = request();
  options.hidden = true;
  options.exportFileName = OdString(L"/tmp/result.dxf");
  run(options);
  EXPECT_TRUE(cache()->previewDatabase.isNull());
  options.hidden = false;
  options.exportFileName = OdString();
  EXPECT_FALSE(run(options)) << "the preview is still to be built";
  EXPECT_FALSE(cache()->previewDatabase.isNull());
  EXPECT_TRUE(cache()->previewActive);
}

TEST_F(Pipeline, ARasterImageLeavesNoNodeAndIsNamedAsNotComparable)
{
  drawSome(m_current.get(), 2);
  drawSome(m_reference.get(), 2);
  OdDbRasterImagePtr image = OdDbRasterImage::createObject();
  image->setOrientation(OdGePoint3d(100, 100, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0));
  image->setImageSize(OdGeVector2d(10, 10));
  OdDbBlockTableRecordPtr ms = m_reference->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId imageId = ms->appendOdDbEntity(image);
  run(request());
  ASSERT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Succeeded});
  EXPECT_EQ(count(cache()->referenceObjects).nodes, 4);
  for (Object* root : cache()->referenceObjects)
    EXPECT_NE(root->GetId(), imageId);
  EXPECT_EQ(count(cache()->referenceObjects).unpaired, 0) << "the image adds no difference";
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].second, 0);
  EXPECT_NE(host.messages[0].first.find(L"Raster Image"), std::wstring::npos);
  EXPECT_NE(host.messages[0].first.find(L"cannot be compared"), std::wstring::npos);

  // A second run that changes only a colour reads nothing again and says nothing again.
  CDrawcompareOptions again = request();
  again.currentColor = 5;
  run(again);
  EXPECT_EQ(host.reads, 1);
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(Pipeline, ASinglePointOfDifferenceGetsAVisibleBox)
{
  addLine(m_current.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(30, 40, 0));
  addLine(m_reference.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(30, 40, 0));
  addLine(m_reference.get(), OdGePoint3d(3, 3, 0), OdGePoint3d(3, 3, 0));
  run(request());
  const OdGeExtents3d& difference = cache()->differenceExtents;
  // 0.2 of the diagonal of all geometry (50), in x and y only.
  EXPECT_NEAR(difference.minPoint().x, -7, 1e-9);
  EXPECT_NEAR(difference.maxPoint().y, 13, 1e-9);
  EXPECT_NEAR(difference.maxPoint().z, 0, 1e-9);
}

TEST_F(Pipeline, AReferenceThatDoesNotReadFailsWithItsPathAndKeepsNothing)
{
  drawSome(m_current.get(), 2);
  CDrawcompareOptions options = request();
  options.referenceFile = CDrawcompareFileResolver(OdString(L"/missing/plan.dxf"));
  run(options);
  EXPECT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Failed});
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].first, std::wstring(L"Failed to load /missing/plan.dxf drawing"));
  EXPECT_EQ(host.messages[0].second, 16);
  EXPECT_FALSE(cache()->databaseRead);
  EXPECT_TRUE(cache()->sourceDatabase.isNull());
}

TEST_F(Pipeline, AnAbortDuringMatchingKeepsTheDrawingsButNoComparison)
{
  drawSome(m_current.get(), 50);
  drawSome(m_reference.get(), 50);
  // The vectorization meters 104 entities; matching's index building meters the rest.
  host.abortAfterMeters = 110;
  run(request());
  EXPECT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Aborted});
  EXPECT_EQ(host.aborts, 1);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(cache()->databaseRead);
  EXPECT_FALSE(cache()->referenceDatabase.isNull());
  EXPECT_FALSE(cache()->comparisonValid);
  EXPECT_TRUE(cache()->currentObjects.empty());
}

// The progress a run with an export shows, stage by stage: loading and the clouds undetermined
// (100, 0), the stretches of vectorization, matching and classification exactly, the preview
// within (88, 100), the export's pictures within (0, 90) and its saving undetermined.
TEST_F(Pipeline, EachStageReportsItsProgressInterval)
{
  addLine(m_current.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  addLine(m_reference.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(10, 1, 0));
  CDrawcompareOptions options = request();
  options.exportFileName = OdString(L"/tmp/result.dxf");
  run(options);
  ASSERT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Succeeded});
  using Interval = std::pair<int, int>;
  const std::vector<Interval> stages = {{100, 0}, {0, 8},   {8, 16},  {16, 24},
                                        {24, 70}, {70, 79}, {79, 88}, {100, 0}};
  ASSERT_GT(host.intervals.size(), stages.size() + 2);
  EXPECT_EQ(std::vector<Interval>(host.intervals.begin(), host.intervals.begin() + stages.size()), stages);
  size_t i = stages.size();
  int previewSteps = 0;
  for (; i < host.intervals.size() && host.intervals[i].first >= 88; ++i, ++previewSteps) {
    EXPECT_LE(host.intervals[i].first, host.intervals[i].second);
    EXPECT_LE(host.intervals[i].second, 100);
  }
  EXPECT_GT(previewSteps, 0);
  EXPECT_EQ(host.intervals.back(), Interval(100, 0)) << "saving";
  int last = 0;
  for (; i + 1 < host.intervals.size(); ++i) {
    EXPECT_GE(host.intervals[i].first, last) << "the export's stretches follow each other";
    EXPECT_LE(host.intervals[i].second, 90);
    last = host.intervals[i].first;
  }
  EXPECT_GE(last, 75) << "the cloud picture comes last, from 75";
}

TEST_F(Pipeline, HiddenWithoutExportComputesNothing)
{
  drawSome(m_current.get(), 2);
  CDrawcompareOptions options = request();
  options.hidden = true;
  EXPECT_TRUE(run(options));
  EXPECT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Succeeded});
  EXPECT_EQ(host.reads, 0);
}

TEST_F(Pipeline, ACurrentDrawingTheHostCannotCopyFailsBeforeAnyRun)
{
  host.sourceReadable = false;
  EXPECT_TRUE(run(request()));
  EXPECT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Failed});
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].first, std::wstring(L"Failed to compare the current drawing."));
}

// A host whose reader throws what is not an SDK error: the run fails, nothing escapes.
class ThrowingHost : public RecordingHost
{
public:
  OdSmartPtr<OdDbDatabase> readFile(const OdString&) override { throw std::runtime_error("disk gone"); }
};

TEST_F(Pipeline, AnErrorThatIsNotTheSdksFailsTheRun)
{
  ThrowingHost throwing;
  engine()->setExternalImplementation(&throwing);
  drawSome(m_current.get(), 2);
  EXPECT_NO_THROW(run(request()));
  EXPECT_EQ(results, std::vector<CDrawcompareOptions::Result>{CDrawcompareOptions::Failed});
  ASSERT_EQ(throwing.messages.size(), 1u);
  EXPECT_EQ(throwing.messages[0].first, std::wstring(L"Failed to compare drawings"));
  engine()->setExternalImplementation(&host);
}

// Each start of the SDK makes its class objects anew. The classes left out of a comparison are
// those registered now: one kept from an earlier start may since stand at the address of a class
// a line derives from, and every line of both drawings was left out.
class UncomparableClasses : public DbTest
{};

TEST_F(UncomparableClasses, AreTheOnesRegisteredNowAfterTheSdkStartsAgain)
{
  const std::set<OdRxClass*> first = CDrawcompareProcessor::GetUncomparableEntitiesSet();
  EXPECT_EQ(first.count(OdDbRasterImage::desc()), 1u);
  TearDownTestSuite();
  SetUpTestSuite();
  const std::set<OdRxClass*> again = CDrawcompareProcessor::GetUncomparableEntitiesSet();
  EXPECT_EQ(again.size(), first.size());
  EXPECT_EQ(again.count(OdDbRasterImage::desc()), 1u);
  for (OdRxClass* cls = OdDbLine::desc(); cls; cls = cls->myParent())
    EXPECT_EQ(again.count(cls), 0u);
}
} // namespace
} // namespace noru::test::drawcompare
