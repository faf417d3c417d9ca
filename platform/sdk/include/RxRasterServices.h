#pragma once

#include "Gi/GiRasterImage.h"
#include "OdString.h"

// Reads pictures from files. The SDK decodes no image format of its own: the host that can
// (the render framework) sets the one service at start-up.
class ODSDK_EXPORT OdRxRasterServices
{
public:
  virtual ~OdRxRasterServices() = default;
  // The picture in the file; null where the file is missing, unreadable or no picture.
  virtual OdGiRasterImagePtr loadRasterImage(const OdString& fileName) = 0;
};

// Null (the default) leaves images unloaded: they draw their frames only.
ODSDK_EXPORT void odrxSetRasterServices(OdRxRasterServices* services);
ODSDK_EXPORT OdRxRasterServices* odrxRasterServices();
