// The automation helper's hatches: pattern names resolved into the drawing's settings (custom
// .pat files of the support folders on the first miss), loops kept and chained, appended outer
// first with islands after them, boundaries around internal points, temporary boundaries, and
// the density limit over the hatches of one call.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbHatch.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbText.h"
#include "Ge/GeCircArc2d.h"
#include "Ge/GeLineSeg2d.h"
#include "ResBuf.h"
#include "cvyevalwatchermanager.h"
#include "documents/cvydatabaseimpl.h"
#include "moduleservices/cvyvlapihelperimpl.h"
#include "support/documents/drawingtestsupport.h"

namespace
{
using noru::test::documents::DrawingTest;

// The helper with support folders of the test's own.
class FolderHelper : public CVyVLAPIHelperImpl
{
public:
  QStringList folders;

protected:
  // The returned folders are the whole search list, so a test decides exactly which pattern files
  // can be found.
  QStringList hatchSupportFolders() const override { return folders; }
};

// Gives a test a new drawing with its document, and model space held open for writing. The helper
// is a member, so its settings, loops and temporary ids carry over from one call to the next
// within a test, and several tests depend on that.
class VLAPIHatchTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    db = newDrawing();
    document = &openDocument(db.get());
    ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  }
  void TearDown() override
  {
    // Model space is let go before the database that owns it, and both before the base class takes
    // down its own state.
    ms.release();
    db.release();
    DrawingTest::TearDown();
  }
  OdDbObjectId append(OdDbEntity* entity)
  {
    entity->setDatabaseDefaults(db);
    return ms->appendOdDbEntity(entity);
  }
  OdDbObjectId circle(const OdGePoint3d& center, double radius)
  {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(center);
    c->setRadius(radius);
    return append(c);
  }
  OdDbObjectId line(const OdGePoint3d& from, const OdGePoint3d& to)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(from);
    l->setEndPoint(to);
    return append(l);
  }
  // The four sides of a square, each line drawn its own way round.
  OdArray<OdDbObjectId> square(double size, double gap = 0.0)
  {
    // Order is bottom, right, top, left. Right runs downwards and left upwards, so joining the
    // sides has to compare both ends of a curve and turn some round. A gap lifts the lower end of
    // the left side off the corner at (0, 0).
    return {line({0, 0, 0}, {size, 0, 0}), line({size, size, 0}, {size, 0, 0}),
            line({size, size, 0}, {0, size, 0}), line({0, gap, 0}, {0, size, 0})};
  }
  void setVar(const wchar_t* name, double value)
  {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtDouble);
    rb->setDouble(value);
    db->setSysVar(OdString(name), rb.get());
  }
  OdResBufPtr var(const wchar_t* name) { return db->getSysVar(OdString(name)); }
  std::vector<int> loopTypes(const OdDbHatch* hatch)
  {
    std::vector<int> types;
    for (int i = 0; i < hatch->numLoops(); ++i)
      types.push_back(hatch->loopTypeAt(i));
    return types;
  }
  std::vector<OdDbHatchPtr> hatchesInSpace()
  {
    // The hatches come back open for reading, so a caller that wants to change one has to upgrade
    // it first. Erased hatches are passed over by the iterator, which lets the tests count what is
    // left.
    std::vector<OdDbHatchPtr> hatches;
    for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
      if (OdDbHatchPtr h = OdDbHatch::cast(it->objectId().openObject()))
        hatches.push_back(h);
    return hatches;
  }
  bool said(const char* text) const
  {
    // A part of a line is enough to match. Lines pile up in the hub until a test clears them.
    for (const CVyString& line : hub.lines)
      if (line.toQString().contains(QString::fromUtf8(text)))
        return true;
    return false;
  }

  CVyDatabaseImplPtr db;
  noru::test::documents::FakeDocument* document = nullptr;
  OdDbBlockTableRecordPtr ms;
  CVyVLAPIHelperImpl helper;
};

