// The LISP engine's side of the bridge to the program and its add-ins, on any bytes: the input is
// read as a list of result-buffer nodes (a type byte, then that type's value), which an add-in
// hands the engine as a variable's value and as a call; the engine hands values back as nodes
// and as the program's result buffers. A refusal is an answer; a crash, a hang or a sanitizer
// finding is a fault. Nodes the engine hands out must form a list the engine takes back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cvylisp.h"
#include "qpxresbuf.h"

extern "C" CVyLISP* CreateVyLISP();
extern "C" void DeleteVyLISP(CVyLISP* lisp);

namespace
{
const std::int16_t kTypes[] = {QPX_T_NONE, QPX_T_REAL,  QPX_T_POINT,      QPX_T_SHORT,    QPX_T_ANGLE, QPX_T_STRING,
                               QPX_T_ORIENTATION, QPX_T_POINT3D, QPX_T_LONG, QPX_T_VOID,   QPX_T_LIST_BEGIN,
                               QPX_T_LIST_END,    QPX_T_DOT,     QPX_T_NIL,  QPX_T_TRUE,   QPX_T_RESBUF,
                               QPX_T_ENTITY_NAME, QPX_T_BINARY};

// The nodes live in the vector; the caller's own list, as an add-in builds it.
struct Nodes
{
  std::vector<qpx_resbufW> nodes;
  std::vector<std::wstring> texts;
  qpx_resbufW* head() { return nodes.empty() ? nullptr : nodes.data(); }
};

Nodes read(const std::uint8_t* data, std::size_t size)
{
  Nodes out;
  std::size_t at = 0;
  auto take = [&](void* into, std::size_t count) {
    std::memset(into, 0, count);
    const std::size_t n = std::min(count, size - at);
    std::memcpy(into, data + at, n);
    at += n;
  };
  out.texts.reserve(size);
  out.nodes.reserve(size);
  while (at < size) {
    qpx_resbufW node;
    std::memset(&node, 0, sizeof(node));
    node.type = kTypes[data[at++] % (sizeof(kTypes) / sizeof(kTypes[0]))];
    switch (node.type) {
    case QPX_T_REAL:
    case QPX_T_ANGLE:
    case QPX_T_ORIENTATION:
      take(&node.value.real, sizeof(double));
      break;
    case QPX_T_POINT:
    case QPX_T_POINT3D:
      take(node.value.point, sizeof(node.value.point));
      break;
    case QPX_T_SHORT:
      take(&node.value.shortValue, sizeof(std::int16_t));
      break;
    case QPX_T_LONG:
      take(&node.value.longValue, sizeof(std::int32_t));
      break;
    case QPX_T_STRING:
    case QPX_T_RESBUF: {
      // A text up to the next zero byte; an absent string stays null.
      std::wstring text;
      while (at < size && data[at] != 0)
        text.push_back(static_cast<wchar_t>(data[at++]));
      if (at < size)
        ++at;
      out.texts.push_back(text);
      node.value.string = text.empty() && (at & 1) ? nullptr : &out.texts.back()[0];
      break;
    }
    default:
      break;
    }
    out.nodes.push_back(node);
  }
  for (std::size_t i = 0; i + 1 < out.nodes.size(); ++i)
    out.nodes[i].next = &out.nodes[i + 1];
  return out;
}

CVyLISP& engine()
{
  static CVyLISP* lisp = [] {
    CVyLISP* made = CreateVyLISP();
    made->Initialize(nullptr);
    return made;
  }();
  return *lisp;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  CVyLISP& lisp = engine();
  Nodes nodes = read(data, size);

  // As a variable's value: what the engine gives back it must take again.
  if (lisp.SetSym(L"FUZZ-VALUE", nodes.head()) == QPX_OK) {
    qpx_resbufW* back = nullptr;
    if (lisp.GetSym(L"FUZZ-VALUE", &back) != QPX_OK)
      std::abort();
    if (back && lisp.SetSym(L"FUZZ-AGAIN", back) != QPX_OK)
      std::abort();
    VyLispFreeList(back);
    OdResBufPtr result;
    lisp.Execute(CVyString(L"FUZZ-VALUE"), result, true);
  }

  // As the arguments of a call of a few builtins.
  static const wchar_t* const kFunctions[] = {L"LIST", L"LENGTH", L"CAR", L"STRCAT", L"+", L"VL-PRIN1-TO-STRING"};
  for (const wchar_t* function : kFunctions) {
    std::wstring name(function);
    qpx_resbufW head;
    std::memset(&head, 0, sizeof(head));
    head.type = QPX_T_STRING;
    head.value.string = &name[0];
    head.next = nodes.head();
    qpx_resbufW* result = nullptr;
    lisp.Invoke(&head, &result);
    VyLispFreeList(result);
  }
  lisp.SetSym(L"FUZZ-VALUE", nullptr);
  lisp.SetSym(L"FUZZ-AGAIN", nullptr);
  return 0;
}
