/*
 * Command context that keeps objects by name and asks for the document's database when needed
 * instead of storing one.
 */
#include "cvycommandcontext.h"

#include "RxInit.h"
#include "cvydatabase.h"
#include "cvydocument.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CVyCommandContext, OdEdCommandContext)
// Registered with the SDK's own classes: the editor's reactors ask contexts whether they are one.
ODRX_REGISTER_BUILTIN_CLASS(CVyCommandContext, 2);

CVyCommandContext::CVyCommandContext() = default;
CVyCommandContext::~CVyCommandContext() = default;

OdEdFunctionIO* CVyCommandContext::funcIO() { return nullptr; }

// A null object removes the name, so arbitraryData answers null just for names that are not set.
void CVyCommandContext::setArbitraryData(const OdString& name, OdRxObject* data)
{
  if (data)
    m_data[name] = data;
  else
    m_data.erase(name);
}

OdRxObjectPtr CVyCommandContext::arbitraryData(const OdString& name) const
{
  auto it = m_data.find(name);
  return it == m_data.end() ? OdRxObjectPtr() : it->second;
}

// Looked up on each call, so the answer follows GetVyDocument; null without a document.
OdDbDatabase* CVyCommandContext::database()
{
  CVyDocument* document = GetVyDocument();
  return document ? document->GetVyDatabase() : nullptr;
}
