#pragma once

#include <string>
#include <vector>

#include "lispcore.h"

class CVyAPI;

namespace vylisp
{
// The file, registry, configuration and environment functions through the document's API object;
// false when the name is none of them.
bool callFileFunction(Interpreter& in, CVyAPI& api, const std::wstring& name, const std::vector<Ptr>& args,
                      Ptr& result);
} // namespace vylisp
