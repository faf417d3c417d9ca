#pragma once

#include <gtest/gtest.h>

#include <QStringList>

#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "RxObjectImpl.h"
#include "codasystemservices.h"
#include "cvyfilebuf.h"
#include "cvylogging.h"

namespace noru::test::startup
{
// The SDK started with the program's services object, the test modules' folder searched first,
// the kernel's file stream registered and the logs emptied.
class SdkServicesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    odrxSetModuleSearchPath({OdString(SDKSVC_TEST_MODULE_DIR)});
    odInitialize(&m_services);
    CVyFileBuf::rxInit();
    VyLogging::CVyLogging::instance()->clearRecentLines();
  }

  void TearDown() override
  {
    CVyFileBuf::rxUninit();
    odUninitialize();
    odrxSetModuleSearchPath({});
  }

  static QStringList systemLog()
  {
    return VyLogging::CVyLogging::instance()->recentLines(QString::fromLatin1(VyLogging::kSystemLogChannel));
  }

  OdStaticRxObject<CODASystemServices> m_services;
};
} // namespace noru::test::startup
