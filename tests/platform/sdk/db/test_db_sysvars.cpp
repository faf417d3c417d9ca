#include <gtest/gtest.h>

#include <functional>

#include "DbSysVarDict.h"
#include "ResBuf.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
class SysVarTest : public DbTest
{
protected:
  void SetUp() override { db = newDrawing(); }

  static OdResBufPtr intRb(int value)
  {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16);
    rb->setInt16(static_cast<OdInt16>(value));
    return rb;
  }
  static OdResBufPtr textRb(const OdChar* value)
  {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
    rb->setString(value);
    return rb;
  }
  static OdResult codeOf(const std::function<void()>& fn)
  {
    try {
      fn();
    } catch (const OdError& e) {
      return e.code();
    }
    return eOk;
  }

  OdDbDatabasePtr db;
};

// A variable of the test's own, kept outside any drawing.
OdInt32 g_dummy = 0;
OdResBufPtr getDummy(const OdDbDatabase*)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt32);
  rb->setInt32(g_dummy);
  return rb;
}
void setDummy(OdDbDatabase*, const OdResBuf* rb) { g_dummy = rb->getInt32(); }

// The header names the SDK registers itself, with whether they are read-only there.
struct SdkName
{
  const OdChar* name;
  bool readOnly;
};
const SdkName kSdkNames[] = {{L"BACKZ", true},
                             {L"CTAB", false},
                             {L"CPLOTSTYLE", false},
                             {L"CVPORT", false},
                             {L"DWGNAME", true},
                             {L"DWGPREFIX", true},
                             {L"DWGTITLED", true},
                             {L"FRONTZ", true},
                             {L"GRIDMODE", false},
                             {L"GRIDUNIT", false},
                             {L"SNAPANG", false},
                             {L"SNAPBASE", false},
                             {L"SNAPISOPAIR", false},
                             {L"SNAPMODE", false},
                             {L"SNAPSTYL", false},
                             {L"SNAPUNIT", false},
                             {L"SYSCODEPAGE", true},
                             {L"TARGET", true},
                             {L"UCSFOLLOW", false},
                             {L"UCSICON", false},
                             {L"UCSVP", false},
                             {L"VIEWCTR", true},
                             {L"VIEWDIR", true},
                             {L"VIEWMODE", true},
                             {L"VIEWSIZE", true},
                             {L"VIEWTWIST", true},
                             {L"WORLDUCS", true},
                             {L"LOGINNAME", true},
                             {L"DATE", true},
                             {L"CDATE", true},
                             {L"CANNOSCALEVALUE", true},
                             {L"DIMANNO", true},
                             {L"PERSPECTIVE", false},
                             {L"IMAGEFRAME", false},
                             {L"OLEFRAME", false},
                             {L"GRIDDISPLAY", false},
                             {L"GRIDMAJOR", false},
                             {L"VSBACKGROUNDS", false},
                             {L"VSEDGECOLOR", false},
                             {L"VSEDGEJITTER", false},
                             {L"VSEDGELEX", false},
                             {L"VSEDGEOVERHANG", false},
                             {L"VSEDGES", false},
                             {L"VSEDGESMOOTH", false},
                             {L"VSFACECOLORMODE", false},
                             {L"VSFACEHIGHLIGHT", false},
                             {L"VSFACEOPACITY", false},
                             {L"VSFACESTYLE", false},
                             {L"VSHALOGAP", false},
                             {L"VSINTERSECTIONCOLOR", false},
                             {L"VSINTERSECTIONEDGES", false},
                             {L"VSINTERSECTIONLTYPE", false},
                             {L"VSISOONTOP", false},
                             {L"VSLIGHTINGQUALITY", false},
                             {L"VSMATERIALMODE", false},
                             {L"VSMONOCOLOR", false},
                             {L"VSOBSCUREDCOLOR", false},
                             {L"VSOBSCUREDEDGES", false},
                             {L"VSOBSCUREDLTYPE", false},
                             {L"VSOCCLUDEDCOLOR", false},
                             {L"VSOCCLUDEDEDGES", false},
                             {L"VSOCCLUDEDLTYPE", false},
                             {L"VSSHADOWS", false},
                             {L"VSSILHEDGES", false},
                             {L"VSSILHWIDTH", false},
                             {L"NAVVCUBEDISPLAY", false},
                             {L"DEFAULTLIGHTING", false},
                             {L"DEFAULTLIGHTINGTYPE", false},
                             {L"MEASUREMENT", false},
                             {L"TILEMODE", false},
                             {L"MENUNAME", true}};
} // namespace

TEST_F(SysVarTest, ADummyEntryRoundTripsThroughGetAndSetSysVar)
{
  OdRxDictionaryPtr dict = odDbSysVarDictionary();
  OdSysVarInfoPtr entry = OdRxObjectImpl<OdSysVarInfo>::createObject();
  entry->m_getFn = &getDummy;
  entry->m_setFn = &setDummy;
  dict->putAt(L"NORUTESTVAR", entry);

  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt32);
  value->setInt32(4242);
  db->setSysVar(L"NORUTESTVAR", value);
  EXPECT_EQ(g_dummy, 4242);
  EXPECT_EQ(db->getSysVar(L"NORUTESTVAR")->getInt32(), 4242);
  dict->remove(L"NORUTESTVAR");
  EXPECT_EQ(codeOf([&] { db->getSysVar(L"NORUTESTVAR"); }), eUnknownSysVar);
}

