#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "RxObject.h"
#include "SmartPtr.h"
#include "renderbase_export.h"

struct qpx_resbufW;
class CVyDocument;
class CVyUserIO;
class OdDbDatabase;
class OdDbEntity;

// The kernel's face of a selection set: what documents hand out (GetVyMainSelectionSet) and
// editor reactors are told of (selectionSetCreated).
class RENDERBASE_EXPORT CVySelectionSet
{
public:
  virtual ~CVySelectionSet();
  // Empties the set; modules that hold only this face clear the main set through it. The face
  // itself holds nothing.
  virtual void Clear() {}
};

// The selection set of the render framework, base of the document's main and working sets:
// the ids it holds (in the order they were added, each once) and the selection of entities by
// point, window, crossing, polygon and fence over the entities of the current space.
// Geometry is compared in the world XY plane (plan views).
class RENDERBASE_EXPORT CVySelectionSetImplPrivate : public CVySelectionSet
{
public:
  // Remove flags: which kinds of entities a selection leaves out.
  enum RemoveFlags
  {
    kRemoveLockedLayers = 0x4,
    kRemoveFrozenLayers = 0x8,
    kRemoveOffLayers = 0x10,
    kRemoveInvisible = 0x100,
  };
  // The result a selection reports (GetLastStatus).
  enum Status
  {
    kNormal = 5100,
    kNone = 5000,
    kError = -5001,
    kCancel = -5002,
  };
  using Filter = std::function<bool(const OdDbEntity* entity)>;

  explicit CVySelectionSetImplPrivate(CVyDocument* document = nullptr, bool isMain = false,
                                      bool highlight = true);
  ~CVySelectionSetImplPrivate() override;
  CVySelectionSetImplPrivate(const CVySelectionSetImplPrivate&) = delete;
  CVySelectionSetImplPrivate& operator=(const CVySelectionSetImplPrivate&) = delete;

  CVyDocument* GetVyDocument() const { return m_document; }
  bool IsMainSelectionSet() const { return m_main; }
  // The drawing whose entities are selected; the selection leaves a set without one empty.
  void SetDatabase(OdDbDatabase* db) { m_db = db; }
  OdDbDatabase* GetDatabase() const { return m_db; }
  // The block whose entities are offered; null means the drawing's model space.
  void SetSpaceId(const OdDbObjectId& blockId) { m_space = blockId; }

  // Content.
  void Clear() override;
  bool IsEmpty() const { return m_ids.empty(); }
  int Length() const { return static_cast<int>(m_ids.size()); }
  OdDbObjectId GetAt(int index) const;
  const std::vector<OdDbObjectId>& GetIds() const { return m_ids; }
  bool IsMember(const OdDbObjectId& id) const;
  // False for a null id or one held already.
  bool Add(const OdDbObjectId& id);
  // Number added.
  int Append(const std::vector<OdDbObjectId>& ids);
  bool Remove(const OdDbObjectId& id);
  // Replaces the content; nulls and repeats are dropped.
  void SetIdArray(const std::vector<OdDbObjectId>& ids);
  // Drops ids that no longer open (erased, of a closed drawing); returns how many went.
  int RemoveInvalid();

  // Switches.
  int GetRemoveFlags() const { return m_removeFlags; }
  void SetRemoveFlags(int flags) { m_removeFlags = flags; }
  // While on, selections take the found entities out of the set instead of adding them.
  bool IsRemoveMode() const { return m_removeMode; }
  void SetRemoveMode(bool remove) { m_removeMode = remove; }
  bool IsHighlighted() const { return m_highlight; }
  void SetHighlight(bool highlight) { m_highlight = highlight; }
  bool IsAbortAllowed() const { return m_abortAllowed; }
  void SetIsAbortAllowed(bool allowed) { m_abortAllowed = allowed; }
  // Entities the filter refuses are never selected.
  void AddObjectFilter(const Filter& filter);
  void ClearObjectFilters() { m_filters.clear(); }

  // Selections: each returns how many entities it added (removed in remove mode) and sets
  // the status to kNormal when it found any, kNone when none, kError without a drawing.
  // The one entity nearest to the point within aperture.
  int SelectByPoint(const OdGePoint3d& point, double aperture);
  // Every entity within aperture of the point (what the cursor's box touches).
  int SelectAllByPoint(const OdGePoint3d& point, double aperture);
  // Entities wholly inside the rectangle.
  int SelectWindow(const OdGePoint3d& corner1, const OdGePoint3d& corner2);
  // Entities inside or crossing the rectangle.
  int SelectCrossing(const OdGePoint3d& corner1, const OdGePoint3d& corner2);
  // Window when drawn left to right, crossing when drawn right to left.
  int SelectBox(const OdGePoint3d& corner1, const OdGePoint3d& corner2);
  // Fewer than 3 points select nothing.
  int SelectWindowPolygon(const std::vector<OdGePoint3d>& polygon);
  int SelectCrossingPolygon(const std::vector<OdGePoint3d>& polygon);
  // Entities the open polyline crosses; fewer than 2 points select nothing.
  int SelectFence(const std::vector<OdGePoint3d>& fence);
  int SelectAll();
  // The entity added to the space last.
  int SelectLast();
  int SelectPrevious(const std::vector<OdDbObjectId>& previous);
  int GetLastStatus() const { return m_status; }
  // The entities of one group (those that name it among their persistent reactors).
  int SelectGroup(const OdDbObjectId& groupId);

