#include "docking/oldcvyqtwidgetgeometrysavestate.h"

#include <algorithm>

#include <QLayout>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>

#include "docking/oldcvypalettewidget.h"

namespace
{
const char* const kSizeKeys[4] = {"VyMinSizeW", "VyMinSizeH", "VyMaxSizeW", "VyMaxSizeH"};

// The content whose tool matrix keeps its size limits unmarked.
bool holdsToolMatrix(QWidget* widget)
{
  QWidget* content = widget;
  if (auto* palette = qobject_cast<OldCVyPaletteWidget*>(widget)) {
    content = palette->GetInternalWidget();
    if (!content)
      return false;
  }
  return content->inherits("CVyMatrixToolbar");
}

bool intProperty(QWidget* widget, const char* name, int& value)
{
  const QVariant v = widget->property(name);
  if (!v.isValid() || v.userType() != QMetaType::Int)
    return false;
  value = v.toInt();
  return true;
}
} // namespace

OldCVyQtWidgetGeometrySaveState::OldCVyQtWidgetGeometrySaveState(QMap<QLayout*, int>& layoutConstraints,
                                                                 QObject* parent)
  : QObject(parent), m_layoutConstraints(layoutConstraints)
{}

void OldCVyQtWidgetGeometrySaveState::save(bool force)
{
  if (!m_widget || m_saved)
    return;
  m_policy = m_widget->sizePolicy();
  m_minWidth = m_widget->minimumWidth();
  m_minHeight = m_widget->minimumHeight();
  m_maxWidth = m_widget->maximumWidth();
  m_maxHeight = m_widget->maximumHeight();
  for (const char* key : kSizeKeys)
    m_widget->setProperty(key, QVariant());
  if (force || !holdsToolMatrix(m_widget))
    m_widget->setProperty("VyStoreMinMaxSize", true);
  if (QLayout* layout = m_widget->layout()) {
    auto known = m_layoutConstraints.constFind(layout);
    if (known != m_layoutConstraints.constEnd()) {
      m_layoutConstraint = known.value();
    } else {
      m_layoutConstraint = layout->sizeConstraint();
      layout->setSizeConstraint(QLayout::SetNoConstraint);
    }
  }
  m_saved = true;
}

void OldCVyQtWidgetGeometrySaveState::restoreLater()
{
  if (isWaitingForRestore())
    return;
  const quint64 key = ++m_nextKey;
  m_pending.insert(key, true);
  QMetaObject::invokeMethod(this, "restore", Qt::QueuedConnection, Q_ARG(bool, true), Q_ARG(quint64, key));
}

void OldCVyQtWidgetGeometrySaveState::restoreNow()
{
  if (m_pending.isEmpty())
    restore(false, 0);
}

void OldCVyQtWidgetGeometrySaveState::restoreNowPurgeQueue()
{
  for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
    it.value() = false;
  restore(false, 0);
}

bool OldCVyQtWidgetGeometrySaveState::isWaitingForRestore() const
{
  return std::any_of(m_pending.cbegin(), m_pending.cend(), [](bool live) { return live; });
}

void OldCVyQtWidgetGeometrySaveState::restore(bool bIsDelayed, quint64 key)
{
  if (bIsDelayed) {
    // The entry goes with its call, whatever the store's state.
    auto it = m_pending.find(key);
    if (it == m_pending.end())
      return;
    const bool live = it.value();
    m_pending.erase(it);
    if (!live)
      return;
  }
  if (!m_widget || !m_saved)
    return;
  int value = 0;
  if (m_fixedWidth >= 0) {
    if (intProperty(m_widget, "VyMinSizeW", value))
      m_minWidth = value;
    if (intProperty(m_widget, "VyMaxSizeW", value))
      m_maxWidth = value;
  }
  if (m_fixedHeight >= 0) {
    if (intProperty(m_widget, "VyMinSizeH", value))
      m_minHeight = value;
    if (intProperty(m_widget, "VyMaxSizeH", value))
      m_maxHeight = value;
  }
  m_widget->setProperty("VyStoreMinMaxSize", QVariant());
  m_widget->setSizePolicy(m_policy);
  m_widget->setMinimumSize(m_minWidth, m_minHeight);
  m_widget->setMaximumSize(m_maxWidth, m_maxHeight);
  if (QLayout* layout = m_widget->layout())
    if (!m_layoutConstraints.contains(layout))
      layout->setSizeConstraint(static_cast<QLayout::SizeConstraint>(m_layoutConstraint));
  m_saved = false;
  m_fixedWidth = -1;
  m_fixedHeight = -1;
}

void OldCVyQtWidgetGeometrySaveState::setFixedWidth(int width)
{
  if (!m_saved || !m_widget)
    return;
  m_widget->setFixedWidth(width);
  m_fixedWidth = width;
}

void OldCVyQtWidgetGeometrySaveState::setFixedHeight(int height)
{
  if (!m_saved || !m_widget)
    return;
  m_widget->setFixedHeight(height);
  m_fixedHeight = height;
}

void OldCVyQtWidgetGeometrySaveState::adjustWidth(int& width) const
{
  if (!m_saved || !m_widget)
    return;
  width = std::min(std::max(width, m_minWidth), m_maxWidth);
}

void OldCVyQtWidgetGeometrySaveState::adjustHeight(int& height) const
{
  if (!m_saved || !m_widget)
    return;
  height = std::min(std::max(height, m_minHeight), m_maxHeight);
}
