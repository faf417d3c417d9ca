/*
 * Reports exceptions, plugin loads and the workspace seen at document creation as fields on the
 * event sink of the CIP service. A record is a run of AddField calls closed by EndEvent. The sink
 * is looked up again for each event, and without a service or sink the event is dropped silently.
 * The exception recorder is one shared static that is registered on request, while the UI recorder
 * hears of documents as a reactor between StartRecording and StopRecording.
 */
#include "moduleservices/cvyciprecorders.h"

#include "cvyaccessors.h"
#include "cvyappinfo.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "moduleservices/cvyappinfoimpl.h"

namespace
{
bool g_bRecorderAdded = false;

CVyCIPEventSink* activeSink()
{
  CVyCIP* service = GetVyCIP();
  return service ? service->GetEventSink() : nullptr;
}
} // namespace

CVyCIPExceptionRecorder::~CVyCIPExceptionRecorder()
{
  // The recorder is a function-local static, so this runs at program exit, when the service may
  // already be gone.
  if (CVyCIP* service = GetVyCIP(); service && g_bRecorderAdded)
    service->RemoveRecorder(this);
  g_bRecorderAdded = false;
}

void CVyCIPExceptionRecorder::RecordException(CVyDocument*, const CVyString& name, const CVyString& description)
{
  CVyCIPEventSink* sink = activeSink();
  if (!sink)
    return;
  sink->AddField(L"Exception", L"Name", 1, name);
  sink->AddField(L"Exception", L"Description", 2, description);
  sink->EndEvent();
}

CVyCIPExceptionRecorder* GetCIPExceptionRecorder()
{
  static CVyCIPExceptionRecorder recorder;
  CVyCIP* service = GetVyCIP();
  if (!service)
    return nullptr;
  // The flag is set after a service was found, so a call made too early returns null and a later
  // one still registers. Further calls do not add the recorder twice.
  if (!g_bRecorderAdded) {
    service->AddRecorder(&recorder);
    g_bRecorderAdded = true;
  }
  return &recorder;
}

void CVyCIPPluginRecorder::OnPluginLoaded(CVyAppInfo* app)
{
  if (!app || !m_recording)
    return;
  CVyCIPEventSink* sink = activeSink();
  if (!sink)
    return;
  sink->AddField(L"Plugin", L"Name", 1, app->GetAppName());
  sink->AddField(L"Plugin", L"Type", 2, CVyAppInfoImpl::ConvertApplicationType(app->GetType()));
  sink->EndEvent();
}

void CVyCIPUIRecorder::StartRecording()
{
  CVySystemServices* hub = GetVySystemServices();
  if (CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr)
    documents->AddReactor(this);
  m_recording = true;
}

void CVyCIPUIRecorder::StopRecording()
{
  CVySystemServices* hub = GetVySystemServices();
  if (CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr)
    documents->RemoveReactor(this);
  m_recording = false;
}

void CVyCIPUIRecorder::DocumentCreated(CVyDocument* document)
{
  if (!document || !m_recording || m_recorded)
    return;
  CVyCIPEventSink* sink = activeSink();
  if (!sink)
    return;
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  if (CVyUIWorkspace* workspace = ui ? ui->GetCurrentWorkspace() : nullptr) {
    sink->AddField(L"Workspace", L"Name", 1, workspace->GetName());
    sink->EndEvent();
    if (CVyUIToolbarItemCollection* toolbars = workspace->GetToolbars()) {
      for (int i = 0; i < toolbars->GetCount(); ++i) {
        if (CVyUIToolbarItem* toolbar = toolbars->GetItem(i)) {
          sink->AddField(L"Toolbar", L"Name", 1, toolbar->GetUID());
          sink->EndEvent();
        }
      }
    }
    if (CVyUIDockableWindowCollection* panels = workspace->GetDockableWindows()) {
      for (int i = 0; i < panels->GetCount(); ++i) {
        CVyUIDockableWindow* panel = panels->GetItem(i);
        // Panels that the workspace holds but does not show are left out.
        if (panel && panel->GetShow()) {
          sink->AddField(L"DockWidget", L"Name", 1, panel->GetObjectName());
          sink->EndEvent();
        }
      }
    }
  }
  // Later documents are ignored from here on. A missing sink returns before this line, so the next
  // document tries again.
  m_recorded = true;
}
