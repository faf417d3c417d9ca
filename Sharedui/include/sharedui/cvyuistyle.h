#pragma once

#include <memory>

#include <QString>

#include "sharedui/sharedui_export.h"

namespace VyUIKit
{
// The kit's dark style sheet with its colour keys filled in from the colour table
// (":/sharedui/resources/qss/style.colors", lines "key=colour"). Keys are replaced in ascending
// key order, case-sensitively, as plain text. Without a readable colour table the sheet stays
// empty, even when the sheet itself exists.
class SHAREDUI_EXPORT CVyUIStyle
{
public:
  CVyUIStyle();

  void Load();
  // The same from other files (a colour table and a sheet with its keys).
  void Load(const QString& colorsPath, const QString& sheetPath);
  const QString& GetStyleSheet() const { return m_styleSheet; }
  // What Load does with the two texts: the sheet with every key of the table's "key=colour" lines
  // replaced by its colour.
  static QString FillColourKeys(const QString& table, const QString& sheet);

  // The one style of the process, made and loaded at the first call (GUI thread only).
  static std::shared_ptr<CVyUIStyle> GetStyle();

private:
  QString m_styleSheet;
};

SHAREDUI_EXPORT extern std::shared_ptr<CVyUIStyle> g_pStyle;
} // namespace VyUIKit

// Register and unregister the kit's resource tree; the library does it by itself when loaded.
SHAREDUI_EXPORT int qInitResources_sharedui_qt();
SHAREDUI_EXPORT int qCleanupResources_sharedui_qt();
