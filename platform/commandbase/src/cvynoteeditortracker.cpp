/*
 * Runs an in-place edit of a text entity: keys change m_text, a clone of the entity shows the
 * result, and the entity itself is written only when Enter accepts. Each way to end goes through
 * post, which sends a result code to the document and sets m_ended; after that Update ignores
 * input and DrawTracker draws nothing.
 */
#include "cvynoteeditortracker.h"

#include <QEvent>
#include <QKeyEvent>

#include "DbText.h"
#include "Ge/GeExtents3d.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvyhittestinfo.h"
#include "cvysystemservices.h"
#include "cvyview.h"

CVyNoteEditorTracker::CVyNoteEditorTracker(CVyDocument* document, OdSmartPtr<OdDbEntity>& entity, int mode,
                                           const OdGePlane& plane, bool flag, int option)
  : CVyTracker(CVyString(L"CVyNoteEditorTracker")), m_document(document), m_entity(entity), m_mode(mode),
    m_plane(plane), m_flag(flag), m_option(option)
{
  // Any other kind of entity leaves m_text empty and m_shown null, so nothing is drawn, though
  // keys and clicks are still handled.
  if (OdDbText* text = OdDbText::cast(m_entity.get())) {
    m_text = CVyString(text->textString()).toQString();
    m_shown = OdDbEntity::cast(text->clone());
  }
}

CVyNoteEditorTracker::~CVyNoteEditorTracker() = default;

void CVyNoteEditorTracker::post(int type, const OdGePoint3d* point)
{
  m_ended = true;
  OdResBufPtr answer = OdResBuf::newRb(type);
  if (point)
    answer->setPoint3d(*point);
  if (CVySystemServices* hub = GetVySystemServices()) {
    CVySystemServices::CVyExpressionParserData data;
    hub->SendStringToExecute(m_document, &data, answer);
  }
}

void CVyNoteEditorTracker::showText()
{
  if (OdDbText* shown = OdDbText::cast(m_shown.get())) {
    try {
      shown->setTextString(CVyString(m_text).toOdString());
    } catch (const OdError&) {
      // What cannot be shown is still checked when the edit is accepted.
    }
  }
}

void CVyNoteEditorTracker::DrawTracker(CVyTrackerContext* context)
{
  if (context && !m_ended && !m_shown.isNull())
    context->DrawDrawable(m_shown.get());
}

int CVyNoteEditorTracker::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  if (m_ended || !hit)
    return 0;
  QEvent* event = hit->GetPointerEvent();
  if (hit->IsEscapePressed()) {
    post(-5002, nullptr);
    return 0;
  }
  if (event && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift+Enter neither accepts nor adds text, as its character is not printable and fails the
    // last branch.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
      if (OdDbText* text = OdDbText::cast(m_entity.get())) {
        try {
          // If the entity refuses the text, the edit ends with -5001 rather than 5100.
          text->setTextString(CVyString(m_text).toOdString());
        } catch (const OdError&) {
          post(-5001, nullptr);
          return 0;
        }
      }
      post(5100, nullptr);
    } else if (key->key() == Qt::Key_Backspace) {
      // chop on an empty string does nothing, so Backspace has no effect once the text is gone.
      m_text.chop(1);
      showText();
    } else if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
      m_text += key->text();
      showText();
    }
    return 0;
  }
  if (hit->IsLeftButtonPressed()) {
    CVyView* view = context ? context->GetVyView() : hit->GetVyView();
    const OdGePoint3d point =
      view ? view->ScreenToWorld(QPointF(hit->GetCursorPosition())) : hit->GetCursor().GetRawPoint();
    OdGeExtents3d extents;
    // A null entity or one without extents counts as outside, so the click ends the edit with 5009
    // and its point. The extents are those of the entity, not of the text typed so far.
    const bool inside = !m_entity.isNull() && m_entity->getGeomExtents(extents) == eOk && extents.contains(point);
    if (!inside)
      post(5009, &point);
  }
  return 0;
}
