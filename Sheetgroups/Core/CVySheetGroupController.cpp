#include "Sheetgroups/Core/CVySheetGroupController.h"

#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"

namespace
{
CVyPaletteSheetGroup::Maker& maker()
{
  static CVyPaletteSheetGroup::Maker s_maker;
  return s_maker;
}
} // namespace

CVyPaletteSheetGroup::~CVyPaletteSheetGroup() = default;

void CVyPaletteSheetGroup::SetMaker(const Maker& make) { maker() = make; }

bool CVyPaletteSheetGroup::HasMaker() { return static_cast<bool>(maker()); }

CVyPaletteSheetGroup* CVyPaletteSheetGroup::Make() { return maker() ? maker()() : nullptr; }

CVySheetGroupController* CVySheetGroupController::s_pSheetGroupController = nullptr;
bool CVySheetGroupController::s_bIsHiddenMode = false;
bool CVySheetGroupController::s_bNoSSMPalette = false;

CVySheetGroupController::CVySheetGroupController() : m_palette(CVyPaletteSheetGroup::Make()) {}

CVySheetGroupController::~CVySheetGroupController() { delete m_palette; }

CVySheetGroupController* CVySheetGroupController::Get()
{
  if (!s_pSheetGroupController)
    s_pSheetGroupController = new CVySheetGroupController();
  return s_pSheetGroupController;
}

CVySheetGroupController* CVySheetGroupController::Instance() { return s_pSheetGroupController; }

void CVySheetGroupController::Destroy()
{
  delete s_pSheetGroupController;
  s_pSheetGroupController = nullptr;
}

void CVySheetGroupController::ShowSheetGroupPalette()
{
  if (m_palette && !m_palette->isPanelVisible()) {
    s_bNoSSMPalette = false;
    m_palette->showPanel();
  }
}

void CVySheetGroupController::HideSheetGroupPalette()
{
  if (m_palette) {
    s_bNoSSMPalette = true;
    m_palette->hidePanel();
  }
}

void CVySheetGroupController::SetEnablePalette(bool enabled)
{
  if (m_palette)
    m_palette->setPanelEnabled(enabled);
}
