#pragma once

#include <functional>

#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QToolBar;
class CVyDockWidgetImpl;

// The options of the active document's current prompt as a row of buttons with a help button.
class CVyOptionToolBar : public QWidget
{
  Q_OBJECT

public:
  // Appends one action per keyword of the active document's prompt (parented to the owner given)
  // and answers whether there is any. Installed by the UI manager; none means no options.
  using KeywordSource = std::function<bool(QList<QAction*>& actions, QObject* owner)>;
  class KeywordSourceScope
  {
  public:
    explicit KeywordSourceScope(KeywordSource source);
    ~KeywordSourceScope();
    KeywordSourceScope(const KeywordSourceScope&) = delete;
    KeywordSourceScope& operator=(const KeywordSourceScope&) = delete;

  private:
    KeywordSource m_previous;
  };
  // Whether a keyword source is installed.
  static bool HasKeywordSource();

  explicit CVyOptionToolBar(QWidget* parent = nullptr);

  void SetDockWidget(CVyDockWidgetImpl* dock);
  void Update();
  void UpdateIcons();
  QLabel* GetPlaceholder() const { return m_placeholder; }
  QToolBar* GetOptionBar() const { return m_optionBar; }
  QToolBar* GetOuterBar() const { return m_outerBar; }

public slots:
  void OnTopLevelChanged(bool floating);
  void OnLocationChanged(Qt::DockWidgetArea area);
  void OnHelpClicked();

protected:
  void showEvent(QShowEvent* event) override;

private:
  bool requestActions(QList<QAction*>& actions);
  void clearActions();
  int helpButtonWidth() const;

  QLabel* m_placeholder = nullptr;
  QAction* m_helpAction = nullptr;
  QToolBar* m_outerBar = nullptr;
  QToolBar* m_optionBar = nullptr;
  CVyDockWidgetImpl* m_dock = nullptr;
  int m_minDockHeight = 30;
  int m_maxFloatHeight = 50;
  int m_barHeight = 0;
  int m_margin = 10;
  bool m_standalone = true;
};
