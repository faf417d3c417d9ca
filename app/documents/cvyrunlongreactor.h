#pragma once

#include "Editor.h"

// The documents' run-long editor reactors (the editor reactor, the grip update reactor) are added
// to an editor once: the named one, else the registered editor. attached keeps whether it is.
inline bool VyAttachRunLongReactor(OdEditor* editor, OdEditorReactor* reactor, bool& attached)
{
  OdEditorPtr keep;
  OdEditor* target = editor ? editor : (keep = odedEditor()).get();
  if (!target)
    return false;
  if (!attached)
    target->addReactor(reactor);
  attached = true;
  return true;
}

inline void VyDetachRunLongReactor(OdEditor* editor, OdEditorReactor* reactor, bool& attached)
{
  OdEditorPtr keep;
  OdEditor* target = editor ? editor : (keep = odedEditor()).get();
  if (!target || !attached)
    return;
  target->removeReactor(reactor);
  attached = false;
}
