#pragma once

#include <vector>

#include "OdString.h"
#include "RxObject.h"
#include "commandbase_export.h"

class CVyCommandContext;
class CVyString;
class CVyTracker;
class OdDbEntity;
class OdGePlane;
class OdGePoint3d;

// An editor of texts that are not notes of their own (labels of block parameters, for
// example): "_EDITANNOTATION" asks the registered extensions, in the order they were
// registered, before it edits a text or note itself.
class COMMANDBASE_EXPORT CVyTextEditorExtension
{
public:
  virtual ~CVyTextEditorExtension();

  // Registers an extension (once; a second Init of the same one is ignored) and removes it.
  static void Init(CVyTextEditorExtension* extension);
  static void Uninit(CVyTextEditorExtension* extension);
  static const std::vector<CVyTextEditorExtension*>& Extensions();
  // The first registered extension that can edit the entity, or null.
  static CVyTextEditorExtension* Find(const OdDbEntity* entity);

  // What the extension may add to the pick filter of the edit command (nothing by default).
  virtual void AddFilter(std::vector<OdString>& classNames);
  virtual bool CanEditText(const OdDbEntity* entity) = 0;
  // 5100 when edited, -5002 cancelled, -5001 on an error.
  virtual int EditText(CVyCommandContext* context, OdDbEntity* entity) = 0;

  // The same knowing where the entity was picked, for an extension that edits one of several
  // texts of an entity; by default the point is not looked at.
  virtual bool CanEditText(CVyCommandContext* context, const OdDbEntity* entity, const OdGePoint3d& pickPoint);
  virtual int EditText(CVyCommandContext* context, OdDbEntity* entity, const OdGePoint3d& pickPoint);
  static CVyTextEditorExtension* Find(CVyCommandContext* context, const OdDbEntity* entity,
                                      const OdGePoint3d& pickPoint);
};

// The in-place editor of a text or note entity, as the program's widget gate runs it: 5100
// accepted, 5000 ended by a point elsewhere, -5002 cancelled, -5001 without a gate or an entity.
COMMANDBASE_EXPORT int GetNoteEditor(CVyCommandContext* context, OdSmartPtr<OdDbEntity>& entity, int mode,
                                     int option, const CVyString& prompt, std::vector<CVyTracker*>* trackers,
                                     OdGePlane* plane, bool flag);
