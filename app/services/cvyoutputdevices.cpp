#include "cvyoutputdevices.h"

#include <algorithm>

#include "cvyoutputdevice.h"

void CVyOutputDevices::Add(CVyOutputDevice* device)
{
  if (!device || std::find(m_devices.begin(), m_devices.end(), device) != m_devices.end())
    return;
  m_devices.push_back(device);
}

void CVyOutputDevices::Remove(CVyOutputDevice* device) { m_devices.remove(device); }

void CVyOutputDevices::FireCommandOutput(const CVyString& text, CVyDocument* document) const
{
  const std::list<CVyOutputDevice*> devices = m_devices;
  for (CVyOutputDevice* device : devices)
    device->CommandOutput(text, document);
}

void CVyOutputDevices::FireSystemOutput(const CVyString& text, CVyDocument* document) const
{
  const std::list<CVyOutputDevice*> devices = m_devices;
  for (CVyOutputDevice* device : devices)
    device->SystemOutput(text, document);
}
