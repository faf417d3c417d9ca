#pragma once

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "Custblocks/Database/custblocks_export.h"
#include "cvymenu.h"

#include <QImage>
#include <QPoint>
#include <QPointF>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CVyView;
class QPainter;

// The images of the action icons, rendered once per action type and error state.
class CUSTBLOCKS_EXPORT CVyActionBarIconCache
{
public:
  static CVyActionBarIconCache& Get();
  static void Destroy();

  const QImage& GetIcon(int type, bool error) const;
  void Load(int type, bool error);
  void Clear();

  // The resource an icon is rendered from under the current interface style.
  static QString ResourcePath(int type, bool error);
  static unsigned Key(int type, bool error) { return unsigned(type) | (error ? 1u << 28 : 0u); }

private:
  CVyActionBarIconCache() = default;
  mutable std::map<unsigned, std::unique_ptr<QImage>> m_images;
};

// One icon of a bar: an action entity, its kind and whether it is in error.
class CUSTBLOCKS_EXPORT CVyActionBarItem
{
public:
  enum Decoration
  {
    kPlain = 0,
    kBarHovered = 1,
    kHovered = 2,
    kSelected = 3
  };
  // Pixels of one icon box; boxes of a bar touch.
  static constexpr int kSize = 22;

  explicit CVyActionBarItem(const OdDbObjectId& actionEntityId);

  const OdDbObjectId& GetActionEntityId() const { return m_actionEntityId; }
  OdDbObjectId GetParameterEntityId() const;
  int GetActionType() const { return m_type; }
  bool IsError() const { return m_error != 0; }
  void Update();
  void Draw(QPainter& painter, const QPoint& topLeft, Decoration decoration) const;

  // The frame and fill an icon is drawn with.
  static void Colors(Decoration decoration, QColor& frame, QColor& fill);

private:
  OdDbObjectId m_actionEntityId;
  int m_type = 3;
  int m_error = 0;
};

// The row of icons of one parameter entity, anchored at a world point (the parameter's defined
// place, else 20 pixels right of and below its default place), one 22-pixel box per action with
// its kind's icon, light or dark, in error when the action is not valid.
class CUSTBLOCKS_EXPORT CVyActionBar
{
public:
  CVyActionBar(const OdDbObjectId& parameterEntityId, const OdGeVector3d& offset);
  ~CVyActionBar();
  CVyActionBar(const CVyActionBar&) = delete;
  CVyActionBar& operator=(const CVyActionBar&) = delete;

  const OdDbObjectId& GetParameterEntityId() const { return m_parameterEntityId; }
  unsigned GetItemCount() const { return unsigned(m_items.size()); }
  CVyActionBarItem* GetItem(unsigned index);
  const CVyActionBarItem* GetItem(unsigned index) const;

  CVyActionBarItem* AppendItem(const OdDbObjectId& actionEntityId);
  void AppendItem(CVyActionBarItem* item);
  bool RemoveItem(CVyActionBarItem* item);
  bool RemoveItem(const OdDbObjectId& actionEntityId);
  bool HasItem(const CVyActionBarItem* item) const;
  CVyActionBarItem* HasItem(const OdDbObjectId& actionEntityId) const;

  void Draw(QPainter& painter, const CVyView* view, const CVyActionBarItem* hovered,
            const CVyActionBarItem* selected) const;
  CVyActionBarItem* SelectItem(const QPointF& cursor, const CVyView* view) const;

  bool IsVisible() const { return m_visible; }
  void SetVisible(bool visible);
  void UpdateVisiblity();

  const OdGePoint3d& GetPosition() const { return m_position; }
  void SetPosition(const OdGePoint3d& position) { m_position = position; }
  void UpdatePosition(const OdGeVector3d& offset);
  void ResetPosition(const OdGeVector3d& offset);
  void SavePosition() const;

private:
  OdDbObjectId m_parameterEntityId;
  std::vector<CVyActionBarItem*> m_items;
  OdGePoint3d m_defaultPosition;
  OdGePoint3d m_position;
  bool m_visible = true;
  bool m_lastEntityVisibility = true;
};

// The shortcut menu of an action icon: sends the block editor's action commands, which find
// their action through GetActiveElement while the menu exists. Each menu takes out its own entry
// when it goes, whatever the order menus go in.
class CUSTBLOCKS_EXPORT CVyActionBarContextMenu : public CVyMenu
{
  Q_OBJECT

public:
  using ShowAllCallback = std::function<void(bool)>;

  CVyActionBarContextMenu(const OdDbObjectId& actionEntityId, const ShowAllCallback& showAll,
                          QWidget* parent = nullptr);
  ~CVyActionBarContextMenu() override;

  // The menu, shown at the cursor; null when the action cannot be resolved (nothing is shown).
  static CVyActionBarContextMenu* PopupMenu(const OdDbObjectId& actionEntityId, const ShowAllCallback& showAll);
  // Builds the entries; false (no entries) when the action cannot be resolved.
  bool Build();
  bool Popup();
  static OdDbObjectId GetActiveElement();
  const OdDbObjectId& GetActionEntityId() const { return m_actionEntityId; }

public slots:
  void OnDelete();
  void OnLookupTable();
  void OnNewSelectionSet();
  void OnModifySelectionSet();
  void OnRename();
  void OnShowAll();
  void OnHideAll();

private:
  static void send(const char* command);

  OdDbObjectId m_actionEntityId;
  ShowAllCallback m_showAll;
  static OdArray<OdDbObjectId> s_aActiveActionEntityId;
};
