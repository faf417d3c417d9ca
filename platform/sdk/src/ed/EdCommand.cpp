#include "EdCommand.h"

#include <atomic>
#include <cstdint>

#include "EdCommandContext.h"
#include "EdCommandStackImpl.h"
#include "EdUserIO.h"
#include "RxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommand, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdCommandContext, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdInputTracker, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdPointTracker, OdEdInputTracker)
ODRX_NO_CONS_DEFINE_MEMBERS(OdEdUserIO, OdRxObject)

ODRX_REGISTER_BUILTIN_CLASS(OdEdCommand, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdEdCommandContext, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdEdInputTracker, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdEdPointTracker, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdEdUserIO, 1);

const OdString OdEdCommand::localName() const { return globalName(); }

OdInt32 OdEdCommand::flags() const { return 0; }

OdRxModule* OdEdCommand::module() const { return nullptr; }

namespace
{
std::atomic<std::uint64_t> s_undefineChanges{0};
} // namespace

std::uint64_t odedUndefineChanges() { return s_undefineChanges.load(std::memory_order_acquire); }

void OdEdCommand::undefine(bool undefine)
{
  if (m_undefined != undefine)
    s_undefineChanges.fetch_add(1, std::memory_order_acq_rel);
  m_undefined = undefine;
}

OdEdFunctionIO* OdEdCommandContext::funcIO() { return nullptr; }

void OdEdCommandContext::reset(OdEdUserIO*, OdRxObject*) { throw OdError(eNotImplementedYet); }

OdEdUserIO* OdEdCommandContext::baseIO() { return nullptr; }

OdEdCommandContextPtr OdEdCommandContext::cloneObject(OdEdUserIO*, OdRxObject*)
{
  return OdEdCommandContextPtr();
}

bool OdEdUserIO::interactive() { return true; }

void OdEdUserIO::putError(const OdString& text) { putString(text); }
