// Entity lists through the bag filer: reading, the write-back forms, extended data, deletion,
// curve queries, table cursors and records, registered applications and dictionaries.
#include <random>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbDictionary.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbLinetypeTable.h"
#include "DbLinetypeTableRecord.h"
#include "DbPolyline.h"
#include "DbRegAppTable.h"
#include "DbRegAppTableRecord.h"
#include "DbText.h"
#include "DbXrecord.h"
#include "apitestsupport.h"
#include "devapi/cvybagfilerimpl.h"

using namespace noru::test::devapi;

namespace
{
// Runs entity lists through the developer API against a live drawing, in both directions: objects
// read out as linked nodes of group codes, and lists written into entities, table records and
// dictionaries. A usual path is to make an object with a helper, turn its id into a name, ask for
// its list or edit it, and then open the object itself to see the effect. A list belongs to the
// test and is freed from its head with qpx_relrbW, so nodes found inside it go with it. Two tests
// use the bag filer directly, and one watches the cache of kept lists.
class EntityListTest : public ApiTest
{
protected:
  OdDbObjectId append(const OdDbEntityPtr& entity)
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  OdDbObjectId line(const OdGePoint3d& from, const OdGePoint3d& to)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(from);
    l->setEndPoint(to);
    return append(l);
  }
  OdDbObjectId circle(const OdGePoint3d& center, double radius)
  {
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(center);
    c->setRadius(radius);
    return append(c);
  }
  // Looks the name up first, so an application already in the table is not added a second time.
  void registerApp(const wchar_t* name)
  {
    OdDbRegAppTablePtr table = drawing->getRegAppTableId().safeOpenObject(OdDb::kForWrite);
    if (table->getAt(name).isNull()) {
      OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
      record->setName(name);
      table->add(record);
    }
  }
  // Extended data of applications, each with one text.
  void tag(const OdDbObjectId& id, const std::vector<std::pair<const wchar_t*, const wchar_t*>>& data)
  {
    // Builds one chain of pairs, 1001 for the application and 1000 for its text: ALPHA with a and
    // BETA with b give 1001 ALPHA, 1000 a, 1001 BETA, 1000 b. Each application is registered
    // before the chain that names it is set on the object.
    OdResBufPtr head, last;
    for (const auto& [app, text] : data) {
      registerApp(app);
      OdResBufPtr a = OdResBuf::newRb(1001);
      a->setString(app);
      OdResBufPtr t = OdResBuf::newRb(1000);
      t->setString(text);
      a->setNext(t.get());
      if (!head)
        head = a;
      else
        last->setNext(a.get());
      // The text node is the end of the pair, so the next application must be linked behind it and
      // not behind the 1001 node.
      last = t;
    }
    id.safeOpenObject(OdDb::kForWrite)->setXData(head.get());
  }
  static void nameOf(const OdDbObjectId& id, qpx_name name) { CVyAPI::GetEntityName(id, name); }

  // (code, kind) of every node.
  static std::vector<std::pair<int, int>> shape(const qpx_resbufW* list)
  {
    // The kind is worked out from the code alone and says nothing about the value stored in the
    // node.
    std::vector<std::pair<int, int>> out;
    for (; list; list = list->next)
      out.emplace_back(list->type, VyQpxKind(list->type));
    return out;
  }
  // Starts at the node given, so passing next of an earlier find gives the following group of the
  // same code. The result points into the list and is good only until the list is released.
  static const qpx_resbufW* find(const qpx_resbufW* list, int code)
  {
    for (; list; list = list->next)
      if (list->type == code)
        return list;
    return nullptr;
  }
  // A missing node and a null text both give an empty string. Use it only with codes that hold
  // text, since value.string is read without asking for the kind.
  static std::wstring text(const qpx_resbufW* list, int code)
  {
    const qpx_resbufW* node = find(list, code);
    return node && node->value.string ? node->value.string : L"";
  }
  // Reads the extended data from the object itself and not through the API, so a written list is
  // checked independently of the code that reads lists. Names come in stored order; texts are
  // added to whatever the vector already holds.
  std::vector<std::wstring> xdataApps(const OdDbObjectId& id, std::vector<std::wstring>* texts = nullptr)
  {
    std::vector<std::wstring> apps;
    OdDbObjectPtr object = id.safeOpenObject();
    for (OdResBufPtr rb = object->xData(); rb; rb = rb->next()) {
      if (rb->restype() == 1001)
        apps.push_back(rb->getString().c_str());
      else if (texts && rb->restype() == 1000)
        texts->push_back(rb->getString().c_str());
    }
    return apps;
  }
};

// Short forms of the node kinds for the table of expected groups in the next test.
const int S = QPX_T_STRING, P = QPX_T_POINT3D, R = QPX_T_REAL, E = QPX_T_ENTITY_NAME, H = QPX_T_SHORT, L = QPX_T_LONG;
} // namespace

