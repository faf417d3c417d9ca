#include "cvysheetgroupinterface.h"

#include <atomic>

namespace
{
std::atomic<CVySheetGroupInterface*> g_instance{nullptr};
}

CVySheetGroupInterface* GetVySheetSetInterface() { return g_instance.load(); }

CVySheetGroupInterface::CVySheetGroupInterface() { g_instance.store(this); }

CVySheetGroupInterface::~CVySheetGroupInterface()
{
  // Only the published instance withdraws itself.
  CVySheetGroupInterface* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}
