/*
 * Puts a LISP interpreter behind the CVyLISP interface and also serves as the interpreter's Host,
 * so calls run both ways: the program evaluates text through the public methods, and the
 * interpreter calls back for printing, commands, variables, files and drawing functions. Plain
 * values cross the border as a flat vector of Nodes, which flatten() and unflatten() turn from and
 * into LISP values and toQpx(), fromQpx() and toResBuf() connect with the two list types. Entity
 * lists take a separate route, by group code. Initialize() has to supply the kernel before add-ins
 * or drawing functions can work.
 */
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <map>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "OdAlloc.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvydatabase.h"
#include "cvydeveloperaddins.h"
#include "cvydocument.h"
#include "cvylisp.h"
#include <array>

#include "cvysecurity.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "lispcore.h"
#include "lispapifiles.h"
#include "vybreakrequest.h"
#include "RxModuleUnloads.h"

using namespace vylisp;

namespace
{
// A value flattened into result-buffer nodes, before it becomes either kind of chain.
struct Node
{
  // Not explicit, so that a bare type in braces makes a whole node, as in
  // out.push_back({QPX_T_NIL}).
  Node(int t) : type(t) {}

  int type;
  // A real uses the first slot only, and a 2D point leaves the third at 0.
  double point[3] = {0, 0, 0};
  int integer = 0;
  // An entity is named by this one word; a selection set needs two, this one and setWord.
  std::uint64_t ename = 0;
  std::uint64_t setWord = 0;
  std::wstring text;
};

// Accepts only a proper list of two or three reals: (1.0 2.0) is a point, while (1 2), (1.0 . 2.0)
// and a list of four reals are not. count is meaningful to the caller only when the answer is
// true, and is then 2 or 3.
bool isPoint(const Ptr& v, int& count)
{
  count = 0;
  for (Ptr cell = v; cell; cell = cell->cdr) {
    if (cell->kind != Kind::Cons || !cell->car || cell->car->kind != Kind::Real || ++count > 3)
      return false;
  }
  return count == 2 || count == 3;
}

// A typed expression's value as the answer of a prompt: a list of 2 or 3 numbers is a point, as
// (command) takes one, also when it holds integers ('(4 4) typed at "Specify first point:").
Ptr asAnswer(const Ptr& value)
{
  // flatten() recognises points by their reals alone, so '(4 4) is rewritten here as (4.0 4.0).
  // Anything that is not a list of two or three numbers, and a list that holds reals only, goes
  // back unchanged.
  int count = 0;
  bool whole = false;
  for (Ptr cell = value; cell; cell = cell->cdr) {
    if (cell->kind != Kind::Cons || !isNumber(cell->car) || ++count > 3)
      return value;
    whole = whole || cell->car->kind == Kind::Int;
  }
  if (!whole || count < 2)
    return value;
  std::vector<Ptr> reals;
  for (Ptr cell = value; cell; cell = cell->cdr)
    reals.push_back(makeReal(toDouble(cell->car)));
  return listOf(reals);
}

// A point argument of 2 or 3 numbers into p (z 0 when left out); anything else is refused as
// the function's bad point.
void readPoint(const Ptr& value, double* p, const std::wstring& name)
{
  // The numbers are gathered first and p is written only once their count is known to fit, so a
  // refused value leaves the caller's array as it was.
  std::vector<double> coords;
  for (Ptr cell = value; cell && cell->kind == Kind::Cons; cell = cell->cdr) {
    if (!isNumber(cell->car))
      throw LispError(L"bad argument type: point " + print(value, true) + L" in " + name);
    coords.push_back(toDouble(cell->car));
  }
  if (coords.size() < 2 || coords.size() > 3)
    throw LispError(L"bad argument type: point " + print(value, true) + L" in " + name);
  p[0] = coords[0];
  p[1] = coords[1];
  p[2] = coords.size() > 2 ? coords[2] : 0.0;
}

// Appends the nodes of one value to out. A list is bracketed by begin and end nodes: (1 "a" (2 .
// 3)) becomes begin, 1, "a", begin, 2, dot, 3, end, end. Lists are walked along their cells and
// recursed into only for their items, so a long list costs no depth; only nesting does.
void flatten(Interpreter& interp, const Ptr& v, std::vector<Node>& out, int depth)
{
  // Bounds the recursion, so a deeply nested value ends in a LISP error instead of exhausting the
  // stack.
  if (depth > Interpreter::kMaxReadDepth)
    throw LispError(L"value nested too deeply to hand out");
  if (!v) {
    out.push_back({QPX_T_NIL});
    return;
  }
  switch (v->kind) {
  case Kind::Int: {
    Node n{QPX_T_LONG};
    n.integer = v->intValue;
    out.push_back(n);
    return;
  }
  case Kind::Real: {
    Node n{QPX_T_REAL};
    n.point[0] = v->realValue;
    out.push_back(n);
    return;
  }
  case Kind::Symbol:
    // T has a node type of its own. Any other symbol falls through and leaves as a string holding
    // its name, so it comes back through unflatten() as a string and no longer as a symbol.
    if (v->text == L"T") {
      out.push_back({QPX_T_TRUE});
      return;
    }
    [[fallthrough]];
  case Kind::String:
  case Kind::Builtin:
  case Kind::Lambda:
  case Kind::External: {
    Node n{QPX_T_STRING};
    // Functions have no node type; they go out as their printed form.
    n.text = v->kind == Kind::String || v->kind == Kind::Symbol ? v->text : print(v, true);
    out.push_back(n);
    return;
  }
  case Kind::Ename: {
    Node n{QPX_T_ENTITY_NAME};
    n.ename = v->ename;
    out.push_back(n);
    return;
  }
  case Kind::Pickset: {
    Node n{QPX_T_SELECTION_SET};
    n.ename = v->ename;
    n.setWord = v->setWord;
    out.push_back(n);
    return;
  }
  case Kind::Cons: {
    int count = 0;
    // Tested before the general list form, so a list of two or three reals always leaves as one
    // point node. The count also bounds the index of the copy below to the three slots of the
    // node.
    if (isPoint(v, count)) {
      Node n{count == 3 ? QPX_T_POINT3D : QPX_T_POINT};
      int i = 0;
      for (Ptr cell = v; cell; cell = cell->cdr)
        n.point[i++] = cell->car->realValue;
      out.push_back(n);
      return;
    }
    out.push_back({QPX_T_LIST_BEGIN});
    Ptr cell = v;
    for (; cell && cell->kind == Kind::Cons; cell = cell->cdr)
      flatten(interp, cell->car, out, depth + 1);
    // The loop stops at the first cell that is not a cons. If one is left it is the tail of a
    // dotted list, and it follows a dot node.
    if (cell) {
      out.push_back({QPX_T_DOT});
      flatten(interp, cell, out, depth + 1);
    }
    out.push_back({QPX_T_LIST_END});
    return;
  }
  }
}

// Reads one value from the nodes at pos; the nodes come from outside, so every shape is checked.
Ptr unflatten(Interpreter& interp, const std::vector<Node>& nodes, size_t& pos, int depth)
{
  // Consumes exactly one value and leaves pos behind it, so callers can read values in a row or
  // compare pos with the size to notice surplus nodes.
  if (depth > Interpreter::kMaxReadDepth)
    throw LispError(L"list nested too deeply");
  if (pos >= nodes.size())
    throw LispError(L"malformed list: missing list end");
  const Node& n = nodes[pos++];
  switch (n.type) {
  case QPX_T_NIL:
  case QPX_T_NONE:
  case QPX_T_VOID:
    return nullptr;
  case QPX_T_TRUE:
    return interp.T();
  case QPX_T_SHORT:
  case QPX_T_LONG:
    return makeInt(n.integer);
  case QPX_T_REAL:
  case QPX_T_ANGLE:
  case QPX_T_ORIENTATION:
    return makeReal(n.point[0]);
  case QPX_T_STRING:
  case QPX_T_RESBUF:
    return makeString(n.text);
  case QPX_T_POINT:
    return listOf({makeReal(n.point[0]), makeReal(n.point[1])});
  case QPX_T_POINT3D:
    return listOf({makeReal(n.point[0]), makeReal(n.point[1]), makeReal(n.point[2])});
  case QPX_T_ENTITY_NAME:
    // A zero name stands for no entity and reads as nil; the selection set below is nil only when
    // both of its words are zero.
    return n.ename ? makeEname(n.ename) : nullptr;
  case QPX_T_SELECTION_SET:
    return n.ename || n.setWord ? makePickset(n.ename, n.setWord) : nullptr;
  case QPX_T_LIST_BEGIN: {
    std::vector<Ptr> items;
    Ptr tail;
    // Collects items until the matching end node. Begin, 1, dot, 2, end gives (1 . 2): the value
    // after the dot becomes the tail instead of another item.
    for (;;) {
      if (pos >= nodes.size())
        throw LispError(L"malformed list: missing list end");
      if (nodes[pos].type == QPX_T_LIST_END) {
        ++pos;
        return listOf(items, tail);
      }
      if (nodes[pos].type == QPX_T_DOT) {
        // A dot needs something before it, since a tail cannot stand without a first cell.
        if (items.empty())
          throw LispError(L"malformed list: dot without a first item");
        ++pos;
        tail = unflatten(interp, nodes, pos, depth + 1);
        // Exactly one value may follow the dot; a second one would have no place in the list.
        if (pos >= nodes.size() || nodes[pos].type != QPX_T_LIST_END)
          throw LispError(L"malformed list: dotted pair without list end");
        ++pos;
        return listOf(items, tail);
      }
      items.push_back(unflatten(interp, nodes, pos, depth + 1));
    }
  }
  default:
    // Entity group codes end here as well: those lists have to go through fromEntityList()
    // instead.
    throw LispError(L"unsupported value type " + std::to_wstring(n.type));
  }
}

// The copy includes the terminating zero and comes from the SDK allocator, because
// VyLispFreeList() gives strings back with odrxFree(). The caller owns it.
wchar_t* copyText(const std::wstring& text)
{
  auto* out = static_cast<wchar_t*>(odrxAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (!out)
    throw std::bad_alloc();
  std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  return out;
}

// Builds a new chain that belongs to the caller; no nodes give a null list. link points at the
// place where the next node has to be hung, first the head and then each node's next field, so the
// first node needs no special case.
qpx_resbufW* toQpx(const std::vector<Node>& nodes)
{
  qpx_resbufW* head = nullptr;
  qpx_resbufW** link = &head;
  for (const Node& n : nodes) {
    auto* rb = static_cast<qpx_resbufW*>(odrxAlloc(sizeof(qpx_resbufW)));
    if (!rb) {
      VyLispFreeList(head);
      throw std::bad_alloc();
    }
    // Also clears next, so the chain is properly ended after each step and can be released at any
    // point.
    std::memset(rb, 0, sizeof(*rb));
    rb->type = static_cast<std::int16_t>(n.type);
    switch (n.type) {
    case QPX_T_LONG:
      rb->value.longValue = n.integer;
      break;
    case QPX_T_SHORT:
      rb->value.shortValue = static_cast<std::int16_t>(n.integer);
      break;
    case QPX_T_REAL:
      rb->value.real = n.point[0];
      break;
    case QPX_T_POINT:
    case QPX_T_POINT3D:
      std::memcpy(rb->value.point, n.point, sizeof(n.point));
      break;
    case QPX_T_ENTITY_NAME:
      // The first word stays 0 for an entity; fromQpx() checks this when a name comes back.
      rb->value.name[1] = n.ename;
      break;
    case QPX_T_SELECTION_SET:
      // Here both words are used, in the same order in which fromQpx() reads them.
      rb->value.name[0] = n.ename;
      rb->value.name[1] = n.setWord;
      break;
    case QPX_T_STRING:
      try {
        rb->value.string = copyText(n.text);
      } catch (...) {
        // The node has no string yet. Retyped as NONE and then linked, it is released with the
        // rest of the chain without an attempt to free its text.
        rb->type = QPX_T_NONE;
        *link = rb;
        VyLispFreeList(head);
        throw;
      }
      break;
    default:
      break;
    }
    *link = rb;
    link = &rb->next;
  }
  return head;
}

// Copies the texts and numbers, so the nodes do not depend on the list afterwards; the list itself
// is only read and stays with its owner.
std::vector<Node> fromQpx(const qpx_resbufW* list)
{
  std::vector<Node> nodes;
  for (const qpx_resbufW* rb = list; rb; rb = rb->next) {
    Node n{rb->type};
    switch (rb->type) {
    case QPX_T_SHORT:
      n.integer = rb->value.shortValue;
      break;
    case QPX_T_LONG:
      n.integer = rb->value.longValue;
      break;
    case QPX_T_REAL:
    case QPX_T_ANGLE:
    case QPX_T_ORIENTATION:
      n.point[0] = rb->value.real;
      break;
    case QPX_T_POINT:
    case QPX_T_POINT3D:
      std::memcpy(n.point, rb->value.point, sizeof(n.point));
      break;
    case QPX_T_STRING:
    case QPX_T_RESBUF:
      // A string node without a pointer counts as empty text, since a std::wstring cannot be built
      // from null.
      n.text = rb->value.string ? rb->value.string : L"";
      break;
    case QPX_T_ENTITY_NAME:
      // A non-zero first word does not belong to an entity name as toQpx() writes it; the name is
      // then set to 0, which unflatten() reads as nil.
      n.ename = rb->value.name[0] == 0 ? rb->value.name[1] : 0;
      break;
    case QPX_T_SELECTION_SET:
      n.ename = rb->value.name[0];
      n.setWord = rb->value.name[1];
      break;
    default:
      break;
    }
    // A node of an unknown type is kept with its type alone, so that unflatten() can refuse it by
    // number.
    nodes.push_back(n);
  }
  return nodes;
}

// The same walk for the program's own buffer class. Each node keeps the type it has in the QPX_T
// set; an empty vector gives a null pointer.
OdResBufPtr toResBuf(const std::vector<Node>& nodes)
{
  OdResBufPtr head;
  OdResBufPtr last;
  for (const Node& n : nodes) {
    OdResBufPtr rb = OdResBuf::newRb(n.type);
    switch (n.type) {
    case QPX_T_LONG:
      rb->setInt32(n.integer);
      break;
    case QPX_T_REAL:
      rb->setDouble(n.point[0]);
      break;
    case QPX_T_POINT:
      rb->setPoint2d(OdGePoint2d(n.point[0], n.point[1]));
      break;
    case QPX_T_POINT3D:
      rb->setPoint3d(OdGePoint3d(n.point[0], n.point[1], n.point[2]));
      break;
    case QPX_T_STRING:
      rb->setString(OdString(n.text.c_str()));
      break;
    default:
      break;
    }
    if (!head)
      head = rb;
    else
      last->setNext(rb.get());
    last = rb;
  }
  return head;
}

// A variable's value as LISP sees it.
Ptr fromVariable(const OdResBufPtr& rb)
{
  if (!rb || rb->IsNull())
    return nullptr;
  switch (rb->restype()) {
  case OdResBuf::kRtDouble:
  case OdResBuf::kRtAngle:
  case OdResBuf::kRtOrient:
    return makeReal(rb->getDouble());
  case OdResBuf::kRtPoint: {
    const OdGePoint2d p = rb->getPoint2d();
    return listOf({makeReal(p.x), makeReal(p.y)});
  }
  case OdResBuf::kRt3dPoint: {
    const OdGePoint3d p = rb->getPoint3d();
    return listOf({makeReal(p.x), makeReal(p.y), makeReal(p.z)});
  }
  case OdResBuf::kRtInt16:
  case OdResBuf::kRtInt32:
    return makeInt(rb->getInt32());
  case OdResBuf::kRtEntName: {
    // A variable that holds a table's entry (CLAYER, TEXTSTYLE, ...) reads as the entry's name.
    const OdString name = oddbEntryName(rb->getObjectId(nullptr));
    return name.isEmpty() ? nullptr : makeString(std::wstring(name.c_str()));
  }
  default:
    break;
  }
  // Types not named above are read as group codes, by range: 70 and 90 give integers, 40 and 140
  // reals, and a code outside the listed ranges is read as text.
  const int code = rb->restype();
  if ((code >= 60 && code <= 79) || (code >= 270 && code <= 299) || (code >= 90 && code <= 99) ||
      (code >= 280 && code <= 289))
    return makeInt(rb->getInt32());
  if ((code >= 40 && code <= 59) || (code >= 140 && code <= 149))
    return makeReal(rb->getDouble());
  return makeString(std::wstring(rb->getString().c_str()));
}

// The counterpart of fromVariable(), used when no API object is at hand. It either returns a
// filled buffer or raises the error that names the variable.
OdResBufPtr toVariable(const Ptr& v, const std::wstring& name)
{
  OdResBufPtr rb;
  int count = 0;
  if (v && v->kind == Kind::Int) {
    // The smallest type that holds the number is chosen: 300 is stored as a 16-bit value, 40000 as
    // a 32-bit one.
    rb = OdResBuf::newRb(v->intValue >= -32768 && v->intValue <= 32767 ? OdResBuf::kRtInt16
                                                                       : OdResBuf::kRtInt32);
    if (rb->restype() == OdResBuf::kRtInt16)
      rb->setInt16(static_cast<OdInt16>(v->intValue));
    else
      rb->setInt32(v->intValue);
  } else if (v && v->kind == Kind::Real) {
    rb = OdResBuf::newRb(OdResBuf::kRtDouble);
    rb->setDouble(v->realValue);
  } else if (v && v->kind == Kind::String) {
    rb = OdResBuf::newRb(OdResBuf::kRtString);
    rb->setString(OdString(v->text.c_str()));
  } else if (v && v->kind == Kind::Cons) {
    std::vector<double> xyz;
    for (Ptr cell = v; cell && cell->kind == Kind::Cons; cell = cell->cdr) {
      if (!isNumber(cell->car))
        break;
      xyz.push_back(toDouble(cell->car));
    }
    count = static_cast<int>(xyz.size());
    if (count == 2) {
      rb = OdResBuf::newRb(OdResBuf::kRtPoint);
      rb->setPoint2d(OdGePoint2d(xyz[0], xyz[1]));
    } else if (count == 3) {
      rb = OdResBuf::newRb(OdResBuf::kRt3dPoint);
      rb->setPoint3d(OdGePoint3d(xyz[0], xyz[1], xyz[2]));
    }
  }
  // Still null for nil, for a symbol or a function, and for a list that does not start with two or
  // three numbers.
  if (!rb)
    throw LispError(L"variable setting rejected: \"" + name + L"\" " + print(v, true));
  return rb;
}

// The command line reads its text as markup; these three would not show as written.
std::wstring asShown(const std::wstring& text)
{
  // Works character by character in a single pass, so the ampersand of an inserted "&lt;" is not
  // escaped a second time: "a<b" becomes "a&lt;b".
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (c == L'&')
      out += L"&amp;";
    else if (c == L'<')
      out += L"&lt;";
    else if (c == L'>')
      out += L"&gt;";
    else
      out += c;
  }
  return out;
}

// An entity or record list as LISP shows it: one (code . value) pair per group, points as
// (code x y z). Binary groups have no LISP form and are left out.
// One node as a LISP (code . value) pair; null for a node LISP shows nothing of.
Ptr pairOf(const qpx_resbufW* rb)
{
  // The type field holds a group code here. VyQpxKind() tells which member of the value is in use,
  // while the code itself becomes the head of the pair.
  const int code = rb->type;
  Ptr value;
  switch (VyQpxKind(code)) {
  case QPX_T_STRING:
  case QPX_T_GROUP0:
    value = makeString(rb->value.string ? rb->value.string : L"");
    break;
  case QPX_T_REAL:
  case QPX_T_ANGLE:
  case QPX_T_ORIENTATION:
    value = makeReal(rb->value.real);
    break;
  case QPX_T_SHORT:
    value = makeInt(rb->value.shortValue);
    break;
  case QPX_T_LONG:
    value = makeInt(rb->value.longValue);
    break;
  case QPX_T_ENTITY_NAME:
    value = makeEname(rb->value.name[1]);
    break;
  case QPX_T_POINT:
  case QPX_T_POINT3D:
    // Consing the code onto a list gives (10 1.0 2.0 3.0) without a dot, whereas a single value
    // gives a dotted pair such as (40 . 2.5).
    return cons(makeInt(code), listOf({makeReal(rb->value.point[0]), makeReal(rb->value.point[1]),
                                       makeReal(rb->value.point[2])}));
  default:
    // Null means "show nothing"; fromEntityList() skips such a node.
    return nullptr;
  }
  return cons(makeInt(code), value);
}

// An entity list as LISP shows it: extended data as (-3 ("APP" (1000 . "text") ...) ...).
Ptr fromEntityList(const qpx_resbufW* list)
{
  std::vector<Ptr> items;
  for (const qpx_resbufW* rb = list; rb; rb = rb->next) {
    // Ordinary groups are added one by one. The first -3 node switches to extended data, which
    // takes up all the rest of the list; that is why the branch below ends in a break.
    if (rb->type != -3) {
      if (Ptr pair = pairOf(rb))
        items.push_back(pair);
      continue;
    }
    std::vector<Ptr> applications;
    std::vector<Ptr> current;
    // Files the application collected so far. It runs at each new 1001 name and once more after
    // the last node, since nothing else marks the end of an application.
    auto close = [&] {
      if (!current.empty())
        applications.push_back(listOf(current));
      current.clear();
    };
    for (const qpx_resbufW* x = rb->next; x; x = x->next) {
      if (x->type == 1001) {
        close();
        current.push_back(makeString(x->value.string ? x->value.string : L""));
      } else if (!current.empty()) {
        // current is empty until the first 1001 name, so groups that precede it have no
        // application and are passed over.
        if (Ptr pair = pairOf(x))
          current.push_back(pair);
      }
    }
    close();
    items.push_back(cons(makeInt(-3), listOf(applications)));
    break;
  }
  return listOf(items);
}

// A LISP list of (code . value) pairs as an entity list; a pair whose value does not suit its
// group raises the error that names it.
qpx_resbufW* toEntityList(const Ptr& list, const std::wstring& name)
{
  // The loop over applications below declares a node called name, which hides the parameter; this
  // second name keeps the function's name within reach there.
  const std::wstring& nameOfCall = name;
  qpx_resbufW* head = nullptr;
  qpx_resbufW** link = &head;
  // Releases what was built and throws. It never returns, which is why the checks below go on
  // without a return of their own.
  auto bad = [&](const Ptr& item) {
    VyQpxReleaseListW(head);
    throw LispError(L"bad DXF group: " + print(item, true) + L" in " + name);
  };
  Ptr cell = list;
  for (; cell && cell->kind == Kind::Cons; cell = cell->cdr) {
    const Ptr& item = cell->car;
    // Each item has to be a cons that starts with an integer, so a nil item or a bare value is
    // refused before its parts are touched.
    if (!item || item->kind != Kind::Cons || !item->car || item->car->kind != Kind::Int)
      bad(item);
    const int code = item->car->intValue;
    // The type field has 16 bits; a larger code would be cut to a different group.
    if (code < -32768 || code > 32767)
      bad(item);
    // For (0 . "LINE") this is the string itself, for (10 1.0 2.0) the list (1.0 2.0).
    const Ptr& v = item->cdr;
    auto* rb = static_cast<qpx_resbufW*>(odrxAlloc(sizeof(qpx_resbufW)));
    if (!rb) {
      VyQpxReleaseListW(head);
      throw std::bad_alloc();
    }
    std::memset(rb, 0, sizeof(*rb));
    rb->type = static_cast<std::int16_t>(code);
    *link = rb;
    // The node is linked before its value is checked, so bad() releases it together with the
    // earlier ones.
    link = &rb->next;
    switch (VyQpxKind(code)) {
    case QPX_T_STRING:
      if (!v || v->kind != Kind::String)
        bad(item);
      rb->value.string = copyText(v->text);
      break;
    case QPX_T_REAL:
    case QPX_T_ANGLE:
    case QPX_T_ORIENTATION:
      if (!isNumber(v))
        bad(item);
      rb->value.real = toDouble(v);
      break;
    case QPX_T_SHORT:
      // A number outside 16 bits is refused, not shortened: (70 . 40000) raises the error.
      if (!v || v->kind != Kind::Int || v->intValue < -32768 || v->intValue > 32767)
        bad(item);
      rb->value.shortValue = static_cast<std::int16_t>(v->intValue);
      break;
    case QPX_T_LONG:
      if (!v || v->kind != Kind::Int)
        bad(item);
      rb->value.longValue = v->intValue;
      break;
    case QPX_T_ENTITY_NAME:
      if (!v || v->kind != Kind::Ename)
        bad(item);
      rb->value.name[1] = v->ename;
      break;
    case QPX_T_POINT:
    case QPX_T_POINT3D: {
      int count = 0;
      // Takes two or three numbers and refuses a fourth before it could be written past the point.
      // With two, z keeps the 0 of the cleared node. A dotted tail fails the cons test.
      for (Ptr c = v; c; c = c->cdr) {
        if (c->kind != Kind::Cons || !isNumber(c->car) || count >= 3)
          bad(item);
        rb->value.point[count++] = toDouble(c->car);
      }
      if (count < 2)
        bad(item);
      break;
    }
    case -3:
      // (-3 ("APP" (1000 . "text") ...) ...): each application's name, then its groups.
      for (Ptr app = v; app && app->kind == Kind::Cons && app->car && app->car->kind == Kind::Cons &&
                        app->car->car && app->car->car->kind == Kind::String;
           app = app->cdr) {
        auto* name = static_cast<qpx_resbufW*>(odrxAlloc(sizeof(qpx_resbufW)));
        if (!name) {
          VyQpxReleaseListW(head);
          throw std::bad_alloc();
        }
        std::memset(name, 0, sizeof(*name));
        name->type = 1001;
        // The application's name becomes a 1001 node in the same flat chain, the form
        // fromEntityList() splits up again.
        name->value.string = copyText(app->car->car->text);
        *link = name;
        link = &name->next;
        qpx_resbufW* groups = nullptr;
        try {
          // The groups of one application are an entity list of their own, so the function calls
          // itself. On failure the inner call has released its part, and the handler releases the
          // outer list.
          groups = toEntityList(app->car->cdr, nameOfCall);
        } catch (...) {
          VyQpxReleaseListW(head);
          throw;
        }
        *link = groups;
        // Moves link to the end of the groups just hung on, so the next application follows them.
        // An application without groups leaves link at its own name node.
        while (*link)
          link = &(*link)->next;
      }
      break;
    default:
      bad(item);
    }
  }
  // Something other than nil at the end means a dotted list, or an argument that was no list at
  // all. A nil argument passes and gives a null list.
  if (cell)
    bad(list);
  return head;
}

// The Host side is inherited privately, so only the interpreter, which gets the object in the
// constructor, reaches those methods. The object owns its interpreter and the handles of loaded
// add-ins; the kernel is borrowed and never deleted here.
class CVyLISPImpl final : public CVyLISP, private Host
{
public:
  CVyLISPImpl() : m_interp(*this)
  {
    // The cap of the engine's strings and lists, in MB; a few hundred unless set.
    const int megabytes = qEnvironmentVariableIntValue("NORU_LISP_HEAP_MB");
    // Unset or non-numeric text reads as 0 and leaves the cap as it is. Shifting by 20 turns
    // megabytes into bytes, 256 into 268435456; the cast comes first because the product may not
    // fit an int.
    if (megabytes > 0)
      setHeapCap(static_cast<long long>(megabytes) << 20);
  }

