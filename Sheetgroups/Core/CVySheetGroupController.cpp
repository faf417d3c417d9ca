/*
 * Keeps the one controller and the one palette maker, and makes the palette through that maker on
 * the first GetWidget call. Listeners and the enabled state given earlier are stored and applied
 * once the palette exists. Get creates the controller when there is none, Instance just returns
 * what is there, and Destroy deletes it with its palette.
 */
#include "Sheetgroups/Core/CVySheetGroupController.h"

#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"

namespace
{
CVyPaletteSheetGroup::Maker& maker()
{
  // A function-local static is built on first use, so a maker can be installed even during another
  // library's static initialisation.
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

CVySheetGroupController::CVySheetGroupController() = default;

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

CVyPaletteSheetGroup* CVySheetGroupController::GetWidget()
{
  if (!m_made) {
    // A null result counts as made too: this controller does not ask a maker installed later.
    m_made = true;
    m_palette = CVyPaletteSheetGroup::Make();
    if (m_palette) {
      for (const CVyPaletteSheetGroup::ListListener& listener : m_listeners)
        m_palette->connectOdSmDbListUpdated(listener);
      if (!m_enabled)
        m_palette->setPanelEnabled(false);
    }
  }
  return m_palette;
}

void CVySheetGroupController::ConnectListUpdated(const CVyPaletteSheetGroup::ListListener& listener)
{
  // A listener added while the maker runs finds m_palette still null, so it is just stored here
  // and the loop in GetWidget connects it once.
  m_listeners.push_back(listener);
  if (m_palette)
    m_palette->connectOdSmDbListUpdated(listener);
}

void CVySheetGroupController::ShowSheetGroupPalette()
{
  CVyPaletteSheetGroup* palette = GetWidget();
  if (palette && !palette->isPanelVisible()) {
    s_bNoSSMPalette = false;
    palette->showPanel();
  }
}

void CVySheetGroupController::HideSheetGroupPalette()
{
  // Hiding also makes the palette if there is none yet.
  if (CVyPaletteSheetGroup* palette = GetWidget()) {
    s_bNoSSMPalette = true;
    palette->hidePanel();
  }
}

// A palette made later starts as the last call left it.
void CVySheetGroupController::SetEnablePalette(bool enabled)
{
  m_enabled = enabled;
  if (m_palette)
    m_palette->setPanelEnabled(enabled);
}
