#include "documents/cvydocumentimpl.h"

#include "cvycommandcontext.h"
#include "cvydisplaydevicebase.h"

CVyDocumentImpl::CVyDocumentImpl() { m_userIO.SetDocument(this); }

CVyDocumentImpl::~CVyDocumentImpl() = default;

CVyDatabase* CVyDocumentImpl::GetVyDatabase() { return m_database.get(); }

const CVyDatabase* CVyDocumentImpl::GetVyDatabase() const { return m_database.get(); }

void CVyDocumentImpl::AttachDatabase(const OdSmartPtr<CVyDatabase>& database) { m_database = database; }

CVyCommandContext* CVyDocumentImpl::GetCommandContext() { return nullptr; }

CVyUserIO* CVyDocumentImpl::GetVyUserIO() { return &m_userIO; }

CVySelectionSet* CVyDocumentImpl::GetVyMainSelectionSet() { return nullptr; }

CVyView* CVyDocumentImpl::GetActiveVyView() { return nullptr; }

QWidget* CVyDocumentImpl::GetVyDocumentWindow() { return nullptr; }

CVyAPI* CVyDocumentImpl::GetVyAPI() { return nullptr; }

short CVyDocumentImpl::GetVyNumber() const { return m_number; }

void CVyDocumentImpl::SetVyNumber(short number) { m_number = number; }

bool CVyDocumentImpl::IsValid() const { return !m_destroyed; }

void CVyDocumentImpl::OnDestroy() { m_destroyed = true; }

bool CVyDocumentImpl::IsInsideModelessOperation() const { return m_insideModeless; }

void CVyDocumentImpl::SetInsideModelessOperation(bool inside) { m_insideModeless = inside; }

CVyDisplayDeviceBase* CVyDocumentImpl::GetVyDisplayDevice() { return m_displayDevice.get(); }

void CVyDocumentImpl::SetVyDisplayDevice(std::unique_ptr<CVyDisplayDeviceBase> device)
{
  m_displayDevice = std::move(device);
}

CVyActionRecorderImpl* CVyDocumentImpl::GetActionRecorder() { return &m_actionRecorder; }

bool CVyDocumentImpl::IsScriptActive() const
{
  const CVyCommandContext* context = const_cast<CVyDocumentImpl*>(this)->GetCommandContext();
  return context && context->IsScriptActive();
}
