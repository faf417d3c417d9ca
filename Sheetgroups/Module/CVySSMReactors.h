#pragma once

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvydocumentmanager.h"
#include "cvyeditor.h"

class CVySheetGroupInterfaceImpl;

// The editor events the palette follows, and the main window's creation and end, which publish
// and withdraw the sheet set service.
class SHEETGROUPS_EXPORT CVySSMEditorReactor : public CVyEditorReactor
{
public:
  void sysVarChanged(OdDbDatabase* db, const OdString& name) override;
  void mainFrameCreated(QWidget* mainFrame) override;
  void mainFrameDestroyed(QWidget* mainFrame) override;
  void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;

  CVySheetGroupInterfaceImpl* service() const { return m_service; }

private:
  CVySheetGroupInterfaceImpl* m_service = nullptr;
};

// The documents' events the palette follows.
class SHEETGROUPS_EXPORT CVySSMDocumentManagerReactor : public CVyDocumentManagerReactor
{
public:
  void DocumentDestroyed(CVyDocument* document, const CVyString& fileName) override;
  void DocumentBecameCurrent(CVyDocument* document) override;
};
