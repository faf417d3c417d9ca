#pragma once

#include "OdPlatform.h"
#include "RxObject.h"

class OdDbDatabase;
class OdDbFullSubentPath;
class OdGiDrawable;
class OdGsModel;
class OdGsView;
class OdGeExtents3d;

// The cache a graphics model keeps for one drawable (see OdGiDrawable::gsNode).
class ODSDK_EXPORT OdGsCache : public OdRxObject
{
public:
  virtual OdGsModel* model() const = 0;
  // The drawable goes: the cache lets go of it.
  virtual void setDrawableNull() = 0;

  // The box the cache holds of its drawable. False from extents when it holds none; isEmpty
  // true when the drawable draws nothing at all. The box is the view-independent one (view null).
  virtual bool extents(const OdGsView* view, OdGeExtents3d& box) const;
  virtual bool isEmpty() const;
};

// A graphics model: the cache of a drawing's display data that the devices share. The render
// framework supplies the one implementation; the drawing tells it of its changes.
class ODSDK_EXPORT OdGsModel
{
public:
  enum InvalidationHint
  {
    kInvalidateAll = 0,
    kInvalidateIsolines = 1,
    kInvalidateViewportCache = 2,
    kInvalidateAttributes = 3,
    kInvalidateFacets = 4
  };
  virtual ~OdGsModel();
  // A drawable was added to, changed in or taken from its parent (a block; null for the top).
  virtual void onAdded(OdGiDrawable* added, OdGiDrawable* parent);
  virtual void onModified(OdGiDrawable* modified, OdGiDrawable* parent);
  virtual void onErased(OdGiDrawable* erased, OdGiDrawable* parent);
  virtual void invalidate(InvalidationHint hint);

  // Display flags kept per drawable (kHighlighted: shown highlighted); the bits of setMask are
  // set, then those of clearMask cleared. The path form flags a part of a nested entity.
  enum EntityFlags
  {
    kHighlighted = 2
  };
  virtual void setEntityFlags(const OdGiDrawable* drawable, OdUInt32 setMask, OdUInt32 clearMask);
  virtual void setSubentityFlags(const OdDbFullSubentPath& path, OdUInt32 setMask, OdUInt32 clearMask);
  // The pending display changes of the drawable in that drawing are made now.
  virtual void flushGraphics(OdDbDatabase* db, const OdGiDrawable* drawable);
};
