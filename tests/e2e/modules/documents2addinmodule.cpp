// An add-in library as an outside developer writes one: when it is loaded it registers LISP
// functions that spline-fit a polyline, draw a Catmull-Rom curve through a lightweight one, put a
// new or a read drawing in place of the active one, ask for a file's preview, list the plot
// devices and their papers, and ask for generated output, each through the developer API.
#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyautomationapimanager.h"

namespace
{
const qpx_resbufW* argument(const qpx_resbufW* args, int type)
{
  return args && args->type == type ? args : nullptr;
}

int integerOf(const qpx_resbufW* node)
{
  return node->type == QPX_T_SHORT ? node->value.shortValue : node->value.longValue;
}

// T for QPX_OK, nil for anything else.
int answer(CVyAPI* api, int result) { return result == QPX_OK ? api->qpx_rett() : api->qpx_retnil(); }

int bspline()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* entity = argument(args, QPX_T_ENTITY_NAME);
  const int result = entity ? api->qpx_poly2bspline(entity->value.name, 0) : QPX_ERROR;
  api->qpx_relrbW(args);
  return answer(api, result);
}

int catmullRom()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* entity = argument(args, QPX_T_ENTITY_NAME);
  const qpx_resbufW* step = entity ? entity->next : nullptr;
  const qpx_resbufW* tension = step ? step->next : nullptr;
  int result = QPX_ERROR;
  if (tension && tension->type == QPX_T_REAL)
    result = api->qpx_poly2catrom_2d(entity->value.name, integerOf(step), tension->value.real);
  api->qpx_relrbW(args);
  return answer(api, result);
}

// (D2-RNEW name template) and (D2-ROPEN path mode).
int replaceNew()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* name = argument(args, QPX_T_STRING);
  const qpx_resbufW* from = name ? argument(name->next, QPX_T_STRING) : nullptr;
  const int result = from ? api->qpx_kvdrnewW(name->value.string, from->value.string) : QPX_ERROR;
  api->qpx_relrbW(args);
  return answer(api, result);
}

int replaceOpen()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* path = argument(args, QPX_T_STRING);
  const qpx_resbufW* mode = path ? path->next : nullptr;
  const int result = mode ? api->qpx_kvdropenW(path->value.string, integerOf(mode)) : QPX_ERROR;
  api->qpx_relrbW(args);
  return answer(api, result);
}

int preview()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* path = argument(args, QPX_T_STRING);
  const int result = path ? api->qpx_getpreviewbitmapW(path->value.string, nullptr, nullptr) : QPX_ERROR;
  api->qpx_relrbW(args);
  return answer(api, result);
}

int returnList(CVyAPI* api, int result, qpx_resbufW* list)
{
  if (result != QPX_OK || !list) {
    api->qpx_relrbW(list);
    return api->qpx_retnil();
  }
  const int returned = api->qpx_retlistW(list);
  api->qpx_relrbW(list);
  return returned;
}

int printers()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* list = nullptr;
  const int result = api->qpx_getprinterlistW(&list);
  return returnList(api, result, list);
}

int papers()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* printer = argument(args, QPX_T_STRING);
  qpx_resbufW* list = nullptr;
  const int result = printer ? api->qpx_getprinterpapersizesW(printer->value.string, &list) : QPX_ERROR;
  api->qpx_relrbW(args);
  return returnList(api, result, list);
}

int generatedOutput()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  return answer(api, api->qpx_genout(nullptr, 0, nullptr, nullptr));
}
} // namespace

extern "C" __attribute__((visibility("default"))) int qpx_messageW(int message, qpx_resbufW*)
{
  if (message != kVyAddInLoad)
    return QPX_OK;
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  const struct
  {
    const wchar_t* name;
    int (*function)();
  } functions[] = {{L"D2-BSPLINE", &bspline},    {L"D2-CATROM", &catmullRom}, {L"D2-RNEW", &replaceNew},
                   {L"D2-ROPEN", &replaceOpen},  {L"D2-PREVIEW", &preview},   {L"D2-PRINTERS", &printers},
                   {L"D2-PAPERS", &papers},      {L"D2-GENOUT", &generatedOutput}};
  for (const auto& f : functions)
    if (api->qpx_register_funcW(f.name, f.function) != QPX_OK)
      return QPX_ERROR;
  return QPX_OK;
}
