#pragma once

#include <vector>

#include "Assocpattern/Service/assocpattern_export.h"
#include "cvygrips.h"

// The modes of array grips (the grip menu of a hot or hovered array grip), in front of the
// multi-mode extension block references carried before: a grip that is no array grip is no
// business of this one. The mode chosen last is one value for all grips of all arrays until an
// array is reset.
class ASSOCPATTERN_EXPORT CAssocpatternMultiModesGripPE : public CVyMultiModesGripPE
{
public:
  void Init();
  void Uninit();
  bool IsAttached() const { return m_attached; }
  void SetOriginal(const OdSmartPtr<CVyMultiModesGripPE>& original) { m_original = original; }
  OdSmartPtr<CVyMultiModesGripPE> GetOriginal() const { return m_original; }

  bool getGripModes(OdDbEntity* entity, OdDbGripData* grip, std::vector<CVyGripMode>& modes,
                    unsigned& currentMode) const override;
  unsigned mode(OdDbEntity* entity, OdDbGripData* grip) const override;
  bool setMode(OdDbEntity* entity, OdDbGripData* grip, unsigned newMode) override;
  void reset(OdDbEntity* entity) override;
  int gripType(OdDbEntity* entity, OdDbGripData* grip) const;
  bool hasMode(OdDbEntity* entity, OdDbGripData* grip, unsigned mode) const;

  // The mode last chosen, for all array grips.
  static unsigned CurrentGripMode() { return s_iCurrentGripMode; }

private:
  static unsigned s_iCurrentGripMode;
  OdSmartPtr<CVyMultiModesGripPE> m_original;
  bool m_modeChosen = false;
  bool m_attached = false;
};
