#pragma once

#include <limits>

#include "Ge/GePoint3d.h"
#include "cvystring.h"
#include "cvytracker.h"
#include "qpxresbuf.h"

class CVyDocument;

// The tracker of the developer-API input request. Typed keys reach the command line through the
// input point manager's own key handling, which the flag 0x20 would keep them from; the render
// base has no such handling for the tracker to take over, so Update keeps the state.
class CVyQPXInputTracker : public CVyTracker
{
public:
  explicit CVyQPXInputTracker(int flags);
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;
  int GetFlags() const { return m_flags; }

private:
  int m_flags;
  char m_reserved[2] = {0, 0};
};

// The tracker of grread: posts the first button, key or (with the track flag) movement of the
// wait to the document as its answer, and remembers what it was.
class CVyQPXGrReadTracker : public CVyTracker
{
public:
  CVyQPXGrReadTracker(CVyDocument* document, int flags, bool track, int cursorType);
  int Update(CVyTrackerContext* context, CVyHitTestInfo* hit) override;

  int GetButton() const { return m_button; }
  bool IsCharacter() const { return m_character; }
  const CVyString& GetText() const { return m_text; }
  bool IsActive() const { return m_active; }
  int GetCursorType() const { return m_cursorType; }

private:
  void resetLastPoint();
  void post(const OdResBufPtr& answer);

  CVyDocument* m_document;
  int m_flags;
  bool m_track;
  int m_cursorType;
  int m_button = 0;
  bool m_character = false;
  OdGePoint3d m_last;
  CVyString m_text;
  bool m_active = true;
};

// Releases a developer-API list (nodes and their texts), iteratively.
void vyQpxReleaseList(qpx_resbufW* list);