TEST_F(EntityListTest, LinesCirclesAndPolylinesGiveTheirGroupsInTheWritersOrder)
{
  OdDbPolylinePtr pline = OdDbPolyline::createObject();
  pline->addVertexAt(0, OdGePoint2d(0, 0));
  // The bulge on the second vertex is why the expected groups end in a 42 behind the second 10.
  pline->addVertexAt(1, OdGePoint2d(4, 0), 0.5);
  pline->setClosed(true);
  struct Case
  {
    const char* kind;
    OdDbObjectId id;
    std::vector<std::pair<int, int>> groups;
  };
  const Case cases[] = {
    {"LINE", line({1, 2, 0}, {4, 6, 0}),
     {{-1, E}, {0, S}, {5, S}, {330, E}, {100, S}, {8, S}, {100, S}, {10, P}, {11, P}}},
    {"CIRCLE", circle({3, 3, 0}, 2.5), {{-1, E}, {0, S}, {5, S}, {330, E}, {100, S}, {8, S}, {100, S}, {10, P}, {40, R}}},
    {"LWPOLYLINE", append(pline),
     {{-1, E}, {0, S}, {5, S}, {330, E}, {100, S}, {8, S}, {100, S}, {90, L}, {70, H}, {43, R}, {10, P}, {10, P}, {42, R}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    qpx_name name = {0, 0};
    nameOf(c.id, name);
    qpx_resbufW* list = api.qpx_entgetW(name, false);
    ASSERT_NE(list, nullptr);
    // The head of a list is its -1 group, which holds the name of the entity itself.
    EXPECT_EQ(list->value.name[1], name[1]);
    EXPECT_EQ(text(list, 0), QString::fromLatin1(c.kind).toStdWString());
    std::vector<std::pair<int, int>> got = shape(list);
    // Optional groups (a polyline's widths) may follow; the asked ones come first in order.
    std::vector<std::pair<int, int>> head(got.begin(), got.begin() + std::min(got.size(), c.groups.size()));
    // A list shorter than expected gives a shorter head, so the comparison fails here and nothing
    // is read past the end.
    EXPECT_EQ(head, c.groups);
    api.qpx_relrbW(list);
  }
  // The circle's values are the object's.
  qpx_name name = {0, 0};
  nameOf(cases[1].id, name);
  qpx_resbufW* list = api.qpx_entgetW(name, false);
  EXPECT_DOUBLE_EQ(find(list, 40)->value.real, 2.5);
  EXPECT_DOUBLE_EQ(find(list, 10)->value.point[0], 3.0);
  api.qpx_relrbW(list);
}

TEST_F(EntityListTest, EntgetStopsBeforeExtendedDataAndEntgetxNarrowsItToTheApplicationsAsked)
{
  const OdDbObjectId id = line({0, 0, 0}, {1, 1, 0});
  tag(id, {{L"ALPHA", L"a"}, {L"BETA", L"b"}});
  qpx_name name = {0, 0};
  nameOf(id, name);
  qpx_resbufW* plain = api.qpx_entgetW(name, false);
  EXPECT_EQ(find(plain, -3), nullptr);
  EXPECT_EQ(find(plain, 1001), nullptr);
  api.qpx_relrbW(plain);

  struct Case
  {
    std::vector<const wchar_t*> asked;
    std::vector<std::wstring> apps;
  };
  // With nothing asked, apps stays null and stands for every application. Names match without
  // regard to case and may hold wildcards: beta finds BETA, AL* finds ALPHA, and GAMMA finds
  // nothing.
  const Case cases[] = {
    {{}, {L"ALPHA", L"BETA"}},
    {{L"beta"}, {L"BETA"}},
    {{L"AL*"}, {L"ALPHA"}},
    {{L"*"}, {L"ALPHA", L"BETA"}},
    {{L"GAMMA"}, {}},
  };
  for (const Case& c : cases) {
    // Adding to a null list makes its first node and sets the pointer; further calls append at the
    // end.
    qpx_resbufW* apps = nullptr;
    for (const wchar_t* a : c.asked)
      api.qpxi_resbuf_addW(apps, QPX_T_STRING, a);
    qpx_resbufW* list = api.qpx_entgetxW(name, apps, false);
    ASSERT_NE(list, nullptr);
    std::vector<std::wstring> got;
    for (const qpx_resbufW* n = list; n; n = n->next)
      if (n->type == 1001)
        got.push_back(n->value.string);
    EXPECT_EQ(got, c.apps);
    // When no application matches, the -3 marker is left out too and does not stand alone at the
    // end.
    EXPECT_EQ(find(list, -3) != nullptr, !c.apps.empty());
    api.qpx_relrbW(list);
    api.qpx_relrbW(apps);
  }
}

TEST_F(EntityListTest, EntmodWritesBackInTheCurrentR12AndR14Forms)
{
  // A legacy class reads its list in the R12 form, subclass markers and all.
  const OdDbObjectId l = line({0, 0, 0}, {1, 1, 0});
  qpx_name name = {0, 0};
  nameOf(l, name);
  qpx_resbufW* list = api.qpx_entgetW(name, false);
  // find gives a const node, but the list belongs to the test, so its value may be edited in place
  // before it is written back.
  qpx_resbufW* end = const_cast<qpx_resbufW*>(find(list, 11));
  end->value.point[0] = 7;
  end->value.point[1] = 8;
  end->value.point[2] = 9;
  EXPECT_EQ(api.qpx_entmodW(list), QPX_OK);
  api.qpx_relrbW(list);
  EXPECT_EQ(OdDbLine::cast(l.safeOpenObject())->endPoint(), OdGePoint3d(7, 8, 9));

  // A polyline reads the current form: its vertices follow the list.
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0));
  p->addVertexAt(1, OdGePoint2d(4, 0));
  const OdDbObjectId pl = append(p);
  nameOf(pl, name);
  list = api.qpx_entgetW(name, false);
  // The first 10 is vertex 0. Searching on from the node after it finds vertex 1, whose y is then
  // changed, so (4, 0) becomes (4, 5).
  qpx_resbufW* second = const_cast<qpx_resbufW*>(find(find(list, 10)->next, 10));
  second->value.point[1] = 5;
  EXPECT_EQ(api.qpx_entmodW(list), QPX_OK);
  api.qpx_relrbW(list);
  OdGePoint2d vertex;
  OdDbPolyline::cast(pl.safeOpenObject())->getPointAt(1, vertex);
  EXPECT_EQ(vertex, OdGePoint2d(4, 5));

  // An Xrecord's list without its marker is read in the R14 form.
  OdDbXrecordPtr x = OdDbXrecord::createObject();
  OdDbDictionaryPtr nod = drawing->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId xid = nod->setAt(L"NORU_TEST", x);
  qpx_resbufW* data = nullptr;
  api.qpxi_resbuf_addW(data, QPX_T_STRING, L"XRECORD");
  // The node is made under a general string code and then given its group code. Both hold text, so
  // the value still fits the code by which the list is later released.
  data->type = 0;
  api.qpxi_resbuf_addW(data, QPX_T_STRING, L"kept");
  data->next->type = 1;
  qpx_resbufW* modded = nullptr;
  nameOf(xid, name);
  api.WriteEnameW(-1, name, &modded);
  // From here on modded owns the data nodes as well, so one release at its head frees everything.
  modded->next = data;
  EXPECT_EQ(api.qpx_entmodW(modded), QPX_OK);
  api.qpx_relrbW(modded);
  OdResBufPtr chain = OdDbXrecord::cast(xid.safeOpenObject())->rbChain();
  ASSERT_FALSE(chain.isNull());
  // The -1 and 0 groups only say what is written and are not stored: the record's own chain starts
  // with the code 1 group.
  EXPECT_EQ(chain->restype(), 1);
  EXPECT_EQ(chain->getString(), OdString(L"kept"));

  // A list that does not start with the entity's name is refused.
  qpx_resbufW* bad = nullptr;
  api.qpxi_resbuf_addW(bad, QPX_T_STRING, L"LINE");
  bad->type = 0;
  EXPECT_EQ(api.qpx_entmodW(bad), QPX_ERROR);
  EXPECT_EQ(errorNumber(), 2);
  api.qpx_relrbW(bad);
}

