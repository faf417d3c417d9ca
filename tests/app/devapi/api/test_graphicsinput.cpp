// Raw input and temporary drawing through the developer API on a document with its own input
// engine and view: object-snap mode texts, the pairing of vector lists, vectors kept by the input
// point manager, mode texts, drag modes, object snaps on a line and grread's narrow twin.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "apiinputtest.h"

using namespace noru::test::userinput;

namespace
{
class GraphicsApiTest : public noru::test::devapi::ApiInputTest
{
protected:
  const std::vector<CVyInputPointManagerImpl::GraphicVector>& vectors() { return document->io.GetGraphicVectors(); }
  void addLine(const OdGePoint3d& from, const OdGePoint3d& to)
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(from);
    line->setEndPoint(to);
    space->appendOdDbEntity(line);
  }
  qpx_resbufW* node(int type)
  {
    qpx_resbufW* rb = api.qpx_newrbW(type);
    return rb;
  }
  qpx_resbufW* point(double x, double y)
  {
    qpx_resbufW* rb = node(QPX_T_POINT3D);
    rb->value.point[0] = x;
    rb->value.point[1] = y;
    rb->value.point[2] = 0.0;
    return rb;
  }
  qpx_resbufW* colour(int value)
  {
    qpx_resbufW* rb = node(QPX_T_SHORT);
    rb->value.shortValue = static_cast<std::int16_t>(value);
    return rb;
  }
  static qpx_resbufW* chain(std::initializer_list<qpx_resbufW*> nodes)
  {
    qpx_resbufW* head = nullptr;
    qpx_resbufW** link = &head;
    for (qpx_resbufW* rb : nodes) {
      *link = rb;
      link = &rb->next;
    }
    return head;
  }
};

struct SnapCase
{
  const wchar_t* text;
  int result;
  int mask;
};

class SnapModeTest : public GraphicsApiTest, public ::testing::WithParamInterface<SnapCase>
{};

TEST_P(SnapModeTest, ModeTextGivesItsMask)
{
  std::uint16_t mask = 77;
  EXPECT_EQ(GetParam().result, api.qpx_getsnapmodeW(GetParam().text, &mask));
  EXPECT_EQ(GetParam().mask, mask);
}

INSTANTIATE_TEST_SUITE_P(
  Texts, SnapModeTest,
  ::testing::Values(SnapCase{L"end,mid", QPX_OK, 3}, SnapCase{L"", QPX_OK, 0}, SnapCase{L"end, mid", QPX_ERROR, 0},
                    SnapCase{L"cen,from", QPX_OK, 2048}, SnapCase{L"end,none,mid", QPX_OK, 4096},
                    SnapCase{L"ENDpoint", QPX_OK, 1}, SnapCase{L"_APPint", QPX_OK, 1024},
                    SnapCase{L"app", QPX_ERROR, 0}, SnapCase{L"end,", QPX_ERROR, 0},
                    SnapCase{L"  nea", QPX_OK, 512}, SnapCase{L"nxt,pnt,imp", QPX_OK, 512 | 8 | 1024},
                    SnapCase{L"_non", QPX_OK, 4096}, SnapCase{L"qua,int,ins,per,tan", QPX_OK, 16 | 32 | 64 | 128 | 256},
                    SnapCase{L"xyz", QPX_ERROR, 0}));

TEST_F(GraphicsApiTest, SnapModeRefusesMissingArgumentsAndCutsLongItems)
{
  std::uint16_t mask = 0;
  EXPECT_EQ(QPX_ERROR, api.qpx_getsnapmodeW(nullptr, &mask));
  EXPECT_EQ(QPX_ERROR, api.qpx_getsnapmodeW(L"end", nullptr));
  // An item far longer than the item buffer is read without overrunning it.
  const std::wstring longItem = L"endpoint" + std::wstring(1000, L'x') + L",mid";
  EXPECT_EQ(QPX_OK, api.qpx_getsnapmodeW(longItem.c_str(), &mask));
  EXPECT_EQ(3, mask);
  EXPECT_EQ(QPX_OK, api.qpx_getsnapmodeA("mid,cen", &mask));
  EXPECT_EQ(6, mask);
}

