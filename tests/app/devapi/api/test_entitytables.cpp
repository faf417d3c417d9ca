// The entity walk by position, display updates, name checks and handles, and the table functions
// that change, make current, delete and test records, with the whole lists of views, viewports
// and dimension styles.
#include "DbBlockTableRecord.h"
#include "DbDimStyleTable.h"
#include "DbDimStyleTableRecord.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"
#include "DbUCSTable.h"
#include "DbUCSTableRecord.h"
#include "DbViewTable.h"
#include "DbViewTableRecord.h"
#include "DbViewportTable.h"
#include "DbViewportTableRecord.h"
#include "apitestsupport.h"
#include "cvygsmodelimpl.h"
#include "devapi/cvybagfilerimpl.h"
#include "devapi/cvyqpxcache.h"

using namespace noru::test::devapi;

namespace
{
// Fixture that builds drawing content through the OdDb classes and then reads it back through the
// qpx functions of `api`, so each side checks the other. The helpers return object ids, and nameOf
// turns an id into the qpx_name value that the api expects. Any list that comes from the api or
// from recordList belongs to the test, which hands it back with qpx_relrbW.
class EntityTableTest : public ApiTest
{
protected:
  // Appends a vertical line of length 1 at the given x to model space. Call order decides the walk
  // order in the position test, and a layer passed by name has to exist already.
  OdDbObjectId line(double x, const wchar_t* layer = nullptr)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setStartPoint(OdGePoint3d(x, 0, 0));
    l->setEndPoint(OdGePoint3d(x, 1, 0));
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId id = space->appendOdDbEntity(l);
    // The layer is given by name and looked up in the line's own database, so this follows the
    // append that makes the line part of the drawing.
    if (layer)
      l->setLayer(layer);
    return id;
  }
  OdDbObjectId layer(const wchar_t* name, bool frozen = false)
  {
    OdDbLayerTablePtr layers = drawing->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    record->setName(name);
    record->setIsFrozen(frozen);
    return layers->add(record);
  }
  // Only slot 1 tells entities apart here; slot 0 stays 0 in the names these tests build by hand.
  static std::uint64_t nameOf(const OdDbObjectId& id)
  {
    qpx_name n = {0, 0};
    CVyAPI::GetEntityName(id, n);
    return n[1];
  }
  // Returns the first node with the code, or null if the list has none. The node still belongs to
  // the list, so it must not be used after qpx_relrbW; tests that edit a value in place cast the
  // const away.
  static const qpx_resbufW* find(const qpx_resbufW* list, int code)
  {
    for (; list; list = list->next)
      if (list->type == code)
        return list;
    return nullptr;
  }
  // Keeps the order and the repeats of the list, so comparing the result checks the sequence of
  // groups as well as their presence.
  static std::vector<int> codes(const qpx_resbufW* list)
  {
    std::vector<int> out;
    for (; list; list = list->next)
      out.push_back(list->type);
    return out;
  }
  // Builds the shortest list that names a record: group 0 with the table, then group 2 with the
  // record name. The table name is added as a plain string and retagged to 0 while it is still the
  // only node, so `list` is certain to point at it.
  qpx_resbufW* recordList(const wchar_t* table, const wchar_t* name)
  {
    qpx_resbufW* list = nullptr;
    api.qpxi_resbuf_addW(list, QPX_T_STRING, table);
    list->type = 0;
    api.qpxi_resbuf_addW(list, 2, name);
    return list;
  }
};
} // namespace

