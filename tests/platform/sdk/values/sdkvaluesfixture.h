#pragma once

#include <gtest/gtest.h>

#include "OdError.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"

namespace sdkval
{
// The code of the OdError that f throws, eOk when it throws none.
template <class F>
OdResult errorOf(F&& f)
{
  try {
    f();
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

// Services with a small message table of their own, as the program installs one.
class MessageServices : public OdRxSystemServices
{
public:
  OdString formatMessage(unsigned int formatId, va_list* argList) override
  {
    switch (formatId) {
    case eCantOpenFile:
      return OdString(L"Can't open file");
    case eEndOfFile:
      return OdString(L"Unexpected end of file");
    case eInvalidIndex:
      return OdString(L"Invalid index");
    default:
      return OdString(); // a code without a text
    }
  }
};

// The SDK started, so that its classes are registered.
class SdkStarted : public ::testing::Test
{
protected:
  void SetUp() override { odInitialize(&m_services); }
  void TearDown() override { odUninitialize(); }

  OdStaticRxObject<MessageServices> m_services;
};
} // namespace sdkval