TEST_F(GraphicsApiTest, VectorListsPairTheirPointsInTheCurrentColour)
{
  // Colour 1, three points, colour 3: one vector in colour 1; the third point has no partner.
  qpx_resbufW* list = chain({colour(1), point(0, 0), point(2, 1), point(5, 5), colour(3)});
  EXPECT_EQ(QPX_OK, api.qpx_grvecsW(list, nullptr));
  api.qpx_relrbW(list);
  ASSERT_EQ(1u, vectors().size());
  EXPECT_EQ(1, vectors()[0].color);
  EXPECT_TRUE(vectors()[0].from.isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(vectors()[0].to.isEqualTo(OdGePoint3d(2, 1, 0)));
  EXPECT_FALSE(vectors()[0].highlight);

  // A text after a complete pair: that pair stays drawn, the call fails.
  qpx_resbufW* text = node(QPX_T_STRING);
  text->value.string = api.string_duplicateW(L"oops");
  list = chain({point(1, 1), point(3, 3), text, point(4, 4), point(6, 6)});
  EXPECT_EQ(QPX_ERROR, api.qpx_grvecsW(list, nullptr));
  api.qpx_relrbW(list);
  ASSERT_EQ(2u, vectors().size());
  EXPECT_EQ(7, vectors()[1].color) << "a list without a colour draws in 7";

  EXPECT_EQ(QPX_OK, api.qpx_grvecsW(nullptr, nullptr));
  EXPECT_EQ(2u, vectors().size());
}

TEST_F(GraphicsApiTest, VectorListsTakeTheCallersMatrixAndTheNarrowForm)
{
  const double shift[4][4] = {{2, 0, 0, 10}, {0, 2, 0, 20}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  const qpx_point first = {1, 1, 0}, second = {2, 3, 0};
  qpx_resbufA* list = api.qpx_buildlistA(QPX_T_SHORT, 5, QPX_T_POINT3D, first, QPX_T_POINT3D, second, 0);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(QPX_OK, api.qpx_grvecsA(list, shift));
  api.qpx_relrbA(list);
  ASSERT_EQ(1u, vectors().size());
  EXPECT_EQ(5, vectors()[0].color);
  EXPECT_TRUE(vectors()[0].from.isEqualTo(OdGePoint3d(12, 22, 0)));
  EXPECT_TRUE(vectors()[0].to.isEqualTo(OdGePoint3d(14, 26, 0)));
}

TEST_F(GraphicsApiTest, DrawnVectorsStayWhenClearIsAsked)
{
  const qpx_point from = {0, 0, 0}, to = {3, 4, 0};
  EXPECT_EQ(QPX_OK, api.qpx_grdraw(from, to, 2, 1));
  ASSERT_EQ(1u, vectors().size());
  EXPECT_EQ(2, vectors()[0].color);
  EXPECT_TRUE(vectors()[0].highlight);
  EXPECT_EQ(QPX_ERROR, api.qpx_grclear());
  EXPECT_EQ(1u, vectors().size()) << "clearing is not supported: the vectors stay";
  EXPECT_EQ(QPX_ERROR, api.qpx_capture_grread());
  EXPECT_EQ(QPX_ERROR, api.qpx_release_grread());
  qpx_point out = {0, 0, 0};
  EXPECT_EQ(QPX_ERROR, api.qpx_appinters(from, to, out));
}

TEST_F(GraphicsApiTest, ModeTextBoxesSetTheModeMacroOrNothing)
{
  int box = -3;
  EXPECT_EQ(QPX_T_NIL, api.qpx_grtextW(L"shown", &box, nullptr));
  EXPECT_TRUE(host->getMODEMACRO().isEmpty());
  box = -1;
  EXPECT_EQ(QPX_OK, api.qpx_grtextW(L"MODE", &box, nullptr));
  EXPECT_EQ(OdString(L"MODE"), host->getMODEMACRO());
  box = -2;
  EXPECT_EQ(QPX_OK, api.qpx_grtextA("status", &box, nullptr));
  EXPECT_EQ(QPX_T_NIL, api.qpx_grtextW(L"ignored", nullptr, nullptr));
  EXPECT_TRUE(host->getMODEMACRO().isEmpty()) << "no box clears the mode text";
}

TEST_F(GraphicsApiTest, DragModesTakeUpToTwoPointsAndEnd)
{
  qpx_resbufW* text = node(QPX_T_STRING);
  text->value.string = api.string_duplicateW(L"x");
  EXPECT_EQ(QPX_ERROR, api.qpx_init_dragmodeW(3, text));
  api.qpx_relrbW(text);
  EXPECT_EQ(0, document->io.GetDragMode()) << "a refused list leaves the mode";
  qpx_resbufW* three = chain({point(0, 0), point(1, 1), point(2, 2)});
  EXPECT_EQ(QPX_ERROR, api.qpx_init_dragmodeW(3, three));
  api.qpx_relrbW(three);
  EXPECT_EQ(0, document->io.GetDragMode());
  qpx_resbufW* two = chain({point(1, 2), point(5, 6)});
  EXPECT_EQ(QPX_OK, api.qpx_init_dragmodeW(3, two));
  api.qpx_relrbW(two);
  EXPECT_EQ(3, document->io.GetDragMode());
  ASSERT_EQ(2u, document->io.GetDragPoints().size());
  EXPECT_TRUE(document->io.GetDragPoints()[0].isEqualTo(OdGePoint3d(1, 2, 0)));
  EXPECT_TRUE(document->io.GetDragPoints()[1].isEqualTo(OdGePoint3d(5, 6, 0)));
  EXPECT_EQ(QPX_OK, api.qpx_exit_dragmode());
  EXPECT_EQ(-1, document->io.GetDragMode());
  EXPECT_TRUE(document->io.GetDragPoints().empty());
}

TEST_F(GraphicsApiTest, ObjectSnapsFindTheLinesPointsUnderTheAperture)
{
  addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  const qpx_point nearEnd = {3.9, 0.05, 0};
  qpx_point out = {0, 0, 0};
  EXPECT_EQ(QPX_OK, api.qpx_osnapW(nearEnd, L"end", out));
  EXPECT_NEAR(4.0, out[0], 1e-9);
  EXPECT_NEAR(0.0, out[1], 1e-9);
  EXPECT_EQ(QPX_OK, api.qpx_osnapA(nearEnd, "mid", out));
  EXPECT_NEAR(2.0, out[0], 1e-9);
  // End and middle together: the nearer of the two.
  EXPECT_EQ(QPX_OK, api.qpx_osnapW(nearEnd, L"mid,end", out));
  EXPECT_NEAR(4.0, out[0], 1e-9);

  const qpx_point away = {10, 10, 0};
  EXPECT_EQ(QPX_ERROR, api.qpx_osnapW(away, L"end", out)) << "nothing under the aperture";

  EXPECT_EQ(QPX_ERROR, api.qpx_osnapW(nearEnd, L"from", out));
  EXPECT_EQ(121, drawing->getERRNO());
  EXPECT_EQ(QPX_ERROR, api.qpx_osnapW(nearEnd, L"end, mid", out));
  EXPECT_EQ(121, drawing->getERRNO());
}

TEST_F(GraphicsApiTest, GrreadsNarrowTwinGetsTheTypedText)
{
  typeAhead(L"hello ");
  int type = 0;
  qpx_resbufA result{};
  EXPECT_EQ(QPX_OK, api.qpx_grreadA(0, &type, &result, false));
  EXPECT_EQ(2, type);
  ASSERT_EQ(QPX_T_STRING, result.type);
  EXPECT_STREQ("hello", result.value.string);
  odrxFree(result.value.string);
  EXPECT_EQ(QPX_ERROR, api.qpx_grreadW(0, &type, nullptr, false));
}

int g_scanAnswer = QPX_OK;
int scanShift(double* point, double (*matrix)[4])
{
  matrix[0][3] = point[0];
  return g_scanAnswer;
}

struct DragCase
{
  int scanAnswer;
  int code;
};

class DraggenApiTest : public GraphicsApiTest, public ::testing::WithParamInterface<DragCase>
{};

TEST_P(DraggenApiTest, DragsTheSetsEntitiesAndAnswersInUserCoordinates)
{
  addLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0));
  qpx_name line = {0, 0}, set = {0, 0};
  ASSERT_EQ(QPX_OK, api.qpx_entlast(line));
  ASSERT_EQ(QPX_OK, api.qpx_ssadd(line, nullptr, set, 0));
  g_scanAnswer = GetParam().scanAnswer;
  typeAhead(L"4,2 ");
  qpx_point point = {9, 9, 9};
  EXPECT_EQ(GetParam().code, api.qpx_draggenW(set, L"Where: ", 0, &scanShift, point));
  if (GetParam().code == QPX_OK) {
    EXPECT_DOUBLE_EQ(4.0, point[0]);
    EXPECT_DOUBLE_EQ(2.0, point[1]);
  }
  api.qpx_ssfree(set);
  const qpx_name unknown = {12345, 678};
  EXPECT_EQ(QPX_ERROR, api.qpx_draggenW(unknown, L"Where: ", 0, &scanShift, point));
}

