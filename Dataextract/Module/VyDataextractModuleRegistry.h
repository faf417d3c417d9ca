#pragma once

#include "Dataextract/Settings/dataextract_export.h"

#include <vector>

class CVyDXEReactor;
class OdEdCommand;

// Everything the data extraction module puts into the SDK and the kernel while it is loaded: the
// general properties of every entity (the columns an extraction offers), EXTRACTDATA, -EXTRACTDATA
// and UPDATEDATALINK, and the document reactor that keeps extraction tables' data links in step
// (the drawings already open get its database reactor at once). Uninit takes all of it back in
// the reverse order (the commands among themselves in theirs); a step that fails half-way takes
// back what came before it and raises again.
namespace VyDataextractModuleRegistry
{
DATAEXTRACT_EXPORT void Init();
DATAEXTRACT_EXPORT void Uninit();
DATAEXTRACT_EXPORT bool IsInitialized();
// The document reactor while loaded, else null.
DATAEXTRACT_EXPORT CVyDXEReactor* Reactor();
// The three commands, in their registration order.
DATAEXTRACT_EXPORT const std::vector<OdEdCommand*>& Commands();
} // namespace VyDataextractModuleRegistry
