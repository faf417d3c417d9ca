#pragma once

// The action recorder of one document, a member of the document for its whole life. It knows
// whether a recording runs and whether a macro plays in its document; the records themselves
// (commands, prompts, selections) come with the recorder's listeners.
class CVyActionRecorderImpl
{
public:
  CVyActionRecorderImpl();
  ~CVyActionRecorderImpl();
  CVyActionRecorderImpl(const CVyActionRecorderImpl&) = delete;
  CVyActionRecorderImpl& operator=(const CVyActionRecorderImpl&) = delete;

  void StartRecording();
  void StopRecording();
  bool IsRecording() const;

  // Set and cleared by the macro playback around each play.
  void StartPlaying();
  void StopPlaying();
  bool IsPlaying() const;

private:
  bool m_recording = false;
  bool m_playing = false;
};
