#pragma once

#include <QIcon>
#include <QPixmap>

#include "corekernel_export.h"
#include "cvystring.h"

// The program's source of icons and pixmaps for interface items, cached by name.
class COREKERNEL_EXPORT CVyIconHandler
{
public:
  virtual ~CVyIconHandler();
  // resourceFile may be empty.
  virtual QIcon& GetIcon(const CVyString& name, int size, const CVyString& resourceFile) = 0;
  virtual QPixmap& GetPixmap(const CVyString& name, int size, const CVyString& resourceFile) = 0;
  // The cache entry of exactly that name, created null when missing; callers fill it.
  virtual QIcon& AddIcon(const CVyString& name) = 0;
  virtual QPixmap& AddPixmap(const CVyString& name) = 0;
};
