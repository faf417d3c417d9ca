/*
 * Keeps the highest document and layout counts given to it and writes them to the usage log when
 * recording stops. GetDrawingTabsRecorder hands out one static recorder, added to the service
 * once, and its destructor removes it again.
 */
#include "mainwindow/cvycipdrawingtabsrecorder.h"

#include <algorithm>

#include "cvyaccessors.h"

namespace
{
bool g_drawingTabsRecorderAdded = false;
}

CVyCIPDrawingTabsRecorder::~CVyCIPDrawingTabsRecorder()
{
  if (CVyCIP* service = GetVyCIP(); service && g_drawingTabsRecorderAdded)
    service->RemoveRecorder(this);
  g_drawingTabsRecorderAdded = false;
}

void CVyCIPDrawingTabsRecorder::StopRecording()
{
  CVyCIP* service = GetVyCIP();
  CVyCIPUsageLog* log = service ? service->GetUsageLog() : nullptr;
  if (!log)
    return;
  log->RecordInt(CVyString(L"Drawings"), CVyString(L"Documents"), 10, m_documents);
  log->RecordInt(CVyString(L"Drawings"), CVyString(L"Layouts"), 22, m_layouts);
  log->Close();
}

// A lower count changes nothing: with 7 held, 5 leaves 7 and 9 makes it 9.
void CVyCIPDrawingTabsRecorder::RaiseDocuments(int count) { m_documents = std::max(m_documents, count); }

void CVyCIPDrawingTabsRecorder::RaiseLayouts(int count) { m_layouts = std::max(m_layouts, count); }

CVyCIPDrawingTabsRecorder* GetDrawingTabsRecorder()
{
  static CVyCIPDrawingTabsRecorder recorder;
  CVyCIP* service = GetVyCIP();
  if (!service)
    return nullptr;
  if (!g_drawingTabsRecorderAdded) {
    service->AddRecorder(&recorder);
    g_drawingTabsRecorderAdded = true;
  }
  return &recorder;
}
