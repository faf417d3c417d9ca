// The automated-test support of an "-atfbomb" run: once the program's event loop runs, it tells
// the hub that the test is under way, which disarms the watchdog.
#include <QTimer>

#include "RxModule.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"

namespace
{
class AtfStopModule : public OdRxModule
{
public:
  void initApp() override
  {
    QTimer::singleShot(0, [] {
      if (CVySystemServices* hub = GetVySystemServices())
        hub->StopATFBomb();
    });
  }
  void uninitApp() override {}
};
} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(AtfStopModule)
