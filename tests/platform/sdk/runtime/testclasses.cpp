#include "testclasses.h"

namespace sdkrt
{
ODRX_NO_CONS_DEFINE_MEMBERS(TShape, OdRxObject)
ODRX_DXF_CONS_DEFINE_MEMBERS(TCircle, TShape, OdDb::kDHL_1018, 55, 1153, "TCIRCLE", "TestApp|Test classes")
ODRX_DEFINE_MEMBERS(TOther, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(TProtocol, OdRxObject)

int TCircle::destroyed = 0;

void ClassesTest::SetUp()
{
  SdkRuntime::SetUp();
  TShape::rxInit();
  TCircle::rxInit();
  TOther::rxInit();
  TProtocol::rxInit();
}

void ClassesTest::TearDown()
{
  // Classes a test unregistered itself stay unregistered.
  if (TProtocol::desc())
    TProtocol::rxUninit();
  if (TOther::desc())
    TOther::rxUninit();
  if (TCircle::desc())
    TCircle::rxUninit();
  if (TShape::desc())
    TShape::rxUninit();
  SdkRuntime::TearDown();
}
} // namespace sdkrt
