#pragma once

#include "Custblocks/Database/custblocks_export.h"

class CVyCustBlockUtilsImpl;
class QEvent;

// Everything the customizable-blocks module puts into the SDK and the kernel while it is loaded:
// the block service, the dragging preview's factory, the clone reactor and watcher, the label
// editor, every class with its protocol extensions, the grips of references and the block
// editor's commands. Uninit takes all of it back in the reverse order.
// The private parts (*Impl.h) are for the library and its tests only; tests register the classes
// per suite.
namespace VyCustBlockModuleRegistry
{
CUSTBLOCKS_EXPORT void Init();
CUSTBLOCKS_EXPORT void Uninit();
CUSTBLOCKS_EXPORT bool IsInitialized();
CUSTBLOCKS_EXPORT CVyCustBlockUtilsImpl* Service();
// The names of the seventeen commands as registered, in their order.
CUSTBLOCKS_EXPORT int CommandCount();
CUSTBLOCKS_EXPORT const wchar_t* CommandGlobalName(int index);
// The poster of the model's main-window events that Init installs: the event goes to the main
// frame's widget, or is deleted when there is none.
CUSTBLOCKS_EXPORT void PostToMainWindow(QEvent* event);
} // namespace VyCustBlockModuleRegistry
