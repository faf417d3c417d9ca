// File, registry, configuration and environment functions of LISP, each one call of the API.
#include "lispapifiles.h"

#include <string>
#include <vector>

#include "cvyapi.h"
#include "qpxresbuf.h"

namespace vylisp
{
namespace
{
// Texts the API hands back are read through buffers of this size.
constexpr int kTextBuffer = 32768;

struct Call
{
  Interpreter& in;
  CVyAPI& api;
  const std::wstring& name;
  const std::vector<Ptr>& args;

  void count(size_t least, size_t most) const
  {
    if (args.size() < least)
      throw LispError(L"too few arguments: " + name);
    if (args.size() > most)
      throw LispError(L"too many arguments: " + name);
  }
  const std::wstring& text(size_t i) const
  {
    if (!args[i] || args[i]->kind != Kind::String)
      throw LispError(L"bad argument type: stringp " + print(args[i], true) + L" in " + name);
    return args[i]->text;
  }
  // An optional text: null for a missing or nil argument.
  const wchar_t* optionalText(size_t i) const { return i < args.size() && args[i] ? text(i).c_str() : nullptr; }
  int integer(size_t i) const
  {
    if (!args[i] || args[i]->kind != Kind::Int)
      throw LispError(L"bad argument type: fixnump " + print(args[i], true) + L" in " + name);
    return args[i]->intValue;
  }
};

Ptr stringsOf(CVyAPI& api, qpx_resbufW* list)
{
  std::vector<Ptr> items;
  for (const qpx_resbufW* rb = list; rb; rb = rb->next)
    if (rb->type == QPX_T_STRING && rb->value.string)
      items.push_back(makeString(rb->value.string));
  api.qpx_relrbW(list);
  return items.empty() ? nullptr : listOf(items);
}

Ptr bufferCall(int (CVyAPI::*fn)(const wchar_t*, wchar_t*, int), const Call& c)
{
  c.count(1, 1);
  std::vector<wchar_t> buffer(kTextBuffer, 0);
  if ((c.api.*fn)(c.text(0).c_str(), buffer.data(), kTextBuffer) != QPX_OK)
    return nullptr;
  return makeString(buffer.data());
}

// A registry value as its type number tells: integer, text or list of texts.
Ptr registryValue(CVyAPI& api, qpx_resbufW* list)
{
  Ptr value;
  if (list && list->type == QPX_T_SHORT) {
    const int kind = list->value.shortValue;
    const qpx_resbufW* first = list->next;
    if ((kind == 2 || kind == 32) && first && first->type == QPX_T_LONG)
      value = makeInt(first->value.longValue);
    else if (kind == 10 && first && first->type == QPX_T_STRING)
      value = makeString(first->value.string ? first->value.string : L"");
    else if (kind == 11) {
      std::vector<Ptr> items;
      for (const qpx_resbufW* rb = first; rb; rb = rb->next)
        if (rb->type == QPX_T_STRING)
          items.push_back(makeString(rb->value.string ? rb->value.string : L""));
      value = items.empty() ? nullptr : listOf(items);
    }
  }
  api.qpx_relrbW(list);
  return value;
}
} // namespace

bool callFileFunction(Interpreter& in, CVyAPI& api, const std::wstring& name, const std::vector<Ptr>& args,
                      Ptr& result)
{
  const Call c{in, api, name, args};
  result = nullptr;
  if (name == L"VL-FILE-COPY") {
    c.count(2, 3);
    const bool append = args.size() > 2 && args[2];
    int size = 0;
    if (api.qpx_file_copyW(c.text(0).c_str(), c.text(1).c_str(), append ? 1 : 0, &size) == QPX_OK)
      result = makeInt(size);
    return true;
  }
  if (name == L"VL-FILE-DELETE") {
    c.count(1, 1);
    result = in.truth(api.qpx_file_deleteW(c.text(0).c_str()) == QPX_OK);
    return true;
  }
  if (name == L"VL-FILE-RENAME") {
    c.count(2, 2);
    result = in.truth(api.qpx_file_renameW(c.text(0).c_str(), c.text(1).c_str()) == QPX_OK);
    return true;
  }
  if (name == L"VL-FILE-SIZE") {
    c.count(1, 1);
    int size = 0;
    if (api.qpx_file_sizeW(c.text(0).c_str(), &size) == QPX_OK)
      result = makeInt(size);
    return true;
  }
  if (name == L"VL-FILE-DIRECTORY-P") {
    c.count(1, 1);
    result = in.truth(api.qpx_file_directory_pW(c.text(0).c_str()) == QPX_OK);
    return true;
  }
  if (name == L"VL-FILE-SYSTIME") {
    c.count(1, 1);
    int v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    if (api.qpx_file_systimeW(c.text(0).c_str(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]) ==
        QPX_OK) {
      std::vector<Ptr> items;
      for (int value : v)
        items.push_back(makeInt(value));
      result = listOf(items);
    }
    return true;
  }
  if (name == L"VL-FILENAME-DIRECTORY") {
    result = bufferCall(&CVyAPI::qpx_filename_directoryW, c);
    return true;
  }
  if (name == L"VL-FILENAME-BASE") {
    result = bufferCall(&CVyAPI::qpx_filename_baseW, c);
    return true;
  }
  if (name == L"VL-FILENAME-EXTENSION") {
    result = bufferCall(&CVyAPI::qpx_filename_extensionW, c);
    // A name without an extension has none, not an empty one.
    if (result && result->text.empty())
      result = nullptr;
    return true;
  }
  if (name == L"VL-FILENAME-MKTEMP") {
    c.count(0, 3);
    std::vector<wchar_t> buffer(kTextBuffer, 0);
    if (api.qpx_filename_mktempW(c.optionalText(0), c.optionalText(1), c.optionalText(2), buffer.data(),
                                 kTextBuffer) == QPX_OK)
      result = makeString(buffer.data());
    return true;
  }
  if (name == L"VL-DIRECTORY-FILES") {
    c.count(0, 3);
    const int mode = args.size() > 2 && args[2] ? c.integer(2) : 0;
    qpx_resbufW* list = nullptr;
    if (api.qpx_directory_filesW(c.optionalText(0), c.optionalText(1), mode, &list) == QPX_OK)
      result = stringsOf(api, list);
    return true;
  }
  if (name == L"VL-REGISTRY-READ") {
    c.count(1, 2);
    result = registryValue(api, api.qpx_registry_readW(c.text(0).c_str(), c.optionalText(1)));
    return true;
  }
  if (name == L"VL-REGISTRY-WRITE") {
    c.count(1, 3);
    const Ptr value = args.size() > 2 ? args[2] : nullptr;
    std::wstring text;
    if (value && value->kind == Kind::Int)
      text = L"<INT>" + std::to_wstring(value->intValue);
    else if (value && value->kind == Kind::String)
      text = value->text;
    else if (value)
      throw LispError(L"bad argument type: " + print(value, true) + L" in " + name);
    if (api.qpx_registry_writeW(c.text(0).c_str(), c.optionalText(1), text.c_str()) == QPX_OK)
      result = value ? value : makeString(L"");
    return true;
  }
  if (name == L"VL-REGISTRY-DELETE") {
    c.count(1, 2);
    result = in.truth(api.qpx_registry_deleteW(c.text(0).c_str(), c.optionalText(1)) == QPX_OK);
    return true;
  }
  if (name == L"VL-REGISTRY-DESCENDENTS") {
    c.count(1, 2);
    result = stringsOf(api, api.qpx_registry_descendentsW(c.text(0).c_str(), 0));
    return true;
  }
  if (name == L"GETENV") {
    c.count(1, 1);
    std::vector<wchar_t> buffer(kTextBuffer, 0);
    if (api.qpx_getenvW(c.text(0).c_str(), nullptr, nullptr, kTextBuffer, buffer.data()) == QPX_OK)
      result = makeString(buffer.data());
    return true;
  }
  if (name == L"SETENV") {
    c.count(2, 2);
    if (api.qpx_setenvW(c.text(0).c_str(), c.text(1).c_str()) == QPX_OK)
      result = args[1];
    return true;
  }
  if (name == L"GETCFG") {
    result = bufferCall(&CVyAPI::qpx_getcfgW, c);
    return true;
  }
  if (name == L"SETCFG") {
    c.count(2, 2);
    if (api.qpx_setcfgW(c.text(0).c_str(), c.text(1).c_str()) == QPX_OK)
      result = args[1];
    return true;
  }
  return false;
}
} // namespace vylisp
