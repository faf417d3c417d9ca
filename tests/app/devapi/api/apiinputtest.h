#pragma once

#include "devapi/cvyapiimpl.h"
#include "support/userinput/inputtestsupport.h"

namespace noru::test::devapi
{
// An input test whose developer API works on the test's document, with its own input engine.
class ApiInputTest : public userinput::InputTest
{
protected:
  void SetUp() override
  {
    InputTest::SetUp();
    api.SetDatabase(document.get());
  }
  void TearDown() override
  {
    api.SetDatabase(nullptr);
    InputTest::TearDown();
  }
  CQPXWrapper api;
};
} // namespace noru::test::devapi
