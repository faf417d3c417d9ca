#pragma once

#include "cvyplpreviewengine.h"

class CVySystemServicesHost;

// The hub's preview window runner, which the hub gives the export kit's preview engine: it shows
// the host's print preview window and answers 1 when the user chose to print, else 2.
class CVyPreviewDialogImp : public CVyPreviewDialog
{
public:
  explicit CVyPreviewDialogImp(CVySystemServicesHost* host) : m_host(host) {}
  int Run(CVyPlPreviewEngine* engine, CVyPreviewParameters& params) override;

private:
  CVySystemServicesHost* m_host;
};
