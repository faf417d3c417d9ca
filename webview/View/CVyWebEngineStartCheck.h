#pragma once

#include <QString>

#include "webview/View/webview_export.h"

// What would keep Qt WebEngine from starting, found before its first view is made: its helper
// process ends the whole program when it refuses (run as root without its sandbox switch, no
// helper program, no sandbox the system allows). Empty when the engine can start. Where there is
// no GPU the engine is asked to draw without one (its GPU process would fail), before it starts.
namespace CVyWebEngineStartCheck
{
WEBVIEW_EXPORT QString Refusal();
// The same with the program's state given, for the table of cases.
struct Facts
{
  bool root = false;
  bool sandboxSwitch = false;
  bool helperFound = true;
  QString helper;
  bool userNamespaces = true;
};
WEBVIEW_EXPORT QString RefusalOf(const Facts& facts);
WEBVIEW_EXPORT Facts Gather();
} // namespace CVyWebEngineStartCheck
