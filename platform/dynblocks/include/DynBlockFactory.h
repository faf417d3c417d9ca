#pragma once

// Makes dynamic blocks in a drawing by code: a block of lines with its evaluation graph, and
// references to it and to its representation blocks. The program reads no dynamic-block data
// from files, so this is how a drawing comes to hold one.
#include "DbDynBlocks.h"

struct DYNBLOCKS_EXPORT OdDynBlockFactoryResult
{
  OdDbObjectId block;
  OdArray<OdDbObjectId> entities;                 // the block's lines
  OdArray<OdDbObjectId> references;               // references to the block itself
  OdArray<OdDbObjectId> representations;          // anonymous representation blocks
  OdArray<OdDbObjectId> representationReferences; // one per representation
  OdUInt64 linearParameter = 0, visibilityParameter = 0, stretchAction = 0;
  OdUInt64 baseGrip = 0, endGrip = 0, visibilityGrip = 0, gripExpr = 0;
};

class DYNBLOCKS_EXPORT OdDynBlockFactory
{
public:
  explicit OdDynBlockFactory(OdDbDatabase* database) : m_db(database) {}

  // A block of four lines (a 10 by 5 rectangle) named name: a linear parameter along its bottom
  // edge with two linear grips, a stretch action on the right edge, a visibility parameter with
  // the states "All" and "Frame only" and its grip, and a grip expression node. references
  // references of the block itself and representations representation blocks, each with one
  // reference, go into model space. Raises eDuplicateRecordName when name is taken.
  OdDynBlockFactoryResult makeStretchBlock(const OdString& name, int references = 1, int representations = 0);

  // A rectangle whose visibility parameter "Look" has the states "All", "" (empty), "All" again
  // and "Bottom", with one reference at 0,-20.
  OdDynBlockFactoryResult makeVisibilityNamesBlock(const OdString& name);
  // A rectangle with a linear parameter "Linear" along its bottom edge and a lookup parameter
  // "Size" whose table sets "Distance1": "Small" 10, "Big" 20 (unmatched "Custom"); one
  // reference at 0,-40.
  OdDynBlockFactoryResult makeLookupBlock(const OdString& name);

  // A block of one line whose graph has no nodes.
  OdDbObjectId makeEmptyGraphBlock(const OdString& name);

  // A graph node of a class no converter takes is left to the caller: this adds one to a block's graph.
  static OdUInt64 addNode(const OdDbObjectId& block, OdDbEvalExpr* node);

private:
  OdDbObjectId newBlock(const OdString& name, OdArray<OdDbObjectId>& entities, bool rectangle);
  OdDbObjectId addReference(const OdDbObjectId& block, const OdGePoint3d& at);
  OdDbDatabase* m_db;
};
