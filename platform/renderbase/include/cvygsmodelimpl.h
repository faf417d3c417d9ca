#pragma once

#include <QDataStream>

#include <map>
#include <set>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeExtents3d.h"
#include "Gs/GsModel.h"
#include "renderbase_export.h"

class CVyDeviceReactor;
class CVyView;
class OdDbDatabase;
class OdDbEntity;

// The graphics model of a drawing: which objects the devices show and the cache of their
// geometry, kept across a layout switch and saved with the session.
class RENDERBASE_EXPORT CVyGsModelImpl : public OdGsModel
{
public:
  explicit CVyGsModelImpl(OdDbDatabase* db);
  ~CVyGsModelImpl() override;
  CVyGsModelImpl(const CVyGsModelImpl&) = delete;
  CVyGsModelImpl& operator=(const CVyGsModelImpl&) = delete;

  OdDbDatabase* GetDatabase() const { return m_db; }
  // The drawing is going away: the model forgets it and everything cached for it.
  void ReleaseDatabase(OdDbDatabase* db);
  void OnAttach() { ++m_attached; }
  void OnLayoutSwitch();
  int GetAttachCount() const { return m_attached; }

  // An object changed: (8, 0) modified, (0, 8) added, (0, 32) erased, (32, 0) unerased.
  void OnModified(const OdDbObjectId& id, int oldFlags, int newFlags);
  // A drawing object asks to be shown anew: it joins the pending updates.
  void onModified(OdGiDrawable* modified, OdGiDrawable* parent) override;
  // (1, 0) takes the entity off the picture, (0, 1) draws it.
  void RedrawEntity(const OdDbObjectId& id, int undraw, int draw);
  bool IsDrawn(const OdDbObjectId& id) const { return m_drawn.count(id) != 0; }
  // The entities taken off the picture and not drawn again yet, sorted; the devices leave them out.
  const std::set<OdDbObjectId>& GetOffScreen() const { return m_offScreen; }
  // The same for an open entity, where 2 highlights (first number) or ends the highlight
  // (second number); null changes nothing.
  void RedrawEntity(const OdDbEntity* entity, int undraw, int draw);
  bool IsHighlighted(const OdDbObjectId& id) const { return m_highlighted.count(id) != 0; }
  const std::vector<OdDbObjectId>& GetPendingUpdates() const { return m_pending; }
  void ClearPendingUpdates() { m_pending.clear(); }

  void SetDeviceReactor(CVyDeviceReactor* reactor) { m_reactor = reactor; }
  CVyDeviceReactor* GetDeviceReactor() const { return m_reactor; }

  // The cached extents of the drawn objects, by handle. Deserialize refuses a stream it did
  // not write (false, the model unchanged).
  bool Serialize(QDataStream& stream) const;
  bool Deserialize(QDataStream& stream);
  void CleanUpSerializedData();
  bool HasSerializedData() const { return !m_restored.empty(); }
  const std::map<OdUInt64, OdGeExtents3d>& GetSerializedData() const { return m_restored; }
  // Forgets the cache of the database (all, when it is the model's).
  void DiscardCache(OdDbDatabase* db);
  // Fields are refreshed at the next update of the view.
  void ApplyFIELDDISPLAYChanges(CVyView* view);
  int GetFieldRefreshCount() const { return m_fieldRefreshes; }

  // Display flags and the objects' graphics caches.
  void setEntityFlags(const OdGiDrawable* drawable, OdUInt32 setMask, OdUInt32 clearMask) override;
  void setSubentityFlags(const OdDbFullSubentPath& path, OdUInt32 setMask, OdUInt32 clearMask) override;
  OdUInt32 GetEntityFlags(const OdDbObjectId& id) const;
  // A pending update of the object is drawn now.
  void flushGraphics(OdDbDatabase* db, const OdGiDrawable* drawable) override;
  // Gives the drawable a graphics cache of this model (the one it has, when it has one of this
  // model); the cache lets go of the drawable when the drawable is destroyed.
  OdGsCache* AttachNode(OdGiDrawable* drawable);
  std::size_t GetNodeCount() const { return m_nodes.size(); }

private:
  class Node;
  void releaseNode(Node* node);

  OdDbDatabase* m_db;
  int m_attached = 0;
  std::set<OdDbObjectId> m_drawn;
  std::set<OdDbObjectId> m_offScreen;
  std::set<OdDbObjectId> m_highlighted;
  std::vector<OdDbObjectId> m_pending;
  CVyDeviceReactor* m_reactor = nullptr;
  std::map<OdUInt64, OdGeExtents3d> m_restored;
  int m_fieldRefreshes = 0;
  std::map<OdDbObjectId, OdUInt32> m_flags;
  std::map<const OdGiDrawable*, OdSmartPtr<OdGsCache>> m_nodes;
};
