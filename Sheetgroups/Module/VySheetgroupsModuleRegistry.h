#pragma once

#include "RxModule.h"
#include "StaticRxObject.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "Sheetgroups/Module/CVySSMReactors.h"
#include "Sheetgroups/commands/CVySheetGroupCommands.h"

// The "Sheetgroups" module: its nine commands in registration order and its two reactors.
class SHEETGROUPS_EXPORT CSheetgroupsModule : public OdRxModule
{
public:
  // The sheet set module the sheet groups are made of; without it the module refuses.
  static constexpr const wchar_t* kRequiredModule = L"TD_Sm";

  CSheetgroupsModule();
  ~CSheetgroupsModule() override;
  void initApp() override;
  void uninitApp() override;

  // The module object while one lives (for its tests and the reactors).
  static CSheetgroupsModule* Current();
  // Whether the palettes made are the module's own panel (no other maker was installed first).
  static bool OwnsPaletteMaker();
  CVySSMEditorReactor* editorReactor() const { return m_editorReactor; }
  CVySSMDocumentManagerReactor* documentReactor() const { return m_documentReactor; }
  bool initialised() const { return m_initialised; }
  // Whether the load found the required module missing (the commands then only say why).
  bool refused() const { return m_refused; }
  // The commands in registration order.
  OdEdCommand* const* commands(int& count);

private:
  OdStaticRxObject<CVyCommandSheetGroup> m_sheetSet;
  OdStaticRxObject<CVyCommandHideSheetGroup> m_hideSheetSet;
  OdStaticRxObject<CVyCommandNewSheetGroup> m_newSheetSet;
  OdStaticRxObject<CVyCommandOpenSheetGroup> m_openSheetSet;
  OdStaticRxObject<CVyCommandDropDst> m_attachDst;
  OdStaticRxObject<CVyCommandSSMPlaceOnSheet> m_placeOnSheet;
  OdStaticRxObject<CVyCommandSSMPlaceCallout> m_callout;
  OdStaticRxObject<CVyCommandSSMPlaceViewLable> m_viewLabel;
  OdStaticRxObject<CVyCommandEditSheetListTable> m_editSheetListTable;
  OdStaticRxObject<CVySSMEditorReactor>* m_editorReactor;
  OdStaticRxObject<CVySSMDocumentManagerReactor>* m_documentReactor;
  bool m_initialised = false;
  bool m_refused = false;
  OdEdCommand* m_commands[9];
};
