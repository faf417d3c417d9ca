#pragma once

#include "Sheetgroups/Core/sheetgroups_export.h"

class CVyPaletteSheetGroup;

// The process-wide owner of the sheet set palette and its dock panel, and of the two flags the
// start-up switches set.
class SHEETGROUPS_EXPORT CVySheetGroupController
{
public:
  static CVySheetGroupController* Get();
  static CVySheetGroupController* Instance();
  static void Destroy();

  // Null while no palette maker is installed.
  CVyPaletteSheetGroup* GetWidget() const { return m_palette; }
  void ShowSheetGroupPalette();
  void HideSheetGroupPalette();
  void SetEnablePalette(bool enabled);

  static bool s_bIsHiddenMode;
  static bool s_bNoSSMPalette;

  virtual ~CVySheetGroupController();

private:
  CVySheetGroupController();
  CVyPaletteSheetGroup* m_palette = nullptr;
  static CVySheetGroupController* s_pSheetGroupController;
};
