// An add-in library as an outside developer writes one: when it is loaded it registers LISP
// functions that save the drawing under a new name, list the open documents, give the RGB value
// of a colour number, the extents of an entity and the viewports, and turn a fitted polyline back
// into a simple one, each through the developer API.
#include "addinfunctions.h"
#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyautomationapimanager.h"

namespace
{
// The first argument of the call when it has that type.
const qpx_resbufW* argument(qpx_resbufW* args, int type)
{
  return args && args->type == type ? args : nullptr;
}

int saveAs()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* path = argument(args, QPX_T_STRING);
  const int result = path ? api->qpx_kvdsaveasW(path->value.string) : QPX_ERROR;
  api->qpx_relrbW(args);
  return result == QPX_OK ? api->qpx_rett() : api->qpx_retnil();
}

int names()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* list = nullptr;
  if (api->qpx_kvdnamesW(&list) != QPX_OK)
    return api->qpx_retnil();
  const int result = api->qpx_retlistW(list);
  api->qpx_relrbW(list);
  return result;
}

int rgb()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  // A LISP integer may come as either width.
  int value = -1;
  if (const qpx_resbufW* number = argument(args, QPX_T_SHORT))
    value = api->qpx_getrgb(number->value.shortValue);
  else if (const qpx_resbufW* wide = argument(args, QPX_T_LONG))
    value = api->qpx_getrgb(wide->value.longValue);
  api->qpx_relrbW(args);
  // A packed colour needs 32 bits: returned as a long value.
  qpx_resbufW* answer = api->qpx_buildlistW(QPX_T_LONG, value, 0);
  const int result = api->qpx_retvalW(answer);
  api->qpx_relrbW(answer);
  return result;
}

int box()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* entity = argument(args, QPX_T_ENTITY_NAME);
  double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  const int result = entity ? api->qpx_boundingbox(entity->value.name, low, high) : QPX_ERROR;
  api->qpx_relrbW(args);
  if (result != QPX_OK)
    return api->qpx_retnil();
  qpx_resbufW* corners = api->qpx_buildlistW(QPX_T_POINT3D, low, QPX_T_POINT3D, high, 0);
  const int returned = api->qpx_retlistW(corners);
  api->qpx_relrbW(corners);
  return returned;
}

int viewports()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* list = nullptr;
  if (api->qpx_vportsW(&list) != QPX_OK || !list)
    return api->qpx_retnil();
  const int result = api->qpx_retlistW(list);
  api->qpx_relrbW(list);
  return result;
}

int unfit()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* entity = argument(args, QPX_T_ENTITY_NAME);
  const int result = entity ? api->qpx_catrom2poly_2d(entity->value.name) : QPX_ERROR;
  api->qpx_relrbW(args);
  return result == QPX_OK ? api->qpx_rett() : api->qpx_retnil();
}
} // namespace

extern "C" __attribute__((visibility("default"))) int qpx_messageW(int message, qpx_resbufW*)
{
  return noru::test::RegisterAddInFunctions(message, {{L"DOCS-SAVEAS", &saveAs},
                                                      {L"DOCS-NAMES", &names},
                                                      {L"DOCS-RGB", &rgb},
                                                      {L"DOCS-BOX", &box},
                                                      {L"DOCS-VPORTS", &viewports},
                                                      {L"DOCS-UNFIT", &unfit},
                                                      {L"DOCS-CATROM", &noru::test::CatmullRomFunction}});
}