TEST_F(EntityTableTest, EntposWalksTheActiveLayoutFromTheCurrentEntityWithoutMovingIt)
{
  const OdDbObjectId a = line(0), b = line(1), c = line(2);
  qpx_name out = {0, 0};
  // No current entity yet: the first becomes it.
  struct Step
  {
    int position;
    int result;
    OdDbObjectId expected;
  };
  // With a as the current entity, 2 gives the next one, b, and gives b again when repeated,
  // because a call never moves the current entity. Position 4 gives a itself, 1 the last, c, and 0
  // the first, a. Position 3 asks for the one before a, which does not exist, and 7 is no known
  // position.
  const Step steps[] = {
    {2, QPX_OK, b}, {2, QPX_OK, b},     {4, QPX_OK, a},     {1, QPX_OK, c},
    {0, QPX_OK, a}, {3, QPX_ERROR, {}}, {7, QPX_ERROR, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.position);
    EXPECT_EQ(api.qpx_entpos(step.position, out), step.result);
    // A failed call must also clear the name, otherwise the result of the previous step would
    // still be in `out`.
    EXPECT_EQ(out[1], step.result == QPX_OK ? nameOf(step.expected) : 0u);
  }
  // Deleted entities are stepped over; a current entity that is gone starts the walk anew.
  api.SetCurrentEntity(b);
  // With b current and then deleted, position 4 falls back to a, the first entity left. Position 2
  // then gives c, since b between them is skipped.
  qpx_name bn = {0, nameOf(b)};
  ASSERT_EQ(api.qpx_entdel(bn), QPX_OK);
  EXPECT_EQ(api.qpx_entpos(4, out), QPX_OK);
  EXPECT_EQ(out[1], nameOf(a));
  EXPECT_EQ(api.qpx_entpos(2, out), QPX_OK);
  EXPECT_EQ(out[1], nameOf(c));
}

TEST_F(EntityTableTest, EntupdEntcheckHandentAndHatchAnswerByTheirNames)
{
  const OdDbObjectId a = line(0);
  const qpx_name an = {0, nameOf(a)};
  auto* model = dynamic_cast<CVyGsModelImpl*>(drawing->GetVyGsModel());
  ASSERT_NE(model, nullptr);
  // Empties the queue first, so that the comparison below sees just the update requested by
  // qpx_entupd.
  model->ClearPendingUpdates();
  EXPECT_EQ(api.qpx_entupd(an), QPX_OK);
  EXPECT_EQ(model->GetPendingUpdates(), std::vector<OdDbObjectId>{a});
  // A record is not shown, but the answer is the same.
  const qpx_name layerName = {0, nameOf(drawing->getLayerZeroId())};
  EXPECT_EQ(api.qpx_entupd(layerName), QPX_OK);
  EXPECT_EQ(model->GetPendingUpdates().size(), 1u);

  const qpx_name null = {0, 0};
  struct Check
  {
    const qpx_name* name;
    int result;
    int errorNumber;
  };
  // The line is deleted before the checks on purpose: qpx_entcheck still answers QPX_OK for a
  // deleted entity, while a null name and a layer record both give an error with number 2.
  ASSERT_EQ(api.qpx_entdel(an), QPX_OK);
  const Check checks[] = {{&an, QPX_OK, 0}, {&null, QPX_ERROR, 2}, {&layerName, QPX_ERROR, 2}};
  for (const Check& check : checks) {
    EXPECT_EQ(api.qpx_entcheck(*check.name), check.result);
    EXPECT_EQ(errorNumber(), check.errorNumber);
  }
  // A second qpx_entdel on the same name brings the line back, so the handle lookups below work on
  // a live entity.
  ASSERT_EQ(api.qpx_entdel(an), QPX_OK);

  qpx_name out = {0, 0};
  // Handles are passed as hexadecimal text. The wide call gets it in upper case and the narrow
  // call in lower case, and both must find the same line.
  const std::wstring handle = QString::number(a.getHandle().value(), 16).toUpper().toStdWString();
  EXPECT_EQ(api.qpx_handentW(handle.c_str(), out), QPX_OK);
  EXPECT_EQ(out[1], nameOf(a));
  EXPECT_EQ(api.qpx_handentA(QString::fromStdWString(handle).toLower().toLatin1().constData(), out), QPX_OK);
  EXPECT_EQ(out[1], nameOf(a));
  // `out` still holds the line's name when the loop starts, so the first failure also shows that
  // the name is reset. FFFFFFF is valid hexadecimal but belongs to no object, unlike ZZ, which is
  // no number at all.
  for (const wchar_t* bad : {L"", L"ZZ", L"FFFFFFF", L"0"}) {
    EXPECT_EQ(api.qpx_handentW(bad, out), QPX_ERROR) << QString::fromWCharArray(bad).toStdString();
    EXPECT_EQ(out[1], 0u);
  }
  EXPECT_EQ(api.qpx_hatch(an, out), 0);
}

