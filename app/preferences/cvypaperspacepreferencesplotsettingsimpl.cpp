#include "preferences/cvypaperspacepreferencesplotsettingsimpl.h"

const CVyString CVyPaperSpacePreferencesPlotSettingsImpl::s_GroupName(L"preferences_plotsettings_paper");
