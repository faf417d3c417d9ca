#pragma once

#include <vector>

#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/sheetgroups_export.h"

// The process-wide owner of the sheet set palette and its dock panel, and of the two flags the
// start-up switches set. The palette is made when first asked for: building it costs the GUI
// start time while most sessions never show it.
class SHEETGROUPS_EXPORT CVySheetGroupController
{
public:
  static CVySheetGroupController* Get();
  static CVySheetGroupController* Instance();
  static void Destroy();

  // The palette, made on the first call; null while no palette maker is installed.
  CVyPaletteSheetGroup* GetWidget();
  // The palette if it was made, else null: for work that only concerns the sheet sets a palette
  // has open (a palette not made yet has none).
  CVyPaletteSheetGroup* GetBuiltWidget() const { return m_palette; }
  // Connected to the palette now if it was made, else as soon as it is.
  void ConnectListUpdated(const CVyPaletteSheetGroup::ListListener& listener);
  void ShowSheetGroupPalette();
  void HideSheetGroupPalette();
  void SetEnablePalette(bool enabled);

  static bool s_bIsHiddenMode;
  static bool s_bNoSSMPalette;

  virtual ~CVySheetGroupController();

private:
  CVySheetGroupController();
  CVyPaletteSheetGroup* m_palette = nullptr;
  // Set before the maker runs: what the palette asks of the controller while it is being built
  // does not build a second one.
  bool m_made = false;
  bool m_enabled = true;
  std::vector<CVyPaletteSheetGroup::ListListener> m_listeners;
  static CVySheetGroupController* s_pSheetGroupController;
};
