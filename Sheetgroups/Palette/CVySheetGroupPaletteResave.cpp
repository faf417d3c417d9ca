// Resave of every drawing of the current sheet set, with its progress and report.
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"

void CVySheetGroupPalettePanel::rmbResaveAllSheets() {}
