#pragma once

#include "cvycip.h"

// The usage recorder of the document tabs: the most drawings open when one was opened from the
// tab menus, and the most layouts of a drawing whose preview was prepared. Both only grow.
class CVyCIPDrawingTabsRecorder : public CVyCIPRecorder
{
public:
  ~CVyCIPDrawingTabsRecorder() override;
  void StartRecording() override {}
  // Writes both maxima to the service's usage log.
  void StopRecording() override;

  void RaiseDocuments(int count);
  void RaiseLayouts(int count);
  int Documents() const { return m_documents; }
  int Layouts() const { return m_layouts; }

private:
  int m_documents = 0;
  int m_layouts = 0;
};

// The one recorder of the process, added to the usage-statistics service on first use; null
// without the service.
CVyCIPDrawingTabsRecorder* GetDrawingTabsRecorder();
