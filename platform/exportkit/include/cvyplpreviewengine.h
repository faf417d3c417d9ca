#pragma once

#include "exportkit_export.h"

class CVyPreviewDialog;

// The print preview engine. The program hands it the runner of its preview window; the window
// asks it whether printing from the preview is allowed.
class EXPORTKIT_EXPORT CVyPlPreviewEngine
{
public:
  CVyPlPreviewEngine();
  virtual ~CVyPlPreviewEngine();

  // Whether the preview may print (false for a preview of settings that cannot be plotted).
  bool isPlotAllowed() const { return m_plotAllowed; }
  void setPlotAllowed(bool allowed) { m_plotAllowed = allowed; }

  // The program's preview window runner; not owned, null when none.
  static void SetPreviewDialog(CVyPreviewDialog* dialog);
  static CVyPreviewDialog* GetPreviewDialog();

private:
  bool m_plotAllowed = true;
};
