// An add-in library as an outside developer writes one: when it is loaded it registers LISP
// functions that spline-fit a polyline, draw a Catmull-Rom curve through a lightweight one, put a
// new or a read drawing in place of the active one, ask for a file's preview, list the plot
// devices and their papers, and ask for generated output, each through the developer API.
#include "addinfunctions.h"
#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyautomationapimanager.h"

#include <string>

namespace
{
// Tests only the one node it is given, so a later argument is checked by passing the next pointer
// of an earlier one. A match lets the caller read the value member that belongs to that type. The
// result points into the list and must not be used once the list is released.
const qpx_resbufW* argument(const qpx_resbufW* args, int type)
{
  return args && args->type == type ? args : nullptr;
}

// The node must not be null. Whatever is not a short is read through longValue, so the type has to
// be known beforehand, as toolbars does by testing both integer types first.
int integerOf(const qpx_resbufW* node)
{
  return node->type == QPX_T_SHORT ? node->value.shortValue : node->value.longValue;
}

// T for QPX_OK, nil for anything else.
int answer(CVyAPI* api, int result) { return result == QPX_OK ? api->qpx_rett() : api->qpx_retnil(); }

// A missing argument, or one that is no entity name, skips the conversion and ends as nil.
int bspline()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* entity = argument(args, QPX_T_ENTITY_NAME);
  const int result = entity ? api->qpx_poly2bspline(entity->value.name, 0) : QPX_ERROR;
  // The entity points into args, so the list is released only after its last use; result is a
  // plain int and outlives it.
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
  // from can be set only when name is, so this one test covers both strings.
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
  // A mode node implies a valid path, because mode is taken from the node after it.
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
  // Only the status goes back to LISP, as T or nil; no preview data is returned.
  const int result = path ? api->qpx_getpreviewbitmapW(path->value.string, nullptr, nullptr) : QPX_ERROR;
  api->qpx_relrbW(args);
  return answer(api, result);
}

// Takes over the list: it is released on both paths, so callers must not touch it afterwards.
// Success with a null list also gives nil.
int returnList(CVyAPI* api, int result, qpx_resbufW* list)
{
  if (result != QPX_OK || !list) {
    api->qpx_relrbW(list);
    return api->qpx_retnil();
  }
  // The list is handed to LISP before it is released, and the status is kept so that the release
  // can come last.
  const int returned = api->qpx_retlistW(list);
  api->qpx_relrbW(list);
  return returned;
}

int printers()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  // Starts as null so that returnList can tell when no list was delivered.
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
  // The printer name lies in args and has been used by now; the list of papers is released
  // separately by returnList.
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

// (D2-TB operation [name] [number]): a palette or toolbar function by its short name; the
// answer is (result state), result 1 for QPX_OK and 0 for anything else, state -9 where the
// function has none.
int toolbars()
{
  CVyAPI* api = VYAPI();
  if (!api)
    return QPX_ERROR;
  qpx_resbufW* args = api->qpx_getargsW();
  const qpx_resbufW* operation = argument(args, QPX_T_STRING);
  const qpx_resbufW* second = operation ? operation->next : nullptr;
  const wchar_t* name = second && second->type == QPX_T_STRING ? second->value.string : nullptr;
  // The name may be left out, so the number is either the second argument or the one after the
  // name. With "dock" "X" 2 the name is X and the number 2; with "matrix-set" 1 the name is null
  // and the number 1.
  const qpx_resbufW* number = second && second->type != QPX_T_STRING ? second
                              : second                               ? second->next
                                                                     : nullptr;
  // A missing number, or one of another type, counts as 0, which for "all" passes false.
  const int value =
    number && (number->type == QPX_T_SHORT || number->type == QPX_T_LONG) ? integerOf(number) : 0;
  const std::wstring op = operation ? operation->value.string : L"";
  // These values stand when no branch matches, so an unknown operation answers (0 -9).
  int result = QPX_ERROR, state = -9;
  qpx_resbufW* list = nullptr;
  if (op == L"load")
    result = api->qpx_palloadW(name);
  else if (op == L"show")
    result = api->qpx_palshowW(name);
  else if (op == L"hide")
    result = api->qpx_palhideW(name);
  else if (op == L"state")
    result = api->qpx_toolbarstategetW(name, &state);
  else if (op == L"dock")
    result = api->qpx_toolbarstatesetW(name, value);
  else if (op == L"matrix-add")
    result = api->qpx_toolbarmatrixtoolbaraddW(name, value);
  else if (op == L"matrix-remove")
    result = api->qpx_toolbarmatrixtoolbarremoveW(name);
  else if (op == L"matrix-toolbar")
    result = api->qpx_toolbarmatrixtoolbarstategetW(name, &state);
  else if (op == L"matrix-get")
    result = api->qpx_toolbarmatrixstategetW(&state);
  else if (op == L"matrix-set")
    result = api->qpx_toolbarmatrixstatesetW(value);
  else if (op == L"all")
    result = api->qpx_all_toolbars_visibleW(value != 0);
  else if (op == L"matrix-list") {
    result = api->qpx_toolbarmatrixgetnameslistW(&list);
    // Here state is a count, so it must leave -9 before the loop adds to it; an empty list gives
    // 0.
    state = 0;
    // Counts the nodes that open a list, nested ones included: two sublists side by side give 2.
    for (const qpx_resbufW* node = list; node; node = node->next)
      state += node->type == QPX_T_LIST_BEGIN ? 1 : 0;
  } else if (op == L"exists") {
    bool exists = false;
    result = api->qpx_toolbar_existsW(name, &exists);
    state = exists ? 1 : 0;
  }
  api->qpx_relrbW(list);
  // name points into args, so the arguments have to live until the chosen branch has run.
  api->qpx_relrbW(args);
  qpx_resbufW* reply = api->qpx_buildlistW(QPX_T_SHORT, result == QPX_OK ? 1 : 0, QPX_T_SHORT, state, 0);
  const int returned = api->qpx_retlistW(reply);
  api->qpx_relrbW(reply);
  return returned;
}
} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by name. The functions above
// have internal linkage and are reached only through the pointers registered here.
extern "C" __attribute__((visibility("default"))) int qpx_messageW(int message, qpx_resbufW*)
{
  return noru::test::RegisterAddInFunctions(message, {{L"D2-BSPLINE", &bspline},
                                                      {L"D2-CATROM", &noru::test::CatmullRomFunction},
                                                      {L"D2-RNEW", &replaceNew},
                                                      {L"D2-ROPEN", &replaceOpen},
                                                      {L"D2-PREVIEW", &preview},
                                                      {L"D2-PRINTERS", &printers},
                                                      {L"D2-PAPERS", &papers},
                                                      {L"D2-GENOUT", &generatedOutput},
                                                      {L"D2-TB", &toolbars}});
}
