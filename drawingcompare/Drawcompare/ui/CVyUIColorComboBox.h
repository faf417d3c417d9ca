#pragma once

#include <vector>

#include "CmColor.h"
#include "sharedui/cvyuicombobox.h"
#include "sharedui/cvyuisignal.h"
#include "Drawcompare/Core/drawcompare_export.h"

// The compare panel's colour picker: the seven standard colours, every custom colour chosen so
// far in any colour box of the process (all boxes share that list), and a last row that opens
// the colour dialog. The current colour is always an index or a true colour.
class DRAWCOMPARE_EXPORT CVyUIColorComboBox : public VyUIKit::CVyUIComboBox
{
public:
  CVyUIColorComboBox();
  ~CVyUIColorComboBox() override;

  void CreateUI();
  // Rebuilds the rows of this box.
  void Invalidate();
  // Rebuilds the rows of every box of the process.
  static void InvalidateAll();

  // Makes the colour current (a true colour with the components of an index colour becomes that
  // index) and emits colorChanged once unless the box's signals are blocked. A colour by layer,
  // by block or of another method is ignored.
  void setColor(const OdCmColor& color);
  OdCmColor getColor() const { return m_color; }
  VyUIKit::CVyUISignal<void(const OdCmColor&)>& colorChanged() { return m_colorChanged; }

  // The colour of each row; the row after the last is the dialog's.
  const std::vector<OdCmColor>& ListedColors() const { return m_colors; }
  // The custom colours of the process, in the order they were first chosen.
  static const std::vector<OdCmColor>& CustomColors();

private:
  void OnItemChanged();
  void selectRow(int row);

  OdCmColor m_color;
  VyUIKit::CVyUISignal<void(const OdCmColor&)> m_colorChanged;
  std::vector<OdCmColor> m_colors;
};
