#pragma once

#include <QString>

#include "corekernel_export.h"

// Handles the product's cloud-storage URLs. Installed by the cloud module when it loads
// (SetVyCloudStorageProtocolHandler); without one GetVyCloudStorageProtocolHandler() is null and
// such URLs are not handled.
class COREKERNEL_EXPORT CVyCloudStorageProtocolHandler
{
public:
  virtual ~CVyCloudStorageProtocolHandler();
  // Keeps the URL when its scheme and host are the service's own; false otherwise.
  virtual bool SetUrl(const QString& url) = 0;
  // Carries out the request of the kept URL.
  virtual void Process() = 0;
};
