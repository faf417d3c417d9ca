#include "preferences/cvymodelspacepreferencesplotsettingsimpl.h"

const CVyString CVyModelSpacePreferencesPlotSettingsImpl::s_GroupName(L"preferences_plotsettings_model");
