// Every header variable of the drawing by name, after the program's registration: its type, whether
// it can be written, and that a value outside its type or its range is refused with its name while
// the drawing keeps what it had. The table is written out here, row by row.
#include <cmath>
#include <limits>
#include <vector>

#include "OdError.h"
#include "ResBuf.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;

namespace
{
// Most values are the type codes that a result buffer reports, so a row's kind can be compared
// with `restype()` directly. `kFlag` and `kLayoutName` are not such codes and are translated in
// the test first.
enum Kind
{
  kShort = OdResBuf::kRtInt16,
  // Negated to stay distinct from `kShort`, as two enumerators of the same value could not be told
  // apart. The buffer still reports a 16-bit integer.
  kFlag = -OdResBuf::kRtInt16, // a short that any integer of its type answers
  kReal = OdResBuf::kRtDouble,
  kText = OdResBuf::kRtString,
  kPoint2 = OdResBuf::kRtPoint,
  kPoint3 = OdResBuf::kRt3dPoint,
  kId = OdResBuf::kRtEntName,
  kLayoutName = 1, // CTAB reads as the layout's name
  // The forms of the program's own variables that take over an SDK name.
  kBool = 290,
  kChar = 280,
  kStamp = 160,
};

constexpr bool RO = true;
constexpr bool RW = false;
const double kNoBound = std::numeric_limits<double>::quiet_NaN();

// One expected variable. `refused` may be left out, and then no value from a list is tried; for
// read-only rows it is not looked at.
struct Row
{
  const wchar_t* name;
  Kind kind;
  bool readOnly;
  // Integers and reals the variable refuses although its type holds them.
  std::vector<double> refused = {};
};

// Refused values are held as doubles for integers too and cast back when used. Many pairs sit just
// outside a range: LUPREC lists -1 and 9, the neighbours of 0 to 8. Each row writes back only what
// it has read, so the rows do not depend on their order.
const Row kRows[] = {
  {L"BACKZ", kReal, RO},
  {L"CTAB", kLayoutName, RW},
  {L"CPLOTSTYLE", kText, RW},
  {L"CVPORT", kShort, RW},
  {L"DWGNAME", kText, RO},
  {L"DWGPREFIX", kText, RO},
  {L"DWGTITLED", kBool, RO},
  {L"FRONTZ", kReal, RO},
  {L"GRIDMODE", kBool, RW},
  {L"GRIDUNIT", kPoint2, RW},
  {L"SNAPANG", kReal, RW},
  {L"SNAPBASE", kPoint2, RW},
  {L"SNAPISOPAIR", kShort, RW},
  {L"SNAPMODE", kBool, RW},
  {L"SNAPSTYL", kBool, RW},
  {L"SNAPUNIT", kPoint2, RW},
  {L"SYSCODEPAGE", kShort, RO},
  {L"TARGET", kPoint3, RO},
  {L"UCSFOLLOW", kBool, RW},
  {L"UCSICON", kShort, RW},
  {L"UCSVP", kBool, RW},
  {L"VIEWCTR", kPoint3, RO},
  {L"VIEWDIR", kPoint3, RO},
  {L"VIEWMODE", kShort, RO},
  {L"VIEWSIZE", kReal, RO},
  {L"VIEWTWIST", kReal, RO},
  {L"WORLDUCS", kShort, RO},
  {L"LOGINNAME", kText, RO},
  {L"DATE", kStamp, RO},
  {L"CDATE", kReal, RO},
  {L"CANNOSCALEVALUE", kReal, RO},
  {L"DIMANNO", kBool, RO},
  {L"PERSPECTIVE", kBool, RW},
  {L"IMAGEFRAME", kShort, RW},
  {L"OLEFRAME", kChar, RW},
  {L"GRIDDISPLAY", kShort, RW},
  {L"GRIDMAJOR", kShort, RW},
  {L"VSBACKGROUNDS", kShort, RW},
  {L"VSEDGECOLOR", kText, RW},
  {L"VSEDGEJITTER", kShort, RW},
  {L"VSEDGELEX", kShort, RW},
  {L"VSEDGEOVERHANG", kShort, RW},
  {L"VSEDGES", kShort, RW},
  {L"VSEDGESMOOTH", kShort, RW},
  {L"VSFACECOLORMODE", kShort, RW},
  {L"VSFACEHIGHLIGHT", kShort, RW},
  {L"VSFACEOPACITY", kShort, RW},
  {L"VSFACESTYLE", kShort, RW},
  {L"VSHALOGAP", kShort, RW},
  {L"VSINTERSECTIONCOLOR", kText, RW},
  {L"VSINTERSECTIONEDGES", kShort, RW},
  {L"VSINTERSECTIONLTYPE", kShort, RW},
  {L"VSISOONTOP", kShort, RW},
  {L"VSLIGHTINGQUALITY", kShort, RW},
  {L"VSMATERIALMODE", kShort, RW},
  {L"VSMONOCOLOR", kText, RW},
  {L"VSOBSCUREDCOLOR", kText, RW},
  {L"VSOBSCUREDEDGES", kShort, RW},
  {L"VSOBSCUREDLTYPE", kShort, RW},
  {L"VSOCCLUDEDCOLOR", kText, RW},
  {L"VSOCCLUDEDEDGES", kShort, RW},
  {L"VSOCCLUDEDLTYPE", kShort, RW},
  {L"VSSHADOWS", kShort, RW},
  {L"VSSILHEDGES", kShort, RW},
  {L"VSSILHWIDTH", kShort, RW},
  {L"NAVVCUBEDISPLAY", kShort, RW, {-1, 4, 99}},
  {L"DEFAULTLIGHTING", kShort, RW, {-1, 2}},
  {L"DEFAULTLIGHTINGTYPE", kShort, RW, {-1, 2}},
  {L"MEASUREMENT", kShort, RW, {-1, 2}},
  {L"TILEMODE", kFlag, RW},
  {L"MENUNAME", kText, RO},
  {L"CLAYER", kId, RW},
  {L"CELTYPE", kId, RW},
  {L"CELTSCALE", kReal, RW, {0.0, -1.0}},
  {L"CELWEIGHT", kShort, RW, {-4, 1, 99, 212}},
  {L"LTSCALE", kReal, RW, {0.0, -0.5}},
  {L"TEXTSTYLE", kId, RW},
  {L"TEXTSIZE", kReal, RW, {0.0, -2.5}},
  {L"DIMSTYLE", kId, RW},
  {L"CTABLESTYLE", kId, RW},
  {L"USRTIMER", kFlag, RW},
  {L"TDCREATE", kReal, RO},
  {L"TDUCREATE", kReal, RO},
  {L"TDUPDATE", kReal, RO},
  {L"TDUUPDATE", kReal, RO},
  {L"TDINDWG", kReal, RO},
  {L"TDUSRTIMER", kReal, RO},
  {L"PLIMMIN", kPoint2, RW},
  {L"PLIMMAX", kPoint2, RW},
  {L"PLIMCHECK", kFlag, RW},
  {L"LIMMIN", kPoint2, RW},
  {L"LIMMAX", kPoint2, RW},
  {L"LIMCHECK", kFlag, RW},
  {L"REGENMODE", kFlag, RW},
  {L"PSTYLEMODE", kFlag, RO},
  {L"UPDATETHUMBNAIL", kShort, RW, {-1, 32}},
  {L"LWDISPLAY", kFlag, RW},
  {L"ORTHOMODE", kFlag, RW},
  {L"FILLMODE", kFlag, RW},
  {L"INSBASE", kPoint3, RW},
  {L"INSUNITS", kShort, RW, {-1, 25}},
  {L"AUNITS", kShort, RW, {-1, 5}},
  {L"AUPREC", kShort, RW, {-1, 9}},
  {L"ANGBASE", kReal, RW},
  {L"ANGDIR", kFlag, RW},
  {L"LUNITS", kShort, RW, {0, 6}},
  {L"LUPREC", kShort, RW, {-1, 9}},
  {L"ELEVATION", kReal, RW},
  {L"EXTMIN", kPoint3, RO},
  {L"EXTMAX", kPoint3, RO},
  {L"PEXTMIN", kPoint3, RO},
  {L"PEXTMAX", kPoint3, RO},
  {L"SPLINESEGS", kShort, RW},
  {L"UCSORG", kPoint3, RO},
  {L"UCSXDIR", kPoint3, RO},
  {L"UCSYDIR", kPoint3, RO},
  {L"UCSNAME", kText, RO}, // the UCS's name, "" for the world
  {L"PUCSORG", kPoint3, RO},
  {L"PUCSXDIR", kPoint3, RO},
  {L"PUCSYDIR", kPoint3, RO},
  {L"PUCSNAME", kText, RO},
  {L"USERS1", kText, RW},
  {L"USERS2", kText, RW},
  {L"USERS3", kText, RW},
  {L"USERS4", kText, RW},
  {L"USERS5", kText, RW},
  {L"BINDTYPE", kShort, RW, {-1, 2}},
  {L"HPORIGIN", kPoint2, RW},
  {L"CANNOSCALE", kText, RW},
  {L"DWGCODEPAGE", kShort, RO},
  {L"PDMODE", kShort, RW, {-1, 5, 31, 37, 128}},
  {L"PDSIZE", kReal, RW},
  {L"DIMSCALE", kReal, RW, {-1.0}},
  {L"DIMASZ", kReal, RW, {-0.1}},
  {L"DIMTXT", kReal, RW, {-0.1}},
  {L"DIMEXO", kReal, RW, {-0.1}},
  {L"DIMEXE", kReal, RW, {-0.1}},
  {L"DIMGAP", kReal, RW},
  {L"DIMDEC", kShort, RW, {-1, 9}},
  {L"DIMADEC", kShort, RW, {-2, 9}},
  {L"DIMTAD", kShort, RW, {-1, 5}},
  {L"DIMTIH", kFlag, RW},
  {L"DIMTOH", kFlag, RW},
  {L"DIMZIN", kShort, RW, {-1, 16}},
  {L"DIMATFIT", kShort, RW, {-1, 4}},
  {L"DIMTMOVE", kShort, RW, {-1, 3}},
  {L"DIMLUNIT", kShort, RW, {0, 7}},
  {L"DIMAUNIT", kShort, RW, {-1, 5}},
  {L"DIMDSEP", kShort, RW},
  {L"CECOLOR", kText, RW},
  {L"CMLSTYLE", kText, RW}, // the style's name, "Standard" without one
};

OdResBufPtr integer(OdInt32 value)
{
  // A 32-bit buffer, so that 70000 arrives whole. In a 16-bit one, whose largest value is 32767,
  // it would be cut before the variable could refuse it.
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt32);
  rb->setInt32(value);
  return rb;
}

