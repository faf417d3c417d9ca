#pragma once

#include <list>

#include "cvyoutputdevice.h"
#include "cvystring.h"

class CVyDocument;

// The output devices registered with the hub, in the order of registration; each is told every
// command-line text. Not owned; main thread only.
class CVyOutputDevices
{
public:
  // A null device, or one already registered, changes nothing.
  void Add(CVyOutputDevice* device);
  void Remove(CVyOutputDevice* device);
  const std::list<CVyOutputDevice*>& Devices() const { return m_devices; }

  // A device may remove itself (or another) while it is told: the devices of the moment hear it.
  // One device (a batch run's echo) is told in line, without a copy: the list is not looked at
  // again.
  void FireCommandOutput(const CVyString& text, CVyDocument* document) const
  {
    if (m_devices.size() == 1)
      m_devices.front()->CommandOutput(text, document);
    else
      fireCommandOutputToEach(text, document);
  }
  void FireSystemOutput(const CVyString& text, CVyDocument* document) const
  {
    if (m_devices.size() == 1)
      m_devices.front()->SystemOutput(text, document);
    else
      fireSystemOutputToEach(text, document);
  }

private:
  void fireCommandOutputToEach(const CVyString& text, CVyDocument* document) const;
  void fireSystemOutputToEach(const CVyString& text, CVyDocument* document) const;

  std::list<CVyOutputDevice*> m_devices;
};
