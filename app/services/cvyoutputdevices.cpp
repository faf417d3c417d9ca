#include "cvyoutputdevices.h"

#include <algorithm>

#include "cvyoutputdevice.h"

namespace
{
// The devices as they stood when the output came: one added or removed on the way is not asked,
// or still asked, this time. A few fit on the stack, as every line of output goes through here.
// The usual single device is told without it.
template <class Call>
[[gnu::noinline]] void forEachDevice(const std::list<CVyOutputDevice*>& devices, const Call& call)
{
  CVyOutputDevice* few[8];
  if (devices.size() <= sizeof few / sizeof few[0]) {
    const std::size_t count = devices.size();
    std::copy(devices.begin(), devices.end(), few);
    for (std::size_t i = 0; i < count; ++i)
      call(few[i]);
    return;
  }
  const std::list<CVyOutputDevice*> copy = devices;
  for (CVyOutputDevice* device : copy)
    call(device);
}
} // namespace

void CVyOutputDevices::Add(CVyOutputDevice* device)
{
  if (!device || std::find(m_devices.begin(), m_devices.end(), device) != m_devices.end())
    return;
  m_devices.push_back(device);
}

void CVyOutputDevices::Remove(CVyOutputDevice* device) { m_devices.remove(device); }

void CVyOutputDevices::fireCommandOutputToEach(const CVyString& text, CVyDocument* document) const
{
  forEachDevice(m_devices, [&](CVyOutputDevice* device) { device->CommandOutput(text, document); });
}

void CVyOutputDevices::fireSystemOutputToEach(const CVyString& text, CVyDocument* document) const
{
  forEachDevice(m_devices, [&](CVyOutputDevice* device) { device->SystemOutput(text, document); });
}