  // CVyLISP, in its slot order.
  void ClearSS(int) override {}

  // One record per loaded add-in: its narrow message function, then its wide one.
  int GetDllInfo(qpx_resbufW** info) override
  {
    if (!info)
      return QPX_ERROR;
    *info = nullptr;
    qpx_resbufW** at = info;
    for (const auto& app : m_apps) {
      void* narrow = dlsym(app.second, "qpx_messageA");
      void* wide = dlsym(app.second, "qpx_messageW");
      // An add-in that exports neither function gets no record, so the list can be shorter than
      // the number of loaded add-ins.
      if (!narrow && !wide)
        continue;
      auto* node = static_cast<qpx_resbufW*>(odrxAlloc(sizeof(qpx_resbufW)));
      if (!node)
        return QPX_NOMEM;
      std::memset(node, 0, sizeof(qpx_resbufW));
      node->type = QPX_T_VOID;
      // The bits of the addresses are copied into the integer words of the name: the narrow
      // function in the first, the wide one in the second. A missing one reads as 0.
      std::memcpy(&node->value.name[0], &narrow, sizeof(narrow));
      std::memcpy(&node->value.name[1], &wide, sizeof(wide));
      *at = node;
      at = &node->next;
    }
    return QPX_OK;
  }

  qpx_resbufW* GetArguments() override
  {
    // The arguments stand side by side with no list markers around them, so (f 1 "a") gives two
    // nodes, and a call without arguments a null list. CallExternal() fills m_arguments for the
    // time of the call.
    std::vector<Node> nodes;
    for (const Ptr& v : m_arguments)
      flatten(m_interp, v, nodes, 0);
    return toQpx(nodes);
  }

