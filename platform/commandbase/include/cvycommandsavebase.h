#pragma once

#include "commandbase_export.h"

class CVyFileData;
class OdDbDatabase;
class OdEdCommandContext;
class OdEdUserIO;

// Saving a drawing under a name the user gives, for callers that are not the save commands
// themselves (a wizard that needs its drawing saved first): the program's save-as with its
// questions on the context's input.
class COMMANDBASE_EXPORT CVyCommandSaveBase
{
public:
  // 5100 when saved, -5002 when the user cancelled, -5001 when the drawing is not the
  // context's, nothing can ask or the save failed. The file description, the two switches and
  // the file type are the save-as command's own choices here.
  static int saveAs(OdDbDatabase* db, OdEdUserIO* io, OdEdCommandContext* context, CVyFileData* fileData,
                    bool interactive, bool silent, int fileType);
};

// The annotation edit ("_EDITANNOTATION"): the one pre-selected entity or one picked, edited by
// the first text editor extension that takes it, else in place when it is a text or a note.
COMMANDBASE_EXPORT int VyEditAnnotation(OdEdCommandContext* context);
