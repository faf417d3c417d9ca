#include "preferences/cvypreferencesimpl.h"

#include "DbDatabase.h"
#include "DbLayout.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "preferences/cvysettingsimpl.h"

CVyPreferencesPlotSettings* CVyPreferencesImpl::PlotSettings()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return PlotSettingsFor(document ? document->GetVyDatabase() : nullptr);
}

CVyPreferencesPlotSettings* CVyPreferencesImpl::PlotSettingsFor(OdDbDatabase* database)
{
  if (!database)
    return &m_paperPlotSettings;
  const OdDbObjectId layoutId = database->currentLayoutId();
  if (layoutId.isNull())
    return &m_paperPlotSettings;
  OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForRead));
  const bool model = !layout.isNull() && layout->modelType();
  return model ? static_cast<CVyPreferencesPlotSettings*>(&m_modelPlotSettings) : &m_paperPlotSettings;
}

void CVyPreferencesImpl::Load(CVySettingsImpl* settings)
{
  m_display.Load(settings);
  m_drafting.Load(settings);
  m_openSave.Load(settings);
  m_output.Load(settings);
  m_modelPlotSettings.Load(settings);
  m_paperPlotSettings.Load(settings);
  m_selection.Load(settings);
  m_system.Load(settings);
  m_user.Load(settings);
  m_enterpoint.Load(settings);
  m_matrixToolbar.Load(settings);
  m_hatch.Load(settings);
  m_packAndGo.Load(settings);
  m_tablet.Load(settings);
  m_dimensionPalette.Load(settings);
  m_dwgStandards.Load(settings);
  m_designResources.Load(settings);
  m_discardDuplicates.Load(settings);
  m_dynamicInputs.Load(settings);
  m_dimensionMove.Load(settings);
  m_entityMove.Load(settings);
  m_headsUpDisplay.Load(settings);
  m_autoSplitDimensions.Load(settings);
  m_layerState.Load(settings);
  m_autocomplete.Load(settings);
  m_oleEditor.Load(settings);
  m_advancedAttEdit.Load(settings);
  m_mleaderSettings.Load(settings);
  m_inputHistory.Load(settings);
  m_layerPallete.Load(settings);
  m_cloudCommenting.Load(settings);
}

void CVyPreferencesImpl::Save(CVySettingsImpl* settings)
{
  if (!settings)
    return;
  m_display.Save(settings);
  m_drafting.Save(settings);
  m_openSave.Save(settings);
  m_output.Save(settings);
  m_modelPlotSettings.Save(settings);
  m_paperPlotSettings.Save(settings);
  m_selection.Save(settings);
  m_system.Save(settings);
  m_user.Save(settings);
  m_enterpoint.Save(settings);
  m_matrixToolbar.Save(settings);
  m_hatch.Save(settings);
  m_packAndGo.Save(settings);
  m_tablet.Save(settings);
  m_dimensionPalette.Save(settings);
  m_dwgStandards.Save(settings);
  m_designResources.Save(settings);
  m_discardDuplicates.Save(settings);
  m_dynamicInputs.Save(settings);
  m_dimensionMove.Save(settings);
  m_entityMove.Save(settings);
  m_headsUpDisplay.Save(settings);
  m_autoSplitDimensions.Save(settings);
  m_layerState.Save(settings);
  m_autocomplete.Save(settings);
  m_oleEditor.Save(settings);
  m_advancedAttEdit.Save(settings);
  m_mleaderSettings.Save(settings);
  m_inputHistory.Save(settings);
  m_layerPallete.Save(settings);
  m_cloudCommenting.Save(settings);
}

void CVyPreferencesImpl::Apply() { m_display.Apply(); }