OdResBufPtr real(double value)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtDouble);
  rb->setDouble(value);
  return rb;
}

// The name an OdError_InvalidSysvarValue carried, "other" for another error, empty for none.
std::string refusal(const std::function<void()>& fn)
{
  // Turns the outcome of a call into text, so that one comparison covers whether it was refused,
  // by which kind of error and for which variable. Exceptions not derived from `OdError` pass
  // through and fail the test.
  try {
    fn();
  } catch (const OdError_InvalidSysvarValue& e) {
    // Caught ahead of `OdError`, its base class; in the other order each refusal would come out as
    // "other" and lose its name.
    return CVyString(e.name()).ansi_str();
  } catch (const OdError&) {
    return "other";
  }
  return std::string();
}

// Types must match first. Values are then compared for buffers classed as doubles or 16-bit
// integers; for the rest an equal type is enough.
bool sameResBuf(const OdResBuf* a, const OdResBuf* b)
{
  if (a->restype() != b->restype())
    return false;
  switch (OdDxfCode::_getType(a->restype())) {
  case OdDxfCode::Double:
    // NaN is not equal to itself, so two NaN readings are counted as the same value explicitly.
    return a->getDouble() == b->getDouble() || (std::isnan(a->getDouble()) && std::isnan(b->getDouble()));
  case OdDxfCode::Integer16:
    return a->getInt16() == b->getInt16();
  default:
    return true;
  }
}
} // namespace

