#pragma once

#include <vector>

#include <QString>

// One value a custom action carries (a name before and after a rename, say).
struct CVyCustomActionData
{
  QString value;
};

// A recorded action that is not a command: its kind and its values, in order.
struct CVyCustomAction
{
  int kind = 0;
  std::vector<CVyCustomActionData> data;
};

// The action recorder of one document, a member of the document for its whole life. It knows
// whether a recording runs and whether a macro plays in its document; the records themselves
// (commands, prompts, selections) come with the recorder's listeners. In detailed mode the
// operations of dialogs are recorded too, as custom actions.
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

  void SetDetailedMode(bool detailed);
  bool IsDetailedMode() const;
  // Records a custom action while a recording runs; otherwise nothing. Kind 13: a sheet renamed
  // in its dialog (old name, new name).
  void OnCustomAction(int kind, const std::vector<CVyCustomActionData>& data);
  // The custom actions of the recording, oldest first; a new recording starts empty.
  const std::vector<CVyCustomAction>& GetCustomActions() const { return m_customActions; }

  // Set and cleared by the macro playback around each play.
  void StartPlaying();
  void StopPlaying();
  bool IsPlaying() const;

private:
  bool m_recording = false;
  bool m_detailed = false;
  bool m_playing = false;
  std::vector<CVyCustomAction> m_customActions;
};
