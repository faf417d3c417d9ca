#pragma once

#include <utility>

#include "OdExport.h"

class OdRxSystemServices;

// Starts the SDK: installs the services object (it keeps a reference), registers the SDK's own
// classes and creates the class dictionary entries, the event object and the dynamic linker.
// A null services object raises OdError 20; a second call without odUninitialize asserts
// "already initialized" and raises OdError 313.
ODSDK_EXPORT void odInitialize(OdRxSystemServices* services);
// Stops the SDK: unloads every module (latest first), empties the system registry, unregisters the
// SDK's own classes and lets the services object go. Classes the program registered itself and did
// not unregister stay in the class dictionary. Without odInitialize it does nothing.
ODSDK_EXPORT void odUninitialize();
ODSDK_EXPORT bool odIsInitialized();

// The program says that it ends once its drawings are closed: what then goes in bulk (a drawing's
// plain objects, its long lists of records) is left to the end of the process, which gives the
// memory back at once, instead of being freed piece by piece. An object that someone holds or
// watches goes as always. A build that checks for leaks frees everything all the same.
ODSDK_EXPORT void odrxSetProcessEnding(bool ending);
ODSDK_EXPORT bool odrxProcessEnding();

// Where the process is ending, what the container holds is moved out of it and left to the end of
// the process: the container is empty afterwards and frees nothing.
template <class Container>
void odrxLeaveToProcessEnd(Container& held)
{
  if (odrxProcessEnding())
    new Container(std::move(held));
}

// The graphics system's share of start and stop; it keeps a count, so calls may nest.
ODSDK_EXPORT void odgsInitialize();
ODSDK_EXPORT void odgsUninitialize();
ODSDK_EXPORT bool odgsIsInitialized();

// Whether MText fragments of equal format are merged when they are exploded (on by default).
ODSDK_EXPORT void oddbSetEnableMergeMTextFragments(bool enable);
ODSDK_EXPORT bool oddbGetEnableMergeMTextFragments();

// For the SDK's own sources: a class that odInitialize registers and odUninitialize unregisters.
// Rank orders registration (a parent's rank below its children's: 1 for direct children of
// OdRxObject, 2 for theirs ...); classes of equal rank go in no particular order.
struct ODSDK_EXPORT OdRxBuiltinClass
{
  OdRxBuiltinClass(void (*init)(), void (*uninit)(), int rank);
};

#define ODRX_REGISTER_BUILTIN_CLASS(ClassName, Rank)                                             \
  static OdRxBuiltinClass s_odrxBuiltin_##ClassName(static_cast<void (*)()>(&ClassName::rxInit), \
                                                    &ClassName::rxUninit, Rank)
