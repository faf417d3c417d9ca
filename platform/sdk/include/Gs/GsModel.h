#pragma once

// A graphics model: the cache of a drawing's display data that the devices share. The render
// framework supplies the one implementation; callers reach its operations through it.
class OdGsModel
{
public:
  virtual ~OdGsModel() = default;
};
