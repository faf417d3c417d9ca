// The graphics driver blacklist ("driver_black_list.json" beside the program) on any bytes, matched
// against a few systems: a status text and feature bits, never a crash or a sanitizer finding.
#include <cstdint>

#include "fuzzfiles.h"
#include "gldriverblacklist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (noru::fuzz::writeInput(QStringLiteral("driver_black_list.json"), data, size).isEmpty())
    return 0;
  // A known driver and one that tells nothing, as entries compare versions and names.
  static const GLDriver::DriverInfo systems[] = {
    [] {
      GLDriver::DriverInfo info;
      info.osMajor = 6;
      info.osMinor = 1;
      info.vendorId = 0x10de;
      info.deviceId = 0x1c82;
      info.driverVersion[0] = 30;
      info.driverVersion[1] = 0;
      info.driverVersion[2] = 14;
      info.driverVersion[3] = 7212;
      info.glRenderer = QStringLiteral("GeForce GTX 1050 Ti/PCIe/SSE2");
      info.glVendor = QStringLiteral("NVIDIA Corporation");
      info.glVersion = QStringLiteral("4.6.0 NVIDIA 470.256.02");
      return info;
    }(),
    GLDriver::DriverInfo(),
  };
  for (const GLDriver::DriverInfo& info : systems) {
    GLDriver::Blacklist blacklist(info, QJsonArray());
    blacklist.CheckDriverIssues(info, noru::fuzz::scratch().path());
    (void)blacklist.UseQPainterRenderer();
    (void)blacklist.GetStatusText();
  }
  return 0;
}
