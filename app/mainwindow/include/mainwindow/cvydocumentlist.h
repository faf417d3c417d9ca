#pragma once

#include <QListWidget>
#include <QMenu>

// The lines of the list of every open drawing.
class CVyDocumentList : public QListWidget
{
  Q_OBJECT

public:
  explicit CVyDocumentList(QWidget* parent);
};

// The popup that holds the document list. Mouse moves and presses over the layout preview beside
// it go on to the preview, so the preview stays usable while the list is open.
class CVyDocumentListMenu : public QMenu
{
  Q_OBJECT

public:
  explicit CVyDocumentListMenu(QWidget* parent = nullptr);
  bool IsCursorInside() const;

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
};
