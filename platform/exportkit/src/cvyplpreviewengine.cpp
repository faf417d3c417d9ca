/*
 * Builds the parameters for previewing a layout and hands them to a dialog registered for the
 * whole process. The settings are a copy of the layout's with a default sheet filled in if they
 * have none, so the layout itself is not changed. A dialog has to be registered before Preview is
 * called, which otherwise returns 2.
 */
#include "cvyplpreviewengine.h"

#include <atomic>

#include "DbLayout.h"
#include "OdError.h"
#include "cvyplplotinfo.h"
#include "cvypreviewplotter.h"

namespace
{
// Borrowed: nothing here deletes the dialog.
std::atomic<CVyPreviewDialog*> g_previewDialog{nullptr};
} // namespace

CVyPreviewDialog::~CVyPreviewDialog() = default;

CVyPlPreviewEngine::CVyPlPreviewEngine() : m_plotter(std::make_unique<CVyPreviewPlotter>()) {}
CVyPlPreviewEngine::~CVyPlPreviewEngine() = default;

void CVyPlPreviewEngine::SetPreviewDialog(CVyPreviewDialog* dialog) { g_previewDialog.store(dialog); }

CVyPreviewDialog* CVyPlPreviewEngine::GetPreviewDialog() { return g_previewDialog.load(); }

CVyPreviewParameters CVyPlPreviewEngine::ParametersForLayout(OdDbDatabase* db, const OdDbObjectId& layoutId)
{
  CVyPreviewParameters params;
  params.database = db;
  try {
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    if (layout.isNull())
      return params;
    OdDbPlotSettingsPtr settings = OdDbPlotSettings::createObject();
    settings->copyFrom(layout.get());
    CVyPlPlotInfoValidator::matchMedia(settings);
    params.layouts.append(layoutId);
    params.plotSettings.append(settings);
  } catch (const OdError&) {
    // Both lists are emptied together, so a failure halfway never leaves a layout without its
    // settings.
    params.layouts.clear();
    params.plotSettings.clear();
  }
  return params;
}

int CVyPlPreviewEngine::Preview(CVyPreviewParameters& params)
{
  CVyPreviewDialog* dialog = GetPreviewDialog();
  if (!dialog || params.layouts.isEmpty() || params.plotSettings.isEmpty())
    return 2;
  return dialog->Run(this, params);
}