TEST_F(EntityListTest, AWrittenBackListKeepsTheExtendedDataOfApplicationsItDoesNotName)
{
  const OdDbObjectId id = line({0, 0, 0}, {1, 1, 0});
  tag(id, {{L"ALPHA", L"old a"}, {L"BETA", L"old b"}});
  qpx_name name = {0, 0};
  nameOf(id, name);

  // Only ALPHA, in other letters: its data is the list's, BETA keeps its own.
  qpx_resbufW* list = api.qpx_entgetW(name, false);
  // The new groups must come after the entity's own, so walk to the last node first.
  qpx_resbufW* tail = list;
  while (tail->next)
    tail = tail->next;
  const std::int16_t zero = 0;
  // The -3 marker holds a short, so it is made as a short node and given its code afterwards.
  api.qpxi_resbuf_addW(tail, QPX_T_SHORT, &zero);
  tail->next->type = -3;
  // The tail is no longer the last node, but adding goes to the end of the chain, so the order
  // becomes -3, 1001, 1000.
  api.qpxi_resbuf_addW(tail, 1001, L"alpha");
  api.qpxi_resbuf_addW(tail, 1000, L"new a");
  EXPECT_EQ(api.qpx_entmodW(list), QPX_OK);
  api.qpx_relrbW(list);
  std::vector<std::wstring> texts;
  EXPECT_EQ(xdataApps(id, &texts).size(), 2u);
  // ALPHA is replaced and not doubled, and BETA, which the list never named, keeps its old text in
  // its old place.
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"new a", L"old b"}));

  // A list without extended data, or with a lone -3, keeps all of it.
  for (bool lone : {false, true}) {
    list = api.qpx_entgetW(name, false);
    if (lone) {
      tail = list;
      while (tail->next)
        tail = tail->next;
      api.qpxi_resbuf_addW(tail, QPX_T_SHORT, &zero);
      tail->next->type = -3;
    }
    EXPECT_EQ(api.qpx_entmodW(list), QPX_OK);
    api.qpx_relrbW(list);
    texts.clear();
    xdataApps(id, &texts);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"new a", L"old b"})) << lone;
  }
}

TEST_F(EntityListTest, EntdelDeletesAndRestoresAndTheLastEntityIsTheNewest)
{
  const OdDbObjectId first = line({0, 0, 0}, {1, 1, 0});
  const OdDbObjectId last = circle({0, 0, 0}, 1);
  qpx_name name = {0, 0}, next = {0, 0};
  ASSERT_EQ(api.qpx_entlast(name), QPX_OK);
  EXPECT_EQ(name[1], last.asStableId());
  const qpx_name none = {0, 0};
  // A null name asks for the first entity of the drawing.
  ASSERT_EQ(api.qpx_entnext(none, next), QPX_OK);
  EXPECT_EQ(next[1], first.asStableId());

  ASSERT_EQ(api.qpx_entdel(name), QPX_OK);
  EXPECT_TRUE(last.isErased());
  EXPECT_EQ(api.qpx_entgetW(name, false), nullptr);
  // The last argument lets erased objects be read: with false the erased circle gives no list,
  // with true it still does.
  qpx_resbufW* erased = api.qpx_entgetW(name, true);
  EXPECT_NE(erased, nullptr);
  api.qpx_relrbW(erased);
  // The same call on an erased entity brings it back, so two calls in a row leave the drawing as
  // it was.
  ASSERT_EQ(api.qpx_entdel(name), QPX_OK);
  EXPECT_FALSE(last.isErased());
  EXPECT_EQ(api.qpx_entdel(none), QPX_ERROR);
}

