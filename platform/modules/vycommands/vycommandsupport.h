#pragma once

// What the module's commands share: the drawing, document and hub of a command, file names as a
// script gives them, and messages on the command line.
#include <QString>

#include "DbDatabase.h"
#include "EdCommandContext.h"
#include "EdUserIO.h"
#include "ResBuf.h"
#include "cvystring.h"

class CVyDocument;
class CVyPointRequests;
class CVyDocumentManager;
class CVySystemServices;
class CVyInputPointManagerImpl;
class CVyTracker;

namespace vycommands
{
// The group the module's commands are filed under.
OdString groupName();

// The program's drawings open their undo step with the command; a bare SDK drawing gets one here.
void openUndoStep(OdDbDatabase* db);

// The drawing the command works on, or null.
OdDbDatabase* databaseOf(OdEdCommandContext* context);
// The block new entities go to: the drawing's active space, model space for a bare SDK drawing.
OdDbObjectId currentSpace(OdDbDatabase* db);
// The point, or false for an empty answer. An input that can say so without raising
// OdEdEmptyInput (requests, the input cast once by the caller) is asked that way: Enter ends every
// LINE of a script.
bool pointOrEmpty(OdEdUserIO* io, CVyPointRequests* requests, const OdString& prompt, const OdGePoint3d* base,
                  const OdString& keywords, OdGePoint3d& point);
// The drawing's (or the program's) variable of that name, or null where it has none.
OdResBufPtr sysVar(OdDbDatabase* db, const wchar_t* name);
// The document the command runs in (its command context's), or null.
CVyDocument* documentOf(OdEdCommandContext* context);
CVyDocumentManager* documentManager();

// Remembers the folder the program was started in (the module's load), where relative names
// are taken.
void noteStartFolder();
QString absoluteFileName(const QString& name);
// The typed file name without blanks around it and without the quotes around a name with blanks.
QString unquoted(const QString& answer);

// Writes the drawing as DXF of the version through a temporary file renamed into place, so a
// failed write loses nothing; false with why when the file could not be written. The SDK's error
// reaches the caller when the drawing does not write.
bool writeDxfSafely(OdDbDatabase* db, const QString& path, OdDb::DwgVersion version, QString* why);

// True where a dialog may not wait for an answer: no interface or main window, no widget
// application, or a script running.
bool noDialogs();

// Writes a line to the command's output (the hub's command line for a command without a drawing).
void say(OdEdUserIO* io, const QString& text);
// Says why the command refused the answer it was given and asks again: the document's input
// engine also tells whoever drives the input (a script nobody else can correct ends there).
void refuse(OdEdCommandContext* context, OdEdUserIO* io, const QString& text);
// The same for a command that knows only its drawing.
void refuse(OdDbDatabase* db, OdEdUserIO* io, const QString& text);

// A tracker the document's input engine updates and draws while the scope lasts.
class TrackerScope
{
public:
  TrackerScope(CVyDocument* document, CVyTracker* tracker);
  ~TrackerScope();
  TrackerScope(const TrackerScope&) = delete;
  TrackerScope& operator=(const TrackerScope&) = delete;

private:
  CVyInputPointManagerImpl* m_manager;
  CVyTracker* m_tracker;
};
} // namespace vycommands
