// Rename and renumber of the sheets under one parent, with their layouts and drawing files.
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"

void CVySheetGroupPalettePanel::rmbRenameAndRenumber() {}