// ---- Patterns and settings --------------------------------------------------------------------
TEST_F(VLAPIHatchTest, IsoNamesAreLookedUpWithTheLibrarysPrefixAndTakeTheListedLetterCase)
{
  // Neither spelling carries the ACAD_ prefix, and the lower-case one also differs in its letters,
  // yet both must end as the same listed name in the settings and in HPNAME.
  for (const QString name : {QStringLiteral("iso02w100"), QStringLiteral("ISO02W100")}) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(helper.setHatchPatternSettings(db.get(), name, 0.0, 2.0));
    EXPECT_EQ(helper.hatchSettings().patternName.toQString(), QStringLiteral("ACAD_ISO02W100"));
    EXPECT_EQ(helper.hatchSettings().patternType, 1);
    // Lines in the settings show that the pattern's definition was loaded and not just its name
    // accepted.
    EXPECT_FALSE(helper.hatchSettings().patternLines.empty());
    EXPECT_EQ(var(L"HPNAME")->getString(), OdString(L"ACAD_ISO02W100"));
    EXPECT_DOUBLE_EQ(var(L"HPSCALE")->getDouble(), 2.0);
  }
  // A predefined name in another case takes the list's.
  ASSERT_TRUE(helper.setHatchPatternSettings(db.get(), QStringLiteral("ansi31"), 0.0, 1.0));
  EXPECT_EQ(var(L"HPNAME")->getString(), OdString(L"ANSI31"));
}

TEST_F(VLAPIHatchTest, AnglesAndScalesTheDrawingRefusesStayInTheSettingsOnly)
{
  struct Case
  {
    double angle, scale;
    double settingsAngle, hpang, hpscale;
  };
  const double pi = 3.141592653589793;
  // The cases run in order on one drawing, so a refused value shows what the case before left.
  // -pi/2 plus a full turn is 3*pi/2; 7.0 exceeds 2*pi (about 6.28), so HPANG still holds that
  // 3*pi/2. The scale 0.0 is accepted by the second case, and is therefore what HPSCALE still
  // reads after -2.0 is refused in the third.
  const Case cases[] = {
    {-pi / 2, 3.0, 3 * pi / 2, 3 * pi / 2, 3.0}, // a negative angle comes round once
    {7.0, 0.0, 7.0, 3 * pi / 2, 0.0},            // beyond a full turn: HPANG keeps its value
    {1.0, -2.0, 1.0, 1.0, 0.0},                  // a negative scale: HPSCALE keeps its value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ASSERT_TRUE(helper.setHatchPatternSettings(db.get(), QStringLiteral("ANSI31"), c.angle, c.scale));
    EXPECT_NEAR(helper.hatchSettings().patternAngle, c.settingsAngle, 1e-12);
    EXPECT_DOUBLE_EQ(helper.hatchSettings().patternScale, c.scale);
    EXPECT_NEAR(var(L"HPANG")->getDouble(), c.hpang, 1e-12);
    EXPECT_DOUBLE_EQ(var(L"HPSCALE")->getDouble(), c.hpscale);
  }
}

TEST_F(VLAPIHatchTest, AnUnknownPatternChangesNoVariableAndFailsTheCall)
{
  const OdString before = var(L"HPNAME")->getString();
  EXPECT_FALSE(helper.setHatchPatternSettings(db.get(), QStringLiteral("NOSUCHPATTERN"), 1.0, 5.0));
  EXPECT_EQ(var(L"HPNAME")->getString(), before);
  // The call asked for 5.0, so the old 1.0 shows that the scale is not written when the name
  // cannot be resolved.
  EXPECT_DOUBLE_EQ(var(L"HPSCALE")->getDouble(), 1.0);

  // Set to the opposite of the expected result, so the check proves that the call wrote the flag.
  // Other tests here do the same.
  bool created = true;
  OdDbHatchPtr hatch = helper.CreateHatchByEntities(document, ms, {circle({0, 0, 0}, 1)}, false,
                                                    QStringLiteral("NOSUCHPATTERN"), 0.0, 1.0, &created);
  EXPECT_FALSE(created);
  // A failed call still returns a hatch object, so callers have to look at created and not at the
  // pointer.
  ASSERT_FALSE(hatch.isNull());
  EXPECT_TRUE(hatchesInSpace().empty());
}

