#pragma once

#include <QString>

#include "DbEntity.h"
#include "Ge/GePlane.h"
#include "commandbase_export.h"
#include "cvytracker.h"

class CVyDocument;

// The in-place editor of a note: keys typed while it runs edit the text, Enter accepts (the
// text goes into a text entity), Escape cancels and a left press outside the note ends the edit
// with that point. A text entity is shown as typed so far, on a copy, until the edit ends. Each ending is posted once to the document as the answer of the wait that
// runs the editor: type 5100 accepted, -5002 cancelled, 5009 the point.
class COMMANDBASE_EXPORT CVyNoteEditorTracker : public CVyTracker
{
public:
  CVyNoteEditorTracker(CVyDocument* document, OdSmartPtr<OdDbEntity>& entity, int mode, const OdGePlane& plane,
                       bool flag, int option);
  ~CVyNoteEditorTracker() override;

  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  void DrawTracker(CVyTrackerContext* context) override;

  const QString& GetText() const { return m_text; }
  int GetMode() const { return m_mode; }
  int GetOption() const { return m_option; }
  bool GetFlag() const { return m_flag; }
  const OdGePlane& GetPlane() const { return m_plane; }
  bool IsEnded() const { return m_ended; }

private:
  void post(int type, const OdGePoint3d* point);
  void showText();

  CVyDocument* m_document;
  OdSmartPtr<OdDbEntity>& m_entity;
  int m_mode;
  OdGePlane m_plane;
  bool m_flag;
  int m_option;
  QString m_text;
  OdSmartPtr<OdDbEntity> m_shown;
  bool m_ended = false;
};
