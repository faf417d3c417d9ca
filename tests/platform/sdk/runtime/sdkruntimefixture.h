#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "OdaCommon.h"
#include "StaticRxObject.h"

namespace sdkrt
{
// Services that note every load and unload the linker hands them and then do the SDK's own.
class RecordingServices : public OdRxSystemServices
{
public:
  OdRxModule* loadModule(const OdString& moduleName, bool silent) override
  {
    loads.push_back(moduleName);
    return OdRxSystemServices::loadModule(moduleName, silent);
  }
  void unloadModule(OdRxModule* module) override
  {
    unloads.push_back(module->moduleName());
    OdRxSystemServices::unloadModule(module);
  }

  std::vector<OdString> loads;
  std::vector<OdString> unloads;
};

// The SDK started with recording services, the test modules' folder searched first.
class SdkRuntime : public ::testing::Test
{
protected:
  void SetUp() override
  {
    odrxSetModuleSearchPath({OdString(SDKRT_TEST_MODULE_DIR)});
    odInitialize(&m_services);
  }
  void TearDown() override
  {
    odUninitialize();
    odrxSetModuleSearchPath({});
  }

  OdStaticRxObject<RecordingServices> m_services;
};
} // namespace sdkrt