TEST_F(DrawingTest, EveryHeaderVariableByName)
{
  // One drawing serves all rows, which works because accepted writes only put back the value just
  // read and refused ones must change nothing.
  CVyDatabaseImplPtr db = newDrawing();
  // The header table has 151 rows; each is here once.
  EXPECT_EQ(std::size(kRows), 151u);
  for (const Row& row : kRows) {
    const std::string name = CVyString(row.name).ansi_str();
    SCOPED_TRACE(name);
    // Declared outside the assertion, because the statement inside `ASSERT_NO_THROW` runs in a
    // block of its own and the value is needed afterwards.
    OdResBufPtr value;
    ASSERT_NO_THROW(value = db->getSysVar(row.name));
    ASSERT_FALSE(value.isNull());
    // A flag is expected as a 16-bit integer and CTAB as a string; each other kind is its own type
    // code, such as `kReal` for a double.
    const int expectedType = row.kind == kFlag         ? static_cast<int>(OdResBuf::kRtInt16)
                             : row.kind == kLayoutName ? static_cast<int>(OdResBuf::kRtString)
                                                       : static_cast<int>(row.kind);
    EXPECT_EQ(value->restype(), expectedType);

    // Even the value just read is turned down, and with a general error rather than the one for an
    // invalid value. The value checks below do not apply, so the row ends here.
    if (row.readOnly) {
      EXPECT_EQ(refusal([&] { db->setSysVar(row.name, value.get()); }), "other");
      continue;
    }
    // What it reads, it takes back.
    EXPECT_EQ(refusal([&] { db->setSysVar(row.name, value.get()); }), "");

    // Only these integer kinds get out-of-range integers here; `kBool` rows are just read and
    // written back, and a switch given 2 is tried in the next test.
    if (row.kind == kShort || row.kind == kFlag || row.kind == kChar) {
      // 70000 is above both the 16-bit and the 8-bit range, so the type alone refuses it. Flags
      // are left out because they accept any integer of their type.
      if (row.kind != kFlag) {
        EXPECT_EQ(refusal([&] { db->setSysVar(row.name, integer(70000).get()); }), name) << "70000";
      }
      // These numbers do fit the type, so the refusal has to come from the variable's own range,
      // for example 4 for NAVVCUBEDISPLAY.
      for (double bad : row.refused) {
        EXPECT_EQ(refusal([&] { db->setSysVar(row.name, integer(static_cast<OdInt32>(bad)).get()); }), name)
          << bad;
      }
    } else if (row.kind == kReal) {
      // Sent as doubles, since casting as above would turn DIMASZ's -0.1 into 0.
      for (double bad : row.refused)
        EXPECT_EQ(refusal([&] { db->setSysVar(row.name, real(bad).get()); }), name) << bad;
    }
    // A refused value leaves the drawing as it was.
    const OdResBufPtr after = db->getSysVar(row.name);
    // Read again after the attempts, so a value that was stored before the error was thrown would
    // show up here.
    EXPECT_TRUE(sameResBuf(after.get(), value.get()));
  }
}

