#pragma once

#include <memory>

#include "actionrecorder/cvyactionrecorderimpl.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "userinput/cvyuserioimpl.h"

class CVyDisplayDeviceBase;

// One open drawing: its database, its user input and output, its action recorder and, while the
// drawing is shown, its display device. Made counted (OdRxObjectImpl) and held by the document
// manager while it is open. The window, the command context and the selection sets come with
// the document window.
class CVyDocumentImpl : public CVyDocument
{
public:
  CVyDocumentImpl();
  ~CVyDocumentImpl() override;
  CVyDocumentImpl(const CVyDocumentImpl&) = delete;
  CVyDocumentImpl& operator=(const CVyDocumentImpl&) = delete;

  // The drawing of the document, held for the document's life; null until one is attached.
  CVyDatabase* GetVyDatabase() override;
  const CVyDatabase* GetVyDatabase() const;
  void AttachDatabase(const OdSmartPtr<CVyDatabase>& database);

  CVyCommandContext* GetCommandContext() override;
  // Never null.
  CVyUserIO* GetVyUserIO() override;
  CVySelectionSet* GetVyMainSelectionSet() override;
  CVyView* GetActiveVyView() override;
  QWidget* GetVyDocumentWindow() override;
  CVyAPI* GetVyAPI() override;

  // The number the document manager gave it; distinct among the open documents.
  short GetVyNumber() const override;
  void SetVyNumber(short number);

  bool IsValid() const override;
  // Marks the document as destroyed; references may remain.
  void OnDestroy();
  bool IsInsideModelessOperation() const override;
  void SetInsideModelessOperation(bool inside) override;

  // The display device that shows the drawing, or null. The document owns the device it is
  // given; a new one replaces (and deletes) the old one.
  CVyDisplayDeviceBase* GetVyDisplayDevice();
  void SetVyDisplayDevice(std::unique_ptr<CVyDisplayDeviceBase> device);

  // Never null: a member for the document's life.
  CVyActionRecorderImpl* GetActionRecorder();
  // Whether a script runs in the document: its command context says so (none yet: false).
  bool IsScriptActive() const;

private:
  OdSmartPtr<CVyDatabase> m_database;
  CVyUserIOImpl m_userIO;
  CVyActionRecorderImpl m_actionRecorder;
  std::unique_ptr<CVyDisplayDeviceBase> m_displayDevice;
  short m_number = 0;
  bool m_destroyed = false;
  bool m_insideModeless = false;
};
