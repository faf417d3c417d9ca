#pragma once

#include "VyDbCustBlockGraph.h"
#include "custblocks_export.h"

class OdDbBlockReference;

// The values of one block reference while grips or properties change them: the first write
// request gives the reference an instance block of its own when it shares one, and the end of
// the helper's scope evaluates the graph into that block and stores the reference's new state.
// The caller keeps the reference open while the helper lives.
class CUSTBLOCKS_EXPORT CVyCustBlockEditorHelper
{
public:
  explicit CVyCustBlockEditorHelper(OdDbBlockReference* reference);
  virtual ~CVyCustBlockEditorHelper();
  CVyCustBlockEditorHelper(const CVyCustBlockEditorHelper&) = delete;
  CVyCustBlockEditorHelper& operator=(const CVyCustBlockEditorHelper&) = delete;

  // The graph holding the reference's values, a copy outside the drawing; null when the
  // reference's block is not customizable.
  CVyDbCustBlockGraphPtr GetRepresentation(OdDb::OpenMode mode);
  OdDbObjectId GetBlockId() const { return m_block; }
  // Whether every point and grip of the graph is finite and within the coordinate bound; an
  // unsound graph is never evaluated nor stored.
  bool IsSound() const;
  // Drops the edit: the reference keeps its stored values.
  void Abandon() { m_prepared = false; }

private:
  void Save();

  OdDbBlockReference* m_reference = nullptr;
  bool m_prepared = false;
  CVyDbCustBlockGraphPtr m_graph;
  OdDbObjectId m_block;
};