TEST_F(EntityListTest, CurveQueriesAnswerForCurvesOnlyAndWriteOnSuccess)
{
  const OdDbObjectId l = line({0, 0, 0}, {10, 0, 0});
  const OdDbObjectId c = circle({0, 0, 0}, 2);
  OdDbTextPtr t = OdDbText::createObject();
  t->setTextString(L"not a curve");
  const OdDbObjectId text = append(t);
  qpx_name ln = {0, 0}, cn = {0, 0}, tn = {0, 0};
  nameOf(l, ln);
  nameOf(c, cn);
  nameOf(text, tn);

  // Starts at a value that is neither answer, so the 1 and the 0 below must have been written by
  // the calls.
  int closed = -1;
  EXPECT_EQ(api.qpx_curve_isclosed(cn, &closed), QPX_OK);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(api.qpx_curve_isclosed(ln, &closed), QPX_OK);
  EXPECT_EQ(closed, 0);
  qpx_point at = {9, 9, 9};
  EXPECT_EQ(api.qpx_curve_getpointatdist(ln, 4, at), QPX_OK);
  EXPECT_DOUBLE_EQ(at[0], 4);
  // Off the curve: a failure, the output as it was.
  qpx_point kept = {9, 9, 9};
  // The line is 10 long, so a distance of 40 lies beyond its end.
  EXPECT_EQ(api.qpx_curve_getpointatdist(ln, 40, kept), QPX_ERROR);
  EXPECT_EQ(kept[0], 9);
  double area = 0;
  EXPECT_EQ(api.qpx_curve_getarea(cn, &area), QPX_OK);
  // A radius of 2 gives an area of 2 times 2 times pi.
  EXPECT_NEAR(area, 4 * 3.14159265358979, 1e-9);
  // The line runs along the x axis from 0 to 10, so the nearest point to (5, 7, 0) is straight
  // below it, at x 5.
  const qpx_point far = {5, 7, 0};
  qpx_point closest = {0, 0, 0};
  EXPECT_EQ(api.qpx_curve_getclosestpointto(ln, far, closest, 3), QPX_OK);
  EXPECT_DOUBLE_EQ(closest[0], 5);

  // Text is no curve, nor is a null name.
  int flag = 7;
  EXPECT_EQ(api.qpx_curve_isclosed(tn, &flag), QPX_ERROR);
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(api.qpx_curve_getpointatdist(tn, 1, kept), QPX_ERROR);
  const qpx_name none = {0, 0};
  // Here kept is merely a place for an output; the null name is refused like the text above.
  EXPECT_EQ(api.qpx_curve_getendpoint(none, kept), QPX_ERROR);
}

