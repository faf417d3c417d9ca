#pragma once

#include <memory>
#include <vector>

#include <QDomElement>
#include <QPointer>
#include <QWidget>

#include "cvyui.h"
class CVyDockWidgetImpl;
struct DockWidgetData;

// A workspace's record of one palette: shown, on top, dockable, its dock areas and names. Bound
// to the live frame of the same object name when there is one; a frame that goes leaves the
// record unbound.
class CVyUIDockableWindowImpl : public CVyUIDockableWindow
{
public:
  // The dock area bits of Qt, and a fifth value no area has.
  static constexpr int kNoArea = 16;

  explicit CVyUIDockableWindowImpl(const CVyString& objectName);
  explicit CVyUIDockableWindowImpl(CVyDockWidgetImpl* frame);
  ~CVyUIDockableWindowImpl() override;

  bool GetShow() const override { return m_show; }
  void SetShow(bool show) override { m_show = show; }
  CVyString GetName() const override { return m_name; }
  CVyString GetObjectName() const override { return m_objectName; }
  bool GetOnTop() const override { return m_onTop; }
  void SetOnTop(bool onTop) override { m_onTop = onTop; }
  bool GetAllowDocking() const { return m_allowDocking; }
  void SetAllowDocking(bool allow) { m_allowDocking = allow; }
  int GetOrientation() const { return m_orientation; }
  // The bound frame's dock areas; every value while unbound.
  int GetAvailableOrientations() const;
  // Refused (false, unchanged) when the value has no bit in common with the available ones.
  bool SetOrientation(int orientation);
  // No dock area: the palette stays where it is when the workspace is applied.
  void SetUnplaced() { m_orientation = kNoArea; }
  // Docks a shown palette in the record's area when it is floating or docked elsewhere.
  void Place();

  // Binds to the main window's first frame of that object name (any case); none found, the
  // binding stays.
  void SetWidget(const CVyString& objectName);
  void SetWidget(CVyDockWidgetImpl* frame);
  bool IsSetWidget() const { return frame() != nullptr; }
  CVyDockWidgetImpl* frame() const { return m_widget ? m_frame : nullptr; }
  // The frame's state, or a default one, with this record's show and on top.
  DockWidgetData GetData() const;
  // Hides the frame without its signals.
  void hideWidget();
  void UpdateWidget() {}

  void LoadXML(const QDomElement& element, const CVyString& objectName, bool compact);
  void SaveXML(QDomElement& parent, bool compact) const;
  // Sets on the element each attribute that differs from the base; whether any did.
  bool CreateDiff(QDomElement& changed, const CVyUIDockableWindowImpl& base) const;
  void ApplyDiff(const QDomElement& changed);

private:
  CVyDockWidgetImpl* m_frame = nullptr;
  QPointer<QWidget> m_widget;
  CVyString m_name;
  CVyString m_objectName;
  int m_orientation = kNoArea;
  bool m_allowDocking = true;
  bool m_show = true;
  bool m_onTop = true;
};

// A workspace's records of its palettes, owned and in order.
class CVyUIDockableWindowCollectionImpl : public CVyUIDockableWindowCollection
{
public:
  CVyUIDockableWindowCollectionImpl();
  ~CVyUIDockableWindowCollectionImpl() override;
  CVyUIDockableWindowCollectionImpl(const CVyUIDockableWindowCollectionImpl&) = delete;
  CVyUIDockableWindowCollectionImpl& operator=(const CVyUIDockableWindowCollectionImpl&) = delete;

  int GetCount() const override { return static_cast<int>(m_records.size()); }
  CVyUIDockableWindowImpl* GetItem(int index) const override;
  CVyUIDockableWindowImpl* GetByObjectName(const CVyString& name) const;
  // Takes ownership; no test for duplicates.
  bool Add(CVyUIDockableWindowImpl* record);
  // Hands the record back to the caller; false when it is not held.
  bool Remove(CVyUIDockableWindowImpl* record);
  void Clear() { m_records.clear(); }

  // The "window" children of "dockable_windows"; merging updates the held record of the same
  // name (any case) instead of adding one.
  void LoadXML(const QDomElement& element, bool merge);
  void SaveXML(QDomElement& element) const;
  // Binds the records to the main window's frames and adds a hidden record for each frame that
  // has none.
  void Synchronize();
  // Copies the live state of the palettes into the records, when the main window exists and the
  // user's preference asks for it.
  void UpdateCurrentState();
  // Each known palette's record takes the palette as it is now: shown or hidden, in front or not.
  void TakeCurrentState();
  // "changed", "added" and "removed" children against the base; whether any was written.
  bool CreateDiff(QDomElement& windows, const CVyUIDockableWindowCollectionImpl& base) const;
  void ApplyDiff(const QDomElement& windows);

private:
  std::vector<std::unique_ptr<CVyUIDockableWindowImpl>> m_records;
};