TEST_F(SysVarTest, TheSdkRegistersItsHeaderNamesWithTheirSetters)
{
  OdRxDictionaryPtr dict = odDbSysVarDictionary();
  ASSERT_EQ(sizeof(kSdkNames) / sizeof(kSdkNames[0]), 71u);
  for (const SdkName& row : kSdkNames) {
    OdSysVarInfoPtr info = OdSysVarInfo::cast(dict->getAt(row.name));
    ASSERT_TRUE(info) << OdString(row.name).toUtf8();
    EXPECT_NE(info->m_getFn, nullptr) << OdString(row.name).toUtf8();
    EXPECT_EQ(info->m_setFn == nullptr, row.readOnly) << OdString(row.name).toUtf8();
    EXPECT_EQ(info->m_mapTypeFn != nullptr, OdString(row.name) == L"CTAB") << OdString(row.name).toUtf8();
    // Every entry answers for a new drawing.
    EXPECT_TRUE(info->m_getFn(db)) << OdString(row.name).toUtf8();
  }
}

TEST_F(SysVarTest, HeaderValuesByNameReachTheDrawingAndAreUndone)
{
  db->startUndoRecord();
  db->setSysVar(L"GRIDMODE", intRb(1));
  EXPECT_TRUE(db->getGRIDMODE());
  OdResBufPtr read = db->getSysVar(L"gridmode"); // names also match without case
  EXPECT_EQ(read->restype(), OdResBuf::kRtInt16);
  EXPECT_EQ(read->getInt16(), 1);
  db->undo();
  EXPECT_FALSE(db->getGRIDMODE());
}

TEST_F(SysVarTest, CtabReadsAndTakesLayoutNames)
{
  OdResBufPtr ctab = db->getSysVar(L"CTAB");
  EXPECT_EQ(ctab->restype(), OdResBuf::kRtString);
  EXPECT_EQ(ctab->getString(), OdString(L"Model"));
  EXPECT_EQ(db->getSysVar(L"TILEMODE")->getInt16(), 1);

  db->setSysVar(L"CTAB", textRb(L"layout1"));
  EXPECT_FALSE(db->getTILEMODE());
  EXPECT_EQ(db->getSysVar(L"CTAB")->getString(), OdString(L"Layout1"));
  EXPECT_EQ(db->getActiveLayoutBTRId(), db->getPaperSpaceId());

  db->setSysVar(L"TILEMODE", intRb(1));
  EXPECT_EQ(db->getSysVar(L"CTAB")->getString(), OdString(L"Model"));
  EXPECT_NE(codeOf([&] { db->setSysVar(L"CTAB", textRb(L"NoSuchLayout")); }), eOk);
  EXPECT_TRUE(db->getTILEMODE());
}

TEST_F(SysVarTest, BadNamesAndValuesFailClearly)
{
  EXPECT_EQ(codeOf([&] { db->getSysVar(L"NOSUCHVARIABLE"); }), eUnknownSysVar);
  EXPECT_EQ(codeOf([&] { db->setSysVar(L"DWGNAME", textRb(L"x.dxf")); }), eNotApplicable);
  EXPECT_EQ(codeOf([&] { db->setSysVar(L"GRIDMODE", textRb(L"on")); }), eInvalidSysvarValue);
  EXPECT_EQ(codeOf([&] { db->setSysVar(L"SNAPUNIT", intRb(3)); }), eInvalidSysvarValue);
  EXPECT_FALSE(db->getGRIDMODE());
}

TEST_F(SysVarTest, ComputedValuesFollowTheDrawing)
{
  EXPECT_EQ(db->getSysVar(L"DWGTITLED")->getInt16(), 0);
  db->setFilename(L"/tmp/plans/house.dxf");
  EXPECT_EQ(db->getSysVar(L"DWGNAME")->getString(), OdString(L"house.dxf"));
  EXPECT_EQ(db->getSysVar(L"DWGPREFIX")->getString(), OdString(L"/tmp/plans/"));
  EXPECT_EQ(db->getSysVar(L"DWGTITLED")->getInt16(), 1);
  EXPECT_EQ(db->getSysVar(L"WORLDUCS")->getInt16(), 1);
  db->setUCSORG(OdGePoint3d(1, 2, 3));
  EXPECT_EQ(db->getSysVar(L"WORLDUCS")->getInt16(), 0);
  db->setCANNOSCALE(L"1:4");
  EXPECT_DOUBLE_EQ(db->getSysVar(L"CANNOSCALEVALUE")->getDouble(), 0.25);
}

TEST_F(SysVarTest, MapTypeDictItemIdConvertsBothWays)
{
  const OdDbObjectId dictId = db->getLayoutDictionaryId();
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtEntName);
  rb->setObjectId(db->findLayoutNamed(L"Layout1"));
  map_type_DICT_ITEM_ID(db, dictId, rb, 0);
  EXPECT_EQ(rb->getString(), OdString(L"Layout1"));
  map_type_DICT_ITEM_ID(db, dictId, rb, 1);
  EXPECT_EQ(rb->getObjectId(db), db->findLayoutNamed(L"Layout1"));

  OdResBufPtr unknown = textRb(L"Elsewhere");
  map_type_DICT_ITEM_ID(db, dictId, unknown, 1, L"Model");
  EXPECT_EQ(unknown->getObjectId(db), db->findLayoutNamed(L"Model"));
}
