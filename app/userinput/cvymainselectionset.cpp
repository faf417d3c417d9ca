#include "userinput/cvymainselectionset.h"

#include "DbExtension.h"
#include "EdEditorImpl.h"
#include "Editor.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvyinputpointmanagerimpl.h"
#include "cvyuserio.h"

namespace
{
CVyInputPointManagerImpl* inputManagerOf(CVyDocument* document)
{
  if (!document)
    return nullptr;
  return dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO());
}
} // namespace

CVyMainSelectionSet::CVyMainSelectionSet(CVyDocument* document)
  : CVySelectionSetImplPrivate(document, true, true), m_owner(document)
{
  SetHighlight(true);
}

CVyMainSelectionSet::~CVyMainSelectionSet() = default;

void CVyMainSelectionSet::OnSelectionEnded()
{
  // Editor reactors may touch widgets: always on the main thread.
  CVyDbExtension::StaticExecuteInMainThread([] {
    OdEditorPtr editor = odedEditor();
    if (!editor.isNull())
      editor->fire_pickfirstModified();
  });
  CVySelectionSetImplPrivate::OnSelectionEnded();
  if (CVyInputPointManagerImpl* manager = inputManagerOf(m_owner))
    manager->UpdateOnMainSelectionChanged();
}

void CVyMainSelectionSet::OnRemoved(const OdDbObjectId& id)
{
  CVySelectionSetImplPrivate::OnRemoved(id);
  // What leaves the set leaves the highlight, whoever emptied it (Escape on the command line, a
  // command's start): the picture is made anew.
  if (IsHighlighted() && m_owner)
    if (auto* device = dynamic_cast<CVyDisplayDevice*>(m_owner->GetVyDisplayDevice()))
      device->invalidate();
  CVyInputPointManagerImpl* manager = inputManagerOf(m_owner);
  OdGePoint3d grip;
  if (manager && manager->GetGripPoint(grip) && manager->GetGripObjectId() == id)
    manager->SetGripPoint(nullptr);
}

void CVyMainSelectionSet::Save()
{
  auto copy = std::make_unique<CVySelectionSetImplPrivate>(m_owner, false, false);
  copy->SetDatabase(GetDatabase());
  copy->SetIdArray(GetIds());
  m_saved = std::move(copy);
}

void CVyMainSelectionSet::Restore()
{
  if (!m_saved)
    return;
  // Taking the snapshot out first: the content change below notifies reactors.
  std::unique_ptr<CVySelectionSetImplPrivate> saved = std::move(m_saved);
  if (IsEmpty())
    SetIdArray(saved->GetIds());
}
