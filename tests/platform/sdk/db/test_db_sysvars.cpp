/*
 * Reads and sets a drawing's system variables by name through getSysVar and setSysVar, and checks
 * the results against the drawing's own getters. Values travel in result buffers, which small
 * helpers build, and codeOf turns a thrown error into a code that can be compared. Tests of a
 * refusal mostly check two things: the error, and that the old value is still there. Where a
 * change is to be undone, startUndoRecord comes before the setter. The later tests run tables of
 * names through the same steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "DbLayerTableRecord.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbSysVarDict.h"
#include "DbXrecord.h"
#include "DbDictionary.h"
#include "ResBuf.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
// gtest makes a new fixture for each test, so changes to db do not reach the next one. The
// dictionary of variables is not part of db, and what a test adds there it has to take out again.
class SysVarTest : public DbTest
{
protected:
  void SetUp() override { db = newDrawing(); }

  // The value is cut to 16 bits, so it has to lie within -32768 to 32767; 32768 would arrive as
  // -32768.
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
  // Runs fn and returns the code of the OdError it throws, or eOk if it returns normally. Other
  // exceptions pass through and fail the test.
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
// The drawing is ignored. A new buffer is built on each call, so a caller that changes it does not
// change g_dummy.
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
  // True where the entry is expected to have no setter.
  bool readOnly;
};
// The rows are looked up by name, so their order does not matter. Their number is pinned in the
// test below, and a new row needs that number raised.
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
  // This dictionary serves the whole program, not one drawing, which is why the entry is removed
  // again at the end.
  OdRxDictionaryPtr dict = odDbSysVarDictionary();
  OdSysVarInfoPtr entry = OdRxObjectImpl<OdSysVarInfo>::createObject();
  // An entry is a pair of functions: getSysVar calls the first, setSysVar the second.
  entry->m_getFn = &getDummy;
  entry->m_setFn = &setDummy;
  dict->putAt(L"NORUTESTVAR", entry);

  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt32);
  value->setInt32(4242);
  db->setSysVar(L"NORUTESTVAR", value);
  // Looking at the variable directly shows that the setter ran; the next line then covers the
  // getter.
  EXPECT_EQ(g_dummy, 4242);
  EXPECT_EQ(db->getSysVar(L"NORUTESTVAR")->getInt32(), 4242);
  dict->remove(L"NORUTESTVAR");
  // With the entry gone the name is unknown again, so the lookup does not hold on to an earlier
  // result.
  EXPECT_EQ(codeOf([&] { db->getSysVar(L"NORUTESTVAR"); }), eUnknownSysVar);
}

TEST_F(SysVarTest, TheSdkRegistersItsHeaderNamesWithTheirSetters)
{
  OdRxDictionaryPtr dict = odDbSysVarDictionary();
  // Catches a row lost or added by accident, which the loop below would not notice.
  ASSERT_EQ(sizeof(kSdkNames) / sizeof(kSdkNames[0]), 71u);
  for (const SdkName& row : kSdkNames) {
    OdSysVarInfoPtr info = OdSysVarInfo::cast(dict->getAt(row.name));
    ASSERT_TRUE(info) << OdString(row.name).toUtf8();
    EXPECT_NE(info->m_getFn, nullptr) << OdString(row.name).toUtf8();
    // The comparison works in both directions: a read-only name with a setter fails, and so does a
    // writable one without.
    EXPECT_EQ(info->m_setFn == nullptr, row.readOnly) << OdString(row.name).toUtf8();
    // CTAB is the one name in the table expected to have a mapping function.
    EXPECT_EQ(info->m_mapTypeFn != nullptr, OdString(row.name) == L"CTAB") << OdString(row.name).toUtf8();
    // Every entry answers for a new drawing.
    EXPECT_TRUE(info->m_getFn(db)) << OdString(row.name).toUtf8();
  }
}

TEST_F(SysVarTest, HeaderValuesByNameReachTheDrawingAndAreUndone)
{
  db->startUndoRecord();
  db->setSysVar(L"GRIDMODE", intRb(1));
  // The change made by name has to be visible through the typed getter, and undo has to take it
  // back there as well.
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
  // TILEMODE is 1 while the Model tab is current, and the two variables have to move together in
  // the steps below.
  EXPECT_EQ(db->getSysVar(L"TILEMODE")->getInt16(), 1);

  // The layout is found without regard to case, and CTAB then reads with the layout's own
  // spelling, "Layout1".
  db->setSysVar(L"CTAB", textRb(L"layout1"));
  EXPECT_FALSE(db->getTILEMODE());
  EXPECT_EQ(db->getSysVar(L"CTAB")->getString(), OdString(L"Layout1"));
  EXPECT_EQ(db->getActiveLayoutBTRId(), db->getPaperSpaceId());

  // Setting TILEMODE to 1 is the other way back to the Model tab.
  db->setSysVar(L"TILEMODE", intRb(1));
  EXPECT_EQ(db->getSysVar(L"CTAB")->getString(), OdString(L"Model"));
  // Any error will do here; what counts is that the drawing then stays on Model.
  EXPECT_NE(codeOf([&] { db->setSysVar(L"CTAB", textRb(L"NoSuchLayout")); }), eOk);
  EXPECT_TRUE(db->getTILEMODE());
}

TEST_F(SysVarTest, BadNamesAndValuesFailClearly)
{
  EXPECT_EQ(codeOf([&] { db->getSysVar(L"NOSUCHVARIABLE"); }), eUnknownSysVar);
  // The text is of the right kind for DWGNAME, so this refusal is about the variable being
  // read-only, not about the value.
  EXPECT_EQ(codeOf([&] { db->setSysVar(L"DWGNAME", textRb(L"x.dxf")); }), eNotApplicable);
  EXPECT_EQ(codeOf([&] { db->setSysVar(L"GRIDMODE", textRb(L"on")); }), eInvalidSysvarValue);
  // SNAPUNIT holds a point, so a single integer does not fit it.
  EXPECT_EQ(codeOf([&] { db->setSysVar(L"SNAPUNIT", intRb(3)); }), eInvalidSysvarValue);
  EXPECT_FALSE(db->getGRIDMODE());
}

TEST_F(SysVarTest, ComputedValuesFollowTheDrawing)
{
  // These variables are worked out from other data when read. A drawing without a file name is
  // untitled.
  EXPECT_EQ(db->getSysVar(L"DWGTITLED")->getInt16(), 0);
  db->setFilename(L"/tmp/plans/house.dxf");
  EXPECT_EQ(db->getSysVar(L"DWGNAME")->getString(), OdString(L"house.dxf"));
  // The path is split after the last slash, and the slash stays with the prefix: "/tmp/plans/" and
  // "house.dxf".
  EXPECT_EQ(db->getSysVar(L"DWGPREFIX")->getString(), OdString(L"/tmp/plans/"));
  EXPECT_EQ(db->getSysVar(L"DWGTITLED")->getInt16(), 1);
  EXPECT_EQ(db->getSysVar(L"WORLDUCS")->getInt16(), 1);
  // Moving the origin away from (0, 0, 0) is enough for the current coordinate system to stop
  // being the world's.
  db->setUCSORG(OdGePoint3d(1, 2, 3));
  EXPECT_EQ(db->getSysVar(L"WORLDUCS")->getInt16(), 0);
  db->setCANNOSCALE(L"1:4");
  // "1:4" is one paper unit for four drawing units, and 1 / 4 gives 0.25.
  EXPECT_DOUBLE_EQ(db->getSysVar(L"CANNOSCALEVALUE")->getDouble(), 0.25);
}

TEST_F(SysVarTest, MapTypeDictItemIdConvertsBothWays)
{
  const OdDbObjectId dictId = db->getLayoutDictionaryId();
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtEntName);
  rb->setObjectId(db->findLayoutNamed(L"Layout1"));
  // The buffer is converted in place. With 0 as the last argument the id in it becomes the entry's
  // name, with 1 the name becomes the id.
  map_type_DICT_ITEM_ID(db, dictId, rb, 0);
  EXPECT_EQ(rb->getString(), OdString(L"Layout1"));
  map_type_DICT_ITEM_ID(db, dictId, rb, 1);
  EXPECT_EQ(rb->getObjectId(db), db->findLayoutNamed(L"Layout1"));

  OdResBufPtr unknown = textRb(L"Elsewhere");
  // The extra argument names the entry to use when the text is not found, so "Elsewhere" ends up
  // as the id of Model.
  map_type_DICT_ITEM_ID(db, dictId, unknown, 1, L"Model");
  EXPECT_EQ(unknown->getObjectId(db), db->findLayoutNamed(L"Model"));
}

// The variables that hold a table's or dictionary's entry take the entry's name as well as its id;
// a name without an entry is refused with the variable's name and the drawing keeps its value.
TEST_F(SysVarTest, EntryVariablesTakeTheEntrysName)
{
  OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
  OdDbLayerTableRecordPtr walls = OdDbLayerTableRecord::createObject();
  walls->setName(L"Walls");
  const OdDbObjectId wallsId = layers->add(walls);
  // The table is open for write; it is let go before setSysVar has to look names up in it.
  layers.release();

  struct Case
  {
    const OdChar* variable;
    const OdChar* entry;
    OdDbObjectId expected;
  };
  const Case cases[] = {
    {L"CLAYER", L"Walls", wallsId},
    {L"CLAYER", L"walls", wallsId}, // names match without case, as a table's do
    {L"CELTYPE", L"BYBLOCK", db->getLinetypeByBlockId()},
    {L"TEXTSTYLE", L"Standard", db->getTextStyleStandardId()},
  };
  // The variable is set by name but read as an id, which shows that the name was resolved when it
  // was set.
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.variable).toUtf8() + " " + OdString(c.entry).toUtf8());
    ASSERT_EQ(codeOf([&] { db->setSysVar(c.variable, textRb(c.entry)); }), eOk);
    OdResBufPtr read = db->getSysVar(c.variable);
    EXPECT_EQ(read->getObjectId(db), c.expected);
  }

  for (const OdChar* variable :
       {L"CLAYER", L"CELTYPE", L"TEXTSTYLE", L"DIMSTYLE", L"CTABLESTYLE", L"CMLSTYLE"}) {
    SCOPED_TRACE(OdString(variable).toUtf8());
    const OdResBufPtr before = db->getSysVar(variable);
    // codeOf is not used here because the exception's name() has to be checked too. If nothing is
    // thrown, ADD_FAILURE reports it and the loop goes on.
    try {
      db->setSysVar(variable, textRb(L"NoSuchEntry"));
      ADD_FAILURE() << "a missing name was taken";
    } catch (const OdError_InvalidSysvarValue& e) {
      EXPECT_EQ(e.name(), OdString(variable));
    }
    // CMLSTYLE reads as the entry's name, the rest as the entry.
    const OdResBufPtr after = db->getSysVar(variable);
    // The kind of the earlier reading decides how to compare, since a text and an id need
    // different getters.
    if (before->restype() == OdResBuf::kRtString)
      EXPECT_EQ(after->getString(), before->getString());
    else
      EXPECT_EQ(after->getObjectId(db), before->getObjectId(db));
  }
}

// A real or a coordinate that is infinite or not a number is refused: the drawing would save it as
// something else.
TEST_F(SysVarTest, NonFiniteValuesAreRefused)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The three values need separate tries: a plain range check stops the infinities, but
  // comparisons with a NaN are false and may let it through.
  for (double bad : {inf, -inf, nan}) {
    OdResBufPtr real = OdResBuf::newRb(OdResBuf::kRtDouble);
    real->setDouble(bad);
    EXPECT_EQ(codeOf([&] { db->setSysVar(L"LTSCALE", real); }), eInvalidSysvarValue) << bad;
    EXPECT_EQ(codeOf([&] { db->setSysVar(L"ELEVATION", real); }), eInvalidSysvarValue) << bad;
    OdResBufPtr point = OdResBuf::newRb(OdResBuf::kRt3dPoint);
    // One bad coordinate has to be enough, here y between two good ones; the flat point below has
    // it in x.
    point->setPoint3d(OdGePoint3d(1.0, bad, 0.0));
    EXPECT_EQ(codeOf([&] { db->setSysVar(L"INSBASE", point); }), eInvalidSysvarValue) << bad;
    OdResBufPtr flat = OdResBuf::newRb(OdResBuf::kRtPoint);
    flat->setPoint2d(OdGePoint2d(bad, 1.0));
    EXPECT_EQ(codeOf([&] { db->setSysVar(L"LIMMAX", flat); }), eInvalidSysvarValue) << bad;
  }
  // The refused values left the defaults in place.
  EXPECT_EQ(db->getLTSCALE(), 1.0);
  EXPECT_EQ(db->getELEVATION(), 0.0);
  EXPECT_EQ(db->getINSBASE(), OdGePoint3d::kOrigin);
}

// CECOLOR reads as the colour's text and takes an index or that text; new entities get it.
TEST_F(SysVarTest, CurrentColourByNameAndOnNewEntities)
{
  EXPECT_EQ(db->getSysVar(L"CECOLOR")->getString(), OdString(L"BYLAYER"));
  struct Case
  {
    OdResBufPtr value;
    const OdChar* reads;
  };
  // Index 0 stands for BYBLOCK and 256 for BYLAYER, and both read back as words; the indices
  // between them read as their number. The last row matters further down, as its colour is the one
  // still set after the refusals.
  const Case taken[] = {
    {intRb(1), L"1"},       {textRb(L"bylayer"), L"BYLAYER"}, {intRb(0), L"BYBLOCK"},
    {textRb(L"42"), L"42"}, {intRb(256), L"BYLAYER"},         {textRb(L"RGB:10,20,30"), L"RGB:10,20,30"},
  };
  for (const Case& c : taken) {
    ASSERT_EQ(codeOf([&] { db->setSysVar(L"CECOLOR", c.value); }), eOk) << OdString(c.reads).toUtf8();
    EXPECT_EQ(db->getSysVar(L"CECOLOR")->getString(), OdString(c.reads));
  }
  // 257 and -1 lie just outside the indices 0 to 256. Colour names are not taken, and an RGB text
  // needs three parts of at most 255.
  for (OdResBufPtr bad :
       {intRb(257), intRb(-1), textRb(L"red"), textRb(L"300"), textRb(L"RGB:1,2,300"), textRb(L"RGB:1,2")}) {
    EXPECT_EQ(codeOf([&] { db->setSysVar(L"CECOLOR", bad); }), eInvalidSysvarValue);
  }
  // Still the last colour accepted above, so none of the refused values got through.
  EXPECT_EQ(db->getSysVar(L"CECOLOR")->getString(), OdString(L"RGB:10,20,30"));

  db->setSysVar(L"CECOLOR", intRb(5));
  OdDbLinePtr line = OdDbLine::createObject();
  // The current colour reaches an entity through this call.
  line->setDatabaseDefaults(db);
  EXPECT_EQ(line->color().colorIndex(), 5);
}

namespace
{
// The names the SDK registers that hold a number, with a value inside and one outside the range
// the format fixes; the value outside is refused and changes nothing, the one inside is undone.
TEST_F(SysVarTest, RangedNamesTakeTheirRangeAndAreUndone)
{
  struct Case
  {
    const OdChar* name;
    // In most rows good sits on a limit of the range and bad just past it, such as -90 and 91 for
    // LATITUDE, where the two also cover opposite ends.
    double good, bad;
  };
  const Case cases[] = {
    {L"MIRRTEXT", 1, 2},
    {L"SURFTAB1", 2, 1},
    {L"SPLINETYPE", 5, 7},
    {L"TSTACKSIZE", 125, 24},
    {L"LATITUDE", -90, 91},
    {L"LONGITUDE", 180, -181},
    {L"FACETRES", 10, 0},
    {L"LENSLENGTH", 0.5, 0},
    {L"FILLETRAD", 0, -1},
    {L"3DDWFPREC", 6, 7},
    {L"INTERSECTIONCOLOR", 257, 258},
    {L"USERI1", -32768, 32768},
    {L"USERR5", -1e10, std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.name).toUtf8());
    // The variable's own reading tells whether it takes a real or an integer. Infinity appears
    // just in the row for USERR5, a real, so it is not cast to an integer, which would be
    // undefined.
    const bool real = db->getSysVar(c.name)->restype() == OdResBuf::kRtDouble;
    auto rbOf = [&](double v) {
      if (real) {
        OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtDouble);
        rb->setDouble(v);
        return rb;
      }
      // 32 bits are needed here: in a 16-bit buffer the bad value of USERI1, 32768, would turn
      // into -32768, which is its good one.
      OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt32);
      rb->setInt32(static_cast<OdInt32>(v));
      return rb;
    };
    // Reads the variable again on each call and gives a double for both kinds, so the table and
    // the checks need one type.
    auto value = [&] {
      OdResBufPtr rb = db->getSysVar(c.name);
      return real ? rb->getDouble() : static_cast<double>(rb->getInt32());
    };
    const double before = value();
    // The refusal is tried before the undo record is opened, so the undo below concerns the
    // accepted value alone.
    EXPECT_EQ(codeOf([&] { db->setSysVar(c.name, rbOf(c.bad)); }), eInvalidSysvarValue);
    EXPECT_EQ(value(), before);
    db->startUndoRecord();
    ASSERT_EQ(codeOf([&] { db->setSysVar(c.name, rbOf(c.good)); }), eOk);
    EXPECT_EQ(value(), c.good);
    db->undo();
    EXPECT_EQ(value(), before);
  }
}

// What the drawing keeps itself is read-only by name; texts and points of the rest are taken.
TEST_F(SysVarTest, KeptNamesAreReadOnlyAndTheRestTakeTheirKind)
{
  for (const OdChar* name :
       {L"DBCSTATE", L"VERSIONGUID", L"FINGERPRINTGUID", L"REQUIREDVERSIONS", L"TDINDWG"}) {
    SCOPED_TRACE(OdString(name).toUtf8());
    // Read-only names still have to answer when read.
    EXPECT_TRUE(db->getSysVar(name));
    EXPECT_EQ(codeOf([&] { db->setSysVar(name, intRb(1)); }), eNotApplicable);
  }
  db->setSysVar(L"PROJECTNAME", textRb(L"Harbour"));
  EXPECT_EQ(db->getSysVar(L"PROJECTNAME")->getString(), OdString(L"Harbour"));
  // A text variable does not turn a number into text; it refuses it.
  EXPECT_EQ(codeOf([&] { db->setSysVar(L"PROJECTNAME", intRb(3)); }), eInvalidSysvarValue);
  OdResBufPtr point = OdResBuf::newRb(OdResBuf::kRt3dPoint);
  point->setPoint3d(OdGePoint3d(1, 2, 3));
  db->setSysVar(L"UCSORGTOP", point);
  EXPECT_EQ(db->getSysVar(L"UCSORGTOP")->getPoint3d(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(db->getSysVar(L"UCSNAME")->getString(), OdString()); // the world
}

// The names that hold an entry of a dictionary a new drawing has none of read as the name the
// drawing uses without one, take that name, and take the name of an entry once there is one.
TEST_F(SysVarTest, EntryNamesWithoutTheirDictionaryReadAsTheDefault)
{
  const struct
  {
    const OdChar* name;
    const OdChar* fallback;
    const OdChar* dictionary;
  } cases[] = {{L"CMATERIAL", L"ByLayer", L"ACAD_MATERIAL"},
               {L"CMLEADERSTYLE", L"Standard", L"ACAD_MLEADERSTYLE"},
               {L"CVIEWDETAILSTYLE", L"Imperial24", L"ACAD_DETAILVIEWSTYLE"},
               {L"CVIEWSECTIONSTYLE", L"Imperial24", L"ACAD_SECTIONVIEWSTYLE"},
               {L"INTERFEREOBJVS", L"Realistic", L"ACAD_VISUALSTYLE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(OdString(c.name).toUtf8());
    // The first stage runs without the dictionary: the default reads, can be set by its name, and
    // "Notes" is refused because there is no such entry.
    EXPECT_EQ(db->getSysVar(c.name)->getString(), OdString(c.fallback));
    EXPECT_EQ(codeOf([&] { db->setSysVar(c.name, textRb(c.fallback)); }), eOk);
    EXPECT_EQ(codeOf([&] { db->setSysVar(c.name, textRb(L"Notes")); }), eInvalidSysvarValue);

    OdDbDictionaryPtr nod =
      OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
    OdDbDictionaryPtr dict = OdDbDictionary::createObject();
    nod->setAt(c.dictionary, dict);
    // A plain xrecord is enough as the entry, since the variable finds it by name whatever its
    // class.
    dict->setAt(L"Notes", OdDbXrecord::createObject());
    // Both dictionaries are let go before setSysVar looks the entry up.
    dict.release();
    nod.release();
    // The record starts after the dictionary was added, so the undo returns the variable while the
    // dictionary stays.
    db->startUndoRecord();
    ASSERT_EQ(codeOf([&] { db->setSysVar(c.name, textRb(L"notes")); }), eOk);
    EXPECT_EQ(db->getSysVar(c.name)->getString(), OdString(L"Notes"));
    db->undo();
    // The default is read once more although the dictionary now exists and has no entry of that
    // name.
    EXPECT_EQ(db->getSysVar(c.name)->getString(), OdString(c.fallback));
  }
}
} // namespace
