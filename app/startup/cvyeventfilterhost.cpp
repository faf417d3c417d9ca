/*
 * Gives the event code one replaceable object to ask about trackers, input and settings. Most base
 * methods are neutral answers; the drawing window and the two settings are really looked up. A
 * CVyEventFilterHostScope puts another host in place while it lives, and Get returns the one in
 * place.
 */
#include "startup/cvyeventfilterhost.h"
#include "services/cvynohostinstalled.h"

#include <QWidget>

#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "cvyaccessors.h"

namespace
{
// Not owned: a host must outlive the scope that installed it.
CVyEventFilterHost* s_installed = nullptr;

CVyHostAppServices* hostServices()
{
  // Null both without services and when the installed services are of another class; the settings
  // then read as false and 0.
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}
} // namespace

CVyEventFilterHost::~CVyEventFilterHost() = default;

void CVyEventFilterHost::UpdateTrackers(CVyDocument*, QEvent*) {}
bool CVyEventFilterHost::HasInputPointManager(CVyDocument*) { return false; }
void CVyEventFilterHost::AllowAbortOperation(CVyDocument*, bool) {}
OdGePoint3d CVyEventFilterHost::GetFinalPoint(CVyDocument*) { return OdGePoint3d::kOrigin; }
bool CVyEventFilterHost::TakeSkipCurrentInputPoint(CVyDocument*) { return false; }

QWidget* CVyEventFilterHost::GetDrawingWindow(CVyDocument* document)
{
  return document ? document->GetVyDocumentWindow() : nullptr;
}

bool CVyEventFilterHost::ActiveViewAcceptsPoint(CVyDocument*, const QPoint&) { return false; }
bool CVyEventFilterHost::IsInterruptibleCommandRunning(CVyDocument*) { return false; }
CVyExpressionParser* CVyEventFilterHost::GetCurrentExpressionParser(CVyDocument*) { return nullptr; }
void CVyEventFilterHost::CheckAndReportXrefFileNotFound(CVyDocument*) {}
CVyDocumentPtr CVyEventFilterHost::ActiveDocumentReference() { return CVyDocumentPtr(); }

bool CVyEventFilterHost::IsTouchScreenMode()
{
  CVyHostAppServices* services = hostServices();
  return services && services->getTOUCHSCREENMODE();
}

int CVyEventFilterHost::GetDebugMode2()
{
  CVyHostAppServices* services = hostServices();
  return services ? services->getDEBUGMODE2() : 0;
}

// Each call without an installed host reports that first, and falls back on the shared defaults if
// the report returns.
CVyEventFilterHost& CVyEventFilterHost::Get()
{
  static CVyEventFilterHost defaults;
  if (!s_installed)
    VyNoHostInstalled("CVyEventFilterHost");
  return s_installed ? *s_installed : defaults;
}

// The previous host is saved before the body overwrites it. Scopes must end in reverse order: if
// an outer scope ended first, the inner one would later put the outer host back.
CVyEventFilterHostScope::CVyEventFilterHostScope(CVyEventFilterHost& host) : m_previous(s_installed)
{
  s_installed = &host;
}

CVyEventFilterHostScope::~CVyEventFilterHostScope() { s_installed = m_previous; }
