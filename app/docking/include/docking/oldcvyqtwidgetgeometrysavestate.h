#pragma once

#include <cstdint>

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSizePolicy>

class QLayout;
class QWidget;

// Remembers what a moment's fixed size overrode on one widget of an old palette (size policy,
// minimum and maximum size, the constraint of its layout) and puts it back, at once or on a later
// pass of the event loop, so that the dock layout can settle on the fixed size first.
class OldCVyQtWidgetGeometrySaveState : public QObject
{
  Q_OBJECT

public:
  OldCVyQtWidgetGeometrySaveState(QMap<QLayout*, int>& layoutConstraints, QObject* parent);

  void setWidget(QWidget* widget) { m_widget = widget; }
  QWidget* widget() const { return m_widget; }
  void save(bool force);
  void restoreLater();
  void restoreNow();
  void restoreNowPurgeQueue();
  bool isWaitingForRestore() const;
  bool isSaved() const { return m_saved; }
  void setFixedWidth(int width);
  void setFixedHeight(int height);
  void adjustWidth(int& width) const;
  void adjustHeight(int& height) const;
  int pendingRequests() const { return m_pending.size(); }

public slots:
  // A delayed request carries its key; a key that went or was cancelled changes nothing.
  void restore(bool bIsDelayed, quint64 key);

private:
  // Not owned: a widget that goes leaves the store without one.
  QPointer<QWidget> m_widget;
  bool m_saved = false;
  QSizePolicy m_policy;
  int m_minWidth = -1;
  int m_minHeight = -1;
  int m_maxWidth = -1;
  int m_maxHeight = -1;
  int m_fixedWidth = -1;
  int m_fixedHeight = -1;
  int m_layoutConstraint = 0;
  // Keyed by a counter: two requests within one millisecond must not share an entry.
  QMap<quint64, bool> m_pending;
  quint64 m_nextKey = 0;
  QMap<QLayout*, int>& m_layoutConstraints;
};
