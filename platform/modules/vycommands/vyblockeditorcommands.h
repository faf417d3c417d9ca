#pragma once

class OdDbDatabase;
class OdEdCommandContext;
class OdEdUserIO;
class CVyDocument;

namespace vycommands
{
// The block editor, as far as a scripted session needs it: EDITBLOCK opens a session on a named
// block (a copy of it becomes the block the editor shows), CBSAVE writes the copy back into the
// block, and CBCLOSE ends the session, asking first what to do with changes not saved. The
// customizable-block service hears each step and makes, saves and erases its authoring entities.
int BEdit(OdEdCommandContext* context);
// The module's start and end: the editor reactor that tells, when the program ends, what became
// of a session still open.
void startBlockEditor();
void stopBlockEditor();
int BSave(OdEdCommandContext* context);
// The drawing as a block (what the block editor's reactor offers for a drawing that is one):
// said to be unavailable, ending normally so that a script goes on.
int BEditDrawing(OdEdCommandContext* context);
int BClose(OdEdCommandContext* context);

// Before the document or the program closes: ends the document's session as CBCLOSE does; false
// when the user keeps it open (Cancel).
bool endBlockEditor(OdEdUserIO* io, CVyDocument* document);

// While the drawing is written (every save of a program drawing, WBLOCK *): a session's copy and
// the reference that shows it are not part of the file; the drawing holds the edited block as it
// was last saved. Nested, the outer one does the work.
class BlockEditorSetAside
{
public:
  explicit BlockEditorSetAside(OdDbDatabase* db);
  ~BlockEditorSetAside();
  BlockEditorSetAside(const BlockEditorSetAside&) = delete;
  BlockEditorSetAside& operator=(const BlockEditorSetAside&) = delete;

private:
  CVyDocument* m_document = nullptr;
  OdDbDatabase* m_db = nullptr;
  bool m_undoWasDisabled = false;
};
} // namespace vycommands