  int GetSym(const wchar_t* name, qpx_resbufW** value) override
  {
    if (!name || !*name || !value)
      return QPX_ERROR;
    try {
      std::vector<Node> nodes;
      // The name is brought to upper case first, so the caller may write it in any case. value is
      // set only after the conversion has succeeded.
      flatten(m_interp, m_interp.getSymbolValue(upper(name)), nodes, 0);
      *value = toQpx(nodes);
      return QPX_OK;
    } catch (const LispError&) {
      return QPX_ERROR;
    }
  }

  int Invoke(const qpx_resbufW* call, qpx_resbufW** result) override
  {
    // Cleared first, so that each early return below leaves the caller with a null list and
    // nothing stale to release.
    if (result)
      *result = nullptr;
    try {
      std::vector<Node> nodes = fromQpx(call);
      size_t pos = 0;
      // The call may come with or without list markers around it. When it opens with one, the last
      // node has to be the matching end; both are dropped, and the function's name is expected
      // next.
      if (!nodes.empty() && nodes[0].type == QPX_T_LIST_BEGIN) {
        if (nodes.back().type != QPX_T_LIST_END)
          return QPX_ERROR;
        nodes.pop_back();
        pos = 1;
      }
      if (pos >= nodes.size() || nodes[pos].type != QPX_T_STRING)
        return QPX_ERROR;
      const std::wstring name = upper(nodes[pos++].text);
      Ptr fn = m_interp.getSymbolValue(name);
      // A symbol may hold any value; only these three kinds can be applied, and a missing function
      // is reported as an error code without a message.
      if (!fn || (fn->kind != Kind::Lambda && fn->kind != Kind::Builtin && fn->kind != Kind::External))
        return QPX_ERROR;
      std::vector<Ptr> args;
      // Each turn reads one whole argument, nested lists included, and moves pos past it.
      while (pos < nodes.size())
        args.push_back(unflatten(m_interp, nodes, pos, 0));
      Ptr value = m_interp.apply(fn, args, name);
      if (result) {
        std::vector<Node> out;
        flatten(m_interp, value, out, 0);
        *result = toQpx(out);
      }
      return QPX_OK;
    } catch (const LispCancel&) {
      return QPX_CANCEL;
    } catch (const LispError& error) {
      // The function is applied directly and not through evalTopLevel(), which does its own
      // reporting, so the message is written here.
      Write(L"; error: " + error.message + L"\n");
      return QPX_ERROR;
    }
  }

  int LoadLisp(const wchar_t* path) override
  {
    if (!path || !*path)
      return QPX_ERROR;
    std::wstring text;
    try {
      // Read before the undo step is opened, so a missing or refused file leaves no trace in it.
      text = ReadSourceFile(path);
    } catch (const LispError& error) {
      Write(L"; error: " + error.message + L"\n");
      return QPX_ERROR;
    }
    // Has to be a named object: its destructor closes the undo step at each of the returns below,
    // also after a cancel or an error.
    Evaluation evaluation(m_kernel);
    try {
      m_interp.evalTopLevel(text);
    } catch (const LispCancel&) {
      return QPX_CANCEL;
    } catch (const LispError&) {
      // Reported by the evaluation.
      return QPX_ERROR;
    }
    // Only the name without its folder is kept, "/work/tools.lsp" as "tools.lsp", and a file
    // loaded again is listed once. Failed loads have returned before this point.
    const std::wstring name = QFileInfo(QString::fromWCharArray(path)).fileName().toStdWString();
    if (std::find(m_loaded.begin(), m_loaded.end(), name) == m_loaded.end())
      m_loaded.push_back(name);
    return QPX_OK;
  }

  int LoadApp(const wchar_t* path) override
  {
    if (!path || !*path || !m_kernel)
      return QPX_ERROR;
    // The map is keyed by the path exactly as given. A repeated load succeeds at once, without a
    // second handle or a second count.
    if (m_apps.count(path))
      return QPX_OK;
    void* handle = m_kernel->LoadLib(path);
    if (!handle)
      return QPX_ERROR;
    m_apps[path] = handle;
    // Tells the program that one more add-in is in; UnloadApp() and Uninitialize() have to take
    // back exactly what was added here.
    VyNoteDeveloperAddInsLoaded(1);
    return QPX_OK;
  }

  int UnloadApp(const wchar_t* path) override
  {
    // A null path is treated like an unknown one, because the map cannot be searched with it.
    auto found = path ? m_apps.find(path) : m_apps.end();
    if (found == m_apps.end())
      return QPX_ERROR;
    dlclose(found->second);
    odrxNoteModuleUnloaded();
    m_apps.erase(found);
    VyNoteDeveloperAddInsLoaded(-1);
    return QPX_OK;
  }

  int SetReturnResBuf(qpx_resbufW* value) override
  {
    int result = QPX_OK;
    try {
      // An empty or null list sets the result to nil. The value is kept in m_return until
      // CallExternal(), in which the add-in's function is running, picks it up.
      std::vector<Node> nodes = fromQpx(value);
      size_t pos = 0;
      m_return = nodes.empty() ? nullptr : unflatten(m_interp, nodes, pos, 0);
      // The list has to hold one value; nodes left over after it make the call fail.
      if (pos != nodes.size() && !nodes.empty())
        result = QPX_ERROR;
    } catch (const LispError&) {
      result = QPX_ERROR;
    }
    // By the kind of each node: an add-in's entity list holds its texts under group codes.
    VyQpxReleaseListW(value);
    return result;
  }

  qpx_resbufW* Loaded() override
  {
    // The names come out sorted and in upper case, the form in which the registering methods store
    // them.
    std::vector<Node> nodes;
    for (const auto& entry : m_externals) {
      Node n{QPX_T_STRING};
      n.text = entry.first;
      nodes.push_back(n);
    }
    return toQpx(nodes);
  }

  int SetSym(const wchar_t* name, const qpx_resbufW* value) override
  {
    if (!name || !*name)
      return QPX_ERROR;
    try {
      std::vector<Node> nodes = fromQpx(value);
      size_t pos = 0;
      Ptr v = nodes.empty() ? nullptr : unflatten(m_interp, nodes, pos, 0);
      // Surplus nodes are refused before the assignment, so a malformed list leaves the symbol's
      // old value alone. A null list sets the symbol to nil.
      if (pos != nodes.size() && !nodes.empty())
        return QPX_ERROR;
      m_interp.setSymbolValue(upper(name), v);
      return QPX_OK;
    } catch (const LispError&) {
      return QPX_ERROR;
    }
  }

  int Register(const wchar_t* name, const wchar_t* text) override { return RegisterWithParam(name, text, 0); }

  int RegisterWithParam(const wchar_t* name, const wchar_t* text, int param) override
  {
    if (!name || !*name)
      return QPX_ERROR;
    const std::wstring key = upper(name);
    // Makes the entry or reuses an existing one. A function set earlier by RegFunc() stays in it,
    // and CallExternal() prefers the function to the text.
    External& external = m_externals[key];
    external.text = text ? text : L"";
    external.param = param;
    m_interp.defineExternal(key);
    announceCommand(key);
    return QPX_OK;
  }

  int UnregFunc(const wchar_t* name) override
  {
    if (!name)
      return QPX_ERROR;
    const std::wstring key = upper(name);
    // erase() answers the number of entries removed; 0 means the name was not registered, and the
    // interpreter is then left alone.
    if (!m_externals.erase(key))
      return QPX_ERROR;
    m_interp.removeExternal(key);
    return QPX_OK;
  }

  int RegFunc(const wchar_t* name, int (*function)()) override
  {
    if (!name || !*name)
      return QPX_ERROR;
    const std::wstring key = upper(name);
    // Sets the function alone; a text registered under the same name stays but is no longer used
    // while a function is there.
    m_externals[key].function = function;
    m_interp.defineExternal(key);
    announceCommand(key);
    return QPX_OK;
  }

  int InvokeText(const wchar_t* text, qpx_resbufW** result) override
  {
    if (result)
      *result = nullptr;
    if (!text)
      return QPX_ERROR;
    // Opened before evaluation and closed on every way out, so that all changes the text makes are
    // undone together.
    Evaluation evaluation(m_kernel);
    try {
      Ptr value = m_interp.evalTopLevel(text);
      if (result) {
        // The conversion stays inside the try block: a value nested too deeply to hand out answers
        // as an ordinary error.
        std::vector<Node> nodes;
        flatten(m_interp, value, nodes, 0);
        *result = toQpx(nodes);
      }
      return kInvokeOk;
    } catch (const LispCancel&) {
      return kInvokeCancelled;
    } catch (const LispReadError&) {
      // Text that cannot be read as LISP has a code of its own, so a caller can tell it from an
      // expression that was read and failed.
      return kInvokeUnreadable;
    } catch (const LispError&) {
      return kInvokeError;
    }
  }

  int Initialize(CVyLISPKernel* kernel) override
  {
    m_kernel = kernel;
    return QPX_OK;
  }

  // The handles form a stack: the dialog opened last is the one the tile functions work on, see
  // currentDialog in graphicsOrDialog().
  void OnNewDialog(void* dialog) override { m_dialogs.push_back(dialog); }
  void OnStartDialog() override { ++m_dialogsStarted; }
  void OnTermDialog() override { m_dialogs.clear(); }

  // Without a caller that wants the value (a typed or scripted expression), its printed form
  // goes to the command line, as the command line shows every value it evaluates. An error the
  // user's *error* did not handle carries its message after the error head.
  int Execute(const CVyString& text, OdResBufPtr& result, bool resultWanted) override
  {
    Evaluation evaluation(m_kernel);
    try {
      Ptr value = m_interp.evalTopLevel(text.str());
      // Prints the value as LISP wrote it, before asAnswer() may turn integers into reals for the
      // prompt.
      if (!resultWanted)
        Write(print(value, true));
      std::vector<Node> nodes;
      // A list such as (4 4) thus reaches the prompt as one point node and not as a bracketed
      // list.
      flatten(m_interp, asAnswer(value), nodes, 0);
      result = toResBuf(nodes);
      return QPX_OK;
    } catch (const LispCancel&) {
      // On failure the head's type is the code itself, so that a caller who looks only at the list
      // still sees what happened.
      result = OdResBuf::newRb(QPX_CANCEL);
      return QPX_CANCEL;
    } catch (const LispError& error) {
      result = OdResBuf::newRb(QPX_ERROR);
      // When the user's *error* has dealt with the error, the head stands alone and the caller has
      // no message to show twice.
      if (!m_interp.lastErrorHandled()) {
        OdResBufPtr message = OdResBuf::newRb(OdResBuf::kRtString);
        message->setString(OdString(error.message.c_str()));
        result->setNext(message.get());
      }
      return QPX_ERROR;
    }
  }

  void RunStartup() override
  {
    Ptr startup = m_interp.getSymbolValue(L"S::STARTUP");
    // Nothing runs unless S::STARTUP is bound to a function written in LISP; a drawing without one
    // starts without any message.
    if (!startup || startup->kind != Kind::Lambda)
      return;
    try {
      m_interp.evalTopLevel(L"(S::STARTUP)");
    } catch (const LispError&) {
      // Reported on the command line; start-up goes on.
    }
  }

  void Uninitialize() override
  {
    for (auto& app : m_apps)
      dlclose(app.second);
    // One notice covers all the closed add-ins, and the count goes down by their number, by 3 for
    // three of them. With none loaded both calls are left out, so a second run, as from the
    // destructor, changes nothing.
    if (!m_apps.empty()) {
      odrxNoteModuleUnloaded();
      VyNoteDeveloperAddInsLoaded(-static_cast<int>(m_apps.size()));
    }
    m_apps.clear();
    // From here on the drawing functions raise "no function definition", and evaluations open no
    // undo step.
    m_kernel = nullptr;
  }

  void GetLoadedApplications(std::vector<CVyString>& names) override
  {
    names.clear();
    for (const std::wstring& name : m_loaded)
      names.emplace_back(name);
  }

  CVyString GetLispFunctionName() override
  {
    // While an add-in's function runs, its name is the answer; otherwise the interpreter says
    // which function it is in.
    return m_external.empty() ? CVyString(m_interp.currentFunction()) : CVyString(m_external);
  }

