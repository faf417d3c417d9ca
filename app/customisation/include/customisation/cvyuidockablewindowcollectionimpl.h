#pragma once

#include "cvyui.h"

// A workspace's records of its palettes: whether each is shown and on top.
class CVyUIDockableWindowCollectionImpl : public CVyUIDockableWindowCollection
{
public:
  CVyUIDockableWindowCollectionImpl();
  ~CVyUIDockableWindowCollectionImpl() override;

  // The records come with the customisation files; until they are read the collection is empty.
  int GetCount() const override { return 0; }
  CVyUIDockableWindow* GetItem(int) const override { return nullptr; }

  // Copies the live state of the palettes into the records, when the main window exists and the
  // user's preference asks for it.
  void UpdateCurrentState();
};
