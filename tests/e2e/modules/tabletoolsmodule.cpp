// An add-in that works on a drawing's tables through the developer API, as an outside developer's
// layer tools do: each LISP function it registers makes, changes, sets current, tests or deletes
// a record, or checks and walks entities, and returns what the API answered.
#include <string>
#include <vector>

#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyautomationapimanager.h"

namespace
{
// The arguments of the running call: texts, whole numbers and entity names in order.
struct Arguments
{
  std::vector<std::wstring> texts;
  std::vector<int> numbers;
  std::vector<std::uint64_t> names;
};

Arguments arguments(CVyAPI* api)
{
  Arguments out;
  qpx_resbufW* args = api->qpx_getargsW();
  for (const qpx_resbufW* node = args; node; node = node->next) {
    if (node->type == QPX_T_STRING && node->value.string)
      out.texts.emplace_back(node->value.string);
    else if (node->type == QPX_T_SHORT)
      out.numbers.push_back(node->value.shortValue);
    else if (node->type == QPX_T_LONG)
      out.numbers.push_back(node->value.longValue);
    else if (node->type == QPX_T_ENTITY_NAME)
      out.names.push_back(node->value.name[1]);
  }
  api->qpx_relrbW(args);
  return out;
}

// The answer of the API as the LISP value the caller prints.
int answer(CVyAPI* api, int result)
{
  api->qpx_retint(result == QPX_OK ? 1 : result == QPX_NONE ? 0 : -1);
  return QPX_OK;
}

// (TBLTOOLS-MAKE "LAYER" "NAME" colour)
int makeRecord()
{
  CVyAPI* api = VYAPI();
  const Arguments a = arguments(api);
  if (a.texts.size() < 2 || a.numbers.empty())
    return QPX_ERROR;
  qpx_resbufW* list =
    api->qpx_buildlistW(QPX_T_GROUP0, a.texts[0].c_str(), 2, a.texts[1].c_str(), 70, 0, 62, a.numbers[0], 0);
  const int result = api->qpx_tblmakeW(list);
  api->qpx_relrbW(list);
  return answer(api, result);
}

// (TBLTOOLS-MOD "LAYER" "NAME" colour)
int modifyRecord()
{
  CVyAPI* api = VYAPI();
  const Arguments a = arguments(api);
  if (a.texts.size() < 2 || a.numbers.empty())
    return QPX_ERROR;
  qpx_resbufW* list =
    api->qpx_buildlistW(QPX_T_GROUP0, a.texts[0].c_str(), 2, a.texts[1].c_str(), 62, a.numbers[0], 0);
  const int result = api->qpx_tblmodW(list);
  api->qpx_relrbW(list);
  return answer(api, result);
}

// (TBLTOOLS-SET "LAYER" "NAME"), (TBLTOOLS-DEL ...), (TBLTOOLS-REF ...)
template <int (CVyAPI::*Call)(const wchar_t*, const wchar_t*)>
int recordCall()
{
  CVyAPI* api = VYAPI();
  const Arguments a = arguments(api);
  if (a.texts.size() < 2)
    return QPX_ERROR;
  return answer(api, (api->*Call)(a.texts[0].c_str(), a.texts[1].c_str()));
}

// (TBLTOOLS-CHECK ename)
int checkEntity()
{
  CVyAPI* api = VYAPI();
  const Arguments a = arguments(api);
  const qpx_name name = {0, a.names.empty() ? 0 : a.names[0]};
  return answer(api, api->qpx_entcheck(name));
}

// (TBLTOOLS-POS position): the entity there, or nil.
int entityAt()
{
  CVyAPI* api = VYAPI();
  const Arguments a = arguments(api);
  qpx_name name = {0, 0};
  if (a.numbers.empty() || api->qpx_entpos(a.numbers[0], name) != QPX_OK)
    return api->qpx_retnil();
  return api->qpx_retname(name);
}
} // namespace

extern "C" __attribute__((visibility("default"))) int qpx_messageW(int message, qpx_resbufW*)
{
  if (message != kVyAddInLoad)
    return QPX_OK;
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  const std::pair<const wchar_t*, int (*)()> functions[] = {
    {L"TBLTOOLS-MAKE", &makeRecord},
    {L"TBLTOOLS-MOD", &modifyRecord},
    {L"TBLTOOLS-SET", &recordCall<&CVyAPI::qpx_tblsetW>},
    {L"TBLTOOLS-DEL", &recordCall<&CVyAPI::qpx_tbldelW>},
    {L"TBLTOOLS-REF", &recordCall<&CVyAPI::qpx_tblcheckrefW>},
    {L"TBLTOOLS-CHECK", &checkEntity},
    {L"TBLTOOLS-POS", &entityAt},
  };
  for (const auto& [name, function] : functions)
    if (api->qpx_register_funcW(name, function) != QPX_OK)
      return QPX_ERROR;
  return QPX_OK;
}
