/*
 * Hands the preview to the host; without a host the answer is 2.
 */
#include "cvypreviewdialogimp.h"

#include "cvysystemserviceshost.h"

int CVyPreviewDialogImp::Run(CVyPlPreviewEngine* engine, CVyPreviewParameters& params)
{
  return m_host && m_host->RunPlotPreview(engine, params) == 1 ? 1 : 2;
}
