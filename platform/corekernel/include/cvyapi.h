#pragma once

#include <cstdarg>
#include <cstdint>

#include "Ge/GePoint3d.h"
#include "ResBuf.h"
#include "corekernel_export.h"
#include "qpxresbuf.h"

class CQPXDatabaseReactor;
class CQPXSelectReactor;
class CQPXSelectionSets;
class CVyDatabase;
class CVySelectionSet;
class CVyDocument;
class CVyImages;
class CVyUserIO;
class CVyView;

// The developer API object as add-ins, the LISP engine and the kernel's users reach it: every
// operation of the developer interface, in the order of cvyapi.def. The developer API area
// implements it, one object per document; what it does not implement answers as a stub.
class COREKERNEL_EXPORT CVyAPI
{
public:
#define VY_API_DESTRUCTOR() virtual ~CVyAPI();
#define VY_API_OP(Ret, Name, Params, Qual, Fail) \
  virtual Ret Name Params Qual { return Fail; }
#define VY_API_PENDING VY_API_OP
#define VY_API_KERNEL(Ret, Name, Params, Qual, Fail) virtual Ret Name Params Qual;
#include "cvyapi.def"
#undef VY_API_DESTRUCTOR
#undef VY_API_OP
#undef VY_API_PENDING
#undef VY_API_KERNEL

  // The number of rows of the interface's table, the destructor included.
  static int OperationCount();

  // Entity names: (0, object id); both words zero is the null name.
  static int GetObjectId(const qpx_name name, OdDbObjectId& id);
  static int GetEntityName(const OdDbObjectId& id, qpx_name name);
  // Selection-set names: the words say which set object, and are only compared, never followed,
  // until a registry has found the set among its own.
  static int GetSSName(const CVySelectionSet* set, qpx_name name);
  static CVySelectionSet* GetSSPtr(const qpx_name name);
  // Points between the interface's three doubles and the SDK's point; a missing array fails.
  static int GetPoint3D(const double* xyz, OdGePoint3d& point);
  static int GetPointQPX(const OdGePoint3d& point, double* xyz);
};

// The value kind of a type code or DXF group code: every copier and releaser of nodes looks at
// the kind, not at the code (group 1 holds a text as QPX_T_STRING does).
COREKERNEL_EXPORT int VyQpxKind(int code);
// Releases a whole narrow list (nodes, texts and binary chunks); null is allowed.
COREKERNEL_EXPORT void VyQpxReleaseListA(qpx_resbufA* list);
COREKERNEL_EXPORT void VyQpxReleaseListW(qpx_resbufW* list);

// The interface as the API object's classes derive from it.
class COREKERNEL_EXPORT CVyAPI2 : public CVyAPI
{
};