TEST_F(EntityListTest, TableCursorsStepRecordsAndSkipLayoutBlocks)
{
  {
    // The tables are open for write only inside these braces and are closed again before the
    // cursor calls read them.
    OdDbBlockTablePtr blocks = drawing->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(L"DOOR");
    blocks->add(block);
    OdDbLayerTablePtr layers = drawing->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    for (const wchar_t* n : {L"A", L"B"}) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(n);
      OdCmColor red;
      red.setColorIndex(1);
      layer->setColor(red);
      // Layer B is switched off, which its list shows by the sign of the colour: colour 1 in group
      // 62 becomes -1.
      layer->setIsOff(std::wstring(n) == L"B");
      layers->add(layer);
    }
    OdDbLinetypeTablePtr linetypes = drawing->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
    dashed->setName(L"THREE");
    // The count goes first, because the lengths are then set into places 0 to 2 that it provides.
    dashed->setNumDashes(3);
    dashed->setDashLengthAt(0, 0.5);
    dashed->setDashLengthAt(1, -0.25);
    dashed->setDashLengthAt(2, 0.1);
    linetypes->add(dashed);
  }
  // Whatever the rewind value, the first call yields the first block that is not a layout's.
  qpx_resbufW* block = api.qpx_tblnextW(L"block", 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(text(block, 0), L"BLOCK");
  EXPECT_EQ(text(block, 2), L"DOOR");
  api.qpx_relrbW(block);
  // DOOR was the only block that is not a layout's, so the second step is already at the end. The
  // table's name was given in small letters before, and both spellings share one cursor.
  EXPECT_EQ(api.qpx_tblnextW(L"BLOCK", 0), nullptr);
  EXPECT_EQ(api.qpx_tblsearchW(L"BLOCK", L"*Model_Space", 0), nullptr);

  // A search that sets the cursor: the next call yields the record after it.
  qpx_resbufW* a = api.qpx_tblsearchW(L"Layer", L"A", 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(find(a, 62)->value.shortValue, 1);
  api.qpx_relrbW(a);
  // A rewind value of -1 does not go back to the start, so the cursor stays where the search for A
  // left it.
  qpx_resbufW* b = api.qpx_tblnextW(L"LAYER", -1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(text(b, 2), L"B");
  EXPECT_EQ(find(b, 62)->value.shortValue, -1);
  api.qpx_relrbW(b);
  // A search for a missing name leaves the cursor at the end.
  EXPECT_EQ(api.qpx_tblsearchW(L"LAYER", L"missing", 1), nullptr);
  EXPECT_EQ(api.qpx_tblnextW(L"LAYER", 0), nullptr);
  // Rewinding with 1 leaves the end and begins the table again, where layer 0 is the first record.
  qpx_resbufW* again = api.qpx_tblnextW(L"LAYER", 1);
  EXPECT_EQ(text(again, 2), L"0");
  api.qpx_relrbW(again);

  qpx_resbufW* lt = api.qpx_tblsearchW(L"LTYPE", L"THREE", 0);
  ASSERT_NE(lt, nullptr);
  std::vector<double> dashes;
  // Group 49 is repeated once for each dash, in order, with gaps as negative lengths; group 73
  // below holds their number.
  for (const qpx_resbufW* n = lt; n; n = n->next)
    if (n->type == 49)
      dashes.push_back(n->value.real);
  EXPECT_EQ(dashes, (std::vector<double>{0.5, -0.25, 0.1}));
  EXPECT_EQ(find(lt, 73)->value.shortValue, 3);
  api.qpx_relrbW(lt);

  qpx_resbufW* ucs = api.qpx_tblnextW(L"CCS", 1);
  EXPECT_EQ(ucs, nullptr);
  EXPECT_EQ(api.qpx_tblnextW(L"NOSUCH", 1), nullptr);
}

TEST_F(EntityListTest, TblmakeMakesAuditedRecordsAndRefusesBadOrTakenNames)
{
  // Makes the groups 0 for the table, 2 for the name and 70 for the flags, then 62 unless the
  // colour is 0. The caller releases the list.
  auto recordList = [&](const wchar_t* table, const std::wstring& name, int color) {
    qpx_resbufW* list = nullptr;
    api.qpxi_resbuf_addW(list, QPX_T_STRING, table);
    list->type = 0;
    api.qpxi_resbuf_addW(list, 2, name.c_str());
    const std::int16_t flags = 0, c = static_cast<std::int16_t>(color);
    api.qpxi_resbuf_addW(list, 70, &flags);
    if (color)
      api.qpxi_resbuf_addW(list, 62, &c);
    return list;
  };
  struct Case
  {
    const wchar_t* table;
    std::wstring name;
    int result;
    int errorNumber;
  };
  // The order matters: the first row makes WALLS, so the second finds the name taken in other
  // letters and gets error 126. A name that is too long or holds a forbidden character gives
  // QPX_T_NIL and no error number, which keeps it apart from a taken one.
  const Case cases[] = {
    {L"layer", L"WALLS", QPX_OK, 0},
    {L"LAYER", L"walls", QPX_ERROR, 126},
    {L"LAYER", std::wstring(256, L'x'), QPX_T_NIL, 0},
    {L"LAYER", L"bad<name", QPX_T_NIL, 0},
    {L"BLOCK", L"B1", QPX_ERROR, 0},
    {L"APPID", L"MYAPP", QPX_OK, 0},
  };
  for (const Case& c : cases) {
    // Cut to 20 characters, so that the name of 256 does not fill a failure message.
    SCOPED_TRACE(QString::fromStdWString(c.name).left(20).toStdString());
    qpx_resbufW* list = recordList(c.table, c.name, 3);
    EXPECT_EQ(api.qpx_tblmakeW(list), c.result);
    EXPECT_EQ(errorNumber(), c.errorNumber);
    api.qpx_relrbW(list);
  }
  OdDbLayerTablePtr layers = drawing->getLayerTableId().safeOpenObject();
  OdDbLayerTableRecordPtr walls = layers->getAt(L"WALLS").safeOpenObject();
  // The refused second request must not have changed the spelling of the layer made first.
  EXPECT_EQ(walls->getName(), OdString(L"WALLS"));
  EXPECT_EQ(walls->color().colorIndex(), 3);

  // The application-data dictionary is made by the first record written into it.
  OdDbDictionaryPtr nod = drawing->getNamedObjectsDictionaryId().safeOpenObject();
  EXPECT_TRUE(nod->getAt(L"APPDATA").isNull());
  // The colour 0 leaves group 62 out of this list; the code 1 group added next is the data of the
  // record.
  qpx_resbufW* data = recordList(L"APPDATA", L"SETTINGS", 0);
  api.qpxi_resbuf_addW(data, 1, L"value");
  EXPECT_EQ(api.qpx_tblmakeW(data), QPX_OK);
  api.qpx_relrbW(data);
  qpx_resbufW* found = api.qpx_tblsearchW(L"appdata", L"SETTINGS", 0);
  ASSERT_NE(found, nullptr);
  // The record is made and searched for under APPDATA, but its own type is XRECORD, and that is
  // what group 0 says.
  EXPECT_EQ(text(found, 0), L"XRECORD");
  EXPECT_EQ(text(found, 1), L"value");
  api.qpx_relrbW(found);
}

TEST_F(EntityListTest, ApplicationsRegisterOnceInUpperCaseAndKeepTheirNames)
{
  EXPECT_EQ(api.qpx_regappW(L"noruapp"), QPX_OK);
  OdDbRegAppTablePtr table = drawing->getRegAppTableId().safeOpenObject();
  EXPECT_FALSE(table->getAt(L"NORUAPP").isNull());
  // The name is held in capitals, so another spelling, here through the narrow call, counts as the
  // same application and gives error 53.
  EXPECT_EQ(api.qpx_regappA("NoruApp"), QPX_ERROR);
  EXPECT_EQ(errorNumber(), 53);

  // Application names, viewports and layouts are not renamed in any letter case.
  for (const wchar_t* t : {L"APPID", L"appid", L"Vport", L"layout"})
    EXPECT_EQ(api.qpx_tblrenW(t, L"NORUAPP", L"OTHER"), QPX_ERROR) << QString::fromWCharArray(t).toStdString();
  EXPECT_FALSE(table->getAt(L"NORUAPP").isNull());
  // A new name must be valid and free.
  EXPECT_EQ(api.qpx_tblrenW(L"LAYER", L"0", L"a*b"), QPX_ERROR);
  qpx_resbufW* list = nullptr;
  api.qpxi_resbuf_addW(list, QPX_T_STRING, L"LAYER");
  list->type = 0;
  api.qpxi_resbuf_addW(list, 2, L"TAKEN");
  ASSERT_EQ(api.qpx_tblmakeW(list), QPX_OK);
  api.qpx_relrbW(list);
  OdDbLayerTablePtr layers = drawing->getLayerTableId().safeOpenObject();
  qpx_resbufW* make = nullptr;
  api.qpxi_resbuf_addW(make, QPX_T_STRING, L"LAYER");
  make->type = 0;
  api.qpxi_resbuf_addW(make, 2, L"FREE");
  ASSERT_EQ(api.qpx_tblmakeW(make), QPX_OK);
  api.qpx_relrbW(make);
  // Names are compared without regard to case, so taken meets the layer TAKEN. FREE keeps its name
  // and can be renamed by the next call.
  EXPECT_EQ(api.qpx_tblrenW(L"LAYER", L"FREE", L"taken"), QPX_ERROR);
  EXPECT_EQ(api.qpx_tblrenW(L"layer", L"FREE", L"RENAMED"), QPX_OK);
  EXPECT_FALSE(layers->getAt(L"RENAMED").isNull());
  EXPECT_EQ(api.qpx_tblpurgeW(L"LAYER", 0), QPX_ERROR);
  EXPECT_EQ(api.qpx_snvalidW(L"ok name", 2), QPX_ERROR);
  // The bar in a name is refused with flag 0 and accepted with flag 1, so the same text passes or
  // fails by the flag alone.
  EXPECT_EQ(api.qpx_snvalidW(L"x|y", 0), QPX_ERROR);
  EXPECT_EQ(api.qpx_snvalidW(L"x|y", 1), QPX_OK);
}

TEST_F(EntityListTest, DictionariesAddRemoveStepSearchAndRename)
{
  qpx_name nod = {0, 0};
  ASSERT_EQ(api.qpx_namedobjdict(nod), QPX_OK);
  OdDbDictionaryPtr own = OdDbDictionary::createObject();
  OdDbDictionaryPtr root = drawing->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId dictId = root->setAt(L"NORU_DICT", own);
  qpx_name dict = {0, 0};
  nameOf(dictId, dict);
  // The three records are first stored in the root dictionary, because they need an id before they
  // can be given to the API by name.
  qpx_name objects[3];
  for (int i = 0; i < 3; ++i) {
    OdDbXrecordPtr x = OdDbXrecord::createObject();
    const OdDbObjectId id = root->setAt(OdString(L"NORU_X") + OdString(std::to_wstring(i).c_str()), x);
    nameOf(id, objects[i]);
  }
  // Lets go of the root dictionary, which was open for write, before the API works on the
  // dictionary inside it.
  root.release();
  // Key b is added before a, so the steps below can tell key order from the order of adding.
  EXPECT_EQ(api.qpx_dictionary_addW(dict, L"b", objects[0]), QPX_OK);
  EXPECT_EQ(api.qpx_dictionary_addW(dict, L"a", objects[1]), QPX_OK);
  // Keys are compared without regard to case, so B is already taken by b.
  EXPECT_EQ(api.qpx_dictionary_addW(dict, L"B", objects[2]), QPX_ERROR);

  // Key order, whatever the rewind value of the first call.
  qpx_resbufW* first = api.qpx_dictionary_nextW(dict, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->value.name[1], objects[1][1]);
  api.qpx_relrbW(first);
  qpx_resbufW* second = api.qpx_dictionary_nextW(dict, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->value.name[1], objects[0][1]);
  api.qpx_relrbW(second);
  EXPECT_EQ(api.qpx_dictionary_nextW(dict, 0), nullptr);

  // The refused rename must leave the key a in place, as the next line renames it to c.
  EXPECT_EQ(api.qpx_dictionary_renameW(dict, L"a", L"b"), QPX_ERROR);
  EXPECT_EQ(api.qpx_dictionary_renameW(dict, L"a", L"c"), QPX_OK);
  qpx_resbufW* found = api.qpx_dictionary_searchW(dict, L"C", 0);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->value.name[1], objects[1][1]);
  api.qpx_relrbW(found);

  qpx_name removed = {0, 0};
  EXPECT_EQ(api.qpx_dictionary_deleteW(dict, L"c", removed), QPX_OK);
  EXPECT_EQ(removed[1], objects[1][1]);
  OdDbObjectId removedId;
  CVyAPI::GetObjectId(removed, removedId);
  // Deleting only takes the key out of the dictionary. The object is handed back by name and is
  // not erased.
  EXPECT_FALSE(removedId.isErased());
  EXPECT_EQ(api.qpx_dictionary_searchW(dict, L"c", 0), nullptr);

  // An entity is no dictionary.
  qpx_name entity = {0, 0};
  nameOf(line({0, 0, 0}, {1, 0, 0}), entity);
  EXPECT_EQ(api.qpx_dictionary_nextW(entity, 1), nullptr);
  EXPECT_EQ(api.qpx_dictionary_addW(entity, L"x", objects[2]), QPX_ERROR);
}

TEST_F(EntityListTest, TheFilerCarries64BitGroupsAndStopsAtTheObjectsEnd)
{
  CVyBagFilerImpl writer;
  // Without a list to read, the filer collects what is written. takeResBuf then hands the list to
  // the test, which gives it to a second filer for reading and releases it at the end.
  writer.init(drawing.get(), OdDb::kDHL_CURRENT, nullptr, &api);
  const OdInt64 big = 0x123456789abLL;
  writer.wrInt64(160, big);
  writer.wrInt64(90, big);
  writer.wrObjectId(330, OdDbObjectId());
  writer.wrString(1001, L"APP");
  qpx_resbufW* list = writer.takeResBuf();
  // Four groups are written but three nodes come out: the null object id under 330 leaves none,
  // and the reader goes from 90 straight to 1001.
  ASSERT_EQ(lengthOf(list), 3);

  CVyBagFilerImpl reader;
  reader.init(drawing.get(), OdDb::kDHL_CURRENT, list, &api);
  EXPECT_EQ(reader.nextItem(), 160);
  EXPECT_EQ(reader.rdInt64(), big);
  EXPECT_EQ(reader.nextItem(), 90);
  // Code 90 holds 32 bits, so of 0x123456789ab only the low part 0x456789ab is left, while 160
  // carried the whole number.
  EXPECT_EQ(reader.rdInt32(), static_cast<OdInt32>(big));
  EXPECT_TRUE(reader.atExtendedData());
  // The object's own data ends where extended data begins, so this is true although a node is
  // left, and nextItem can still step into it.
  EXPECT_TRUE(reader.atEOF());
  EXPECT_FALSE(reader.atSubclassData(L"app"));
  EXPECT_EQ(reader.nextItem(), 1001);
  // The value nextItem gives once the nodes have run out.
  EXPECT_EQ(reader.nextItem(), -9999);
  EXPECT_TRUE(reader.atEndOfObject());
  api.qpx_relrbW(list);
}

// Lists of add-ins are outside input: seeded mutations of real lists (groups dropped, doubled,
// swapped, cut, given other codes of the same kind) are written back or refused, never more, and
// the object still gives its list.
TEST_F(EntityListTest, MutatedListsAreWrittenBackOrRefused)
{
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  p->addVertexAt(0, OdGePoint2d(0, 0));
  p->addVertexAt(1, OdGePoint2d(4, 0), 0.5);
  const OdDbObjectId tagged = line({0, 0, 0}, {3, 4, 0});
  tag(tagged, {{L"ALPHA", L"a"}});
  const OdDbObjectId ids[] = {tagged, circle({1, 1, 0}, 2), append(p)};
  // The seed is fixed, so every run makes the same edits and a failing round can be repeated.
  std::mt19937 random(110);
  // The rounds take the three objects in turn. Accepted edits stay in them, so later rounds start
  // from lists that may already have been altered.
  for (int round = 0; round < 300; ++round) {
    const OdDbObjectId id = ids[round % 3];
    qpx_name name = {0, 0};
    nameOf(id, name);
    // A null application list asks for all extended data, so the line's 1001 and 1000 groups are
    // open to edits too.
    qpx_resbufW* list = api.qpx_entgetxW(name, nullptr, false);
    ASSERT_NE(list, nullptr);
    for (int edits = 1 + random() % 4; edits > 0; --edits) {
      const int length = lengthOf(list);
      // Never the -1 head: that only names the object.
      const int at = 1 + static_cast<int>(random() % std::max(1, length - 1));
      // Each edit relinks the chain through the node before the chosen one. With at 3 in a list of
      // five, two steps end on index 2 and node is index 3; the checks on next keep the walk from
      // passing the last pair.
      qpx_resbufW* before = list;
      for (int i = 1; i < at && before->next && before->next->next; ++i)
        before = before->next;
      qpx_resbufW* node = before->next;
      // An earlier cut can leave only the head, and then there is nothing more to edit in this
      // round.
      if (!node)
        break;
      switch (random() % 5) {
      case 0: // drop
        before->next = node->next;
        // Releasing frees everything linked behind a node, so it must be cut loose before it is
        // dropped.
        node->next = nullptr;
        api.qpx_relrbW(node);
        break;
      case 1: { // double
        qpx_resbufW* rest = node->next;
        // Copying follows the chain as well, so the node is cut off for a moment to copy it alone;
        // the rest is then hung behind the copy.
        node->next = nullptr;
        qpx_resbufW* copy = nullptr;
        api.qpx_copyresbufW(node, &copy);
        node->next = copy;
        copy->next = rest;
        break;
      }
      case 2: // swap with the next
        // The chain before, node, next becomes before, next, node. The last node has no partner
        // and stays where it is.
        if (qpx_resbufW* next = node->next) {
          node->next = next->next;
          next->next = node;
          before->next = next;
        }
        break;
      case 3: // cut
        // Frees the chosen node with all that follows, so the link to it must be cleared right
        // after.
        api.qpx_relrbW(node);
        before->next = nullptr;
        break;
      default: { // another code of the same kind
        const int kind = VyQpxKind(node->type);
        // A node's value is released according to its code, so a new code from 0 to 1071 is taken
        // only when it has the same kind. If twenty tries find none, the node keeps its code.
        for (int tries = 0; tries < 20; ++tries) {
          const int code = static_cast<int>(random() % 1072);
          if (VyQpxKind(code) == kind) {
            node->type = static_cast<std::int16_t>(code);
            break;
          }
        }
        break;
      }
      }
    }
    const int result = api.qpx_entmodW(list);
    EXPECT_TRUE(result == QPX_OK || result == QPX_ERROR) << round << " " << result;
    // The list still belongs to the test after entmod, whether it was written back or refused.
    api.qpx_relrbW(list);
    qpx_resbufW* after = api.qpx_entgetW(name, false);
    EXPECT_NE(after, nullptr) << round;
    api.qpx_relrbW(after);
  }
}

// A kept list serves the next request until its object, or an object it refers to, changes.
TEST_F(EntityListTest, KeptListsGoWithChangesOfTheObjectAndOfWhatItRefersTo)
{
  OdDbDictionaryPtr own = OdDbDictionary::createObject();
  OdDbDictionaryPtr root = drawing->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId dictId = root->setAt(L"NORU_KEPT", own);
  OdDbXrecordPtr x = OdDbXrecord::createObject();
  const OdDbObjectId xid = own->setAt(L"ENTRY", x);
  // The dictionary and its record are closed before any list is asked for, so nothing kept below
  // is read from objects still open for write.
  own.release();
  x.release();
  root.release();
  const OdDbObjectId l = line({0, 0, 0}, {1, 0, 0});
  CVyQPXCache* cache = api.GetEntityCache();
  qpx_name dict = {0, 0}, ln = {0, 0};
  nameOf(dictId, dict);
  nameOf(l, ln);

  qpx_resbufW* first = api.qpx_entgetW(ln, false);
  EXPECT_TRUE(cache->holds(l.asStableId()));
  qpx_resbufW* second = api.qpx_entgetW(ln, false);
  EXPECT_EQ(shape(first), shape(second));
  EXPECT_DOUBLE_EQ(find(second, 11)->value.point[0], 1);
  // A request served from the cache gives a list of its own, so both results have to be released.
  api.qpx_relrbW(first);
  api.qpx_relrbW(second);
  // A change of the object is seen at once.
  OdDbLine::cast(l.safeOpenObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(6, 0, 0));
  // The pointer that changed the line was a temporary, so the line is already closed again when
  // the cache is asked.
  EXPECT_FALSE(cache->holds(l.asStableId()));
  qpx_resbufW* changed = api.qpx_entgetW(ln, false);
  EXPECT_DOUBLE_EQ(find(changed, 11)->value.point[0], 6);
  api.qpx_relrbW(changed);

  // The dictionary's list names its entry: a change of the entry drops it too.
  qpx_resbufW* entries = api.qpx_entgetW(dict, false);
  ASSERT_NE(entries, nullptr);
  api.qpx_relrbW(entries);
  // The caller's list is gone by now, so what the cache holds is its own copy.
  EXPECT_TRUE(cache->holds(dictId.asStableId()));
  OdResBufPtr data = OdResBuf::newRb(1);
  data->setString(L"changed");
  OdDbXrecord::cast(xid.safeOpenObject(OdDb::kForWrite))->setFromRbChain(data.get());
  // Only the record was written and the dictionary was not touched, so its list was dropped
  // because of the entry it names.
  EXPECT_FALSE(cache->holds(dictId.asStableId()));

  // Unbound, nothing is kept.
  const int live = CVyQPXCache::s_Count;
  api.SetDatabase(nullptr);
  EXPECT_LT(CVyQPXCache::s_Count, live);
  api.SetDatabase(&document);
}

// A group the writer gives a value its code does not hold is kept empty in the code's own kind,
// so the list releases and converts by its codes alone.
TEST_F(EntityListTest, AValueItsGroupCodeDoesNotHoldIsWrittenEmpty)
{
  CVyBagFilerImpl writer;
  writer.init(drawing.get(), OdDb::kDHL_CURRENT, nullptr, &api);
  // Each value is of another kind than its code holds: text under -3, a number under 1 and text
  // under 40. The nodes are still made, in order, but without the values.
  writer.wrString(-3, L"text");
  writer.wrInt16(1, 5);
  writer.wrString(40, L"not a number");
  qpx_resbufW* list = writer.takeResBuf();
  ASSERT_EQ(lengthOf(list), 3);
  EXPECT_EQ(list->type, -3);
  EXPECT_EQ(list->value.shortValue, 0);
  // A code for text gets an empty string and not a null pointer.
  ASSERT_NE(list->next->value.string, nullptr);
  EXPECT_STREQ(list->next->value.string, L"");
  EXPECT_EQ(list->next->next->value.shortValue, 0);
  api.qpx_relrbW(list);
}
