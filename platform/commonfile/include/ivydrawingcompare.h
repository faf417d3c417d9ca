#pragma once

#include <vector>

#include "vycommonfile.h"

// What the kernel's file views ask of the drawing compare panel: compare the active drawing with
// one of their items, forget an item that is gone, and the icon of the compare entry.
class IVyDrawingCompare
{
public:
  virtual ~IVyDrawingCompare() = default;
  virtual void Invalidate(const VyCommonFile::IItemPtr& item) = 0;
  virtual bool Invoke(const std::vector<VyCommonFile::IItemPtr>& items, std::size_t index) = 0;
  virtual QString GetIcon() const = 0;
};
