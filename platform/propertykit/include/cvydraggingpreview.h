#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "DbDatabase.h"
#include "DbEntity.h"
#include "Ge/GeMatrix3d.h"
#include "propertykit_export.h"

class CVyDocument;
class CVyDraggingPreview;
class CVyTrackerContext;

// A plug-in's say in a preview: it may mark the dragged objects for its own treatment and hear
// each step of the preview. The defaults take no part.
class PROPERTYKIT_EXPORT CVyDraggingPreviewOverride : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(CVyDraggingPreviewOverride);

public:
  CVyDraggingPreviewOverride();
  ~CVyDraggingPreviewOverride() override;

  // 0 takes no part; other values ask the preview to call the steps below. kOwnDrawing also
  // asks for copies that live in a drawing of their own.
  virtual int GetState(const CVyDraggingPreview* preview);
  // The state of objects whose changed shape only their drawing can work out (a reference that
  // evaluates its block anew): the preview copies the dragged objects, with all they need, into
  // a drawing of its own and changes them there, each step from the copies as first made.
  static constexpr int kOwnDrawing = 14;
  // Further objects to clone with the dragged ones.
  virtual void GetDependencies(const CVyDraggingPreview* preview, std::vector<OdDbObjectId>& ids);
  virtual void BeginClone(CVyDraggingPreview* preview);
  virtual void EndClone(CVyDraggingPreview* preview);
  virtual void BeginModification(CVyDraggingPreview* preview);
  // After each change of the clones.
  virtual void Evaluate(CVyDraggingPreview* preview);
  virtual void EndModification(CVyDraggingPreview* preview);
  virtual void Revert(CVyDraggingPreview* preview);
  // Clones to leave out of the drawing.
  virtual void FilterModifiedEntities(const CVyDraggingPreview* preview, std::vector<OdDbObjectId>& ids);

  void addRef() override;
  void release() override;
  long numRefs() const override;

private:
  std::atomic<long> m_refs{1};
};
using CVyDraggingPreviewOverridePtr = OdSmartPtr<CVyDraggingPreviewOverride>;

class PROPERTYKIT_EXPORT CVyDraggingPreviewOverrideFactory
{
public:
  virtual ~CVyDraggingPreviewOverrideFactory();
  // A new override for each preview; null takes no part.
  virtual CVyDraggingPreviewOverridePtr CreateDraggingPreviewOverride(const CVyDraggingPreview* preview) const = 0;
};

// Copies of dragged entities that follow the cursor; the originals change only when the caller
// applies the drag. Every registered factory is asked for an override when a preview is made.
class PROPERTYKIT_EXPORT CVyDraggingPreview : public OdRxObject
{
public:
  enum Kind
  {
    kGeneric = 0,
    kTransform = 1, // the selection dragged as a whole
    kGripEdit = 3   // hot grips dragged
  };

  // Null when none of the ids is a readable entity.
  static OdSmartPtr<CVyDraggingPreview> Create(const std::vector<OdDbObjectId>& ids, int transformMode);

  static void AddFactory(CVyDraggingPreviewOverrideFactory* factory);
  static void RemoveFactory(CVyDraggingPreviewOverrideFactory* factory);
  static int FactoryCount();

  ~CVyDraggingPreview() override;

  virtual int GetKind() const;
  // Copies drawn highlighted (dashed) rather than plain.
  virtual bool IsHighlighted() const;
  int GetTransformMode() const { return m_transformMode; }
  const std::vector<OdDbObjectId>& GetIds() const { return m_ids; }
  // The copy of an original, null when it is not part of the preview.
  OdDbEntity* GetClone(const OdDbObjectId& id) const;
  const std::vector<CVyDraggingPreviewOverridePtr>& GetOverrides() const { return m_overrides; }
  // The drawing of the copies when an override asked for one, else null.
  OdDbDatabase* GetOwnDrawing() const { return m_drawing.get(); }

  // The copies made anew from the originals.
  void Revert();
  // Each copy by the matrix; false when one refused it.
  bool Transform(const OdGeMatrix3d& xform);
  // Any change of the copies; the overrides evaluate after it.
  void Modify(const std::function<void(const OdDbObjectId& id, OdDbEntity* clone)>& change);
  // Draws the copies the overrides let through.
  void Draw(CVyTrackerContext* context) const;

  void addRef() override;
  void release() override;
  long numRefs() const override;

protected:
  CVyDraggingPreview(const std::vector<OdDbObjectId>& ids, int transformMode, int kind);
  // Makes the copies and asks the factories; false when there is nothing to preview.
  bool Initialize();

private:
  struct Item
  {
    OdDbObjectId id;
    OdDbEntityPtr clone;
    OdDbObjectId copyId; // in the preview's own drawing
  };
  bool cloneAll();
  // Copies the objects into a drawing of the preview's own; false when they cannot go there.
  bool copyIntoOwnDrawing();
  void closeOwnDrawing();

  std::vector<OdDbObjectId> m_ids;
  int m_transformMode;
  int m_kind;
  std::vector<Item> m_items;
  std::vector<CVyDraggingPreviewOverridePtr> m_overrides;
  bool m_wantsOwnDrawing = false;
  OdDbDatabasePtr m_drawing;
  std::atomic<long> m_refs{1};
};
using CVyDraggingPreviewPtr = OdSmartPtr<CVyDraggingPreview>;

// A preview of entities of one document, drawn over it by the tracker that holds it.
class PROPERTYKIT_EXPORT CVyEntityDraggingPreview : public CVyDraggingPreview
{
public:
  // kind is the preview's kind (kGeneric when it only shows entities).
  static OdSmartPtr<CVyEntityDraggingPreview> Create(const std::vector<OdDbObjectId>& ids, CVyDocument* document,
                                                     int transformMode, bool highlighted, int kind = kGeneric);

  CVyDocument* GetDocument() const { return m_document; }
  bool IsHighlighted() const override { return m_highlighted; }

  // Before the first change: the copies as the originals stand now.
  void Prepare();
  // Scales the copies of ids (all when empty) by factor about the point (the origin when none),
  // then runs the entity function on each copy that the condition accepts.
  void Modify(const std::vector<OdDbObjectId>& ids, double factor,
              const std::function<void(OdDbEntity*)>& entityFunction = nullptr,
              const std::function<bool(const OdDbEntity*)>& condition = nullptr,
              const OdGePoint3d* point = nullptr);
  using CVyDraggingPreview::Modify;

  // Draws the copies over the document whatever its input does, until switched off or the
  // preview goes.
  void SetShownOverDocument(bool shown);
  bool IsShownOverDocument() const { return m_shown; }
  ~CVyEntityDraggingPreview() override;

private:
  CVyEntityDraggingPreview(const std::vector<OdDbObjectId>& ids, CVyDocument* document, int transformMode,
                           bool highlighted, int kind);

  CVyDocument* m_document;
  bool m_highlighted;
  bool m_shown = false;
};
using CVyEntityDraggingPreviewPtr = OdSmartPtr<CVyEntityDraggingPreview>;
