#pragma once

#include "DbMemoryFiler.h"

// A binary filer over a stream it is given, with the memory filer's layout. Custom filers derive
// from it to route some values elsewhere (for example ids into lists of their own).
class OdFlatFiler : public OdDbMemoryFiler
{
public:
  explicit OdFlatFiler(OdStreamBuf* stream = nullptr, OdDbDatabase* database = nullptr)
  {
    setStream(stream);
    setDatabase(database);
  }
};
