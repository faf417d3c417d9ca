#pragma once

#include "Drawcomparecore/Core/drawcomparecore_export.h"

#include <list>

#include "Gi/GiDrawable.h"

namespace Drawcompare
{
class DRAWCOMPARECORE_EXPORT Object;
class DRAWCOMPARECORE_EXPORT GeData;
class DRAWCOMPARECORE_EXPORT TraitsCalculator;

// The state of one traversal on one thread: the node that receives primitives now, the
// primitive being re-drawn (result drawing only), and the roots made through it. No lock: one
// thread uses a context at a time.
class DRAWCOMPARECORE_EXPORT Context
{
public:
  Context() = default;
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // A drawable starts to draw: a node with the drawable's entity id (null for one that is not a
  // database entity) under the current node, or a new root; it becomes current.
  void Push(const OdGiDrawable* drawable);
  // Makes an existing node and primitive current (the result drawing).
  void Push(Object* object, GeData* geData);
  // Clears the current primitive; the current node's parent becomes current.
  void Pop();
  Object* GetCurrentObject() const { return m_pCurrentObject; }
  GeData* GetCurrentGeData() const { return m_pCurrentGeData; }
  const std::list<Object*>& GetObjects() const { return m_objects; }
  // deleteObjects: delete the roots (each with its tree) before the list is emptied.
  void Clear(bool deleteObjects);
  // Takes over the other's roots, in order, at the end of this list.
  void MergeFrom(Context& other);
  void SetTraitsCalculator(TraitsCalculator* calculator) { m_pTraitsCalculator = calculator; }
  TraitsCalculator* GetTraitsCalculator() const { return m_pTraitsCalculator; }

private:
  Object* m_pCurrentObject = nullptr;
  GeData* m_pCurrentGeData = nullptr;
  std::list<Object*> m_objects;
  TraitsCalculator* m_pTraitsCalculator = nullptr;
};

// Gives the vectorizer and the collectors their thread's context.
class DRAWCOMPARECORE_EXPORT Contextable
{
public:
  void SetContext(Context* context) { m_pContext = context; }
  Context* GetContext() const { return m_pContext; }
  Object* GetCurrentObject() const { return m_pContext ? m_pContext->GetCurrentObject() : nullptr; }
  GeData* GetCurrentGeData() const { return m_pContext ? m_pContext->GetCurrentGeData() : nullptr; }

private:
  Context* m_pContext = nullptr;
};
} // namespace Drawcompare
