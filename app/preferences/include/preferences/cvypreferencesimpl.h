/*
 * Gathers the preference pages of a profile into one object and hands out pointers to them.
 * Callers reach a page through its getter and read or change it there; Load fills the pages from
 * the profile's settings and Save writes them back, so a value set in between lives in the page's
 * own members. Print settings are the exception to one getter, one page: two pages exist side by
 * side and the current layout decides which one PlotSettings returns.
 */
#pragma once

#include "cvypreferences.h"
#include "preferences/cvymodelspacepreferencesplotsettingsimpl.h"
#include "preferences/cvypaperspacepreferencesplotsettingsimpl.h"
#include "preferences/cvypreferencesadvancedatteditimpl.h"
#include "preferences/cvypreferencesautocompleteimpl.h"
#include "preferences/cvypreferencesautosplitdimensionsimpl.h"
#include "preferences/cvypreferencescloudcommentingimpl.h"
#include "preferences/cvypreferencesdesignresourcesimpl.h"
#include "preferences/cvypreferencesdimensionmoveimpl.h"
#include "preferences/cvypreferencesdimensionpaletteimpl.h"
#include "preferences/cvypreferencesdiscardduplicatessettingsimpl.h"
#include "preferences/cvypreferencesdisplayimpl.h"
#include "preferences/cvypreferencesdraftingimpl.h"
#include "preferences/cvypreferencesdwgstandardsimpl.h"
#include "preferences/cvypreferencesdynamicinputsimpl.h"
#include "preferences/cvypreferencesenterpointimpl.h"
#include "preferences/cvypreferencesentitymoveimpl.h"
#include "preferences/cvypreferenceshatchimpl.h"
#include "preferences/cvypreferencesheadsupdisplayimpl.h"
#include "preferences/cvypreferencesinputhistoryimpl.h"
#include "preferences/cvypreferenceslayerpalleteimpl.h"
#include "preferences/cvypreferenceslayerstateimpl.h"
#include "preferences/cvypreferencesmatrixtoolbarimpl.h"
#include "preferences/cvypreferencesmleadersettingsimpl.h"
#include "preferences/cvypreferencesoleeditorimpl.h"
#include "preferences/cvypreferencesopensaveimpl.h"
#include "preferences/cvypreferencesoutputimpl.h"
#include "preferences/cvypreferencespackandgoimpl.h"
#include "preferences/cvypreferencesselectionimpl.h"
#include "preferences/cvypreferencessystemimpl.h"
#include "preferences/cvypreferencestabletimpl.h"
#include "preferences/cvypreferencesuserimpl.h"

// Forward declarations are enough here because both types appear only as pointers. The page
// headers above must be included in full, since the pages are members held by value.
class CVySettingsImpl;
class OdDbDatabase;

// The preference pages of one profile, held by value: a page getter never answers null, and the
// page lives as long as the container. Only the profile and the profile manager load, save and
// apply it. Main thread only.
class CVyPreferencesImpl : public CVyPreferences
{
public:
  // A new container is usable before Load: each page starts from its own member initialisers, for
  // example a drafting marker size of 10 and a tooltip transparency of 30.
  CVyPreferencesImpl() = default;
  ~CVyPreferencesImpl() override = default;
  // Getters return addresses of members, so a copy would have its own set of pages while pointers
  // already handed out kept referring to the first. Deleting the copy operations also leaves the
  // class without implicit moves.
  CVyPreferencesImpl(const CVyPreferencesImpl&) = delete;
  CVyPreferencesImpl& operator=(const CVyPreferencesImpl&) = delete;

