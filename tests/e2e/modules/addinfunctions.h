#pragma once

// The load step of a test add-in that only adds LISP functions: each is registered with the
// developer API when the library is loaded.
#include <initializer_list>

#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyautomationapimanager.h"

namespace noru::test
{
struct AddInFunction
{
  const wchar_t* name;
  int (*function)();
};

// The answer to the add-in message: on the load message, QPX_ERROR (which unloads the library)
// without the API or when a function is refused.
inline int RegisterAddInFunctions(int message, std::initializer_list<AddInFunction> functions)
{
  if (message != kVyAddInLoad)
    return QPX_OK;
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  for (const AddInFunction& f : functions)
    if (api->qpx_register_funcW(f.name, f.function) != QPX_OK)
      return QPX_ERROR;
  return QPX_OK;
}

// (entity steps tension): the developer API's Catmull-Rom curve through the polyline's vertices,
// steps points a span; T when done, nil otherwise.
inline int CatmullRomFunction()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* entity = args && args->type == QPX_T_ENTITY_NAME ? args : nullptr;
  const qpx_resbufW* step = entity ? entity->next : nullptr;
  const qpx_resbufW* tension = step ? step->next : nullptr;
  int result = QPX_ERROR;
  if (tension && tension->type == QPX_T_REAL)
    result = api->qpx_poly2catrom_2d(entity->value.name,
                                     step->type == QPX_T_SHORT ? step->value.shortValue : step->value.longValue,
                                     tension->value.real);
  api->qpx_relrbW(args);
  return result == QPX_OK ? api->qpx_rett() : api->qpx_retnil();
}
} // namespace noru::test
