#pragma once

#include <QShortcut>

// A function key's built-in meaning (F1 to F12) on a window, wherever the loaded customisation
// does not define that key. Named by the key's portable text ("F1" ... "F12"), which is how the
// shortcut owners find it among a window's children.
class CVyPredefinedShortcut : public QShortcut
{
  Q_OBJECT
public:
  using _KeySequence = Qt::Key;
  CVyPredefinedShortcut(_KeySequence key, QWidget* parent, const char* member = nullptr,
                        const char* ambiguousMember = nullptr,
                        Qt::ShortcutContext context = Qt::WindowShortcut);
  _KeySequence GetKey() const { return m_key; }

  // Makes, on the window, a fixed shortcut for each of F1 to F12 that the window has no
  // shortcut object of that name for.
  static void CreateMissing(QWidget* window);

public slots:
  void OnPredefinedShortcut();

private:
  _KeySequence m_key;
};
