#pragma once

#include <vector>

#include <QObject>

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvysheetgroupinterface.h"

// The target of the events other parts post to the service; 1307 carries a counted document
// reference and asks for the sheet views of the open sheet sets to be refreshed from it; a
// document closed meanwhile is left alone.
class SHEETGROUPS_EXPORT CVySSMEventHandler : public QObject
{
public:
  bool event(QEvent* event) override;
  // How many document events were taken (a closed document's is dropped).
  int handledDocuments() const { return m_handled; }

private:
  int m_handled = 0;
};

// The module's sheet set service, published from the main window's creation to its end.
class SHEETGROUPS_EXPORT CVySheetGroupInterfaceImpl : public CVySheetGroupInterface
{
public:
  CVySheetGroupInterfaceImpl();
  ~CVySheetGroupInterfaceImpl() override;

  CVyString GetCurrentDwgSheetSet(const CVyString& drawingPath) override;
  QStringList GetOpenedSheetSetFileList() override;
  int OpenSheetSetFile(const CVyString& path, bool showPalette) override;
  void CreateSheetSetFile(const CVyString& path, const CVyString& modelViewFolder) override;
  void Refresh(const CVyString& path) override;
  void AddReactor(CVySheetGroupInterfaceReactor* reactor) override;
  void RemoveReactor(CVySheetGroupInterfaceReactor* reactor) override;
  void CloseSheetSetFile(const CVyString& path) override;
  QObject* eventHandler() override;

  // The event target lives for the run of the module; its unloading ends it.
  static void DestroyEventHandler();

  void Fire_OnSheetListChanged(int status);
  void Fire_OnRMBAboutToPopup(bool& disable);

private:
  std::vector<CVySheetGroupInterfaceReactor*> m_reactors;
};
