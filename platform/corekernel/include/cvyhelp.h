#pragma once

#include <QString>
#include <QUrl>

#include <vector>

#include "cvystring.h"
#include "corekernel_export.h"

class QWidget;

// Where the online help lives; empty address = no online help.
struct COREKERNEL_EXPORT CVyWebHelpProperties
{
  QString baseUrl;
  QString language;
};

// One help request as the help service resolved it.
struct COREKERNEL_EXPORT CVyHelpRequest
{
  QString file;   // help file, or the address given to OpenHelp
  int topic = -1; // -1 for OpenHelp
  bool web = false;
  int flags = 0;
  QUrl url; // what was (or would have been) opened; empty when the request was refused
  bool opened = false;
};

// The help viewer. Requests open through the desktop (QDesktopServices); every request is also
// recorded. On the offscreen and minimal platforms, and with the interface off, nothing is
// opened: the request is only recorded.
class COREKERNEL_EXPORT CVyHelp
{
public:
  CVyHelp();
  virtual ~CVyHelp();

  // Shows a topic: from the online help when web is asked and enabled, else from the local
  // help file. False when neither can be had (no file, a missing file) or opening failed.
  virtual bool Help(const CVyString& file, int topic, bool web, QWidget* parent, int flags);
  // Opens an address (web or local path). external: in the desktop's own viewer.
  virtual bool OpenHelp(const CVyString& address, bool external, QWidget* parent, int flags);
  virtual bool IsWebHelpEnable() const;
  virtual CVyWebHelpProperties GetWebHelpProperties() const;
  void SetWebHelpProperties(const CVyWebHelpProperties& properties);

  std::vector<CVyHelpRequest> Requests() const;
  void ClearRequests();

protected:
  bool open(CVyHelpRequest request);

private:
  CVyWebHelpProperties m_web;
  std::vector<CVyHelpRequest> m_requests;
};

// The help service: the kernel's own until another is set (not owned; null restores the
// kernel's).
COREKERNEL_EXPORT CVyHelp* GetVyHelp();
COREKERNEL_EXPORT void SetVyHelp(CVyHelp* help);
