// What pack-and-go packs of the current sheet set: the sheet list's selection or the active drawing.
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "cvypackandgossminfo.h"

CVyPackAndGoSSMInfo* CVySheetGroupPalettePanel::getSSMInfoForPnG(int mode) { return nullptr; }
