// The overrule kinds of entities and drawables, and the entity calls they take over.
#include "DbEntityOverrule.h"
#include "Gi/GiDrawableOverrule.h"
#include "RxInit.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbTransformOverrule, OdRxOverrule)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiDrawableOverrule, OdRxOverrule)

ODRX_REGISTER_BUILTIN_CLASS(OdDbTransformOverrule, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdGiDrawableOverrule, 2);

namespace
{
// Null means that no overrule applies, and the caller then goes to the entity's own sub method.
// The cast relies on findOverrule being asked for this class's descriptor.
OdDbTransformOverrule* transformOverruleOf(const OdDbEntity* entity)
{
  return static_cast<OdDbTransformOverrule*>(OdRxOverrule::findOverrule(entity, OdDbTransformOverrule::desc()));
}
} // namespace

// The base forms call the entity's sub methods, not its public ones. A public call would look up
// the overrule again and could come back here without end, so a derived overrule can use these
// forms to reach the default behaviour.
OdResult OdDbTransformOverrule::transformBy(OdDbEntity* entity, const OdGeMatrix3d& xform)
{
  return entity ? entity->subTransformBy(xform) : eNullEntityPointer;
}

OdResult OdDbTransformOverrule::getTransformedCopy(const OdDbEntity* entity, const OdGeMatrix3d& xform,
                                                   OdDbEntityPtr& copy)
{
  return entity ? entity->subGetTransformedCopy(xform, copy) : eNullEntityPointer;
}

OdResult OdDbTransformOverrule::explode(const OdDbEntity* entity, OdRxObjectPtrArray& entities)
{
  return entity ? entity->subExplode(entities) : eNullEntityPointer;
}

bool OdDbTransformOverrule::cloneMeForDragging(OdDbEntity* entity)
{
  return entity && entity->subCloneMeForDragging();
}

bool OdDbTransformOverrule::hideMeForDragging(const OdDbEntity* entity)
{
  return entity && entity->subHideMeForDragging();
}

namespace
{
// The cast gives null for a null drawable as well as for one that is no entity, so callers still
// have to test the drawable itself.
const OdDbEntity* entityOf(const OdGiDrawable* drawable) { return dynamic_cast<const OdDbEntity*>(drawable); }
} // namespace

// For an entity the base forms are its own drawing; any other drawable draws as it does anyway.
OdUInt32 OdGiDrawableOverrule::setAttributes(const OdGiDrawable* drawable, OdGiDrawableTraits* traits)
{
  if (const OdDbEntity* entity = entityOf(drawable))
    return entity->subSetAttributes(traits);
  return drawable ? drawable->setAttributes(traits) : 0;
}

bool OdGiDrawableOverrule::worldDraw(const OdGiDrawable* drawable, OdGiWorldDraw* draw)
{
  if (const OdDbEntity* entity = entityOf(drawable))
    return entity->subWorldDraw(draw);
  return drawable && drawable->worldDraw(draw);
}

void OdGiDrawableOverrule::viewportDraw(const OdGiDrawable* drawable, OdGiViewportDraw* draw)
{
  if (const OdDbEntity* entity = entityOf(drawable))
    entity->subViewportDraw(draw);
  else if (drawable)
    drawable->viewportDraw(draw);
}

OdUInt32 OdGiDrawableOverrule::viewportDrawLogicalFlags(const OdGiDrawable* drawable, OdGiViewportDraw* draw)
{
  // An entity reports no flags and is not asked for them; only other drawables answer for
  // themselves.
  if (entityOf(drawable))
    return 0;
  return drawable ? drawable->viewportDrawLogicalFlags(draw) : 0;
}

OdUInt32 OdGiDrawableOverrule::regenSupportFlags(const OdGiDrawable* drawable)
{
  if (entityOf(drawable))
    return 0;
  return drawable ? drawable->regenSupportFlags() : 0;
}

OdResult OdDbEntity::getTransformedCopy(const OdGeMatrix3d& xfm, OdDbEntityPtr& copy) const
{
  // The open check stands before the lookup, so it holds whether or not an overrule takes the
  // call.
  assertReadEnabled();
  if (OdDbTransformOverrule* overrule = transformOverruleOf(this))
    return overrule->getTransformedCopy(this, xfm, copy);
  return subGetTransformedCopy(xfm, copy);
}

OdResult OdDbEntity::subGetTransformedCopy(const OdGeMatrix3d& xfm, OdDbEntityPtr& copy) const
{
  OdDbEntityPtr clone = OdDbEntity::cast(this->clone());
  if (clone.isNull())
    return eNotApplicable;
  // The clone is transformed, never this entity. The caller's pointer is set only on success, so
  // after a failure it still holds what it held before.
  const OdResult res = clone->transformBy(xfm);
  if (res == eOk)
    copy = clone;
  return res;
}

OdResult OdDbEntity::explode(OdRxObjectPtrArray& entitySet) const
{
  assertReadEnabled();
  if (OdDbTransformOverrule* overrule = transformOverruleOf(this))
    return overrule->explode(this, entitySet);
  return subExplode(entitySet);
}

// The default for entities that cannot be broken up: the set is left as it came.
OdResult OdDbEntity::subExplode(OdRxObjectPtrArray&) const { return eNotApplicable; }

bool OdDbEntity::cloneMeForDragging()
{
  if (OdDbTransformOverrule* overrule = transformOverruleOf(this))
    return overrule->cloneMeForDragging(this);
  return subCloneMeForDragging();
}

bool OdDbEntity::subCloneMeForDragging() { return true; }

bool OdDbEntity::hideMeForDragging() const
{
  if (OdDbTransformOverrule* overrule = transformOverruleOf(this))
    return overrule->hideMeForDragging(this);
  return subHideMeForDragging();
}

bool OdDbEntity::subHideMeForDragging() const { return true; }

// The entity must not be null. The overrule's base form tests for that, but the fallback here
// dereferences the pointer directly.
OdResult oddbTransformWithOverrule(OdDbEntity* entity, const OdGeMatrix3d& xfm)
{
  if (OdDbTransformOverrule* overrule = transformOverruleOf(entity))
    return overrule->transformBy(entity, xfm);
  return entity->subTransformBy(xfm);
}
