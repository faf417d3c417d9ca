#pragma once

#include <cstdint>

// The result-buffer nodes that the developer API shares with add-ins and the LISP engine; the
// fields and their order are part of the interface.

// Result codes.
#define QPX_OK 5100
#define QPX_NONE 5000
#define QPX_NOMEM (-5000)
#define QPX_ERROR (-5001)
#define QPX_CANCEL (-5002)
#define QPX_REJECT (-5003)
#define QPX_KEYWORD (-5005)

// Value type codes.
#define QPX_T_NONE 5000
#define QPX_T_REAL 5001
#define QPX_T_POINT 5002
#define QPX_T_SHORT 5003
#define QPX_T_ANGLE 5004
#define QPX_T_STRING 5005
#define QPX_T_ENTITY_NAME 5006
#define QPX_T_SELECTION_SET 5007
#define QPX_T_ORIENTATION 5008
#define QPX_T_POINT3D 5009
#define QPX_T_LONG 5010
#define QPX_T_VOID 5014
#define QPX_T_LIST_BEGIN 5016
#define QPX_T_LIST_END 5017
#define QPX_T_DOT 5018
#define QPX_T_NIL 5019
#define QPX_T_GROUP0 5020
#define QPX_T_TRUE 5021
#define QPX_T_BINARY 5022
#define QPX_T_RESBUF 5023
#define QPX_T_MODELESS 5027

struct qpx_binaryW
{
  std::int16_t length;
  char* data;
};

union qpx_u_valW
{
  double real;
  double point[3];
  std::int16_t shortValue;
  wchar_t* string;
  std::uint64_t name[2];
  std::int32_t longValue;
  qpx_binaryW binary;
};

struct qpx_resbufW
{
  qpx_resbufW* next;
  std::int16_t type;
  qpx_u_valW value;
};

// Entity and selection-set names (two words, both zero for none) and points (x, y, z).
typedef std::uint64_t qpx_name[2];
typedef double qpx_point[3];

// The narrow twins of the nodes, packed to two bytes as add-ins built for them expect.
#pragma pack(push, 2)
struct qpx_binaryA
{
  std::int16_t length;
  char* data;
};

union qpx_u_valA
{
  double real;
  double point[3];
  std::int16_t shortValue;
  char* string;
  std::uint64_t name[2];
  std::int32_t longValue;
  qpx_binaryA binary;
};

struct qpx_resbufA
{
  qpx_resbufA* next;
  std::int16_t type;
  qpx_u_valA value;
};
#pragma pack(pop)

// Hooks an add-in registers: an entity hook gets the entity's name, a selection-set hook the
// set's name, a mouse hook the button code and two points.
typedef int (*qpx_hookfunc)(const std::uint64_t* name);
typedef int (*qpx_sshookfunc)(const std::uint64_t* name);
typedef int (*qpx_mousehookfunc)(int button, const double* first, const double* second);

// The drawing information record of qpx_setkvdinfo and the records qpx_genout hands its callback;
// neither is supported by this program, so their layout is left to the callers that have one.
struct qpx_kvd_infoW;
struct qpx_kvd_infoA;
struct QPX_GENOUTREC;
typedef int (*qpx_genoutfunc)(void* user, const QPX_GENOUTREC* record);
// The tablet calibration record of qpx_tabletinfo, which this program does not support.
struct tablet_recW;
struct tablet_recA;
