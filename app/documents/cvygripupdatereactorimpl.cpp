#include "documents/cvygripupdatereactorimpl.h"

#include "StaticRxObject.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvydocument.h"
#include "documents/cvydocumentimpl.h"
#include "documents/cvyeditorreactorimpl.h"
#include "cvyrunlongreactor.h"

namespace
{
OdStaticRxObject<CVyGripUpdateReactorImpl>& theReactor()
{
  static OdStaticRxObject<CVyGripUpdateReactorImpl> reactor;
  return reactor;
}
bool g_attached = false;

// A top-level command: alone on the stack, or under the LISP expression that called it.
bool topLevel(const CVyCommandContext& context)
{
  const unsigned int depth = context.GetCommandStackDepth();
  return depth == 1 || (depth >= 2 && context.IsLISPActive());
}
} // namespace

void CVyGripUpdateReactorImpl::commandEnded(OdEdCommand* command, OdEdCommandContext* context)
{
  CVyDocumentImpl* document = VyDocumentImplOf(CVyEditorReactorImpl::DocumentOf(context));
  CVyMainSelectionSet* main = document ? document->GetMainSelectionSet() : nullptr;
  if (!main)
    return;
  CVyCommandContext* commands = document->GetCommandContext();
  const CVyCommandToken* token = commands ? commands->GetActiveCommandToken() : nullptr;
  const OdInt32 flags = command ? command->flags() : 0;
  // A chain that may not touch the pickfirst set (a mouse hook, say) leaves it as it is.
  if (token && token->IsSelectionSetModificationAllowed() && !(flags & kKeepsPickfirst) &&
      topLevel(*commands) && !token->IsLISPRegisteredCommand())
    main->Clear();
  main->SetRemoveMode(false);
}

CVyGripUpdateReactorImpl& VyGripUpdateReactor() { return theReactor(); }

bool VyAttachGripUpdateReactor(OdEditor* editor)
{
  return VyAttachRunLongReactor(editor, &theReactor(), g_attached);
}

void VyDetachGripUpdateReactor(OdEditor* editor)
{
  VyDetachRunLongReactor(editor, &theReactor(), g_attached);
}
