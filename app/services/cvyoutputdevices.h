#pragma once

#include <list>

#include "cvystring.h"

class CVyDocument;
class CVyOutputDevice;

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
  void FireCommandOutput(const CVyString& text, CVyDocument* document) const;
  void FireSystemOutput(const CVyString& text, CVyDocument* document) const;

private:
  std::list<CVyOutputDevice*> m_devices;
};
