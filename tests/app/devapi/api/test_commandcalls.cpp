// Commands run through the API: the pairs become one chain for the command processor, 2D points
// lifted to the drawing's elevation, and bad argument lists run nothing.
#include "EdCommandStack.h"
#include "RxObjectImpl.h"
#include "apitestsupport.h"
#include "cvycommand.h"

using namespace noru::test::devapi;

namespace
{
// The global and local names differ, so a lookup by either one can be told from the other.
class Probe : public CVyCommand
{
public:
  const OdString globalName() const override { return L"_PROBE"; }
  const OdString localName() const override { return L"PRUEFE"; }
  int Execute(OdEdCommandContext*) override { return QPX_OK; }
};
} // namespace

TEST_F(ApiTest, ACommandsPointsGoAs3DPointsAtTheElevation)
{
  drawing->setELEVATION(5.0);
  // The 77 must not get through: QPX_T_POINT is a 2D point, so its third number is ignored and (1,
  // 2) at elevation 5 becomes (1, 2, 5).
  const double from[3] = {1, 2, 77};
  const double to[3] = {4, 6, 0};
  // The arguments are pairs of type and value, and the closing 0 in place of a type ends them.
  ASSERT_EQ(api.qpx_commandW(QPX_T_STRING, L"_LINE", QPX_T_POINT, from, QPX_T_POINT, to, QPX_T_STRING, L"", 0),
            QPX_OK);
  ASSERT_EQ(apiHub.sent.size(), 1u);
  // Taken as a copy because the next command appends to sent, which may move its elements and
  // would leave a reference dangling.
  const SentChain chain = apiHub.sent[0];
  EXPECT_EQ(chain.types, (std::vector<int>{5005, 5009, 5009, 5005}));
  ASSERT_EQ(chain.points.size(), 2u);
  EXPECT_EQ(chain.points[0], OdGePoint3d(1, 2, 5));
  EXPECT_EQ(chain.points[1], OdGePoint3d(4, 6, 5));
  EXPECT_TRUE(chain.ucs);

  // The narrow form sends the same.
  ASSERT_EQ(api.qpx_commandA(QPX_T_STRING, "_LINE", QPX_T_POINT, from, QPX_T_POINT, to, QPX_T_STRING, "", 0), QPX_OK);
  ASSERT_EQ(apiHub.sent.size(), 2u);
  EXPECT_EQ(apiHub.sent[1].types, chain.types);
  EXPECT_EQ(apiHub.sent[1].points, chain.points);

  // A list handed over keeps its points as they were sent.
  qpx_resbufW* list = api.qpx_buildlistW(QPX_T_STRING, L"_POINT", QPX_T_POINT, from, 0);
  // Cleared so that the 5.0 found afterwards can come from the call alone, which rewrites the
  // caller's own node in place, type included.
  list->next->value.point[2] = 0;
  ASSERT_EQ(api.qpx_cmdW(list), QPX_OK);
  EXPECT_EQ(list->next->type, QPX_T_POINT3D);
  EXPECT_DOUBLE_EQ(list->next->value.point[2], 5.0);
  api.qpx_relrbW(list);
}

TEST_F(ApiTest, BadCommandListsRunNothing)
{
  // A 0 straight away is an empty list, reported as QPX_NONE rather than as an error.
  EXPECT_EQ(api.qpx_commandW(0), QPX_NONE);
  EXPECT_EQ(api.qpx_commandW(QPX_T_STRING, L"_LINE", QPX_T_LIST_BEGIN, 0), QPX_ERROR);
  EXPECT_EQ(api.qpx_commandW(QPX_T_STRING, L"_LINE", 5012, 0), QPX_ERROR);
  EXPECT_EQ(errorNumber(), 22);
  EXPECT_TRUE(apiHub.sent.empty());

  // The processor's outcomes.
  const int outcomes[][2] = {{5100, QPX_OK}, {5000, QPX_OK}, {-5002, QPX_CANCEL}, {-5001, QPX_ERROR}};
  for (const auto& row : outcomes) {
    SCOPED_TRACE(row[0]);
    apiHub.answer = row[0];
    EXPECT_EQ(api.qpx_commandW(QPX_T_STRING, L"_REDRAW", 0), row[1]);
  }
  // A list that does not convert goes as a cancel, which the processor confirms.
  qpx_resbufW* odd = api.qpx_newrbW(5011);
  apiHub.answer = -5002;
  // In the loop above -5002 gave QPX_CANCEL. Here a cancel is what was sent, so the same answer
  // counts as success.
  EXPECT_EQ(api.qpx_cmdW(odd), QPX_OK);
  EXPECT_EQ(apiHub.sent.back().types, std::vector<int>{-5002});
  api.qpx_relrbW(odd);
}

TEST_F(ApiTest, LongTextsAreCutAt255Characters)
{
  const std::wstring longText(300, L'x');
  ASSERT_EQ(api.qpx_commandW(QPX_T_STRING, longText.c_str(), 0), QPX_OK);
  ASSERT_EQ(apiHub.sent.back().texts.size(), 1u);
  // Of the 300 characters the first 255 go out, and the call still succeeds.
  EXPECT_EQ(apiHub.sent.back().texts[0], std::wstring(255, L'x'));
}

TEST_F(ApiTest, CommandsAreUndefinedAndNamedBothWays)
{
  OdSmartPtr<Probe> probe = OdRxObjectImpl<Probe>::createObject();
  odedRegCmds()->addCommand(probe.get());
  EXPECT_EQ(api.qpx_delcmdW(L"NOSUCHCOMMAND"), QPX_ERROR);
  // Undefining marks the command but leaves it registered, which is why it can be brought back
  // below through its local name.
  EXPECT_EQ(api.qpx_delcmdW(L"_PROBE"), QPX_OK);
  EXPECT_TRUE(probe->isUndefined());
  EXPECT_EQ(api.qpx_actcmdA("PRUEFE"), QPX_OK);
  EXPECT_FALSE(probe->isUndefined());

  wchar_t* other = nullptr;
  // The lookup gives the opposite name each time: global to local here, local to global next. The
  // text belongs to the caller and is freed by the function of the same width.
  ASSERT_EQ(api.qpx_getcnameW(L"_PROBE", &other), QPX_OK);
  EXPECT_STREQ(other, L"PRUEFE");
  api.qpx_strfreeW(other);
  ASSERT_EQ(api.qpx_getcnameW(L"PRUEFE", &other), QPX_OK);
  EXPECT_STREQ(other, L"_PROBE");
  api.qpx_strfreeW(other);
  char* narrow = nullptr;
  ASSERT_EQ(api.qpx_getcnameA("PRUEFE", &narrow), QPX_OK);
  EXPECT_STREQ(narrow, "_PROBE");
  api.qpx_strfreeA(narrow);
  EXPECT_EQ(api.qpx_getcnameW(L"NOSUCHCOMMAND", &other), QPX_ERROR);
  // The command stack is shared by the whole process, so the probe is taken off again before later
  // tests run.
  odedRegCmds()->removeCmd(probe.get());
}