  // What the last selection found, and how many of them it took out of the set.
  int GetFound() const { return m_found; }
  int GetRemovedCount() const { return m_removed; }
  bool HasRemoveInfo() const { return m_removed > 0; }
  // While on (and not in remove mode), a found member leaves the set and any other joins it.
  bool IsToggleMode() const { return m_toggle; }
  void SetToggleMode(bool toggle) { m_toggle = toggle; }
  // The filter of the current request, next to the object filters; empty: none.
  const Filter& GetFilter() const { return m_requestFilter; }
  void SetFilter(const Filter& filter) { m_requestFilter = filter; }
  // Switches a request sets and puts back; kept for the selections that look at them.
  bool GetNestedEntSelect() const { return m_nested; }
  void SetNestedEntSelect(bool nested) { m_nested = nested; }
  bool GetSubentitySelection() const { return m_subentity; }
  void SetSubentitySelection(bool subentity) { m_subentity = subentity; }
  int GetPickStyle() const { return m_pickStyle; }
  // A set that allows duplicates takes an entity picked again once more.
  bool GetAllowDuplicates() const { return m_duplicates; }
  void AllowDuplicates(bool allow) { m_duplicates = allow; }
  void SetPickStyle(int style) { m_pickStyle = style; }
  // The counts of the last selection on the command line of io ("2 found", and in remove mode
  // what went and what is left).
  void PrintResults(CVyUserIO* io) const;

  // How an entry came into the set, as the selection-detail lists name it: 0 by no point (last,
  // all, previous, by name), 1 a pick at a point, 2 a window or window polygon, 3 a crossing or
  // crossing polygon, 4 a fence. Entries found by one selection share its points.
  struct SelectionDetail
  {
    int method = 0;
    int selection = 0; // which selection found it; entries of one share their polygon
    std::vector<OdGePoint3d> points;
  };
  // Null past the end.
  const SelectionDetail* GetDetail(int index) const;
  // The selection-detail list of entry index (every entry for -1), in the nodes of the developer
  // API: per entry (method, entity name, 0 and the pick point for a pick, or the number of its
  // polygon), then each polygon (its negative number and its points). QPX_ERROR for an index
  // past the end or when a node cannot be had; the caller owns the list.
  int GetNTHX(int index, qpx_resbufW*& list) const;

  // A copy of the content, and putting it back.
  std::vector<OdDbObjectId> Save() const { return m_ids; }
  void Restore(const std::vector<OdDbObjectId>& saved) { SetIdArray(saved); }

protected:
  // Notifications for derived sets (the main set highlights and tells the trackers).
  virtual void OnSelectionStarted() {}
  virtual void OnSelectionEnded() {}
  virtual void OnAppended(const OdDbObjectId&) {}
  virtual void OnRemoved(const OdDbObjectId&) {}

private:
  template <class Test>
  int selectWhere(Test test);
  // Selection by a polygon or fence of at least `least` points; test gets each entity and the
  // points in the XY plane.
  template <class Test>
  int selectAlong(const std::vector<OdGePoint3d>& points, std::size_t least, Test test);
  int take(const std::vector<OdDbObjectId>& found);
  bool accepts(const OdDbEntity* entity) const;

  CVyDocument* m_document;
  bool m_main;
  bool m_highlight;
  OdDbDatabase* m_db = nullptr;
  OdDbObjectId m_space;
  std::vector<OdDbObjectId> m_ids;
  std::vector<SelectionDetail> m_details; // one per id
  // What the selection under way tells of the entries it adds.
  SelectionDetail m_pending;
  int m_selections = 0;
  void beginDetail(int method, const std::vector<OdGePoint3d>& points);
  int m_removeFlags = 0;
  bool m_removeMode = false;
  bool m_abortAllowed = false;
  std::vector<Filter> m_filters;
  int m_status = kNone;
  int m_found = 0;
  bool m_scanning = false;
  int m_removed = 0;
  bool m_toggle = false;
  bool m_nested = false;
  bool m_subentity = false;
  int m_pickStyle = 0;
  Filter m_requestFilter;
  bool m_duplicates = false;

  // ---- Picks through the viewports of a sheet ----
public:
  // What picks found in model space through one viewport of the sheet the set selects on.
  struct PaperSpaceResult
  {
    OdDbObjectId viewportId;
    std::shared_ptr<CVySelectionSetImplPrivate> set;
  };
  // With nested selection on, a pick on a sheet (the space is a paper layout) also looks through
  // every viewport of the sheet the point lies in, into model space; what it finds there is kept
  // per viewport, in the order the viewports were first hit, apart from the set's own entities.
  // Clear empties them.
  const std::vector<PaperSpaceResult>& GetPaperSpaceResults() const { return m_paperSpaceResults; }
  // The entities the set holds itself, those of its paper-space results left out.
  int GetTotal() const { return Length(); }
  // The block whose entities are offered; null for the drawing's model space.
  const OdDbObjectId& GetSpaceId() const { return m_space; }

private:
  // The pick of SelectByPoint through the sheet's viewports; how many entities it added.
  int selectThroughViewports(const OdGePoint3d& point, double aperture);
  std::vector<PaperSpaceResult> m_paperSpaceResults;
};

// A selection set's members as a command chain carries them (a pick-set record, 5007): a copy,
// so the chain stays good whatever becomes of the set it was taken from before a prompt takes it.
class RENDERBASE_EXPORT CVyPickSetIds : public OdRxObject
{
public:
  static OdSmartPtr<CVyPickSetIds> Create(const std::vector<OdDbObjectId>& ids);
  const std::vector<OdDbObjectId>& Ids() const { return m_ids; }

private:
  std::vector<OdDbObjectId> m_ids;
};
