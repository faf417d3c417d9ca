// The plot devices and their paper sizes as the plot settings validator lists them, and the
// generated-output functions this program does not support.
#include <map>

#include <QString>

#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbPlotSettings.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyplotconfig.h"
#include "cvysystemservices.h"
#include "devapi/cvyapiimpl.h"

namespace
{
OdDbPlotSettingsValidator* validator()
{
  CVySystemServices* hub = GetVySystemServices();
  OdDbHostAppServices* host = hub ? hub->GetHostAppServices() : nullptr;
  return host ? host->plotSettingsValidator() : nullptr;
}

// The texts as string nodes after the list's last node, or as the new list when there is none.
int appendTexts(CVyAPIImpl& api, qpx_resbufW** list, const std::vector<QString>& texts)
{
  qpx_resbufW* last = *list;
  while (last && last->next)
    last = last->next;
  qpx_resbufW* head = nullptr;
  for (const QString& text : texts) {
    const std::wstring wide = text.toStdWString();
    if (api.qpxi_resbuf_addW(head, QPX_T_STRING, wide.c_str()) != 0) {
      api.qpx_relrbW(head);
      return QPX_NOMEM;
    }
  }
  if (last)
    last->next = head;
  else
    *list = head;
  return QPX_OK;
}

template <typename Wide>
int narrowList(CVyAPIImpl& api, qpx_resbufA** list, Wide wide)
{
  if (!list)
    return QPX_ERROR;
  qpx_resbufW* made = nullptr;
  const int result = wide(&made);
  qpx_resbufA* converted = made ? api.ConvertToA(made, 0) : nullptr;
  api.qpx_relrbW(made);
  if (made && !converted)
    return QPX_NOMEM;
  qpx_resbufA* last = *list;
  while (last && last->next)
    last = last->next;
  if (last)
    last->next = converted;
  else
    *list = converted;
  return result;
}
} // namespace

int CVyAPIImpl::qpx_getprinterlistW(qpx_resbufW** list)
{
  ResetVCERRNO();
  if (!list)
    return QPX_ERROR;
  GetPlotConfigManager();
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  CVyDocument* active = manager ? manager->GetActiveDocument() : nullptr;
  CVyDatabase* db = active ? active->GetVyDatabase() : nullptr;
  OdDbPlotSettingsValidator* plot = validator();
  if (!db || !plot || db->currentLayoutId().openObject().isNull())
    return QPX_ERROR;
  OdArray<OdString> devices;
  plot->plotDeviceList(devices);
  std::vector<QString> names;
  for (const OdString& device : devices)
    names.push_back(QString::fromWCharArray(device.c_str()));
  return appendTexts(*this, list, names);
}

int CVyAPIImpl::qpx_getprinterlistA(qpx_resbufA** list)
{
  return narrowList(*this, list, [this](qpx_resbufW** wide) { return qpx_getprinterlistW(wide); });
}

int CVyAPIImpl::qpx_getprinterpapersizesW(const wchar_t* printer, qpx_resbufW** list)
{
  ResetVCERRNO();
  if (!list || !printer)
    return QPX_ERROR;
  GetPlotConfigManager();
  OdDbPlotSettingsValidator* plot = validator();
  if (!plot)
    return QPX_ERROR;
  OdDbPlotSettingsPtr settings = OdDbPlotSettings::createObject();
  OdArray<OdString> canonical;
  // Local names that differ only in letter case are one paper; the first spelling stays.
  std::map<QString, QString> papers;
  try {
    plot->setPlotCfgName(settings.get(), OdString(printer), OdString());
    plot->canonicalMediaNameList(settings.get(), canonical);
    for (const OdString& name : canonical) {
      const QString local = QString::fromWCharArray(plot->getLocaleMediaName(settings.get(), name).c_str());
      if (!local.isEmpty())
        papers.emplace(local.toCaseFolded(), local);
    }
  } catch (const OdError&) {
    return QPX_ERROR;
  }
  std::vector<QString> names;
  for (const auto& paper : papers)
    names.push_back(paper.second);
  return appendTexts(*this, list, names);
}

int CVyAPIImpl::qpx_getprinterpapersizesA(const char* printer, qpx_resbufA** list)
{
  const std::wstring wide = VyWideFromNarrow(printer);
  return narrowList(
    *this, list, [this, &wide](qpx_resbufW** out) { return qpx_getprinterpapersizesW(wide.c_str(), out); });
}

int CVyAPIImpl::qpx_genout(const qpx_name name, int, void*, qpx_genoutfunc)
{
  ResetVCERRNO();
  if (GetVyDatabase()) {
    OdDbObjectId id;
    if (!name || (name[0] == 0 && name[1] == 0) || CVyAPI::GetObjectId(name, id) != QPX_OK || id.isNull())
      setERRNO(2);
  }
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_genout_enamesW(qpx_resbufW** list)
{
  ResetVCERRNO();
  if (list && GetVyDatabase())
    *list = nullptr;
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_genout_enamesA(qpx_resbufA** list)
{
  ResetVCERRNO();
  if (list && GetVyDatabase())
    *list = nullptr;
  return QPX_ERROR;
}