// By name, a real or coordinate that is not finite and a switch other than 0 or 1 are refused with
// the variable's name, for the program's own variables as for the SDK's; the value stays.
TEST_F(DrawingTest, NonFiniteRealsAndSwitchesOutOfRangeAreRefusedByName)
{
  // The cases share this drawing, and each one compares with a value read just before its own
  // attempt.
  CVyDatabaseImplPtr db = newDrawing();
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Only x takes the bad number while y and z stay 0, so a single coordinate that is not finite
  // must be enough for a refusal.
  auto point = [](double x) {
    OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRt3dPoint);
    rb->setPoint3d(OdGePoint3d(x, 0.0, 0.0));
    return rb;
  };
  struct Case
  {
    const wchar_t* name;
    OdResBufPtr value;
  };
  // Infinity and NaN are both tried because they fail differently: NaN compares false with any
  // bound, so a plain range check lets it pass. The switches are tried on both sides of 0 and 1,
  // with 2, 5 and -1.
  const Case cases[] = {
    {L"CIRCLERAD", real(inf)},   {L"CIRCLERAD", real(nan)}, {L"HPANG", real(-inf)},
    {L"POLARANG", real(nan)},    {L"LTSCALE", real(inf)},   {L"LASTPOINT", point(nan)},
    {L"INSBASE", point(inf)},    {L"GRIDMODE", integer(2)}, {L"FILEDIA", integer(5)},
    {L"PICKFIRST", integer(-1)},
  };
  for (const Case& c : cases) {
    // Serves both as the trace label and as the expected answer, since the error has to carry the
    // name of the variable that was set.
    const std::string name = CVyString(c.name).ansi_str();
    SCOPED_TRACE(name);
    const OdResBufPtr before = db->getSysVar(c.name);
    EXPECT_EQ(refusal([&] { db->setSysVar(c.name, c.value.get()); }), name);
    EXPECT_TRUE(sameResBuf(db->getSysVar(c.name).get(), before.get()));
  }
}
