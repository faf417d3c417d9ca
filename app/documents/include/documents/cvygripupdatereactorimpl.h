#pragma once

#include "cvyeditor.h"

class OdEditor;

// Empties a document's main selection set after a top-level command that may use it up, and takes
// the set out of remove mode after every command, so the next pick starts afresh. Lives with the
// hub for the whole run, beside the editor reactor.
class CVyGripUpdateReactorImpl : public CVyEditorReactor
{
public:
  // Commands flagged so keep the pickfirst set.
  static constexpr OdInt32 kKeepsPickfirst = 0x04000000;

  void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
};

// The program's one grip update reactor, never reference counted away.
CVyGripUpdateReactorImpl& VyGripUpdateReactor();
// Adds it to the editor's reactors (the registered editor when null); once, however often it is
// called. False without an editor.
bool VyAttachGripUpdateReactor(OdEditor* editor = nullptr);
// Takes it off again; nothing when it is not attached.
void VyDetachGripUpdateReactor(OdEditor* editor = nullptr);
