#pragma once

#include <QFileInfo>
#include <QString>

#include "RxDynamicLinker.h"
#include "RxInit.h"
#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyeditor.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"

// Small shared steps of the main window and its workspace.
namespace VyMainWindow
{
// The program's host application services; null before the hub has them.
inline CVyHostAppServices* HostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

// The drawing of the active document; null without one.
inline CVyDatabase* ActiveDatabase()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}

// No command runs in the document; a document without a command context counts as idle.
inline bool IsQuiescent(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return !context || context->IsQuiescent();
}

// A name given with "ld" that is an SDK extension module (by its extension, or a name the module
// folders hold): it loads without a drawing. Anything else (add-in libraries, extended API
// modules, LISP files) loads into a drawing.
inline bool IsStartupModule(const QString& name)
{
  const QString suffix = QFileInfo(name).suffix().toLower();
  for (const char* own : {"tx", "txv", "drx"})
    if (suffix == QLatin1String(own))
      return true;
  return suffix.isEmpty() && !odrxFindModuleFile(OdString(name.toStdWString().c_str())).isEmpty();
}

// FILETABSTATE: 0 hides the drawing tabs; 1 without host services.
inline int FileTabState()
{
  CVyHostAppServices* host = HostServices();
  return host ? host->getFILETABSTATE() : 1;
}

// Calls fn for every kernel reactor of the program's editor; nothing before the SDK runs.
template <class Fn>
void ForEachEditorReactor(Fn&& fn)
{
  if (!odIsInitialized())
    return;
  OdEditorPtr editor = odedEditor();
  auto* vyEditor = dynamic_cast<CVyEditor*>(editor.get());
  if (!vyEditor)
    return;
  for (const CVyEditorReactorPtr& reactor : vyEditor->GetVyReactors())
    if (!reactor.isNull())
      fn(reactor.get());
}
} // namespace VyMainWindow
