#include "cvysheetgroupinterface.h"

#include <atomic>

#include "cvydocument.h"

namespace
{
std::atomic<CVySheetGroupInterface*> g_instance{nullptr};
CVySheetGroupInterface::StartupSwitches g_switches;
} // namespace

CVySheetGroupInterfaceReactor::~CVySheetGroupInterfaceReactor() = default;

void CVySheetGroupInterface::SetSheetGroupStartupSwitches(const StartupSwitches& switches) { g_switches = switches; }

CVySheetGroupInterface::StartupSwitches CVySheetGroupInterface::GetSheetGroupStartupSwitches() { return g_switches; }

CVySheetGroupInterface* GetVySheetSetInterface() { return g_instance.load(); }

CVySheetGroupInterface::CVySheetGroupInterface() { g_instance.store(this); }

CVySheetGroupInterface::~CVySheetGroupInterface()
{
  // Only the published instance withdraws itself.
  CVySheetGroupInterface* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}

CVySheetGroupDocumentEvent::CVySheetGroupDocumentEvent(CVyDocument* document)
  : QEvent(QEvent::Type(kType)), m_document(document)
{
}

CVySheetGroupDocumentEvent::~CVySheetGroupDocumentEvent() = default;

CVyDocument* CVySheetGroupDocumentEvent::document() const { return m_document.get(); }
