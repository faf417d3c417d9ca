#pragma once

class CVyDocument;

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

  // Binds the recorder; called once by the document's constructor.
  void SetDocument(CVyDocument* document);
  CVyDocument* GetDocument() const;

  // A recording starts with its detail flag and recorder type; a second start while one runs
  // changes nothing.
  void StartRecording(bool detailed, int type);
  void StopRecording();
  bool IsRecording() const;
  // The type given to the running recording; 0 when none runs.
  int GetType() const;
  // Whether the recording takes variable changes and object edits as well.
  bool IsDetailed() const;

  // Set and cleared by the macro playback around each play.
  void StartPlaying();
  void StopPlaying();
  bool IsPlaying() const;

private:
  CVyDocument* m_document = nullptr;
  bool m_recording = false;
  bool m_playing = false;
  bool m_detailed = true;
  int m_type = 0;
};
