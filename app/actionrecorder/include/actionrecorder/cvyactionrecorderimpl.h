#pragma once

#include <QString>
#include <vector>

#include "DbDatabaseReactor.h"
#include "cvyactionmacro.h"
#include "cvyactionrecordertracker.h"
#include "cvydocumentmanager.h"
#include "cvyeditor.h"
#include "cvyinputcontextreactor.h"

class CVyDocument;
class CVyInputPointManagerImpl;
class CVyUserCommandImpl;
class CVyUserInteractionImpl;
class CVyUserSelectionImpl;
class OdDbDatabase;

// The action recorder of one document, a member of the document for its whole life. While it
// records it listens to its document (prompts, commands, the drawing, activation) and turns what
// happens there into action records: every record made while a command runs lands inside that
// command's record. It also carries the playing flag that macro playback sets.
class CVyActionRecorderImpl : public CVyActionRecorder,
                              public CVyInputContextReactor,
                              public CVyEditorReactor,
                              public OdDbDatabaseReactor,
                              public CVyDocumentManagerReactor
{
public:
  CVyActionRecorderImpl();
  ~CVyActionRecorderImpl() override;
  CVyActionRecorderImpl(const CVyActionRecorderImpl&) = delete;
  CVyActionRecorderImpl& operator=(const CVyActionRecorderImpl&) = delete;

  // A member, never counted.
  void addRef() override {}
  void release() override {}

  // Called once by the document's constructor.
  void SetDocument(CVyDocument* document) { m_document = document; }
  CVyDocument* GetDocument() const { return m_document; }

  // ---- CVyActionRecorder ----
  void StartRecording(bool detailed, int type) override;
  void StopRecording(CVyActionRecordArray& records) override;
  int GetType() const override { return m_type; }
  bool IsRecording() const override { return m_recording; }
  bool IsPlaying() const override { return m_playing; }
  void Pause() override;
  void Resume() override;
  bool& IsDetailed() override { return m_detailed; }
  void OnPropertyChanged(OdRxObject* object, const CVyPropertyDescription* description, const CVyVariant& value,
                         const CVyVariant& tag) override;
  void OnSelection(CVySelectionSet* set, int method, const std::vector<OdGePoint3d>& points,
                   const OdDbObjectId& id) override;
  void OnLayerControlWillStart(const CVyString& layerName, const CVyString& keyword) override;
  void OnLayerControlEnded(const CVyString& first, const CVyString& second) override;
  void OnCustomAction(int code, const std::vector<CVyCustomActionData>& data) override;
  void CapturePolylineCreation(bool capture) override { m_capturePolylines = capture; }
  void CaptureSheetCreation(bool capture) override { m_captureSheets = capture; }

  // A detailed recording of type 0, and a stop that drops the records.
  void StartRecording() { StartRecording(true, 0); }
  void StopRecording();
  void SetDetailedMode(bool detailed) { m_detailed = detailed; }
  bool IsDetailedMode() const { return m_detailed; }

  void StartPlaying() { m_playing = true; }
  void StopPlaying() { m_playing = false; }

  // The tracker that sits on the document's input point manager while the recorder records.
  const CVyActionRecorderTracker* GetTracker() const { return &m_tracker; }

  // The finished top-level records of the running recording.
  const CVyActionRecordArray& GetActions() const { return m_records; }
  // Takes over the caller's one reference: filed under the command that runs, else at the top.
  void AddAction(CVyActionRecord* record);
  void PushUserCommand(CVyUserCommandImpl* record) { m_commands.push_back(record); }
  void PopUserCommand();
  CVyUserCommandImpl* GetActiveUserCommand() const { return m_commands.empty() ? nullptr : m_commands.back(); }
  void PushUserInteraction(CVyUserInteractionImpl* record) { m_interactions.push_back(record); }
  void PopUserInteraction();
  CVyUserInteractionImpl* GetActiveUserInteraction() const
  {
    return m_interactions.empty() ? nullptr : m_interactions.back();
  }
  void PushSelection(CVyUserSelectionImpl* record) { m_selections.push_back(record); }
  void PopSelection();
  CVyUserSelectionImpl* GetActiveSelection() const { return m_selections.empty() ? nullptr : m_selections.back(); }

  // The input engine's calls after point input and modal waits.
  void OnGetPointInternal(int status, CVyUserIO* userIO, const OdGePoint3d& point) override;
  void SetPrimaryInteractionResult(int type) override { m_primaryResult = type; }
  void AbortPlaying() override;

  // Inside an anonymous block.
  static bool IsAnonymous(const OdDbObject* object);

  // ---- Command notifications ----
  void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;

  // ---- Input hooks ----
  void BeginGetPoint(CVyUserIO*) override;
  void EndGetPoint(int status, CVyUserIO* userIO, const OdGePoint3d& value) override;
  void BeginGetAngle(CVyUserIO*) override;
  void EndGetAngle(int status, CVyUserIO* userIO, double value) override;
  void BeginGetDistance(CVyUserIO*) override;
  void EndGetDistance(int status, CVyUserIO* userIO, double value) override;
  void BeginGetOrientation(CVyUserIO*) override;
  void EndGetOrientation(int status, CVyUserIO* userIO, double value) override;
  void BeginGetCorner(CVyUserIO*) override;
  void EndGetCorner(int status, CVyUserIO* userIO, const OdGePoint3d& value) override;
  void BeginGetScaleFactor(CVyUserIO*) override;
  void EndGetScaleFactor(int status, CVyUserIO* userIO, double value) override;
  void BeginGetString(CVyUserIO*) override;
  void EndGetString(int status, CVyUserIO* userIO, const CVyString& value) override;
  void BeginGetKeyword(CVyUserIO*) override;
  void EndGetKeyword(int status, CVyUserIO* userIO, const CVyString& value) override;
  void BeginGetInteger(const int*, CVyUserIO*) override;
  void EndGetInteger(int status, CVyUserIO* userIO, int value) override;
  void BeginGetColor(const int*, CVyUserIO*) override;
  void EndGetColor(int status, CVyUserIO* userIO, int value) override;
  void BeginGetReal(const double*, CVyUserIO*) override;
  void EndGetReal(int status, CVyUserIO* userIO, double value) override;
  void BeginEntsel(CVyUserIO* userIO) override;
  void EndEntsel(int status, CVyUserIO* userIO, const OdDbObjectId&) override;
  void BeginNentsel(CVyUserIO* userIO) override;
  void EndNentsel(int status, CVyUserIO* userIO, const OdDbFullSubentPath&, const OdGePoint3d&) override;
  void BeginSSGet(CVyUserIO* userIO) override;
  void EndSSGet(int status, CVyUserIO* userIO, const OdArray<OdDbObjectId>&) override;

  // ---- Property controls and variables ----
  void modelessOperationWillStart(const OdString& operation) override;
  void modelessOperationEnded(const OdString& operation) override;
  void sysVarChanged(OdDbDatabase* db, const OdString& name) override;
  void headerSysVarChanged(const OdDbDatabase* db, const OdString& name) override;
  // The row of a control ("LAYER"): its variable, the command and keyword that play a change
  // (by whether objects are selected) and the mode of the value's answer.
  bool GetControlProperties(const CVyString& control, CVyString& variable, CVyString& command, CVyString& keyword,
                            int& mode) const;
  // The value a control operation leaves: read from the first selected object, or the
  // variable's current value with nothing selected; null when there is none to read.
  OdResBufPtr GetControlOperationResult(const CVyString& variable) const;
  // The variables of the application, recorded whichever drawing reports them.
  static bool isRegistrySysvar(const CVyString& name);
  int GetSysVarInteraction(const CVyString& variable) const;

  // ---- Drawing notifications ----
  void objectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectUnAppended(const OdDbDatabase*, const OdDbObject*) override {}
  void objectReAppended(const OdDbDatabase*, const OdDbObject*) override {}
  void objectOpenedForModify(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erasing) override;

  // ---- Activation ----
  void DocumentToBeDeactivated(CVyDocument* document) override;
  void DocumentActivated(CVyDocument* document) override;
  // The recorder's own document going ends the recording, so that no listener outlives it.
  void DocumentToBeDestroyed(CVyDocument* document) override;

private:
  void attachInputAndEditor();
  void detachInputAndEditor();
  void clearStacks();
  void beginInteraction(int mode);
  void processEndInteraction(CVyUserIO* userIO, int status, int type, const OdResBufPtr& value);
  void beginSelection(CVyUserIO* userIO, int type);
  void endSelection();
  void endCommand(OdEdCommand* command, bool keep);
  void recordVariable(const OdDbDatabase* db, const CVyString& name);
  // Whether the Enter that took a prompt's default is recorded as "the value at playback".
  bool askPlaybackValue(CVyUserIO* userIO);
  OdDbDatabase* database() const;

  bool m_recording = false;
  bool m_playing = false;
  bool m_detailed = true;
  int m_type = 0;
  CVyDocument* m_document = nullptr;
  // The drawing the recorder listens to, kept so that it is left the same one it joined.
  OdDbDatabase* m_listenedDatabase = nullptr;
  bool m_inputAttached = false;
  bool m_managerAttached = false;
  CVyActionRecorderTracker m_tracker;
  // The input point manager the tracker was added to, so that it leaves the same one.
  CVyInputPointManagerImpl* m_trackedInput = nullptr;
  CVyActionRecordArray m_records;
  std::vector<CVyUserCommandImpl*> m_commands;
  std::vector<CVyUserInteractionImpl*> m_interactions;
  std::vector<CVyUserSelectionImpl*> m_selections;
  int m_primaryResult = 5100;
  bool m_capturePolylines = true;
  bool m_captureSheets = true;
  // The control operations whose records are open, innermost last.
  std::vector<OdString> m_controlOperations;
  // The last variable record filed, so that one change reported twice is kept once.
  QString m_lastVariable;
  OdResBufPtr m_lastVariableValue;
};