INSTANTIATE_TEST_SUITE_P(ScanAnswers, DraggenApiTest,
                         ::testing::Values(DragCase{QPX_OK, QPX_OK}, DragCase{QPX_ERROR, QPX_CANCEL}));

TEST_F(GraphicsApiTest, WithoutADrawingOnlyTextsAndModeTextsAnswer)
{
  api.SetDatabase(nullptr);
  const qpx_point p = {0, 0, 0};
  qpx_point out = {0, 0, 0};
  int type = 0;
  qpx_resbufW result{};
  EXPECT_EQ(QPX_ERROR, api.qpx_grdraw(p, p, 1, 0));
  EXPECT_EQ(QPX_ERROR, api.qpx_grvecsW(nullptr, nullptr));
  EXPECT_EQ(QPX_ERROR, api.qpx_grreadW(0, &type, &result, false));
  EXPECT_EQ(QPX_ERROR, api.qpx_osnap_mode(p, 1, out));
  EXPECT_EQ(QPX_ERROR, api.qpx_getcurr_mousepos(out));
  EXPECT_EQ(QPX_ERROR, api.qpx_exit_dragmode());
  std::uint16_t mask = 0;
  EXPECT_EQ(QPX_OK, api.qpx_getsnapmodeW(L"end", &mask));
  int box = -1;
  EXPECT_EQ(QPX_OK, api.qpx_grtextW(L"still", &box, nullptr));
  EXPECT_TRUE(vectors().empty());
}
} // namespace
