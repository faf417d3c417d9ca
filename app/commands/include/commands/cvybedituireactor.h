#pragma once

#include "StaticRxObject.h"
#include "cvydocumentmanager.h"
#include "cvyeditor.h"
#include "cvystring.h"

class CVyDocument;

// Keeps the interface in step with the block editor: its toolbars show while the active drawing
// is in the editor, the layout tabs follow, and a drawing opened with a customizable block in
// its model space is offered for the editor.
class CVyBEditUIReactor : public OdStaticRxObject<CVyEditorReactor>,
                          public OdStaticRxObject<CVyDocumentManagerReactor>
{
public:
  static void Init();
  static void Uninit();
  static CVyBEditUIReactor* Instance() { return s_pReactor; }

  // Toolbars follow the editor while it is open; otherwise only without the ribbon.
  static bool IsToolbarEnabled();
  static void showToolbars(bool show);
  static void UpdateTabBar();
  static void ActivateBEDITReactor();

  // The block editor's toolbars, in showing order.
  static const wchar_t* const m_toolbars[7];

  void modelessOperationWillStart(const OdString& context) override;
  void sysVarChanged(OdDbDatabase* database, const OdString& name) override;
  void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
  void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;
  void DocumentToBeDeactivated(CVyDocument* document) override;
  void DocumentActivated(CVyDocument* document) override;
  void DocumentCreated(CVyDocument* document) override;

  CVyDocument* PendingDocument() const { return m_pending; }
  bool PendingConversion() const { return m_convert; }

private:
  CVyBEditUIReactor();
  ~CVyBEditUIReactor() override;
  void OnCommandFinished(OdEdCommand* command, OdEdCommandContext* context);

  static CVyBEditUIReactor* s_pReactor;
  CVyDocument* m_pending = nullptr;
  bool m_convert = false;
};
