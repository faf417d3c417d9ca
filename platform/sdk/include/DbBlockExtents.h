#pragma once

#include <functional>
#include <memory>

#include "DbEntity.h"
#include "Ge/GeExtents3d.h"
#include "OdPlatform.h"

class OdDbBlockTableRecord;

// The extents of a block's entities as they stand. The kinds most of a large drawing holds (lines,
// polylines, texts, references to blocks of such) are measured from their own fields, on up to
// threads threads for a large block (0: as many as its size calls for); any other entity through
// its extents, or through orElse when it has none of its own (orElse may be empty). The result is
// the same on any number of threads.
ODSDK_EXPORT OdGeExtents3d
oddbBlockExtents(const OdDbBlockTableRecord* block,
                 const std::function<void(OdDbEntity*, OdGeExtents3d&)>& orElse = {}, unsigned threads = 0);

// The same measure begun on the kept threads while the caller goes on; result() waits for it and
// does on the calling thread what must be done there (the entities opened, orElse). The block's
// entities must stay as they are meanwhile.
class ODSDK_EXPORT OdDbBlockExtentsAhead
{
public:
  OdDbBlockExtentsAhead(const OdDbBlockTableRecord* block,
                        const std::function<void(OdDbEntity*, OdGeExtents3d&)>& orElse = {},
                        unsigned threads = 0);
  ~OdDbBlockExtentsAhead();
  OdDbBlockExtentsAhead(const OdDbBlockExtentsAhead&) = delete;
  OdDbBlockExtentsAhead& operator=(const OdDbBlockExtentsAhead&) = delete;
  // Once.
  OdGeExtents3d result();

private:
  struct Work;
  std::unique_ptr<Work> m_work;
};
