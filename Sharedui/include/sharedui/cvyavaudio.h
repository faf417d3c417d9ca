#pragma once

#include <vector>

#include "sharedui/cvyuiobject.h"
#include "sharedui/cvyuisignal.h"

namespace VyUIKit
{
// Sound in one fixed format: mono, 16-bit signed little-endian PCM, 44100 samples per second,
// on the first usable device. State codes follow the device's reports: 0 active, 1 suspended,
// 2 stopped; stopped fires when the device reports the stopped state.
class SHAREDUI_EXPORT CVyAVAudioInput : public CVyUIObject
{
public:
  enum State
  {
    kActive = 0,
    kSuspended = 1,
    kStopped = 2
  };

  CVyAVAudioInput();
  ~CVyAVAudioInput() override;
  // Records until stop, which appends the bytes to target (what it held stays in front).
  // target must outlive the recording; a null target records but receives nothing.
  void start(std::vector<unsigned char>* target);
  void stop();
  void suspend(); // no effect
  void resume();  // no effect
  int state() const;
  // True when a usable input device was found.
  bool hasDevice() const;

  CVyUISignal<void()>& stopped();
};

class SHAREDUI_EXPORT CVyAVAudioOutput : public CVyUIObject
{
public:
  CVyAVAudioOutput();
  ~CVyAVAudioOutput() override;
  // Plays a copy of the bytes; stops by itself once all are played.
  void start(const std::vector<unsigned char>& samples);
  void stop();
  void suspend(); // no effect
  void resume();  // no effect
  int state() const;
  bool hasDevice() const;

  CVyUISignal<void()>& stopped();
};
} // namespace VyUIKit