TEST_F(EntityTableTest, TblmodChangesTheNamedRecordAndKeepsItsName)
{
  layer(L"WALLS");
  qpx_resbufW* list = api.qpx_tblsearchW(L"LAYER", L"WALLS", 0);
  ASSERT_NE(list, nullptr);
  // Group 62 carries two facts for a layer: the absolute value is the color and a negative sign
  // means off. Writing -5 must therefore give color index 5 and a layer that is off.
  const_cast<qpx_resbufW*>(find(list, 62))->value.shortValue = -5;
  EXPECT_EQ(api.qpx_tblmodW(list), QPX_OK);
  api.qpx_relrbW(list);
  OdDbLayerTablePtr layers = drawing->getLayerTableId().safeOpenObject();
  OdDbLayerTableRecordPtr walls = layers->getAt(L"WALLS").safeOpenObject();
  EXPECT_EQ(walls->color().colorIndex(), 5);
  EXPECT_TRUE(walls->isOff());

  // The name may stand anywhere; what stands before it is still written.
  qpx_resbufW* moved = nullptr;
  api.qpxi_resbuf_addW(moved, QPX_T_STRING, L"layer");
  moved->type = 0;
  // Numbers are handed to qpxi_resbuf_addW by address, while strings are passed directly.
  const std::int16_t color = 2;
  api.qpxi_resbuf_addW(moved, 62, &color);
  api.qpxi_resbuf_addW(moved, 2, L"walls");
  EXPECT_EQ(api.qpx_tblmodW(moved), QPX_OK);
  api.qpx_relrbW(moved);
  walls = layers->getAt(L"WALLS").safeOpenObject();
  EXPECT_EQ(walls->color().colorIndex(), 2);
  // The list spelled the name in lower case. That is enough to find the record, but the stored
  // spelling must stay as it was.
  EXPECT_EQ(walls->getName(), OdString(L"WALLS"));

  // Three lists that lead to no record: an unknown name, a list without group 2, and no list at
  // all. Each must give an error.
  qpx_resbufW* missing = recordList(L"LAYER", L"NOSUCH");
  EXPECT_EQ(api.qpx_tblmodW(missing), QPX_ERROR);
  api.qpx_relrbW(missing);
  qpx_resbufW* unnamed = nullptr;
  api.qpxi_resbuf_addW(unnamed, QPX_T_STRING, L"LAYER");
  unnamed->type = 0;
  EXPECT_EQ(api.qpx_tblmodW(unnamed), QPX_ERROR);
  api.qpx_relrbW(unnamed);
  EXPECT_EQ(api.qpx_tblmodW(nullptr), QPX_ERROR);
}

