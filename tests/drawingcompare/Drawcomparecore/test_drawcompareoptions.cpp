// The request's parts that decide what the engine redoes: the reference resolver's equality, the
// options' defaults and move, and the cache's rules for a new request (which stages a change
// makes stale, and whether the pipeline runs at all). The expected tables are written from the
// rules, independent of the code's own.
#include <gtest/gtest.h>

#include "comparetestsupport.h"

namespace noru::test::drawcompare
{
namespace
{
// A resolver wraps a function that is told whether it may fetch and answers with a path. Comparing
// asks without fetching, converting to a string asks with it.
TEST(DrawcompareFileResolver, EqualityFollowsTheAnswersWithoutFetching)
{
  int fetches = 0;
  // Each call makes a separate function object, so two resolvers made here can be equal only by
  // the path they answer. The counter rises only when fetching is asked for.
  auto counting = [&fetches](const wchar_t* path) {
    return CDrawcompareFileResolver([&fetches, path](bool fetch) {
      fetches += fetch ? 1 : 0;
      return OdString(path);
    });
  };
  // Holds no function at all, which is not the same as a function with an empty answer: two of the
  // former are equal, two of the latter are not.
  const CDrawcompareFileResolver none;
  const struct
  {
    const char* what;
    CDrawcompareFileResolver a, b;
    bool equal;
  } rows[] = {
    {"same path", CDrawcompareFileResolver(OdString(L"/d/a.dxf")),
     CDrawcompareFileResolver(OdString(L"/d/a.dxf")), true},
    {"other path", CDrawcompareFileResolver(OdString(L"/d/a.dxf")),
     CDrawcompareFileResolver(OdString(L"/d/b.dxf")), false},
    {"case counts", CDrawcompareFileResolver(OdString(L"/d/A.dxf")),
     CDrawcompareFileResolver(OdString(L"/d/a.dxf")), false},
    {"both empty", none, none, true},
    {"empty against a function", none, CDrawcompareFileResolver(OdString(L"/d/a.dxf")), false},
    {"two empty answers", CDrawcompareFileResolver(OdString()), CDrawcompareFileResolver(OdString()), false},
    {"functions asked without fetching", counting(L"/d/x.dxf"), counting(L"/d/x.dxf"), true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.a == row.b, row.equal);
    // Inequality is checked on its own so that the two operators cannot drift apart.
    EXPECT_EQ(row.a != row.b, !row.equal);
  }
  // Has to be checked before the conversion further down, which raises the count to 1.
  EXPECT_EQ(fetches, 0);
  // The braces matter: with OdString() in their place the line would declare a function instead of
  // a variable.
  const CDrawcompareFileResolver empty(OdString{});
  EXPECT_FALSE(empty == empty) << "an empty answer never equals, itself included";
  EXPECT_TRUE(none.GetString(false).isEmpty());
  EXPECT_TRUE(OdString(none).isEmpty());
  const CDrawcompareFileResolver fetched = counting(L"/d/y.dxf");
  EXPECT_EQ(OdString(fetched), OdString(L"/d/y.dxf"));
  EXPECT_EQ(fetches, 1) << "the conversion asks with fetching";
}

TEST(DrawcompareOptions, DefaultsAndMoveKeepEveryField)
{
  CDrawcompareOptions options;
  // A colour is one number with a component in each byte: 165 * 256 is 42240, and 255 + 69 * 256
  // is 17919.
  EXPECT_EQ(options.referenceColor, 255u);
  EXPECT_EQ(options.currentColor, 165u * 256u);
  EXPECT_EQ(options.commonColor, 64u + 64u * 256u + 64u * 65536u);
  EXPECT_EQ(options.cloudColor, 255u + 69u * 256u);
  EXPECT_EQ(options.cloudMargin, 5);
  EXPECT_EQ(options.explosion, 1);
  EXPECT_TRUE(options.showReference && options.showCurrent && options.showCommon && options.currentInFront &&
              options.showClouds);
  EXPECT_FALSE(options.reload || options.hidden || options.polygonClouds || options.ignoreHatch ||
               options.ignoreText);

  // The fields are set away from their defaults, such as explosion 2 instead of 1, so that a field
  // the move forgets shows up in the target.
  options.exportFileName = OdString(L"/tmp/out.dxf");
  options.explosion = 2;
  options.referenceFile = CDrawcompareFileResolver(OdString(L"/d/r.dxf"));
  int called = 0;
  options.callbacks.push_back([&called](CDrawcompareOptions::Result) { ++called; });
  CDrawcompareOptions moved;
  moved = std::move(options);
  // The moved-from request is read on purpose: its callbacks must be gone, or two requests could
  // report to the same receiver.
  EXPECT_TRUE(options.callbacks.empty());
  ASSERT_EQ(moved.callbacks.size(), 1u);
  EXPECT_EQ(moved.exportFileName, OdString(L"/tmp/out.dxf"));
  EXPECT_EQ(options.exportFileName, OdString(L"/tmp/out.dxf")) << "the export name is copied";
  EXPECT_EQ(moved.explosion, 2);
  EXPECT_EQ(moved.referenceFile.GetString(false), OdString(L"/d/r.dxf"));
}

// The cache's answer to a request set against the stored one, with a valid preview.
class CacheUpdate : public EngineTest
{
protected:
  // Marks every stage valid as a finished run leaves it, with the stored request.
  void finishedRun(const CDrawcompareOptions& stored)
  {
    // The request is stored first, because Update clears the marks of whatever the request makes
    // stale; setting them earlier could lose them again.
    cache()->Update(stored);
    cache()->databaseRead = cache()->comparisonValid = cache()->resultValid = true;
    cache()->cloudValid = cache()->previewValid = cache()->previewActive = true;
    // Storing the request may itself have restored the view, so the record is emptied and a test
    // sees only what its own Update causes.
    host.restores.clear();
  }
  // The flags stand in the order of the stages. Each stage builds on the one before it, so in the
  // table below an expected state is a run of true followed only by false.
  struct Marks
  {
    bool database, comparison, result, cloud, preview, active;
    bool operator==(const Marks& o) const
    {
      return database == o.database && comparison == o.comparison && result == o.result && cloud == o.cloud &&
             preview == o.preview && active == o.active;
    }
  };
  Marks marks() const
  {
    // Filled by position, so the order must match the fields of Marks; as all are bool, a swap
    // would compile unnoticed.
    return {cache()->databaseRead, cache()->comparisonValid, cache()->resultValid,
            cache()->cloudValid,   cache()->previewValid,    cache()->previewActive};
  }
};

// The earlier the stage a change touches, the more is lost: another drawing costs everything, a
// cloud margin only the clouds and the preview. The common colour merely switches the preview off
// and needs no run.
TEST_F(CacheUpdate, EachChangeDiscardsExactlyTheStagesItMakesStale)
{
  OdDbDatabasePtr current = newDrawing();
  // A second drawing, needed only for its address, by which the request differs.
  OdDbDatabasePtr other = newDrawing();
  CDrawcompareOptions base;
  base.database = current.get();
  // The path must not be empty: an empty answer never equals itself, and even the row without a
  // change would then discard everything.
  base.referenceFile = CDrawcompareFileResolver(OdString(L"/d/r.dxf"));
  using Change = std::function<void(CDrawcompareOptions&)>;
  const Marks all{true, true, true, true, true, true};
  const Marks none{false, false, false, false, false, false};
  const struct
  {
    const char* what;
    Change change;
    // What Update returns, that is whether the pipeline has to run, followed by the marks expected
    // after it.
    bool answer;
    Marks after;
  } rows[] = {
    {"nothing", [](CDrawcompareOptions&) {}, false, all},
    {"reload", [](CDrawcompareOptions& o) { o.reload = true; }, true, none},
    {"other drawing", [&](CDrawcompareOptions& o) { o.database = other.get(); }, true, none},
    {"other reference",
     [](CDrawcompareOptions& o) { o.referenceFile = CDrawcompareFileResolver(OdString(L"/d/s.dxf")); }, true,
     none},
    {"reference and colour",
     [](CDrawcompareOptions& o) {
       // Two changes at once: the colour alone would keep four stages, but the reference reaches
       // further back and decides.
       o.referenceFile = CDrawcompareFileResolver(OdString(L"/d/s.dxf"));
       o.currentColor = 1;
     },
     true, none},
    {"ignore hatch",
     [](CDrawcompareOptions& o) { o.ignoreHatch = true; },
     true,
     {true, false, false, false, false, false}},
    {"ignore text",
     [](CDrawcompareOptions& o) { o.ignoreText = true; },
     true,
     {true, false, false, false, false, false}},
    {"explosion",
     [](CDrawcompareOptions& o) { o.explosion = 2; },
     true,
     {true, true, false, false, false, false}},
    {"cloud margin",
     [](CDrawcompareOptions& o) { o.cloudMargin = 9; },
     true,
     {true, true, true, false, false, false}},
    {"polygon clouds",
     [](CDrawcompareOptions& o) { o.polygonClouds = true; },
     true,
     {true, true, true, false, false, false}},
    {"reference colour",
     [](CDrawcompareOptions& o) { o.referenceColor = 7; },
     true,
     {true, true, true, true, false, false}},
    {"show common",
     [](CDrawcompareOptions& o) { o.showCommon = false; },
     true,
     {true, true, true, true, false, false}},
    {"front",
     [](CDrawcompareOptions& o) { o.currentInFront = false; },
     true,
     {true, true, true, true, false, false}},
    {"cloud colour",
     [](CDrawcompareOptions& o) { o.cloudColor = 3; },
     true,
     {true, true, true, true, false, false}},
    {"common colour",
     [](CDrawcompareOptions& o) { o.commonColor = 3; },
     false,
     {true, true, true, true, true, false}},
    {"hidden", [](CDrawcompareOptions& o) { o.hidden = true; }, false, {true, true, true, true, true, false}},
    {"export path", [](CDrawcompareOptions& o) { o.exportFileName = OdString(L"/tmp/x.dxf"); }, true, all},
    {"hidden with export",
     [](CDrawcompareOptions& o) {
       // Hiding alone needs no run, but the export still has to be written, so the answer is true
       // although no stage is stale. Only the active mark goes.
       o.hidden = true;
       o.exportFileName = OdString(L"/tmp/x.dxf");
     },
     true,
     {true, true, true, true, true, false}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Repeated for each row, since the Update of the row before has stored a changed request and
    // cleared marks.
    finishedRun(base);
    CDrawcompareOptions next = base;
    row.change(next);
    EXPECT_EQ(cache()->Update(next), row.answer);
    EXPECT_TRUE(marks() == row.after);
    EXPECT_EQ(cache()->state, CDrawcompareOptions::None);
  }
}

// The flag handed to the host is true when the comparison is hidden or common geometry is not
// shown, and false when both are visible.
TEST_F(CacheUpdate, TheCommonColourRestoresTheViewOnlyWhenCommonIsHiddenOrTheComparisonIs)
{
  const struct
  {
    bool showCommon, hidden, restore;
  } rows[] = {{true, false, false}, {false, false, true}, {true, true, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.showCommon << row.hidden);
    CDrawcompareOptions base;
    base.showCommon = row.showCommon;
    finishedRun(base);
    CDrawcompareOptions next = base;
    // Differs from the default, so each row holds a change of the common colour, whatever else it
    // sets.
    next.commonColor = 1;
    next.hidden = row.hidden;
    cache()->Update(next);
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(host.restores.size(), 1u);
    EXPECT_EQ(host.restores[0], row.restore);
  }
}

// The very same request is given twice. As an empty answer is not equal even to itself, the
// reference counts as changed and the drawings have to be read again.
TEST_F(CacheUpdate, AnEmptyReferenceCountsAsChangedOnEveryRequest)
{
  CDrawcompareOptions base;
  base.referenceFile = CDrawcompareFileResolver(OdString());
  finishedRun(base);
  EXPECT_TRUE(cache()->Update(base));
  EXPECT_FALSE(cache()->databaseRead);
}

TEST_F(CacheUpdate, AfterAnAbortOnlyTheFirstUnfinishedStageAndWhatFollowsGo)
{
  CDrawcompareOptions base;
  finishedRun(base);
  engine()->InvalidateCacheAfterAbort(false);
  // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
  EXPECT_TRUE((marks() == Marks{true, true, true, true, true, true})) << "a finished run keeps all";
  // Leaves a gap: the comparison is unfinished while the later stages still carry their marks.
  // Those marks rest on a comparison that no longer holds, so they go too, while the drawings
  // already read are kept.
  cache()->comparisonValid = false;
  engine()->InvalidateCacheAfterAbort(false);
  EXPECT_TRUE((marks() == Marks{true, false, false, false, false, false}));
}
} // namespace
} // namespace noru::test::drawcompare