TEST_F(VLAPIHatchTest, APatternOnlyInASupportFolderFileResolvesAtTheFirstRequest)
{
  QTemporaryDir support;
  // ASSERT_TRUE returns from the function it stands in, so it needs a void lambda and on failure
  // leaves just the lambda, not the test.
  auto writeFile = [&](const QString& name, const QByteArray& text) {
    QFile f(support.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    // The host's file lookup is told the full path under the bare file name.
    hub.files[name.toStdWString()] = CVyString(support.filePath(name));
  };
  // The file's name is not the pattern's: only reading the folder finds it.
  writeFile(QStringLiteral("mine.pat"),
            "*STARS, my stars\n0, 0,0, 0,0.5, 0.25,-0.25\n*ACAD_WAVES\n45, 0,0, 0,1\n");
  // The library's own pattern files are never read as custom ones.
  writeFile(QStringLiteral("acad.pat"), "*NOTCUSTOM\n0, 0,0, 0,1\n");
  FolderHelper custom;
  custom.folders = QStringList{support.path() + QStringLiteral("/")};

  bool created = false;
  OdDbHatchPtr hatch = custom.CreateHatchByEntities(document, ms, {circle({0, 0, 0}, 2)}, false,
                                                    QStringLiteral("stars"), 0.0, 1.0, &created);
  ASSERT_TRUE(created);
  // Type 2 marks a pattern from a support folder; the library's own patterns gave type 1 above.
  EXPECT_EQ(custom.hatchSettings().patternType, 2);
  EXPECT_EQ(hatch->patternType(), OdDbHatch::kCustomDefined);
  // Asked for as "stars" but filed as "STARS", so the comparison ignores letter case.
  EXPECT_EQ(hatch->patternName().iCompare(L"STARS"), 0);
  EXPECT_EQ(var(L"HPNAME")->getString().iCompare(L"stars"), 0);

  // The folder was already read for the hatch above. Listing the patterns now must not enter STARS
  // a second time, which the count at the end checks.
  const QStringList names = custom.LoadCustomHatchPatterns(OdDb::kMetric);
  EXPECT_TRUE(names.contains(QStringLiteral("STARS"))) << names.join(',').toStdString();
  // Filed as ACAD_WAVES: the list shows the name without the prefix.
  EXPECT_TRUE(names.contains(QStringLiteral("WAVES"))) << names.join(',').toStdString();
  EXPECT_FALSE(names.contains(QStringLiteral("NOTCUSTOM")));
  EXPECT_EQ(names.count(QStringLiteral("STARS")), 1);
}

TEST_F(VLAPIHatchTest, SolidFillIsAGradientOrTheSolidName)
{
  // The object type decides first: a gradient counts as solid whatever its pattern name. For an
  // ordinary hatch the whole name has to match, in any letter case.
  EXPECT_TRUE(CVyVLAPIHelperImpl::isSolidFill(OdDbHatch::kGradientObject, CVyString(L"ANSI31")));
  EXPECT_TRUE(CVyVLAPIHelperImpl::isSolidFill(OdDbHatch::kHatchObject, CVyString(L"sOlId")));
  EXPECT_FALSE(CVyVLAPIHelperImpl::isSolidFill(OdDbHatch::kHatchObject, CVyString(L"SOLIDS")));
}

// ---- Loops ------------------------------------------------------------------------------------
TEST_F(VLAPIHatchTest, FourLinesChainIntoOneLoop)
{
  const OdArray<OdDbObjectId> sides = square(4.0);
  // Each side goes in as a loop of its own, so the helper has to join loops and not just the
  // curves inside one.
  std::vector<VLAPI_HatchLoop> given;
  for (const OdDbObjectId& id : sides) {
    VLAPI_HatchLoop loop;
    loop.objectIds.push_back(id);
    loop.loopType = 1;
    given.push_back(loop);
  }
  for (const bool solid : {false, true}) {
    const std::vector<VLAPI_HatchLoop> kept = helper.createValidLoops(given, solid);
    ASSERT_EQ(kept.size(), 1u);
    // The sides went in with type 1; the joined loop does not take that over and comes out as 0.
    EXPECT_EQ(kept[0].loopType, 0);
    EXPECT_EQ(kept[0].objectIds.size(), 4u);
  }
  // With a gap the solid fill cannot close the chain; an outline need not be closed.
  std::vector<VLAPI_HatchLoop> gapped;
  // The left side starts at (0, 1e-6) and the bottom at (0, 0). The solid case below shows that
  // even so small a distance counts as open.
  for (const OdDbObjectId& id : square(4.0, 1e-6)) {
    VLAPI_HatchLoop loop;
    loop.objectIds.push_back(id);
    gapped.push_back(loop);
  }
  EXPECT_TRUE(helper.createValidLoops(gapped, true).empty());
  EXPECT_EQ(helper.createValidLoops(gapped, false).size(), 1u);

  bool created = false;
  OdDbHatchPtr hatch =
    helper.CreateHatchByEntities(document, ms, sides, false, QStringLiteral("ANSI31"), 0.0, 1.0, &created);
  ASSERT_TRUE(created);
  // The joined loop had type 0 from createValidLoops(); as the outermost loop of a hatch it is
  // filed as external, 1.
  EXPECT_EQ(loopTypes(hatch), std::vector<int>({1}));
  EXPECT_TRUE(hatch->isWriteEnabled() || hatch->objectId().isValid());
  // The loop has to follow all four sides and not just the curve the chain began with.
  OdDbObjectIdArray followed;
  hatch->getAssocObjIdsAt(0, followed);
  EXPECT_EQ(followed.size(), 4u);
  // The loops are used up by the call, so the next one on this helper does not append them again.
  EXPECT_TRUE(helper.hatchLoops().empty());
}

TEST_F(VLAPIHatchTest, LoopsAloneAreKeptOnlyWhenTheyCanBoundAHatch)
{
  const OdDbObjectId lone = line({0, 0, 0}, {5, 0, 0});
  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setRadius(2.0);
  arc->setStartAngle(0.0);
  // Three radians is short of a full turn, so the arc's ends do not meet.
  arc->setEndAngle(3.0);
  const OdDbObjectId openArc = append(arc);
  struct Case
  {
    const char* what;
    OdArray<OdDbObjectId> ids;
    bool solid;
    size_t kept;
  };
  // The same kind of open chain, two lines from (0, 0) over (5, 0), is kept as an outline and
  // dropped for a solid fill. A lone arc is kept although it is open, while a lone straight line
  // encloses nothing and is not.
  const Case cases[] = {
    {"a single line", {lone}, false, 0},
    {"two lines meeting at one end", {lone, line({5, 0, 0}, {5, 5, 0})}, false, 1},
    {"two lines meeting at one end, solid", {lone, line({5, 0, 0}, {5, 6, 0})}, true, 0},
    {"an open arc alone", {openArc}, false, 1},
    {"a circle", {circle({0, 0, 0}, 1)}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VLAPI_HatchLoop loop;
    loop.objectIds = c.ids;
    EXPECT_EQ(helper.createValidLoops({loop}, c.solid).size(), c.kept);
  }
  // Edges alone: a closed or chained list is kept, one open edge is not.
  OdGeLineSeg2d a({0, 0}, {1, 0}), b({1, 1}, {1, 0}), far({5, 5}, {6, 6});
  // Both edges end at (1, 0), so they join end to end against their directions. Their free ends
  // (0, 0) and (1, 1) do not meet, and the list is still valid.
  EXPECT_TRUE(CVyVLAPIHelperImpl::validLoopOnItsOwn({&a, &b}));
  EXPECT_FALSE(CVyVLAPIHelperImpl::validLoopOnItsOwn({&a}));
  // Two edges without a common end are as invalid as one alone, and an empty list is invalid too.
  EXPECT_FALSE(CVyVLAPIHelperImpl::validLoopOnItsOwn({&a, &far}));
  EXPECT_FALSE(CVyVLAPIHelperImpl::validLoopOnItsOwn({}));
}

TEST_F(VLAPIHatchTest, ThreeNestedCirclesAppendAsExternalInnermostThenOutermost)
{
  const OdDbObjectId outer = circle({0, 0, 0}, 3), middle = circle({0, 0, 0}, 2),
                     inner = circle({0, 0, 0}, 1);
  // The order in which the circles are given must not matter: nesting alone decides the result.
  const std::vector<OdArray<OdDbObjectId>> orders = {
    {outer, middle, inner}, {inner, middle, outer}, {middle, inner, outer}, {middle, outer, inner}};
  for (const OdArray<OdDbObjectId>& order : orders) {
    bool created = false;
    OdDbHatchPtr hatch =
      helper.CreateHatchByEntities(document, ms, order, false, QStringLiteral("ANSI31"), 0.0, 1.0, &created);
    ASSERT_TRUE(created);
    // The circle of radius 3 is external (1), the one of radius 1 follows with 0, and the one of
    // radius 2 comes last as outermost island (16).
    EXPECT_EQ(loopTypes(hatch), std::vector<int>({1, 0, 16}));
    std::vector<OdDbObjectId> sources;
    for (int i = 0; i < hatch->numLoops(); ++i) {
      OdDbObjectIdArray ids;
      hatch->getAssocObjIdsAt(i, ids);
      // Guards the ids[0] below, and shows that no circle was joined to another loop.
      ASSERT_EQ(ids.size(), 1u);
      sources.push_back(ids[0]);
    }
    EXPECT_EQ(sources, std::vector<OdDbObjectId>({outer, inner, middle}));
  }
}

TEST_F(VLAPIHatchTest, OpenCurvesThatMakeNoLoopFailWithoutAMessage)
{
  // Three sides of a square: the solid fill of a new hatch needs its ends to meet.
  const OdArray<OdDbObjectId> sides = {line({0, 0, 0}, {4, 0, 0}), line({4, 0, 0}, {4, 4, 0}),
                                       line({4, 4, 0}, {0, 4, 0})};
  // Drops earlier messages, so the check at the end sees only what this call says.
  hub.lines.clear();
  bool created = true;
  helper.CreateHatchByEntities(document, ms, sides, false, QStringLiteral("ANSI31"), 0.0, 1.0, &created);
  EXPECT_FALSE(created);
  EXPECT_TRUE(hatchesInSpace().empty());
  // The call fails silently, so created is the caller's only sign of it.
  EXPECT_TRUE(hub.lines.empty());
}

// ---- Internal points --------------------------------------------------------------------------
TEST_F(VLAPIHatchTest, InternalPointsTraceBoundariesOnceEach)
{
  // The small circle's centre is about 2.55 from the origin, so it reaches from 2.25 to 2.85 and
  // lies wholly between the radii 1 and 3.
  circle({0, 0, 0}, 3);
  circle({0, 0, 0}, 1);
  circle({1.8, 1.8, 0}, 0.3); // an island of the outer ring
  bool created = false;
  // (2, 0) and (-2, 0) both lie in the ring, so the second traces the same record and is reported
  // as a duplicate. (50, 50) lies in nothing. The call still succeeds, because one point gave a
  // boundary.
  OdDbHatchPtr hatch = helper.CreateHatchByInternalPoints(
    document, ms, {{2, 0, 0}, {-2, 0, 0}, {50, 50, 0}}, false, QStringLiteral("ANSI31"), 0.0, 1.0, &created);
  ASSERT_TRUE(created);
  EXPECT_TRUE(said("Analyzing boundaries..."));
  EXPECT_TRUE(said("Boundary duplicates an existing boundary"));
  EXPECT_TRUE(said("No valid boundary was found"));
  // The first point's record: the ring and its two islands, keys 0 to 2.
  ASSERT_EQ(helper.boundaryData().size(), 3u);
  EXPECT_EQ(helper.boundaryData().begin()->first, 0);
  EXPECT_EQ(helper.boundaryData().rbegin()->first, 2);
  ASSERT_EQ(hatch->numLoops(), 3);
  for (int type : loopTypes(hatch))
    EXPECT_EQ(type & 6, 6) << type; // derived polylines
  // The ring is appended first and is the external loop; its islands follow.
  EXPECT_EQ(loopTypes(hatch)[0] & 1, 1);
  EXPECT_GE(hatch->numSeedPoints(), 1);
  // The seed is the first point, the one whose boundary was kept.
  EXPECT_NEAR(hatch->getSeedPointAt(0).x, 2.0, 1e-9);
}

TEST_F(VLAPIHatchTest, NoPointGivesNoHatchAndNoMessage)
{
  bool created = true;
  helper.CreateHatchByInternalPoints(document, ms, {}, false, QStringLiteral("ANSI31"), 0.0, 1.0, &created);
  EXPECT_FALSE(created);
  // Not even the "Analyzing boundaries..." line appears: an empty list ends the call before
  // tracing starts.
  EXPECT_TRUE(hub.lines.empty());
}

TEST_F(VLAPIHatchTest, ARecordBecomesOneDerivedLoopAKeyAndACopyPerLoop)
{
  const OdDbObjectId ring = circle({0, 0, 0}, 5);
  OdDbTextPtr label = OdDbText::createObject();
  label->setPosition(OdGePoint3d(-1, -0.25, 0));
  label->setHeight(0.5);
  label->setTextString(L"A1");
  const OdDbObjectId text = append(label);
  CVyBoundaryData record;
  // The first loop has just two vertices. A bulge is the tangent of a quarter of the arc's angle,
  // so 1 is a half circle, and the two arcs make the whole ring of radius 5. The second loop is a
  // plain square round the text.
  record.vertices = {{{-5, 0}, {5, 0}}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
  record.bulges = {{1, 1}, {0, 0, 0, 0}};
  record.sourceIds = {{ring}, {text}};
  record.auxiliaryIds = {{}, {}};
  record.isPolyline = {true, true};
  record.edges = {{}, {}};
  record.isTextBox = {false, true};
  std::map<int, CVyBoundaryData> boundaries;
  boundaries[0] = record; // a key already taken is passed over
  std::vector<VLAPI_HatchLoop> loops;
  helper.createPolylines(document, OdGePoint2d(3, 0), record, boundaries, loops);
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_EQ(loops[0].loopType, 6);
  // 14 is the 6 of a derived polyline plus 8 for a text box.
  EXPECT_EQ(loops[1].loopType, 14);
  EXPECT_EQ(loops[0].boundaryKey, 1);
  EXPECT_EQ(loops[1].boundaryKey, 2);
  // The entry put in beforehand under key 0, plus one for each loop under 1 and 2.
  EXPECT_EQ(boundaries.size(), 3u);
  // The island gets the same seed point as the ring, although (3, 0) lies outside the island
  // itself.
  EXPECT_TRUE(loops[1].seedPoint.isEqualTo(OdGePoint2d(3, 0)));
  ASSERT_FALSE(loops[0].entity.isNull());

  // Appended: the ring as its polyline, the text as a box of its own, not its traced outline.
  OdDbHatchPtr hatch = OdDbHatch::createObject();
  hatch->setDatabaseDefaults(db);
  ms->appendOdDbEntity(hatch);
  EXPECT_EQ(helper.AppendLoops(ms, document, hatch, loops), 0);
  // The library draws the text's box as a polyline loop (bit 2) of its own.
  const std::vector<int> types = loopTypes(hatch);
  ASSERT_EQ(types.size(), 2u);
  // The 6 from createPolylines() with the external bit, 1, added on appending.
  EXPECT_EQ(types[0], 7);
  // Bit 2 is masked out because the library sets it. What remains is 24 = 16 + 8, an outermost
  // island that is a text box.
  EXPECT_EQ(types[1] & ~2, 24);
  // Both loops carry the seed (3, 0), and the hatch must hold it once.
  EXPECT_EQ(hatch->numSeedPoints(), 1);

  // No loops: the hatch goes.
  EXPECT_EQ(helper.AppendLoops(ms, document, hatch, {}), 5);
  // The hatch already had two loops from the call before. An empty list still erases it, so the
  // caller must not go on using it after this result.
  EXPECT_TRUE(hatch->isErased());
}

TEST_F(VLAPIHatchTest, CurveExtentsTakeWholeSegmentsWhicheverWayTheyRun)
{
  const OdGeExtents2d empty = CVyVLAPIHelperImpl::calculateExtents(OdArray<OdGeCurve2d*>());
  // The empty box is inside out, so the first point added replaces both of its corners.
  EXPECT_EQ(empty.minPoint(), OdGePoint2d(1e20, 1e20));
  EXPECT_EQ(empty.maxPoint(), OdGePoint2d(-1e20, -1e20));
  // Runs from right to left and downwards, so the start point cannot simply be taken as the
  // minimum.
  OdGeLineSeg2d back({5, 3}, {-1, 1});
  OdGeCircArc2d arc({10, 0}, 1.0);
  // The line covers x from -1 to 5 and y from 1 to 3, the full circle x from 9 to 11 and y from -1
  // to 1. Together that is (-1, -1) to (11, 3).
  const OdGeExtents2d box = CVyVLAPIHelperImpl::calculateExtents(OdArray<OdGeCurve2d*>{&back, &arc});
  EXPECT_TRUE(box.minPoint().isEqualTo(OdGePoint2d(-1, -1)));
  EXPECT_TRUE(box.maxPoint().isEqualTo(OdGePoint2d(11, 3)));
  const OdGeExtents2d bulged =
    CVyVLAPIHelperImpl::calculateExtents(OdArray<OdGePoint2d>{{0, 0}, {2, 0}}, OdArray<double>{1, 1});
  // Both vertices have y = 0. The two half circles of radius 1 between them, the closing one
  // included, reach down to -1 and up to 1, so the bulges have to be counted.
  EXPECT_NEAR(bulged.minPoint().y, -1.0, 1e-9);
  EXPECT_NEAR(bulged.maxPoint().y, 1.0, 1e-9);
}

// ---- Temporary boundaries ---------------------------------------------------------------------
TEST_F(VLAPIHatchTest, BoundaryObjectsGoOnceUsedAndStaleOnesNeverErase)
{
  const OdDbObjectId ring = circle({0, 0, 0}, 2);
  bool created = true;
  // The pattern fails: the call ends before its loops are appended.
  helper.CreateHatchByBoundary(document, ms, {ring}, false, QStringLiteral("NOSUCHPATTERN"), 0.0, 1.0,
                               &created);
  EXPECT_FALSE(created);
  EXPECT_FALSE(ring.isErased());
  // The same circle given as an ordinary boundary stays.
  OdDbHatchPtr kept =
    helper.CreateHatchByEntities(document, ms, {ring}, false, QStringLiteral("ANSI31"), 0.0, 1.0, &created);
  ASSERT_TRUE(created);
  EXPECT_FALSE(ring.isErased());
  EXPECT_TRUE(kept->associative());
  // The failed call above was given the same circle as a temporary boundary. Had its id stayed
  // listed, this successful call would have erased a curve the user meant to keep.
  EXPECT_TRUE(helper.temporaryBoundaryIds().empty());

  const OdArray<OdDbObjectId> sides = square(3.0);
  OdDbHatchPtr used =
    helper.CreateHatchByBoundary(document, ms, sides, false, QStringLiteral("ANSI31"), 0.0, 1.0, &created);
  ASSERT_TRUE(created);
  // The boundary curves are temporary here, so the hatch must not depend on them.
  EXPECT_FALSE(used->associative());
  // Of a chain only its first curve was listed by the loop.
  EXPECT_TRUE(sides[0].isErased());
  EXPECT_FALSE(sides[1].isErased());
}

// ---- Separate hatches and density ------------------------------------------------------------
TEST_F(VLAPIHatchTest, SeparateAreasMakeHatchesOfTheirOwn)
{
  static_cast<CVyHostAppServices*>(host.get())->setHPSEPARATE(1);
  // Lies in the drawing but is not handed to the call, so it must add neither a hatch nor a loop.
  circle({0, 0, 0}, 1);
  const OdArray<OdDbObjectId> ids = {circle({0, 0, 0}, 1), circle({10, 0, 0}, 1), circle({10, 0, 0}, 0.5)};
  bool created = false;
  OdDbHatchPtr returned =
    helper.CreateHatchByEntities(document, ms, ids, false, QStringLiteral("ANSI31"), 0.0, 1.0, &created);
  ASSERT_TRUE(created);
  // With separate hatches on, the loops went to hatches of their own and the returned one stays
  // empty.
  EXPECT_EQ(returned->numLoops(), 0);
  const std::vector<OdDbHatchPtr> made = hatchesInSpace();
  ASSERT_EQ(made.size(), 2u);
  // One loop for the circle at the origin and two for the nested pair at x = 10. The sum is
  // compared so that the order of the hatches does not matter.
  EXPECT_EQ(made[0]->numLoops() + made[1]->numLoops(), 3);

  // Kept out of the drawing, several hatches could reach nobody: the call fails instead.
  const bool dontAppend = true;
  helper.CreateHatchByEntities(document, ms, ids, dontAppend, QStringLiteral("ANSI31"), 0.0, 1.0, &created);
  EXPECT_FALSE(created);
  EXPECT_EQ(hatchesInSpace().size(), 2u);
  // One area kept out of the drawing comes back as the hatch returned.
  OdDbHatchPtr alone = helper.CreateHatchByEntities(document, ms, {ids[0]}, dontAppend,
                                                    QStringLiteral("ANSI31"), 0.0, 1.0, &created);
  ASSERT_TRUE(created);
  EXPECT_EQ(alone->numLoops(), 1);
  // A null id shows that the hatch belongs to no drawing; placing it is up to the caller.
  EXPECT_TRUE(alone->objectId().isNull());
  EXPECT_EQ(hatchesInSpace().size(), 2u);
}

TEST_F(VLAPIHatchTest, SeparateModeOverTheDensityLimitErasesAllHatchesOfTheCall)
{
  static_cast<CVyHostAppServices*>(host.get())->setHPSEPARATE(1);
  const OdArray<OdDbObjectId> ids = {circle({0, 0, 0}, 10), circle({100, 0, 0}, 10)};
  bool created = false;
  helper.CreateHatchByEntities(document, ms, ids, false, QStringLiteral("ANSI31"), 0.0, 1.0, &created);
  ASSERT_TRUE(created);
  ASSERT_EQ(hatchesInSpace().size(), 2u);
  // Measured and not fixed in the test, so the limit below follows the pattern. Both circles have
  // radius 10, so one count serves for both.
  const OdUInt64 one = hatchesInSpace()[0]->numHatchLines();
  ASSERT_GT(one, 0u);
  // Clears the hatches just measured and leaves the circles, whose ids are used again below. They
  // were opened for reading, hence the upgrade before the erase.
  for (const OdDbHatchPtr& h : hatchesInSpace())
    h->upgradeOpen(), h->erase();

  // Each hatch alone is within the limit; both together are not.
  db->appServices()->setMAXHATCHDENSITY(static_cast<OdUInt32>(one + one / 2));
  // The limit is now one and a half hatches: with 100 lines in each, 150 lets either pass while
  // the total of 200 does not.
  hub.lines.clear();
  helper.CreateHatchByEntities(document, ms, ids, false, QStringLiteral("ANSI31"), 0.0, 1.0, &created);
  EXPECT_FALSE(created);
  EXPECT_TRUE(said("Hatch spacing too dense, or dash size too small."));
  // The hatch that was within the limit on its own has to go too: the call leaves both or none.
  EXPECT_TRUE(hatchesInSpace().empty());

  // A solid fill knows no density.
  db->appServices()->setMAXHATCHDENSITY(1);
  helper.CreateHatchByEntities(document, ms, ids, false, QStringLiteral("SOLID"), 0.0, 1.0, &created);
  EXPECT_TRUE(created);
  EXPECT_EQ(hatchesInSpace().size(), 2u);
}

TEST_F(VLAPIHatchTest, AnAssociativeHatchEndsWithASeedPoint)
{
  bool created = false;
  OdDbHatchPtr hatch = helper.CreateHatchByEntities(document, ms, {circle({0, 0, 0}, 1)}, false,
                                                    QStringLiteral("ANSI31"), 0.0, 1.0, &created);
  ASSERT_TRUE(created);
  ASSERT_TRUE(hatch->associative());
  ASSERT_EQ(hatch->numSeedPoints(), 1);
  // No point was given to this call, so the helper has to find one itself; for a circle it is the
  // centre.
  EXPECT_TRUE(hatch->getSeedPointAt(0).isEqualTo(OdGePoint2d(0, 0)));
}

// ---- Watchers ---------------------------------------------------------------------------------
TEST_F(VLAPIHatchTest, TheHatchWatcherIsSwitchedAsAWholeAndPerObject)
{
  // The manager is reached through a static Get(), so the switches do not belong to this helper
  // alone. Switching the hatch watchers off is therefore paired with switching them on again.
  CVyEvalWatcherManager* manager = CVyEvalWatcherManager::Get();
  helper.disableHatchWatcher();
  EXPECT_FALSE(manager->IsOperationWatchersEnabled(3));
  // Another kind of watcher has to keep running while the hatch watchers are off.
  EXPECT_TRUE(manager->IsOperationWatchersEnabled(2));
  helper.enableHatchWatcher();
  EXPECT_TRUE(manager->IsOperationWatchersEnabled(3));
  const OdDbObjectId id = circle({0, 0, 0}, 1);
  // Given an id, the call disables the watcher for that object, after the switch for the whole
  // kind was turned back on above.
  helper.disableHatchWatcher(id);
  EXPECT_TRUE(manager->IsWatcherDisabled(id));
}
} // namespace