TEST_F(EntityTableTest, TblsetMakesRecordsCurrentByTheirTable)
{
  const OdDbObjectId walls = layer(L"WALLS");
  const OdDbObjectId frozen = layer(L"ICE", true);
  OdDbObjectId ucs;
  {
    // The inner scope closes the table and the new record, both open for write, before qpx_tblsetW
    // needs them.
    OdDbUCSTablePtr table = drawing->getUCSTableId().safeOpenObject(OdDb::kForWrite);
    OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::createObject();
    record->setName(L"TILTED");
    ucs = table->add(record);
  }
  struct Case
  {
    const wchar_t* table;
    const wchar_t* name;
    int result;
  };
  // Table and record names match in any case. A frozen layer is refused as current, and CCS is the
  // table name that reaches the UCS table, as the UCSNAME check below confirms.
  const Case cases[] = {{L"layer", L"walls", QPX_OK},     {L"LAYER", L"ICE", QPX_ERROR},
                        {L"LAYER", L"NOSUCH", QPX_ERROR}, {L"CCS", L"TILTED", QPX_OK},
                        {L"VIEW", L"ANY", QPX_ERROR},     {L"APPID", L"ACAD", QPX_ERROR},
                        {L"STYLE", L"Standard", QPX_OK}};
  for (const Case& c : cases)
    EXPECT_EQ(api.qpx_tblsetW(c.table, c.name), c.result) << QString::fromWCharArray(c.table).toStdString();
  // The two refused LAYER rows run after WALLS was set, so this also shows that a failed call
  // leaves the current layer alone.
  EXPECT_EQ(drawing->getCLAYER(), walls);
  EXPECT_NE(drawing->getCLAYER(), frozen);
  EXPECT_EQ(drawing->getUCSNAME(), ucs);
  EXPECT_EQ(api.qpx_tblsetA("LTYPE", "Continuous"), QPX_OK);
}

TEST_F(EntityTableTest, TbldelErasesOnlyWhatNothingUsesAndTblcheckrefTells)
{
  layer(L"USED");
  layer(L"FREE");
  layer(L"CURRENT");
  line(0, L"USED");
  // Being current counts as a use, so CURRENT cannot be deleted although no entity lies on it.
  ASSERT_EQ(api.qpx_tblsetW(L"LAYER", L"CURRENT"), QPX_OK);
  struct Case
  {
    const wchar_t* table;
    const wchar_t* name;
    int referenced;
    int deleted;
  };
  // For qpx_tblcheckrefW, QPX_OK means the record is in use, QPX_NONE that nothing uses it, and
  // QPX_ERROR that the question cannot be answered for that table or name. Only the QPX_NONE row
  // may be deleted.
  const Case cases[] = {
    {L"LAYER", L"USED", QPX_OK, QPX_ERROR},       {L"LAYER", L"CURRENT", QPX_OK, QPX_ERROR},
    {L"LAYER", L"0", QPX_OK, QPX_ERROR},          {L"LAYER", L"NOSUCH", QPX_ERROR, QPX_ERROR},
    {L"vport", L"*Active", QPX_ERROR, QPX_ERROR}, {L"Layout", L"Layout1", QPX_ERROR, QPX_ERROR},
    {L"layer", L"FREE", QPX_NONE, QPX_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromWCharArray(c.name).toStdString());
    // The reference check has to come first, because a successful delete in the same row would
    // take away the record it asks about.
    EXPECT_EQ(api.qpx_tblcheckrefW(c.table, c.name), c.referenced);
    EXPECT_EQ(api.qpx_tbldelW(c.table, c.name), c.deleted);
  }
  OdDbLayerTablePtr layers = drawing->getLayerTableId().safeOpenObject();
  EXPECT_TRUE(layers->getAt(L"FREE").isNull());
  EXPECT_FALSE(layers->getAt(L"USED").isNull());
  EXPECT_EQ(api.qpx_tblsearchW(L"LAYER", L"FREE", 0), nullptr);
  // Unlike qpx_entdel, a second delete does not bring the record back; it fails because the name
  // is no longer found.
  EXPECT_EQ(api.qpx_tbldelA("LAYER", "FREE"), QPX_ERROR);
}

