// System variables through the developer API: each stored kind read and set with its
// conversion, the read-only refusal, the refused values, and the active viewport.
#include <cmath>

#include "DbDatabase.h"
#include "apitestsupport.h"

using namespace noru::test::devapi;

namespace
{
// Reads and sets system variables through result nodes and compares them with what the drawing's
// own getters return. The helpers zero a node, fill in its type and value and hand back the status
// or the node. A string value that is read belongs to the caller and is given back with qpx_free,
// either by text or by the test itself. The last tests go through the narrow forms, which take
// their own node type, and the viewport and view calls, many of which are refused here.
class SysVarTest : public ApiTest
{
protected:
  qpx_resbufW get(const wchar_t* name, int expected = QPX_OK)
  {
    qpx_resbufW node;
    // A zeroed node has no successor and no string, so a test reads defined values even after a
    // refused call.
    std::memset(&node, 0, sizeof(node));
    EXPECT_EQ(expected, api.qpx_getvarW(name, &node)) << CVyString(name).ansi_str();
    return node;
  }
  int setShort(const wchar_t* name, short value)
  {
    qpx_resbufW node;
    std::memset(&node, 0, sizeof(node));
    node.type = QPX_T_SHORT;
    node.value.shortValue = value;
    return api.qpx_setvarW(name, &node);
  }
  int setPoint(const wchar_t* name, int type, double x, double y, double z)
  {
    // All three coordinates are stored whatever the type, which lets a test hand a z to a 2D point
    // and see that it is ignored.
    qpx_resbufW node;
    std::memset(&node, 0, sizeof(node));
    node.type = static_cast<short>(type);
    node.value.point[0] = x;
    node.value.point[1] = y;
    node.value.point[2] = z;
    return api.qpx_setvarW(name, &node);
  }
  std::wstring text(qpx_resbufW& node)
  {
    // The check reports a wrong type but does not end the function, so the type is tested again
    // before the union is read as a string pointer.
    EXPECT_EQ(QPX_T_STRING, node.type);
    std::wstring value = node.type == QPX_T_STRING && node.value.string ? node.value.string : L"";
    if (node.type == QPX_T_STRING)
      api.qpx_free(node.value.string);
    // The node still holds the freed pointer. Clearing the type keeps a second call from reading
    // or freeing it again.
    node.type = QPX_T_NONE;
    return value;
  }
};

TEST_F(SysVarTest, EachStoredKindReadsAsItsNodeType)
{
  // The names are written in either case on purpose. LIMMIN and INSBASE stand for the two point
  // kinds, 2D and 3D, which have node types of their own.
  struct
  {
    const wchar_t* name;
    int type;
  } kinds[] = {
    {L"ltscale", QPX_T_REAL}, {L"ANGBASE", QPX_T_REAL}, {L"LIMMIN", QPX_T_POINT}, {L"INSBASE", QPX_T_POINT3D},
    {L"LUPREC", QPX_T_SHORT}, {L"CLAYER", QPX_T_STRING}, {L"CTAB", QPX_T_STRING}, {L"TILEMODE", QPX_T_SHORT},
  };
  for (const auto& k : kinds) {
    qpx_resbufW node = get(k.name);
    EXPECT_EQ(k.type, node.type) << CVyString(k.name).ansi_str();
    EXPECT_EQ(nullptr, node.next);
    if (node.type == QPX_T_STRING)
      api.qpx_free(node.value.string);
  }
  // The SDK's settings kept in mixed case are found by any case.
  get(L"MTMODE");
  get(L"persistentundomode");
  qpx_resbufW layer = get(L"CLAYER");
  EXPECT_EQ(L"0", text(layer)) << "a reference reads as the record's name";
  qpx_resbufW layout = get(L"CTAB");
  EXPECT_EQ(L"Model", text(layout));

  // An unknown name leaves the caller's node as it was.
  qpx_resbufW untouched;
  std::memset(&untouched, 0, sizeof(untouched));
  untouched.type = QPX_T_LONG;
  untouched.value.longValue = 77;
  // The node starts with a type and a value of its own, because a zeroed one could not show
  // whether a failed read had written zeros.
  EXPECT_EQ(QPX_ERROR, api.qpx_getvarW(L"NOSUCHVARIABLE", &untouched));
  EXPECT_EQ(QPX_T_LONG, untouched.type);
  EXPECT_EQ(77, untouched.value.longValue);
}

TEST_F(SysVarTest, ValuesAreSetAndReadBackWithTheirConversions)
{
  EXPECT_EQ(QPX_OK, setShort(L"luprec", 6));
  EXPECT_EQ(6, drawing->getLUPREC());
  EXPECT_EQ(QPX_OK, setShort(L"LUPREC", 6)) << "the same value again";
  // A value out of range is refused rather than clamped, so the 6 set before is still there.
  EXPECT_EQ(QPX_ERROR, setShort(L"LUPREC", 99)) << "out of range";
  EXPECT_EQ(6, drawing->getLUPREC());

  // The z of 9 is given to a variable that holds only two coordinates, so it must not come back.
  ASSERT_EQ(QPX_OK, setPoint(L"LIMMIN", QPX_T_POINT, 3, 4, 9));
  qpx_resbufW limits = get(L"LIMMIN");
  EXPECT_EQ(3.0, limits.value.point[0]);
  EXPECT_EQ(4.0, limits.value.point[1]);
  EXPECT_EQ(0.0, limits.value.point[2]) << "a 2D point reads with z = 0";

  // 3D points are given and read in the drawing's user system.
  odDbSetUCSORG(*drawing, OdGePoint3d(10, 20, 0));
  // The user origin is (10, 20, 0) with unturned axes, so (1, 2, 3) is stored as (11, 22, 3).
  // Reading subtracts the origin again, which gives back 1 and 2.
  ASSERT_EQ(QPX_OK, setPoint(L"INSBASE", QPX_T_POINT3D, 1, 2, 3));
  EXPECT_TRUE(drawing->getINSBASE().isEqualTo(OdGePoint3d(11, 22, 3)));
  qpx_resbufW base = get(L"INSBASE");
  EXPECT_NEAR(1.0, base.value.point[0], 1e-12);
  EXPECT_NEAR(2.0, base.value.point[1], 1e-12);

  qpx_resbufW angle;
  std::memset(&angle, 0, sizeof(angle));
  angle.type = QPX_T_ANGLE;
  angle.value.real = 0.5;
  ASSERT_EQ(QPX_OK, api.qpx_setvarW(L"ANGBASE", &angle));
  qpx_resbufW read = get(L"ANGBASE");
  EXPECT_EQ(QPX_T_REAL, read.type) << "an angle reads as a plain real";
  EXPECT_DOUBLE_EQ(0.5, read.value.real);

  // A colour index given as a number.
  ASSERT_EQ(QPX_OK, setShort(L"CECOLOR", 1));
  EXPECT_EQ(1, drawing->getCECOLOR().colorIndex());
}

TEST_F(SysVarTest, ReadOnlyVariablesAreRefusedWithTheirNameInUpperCase)
{
  // Emptied first so that the count below covers this one call.
  apiHub.lines.clear();
  // A read-only variable answers QPX_T_NIL, while an unknown name or a missing value answers
  // QPX_ERROR, so a caller can tell them apart. The variable name is given in lower case and the
  // message shows it in capitals.
  EXPECT_EQ(QPX_T_NIL, setPoint(L"ucsorg", QPX_T_POINT3D, 1, 2, 3));
  ASSERT_EQ(1u, apiHub.lines.size());
  EXPECT_EQ(L"UCSORG is read only.\n", apiHub.lines[0].toQString().toStdWString());
  EXPECT_TRUE(drawing->getUCSORG().isEqualTo(OdGePoint3d::kOrigin));
  EXPECT_EQ(QPX_ERROR, setShort(L"NOSUCHVARIABLE", 1));
  EXPECT_EQ(QPX_ERROR, api.qpx_setvarW(L"LUPREC", nullptr)) << "no value";
}

TEST_F(SysVarTest, NarrowFormsConvertTheFirstNodeOnly)
{
  qpx_resbufA second;
  std::memset(&second, 0, sizeof(second));
  second.type = QPX_T_SHORT;
  second.value.shortValue = 1;
  // Copied before the link is set, so second keeps a null next and the chain ends after two nodes.
  // LUPREC must take the 3 of the first node, not the 1 of the second.
  qpx_resbufA first = second;
  first.value.shortValue = 3;
  first.next = &second;
  ASSERT_EQ(QPX_OK, api.qpx_setvarA("LUPREC", &first));
  qpx_resbufA read;
  std::memset(&read, 0, sizeof(read));
  ASSERT_EQ(QPX_OK, api.qpx_getvarA("luprec", &read));
  EXPECT_EQ(QPX_T_SHORT, read.type);
  EXPECT_EQ(3, read.value.shortValue);
  qpx_resbufA layer;
  std::memset(&layer, 0, sizeof(layer));
  ASSERT_EQ(QPX_OK, api.qpx_getvarA("CLAYER", &layer));
  ASSERT_EQ(QPX_T_STRING, layer.type);
  EXPECT_STREQ("0", layer.value.string);
  // Narrow strings are released with the same qpx_free as wide ones.
  api.qpx_free(layer.value.string);
}

TEST_F(SysVarTest, ActiveViewportAndViews)
{
  // Both start at a value that is not expected, so the checks show that the call wrote them.
  short number = 5, viewport = 5;
  ASSERT_EQ(QPX_OK, api.qpx_setactvport(0, 0));
  ASSERT_EQ(QPX_OK, api.qpx_getactvport(&number, &viewport));
  EXPECT_EQ(0, number);
  EXPECT_EQ(2, viewport) << "index 0 of model space is viewport 2";
  EXPECT_EQ(QPX_ERROR, api.qpx_setactvport(9, 0)) << "no such document";

  // The two lists differ only in group 70, where 1 marks a paper-space view. The refusal of the
  // first thus hangs on that flag.
  qpx_resbufW* paperView = api.qpx_buildlistW(QPX_T_GROUP0, L"VIEW", 2, L"ONE", 70, 1, 0);
  qpx_resbufW* modelView = api.qpx_buildlistW(QPX_T_GROUP0, L"VIEW", 2, L"ONE", 70, 0, 0);
  EXPECT_EQ(QPX_ERROR, api.qpx_setviewW(paperView, 0)) << "a paper-space view while TILEMODE is on";
  EXPECT_EQ(QPX_ERROR, api.qpx_setviewW(modelView, 4));
  EXPECT_EQ(QPX_ERROR, api.qpx_setviewW(modelView, -2));
  // The lists still belong to the test after the refused calls, so it releases them.
  api.qpx_relrbW(paperView);
  api.qpx_relrbW(modelView);

  const double direction[3] = {0, 0, 1}, up[3] = {1, 0, 0}, target[3] = {0, 0, 0};
  EXPECT_EQ(QPX_ERROR, api.qpx_set3dview(0, 2, direction, up, target, 10.0)) << "no drawing window";
  EXPECT_EQ(QPX_ERROR, api.qpx_set3dview(0, 2, nullptr, up, target, 10.0));
  EXPECT_EQ(QPX_ERROR, api.qpx_zoomext(0, 0)) << "no active view";
  EXPECT_EQ(QPX_ERROR, api.qpx_compfontW(L"a.shp", L"a.shx"));
  // A refused query must leave the caller's value alone, which the 7 shows.
  int cursor = 7;
  EXPECT_EQ(QPX_ERROR, api.qpx_getcursor(0, &cursor));
  EXPECT_EQ(7, cursor);
  EXPECT_EQ(QPX_ERROR, api.qpx_setcursor(0, 1));
}
} // namespace
