/*
 * Collects typed text for a document and keeps the switches between keyword and pointer input.
 * Trackers are found through a map keyed by document, which the constructor and destructor
 * maintain. Event handlers return true when they used the event and false when it is left to the
 * caller.
 */
#include "cvydynamicinputtracker.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <map>

namespace
{
std::map<CVyDocument*, CVyDynamicInputTracker*>& registry()
{
  static std::map<CVyDocument*, CVyDynamicInputTracker*> s_trackers;
  return s_trackers;
}
} // namespace

CVyDynamicInputTracker::CVyDynamicInputTracker(CVyDocument* document)
  : CVyTracker(CVyString("CVyDynamicInputTracker")), m_document(document)
{
  // A later tracker for the same document takes over the entry.
  if (document)
    registry()[document] = this;
}

CVyDynamicInputTracker::~CVyDynamicInputTracker()
{
  const auto it = registry().find(m_document);
  // If tracker B has replaced A, destroying A must leave B's entry in place.
  if (it != registry().end() && it->second == this)
    registry().erase(it);
}

CVyDynamicInputTracker* CVyDynamicInputTracker::GetTracker(CVyDocument* document)
{
  const auto it = registry().find(document);
  return it == registry().end() ? nullptr : it->second;
}

void CVyDynamicInputTracker::reInitializeTracker(int kind)
{
  m_kind = kind;
  m_text.clear();
  m_error = CVyString();
  m_ambiguous = false;
}

void CVyDynamicInputTracker::DecrementSuppression()
{
  if (m_suppressed > 0)
    --m_suppressed;
}

bool CVyDynamicInputTracker::processEvent(QEvent* event)
{
  if (!event || event->type() != QEvent::KeyPress || IsSuppressed())
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Backspace) {
    // With no text to edit, Backspace and Escape are not consumed and can act elsewhere.
    if (m_text.isEmpty())
      return false;
    m_text.chop(1);
    return true;
  }
  if (key->key() == Qt::Key_Escape) {
    if (m_text.isEmpty())
      return false;
    m_text.clear();
    return true;
  }
  const QString typed = key->text();
  // Enter yields a control character, which is not printable, so it is not added.
  if (typed.isEmpty() || !typed.at(0).isPrint())
    return false;
  m_text += typed;
  return true;
}

bool CVyDynamicInputTracker::inputMethodEvent(QInputMethodEvent* event)
{
  if (!event || IsSuppressed() || event->commitString().isEmpty())
    return false;
  m_text += event->commitString();
  return true;
}

void CVyDynamicInputTracker::SetSwitchToKeywordInput(bool on, const CVyString& text)
{
  m_keywordInput = on;
  m_keywordText = on ? text : CVyString();
  // Turning one mode on turns the other off; turning one off does not start the other.
  if (on)
    m_pointerInput = false;
}

void CVyDynamicInputTracker::SetSwitchToPointerInput(bool on)
{
  m_pointerInput = on;
  if (on) {
    m_keywordInput = false;
    m_keywordText = CVyString();
    m_keywordListShown = false;
  }
}
