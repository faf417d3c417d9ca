#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

// What the program reports about the operating system it runs on.
class COREKERNEL_EXPORT CVyEnvironmentUnix
{
public:
  // The operating system's name and version, with the kernel release where it is known
  // ("Ubuntu 22.04.4 LTS (Linux 6.5.0-41-generic)").
  static CVyString getMacOSVersion();
};
