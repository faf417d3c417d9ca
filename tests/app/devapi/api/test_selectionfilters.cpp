// The selection request by mode string (method, points, keyword mask) and the filter engine
// that tests each candidate's entity list.
#include <set>

#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "CmColor.h"
#include "apitestsupport.h"
#include "cvyselectionsetimplprivate.h"

using namespace noru::test::devapi;

namespace
{
// A document whose API object is the fixture's, so that the quiet input filters with it.
class FilterDocument : public ApiDocument
{
public:
  // Borrowed from the fixture, which keeps ownership.
  CVyAPI* apiObject = nullptr;
  CVyAPI* GetVyAPI() override { return apiObject; }
};

class SelectionFilterTest : public ApiTest
{
protected:
  void SetUp() override
  {
    ApiTest::SetUp();
    own.database = drawing.get();
    own.apiObject = &api;
    hub.manager.documents.push_back(&own);
    hub.manager.active = &own;
    // Moves the fixture's API object to this document. The document in turn returns that same
    // object, so a request and the filtering it sets off share one error number and one collection
    // of selection sets.
    api.SetDatabase(&own);
    const double a[3] = {0, 0, 0}, b[3] = {4, 4, 0}, c[3] = {2, 3, 0}, d[3] = {9, 9, 0}, e[3] = {7, 1, 0};
    {
      // The block closes the layer table before any entity is made. Layer A has to exist by then
      // because the lists below name it in group 8.
      OdDbLayerTablePtr layers = drawing->getLayerTableId().safeOpenObject(OdDb::kForWrite);
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(L"A");
      layers->add(layer);
    }
    // The coordinates are chosen around the limit 5 used by the filter tests: this line starts at
    // (0,0) and the circle on A is centred at (2,3), while the other line starts at (7,1) and the
    // red circle lies at (9,9).
    lineA = make(api.qpx_buildlistW(QPX_T_GROUP0, L"LINE", 100, L"AcDbEntity", 8, L"A", 100, L"AcDbLine", 10, a, 11, b, 0));
    line0 = make(api.qpx_buildlistW(QPX_T_GROUP0, L"LINE", 100, L"AcDbEntity", 8, L"0", 100, L"AcDbLine", 10, e, 11, d, 0));
    circleA = make(api.qpx_buildlistW(QPX_T_GROUP0, L"CIRCLE", 100, L"AcDbEntity", 8, L"A", 100, L"AcDbCircle", 10, c, 40, 1.0, 0));
    redCircle = make(api.qpx_buildlistW(QPX_T_GROUP0, L"CIRCLE", 10, d, 40, 2.0, 0));
    {
      // A true colour whose nearest index is red.
      OdDbEntityPtr circle = OdDbObjectId::fromStableId(redCircle, true).openObject(OdDb::kForWrite);
      OdCmColor colour;
      colour.setRGB(255, 0, 0);
      circle->setColor(colour);
    }
    text = make(api.qpx_buildlistW(QPX_T_GROUP0, L"TEXT", 10, a, 40, 1.0, 1, L"ABC", 0));
    // The only entity with group 70 set to 1, the closed flag of a polyline, which the bit
    // operators rely on.
    closed = make(api.qpx_buildlistW(QPX_T_GROUP0, L"LWPOLYLINE", 100, L"AcDbEntity", 100, L"AcDbPolyline", 90, 2,
                                     70, 1, 10, a, 10, b, 0));
    all = {lineA, line0, circleA, redCircle, text, closed};
  }
  void TearDown() override
  {
    // own belongs to this class and is destroyed before the base class's api, so api must let go
    // of it first.
    api.SetDatabase(nullptr);
    ApiTest::TearDown();
  }
  // Takes over the list and releases it. Only the second word of the name is returned, and
  // passing() rebuilds the name with 0 as the first word.
  std::uint64_t make(qpx_resbufW* list)
  {
    qpx_name made = {0, 0};
    EXPECT_EQ(QPX_OK, api.qpx_entmakexW(list, made));
    api.qpx_relrbW(list);
    EXPECT_NE(0u, made[1]);
    return made[1];
  }
  // The entities that pass the filter; the list is released.
  std::set<std::uint64_t> passing(qpx_resbufW* filter)
  {
    std::set<std::uint64_t> passed;
    for (std::uint64_t id : all) {
      const qpx_name name = {0, id};
      if (api.CheckFilter(name, filter))
        passed.insert(id);
    }
    api.qpx_relrbW(filter);
    return passed;
  }
  OdStaticRxObject<FilterDocument> own;
  std::uint64_t lineA = 0, line0 = 0, circleA = 0, redCircle = 0, text = 0, closed = 0;
  std::vector<std::uint64_t> all;
};

TEST_F(SelectionFilterTest, KeywordMasksFollowTheModifiersOfTheModeString)
{
  // Modifiers combine as bit sets. "-M" clears only 0x4000 from the default 0x7F1FF, and ":S+#"
  // keeps what ":S" and "+#" share: 0x381FF & 0x5B10A = 0x1810A. A leading underscore changes
  // nothing.
  const struct
  {
    const wchar_t* mode;
    int mask;
  } cases[] = {
    {L"", 0x7F1FF},    {L":S", 0x381FF},  {L"+A", 0x53008},    {L"_+A", 0x53008}, {L"-#", 0x770F5},
    {L"+#", 0x5B10A},  {L":S+#", 0x1810A}, {L"+M+L", 0x57002}, {L"+P", 0x5B000}, {L"-W-C", 0x7F13A},
    {L"-M", 0x7B1FF},  {L"-B", 0x5F1EF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.mask, CQPXWrapper::ProcessKeywordModifiers(c.mode)) << std::hex << QString::fromWCharArray(c.mode).toStdString();
}

TEST_F(SelectionFilterTest, ModeStringsChooseTheMethodPointsAndFlagsPassedOn)
{
  const double p[3] = {1, 2, 0}, q[3] = {5, 6, 0};
  qpx_resbufW* three = api.qpx_buildlistW(QPX_T_POINT, p, QPX_T_POINT, q, QPX_T_POINT, p, 0);
  three->value.point[2] = 7.0; // a 2D point's Z is not read
  // Reading points stops at the first node that is not a point, so this list supplies one point
  // and not two.
  qpx_resbufW* broken = api.qpx_buildlistW(QPX_T_POINT3D, p, QPX_T_STRING, L"x", QPX_T_POINT3D, q, 0);
  // "W" and "WP" with only one point turn into single requests. "A" uses the same method as "X"
  // but also drops the filter. In "-L+L" the signs make L a keyword modifier, so the method stays
  // 1 and does not become the 7 of a plain "L".
  const struct
  {
    const wchar_t* mode;
    const void* first;
    const void* second;
    int method, removal;
    size_t points;
    bool single, dropFilter, pickAutoOff;
  } cases[] = {
    {L"W", p, q, 9, 0, 2, false, false, false},     {L"w", p, nullptr, 9, 0, 1, true, false, false},
    {L"C", p, q, 3, 0, 2, false, false, false},     {L"CP", three, nullptr, 5, 0, 3, false, false, false},
    {L"_WP", broken, nullptr, 10, 0, 1, true, false, false}, {L"F", three, nullptr, 6, 0, 3, false, false, false},
    {L"X", nullptr, nullptr, 11, 0, 0, false, false, false}, {L"A", nullptr, nullptr, 11, 4, 0, false, true, false},
    {L"L", nullptr, nullptr, 7, 0, 0, false, false, false},  {L"P", nullptr, nullptr, 8, 0, 0, false, false, false},
    {L"I", nullptr, nullptr, 2, 0, 0, false, false, false},  {L"_:L", nullptr, nullptr, 1, 1, 0, false, false, false},
    {L":S+.", nullptr, nullptr, 1, 121, 0, true, false, true}, {L"", nullptr, nullptr, 1, 121, 0, false, false, false},
    {L"", p, nullptr, 14, 0, 1, false, false, false},        {L":E", p, nullptr, 1025, 121, 1, false, false, false},
    {L"_CL", nullptr, nullptr, 4, 0, 0, false, false, false}, {L"B", p, q, 12, 0, 2, false, false, false},
    {L"-L+L", nullptr, nullptr, 1, 121, 0, false, false, false},
  };
  for (const auto& c : cases) {
    CQPXWrapper::SSGetRequest r;
    api.PrepareSSGet(c.mode, c.first, c.second, r);
    const std::string label = QString::fromWCharArray(c.mode).toStdString();
    EXPECT_EQ(c.method, r.method) << label;
    EXPECT_EQ(c.removal, r.removalFlags) << label;
    EXPECT_EQ(c.points, r.points.size()) << label;
    EXPECT_EQ(c.single, r.single) << label;
    EXPECT_EQ(c.dropFilter, r.dropFilter) << label;
    EXPECT_EQ(c.pickAutoOff, r.pickAutoOff) << label;
  }
  CQPXWrapper::SSGetRequest r;
  api.PrepareSSGet(L"CP", three, nullptr, r);
  ASSERT_EQ(3u, r.points.size());
  // The first node was given z = 7 above, yet the request holds 0 for it.
  EXPECT_EQ(OdGePoint3d(1, 2, 0), r.points[0]);
  EXPECT_EQ(0.0, r.points[2].z);
  // With ":K" the second argument is a keyword text and not a point. The names before the
  // underscore are the local ones, with their comma turned into a blank, and the rest is kept as
  // the global ones, underscore included.
  api.PrepareSSGet(L":K", nullptr, L"Yes,No _Yes No", r);
  EXPECT_TRUE(r.hasKeywords);
  EXPECT_EQ(L"Yes No", r.localKeywords);
  EXPECT_EQ(L"_Yes No", r.globalKeywords);
  api.qpx_relrbW(three);
  api.qpx_relrbW(broken);
}

TEST_F(SelectionFilterTest, FiltersSelectByTypeLayerLogicAndCoordinates)
{
  const double five[3] = {5.0, 5.0, 0.0};
  // Its z of 1 lies above the z = 0 of the entities, so a single "<" for the whole point can hold
  // in all three coordinates. With the z of 0 in five it could not.
  const double above[3] = {5.0, 5.0, 1.0};
  const double up[3] = {0, 0, 1};
  using Set = std::set<std::uint64_t>;
  EXPECT_EQ(Set({lineA, line0}), passing(api.qpx_buildlistW(QPX_T_GROUP0, L"LINE", 0)));
  EXPECT_EQ(Set({lineA, line0, circleA, redCircle}),
            passing(api.qpx_buildlistW(-4, L"<OR", QPX_T_GROUP0, L"LINE", QPX_T_GROUP0, L"CIRCLE", -4, L"OR>", 0)));
  // Lines not on A and other entities on A.
  EXPECT_EQ(Set({line0, circleA}),
            passing(api.qpx_buildlistW(-4, L"<XOR", 8, L"A", QPX_T_GROUP0, L"LINE", -4, L"XOR>", 0)));
  // The layer name is matched without regard to case: "a" finds the two entities on A, and NOT
  // leaves the other four.
  EXPECT_EQ(Set({line0, redCircle, text, closed}),
            passing(api.qpx_buildlistW(-4, L"<NOT", 8, L"a", -4, L"NOT>", 0)));
  // First point x <= 5 and y <= 5, z anything.
  EXPECT_EQ(Set({lineA}), passing(api.qpx_buildlistW(QPX_T_GROUP0, L"LINE", -4, L"<=,<=,*", 10, five, 0)));
  // The second line fails with x = 7 and the red circle with x = 9, both not below 5.
  EXPECT_EQ(Set({lineA, circleA, text, closed}), passing(api.qpx_buildlistW(-4, L"<", 10, above, 0)));
  // The operator passes when the two values share a bit: 1 & 1 is not zero for the closed
  // polyline. Entities without group 70 do not pass.
  EXPECT_EQ(Set({closed}), passing(api.qpx_buildlistW(-4, L"&", 70, 1, 0)));
  EXPECT_EQ(Set({text}), passing(api.qpx_buildlistW(1, L"ABC", 0)));
  EXPECT_EQ(Set(), passing(api.qpx_buildlistW(1, L"abc", 0))) << "group 1 matches with case";
  // Commas separate alternatives, and "~*" excludes everything, so only "l*" contributes. It
  // matches in either case and takes in LWPOLYLINE as well as LINE.
  EXPECT_EQ(Set({lineA, line0, closed}), passing(api.qpx_buildlistW(QPX_T_GROUP0, L"l*,~*", 0)));
  // Missing groups pass only at their defaults; a true colour never passes a colour index.
  EXPECT_EQ(Set({lineA, line0, circleA, text, closed}), passing(api.qpx_buildlistW(62, 256, 0)));
  EXPECT_EQ(Set(), passing(api.qpx_buildlistW(62, 1, 0)));
  EXPECT_EQ(Set({lineA, line0, circleA, redCircle, text, closed}), passing(api.qpx_buildlistW(6, L"bylayer", 0)));
  // (0,0,1) is the default extrusion direction, so entities that do not list group 210 pass as
  // well.
  EXPECT_EQ(Set({lineA, line0, circleA, redCircle, text, closed}), passing(api.qpx_buildlistW(210, up, 0)));
  EXPECT_EQ(Set(), passing(api.qpx_buildlistW(6, L"DASHED", 0)));
}

TEST_F(SelectionFilterTest, BadFiltersFailEveryEntityWithTheirErrorAndTheNextEvaluationWorks)
{
  // The numbers tell the mistakes apart. A group with an operand but no end gives 56. A wrong
  // operand count gives 61: three for XOR, which takes two, and two for NOT, which takes one.
  // Mismatched, unopened, empty or unknown operators give 58, and group codes that cannot be
  // filtered give 63.
  const struct
  {
    qpx_resbufW* filter;
    int errorNumber;
  } cases[] = {
    {api.qpx_buildlistW(-4, L"<OR", QPX_T_GROUP0, L"LINE", 0), 56},
    {api.qpx_buildlistW(-4, L"<XOR", 8, L"A", QPX_T_GROUP0, L"LINE", QPX_T_GROUP0, L"ARC", -4, L"XOR>", 0), 61},
    {api.qpx_buildlistW(-4, L"<NOT", 8, L"A", QPX_T_GROUP0, L"LINE", -4, L"NOT>", 0), 61},
    {api.qpx_buildlistW(-4, L"<OR", QPX_T_GROUP0, L"LINE", -4, L"AND>", 0), 58},
    {api.qpx_buildlistW(QPX_T_GROUP0, L"LINE", -4, L"OR>", 0), 58},
    {api.qpx_buildlistW(-4, L"<AND", 0), 58},
    {api.qpx_buildlistW(-4, L"~~", QPX_T_GROUP0, L"LINE", 0), 58},
    {api.qpx_buildlistW(1, L"x", 0), 63},
    {api.qpx_buildlistW(1, L"x", 0), 63},
  };
  // The codes are written into finished nodes, so it is the filter evaluation, and not the list
  // builder, that has to refuse them.
  cases[7].filter->type = 1200;
  cases[8].filter->type = -7;
  for (const auto& c : cases) {
    // lineA would satisfy most of the operands, so a pass here would mean that the error had been
    // overlooked.
    const qpx_name name = {0, lineA};
    EXPECT_FALSE(api.CheckFilter(name, c.filter)) << c.errorNumber;
    // Read before anything else is called, because a later operation clears the error number.
    EXPECT_EQ(c.errorNumber, errorNumber()) << c.filter->type;
    api.qpx_relrbW(c.filter);
    // A correct grouped filter follows each bad one at once: an evaluation that broke off inside a
    // group must not leave its nesting or its error to the next.
    qpx_resbufW* good = api.qpx_buildlistW(-4, L"<OR", QPX_T_GROUP0, L"LINE", QPX_T_GROUP0, L"ARC", -4, L"OR>", 0);
    EXPECT_TRUE(api.CheckFilter(name, good)) << "after " << c.errorNumber;
    api.qpx_relrbW(good);
  }
  // Nesting beyond a thousand groups.
  qpx_resbufW* deep = nullptr;
  // link always addresses the pointer to be filled next, so nodes are appended without walking the
  // list and the first one needs no special case.
  qpx_resbufW** link = &deep;
  for (int i = 0; i < 1002; ++i) {
    *link = api.qpx_buildlistW(-4, L"<AND", 0);
    link = &(*link)->next;
  }
  *link = api.qpx_buildlistW(QPX_T_GROUP0, L"LINE", 0);
  const qpx_name name = {0, lineA};
  // The groups are never closed either, which alone would give 56. Getting 62 shows that the depth
  // is checked on the way in, before the missing ends are noticed.
  EXPECT_FALSE(api.CheckFilter(name, deep));
  EXPECT_EQ(62, errorNumber());
  api.qpx_relrbW(deep);
}

TEST_F(SelectionFilterTest, MaskingOperatorsChangeOnlyTheirOwnEvaluation)
{
  const qpx_name name = {0, closed};
  // "&=" with 2 masks the flag 1 away; a later filter still sees the drawing's value.
  for (int round = 0; round < 2; ++round) {
    // The polyline's value is 1, and 1 & 2 = 0, so it fails. The second round repeats this to show
    // that nothing masked is kept between evaluations.
    qpx_resbufW* masked = api.qpx_buildlistW(-4, L"&=", 70, 2, 0);
    EXPECT_FALSE(api.CheckFilter(name, masked));
    api.qpx_relrbW(masked);
    qpx_resbufW* plain = api.qpx_buildlistW(70, 1, 0);
    EXPECT_TRUE(api.CheckFilter(name, plain));
    api.qpx_relrbW(plain);
  }
  // Reads the entity afresh to show that the drawing itself was not changed. The start value -1
  // would remain if group 70 were missing.
  qpx_resbufW* list = api.qpx_entgetW(name, false);
  int flags = -1;
  for (const qpx_resbufW* rb = list; rb; rb = rb->next)
    if (rb->type == 70)
      flags = rb->value.shortValue;
  api.qpx_relrbW(list);
  EXPECT_EQ(1, flags);
}

TEST_F(SelectionFilterTest, SsgetOfTheWholeDrawingKeepsWhatPassesAndRegistersOnlyFoundSets)
{
  qpx_resbufW* filter = api.qpx_buildlistW(-4, L"<OR", QPX_T_GROUP0, L"LINE", QPX_T_GROUP0, L"CIRCLE", -4, L"OR>", 0);
  qpx_name set = {0, 0};
  // Two lines and two circles out of the six entities pass, hence the length of 4.
  ASSERT_EQ(QPX_OK, api.qpx_ssgetW(L"_X", nullptr, nullptr, filter, set));
  int length = 0;
  ASSERT_EQ(QPX_OK, api.qpx_sslength(set, &length));
  EXPECT_EQ(4, length);
  // "A" drops the filter.
  qpx_name everything = {0, 0};
  ASSERT_EQ(QPX_OK, api.qpx_ssgetW(L"A", nullptr, nullptr, filter, everything));
  ASSERT_EQ(QPX_OK, api.qpx_sslength(everything, &length));
  EXPECT_EQ(6, length);
  api.qpx_relrbW(filter);
  // Taken before the request that finds nothing, so that the later comparison shows no empty set
  // was registered.
  const int sets = api.GetSelectionSets().GetSSCount();
  qpx_resbufW* none = api.qpx_buildlistW(QPX_T_GROUP0, L"ELLIPSE", 0);
  // Starts with non-zero words, so the zeros checked below prove that the failing call clears the
  // name.
  qpx_name empty = {1, 1};
  EXPECT_EQ(QPX_ERROR, api.qpx_ssgetW(L"X", nullptr, nullptr, none, empty));
  EXPECT_EQ(sets, api.GetSelectionSets().GetSSCount());
  EXPECT_EQ(0u, empty[0] | empty[1]);
  api.qpx_relrbW(none);
  // The narrow form converts the mode and the filter.
  qpx_resbufA* narrow = api.qpx_buildlistA(QPX_T_GROUP0, "TEXT", 0);
  qpx_name texts = {0, 0};
  ASSERT_EQ(QPX_OK, api.qpx_ssgetA("x", nullptr, nullptr, narrow, texts));
  ASSERT_EQ(QPX_OK, api.qpx_sslength(texts, &length));
  EXPECT_EQ(1, length);
  api.qpx_relrbA(narrow);
}

TEST_F(SelectionFilterTest, WildCardsMatchAsTheDrawingsNamesDo)
{
  // "@" takes a letter, "#" a digit, "." a character that is neither, "~" negates and a backquote
  // makes the next character literal. The last row has no C in its text: a matcher that tried
  // every way to share the A's among the stars would take very long to find that out.
  const struct
  {
    const wchar_t* text;
    const wchar_t* pattern;
    bool matches;
  } cases[] = {
    {L"LINE", L"LINE", true},  {L"LINE", L"L*", true},     {L"LINE", L"*N?", true},  {L"LINE", L"~L*", false},
    {L"ARC", L"~L*", true},    {L"A1", L"@#", true},       {L"1A", L"@#", false},    {L"A-1", L"A.#", true},
    {L"B", L"[ABC]", true},    {L"D", L"[A-C]", false},    {L"D", L"[~A-C]", true},  {L"*", L"`*", true},
    {L"X", L"`*", false},      {L"CIRCLE", L"LINE,CIRCLE", true}, {L"", L"*", true}, {L"AB", L"?", false},
    {L"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAB", L"*A*A*A*A*A*A*A*A*C", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.matches ? QPX_OK : QPX_ERROR, api.qpx_wcmatchW(c.text, c.pattern))
      << QString::fromWCharArray(c.text).toStdString() << " " << QString::fromWCharArray(c.pattern).toStdString();
  // A null text fails even against "*", whereas the empty text in the table matches it.
  EXPECT_EQ(QPX_ERROR, api.qpx_wcmatchW(nullptr, L"*"));
}
} // namespace