  // The getters return the concrete page classes, so code holding a CVyPreferencesImpl can call a
  // page's Load and Save without a cast. The pointers are borrowed: the caller must not delete
  // them.
  CVyPreferencesDisplayImpl* Display() override { return &m_display; }
  CVyPreferencesDraftingImpl* Drafting() override { return &m_drafting; }
  CVyPreferencesDimensionPaletteImpl* DimensionPalette() override { return &m_dimensionPalette; }
  CVyPreferencesDimensionMoveImpl* DimensionMove() override { return &m_dimensionMove; }
  CVyPreferencesEntityMoveImpl* EntityMove() override { return &m_entityMove; }
  CVyPreferencesHeadsUpDisplayImpl* HeadsUpDisplay() override { return &m_headsUpDisplay; }
  CVyPreferencesOLEEditorImpl* OLEEditor() override { return &m_oleEditor; }
  CVyPreferencesOpenSaveImpl* OpenSave() override { return &m_openSave; }
  CVyPreferencesOutputImpl* Output() override { return &m_output; }
  // The page of the active drawing's current layout: model space for the model layout, else (no
  // drawing, no current layout, a sheet) the sheet page.
  CVyPreferencesPlotSettings* PlotSettings() override;
  CVyPreferencesSelectionImpl* Selection() override { return &m_selection; }
  CVyPreferencesSystemImpl* System() override { return &m_system; }
  CVyPreferencesUserImpl* User() override { return &m_user; }
  CVyPreferencesEnterpointImpl* Enterpoint() override { return &m_enterpoint; }
  CVyPreferencesMatrixToolbarImpl* MatrixToolbar() override { return &m_matrixToolbar; }
  CVyPreferencesHatchImpl* Hatch() override { return &m_hatch; }
  CVyPreferencesPackAndGoImpl* PackAndGo() override { return &m_packAndGo; }
  // The page behind this getter is the drawing standards one, stored under the group
  // "preferences_dwgstandards".
  CVyPreferencesDwgStandardsImpl* StandardCompliantDwg() override { return &m_dwgStandards; }
  CVyPreferencesDesignResourcesImpl* DesignResources() override { return &m_designResources; }
  CVyPreferencesTabletImpl* Tablet() override { return &m_tablet; }
  CVyPreferencesDiscardDuplicatesSettingsImpl* DiscardDuplicatesSettings() override
  {
    return &m_discardDuplicates;
  }
  CVyPreferencesLayerStateImpl* LayerStateSettings() override { return &m_layerState; }
  CVyPreferencesDynamicInputsImpl* DynamicInputs() override { return &m_dynamicInputs; }
  CVyPreferencesAutocompleteImpl* AutocompleteSettings() override { return &m_autocomplete; }
  CVyPreferencesAdvancedAttEditImpl* AdvancedAttEdit() override { return &m_advancedAttEdit; }
  CVyPreferencesMLeaderSettingsImpl* MLeaderSettings() override { return &m_mleaderSettings; }
  CVyPreferencesAutoSplitDimensionsImpl* AutoSplitDimensions() override { return &m_autoSplitDimensions; }
  CVyPreferencesInputHistoryImpl* InputHistory() override { return &m_inputHistory; }
  CVyPreferencesLayerPalleteImpl* LayerPallete() override { return &m_layerPallete; }
  CVyPreferencesCloudCommentingImpl* CloudCommenting() override { return &m_cloudCommenting; }

  // The two print settings pages themselves, and the choice between them for a drawing.
  CVyModelSpacePreferencesPlotSettingsImpl* ModelSpacePlotSettings() { return &m_modelPlotSettings; }
  CVyPaperSpacePreferencesPlotSettingsImpl* PaperSpacePlotSettings() { return &m_paperPlotSettings; }
  // The result has the common base type because the two candidates are different classes. It
  // points at the page chosen at the time of the call, so ask again after a layout switch instead
  // of keeping the pointer.
  CVyPreferencesPlotSettings* PlotSettingsFor(OdDbDatabase* database);

  // Every page from and to the profile's settings, in one fixed order (model-space print
  // settings before the sheet ones).
  void Load(CVySettingsImpl* settings);
  void Save(CVySettingsImpl* settings);
  // Only the display page acts on the running application.
  void Apply();

private:
  // Declaration order is construction order.
  CVyPreferencesDisplayImpl m_display;
  CVyPreferencesDraftingImpl m_drafting;
  CVyPreferencesOpenSaveImpl m_openSave;
  CVyPreferencesOutputImpl m_output;
  // Both print pages exist all the time, so choosing the other one for a layout discards nothing
  // set on the first.
  CVyModelSpacePreferencesPlotSettingsImpl m_modelPlotSettings;
  CVyPaperSpacePreferencesPlotSettingsImpl m_paperPlotSettings;
  CVyPreferencesSelectionImpl m_selection;
  CVyPreferencesSystemImpl m_system;
  CVyPreferencesUserImpl m_user;
  // Keeps its switches as ints: the getters read any non-zero value as true, while the setters
  // store only 1 or 0.
  CVyPreferencesEnterpointImpl m_enterpoint;
  CVyPreferencesMatrixToolbarImpl m_matrixToolbar;
  // Holds the colour in an int, and the getter keeps the low 16 bits: a stored 65537 (0x10001)
  // reads as 1. The setter takes an unsigned short, so it cannot store more than 65535.
  CVyPreferencesHatchImpl m_hatch;
  CVyPreferencesPackAndGoImpl m_packAndGo;
  CVyPreferencesTabletImpl m_tablet;
  CVyPreferencesDimensionPaletteImpl m_dimensionPalette;
  CVyPreferencesDimensionMoveImpl m_dimensionMove;
  CVyPreferencesEntityMoveImpl m_entityMove;
  // Keeps the standards file name as a QString and converts at the accessors, so each get builds a
  // new CVyString.
  CVyPreferencesDwgStandardsImpl m_dwgStandards;
  CVyPreferencesDesignResourcesImpl m_designResources;
  CVyPreferencesDiscardDuplicatesSettingsImpl m_discardDuplicates;
  CVyPreferencesDynamicInputsImpl m_dynamicInputs;
  CVyPreferencesHeadsUpDisplayImpl m_headsUpDisplay;
  CVyPreferencesAutoSplitDimensionsImpl m_autoSplitDimensions;
  CVyPreferencesLayerStateImpl m_layerState;
  CVyPreferencesAutocompleteImpl m_autocomplete;
  CVyPreferencesOLEEditorImpl m_oleEditor;
  CVyPreferencesMLeaderSettingsImpl m_mleaderSettings;
  CVyPreferencesAdvancedAttEditImpl m_advancedAttEdit;
  CVyPreferencesInputHistoryImpl m_inputHistory;
  CVyPreferencesLayerPalleteImpl m_layerPallete;
  CVyPreferencesCloudCommentingImpl m_cloudCommenting;
};
