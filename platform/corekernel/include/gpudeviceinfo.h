#pragma once

#include <QString>

#include <cstdint>

#include "corekernel_export.h"

// The graphics device of the running system: its PCI vendor and device ids and the driver's
// version. On Linux the ids come from the DRM card the console boots on (/sys/class/drm) and the
// version from the driver's own part of the GL version string ("Mesa 22.3.6", "NVIDIA 535.54.03").
// Unknown facts are zero.
class COREKERNEL_EXPORT GPUDeviceInfo
{
public:
  uint32_t vendorId = 0;
  uint32_t deviceId = 0;
  // Most significant part first.
  uint16_t driverVersion[4] = {0, 0, 0, 0};

  // Collects the facts once per process (asks the GL driver; see CVyGLDriverInfo).
  static void init();
  // The collected facts; collects them first when init was not called.
  static GPUDeviceInfo get();

  // The driver's part of a GL version string as four numbers; all zero when it names none.
  static void ParseDriverVersion(const QString& glVersion, uint16_t (&parts)[4]);
  // The ids of the boot card under a DRM class folder (the first card when none is marked).
  static bool ReadPciIds(const QString& drmFolder, uint32_t& vendor, uint32_t& device);

  // Tests: these facts stand for the device until cleared.
  static void SetTestInfo(const GPUDeviceInfo& info);
  static void ClearTestInfo();
};
