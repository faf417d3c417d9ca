// One input request through the developer API on a document with its own input engine: the list
// of the engine's answer as the caller's own, in both widths, and nothing without an engine.
#include <gtest/gtest.h>

#include <cstring>

#include "apiinputtest.h"

using namespace noru::test::userinput;

namespace
{
using InputRequestTest = noru::test::devapi::ApiInputTest;

TEST_F(InputRequestTest, APointAndANumberComeAsTheEnginesLists)
{
  typeAhead(L"4,2 2.5 ");
  qpx_resbufW* point = api.qpx_inputW(L"Where: ", 0);
  ASSERT_NE(nullptr, point);
  ASSERT_EQ(QPX_T_SHORT, point->type);
  EXPECT_EQ(4, point->value.shortValue) << "a point";
  ASSERT_NE(nullptr, point->next);
  EXPECT_DOUBLE_EQ(4.0, point->next->value.point[0]);
  EXPECT_DOUBLE_EQ(2.0, point->next->value.point[1]);
  api.qpx_relrbW(point);

  qpx_resbufA* number = api.qpx_inputA("How much: ", 0);
  ASSERT_NE(nullptr, number);
  EXPECT_EQ(2, number->value.shortValue) << "a number";
  ASSERT_NE(nullptr, number->next);
  EXPECT_DOUBLE_EQ(2.5, number->next->value.real);
  ASSERT_NE(nullptr, number->next->next);
  ASSERT_EQ(QPX_T_STRING, number->next->next->type);
  EXPECT_STREQ("2.5", number->next->next->value.string);
  api.qpx_relrbA(number);
}

TEST_F(InputRequestTest, WithoutAnInputEngineThereIsNoList)
{
  CQPXWrapper unbound;
  EXPECT_EQ(nullptr, unbound.qpx_inputW(L"Where: ", 0));
  EXPECT_EQ(nullptr, unbound.qpx_inputA(nullptr, 0));
}
} // namespace
