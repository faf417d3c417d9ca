#pragma once

#include "Sheetgroups/Core/sheetgroups_export.h"

#include <vector>

class CVySSMDocumentManagerReactor;
class CVySSMEditorReactor;
class OdEdCommand;

// Everything the sheet set manager module puts into the SDK and the kernel while it is loaded:
// the sheet set classes of "TD_Sm" (loaded first and kept for the rest of the process), the
// palette maker (unless one was installed before), the nine commands, the editor reactor that
// publishes the sheet set service while the main window lives and the documents' reactor. Uninit
// takes it back in the reverse order (the commands among themselves in theirs), the service with
// the main window's part; a step that fails half-way takes back what came before it and raises
// again.
// Without "TD_Sm" the load says why on standard error and in the log and registers only the
// commands, each of which then says why instead of running.
namespace VySheetgroupsModuleRegistry
{
// The sheet set module the sheet groups are made of.
constexpr const wchar_t* kRequiredModule = L"TD_Sm";

SHEETGROUPS_EXPORT void Init();
SHEETGROUPS_EXPORT void Uninit();
// Loaded with the sheet sets, or refused for want of them (the commands then only say why).
SHEETGROUPS_EXPORT bool IsInitialized();
SHEETGROUPS_EXPORT bool IsRefused();
// Whether the palettes made are the module's own panel (no other maker was installed first).
SHEETGROUPS_EXPORT bool OwnsPaletteMaker();
// The reactors while loaded with the sheet sets, else null.
SHEETGROUPS_EXPORT CVySSMEditorReactor* EditorReactor();
SHEETGROUPS_EXPORT CVySSMDocumentManagerReactor* DocumentReactor();
// The nine commands, in their registration order.
SHEETGROUPS_EXPORT const std::vector<OdEdCommand*>& Commands();
} // namespace VySheetgroupsModuleRegistry
