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
} // namespace noru::test
