#include <QLocale>
#include <QString>

#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "cvyresbufvariant.h"
#include "cvyresources.h"
#include "cvysettings.h"
#include "cvyutils.h"

namespace
{
const CVyString kVariablesGroup(L"variables");
const CVyString kFirstRunKey(L"firstrun");
const CVyString kOpenSaveGroup(L"preferences_opensave");
const CVyString kMetricKey(L"metrictemplate");
const CVyString kImperialKey(L"imperialtemplate");

// The stored text of a key; a value stored as a number reads as its text.
CVyString textOf(CVySettings& settings, const CVyString& group, const CVyString& key)
{
  const OdResBufPtr rb = settings.Read(group, key, CVySettings::kText);
  if (rb.isNull())
    return CVyString();
  if (rb->restype() == OdResBuf::kRtString)
    return CVyString(rb->getString());
  CVyString text;
  CVyUtils::ConvertToString(text, rb.get());
  return text;
}
} // namespace

bool CVyHostAppServicesImpl::firstRun(CVySettings& settings)
{
  if (!settings.HasKey(kVariablesGroup, kFirstRunKey))
    return false;
  settings.RemoveKey(kVariablesGroup, kFirstRunKey);
  return true;
}

void CVyHostAppServicesImpl::ChooseFCTEMPLATE(CVySettings& settings)
{
  CVyResources* resources = GetVyResources();
  const bool mechanical = resources && resources->IsMechanical();
  CVyString metric(mechanical ? L"amstandardiso.dwt" : L"standardiso.dwt");
  CVyString imperial(mechanical ? L"amstandard.dwt" : L"standard.dwt");
  // A stored empty text counts as a choice too.
  if (settings.HasKey(kOpenSaveGroup, kMetricKey))
    metric = textOf(settings, kOpenSaveGroup, kMetricKey);
  if (settings.HasKey(kOpenSaveGroup, kImperialKey))
    imperial = textOf(settings, kOpenSaveGroup, kImperialKey);

  // Only the US system counts as imperial; the British one takes the metric template.
  const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
  setFCTEMPLATE((us ? imperial : metric).toOdString());
}

void CVyHostAppServicesImpl::resetThumbnailDiskCache() {}