  ~CVyLISPImpl() override { Uninitialize(); }

private:
  // The characters of a line the command line is shown at most.
  static constexpr std::size_t kEchoLineShown = std::size_t(1) << 20;
  // Of the line being printed: what was shown of it, and whether its cut was said.
  std::size_t m_echoLine = 0;
  // Both are kept between calls of Write(), because one output line may arrive in several pieces.
  // They start afresh at a line feed.
  bool m_echoCut = false;
  // What an external name stands for: an add-in's function or a text to evaluate. A non-null
  // function takes precedence in CallExternal().
  struct External
  {
    std::wstring text;
    int param = 0;
    int (*function)() = nullptr;
  };

  // A function an add-in registers as "C:NAME" is the command NAME, as a defun of it is.
  void announceCommand(const std::wstring& key)
  {
    // "C:FOO" announces the command "FOO". The length test leaves out a bare "C:", which would
    // give an empty name. The key is already in upper case, so one comparison is enough.
    if (key.size() > 2 && key.compare(0, 2, L"C:") == 0)
      CommandDefined(key.substr(2));
  }

  // One evaluation, typed, scripted or loaded, is one undo step of the API object, the commands
  // it runs included.
  class Evaluation
  {
  public:
    // The API object is fetched once and kept, so the end goes to the same object as the
    // beginning, even if the kernel is dropped during the evaluation. Without a kernel or an API
    // object nothing is opened or closed.
    explicit Evaluation(CVyLISPKernel* kernel) : m_api(kernel ? kernel->GetVyAPI() : nullptr)
    {
      if (m_api)
        m_api->BeginLISP();
    }
    ~Evaluation()
    {
      if (m_api)
        m_api->EndLISP();
    }

  private:
    CVyAPI* m_api;
  };

  // The kernel's own document, else the active one.
  CVyDocument* document() const
  {
    // Asking the kernel first keeps a session with its own document while another one is active.
    // The answer may still be null when no document is open, and callers check for that.
    CVyDocument* own = m_kernel ? m_kernel->GetVyDocument() : nullptr;
    return own ? own : ACTIVE_DOCUMENT();
  }
  CVyDatabase* activeDrawing() const
  {
    CVyDocument* doc = document();
    return doc ? doc->GetVyDatabase() : nullptr;
  }

  // Host.
  // What LISP prints is text, not markup, on the command line. Of a very long line only its start
  // goes there, said cut once: the rest would be copied on its way for nobody to read, and a line
  // near the values' cap would take the process far past it.
  void Write(const std::wstring& text) override
  {
    CVySystemServices* hub = GetVySystemServices();
    if (!hub)
      return;
    // Collects the visible part of all lines and sends it in one call at the end. Without the
    // services hub the text is dropped.
    std::wstring shown;
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t feed = text.find(L'\n', pos);
      const std::size_t end = feed == std::wstring::npos ? text.size() : feed;
      // What may still be shown of the current line, counting earlier pieces. With 1048570
      // characters already out, 6 are left, so of 10 new ones 6 are shown and the note follows.
      const std::size_t room = m_echoLine < kEchoLineShown ? kEchoLineShown - m_echoLine : 0;
      const std::size_t take = std::min(end - pos, room);
      shown.append(text, pos, take);
      m_echoLine += take;
      // The flag keeps the note from being repeated when more pieces of the same line arrive.
      if (end - pos > take && !m_echoCut) {
        shown += L" ... (the rest of this line is too long to show)";
        m_echoCut = true;
      }
      if (feed == std::wstring::npos)
        break;
      // The line feed is passed on even after a cut, so the next line starts on its own and with
      // its full allowance.
      shown += L'\n';
      m_echoLine = 0;
      m_echoCut = false;
      pos = feed + 1;
    }
    // Escaping comes last: the limit counts characters as LISP printed them, and a cut cannot fall
    // inside an escape such as "&amp;".
    if (!shown.empty())
      hub->Write(CVyString(asShown(shown)));
  }

  int Command(const std::vector<Ptr>& args) override
  {
    CVySystemServices* hub = GetVySystemServices();
    if (!hub)
      throw LispError(L"command: no command processor");
    OdResBufPtr head;
    OdResBufPtr last;
    // Hangs a node behind the last one; the first node becomes the head, which is handed to the
    // hub.
    auto append = [&](const OdResBufPtr& rb) {
      if (!head)
        head = rb;
      else
        last->setNext(rb.get());
      last = rb;
    };
    // (command) without arguments sends a single cancel node, which ends what is running.
    if (args.empty())
      append(OdResBuf::newRb(OdResBuf::kRtCancel));
    for (const Ptr& v : args) {
      // A nil argument is passed over and sends nothing, not even an empty answer.
      if (!v)
        continue;
      OdResBufPtr rb;
      int count = 0;
      switch (v->kind) {
      case Kind::String:
        rb = OdResBuf::newRb(OdResBuf::kRtString);
        rb->setString(OdString(v->text.c_str()));
        break;
      case Kind::Int:
        rb = OdResBuf::newRb(OdResBuf::kRtInt32);
        rb->setInt32(v->intValue);
        break;
      case Kind::Real:
        rb = OdResBuf::newRb(OdResBuf::kRtDouble);
        rb->setDouble(v->realValue);
        break;
      case Kind::Cons: {
        // Unlike in flatten(), integers are welcome in a point, and the node is always
        // three-dimensional: (1 2) goes out as 1.0, 2.0, 0.0.
        std::vector<double> xyz;
        for (Ptr cell = v; cell && cell->kind == Kind::Cons; cell = cell->cdr) {
          if (!isNumber(cell->car) || ++count > 3)
            throw LispError(L"bad argument type: point: " + print(v, true) + L" in COMMAND");
          xyz.push_back(toDouble(cell->car));
        }
        if (count < 2)
          throw LispError(L"bad argument type: point: " + print(v, true) + L" in COMMAND");
        rb = OdResBuf::newRb(OdResBuf::kRt3dPoint);
        rb->setPoint3d(OdGePoint3d(xyz[0], xyz[1], count == 3 ? xyz[2] : 0.0));
        break;
      }
      case Kind::Ename:
      case Kind::Pickset: {
        // Through the document's API object, which knows its own selection sets by name.
        CVyAPI* api = m_kernel ? m_kernel->GetVyAPI() : nullptr;
        qpx_resbufW node;
        std::memset(&node, 0, sizeof(node));
        node.type = v->kind == Kind::Ename ? QPX_T_ENTITY_NAME : QPX_T_SELECTION_SET;
        // An entity is named by the second word alone and has 0 in the first; a selection set
        // fills both.
        node.value.name[0] = v->kind == Kind::Ename ? 0 : v->ename;
        node.value.name[1] = v->kind == Kind::Ename ? v->ename : v->setWord;
        OdResBufPtr given;
        // A missing API object, a failed conversion and an empty answer all end in the same error,
        // so no null node enters the chain.
        if (!api || api->GetResBufDDW(&node, given, 1) != QPX_OK || given.isNull())
          throw LispError(L"bad argument value: " + print(v, true) + L" in COMMAND");
        rb = given;
        break;
      }
      default:
        throw LispError(L"bad argument type: " + print(v, true) + L" in COMMAND");
      }
      append(rb);
    }
    CVySystemServices::CVyExpressionParserData data;
    data.ignoreMacroSymbols = true;
    data.lispResultWanted = false;
    // With a document of its own the session sends the input there; only without one does the hub
    // choose the target.
    CVyDocument* target = document();
    OdResBufPtr answer =
      target ? hub->SendStringToExecute(target, &data, head) : hub->SendStringToExecute(&data, head);
    // No answer list counts as success; otherwise the type of its head is the result.
    const int result = answer ? answer->restype() : QPX_OK;
    // (command) alone is the caller's own cancel of what runs: the expression goes on.
    if (args.empty() && result == OdResBuf::kRtCancel)
      return QPX_OK;
    return result;
  }

  Ptr GetVar(const std::wstring& name) override
  {
    // Through the document's API object where there is one: its conversions are the program's.
    if (CVyAPI* api = m_kernel ? m_kernel->GetVyAPI() : nullptr) {
      qpx_resbufW node;
      std::memset(&node, 0, sizeof(node));
      // A variable the API cannot give reads as nil and raises no error.
      if (api->qpx_getvarW(name.c_str(), &node) != QPX_OK)
        return nullptr;
      switch (node.type) {
      case QPX_T_REAL:
        return makeReal(node.value.real);
      case QPX_T_SHORT:
        return makeInt(node.value.shortValue);
      case QPX_T_LONG:
        return makeInt(node.value.longValue);
      case QPX_T_POINT:
        return listOf({makeReal(node.value.point[0]), makeReal(node.value.point[1])});
      case QPX_T_POINT3D:
        return listOf({makeReal(node.value.point[0]), makeReal(node.value.point[1]), makeReal(node.value.point[2])});
      case QPX_T_STRING: {
        // The text is copied before the API's string goes back. It is returned through the API's
        // own qpx_free(), since the API handed it out.
        const std::wstring text = node.value.string ? node.value.string : L"";
        api->qpx_free(node.value.string);
        return makeString(text);
      }
      default:
        return nullptr;
      }
    }
    // Without an API object the variable is read from the drawing directly. No drawing, or a name
    // the drawing refuses, gives nil as well.
    CVyDatabase* db = activeDrawing();
    if (!db)
      return nullptr;
    try {
      return fromVariable(db->getSysVar(OdString(name.c_str())));
    } catch (const OdError&) {
      return nullptr;
    }
  }

  Ptr SetVar(const std::wstring& name, const Ptr& value) override
  {
    if (CVyAPI* api = m_kernel ? m_kernel->GetVyAPI() : nullptr) {
      qpx_resbufW node;
      // variableNode() may leave an allocated string in the node, which this method then owns.
      if (!variableNode(value, node))
        throw LispError(L"variable setting rejected: \"" + name + L"\" " + print(value, true));
      const int result = api->qpx_setvarW(name.c_str(), &node);
      // Released before the result is examined, so the error path below does not lose the string.
      if (node.type == QPX_T_STRING)
        odrxFree(node.value.string);
      if (result != QPX_OK)
        throw LispError(L"variable setting rejected: \"" + name + L"\" " + print(value, true));
      return value;
    }
    CVyDatabase* db = activeDrawing();
    if (!db)
      throw LispError(L"variable setting rejected: \"" + name + L"\": no drawing");
    // Stands outside the try block because its own failure is already a LispError with the full
    // message.
    OdResBufPtr rb = toVariable(value, name);
    try {
      db->setSysVar(OdString(name.c_str()), rb.get());
    } catch (const OdError& error) {
      throw LispError(L"variable setting rejected: \"" + name + L"\" " + print(value, true) + L": " +
                      std::wstring(error.description().c_str()));
    }
    return value;
  }

  void CommandDefined(const std::wstring& name) override
  {
    if (m_kernel)
      m_kernel->VYCCO_RegisterCmd(name.c_str(), 0);
  }

  // LISP files are code: they load only from trusted places.
  std::wstring ReadSourceFile(const std::wstring& path) override
  {
    QString file = QString::fromStdWString(path);
    // The name is tried as given first; "tools" turns into "tools.lsp" only if there is no file
    // "tools" but there is one with the ending.
    if (!QFileInfo(file).isFile() && QFileInfo(file + ".lsp").isFile())
      file += ".lsp";
    if (!QFileInfo(file).isFile()) {
      // Only a name not found directly is looked up through the hub, so a file at the given place
      // wins over one the hub would find.
      if (CVySystemServices* hub = GetVySystemServices()) {
        const QString found = hub->FindFile(CVyString(file)).toQString();
        if (!found.isEmpty())
          file = found;
      }
    }
    if (!QFileInfo(file).isFile())
      throw LispError(L"LOAD failed: \"" + path + L"\": no such file");
    // The name is resolved once; that file is judged and that file is read.
    QString resolved;
    // An empty text lets the file pass. Without a security object there is nobody to judge it, so
    // the fixed refusal stands and the file is not loaded.
    const QString refusal =
      GetVySecurity() ? VyCodeFileRefusal(file, &resolved) : QStringLiteral("it is not in a trusted folder");
    // resolved may still be empty here, in which case the message shows the path as the caller
    // wrote it.
    if (!refusal.isEmpty())
      throw LispError(L"LOAD failed: \"" + (resolved.isEmpty() ? path : resolved.toStdWString()) + L"\": " +
                      refusal.toStdWString());
    QFile in(resolved);
    if (!in.open(QIODevice::ReadOnly))
      throw LispError(L"LOAD failed: \"" + resolved.toStdWString() + L"\": " +
                      in.errorString().toStdWString());
    const QByteArray bytes = in.readAll();
    // readAll() returns what it got even when the reading broke off. Without this test the first
    // half of a program could be evaluated.
    if (in.error() != QFileDevice::NoError)
      throw LispError(L"LOAD failed: \"" + resolved.toStdWString() + L"\": " +
                      in.errorString().toStdWString());
    return QString::fromUtf8(bytes).toStdWString();
  }

  // Escape in the window, or a signal that ends a batch run, stops a running evaluation.
  void Poll() override
  {
    // The interpreter calls this while it works. The exception unwinds the evaluation, and the
    // public methods that catch LispCancel turn it into their cancelled answer.
    if (VyBreakRequest::Take())
      throw LispCancel(L"Function cancelled");
  }

