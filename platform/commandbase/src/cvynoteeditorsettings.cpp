/*
 * Remembers one editor tracker object per document without owning it: the QPointer turns null when
 * the QObject is destroyed, and the next lookup then drops the stale entry.
 */
#include "cvynoteeditorsettings.h"

#include <QObject>
#include <QPointer>

#include <map>

namespace
{
std::map<const CVyDocument*, QPointer<QObject>>& trackers()
{
  static std::map<const CVyDocument*, QPointer<QObject>> s_trackers;
  return s_trackers;
}
} // namespace

QObject* NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(const CVyDocument* document)
{
  const auto found = trackers().find(document);
  if (found == trackers().end())
    return nullptr;
  if (!found->second) {
    trackers().erase(found);
    return nullptr;
  }
  return found->second.data();
}

// A null tracker removes the document's entry, and a second tracker replaces the first.
void NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(const CVyDocument* document, QObject* tracker)
{
  if (!document)
    return;
  if (tracker)
    trackers()[document] = tracker;
  else
    trackers().erase(document);
}