TEST_F(EntityTableTest, ViewsViewportsAndDimensionStylesGiveTheirWholeLists)
{
  {
    OdDbViewTablePtr views = drawing->getViewTableId().safeOpenObject(OdDb::kForWrite);
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(L"FRONT");
    view->setHeight(20);
    view->setWidth(30);
    view->setCenterPoint(OdGePoint2d(4, 5));
    view->setFrontClipDistance(2.5);
    view->setBackClipDistance(-1.5);
    view->setUcsAssociatedToView(true);
    // The values differ from one another so that swapped groups would show: origin z 3 comes back
    // in group 110, center y 5 in group 10, and the clip distances 2.5 and -1.5 in 43 and 44.
    view->setUcs(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
    views->add(view);
    OdDbDimStyleTablePtr styles = drawing->getDimStyleTableId().safeOpenObject(OdDb::kForWrite);
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::createObject();
    style->setName(L"NARROW");
    style->setDimtxsty(drawing->getTextStyleStandardId());
    style->setDimdli(0.5);
    style->setDimtih(false);
    style->setDimpost(L"<> mm");
    style->setDimtmove(2);
    OdCmColor red;
    red.setColorIndex(1);
    style->setDimclrd(red);
    styles->add(style);
  }
  qpx_resbufW* view = api.qpx_tblsearchW(L"VIEW", L"FRONT", 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(codes(view),
            (std::vector<int>{0, 2, 70, 40, 10, 41, 11, 12, 42, 43, 44, 50, 71, 72, 110, 111, 112, 79, 146}));
  EXPECT_DOUBLE_EQ(find(view, 43)->value.real, 2.5);
  EXPECT_DOUBLE_EQ(find(view, 44)->value.real, -1.5);
  EXPECT_EQ(find(view, 72)->value.shortValue, 1);
  EXPECT_DOUBLE_EQ(find(view, 110)->value.point[2], 3);
  EXPECT_DOUBLE_EQ(find(view, 10)->value.point[1], 5);
  api.qpx_relrbW(view);

  // Set on the drawing and not on a record, yet it must show up as 1 in group 76 of the active
  // viewport. The other viewport values checked below are ones the drawing already has.
  drawing->setGRIDMODE(true);
  qpx_resbufW* vport = api.qpx_tblsearchW(L"VPORT", L"*Active", 0);
  ASSERT_NE(vport, nullptr);
  EXPECT_EQ(codes(vport),
            (std::vector<int>{0,  2,  70, 10, 11, 12, 13, 14, 15, 16, 17, 40,  41,  42,  43, 44,
                              50, 51, 71, 72, 73, 74, 75, 76, 77, 78, 65, 110, 111, 112, 79, 146}));
  EXPECT_EQ(find(vport, 76)->value.shortValue, 1);
  EXPECT_EQ(find(vport, 72)->value.shortValue, 1000);
  EXPECT_DOUBLE_EQ(find(vport, 14)->value.point[0], 0.5);
  EXPECT_DOUBLE_EQ(find(vport, 111)->value.point[0], 1);
  api.qpx_relrbW(vport);

  qpx_resbufW* style = api.qpx_tblsearchW(L"DIMSTYLE", L"NARROW", 0);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(codes(style).size(), 58u);
  EXPECT_EQ(std::wstring(find(style, 3)->value.string), L"<> mm");
  EXPECT_EQ(std::wstring(find(style, 5)->value.string), L"");
  EXPECT_DOUBLE_EQ(find(style, 43)->value.real, 0.5);
  EXPECT_EQ(find(style, 73)->value.shortValue, 0);
  EXPECT_EQ(find(style, 176)->value.shortValue, 1);
  // This value is converted, not copied: the text movement of 2 set above comes out as 5 in group
  // 287, the DXF code of the older DIMFIT variable.
  EXPECT_EQ(find(style, 287)->value.shortValue, 5);
  // A reference to another record is given as an entity name, so it is compared through nameOf.
  EXPECT_EQ(find(style, 340)->value.name[1], nameOf(drawing->getTextStyleStandardId()));
  api.qpx_relrbW(style);
}

TEST_F(EntityTableTest, NoMoreListsAreKeptThanTheCacheHolds)
{
  const OdDbObjectId a = line(0);
  const qpx_name an = {0, nameOf(a)};
  CVyQPXCache* cache = api.GetEntityCache();
  // The count is static and shared by the caches of all drawings, so the real value is saved here
  // and put back before the second request.
  const int live = CVyQPXCache::s_Count;
  // Other drawings hold the rest of the items: this one gets none, yet every request is answered.
  CVyQPXCache::s_Count = CVyQPXCache::kLimit;
  qpx_resbufW* first = api.qpx_entgetW(an, false);
  // The checks up to the restore are EXPECT and not ASSERT: an ASSERT would leave the test early
  // and later tests would find the cache full.
  EXPECT_NE(first, nullptr);
  EXPECT_FALSE(cache->holds(a.asStableId()));
  EXPECT_EQ(CVyQPXCache::s_Count, CVyQPXCache::kLimit);
  api.qpx_relrbW(first);
  CVyQPXCache::s_Count = live;
  qpx_resbufW* kept = api.qpx_entgetW(an, false);
  EXPECT_TRUE(cache->holds(a.asStableId()));
  api.qpx_relrbW(kept);
}

TEST_F(EntityTableTest, ListsWithDefaultsAreKeptApartAndHandedOutAsCopies)
{
  const OdDbObjectId a = line(0);
  OdDbObjectPtr object = a.safeOpenObject();
  CVyQPXCache* cache = api.GetEntityCache();
  qpx_resbufW* plain = oddbEntGetEx(object.get(), &api, false);
  // The same entity can have two kept lists, one plain and one with defaults; the second argument
  // of `holds` selects which one is asked about.
  qpx_resbufW* full = oddbEntGetExWithDefaults(object.get(), &api);
  ASSERT_NE(full, nullptr);
  EXPECT_GT(codes(full).size(), codes(plain).size());
  EXPECT_TRUE(cache->holds(a.asStableId()));
  EXPECT_TRUE(cache->holds(a.asStableId(), true));
  // What a caller does to its list (a filter's masked value, say) stays out of the kept one.
  const std::vector<int> before = codes(full);
  // Changes the layer node in the caller's own list. If the cache had handed out its own nodes,
  // the next request would show 62 in place of 8.
  const_cast<qpx_resbufW*>(find(full, 8))->type = 62;
  qpx_resbufW* again = oddbEntGetExWithDefaults(object.get(), &api);
  EXPECT_EQ(codes(again), before);
  api.qpx_relrbW(plain);
  api.qpx_relrbW(full);
  api.qpx_relrbW(again);
  // The object opened for read is let go before the line is opened for write.
  object.release();
  // The temporary pointer closes the line at the end of this statement, so the change is complete
  // when the next check expects the kept list to be gone.
  OdDbLine::cast(a.safeOpenObject(OdDb::kForWrite))->setEndPoint(OdGePoint3d(9, 9, 0));
  EXPECT_FALSE(cache->holds(a.asStableId(), true));

  // The common values: group 0 and the entity's own groups, not the line's geometry.
  object = a.safeOpenObject();
  qpx_resbufW* common = nullptr;
  ASSERT_EQ(api.GetEntityW(object.get(), nullptr, false, &common, true, false), QPX_OK);
  EXPECT_EQ(codes(common).front(), -1);
  EXPECT_EQ(std::wstring(find(common, 0)->value.string), L"LINE");
  EXPECT_NE(find(common, 8), nullptr);
  EXPECT_EQ(find(common, 10), nullptr);
  api.qpx_relrbW(common);
  qpx_resbufW* withDefaults = nullptr;
  ASSERT_EQ(api.GetEntityW(object.get(), nullptr, true, &withDefaults, false, false), QPX_OK);
  // The 9 is the end point set above, which shows that the list was built anew after the change.
  EXPECT_DOUBLE_EQ(find(withDefaults, 11)->value.point[0], 9);
  api.qpx_relrbW(withDefaults);
  // A dictionary is an object but not an entity, so it has no common entity values. The failed
  // call leaves `none` null, and there is nothing to release.
  OdDbObjectPtr dictionary = drawing->getNamedObjectsDictionaryId().safeOpenObject();
  EXPECT_EQ(oddbEntGetExCommonEntityValues(dictionary.get(), &api), nullptr);
  qpx_resbufW* none = nullptr;
  EXPECT_EQ(api.GetEntityW(dictionary.get(), nullptr, false, &none, true, false), QPX_ERROR);
  EXPECT_EQ(none, nullptr);
}
