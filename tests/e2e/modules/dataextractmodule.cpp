// An add-in that drives the data extraction engine in the running program: a settings file read
// into fresh records and written again, and the folder scan a data source runs.
#include <string>
#include <vector>

#include "Dataextract/Output/cdataextracthelper.h"
#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyautomationapimanager.h"

namespace
{
std::vector<std::wstring> texts(CVyAPI* api)
{
  std::vector<std::wstring> out;
  qpx_resbufW* args = api->qpx_getargsW();
  for (const qpx_resbufW* node = args; node; node = node->next)
    if (node->type == QPX_T_STRING && node->value.string)
      out.emplace_back(node->value.string);
  api->qpx_relrbW(args);
  return out;
}

// (DX-DETCOPY "from.det" "to.det"): 1 when read and written, else the reader's or writer's message.
int copySettings()
{
  CVyAPI* api = VYAPI();
  const std::vector<std::wstring> a = texts(api);
  if (a.size() < 2)
    return QPX_ERROR;
  CVyDataSourceSettings source;
  CVySelectObjectSettings objects;
  CVySelectPropertySettings properties;
  CVyRefinedDataSettings refined;
  CVyOutputSettings output;
  CVyTableStyleSettings style;
  const CVySettingsReadStatus status = CDataextractHelper::loadSetting(
    CVyString(a[0]), &source, &objects, &properties, &refined, &output, &style);
  if (!status.ok)
    return api->qpx_retstrW(CVyString(status.message()).c_str()), QPX_OK;
  QString error;
  if (!CVyFileHandling::writeSettingsFile(CVyString(a[1]), &source, &objects, &properties, &refined, &output,
                                          &style, &error))
    return api->qpx_retstrW(CVyString(error).c_str()), QPX_OK;
  api->qpx_retint(1);
  return QPX_OK;
}

// (DX-SCAN "folder" "*.dxf"): the number of drawings a scan with subfolders lists.
int scanFolder()
{
  CVyAPI* api = VYAPI();
  const std::vector<std::wstring> a = texts(api);
  if (a.size() < 2)
    return QPX_ERROR;
  std::vector<CVyString> files;
  CDataextractHelper::iterateFiles(CVyString(a[0]), true, {CVyString(a[1])}, files);
  api->qpx_retint(static_cast<int>(files.size()));
  return QPX_OK;
}
} // namespace

extern "C" __attribute__((visibility("default"))) int qpx_messageW(int message, qpx_resbufW*)
{
  if (message != kVyAddInLoad)
    return QPX_OK;
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  if (api->qpx_register_funcW(L"DX-DETCOPY", &copySettings) != QPX_OK ||
      api->qpx_register_funcW(L"DX-SCAN", &scanFolder) != QPX_OK)
    return QPX_ERROR;
  return QPX_OK;
}
