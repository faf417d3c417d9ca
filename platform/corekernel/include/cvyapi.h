#pragma once

#include "corekernel_export.h"
#include "qpxresbuf.h"

class CVyDatabase;

// A document's developer API object as the kernel's users reach it: the drawing it is bound to,
// LISP text evaluated in the document's engine, and the release of the lists it hands out. The
// developer API implements it; a document without one answers null from GetVyAPI.
class COREKERNEL_EXPORT CVyAPI
{
public:
  virtual ~CVyAPI();

  // Null when no drawing is bound.
  virtual CVyDatabase* GetVyDatabase() = 0;
  // Evaluates the text; QPX_OK, QPX_CANCEL, -14 or QPX_ERROR. The result list, when one is
  // handed out through result, belongs to the caller.
  virtual int qpx_invoke_lispW(const wchar_t* text, qpx_resbufW** result) = 0;
  // Releases a whole list made with the SDK allocator (nodes, strings and binary chunks); null
  // is allowed. Always QPX_OK.
  virtual int qpx_relrbW(qpx_resbufW* list);
};
