#pragma once

#include "cvycip.h"
#include "cvydocumentmanager.h"
#include "cvystring.h"

class CVyAppInfo;
class CVyDocument;

// Records a command that failed with an SDK error: one "Exception" event.
class CVyCIPExceptionRecorder : public CVyCIPRecorder
{
public:
  ~CVyCIPExceptionRecorder() override;
  void StartRecording() override {}
  void StopRecording() override {}
  void RecordException(CVyDocument* document, const CVyString& name, const CVyString& description);
};

// The process-wide exception recorder, added to the usage-statistics service on the first call
// that finds one; null without the service.
CVyCIPExceptionRecorder* GetCIPExceptionRecorder();

// Records an add-in application that was loaded: one "Plugin" event with its name and kind.
class CVyCIPPluginRecorder : public CVyCIPRecorder
{
public:
  void StartRecording() override { m_recording = true; }
  void StopRecording() override { m_recording = false; }
  bool IsRecording() const { return m_recording; }
  void OnPluginLoaded(CVyAppInfo* app);

private:
  bool m_recording = false;
};

// Records once per run the workspace, its toolbars and its shown panels when the first document
// is created while it records.
class CVyCIPUIRecorder : public CVyCIPRecorder, public CVyDocumentManagerReactor
{
public:
  void StartRecording() override;
  void StopRecording() override;
  void DocumentCreated(CVyDocument* document) override;

  // Owned by its holder, not by the reactor lists.
  void addRef() override {}
  void release() override {}

private:
  bool m_recording = false;
  bool m_recorded = false;
};
