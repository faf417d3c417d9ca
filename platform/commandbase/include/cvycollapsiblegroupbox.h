#pragma once

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include "commandbase_export.h"

class QLabel;
class QToolButton;
class QVBoxLayout;

// The clickable title row of a collapsible group box: an arrow that shows the state and the
// title. A click (or Space/Enter while it has the focus) asks the box to fold or unfold.
class COMMANDBASE_EXPORT CVyCollapsibleGroupHeaderWidget : public QWidget
{
  Q_OBJECT

public:
  explicit CVyCollapsibleGroupHeaderWidget(QWidget* parent = nullptr);
  ~CVyCollapsibleGroupHeaderWidget() override;

  void setTitle(const QString& title);
  QString title() const;
  // Only the arrow: the box owns the state.
  void setCollapsed(bool collapsed);

signals:
  void clicked();

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QToolButton* m_arrow;
  QLabel* m_title;
};

// A titled group whose content can be folded away under its header. The header is the box's
// first child widget and the first item of its layout; the content widget, when there is one,
// follows it and is hidden while the box is collapsed.
class COMMANDBASE_EXPORT CVyCollapsibleGroupBox : public QFrame
{
  Q_OBJECT

public:
  explicit CVyCollapsibleGroupBox(QWidget* parent = nullptr);
  explicit CVyCollapsibleGroupBox(const QString& title, QWidget* parent = nullptr);
  ~CVyCollapsibleGroupBox() override;

  void setTitle(const QString& title);
  QString title() const;

  bool isCollapsed() const { return m_collapsed; }
  void setCollapsed(bool collapsed);

  // The box takes ownership of the widget; a previous content widget is deleted. Null removes it.
  void setContentWidget(QWidget* widget);
  QWidget* contentWidget() const { return m_content; }

  CVyCollapsibleGroupHeaderWidget* headerWidget() const { return m_header; }

public slots:
  void toggle();

signals:
  void collapsedChanged(bool collapsed);

private:
  void init(const QString& title);

  CVyCollapsibleGroupHeaderWidget* m_header = nullptr;
  QPointer<QWidget> m_content;
  QVBoxLayout* m_layout = nullptr;
  bool m_collapsed = false;
};
