/*
 * Keeps a list of text editor extensions and finds the first one that accepts an entity. Init adds
 * an extension, and Uninit or its destructor removes it; both Find forms search in order of
 * registration, so an earlier extension wins. The forms of CanEditText and EditText that take a
 * pick point fall back to the plain ones, so an extension needs its own only if the point matters.
 * GetNoteEditor stands apart and passes its request to the gate.
 */
#include "cvytexteditorextension.h"

#include <algorithm>

#include "DbEntity.h"
#include "Ge/GePoint3d.h"
#include "cvyimbraqtgate.h"
#include "cvystring.h"

namespace
{
// Never destroyed: an extension that is itself a static of a module (one never unloaded before the
// process ends) takes itself off the list from its destructor, which may run after this file's.
std::vector<CVyTextEditorExtension*>& registry()
{
  static auto* extensions = new std::vector<CVyTextEditorExtension*>;
  return *extensions;
}
} // namespace

// Removal here keeps the list free of dangling pointers even if Uninit was not called.
CVyTextEditorExtension::~CVyTextEditorExtension() { Uninit(this); }

void CVyTextEditorExtension::Init(CVyTextEditorExtension* extension)
{
  auto& list = registry();
  // Null and repeated registrations are ignored; a repeat keeps its first place in the order.
  if (extension && std::find(list.begin(), list.end(), extension) == list.end())
    list.push_back(extension);
}

void CVyTextEditorExtension::Uninit(CVyTextEditorExtension* extension)
{
  auto& list = registry();
  list.erase(std::remove(list.begin(), list.end(), extension), list.end());
}

// This is the live list and not a copy: Init or Uninit during a loop over it can invalidate the
// iterators.
const std::vector<CVyTextEditorExtension*>& CVyTextEditorExtension::Extensions() { return registry(); }

CVyTextEditorExtension* CVyTextEditorExtension::Find(const OdDbEntity* entity)
{
  if (!entity)
    return nullptr;
  for (CVyTextEditorExtension* extension : registry())
    if (extension->CanEditText(entity))
      return extension;
  return nullptr;
}

void CVyTextEditorExtension::AddFilter(std::vector<OdString>&) {}

bool CVyTextEditorExtension::CanEditText(CVyCommandContext*, const OdDbEntity* entity, const OdGePoint3d&)
{
  return CanEditText(entity);
}

int CVyTextEditorExtension::EditText(CVyCommandContext* context, OdDbEntity* entity, const OdGePoint3d&)
{
  return EditText(context, entity);
}

CVyTextEditorExtension* CVyTextEditorExtension::Find(CVyCommandContext* context, const OdDbEntity* entity,
                                                     const OdGePoint3d& pickPoint)
{
  if (!entity)
    return nullptr;
  // Asks with the pick point, so an extension can decline part of an entity and leave it to a
  // later one.
  for (CVyTextEditorExtension* extension : registry())
    if (extension->CanEditText(context, entity, pickPoint))
      return extension;
  return nullptr;
}

int GetNoteEditor(CVyCommandContext* context, OdSmartPtr<OdDbEntity>& entity, int mode, int option,
                  const CVyString& prompt, std::vector<CVyTracker*>* trackers, OdGePlane* plane, bool flag)
{
  CVyIMBRAQTGate* gate = GetVyIMBRAQTGate();
  if (!gate || entity.isNull())
    return -5001;
  // The entity goes on as a smart pointer by reference, so the gate can put another object in it.
  return gate->GetNoteEditor(context, entity, mode, option, prompt, trackers, plane, flag);
}
