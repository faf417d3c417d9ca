#pragma once

#include <memory>

#include "DbObjectId.h"
#include "cvypreviewparameters.h"
#include "exportkit_export.h"

class CVyPlPreviewEngine;
class CVyPreviewPlotter;

// The program's preview window runner: shows the preview and answers 1 when the user chose to
// print, 2 otherwise.
class EXPORTKIT_EXPORT CVyPreviewDialog
{
public:
  virtual ~CVyPreviewDialog();
  virtual int Run(CVyPlPreviewEngine* engine, CVyPreviewParameters& params) = 0;
};

// The print preview engine. The program hands it the runner of its preview window; the window
// asks it whether printing from the preview is allowed, and draws with its plotter.
class EXPORTKIT_EXPORT CVyPlPreviewEngine
{
public:
  CVyPlPreviewEngine();
  virtual ~CVyPlPreviewEngine();

  // Whether the preview may print (false for a preview of settings that cannot be plotted).
  bool isPlotAllowed() const { return m_plotAllowed; }
  void setPlotAllowed(bool allowed) { m_plotAllowed = allowed; }

  CVyPreviewPlotter* GetPreviewPlotter() const { return m_plotter.get(); }

  // Parameters for one layout of a drawing with the layout's own settings; empty layouts when the
  // id is not a layout of the drawing.
  static CVyPreviewParameters ParametersForLayout(OdDbDatabase* db, const OdDbObjectId& layoutId);
  // Runs the program's preview window; 2 without a runner or without a layout.
  int Preview(CVyPreviewParameters& params);

  // The program's preview window runner; not owned, null when none.
  static void SetPreviewDialog(CVyPreviewDialog* dialog);
  static CVyPreviewDialog* GetPreviewDialog();

private:
  // A preview offers printing only when its caller can print what it shows.
  bool m_plotAllowed = false;
  std::unique_ptr<CVyPreviewPlotter> m_plotter;
};