  // The drawing's functions through the document's API object.
  Ptr Drawing(const std::wstring& name, const std::vector<Ptr>& args) override
  {
    // A long chain of name tests in which each branch checks its arguments, calls the API and
    // converts the answer. Wrong arguments raise a LispError; in most branches a call the API
    // refuses gives nil.
    CVyAPI* api = m_kernel ? m_kernel->GetVyAPI() : nullptr;
    if (!api)
      throw LispError(L"no function definition: " + name);
    // Both bounds are inclusive. It has to run before a branch touches args, because ename() and
    // text() index the vector without a check of their own.
    auto count = [&](size_t least, size_t most) {
      if (args.size() < least)
        throw LispError(L"too few arguments: " + name);
      if (args.size() > most)
        throw LispError(L"too many arguments: " + name);
    };
    auto ename = [&](size_t i) {
      if (!args[i] || args[i]->kind != Kind::Ename)
        throw LispError(L"bad argument type: lentityp " + print(args[i], true) + L" in " + name);
      return args[i]->ename;
    };
    auto text = [&](size_t i) -> const std::wstring& {
      if (!args[i] || args[i]->kind != Kind::String)
        throw LispError(L"bad argument type: stringp " + print(args[i], true) + L" in " + name);
      return args[i]->text;
    };
    // Takes over a list the API made: converts it, releases it, and answers nil for a null list.
    auto owned = [&](qpx_resbufW* list) {
      Ptr value = list ? fromEntityList(list) : nullptr;
      VyQpxReleaseListW(list);
      return value;
    };
    // These helpers return whether the name was theirs and leave the value in the last argument.
    // The two are separate because a function that was handled may well answer nil.
    if (Ptr answer; callFileFunction(m_interp, *api, name, args, answer))
      return answer;
    // Starts as zeros, and the branches test its second word besides the result code, so a success
    // without an entity still reads as nil.
    qpx_name out = {0, 0};
    if (Ptr value; graphicsOrDialog(api, name, args, value))
      return value;
    if (Ptr value; screenOrRedraw(api, name, args, value))
      return value;
    if (name == L"ENTLAST") {
      count(0, 0);
      return api->qpx_entlast(out) == QPX_OK && out[1] ? makeEname(out[1]) : nullptr;
    }
    if (name == L"ENTNEXT") {
      count(0, 1);
      // Without an argument the search starts from an all-zero name.
      const qpx_name from = {0, args.empty() ? 0 : ename(0)};
      return api->qpx_entnext(from, out) == QPX_OK && out[1] ? makeEname(out[1]) : nullptr;
    }
    if (name == L"ENTGET") {
      count(1, 2);
      const qpx_name entity = {0, ename(0)};
      if (args.size() < 2)
        return owned(api->qpx_entgetW(entity, false));
      // The named applications' extended data comes with the list; nil names none.
      qpx_resbufW* applications = nullptr;
      qpx_resbufW** link = &applications;
      for (Ptr cell = args[1]; cell; cell = cell->cdr) {
        if (cell->kind != Kind::Cons || !cell->car || cell->car->kind != Kind::String) {
          // The names gathered so far are released before the error is raised; nothing else holds
          // them yet.
          VyQpxReleaseListW(applications);
          throw LispError(L"bad argument type: listp " + print(args[1], true) + L" in " + name);
        }
        auto* rb = static_cast<qpx_resbufW*>(odrxAlloc(sizeof(qpx_resbufW)));
        if (!rb) {
          VyQpxReleaseListW(applications);
          throw std::bad_alloc();
        }
        std::memset(rb, 0, sizeof(*rb));
        rb->type = QPX_T_STRING;
        rb->value.string = copyText(cell->car->text);
        *link = rb;
        link = &rb->next;
      }
      // An empty list of applications is treated as if the argument were missing, so the plain
      // call is made.
      Ptr value = applications ? owned(api->qpx_entgetxW(entity, applications, false))
                               : owned(api->qpx_entgetW(entity, false));
      VyQpxReleaseListW(applications);
      return value;
    }
    if (name == L"ENTUPD") {
      count(1, 1);
      const qpx_name entity = {0, ename(0)};
      return api->qpx_entupd(entity) == QPX_OK ? args[0] : nullptr;
    }
    if (name == L"HANDENT") {
      count(1, 1);
      return api->qpx_handentW(text(0).c_str(), out) == QPX_OK && out[1] ? makeEname(out[1]) : nullptr;
    }
    if (name == L"ENTDEL") {
      count(1, 1);
      const qpx_name entity = {0, ename(0)};
      return api->qpx_entdel(entity) == QPX_OK ? args[0] : nullptr;
    }
    if (name == L"ENTMOD") {
      count(1, 1);
      qpx_resbufW* list = toEntityList(args[0], name);
      // toEntityList() raises its own error for a malformed list, so only a well-formed one comes
      // this far. The list is released before the result is tested, whichever way that goes.
      const int result = api->qpx_entmodW(list);
      VyQpxReleaseListW(list);
      return result == QPX_OK ? args[0] : nullptr;
    }
    if (name == L"ENTMAKE" || name == L"ENTMAKEX") {
      count(0, 1);
      if (args.empty() || !args[0]) {
        // No list: the open sequence is abandoned, as any list that fails.
        api->qpx_entmakeW(nullptr);
        return nullptr;
      }
      qpx_resbufW* list = toEntityList(args[0], name);
      // ENTMAKE and ENTMAKEX make the entity with the same call and differ only in what they
      // answer: the list that was given, or the name of the new entity.
      const int result = api->qpx_entmakexW(list, out);
      VyQpxReleaseListW(list);
      if (result == QPX_KEYWORD) {
        // The end of an anonymous block gives the name the drawing completed.
        wchar_t block[512] = {0};
        if (api->qpx_getinputW(block, 512) != QPX_OK)
          return nullptr;
        return makeString(block);
      }
      if (result != QPX_OK)
        return nullptr;
      if (name == L"ENTMAKEX")
        return out[1] ? makeEname(out[1]) : nullptr;
      return args[0];
    }
    if (name == L"ENTSEL" || name == L"NENTSEL" || name == L"NENTSELP") {
      count(0, 2);
      std::wstring prompt;
      // Where the argument after the prompt stands: 1 when a prompt was given, 0 when not.
      size_t next = 0;
      if (!args.empty() && args[0] && args[0]->kind == Kind::String) {
        prompt = args[0]->text;
        next = 1;
      } else if (!args.empty() && args[0] && name != L"NENTSELP") {
        // Called for its error alone: the first argument is known not to be a string, so this
        // throws.
        text(0);
      }
      qpx_point at = {0, 0, 0};
      int pickFlag = 0;
      if (name == L"NENTSELP" && next < args.size() && args[next]) {
        readPoint(args[next], at, name);
        // With a point given, NENTSELP takes it as the pick, and the flag tells the API so.
        pickFlag = 1;
      } else if (next < args.size() && args[next]) {
        throw LispError(L"too many arguments: " + name);
      }
      auto point = [&](const double* p) { return listOf({makeReal(p[0]), makeReal(p[1]), makeReal(p[2])}); };
      if (name == L"ENTSEL") {
        const int result = api->qpx_entselW(prompt.c_str(), out, at);
        if (result == QPX_CANCEL)
          throw LispCancel(L"Function cancelled");
        if (result != QPX_OK || !out[1])
          return nullptr;
        // The answer pairs the entity with the point it was picked at: (name (x y z)).
        return listOf({makeEname(out[1]), point(at)});
      }
      double matrix[4][4];
      qpx_resbufW* containers = nullptr;
      const int result = api->qpx_nentselpW(prompt.c_str(), out, at, pickFlag, matrix, &containers);
      if (result == QPX_CANCEL) {
        VyQpxReleaseListW(containers);
        throw LispCancel(L"Function cancelled");
      }
      // An empty pick is no error. The containers list is released on this way out too, as it may
      // have been filled.
      if (result != QPX_OK || !out[1]) {
        VyQpxReleaseListW(containers);
        return nullptr;
      }
      std::vector<Ptr> references;
      // One name for each nested container, in the order of the API's list. They are copied out
      // before the list is released.
      for (const qpx_resbufW* rb = containers; rb; rb = rb->next)
        references.push_back(makeEname(rb->value.name[1]));
      VyQpxReleaseListW(containers);
      std::vector<Ptr> items = {makeEname(out[1]), point(at)};
      if (name == L"NENTSELP") {
        std::vector<Ptr> rows;
        // NENTSELP answers the matrix whole, as four rows of four numbers, and the container list
        // even when it is empty.
        for (int r = 0; r < 4; ++r)
          rows.push_back(listOf({makeReal(matrix[r][0]), makeReal(matrix[r][1]), makeReal(matrix[r][2]),
                                 makeReal(matrix[r][3])}));
        items.push_back(listOf(rows));
        items.push_back(listOf(references));
      } else if (!references.empty()) {
        // The nested form: the model-to-world matrix as four points (its columns).
        std::vector<Ptr> columns;
        // The bottom row is left out: a matrix that shifts by (5 0 0) has the shift in its last
        // column, so the fourth point reads (5.0 0.0 0.0).
        for (int c = 0; c < 4; ++c)
          columns.push_back(listOf({makeReal(matrix[0][c]), makeReal(matrix[1][c]), makeReal(matrix[2][c])}));
        items.push_back(listOf(columns));
        items.push_back(listOf(references));
      }
      return listOf(items);
    }
    if (name == L"SSADD" || name == L"SSLENGTH" || name == L"SSNAME" || name == L"SSDEL" || name == L"SSMEMB") {
      // Checks the index itself, unlike ename() and text(). The two words come back in an array
      // object because qpx_name is a plain C array, which a function cannot return.
      auto set = [&](size_t i) {
        if (i >= args.size() || !args[i] || args[i]->kind != Kind::Pickset)
          throw LispError(L"bad argument type: lselsetp " + print(i < args.size() ? args[i] : nullptr, true) +
                          L" in " + name);
        return std::array<std::uint64_t, 2>{args[i]->ename, args[i]->setWord};
      };
      if (name == L"SSADD") {
        count(0, 2);
        qpx_name result = {0, 0};
        const qpx_name entity = {0, args.empty() ? 0 : ename(0)};
        // The arguments left out go to the API as null: no entity, no set, or neither. The name in
        // result becomes the answer, whether the set was given or not.
        int answer;
        if (args.size() > 1) {
          const auto words = set(1);
          const qpx_name named = {words[0], words[1]};
          answer = api->qpx_ssadd(entity, named, result, 0);
        } else {
          answer = api->qpx_ssadd(args.empty() ? nullptr : entity, nullptr, result, 0);
        }
        return answer == QPX_OK ? makePickset(result[0], result[1]) : nullptr;
      }
      if (name == L"SSLENGTH") {
        count(1, 1);
        const auto words = set(0);
        const qpx_name named = {words[0], words[1]};
        int length = 0;
        return api->qpx_sslength(named, &length) == QPX_OK ? makeInt(length) : nullptr;
      }
      if (name == L"SSNAME") {
        count(2, 2);
        const auto words = set(0);
        const qpx_name named = {words[0], words[1]};
        if (!args[1] || args[1]->kind != Kind::Int)
          throw LispError(L"bad argument type: fixnump " + print(args[1], true) + L" in " + name);
        return api->qpx_ssname(named, args[1]->intValue, out) == QPX_OK && out[1] ? makeEname(out[1]) : nullptr;
      }
      // SSDEL and SSMEMB share the argument order, entity then set, but answer differently: SSDEL
      // gives back the set, SSMEMB the entity.
      count(2, 2);
      const qpx_name entity = {0, ename(0)};
      const auto words = set(1);
      const qpx_name named = {words[0], words[1]};
      if (name == L"SSDEL")
        return api->qpx_ssdel(entity, named) == QPX_OK ? args[1] : nullptr;
      return api->qpx_ssmemb(entity, named) == QPX_OK ? args[0] : nullptr;
    }
    if (name == L"SSSETFIRST") {
      // (sssetfirst gripset [pickset]): the pick set becomes what is selected before a command;
      // nil clears it. Grips are not shown apart from the selection: the grip set is selected
      // only when no pick set is given.
      count(1, 2);
      // Copies the two words of a set into the caller's storage and returns a pointer to it, or
      // null for nil or a missing argument. The storage has to outlive the API call, which is why
      // grips and picks are declared outside.
      auto named = [&](size_t i, qpx_name words) -> const std::uint64_t* {
        if (i >= args.size() || !args[i])
          return nullptr;
        if (args[i]->kind != Kind::Pickset)
          throw LispError(L"bad argument type: lselsetp " + print(args[i], true) + L" in " + name);
        words[0] = args[i]->ename;
        words[1] = args[i]->setWord;
        return words;
      };
      qpx_name grips = {0, 0};
      qpx_name picks = {0, 0};
      const std::uint64_t* gripName = named(0, grips);
      // With one argument that set serves as the pick set as well: the index falls back to 0.
      const std::uint64_t* pickName = named(args.size() > 1 ? 1 : 0, picks);
      if (api->qpx_sssetfirst(pickName, gripName) != QPX_OK)
        return nullptr;
      return listOf({args[0], args.size() > 1 ? args[1] : nullptr});
    }
    if (name == L"SSGETFIRST") {
      // (ssgetfirst): (gripset pickset), each nil when empty.
      count(0, 0);
      qpx_resbufW* grips = nullptr;
      qpx_resbufW* picks = nullptr;
      const int result = api->qpx_ssgetfirstW(&grips, &picks);
      Ptr pickset;
      // The words are copied into a LISP value before both lists are released. The first item of
      // the answer is always nil, in line with the note at SSSETFIRST.
      if (result == QPX_OK && picks && picks->type == QPX_T_SELECTION_SET &&
          (picks->value.name[0] || picks->value.name[1]))
        pickset = makePickset(picks->value.name[0], picks->value.name[1]);
      api->qpx_relrbW(grips);
      api->qpx_relrbW(picks);
      return listOf({nullptr, pickset});
    }
    if (name == L"INITGET" || name == L"GETPOINT" || name == L"GETDIST" || name == L"GETINT" || name == L"GETREAL" ||
        name == L"GETKWORD" || name == L"GETSTRING") {
      count(0, 2);
      auto pointOf = [&](const Ptr& value, double* p) { readPoint(value, p, name); };
      // The optional leading argument (bits, base point or blanks flag), then the text.
      Ptr lead;
      std::wstring prompt;
      bool hasLead = false;
      // (getpoint '(0 0) "To: ") gives the lead (0 0) and the prompt "To: ", while (getpoint "To:
      // ") has no lead. hasLead tells a lead of nil from none at all.
      for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] && args[i]->kind == Kind::String)
          prompt = args[i]->text;
        else if (i == 0) {
          lead = args[i];
          hasLead = true;
        } else
          throw LispError(L"bad argument type: stringp " + print(args[i], true) + L" in " + name);
      }
      // For every result other than success: a cancel raises LispCancel, a keyword is fetched from
      // the API as the word typed, and the rest, such as an empty answer, is nil.
      auto keywordOrNil = [&](int result) -> Ptr {
        if (result == QPX_CANCEL)
          throw LispCancel(L"Function cancelled");
        if (result == QPX_KEYWORD) {
          wchar_t typed[512] = {0};
          return api->qpx_getinputW(typed, 512) == QPX_OK ? makeString(typed) : nullptr;
        }
        return nullptr;
      };
      if (name == L"INITGET") {
        int bits = 0;
        if (hasLead && lead) {
          if (lead->kind != Kind::Int)
            throw LispError(L"bad argument type: fixnump " + print(lead, true) + L" in " + name);
          bits = lead->intValue;
        }
        // For INITGET the string argument is no prompt: it is the list of keywords the next
        // question accepts.
        api->qpx_initgetW(bits, prompt.c_str());
        return nullptr;
      }
      if (name == L"GETPOINT" || name == L"GETDIST") {
        double base[3] = {0, 0, 0};
        // A base point of nil counts as none, and the API then gets a null pointer.
        const bool withBase = hasLead && lead;
        if (withBase)
          pointOf(lead, base);
        if (name == L"GETPOINT") {
          qpx_point at = {0, 0, 0};
          const int result = api->qpx_getpointW(withBase ? base : nullptr, prompt.c_str(), at);
          if (result == QPX_OK)
            return listOf({makeReal(at[0]), makeReal(at[1]), makeReal(at[2])});
          return keywordOrNil(result);
        }
        double distance = 0.0;
        const int result = api->qpx_getdistW(withBase ? base : nullptr, prompt.c_str(), &distance);
        return result == QPX_OK ? makeReal(distance) : keywordOrNil(result);
      }
      // The functions left by now take just a prompt, except GETSTRING with its flag. Even a
      // leading nil is refused for them.
      if (hasLead && name != L"GETSTRING")
        throw LispError(L"bad argument type: stringp " + print(lead, true) + L" in " + name);
      if (name == L"GETINT") {
        int value = 0;
        const int result = api->qpx_getintW(prompt.c_str(), &value);
        return result == QPX_OK ? makeInt(value) : keywordOrNil(result);
      }
      if (name == L"GETREAL") {
        double value = 0.0;
        const int result = api->qpx_getrealW(prompt.c_str(), &value);
        return result == QPX_OK ? makeReal(value) : keywordOrNil(result);
      }
      // From here on text is the buffer and hides the lambda of that name. It starts as zeros, so
      // it reads as an empty string if the API writes nothing.
      std::vector<wchar_t> text(4096, 0);
      if (name == L"GETKWORD") {
        const int result = api->qpx_getkwordW(prompt.c_str(), text.data(), static_cast<int>(text.size()));
        if (result == QPX_CANCEL)
          throw LispCancel(L"Function cancelled");
        return result == QPX_OK ? makeString(text.data()) : nullptr;
      }
      const int result =
        api->qpx_getstringW(hasLead && lead ? 1 : 0, prompt.c_str(), text.data(), static_cast<int>(text.size()));
      if (result == QPX_CANCEL)
        throw LispCancel(L"Function cancelled");
      // An empty entry answers "" and not nil, unlike in the other input functions.
      return result == QPX_OK || result == QPX_NONE ? makeString(text.data()) : nullptr;
    }
    if (name == L"TEXTBOX") {
      count(1, 1);
      qpx_resbufW* list = toEntityList(args[0], name);
      qpx_point low = {0, 0, 0}, high = {0, 0, 0};
      const int result = api->qpx_textboxW(list, low, high);
      VyQpxReleaseListW(list);
      if (result != QPX_OK)
        return nullptr;
      // The answer is a list of two points, the lower and the upper corner of the box.
      return listOf({listOf({makeReal(low[0]), makeReal(low[1]), makeReal(low[2])}),
                     listOf({makeReal(high[0]), makeReal(high[1]), makeReal(high[2])})});
    }
    if (name == L"SSGET") {
      count(0, 4);
      // A copy that is taken apart from both ends: the mode goes from the front, the filter from
      // the back, and what remains are the points. In (ssget "W" '(0 0) '(5 5) '((0 . "LINE")))
      // two points are left.
      std::vector<Ptr> rest(args.begin(), args.end());
      std::wstring mode;
      if (!rest.empty() && rest[0] && rest[0]->kind == Kind::String) {
        mode = rest[0]->text;
        rest.erase(rest.begin());
      }
      // A trailing list of (code . value) pairs is the filter; a list of points (each of two or
      // three numbers) is one only where the mode takes no points.
      auto pointLike = [&](const Ptr& item) {
        // Counts the leading numbers of an item: (1 2) is like a point, (0 . "LINE") has one
        // number only and is not.
        int numbers = 0;
        for (Ptr cell = item; cell && cell->kind == Kind::Cons; cell = cell->cdr, ++numbers)
          if (!isNumber(cell->car))
            return false;
        return numbers == 2 || numbers == 3;
      };
      std::wstring upperMode = mode;
      for (wchar_t& c : upperMode)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
      // Without a mode, or with one that holds one of these letters, a list of points is possible.
      // Modes are compared in upper case, but the API gets the text as it was typed.
      const bool takesPoints = upperMode.empty() || upperMode.find_first_of(L"WCBFP") != std::wstring::npos;
      auto isFilter = [&](const Ptr& value) {
        if (!value || value->kind != Kind::Cons)
          return false;
        // Each item has to be a cons that begins with an integer. '((1 2) (3 4)) passes that test
        // and could be either, so it counts as points with mode "F" and as a filter with mode "X".
        bool allPoints = true;
        for (Ptr cell = value; cell; cell = cell->cdr) {
          if (cell->kind != Kind::Cons || !cell->car || cell->car->kind != Kind::Cons || !cell->car->car ||
              cell->car->car->kind != Kind::Int)
            return false;
          allPoints = allPoints && pointLike(cell->car);
        }
        return !(allPoints && takesPoints);
      };
      qpx_resbufW* filter = nullptr;
      if (!rest.empty() && isFilter(rest.back())) {
        filter = toEntityList(rest.back(), name);
        rest.pop_back();
      }
      // Answers false and does not throw, so that the caller can release its lists before it
      // raises the error.
      auto toPoint = [&](const Ptr& value, double* p) {
        std::vector<double> coords;
        for (Ptr cell = value; cell && cell->kind == Kind::Cons; cell = cell->cdr) {
          if (!isNumber(cell->car))
            return false;
          coords.push_back(toDouble(cell->car));
        }
        if (coords.size() < 2 || coords.size() > 3)
          return false;
        p[0] = coords[0];
        p[1] = coords[1];
        p[2] = coords.size() > 2 ? coords[2] : 0.0;
        return true;
      };
      double first[3] = {0, 0, 0}, second[3] = {0, 0, 0};
      const void* firstArgument = nullptr;
      const void* secondArgument = nullptr;
      qpx_resbufW* points = nullptr;
      // Both lists belong to this branch until the end; each error path below calls this before it
      // throws.
      auto release = [&] {
        VyQpxReleaseListW(filter);
        VyQpxReleaseListW(points);
      };
      if (!rest.empty() && rest[0]) {
        // A single point is tried first. For '((0 0) (5 0) (5 5)) this fails at the first item,
        // which is no number, and the list of points is built instead.
        if (toPoint(rest[0], first)) {
          firstArgument = first;
        } else if (rest[0]->kind == Kind::Cons) {
          // A list of points for the polygon and fence modes.
          qpx_resbufW** link = &points;
          for (Ptr cell = rest[0]; cell && cell->kind == Kind::Cons; cell = cell->cdr) {
            double p[3];
            if (!toPoint(cell->car, p)) {
              release();
              throw LispError(L"bad point argument: " + print(cell->car, true) + L" in " + name);
            }
            auto* rb = static_cast<qpx_resbufW*>(odrxAlloc(sizeof(qpx_resbufW)));
            if (!rb) {
              release();
              throw std::bad_alloc();
            }
            std::memset(rb, 0, sizeof(*rb));
            rb->type = QPX_T_POINT3D;
            std::copy(p, p + 3, rb->value.point);
            *link = rb;
            link = &rb->next;
          }
          // The same API argument carries either three doubles or a list of nodes; which of them
          // is meant follows from the mode.
          firstArgument = points;
        } else {
          release();
          throw LispError(L"bad argument type: " + print(rest[0], true) + L" in " + name);
        }
      }
      if (rest.size() > 1 && rest[1]) {
        if (!toPoint(rest[1], second)) {
          release();
          throw LispError(L"bad point argument: " + print(rest[1], true) + L" in " + name);
        }
        secondArgument = second;
      }
      qpx_name made = {0, 0};
      const int result = api->qpx_ssgetW(mode.c_str(), firstArgument, secondArgument, filter, made);
      // Released right after the call, so neither the cancel nor a failure has to care for the
      // lists.
      release();
      if (result == QPX_CANCEL)
        throw LispCancel(L"Function cancelled");
      return result == QPX_OK ? makePickset(made[0], made[1]) : nullptr;
    }
    if (name == L"TBLSEARCH") {
      count(2, 3);
      const bool setNext = args.size() > 2 && args[2];
      return owned(api->qpx_tblsearchW(text(0).c_str(), text(1).c_str(), setNext ? 1 : 0));
    }
    if (name == L"TBLNEXT") {
      count(1, 2);
      const bool rewind = args.size() > 1 && args[1];
      return owned(api->qpx_tblnextW(text(0).c_str(), rewind ? 1 : 0));
    }
    if (name == L"TBLOBJNAME") {
      count(2, 2);
      return api->qpx_tblobjnameW(text(0).c_str(), text(1).c_str(), out) == QPX_OK && out[1] ? makeEname(out[1])
                                                                                             : nullptr;
    }
    if (name == L"NAMEDOBJDICT") {
      count(0, 0);
      return api->qpx_namedobjdict(out) == QPX_OK && out[1] ? makeEname(out[1]) : nullptr;
    }
    if (name == L"DICTSEARCH") {
      count(2, 3);
      const qpx_name dict = {0, ename(0)};
      const bool setNext = args.size() > 2 && args[2];
      return owned(api->qpx_dictionary_searchW(dict, text(1).c_str(), setNext ? 1 : 0));
    }
    if (name == L"DICTNEXT") {
      count(1, 2);
      const qpx_name dict = {0, ename(0)};
      const bool rewind = args.size() > 1 && args[1];
      return owned(api->qpx_dictionary_nextW(dict, rewind ? 1 : 0));
    }
    if (name == L"DICTADD") {
      count(3, 3);
      const qpx_name dict = {0, ename(0)};
      const qpx_name object = {0, ename(2)};
      // A success gives back the object's name as it was passed in.
      return api->qpx_dictionary_addW(dict, text(1).c_str(), object) == QPX_OK ? args[2] : nullptr;
    }
    if (name == L"DICTREMOVE") {
      count(2, 2);
      const qpx_name dict = {0, ename(0)};
      return api->qpx_dictionary_deleteW(dict, text(1).c_str(), out) == QPX_OK && out[1] ? makeEname(out[1])
                                                                                          : nullptr;
    }
    if (name == L"DICTRENAME") {
      count(3, 3);
      const qpx_name dict = {0, ename(0)};
      return api->qpx_dictionary_renameW(dict, text(1).c_str(), text(2).c_str()) == QPX_OK ? args[2] : nullptr;
    }
    if (name == L"SNVALID") {
      count(1, 2);
      int rule = 0;
      if (args.size() > 1) {
        if (!args[1] || args[1]->kind != Kind::Int)
          throw LispError(L"bad argument type: fixnump " + print(args[1], true) + L" in " + name);
        rule = args[1]->intValue;
      }
      return api->qpx_snvalidW(text(0).c_str(), rule) == QPX_OK ? m_interp.T() : nullptr;
    }
    if (name == L"REGAPP") {
      count(1, 1);
      const std::wstring application = text(0);
      return api->qpx_regappW(application.c_str()) == QPX_OK ? makeString(application) : nullptr;
    }
    // Corners, angles, alerts, files, menu commands and units.
    if (name == L"GETCORNER" || name == L"GETANGLE" || name == L"GETORIENT") {
      // GETCORNER needs its base point, the other two can do without any argument.
      count(name == L"GETCORNER" ? 1 : 0, 2);
      double base[3] = {0, 0, 0};
      bool withBase = false;
      std::wstring prompt;
      for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] && args[i]->kind == Kind::String) {
          prompt = args[i]->text;
          continue;
        }
        // Only the leading argument may be the base point; nil is none.
        if (i > 0)
          throw LispError(L"bad argument type: point " + print(args[i], true) + L" in " + name);
        if (args[i]) {
          readPoint(args[i], base, name);
          withBase = true;
        }
      }
      if (name == L"GETCORNER" && !withBase)
        throw LispError(L"bad argument type: point nil in " + name);
      // Both branches build answer before the result is looked at; it is returned only when the
      // result is a success.
      int result = QPX_ERROR;
      Ptr answer;
      if (name == L"GETCORNER") {
        qpx_point at = {0, 0, 0};
        result = api->qpx_getcornerW(base, prompt.c_str(), at);
        answer = listOf({makeReal(at[0]), makeReal(at[1]), makeReal(at[2])});
      } else {
        double angle = 0.0;
        result = name == L"GETANGLE" ? api->qpx_getangleW(withBase ? base : nullptr, prompt.c_str(), &angle)
                                     : api->qpx_getorientW(withBase ? base : nullptr, prompt.c_str(), &angle);
        answer = makeReal(angle);
      }
      if (result == QPX_OK)
        return answer;
      if (result == QPX_CANCEL)
        throw LispCancel(L"Function cancelled");
      if (result == QPX_KEYWORD) {
        wchar_t typed[512] = {0};
        return api->qpx_getinputW(typed, 512) == QPX_OK ? makeString(typed) : nullptr;
      }
      return nullptr;
    }
    if (name == L"ALERT") {
      count(1, 1);
      api->qpx_alertW(text(0).c_str());
      return nullptr;
    }
    if (name == L"FINDFILE") {
      count(1, 1);
      wchar_t path[260] = {0};
      return api->qpx_findfileW(text(0).c_str(), path) == QPX_OK ? makeString(path) : nullptr;
    }
    if (name == L"GETFILED") {
      count(4, 4);
      if (!args[3] || args[3]->kind != Kind::Int)
        throw LispError(L"bad argument type: fixnump " + print(args[3], true) + L" in " + name);
      qpx_resbufW chosen;
      std::memset(&chosen, 0, sizeof(chosen));
      const int result = api->qpx_getfiledW(text(0).c_str(), text(1).c_str(), text(2).c_str(), args[3]->intValue, &chosen);
      if (result == QPX_CANCEL) {
        // A dialog closed without a choice answers nil, as the dialog's Cancel does.
        return nullptr;
      }
      if (result != QPX_OK || chosen.type != QPX_T_STRING || !chosen.value.string)
        return nullptr;
      // The text is copied into a LISP string first, and then the API's string goes back through
      // the API's own call.
      Ptr value = makeString(chosen.value.string);
      api->qpx_strfreeW(chosen.value.string);
      return value;
    }
    if (name == L"MENUCMD") {
      count(1, 1);
      const std::wstring command = text(0);
      // The DIESEL form answers what the expression gave (the menu interpreter's output text);
      // the developer interface's call answers only whether it ran.
      if (!command.empty() && command[0] == L'M') {
        CVySystemServices* hub = GetVySystemServices();
        CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
        CVyString output;
        if (ui && ui->Menucmd(CVyString(command), output) == CVyUI::kMenuCmdNormal)
          return makeString(output.str());
        return nullptr;
      }
      api->qpx_menucmdW(command.c_str());
      return nullptr;
    }
    if (name == L"CVUNIT") {
      count(3, 3);
      if (!isNumber(args[0]))
        throw LispError(L"bad argument type: numberp " + print(args[0], true) + L" in " + name);
      double converted = 0.0;
      return api->qpx_cvunitW(toDouble(args[0]), text(1).c_str(), text(2).c_str(), &converted) == QPX_OK
               ? makeReal(converted)
               : nullptr;
    }
    if (name == L"DISTOF" || name == L"ANGTOF") {
      count(1, 2);
      // -1 is handed on when the unit is left out or nil.
      int unit = -1;
      if (args.size() > 1 && args[1]) {
        if (args[1]->kind != Kind::Int)
          throw LispError(L"bad argument type: fixnump " + print(args[1], true) + L" in " + name);
        unit = args[1]->intValue;
      }
      double value = 0.0;
      const int result = name == L"DISTOF" ? api->qpx_distofW(text(0).c_str(), unit, &value)
                                           : api->qpx_angtofW(text(0).c_str(), unit, &value);
      return result == QPX_OK ? makeReal(value) : nullptr;
    }
    if (name == L"RTOS" || name == L"ANGTOS") {
      count(1, 3);
      if (!isNumber(args[0]))
        throw LispError(L"bad argument type: numberp " + print(args[0], true) + L" in " + name);
      // Positions 1 and 2 of the arguments go to slots 0 and 1: (rtos 2.5 2 3) sets 2 and 3, (rtos
      // 2.5 nil 3) sets -1 and 3, where -1 means not given.
      int codes[2] = {-1, -1};
      for (size_t i = 1; i < args.size(); ++i) {
        if (!args[i])
          continue;
        if (args[i]->kind != Kind::Int)
          throw LispError(L"bad argument type: fixnump " + print(args[i], true) + L" in " + name);
        codes[i - 1] = args[i]->intValue;
      }
      wchar_t buffer[512] = {0};
      const int result = name == L"RTOS" ? api->qpx_rtosW(toDouble(args[0]), codes[0], codes[1], buffer, 512)
                                         : api->qpx_angtosW(toDouble(args[0]), codes[0], codes[1], buffer, 512);
      // Unlike DISTOF and ANGTOF, a refused conversion is an error here, reported with the unit if
      // there was one and else with the number.
      if (result != QPX_OK)
        throw LispError(L"bad argument value: " + print(args.size() > 1 ? args[1] : args[0], true) + L" in " + name);
      return makeString(buffer);
    }
    // Selection details of named sets.
    if (name == L"SSNAMEX") {
      count(1, 2);
      if (!args[0] || args[0]->kind != Kind::Pickset)
        throw LispError(L"bad argument type: lselsetp " + print(args[0], true) + L" in " + name);
      const qpx_name named = {args[0]->ename, args[0]->setWord};
      // Stays at -1 when no index is given.
      int index = -1;
      if (args.size() > 1) {
        if (!args[1] || args[1]->kind != Kind::Int)
          throw LispError(L"bad argument type: fixnump " + print(args[1], true) + L" in " + name);
        index = args[1]->intValue;
      }
      qpx_resbufW* details = nullptr;
      const int result = api->qpx_ssnamexW(&details, named, index, 0);
      if (result != QPX_OK || !details) {
        VyQpxReleaseListW(details);
        return nullptr;
      }
      // Copied into nodes and released before unflatten(), which may throw on a type it does not
      // know.
      const std::vector<Node> nodes = fromQpx(details);
      VyQpxReleaseListW(details);
      size_t pos = 0;
      return nodes.empty() ? nullptr : unflatten(m_interp, nodes, pos, 0);
    }
    // Geometry and coordinate systems.
    if (name == L"TRANS" || name == L"INTERS" || name == L"ANGLE" || name == L"DISTANCE" || name == L"POLAR")
      return geometry(*api, name, args);
    // Reached when none of the branches above knew the name, and worded like the error for a
    // missing API object.
    throw LispError(L"no function definition: " + name);
  }

  // A point argument of two or three numbers; false when it has two.
  static bool pointArgument(const Ptr& value, const std::wstring& name, double* xyz)
  {
    // A wrong item sets n to 4, and the step of the loop makes it 5, which fails the range test
    // below. A fourth number does the same before it could be stored, so xyz never gets more than
    // three.
    int n = 0;
    xyz[0] = xyz[1] = xyz[2] = 0.0;
    for (Ptr cell = value; cell && cell->kind == Kind::Cons; cell = cell->cdr, ++n)
      if (n > 2 || !isNumber(cell->car))
        n = 4;
      else
        xyz[n] = toDouble(cell->car);
    if (!value || value->kind != Kind::Cons || n < 2 || n > 3)
      throw LispError(L"bad argument type: pointp " + print(value, true) + L" in " + name);
    return n == 3;
  }

  // Gives the answer as many coordinates as the question had, as decided by the caller.
  static Ptr pointValue(const double* xyz, bool withZ)
  {
    if (withZ)
      return listOf({makeReal(xyz[0]), makeReal(xyz[1]), makeReal(xyz[2])});
    return listOf({makeReal(xyz[0]), makeReal(xyz[1])});
  }

  Ptr geometry(CVyAPI& api, const std::wstring& name, const std::vector<Ptr>& args)
  {
    auto count = [&](size_t least, size_t most) {
      if (args.size() < least)
        throw LispError(L"too few arguments: " + name);
      if (args.size() > most)
        throw LispError(L"too many arguments: " + name);
    };
    auto number = [&](size_t i) {
      if (!isNumber(args[i]))
        throw LispError(L"bad argument type: numberp " + print(args[i], true) + L" in " + name);
      return toDouble(args[i]);
    };
    if (name == L"ANGLE" || name == L"DISTANCE") {
      count(2, 2);
      double from[3], to[3];
      // A single & on purpose: both calls have to run, because each also fills its array. With &&
      // a 2D first point would leave the second one unread.
      const bool both3d = pointArgument(args[0], name, from) & pointArgument(args[1], name, to);
      if (name == L"ANGLE")
        return makeReal(api.qpx_angle(from, to));
      // A 2D point on either side measures in the plane.
      if (!both3d)
        from[2] = to[2] = 0.0;
      // From (0 0) to (3 4 12) the z values were cleared above, so the distance is 5.0; with (0 0
      // 0) as the first point it is 13.0.
      return makeReal(api.qpx_distance(from, to));
    }
    if (name == L"POLAR") {
      count(3, 3);
      double base[3], at[3];
      const bool withZ = pointArgument(args[0], name, base);
      if (api.qpx_polar(base, number(1), number(2), at) != QPX_OK)
        return nullptr;
      // The point has a z only if the base point had one.
      return pointValue(at, withZ);
    }
    if (name == L"INTERS") {
      count(4, 5);
      double p[4][3], at[3] = {0, 0, 0};
      bool any3d = false;
      // The call stands to the left of ||, so it runs for each point even after a 3D one was seen;
      // the other way round the remaining points would stay unset.
      for (int i = 0; i < 4; ++i)
        any3d = pointArgument(args[i], name, p[i]) || any3d;
      // Only a fifth argument that is given and nil lifts the limit to the segments: left out, or
      // anything else, means 1.
      const int onSegments = args.size() < 5 || args[4] ? 1 : 0;
      if (api.qpx_inters(p[0], p[1], p[2], p[3], onSegments, at) != QPX_OK)
        return nullptr;
      return pointValue(at, any3d);
    }
    // TRANS: a system is a code, an entity name or an extrusion direction.
    count(3, 4);
    double point[3], at[3] = {0, 0, 0};
    pointArgument(args[0], name, point);
    qpx_resbufW systems[2];
    for (int i = 0; i < 2; ++i) {
      qpx_resbufW& node = systems[i];
      std::memset(&node, 0, sizeof(node));
      // args[1] is the system to convert from and args[2] the one to convert to, behind the point
      // in args[0].
      const Ptr& given = args[i + 1];
      if (given && given->kind == Kind::Int) {
        node.type = QPX_T_SHORT;
        node.value.shortValue = static_cast<short>(given->intValue);
      } else if (given && given->kind == Kind::Ename) {
        node.type = QPX_T_ENTITY_NAME;
        node.value.name[1] = given->ename;
      } else if (given && given->kind == Kind::Cons) {
        node.type = QPX_T_POINT3D;
        pointArgument(given, name, node.value.point);
      } else {
        throw LispError(L"bad argument type: coordinate system " + print(given, true) + L" in " + name);
      }
    }
    const int displacement = args.size() > 3 && args[3] ? 1 : 0;
    if (api.qpx_transW(point, &systems[0], &systems[1], displacement, at) != QPX_OK)
      return nullptr;
    // The answer has three coordinates, even for a 2D point, since a change of system can give it
    // a z.
    return pointValue(at, true);
  }

  // A variable's value for the API; null for a value no variable takes.
  static bool variableNode(const Ptr& v, qpx_resbufW& node)
  {
    // Fills the caller's node and answers false for what cannot be set. Only a string allocates
    // memory, which the caller has to release with odrxFree(); after false there is nothing to
    // release.
    std::memset(&node, 0, sizeof(node));
    if (v && v->kind == Kind::Int) {
      // 300 goes out as a short and 40000 as a long, the same split as in toVariable().
      const bool small = v->intValue >= -32768 && v->intValue <= 32767;
      node.type = small ? QPX_T_SHORT : QPX_T_LONG;
      if (small)
        node.value.shortValue = static_cast<short>(v->intValue);
      else
        node.value.longValue = v->intValue;
      return true;
    }
    if (v && v->kind == Kind::Real) {
      node.type = QPX_T_REAL;
      node.value.real = v->realValue;
      return true;
    }
    if (v && v->kind == Kind::String) {
      node.type = QPX_T_STRING;
      node.value.string = copyText(v->text);
      return true;
    }
    if (v && v->kind == Kind::Cons) {
      int n = 0;
      // The test for a fourth item comes before the write, so the index stays within the three
      // coordinates.
      for (Ptr cell = v; cell && cell->kind == Kind::Cons; cell = cell->cdr, ++n)
        if (n > 2 || !isNumber(cell->car))
          return false;
        else
          node.value.point[n] = toDouble(cell->car);
      if (n < 2)
        return false;
      node.type = n == 3 ? QPX_T_POINT3D : QPX_T_POINT;
      return true;
    }
    return false;
  }

  Ptr CallExternal(const std::wstring& name, const std::vector<Ptr>& args) override
  {
    auto found = m_externals.find(name);
    // A name registered with a text and no function has that text evaluated, and its value is the
    // answer.
    if (found != m_externals.end() && !found->second.function && !found->second.text.empty())
      return m_interp.evalTopLevel(found->second.text);
    if (found == m_externals.end() || !found->second.function)
      throw LispError(L"no function definition: " + name);
    // Nested external calls keep their own arguments and results.
    std::vector<Ptr> savedArgs = m_arguments;
    Ptr savedReturn = m_return;
    std::wstring savedName = m_external;
    m_arguments = args;
    m_return = nullptr;
    m_external = name;
    // While this runs, the add-in fetches its arguments with GetArguments() and hands its value
    // over with SetReturnResBuf(); the function itself returns only a status.
    const int code = found->second.function();
    // Taken before the outer call's result is put back, which would overwrite it.
    Ptr value = m_return;
    m_arguments = savedArgs;
    m_return = savedReturn;
    m_external = savedName;
    // The state is already restored at this point, so the errors raised here leave the outer call
    // intact. Any other status counts as success.
    if (code == QPX_CANCEL)
      throw LispCancel(L"Function cancelled");
    if (code == QPX_ERROR)
      throw LispError(L"function " + name + L" failed");
    return value;
  }

  // Graphics input and temporary drawing, and the dialogs of the DCL engine; false for any
  // other name.
  bool graphicsOrDialog(CVyAPI* api, const std::wstring& name, const std::vector<Ptr>& args, Ptr& value)
  {
    // A name has to stand here to be handled at all. Each name also needs a branch of its own
    // below, since whatever reaches the end of the method is taken for END_LIST.
    static const wchar_t* const kNames[] = {L"GRVECS", L"GRDRAW", L"GRCLEAR", L"GRREAD", L"GRTEXT", L"OSNAP",
                                            L"LOAD_DIALOG", L"UNLOAD_DIALOG", L"NEW_DIALOG", L"START_DIALOG",
                                            L"DONE_DIALOG", L"TERM_DIALOG", L"SET_TILE", L"GET_TILE",
                                            L"START_LIST", L"ADD_LIST", L"END_LIST"};
    if (std::none_of(std::begin(kNames), std::end(kNames), [&](const wchar_t* n) { return name == n; }))
      return false;
    // Branches that set nothing answer nil, and the caller still learns from the return value that
    // the name was handled.
    value = nullptr;
    auto count = [&](size_t least, size_t most) {
      if (args.size() < least)
        throw LispError(L"too few arguments: " + name);
      if (args.size() > most)
        throw LispError(L"too many arguments: " + name);
    };
    auto pointOf = [&](const Ptr& v, double* p) { readPoint(v, p, name); };
    auto intOf = [&](size_t i) {
      if (!args[i] || args[i]->kind != Kind::Int)
        throw LispError(L"bad argument type: fixnump " + print(args[i], true) + L" in " + name);
      return args[i]->intValue;
    };
    auto textOf = [&](size_t i) -> const std::wstring& {
      if (!args[i] || args[i]->kind != Kind::String)
        throw LispError(L"bad argument type: stringp " + print(args[i], true) + L" in " + name);
      return args[i]->text;
    };
    auto pointValue = [](const double* p) { return listOf({makeReal(p[0]), makeReal(p[1]), makeReal(p[2])}); };
    // The dialog opened last, or null when none is open; a null is passed on to the API as it is.
    auto currentDialog = [&]() -> void* { return m_dialogs.empty() ? nullptr : m_dialogs.back(); };

    if (name == L"GRVECS") {
      count(1, 2);
      // Colours and points as nodes, released whatever happens.
      struct Nodes
      {
        qpx_resbufW* head = nullptr;
        // Runs on every way out, also when a bad point or matrix raises an error.
        ~Nodes() { VyQpxReleaseListW(head); }
      } nodes;
      qpx_resbufW** link = &nodes.head;
      for (Ptr cell = args[0]; cell && cell->kind == Kind::Cons; cell = cell->cdr) {
        auto* rb = static_cast<qpx_resbufW*>(odrxAlloc(sizeof(qpx_resbufW)));
        if (!rb)
          throw std::bad_alloc();
        std::memset(rb, 0, sizeof(*rb));
        *link = rb;
        // The node is linked before its value is read, so the destructor of nodes releases it even
        // if pointOf() throws.
        link = &rb->next;
        // An integer is a colour and anything else has to be a point: (1 (0 0) (5 5)) becomes one
        // short and two point nodes.
        if (cell->car && cell->car->kind == Kind::Int) {
          rb->type = QPX_T_SHORT;
          rb->value.shortValue = static_cast<std::int16_t>(cell->car->intValue);
        } else {
          rb->type = QPX_T_POINT3D;
          pointOf(cell->car, rb->value.point);
        }
      }
      double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
      bool withMatrix = false;
      if (args.size() > 1 && args[1]) {
        // The matrix has to be exactly four rows of four numbers. The indices are tested before
        // each write, and the counts after each row and at the end, so a short or a long matrix is
        // refused alike.
        int r = 0;
        for (Ptr row = args[1]; row && row->kind == Kind::Cons; row = row->cdr, ++r) {
          int c = 0;
          for (Ptr cell = row->car; cell && cell->kind == Kind::Cons; cell = cell->cdr, ++c) {
            if (r > 3 || c > 3 || !isNumber(cell->car))
              throw LispError(L"bad argument type: matrix " + print(args[1], true) + L" in " + name);
            matrix[r][c] = toDouble(cell->car);
          }
          if (c != 4)
            throw LispError(L"bad argument type: matrix " + print(args[1], true) + L" in " + name);
        }
        if (r != 4)
          throw LispError(L"bad argument type: matrix " + print(args[1], true) + L" in " + name);
        withMatrix = true;
      }
      // Without a matrix the API gets null, not the identity prepared above.
      if (api->qpx_grvecsW(nodes.head, withMatrix ? matrix : nullptr) != QPX_OK)
        throw LispError(L"bad argument type: vector list " + print(args[0], true) + L" in " + name);
      return true;
    }
    if (name == L"GRDRAW") {
      count(3, 4);
      double from[3], to[3];
      pointOf(args[0], from);
      pointOf(args[1], to);
      const int color = intOf(2);
      // Left out or nil is 0, an integer is passed as it is, and any other value, such as T,
      // counts as 1.
      const int highlight = args.size() > 3 && args[3] ? (args[3]->kind == Kind::Int ? args[3]->intValue : 1) : 0;
      api->qpx_grdraw(from, to, color, highlight);
      return true;
    }
    if (name == L"GRCLEAR") {
      count(0, 0);
      api->qpx_grclear();
      return true;
    }
    if (name == L"GRREAD") {
      count(0, 3);
      const bool track = !args.empty() && args[0];
      // The tracking argument sets the lowest bit besides those given: (grread T) sends 1, (grread
      // T 4) sends 5.
      int bits = args.size() > 1 && args[1] ? intOf(1) : 0;
      if (track)
        bits |= 1;
      int type = args.size() > 2 && args[2] ? intOf(2) : 0;
      qpx_resbufW node;
      std::memset(&node, 0, sizeof(node));
      const int result = api->qpx_grreadW(bits, &type, &node, track);
      if (result == QPX_CANCEL)
        throw LispCancel(L"Function cancelled");
      if (result != QPX_OK)
        throw LispError(L"grread: input error");
      // The answer is a list of the input's type and its data: a point, an integer or a text. For
      // any other node the answer stays nil.
      if (node.type == QPX_T_POINT3D || node.type == QPX_T_POINT)
        value = listOf({makeInt(type), pointValue(node.value.point)});
      else if (node.type == QPX_T_SHORT)
        value = listOf({makeInt(type), makeInt(node.value.shortValue)});
      else if (node.type == QPX_T_STRING) {
        value = listOf({makeInt(type), makeString(node.value.string ? node.value.string : L"")});
        // The text was copied into a LISP string one line earlier, so the node's own can go.
        odrxFree(node.value.string);
      }
      return true;
    }
    if (name == L"GRTEXT") {
      count(0, 3);
      if (args.empty()) {
        // Without arguments the three nulls take the place of box, text and highlight.
        api->qpx_grtextW(nullptr, nullptr, nullptr);
        return true;
      }
      // A second, narrower check: no arguments at all were handled above, and a box number without
      // a text is refused.
      count(2, 3);
      int box = intOf(0);
      int highlight = args.size() > 2 && args[2] && args[2]->kind == Kind::Int ? args[2]->intValue : 0;
      if (api->qpx_grtextW(textOf(1).c_str(), &box, &highlight) == QPX_OK)
        value = args[1];
      return true;
    }
    if (name == L"OSNAP") {
      count(2, 2);
      double at[3], snapped[3] = {0, 0, 0};
      pointOf(args[0], at);
      if (api->qpx_osnapW(at, textOf(1).c_str(), snapped) == QPX_OK)
        value = pointValue(snapped);
      return true;
    }
    if (name == L"LOAD_DIALOG") {
      count(1, 1);
      // The answer is this number whatever the call returned, so it stays -1 when the API did not
      // set one.
      int id = -1;
      api->dcl_load_dialogW(textOf(0).c_str(), &id);
      value = makeInt(id);
      return true;
    }
    if (name == L"UNLOAD_DIALOG") {
      count(1, 1);
      api->dcl_unload_dialog(intOf(0));
      return true;
    }
    if (name == L"NEW_DIALOG") {
      count(2, 4);
      void* dialog = nullptr;
      // The engine hears of the new dialog through OnNewDialog.
      if (api->dcl_new_dialogW(textOf(0).c_str(), intOf(1), nullptr, &dialog) == QPX_OK)
        value = m_interp.intern(L"T");
      return true;
    }
    if (name == L"START_DIALOG") {
      count(0, 0);
      // Fetched before the call, which returns only once the dialog has ended; the stack may have
      // changed by then.
      void* dialog = currentDialog();
      int status = 0;
      const int result = api->dcl_start_dialog(dialog, &status);
      // A started dialog has ended when the call returns; its handle is the engine's no more.
      if (dialog)
        m_dialogs.pop_back();
      value = result == QPX_OK ? makeInt(status) : nullptr;
      return true;
    }
    if (name == L"DONE_DIALOG") {
      count(0, 1);
      // A missing status or nil ends the dialog with 0. The API fills x and y with the position,
      // which is the answer.
      const int status = args.empty() || !args[0] ? 0 : intOf(0);
      int x = 0, y = 0;
      if (api->dcl_done_positioned_dialog(currentDialog(), status, &x, &y) == QPX_OK)
        value = listOf({makeInt(x), makeInt(y)});
      return true;
    }
    if (name == L"TERM_DIALOG") {
      count(0, 0);
      api->dcl_term_dialog();
      return true;
    }
    if (name == L"SET_TILE") {
      count(2, 2);
      if (api->dcl_set_tileW(currentDialog(), textOf(0).c_str(), textOf(1).c_str()) == QPX_OK)
        value = args[1];
      return true;
    }
    if (name == L"GET_TILE") {
      count(1, 1);
      std::vector<wchar_t> buffer(4096, 0);
      if (api->dcl_get_tileW(currentDialog(), textOf(0).c_str(), buffer.data(), static_cast<int>(buffer.size())) ==
          QPX_OK)
        value = makeString(buffer.data());
      return true;
    }
    if (name == L"START_LIST") {
      count(1, 3);
      // When left out, the operation is 3 and the index 0.
      const int operation = args.size() > 1 && args[1] ? intOf(1) : 3;
      const int index = args.size() > 2 && args[2] ? intOf(2) : 0;
      if (api->dcl_start_listW(currentDialog(), textOf(0).c_str(), operation, index) == QPX_OK)
        value = args[0];
      return true;
    }
    if (name == L"ADD_LIST") {
      count(1, 1);
      if (api->dcl_add_listW(textOf(0).c_str()) == QPX_OK)
        value = args[0];
      return true;
    }
    // Only END_LIST is left here, because the table at the top has let no other name in without a
    // branch.
    count(0, 0);
    api->dcl_end_list();
    return true;
  }

  // The graphics screen, the text window and redraws; false for any other name. Each answers nil,
  // whatever the display did.
  bool screenOrRedraw(CVyAPI* api, const std::wstring& name, const std::vector<Ptr>& args, Ptr& value)
  {
    if (name != L"GRAPHSCR" && name != L"TEXTSCR" && name != L"TEXTPAGE" && name != L"REDRAW")
      return false;
    value = nullptr;
    // REDRAW takes an entity and a mode, the other three nothing.
    const size_t most = name == L"REDRAW" ? 2 : 0;
    if (args.size() > most)
      throw LispError(L"too many arguments: " + name);
    if (name == L"GRAPHSCR")
      api->qpx_graphscr();
    else if (name == L"TEXTSCR")
      api->qpx_textscr();
    else if (name == L"TEXTPAGE")
      api->qpx_textpage();
    else {
      qpx_name entity = {0, 0};
      if (!args.empty() && args[0]) {
        if (args[0]->kind != Kind::Ename)
          throw LispError(L"bad argument type: lentityp " + print(args[0], true) + L" in " + name);
        entity[1] = args[0]->ename;
      }
      // (redraw) sends a zero name and mode 0, (redraw e) sends mode 1 and (redraw e 2) mode 2. A
      // mode given by the caller always wins.
      int mode = 0;
      if (args.size() > 1 && args[1]) {
        if (args[1]->kind != Kind::Int)
          throw LispError(L"bad argument type: fixnump " + print(args[1], true) + L" in " + name);
        mode = args[1]->intValue;
      } else if (entity[1]) {
        // An entity without a mode is drawn again.
        mode = 1;
      }
      api->qpx_redraw(entity, mode);
    }
    return true;
  }

  // Holds a reference to this object as its Host and calls back into it during each evaluation.
  Interpreter m_interp;
  CVyLISPKernel* m_kernel = nullptr;
  // Keyed by name in upper case. Entries are made by the registering methods and removed by
  // UnregFunc() alone.
  std::map<std::wstring, External> m_externals;
  // From the path as given to the open handle. Each handle is closed once, by UnloadApp() or by
  // Uninitialize().
  std::map<std::wstring, void*> m_apps;
  // File names of the LISP files that loaded without an error, in the order of their first load.
  std::vector<std::wstring> m_loaded;
  // This, m_return and m_external describe the external call in progress and belong together:
  // CallExternal() sets and restores all three.
  std::vector<Ptr> m_arguments;
  Ptr m_return;
  std::wstring m_external;
  // The open dialogs, the innermost last. The handles belong to the dialog engine and are only
  // remembered here.
  std::vector<void*> m_dialogs;
  int m_dialogsStarted = 0;
};
} // namespace

extern "C" __attribute__((visibility("default"))) CVyLISP* CreateVyLISP()
{
  // nothrow answers null when there is no memory for the object itself, so the caller has to test
  // the pointer.
  return new (std::nothrow) CVyLISPImpl();
}

extern "C" __attribute__((visibility("default"))) void DeleteVyLISP(CVyLISP* lisp)
{
  // The cast is needed because the interface's destructor is protected. The object must be one
  // made by CreateVyLISP(); null is accepted, as delete does nothing with it.
  delete static_cast<CVyLISPImpl*>(lisp);
}
