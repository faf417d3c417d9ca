#include "cvymenu.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include "cvyscriptedanswers.h"
#include "cvytestutils.h"

const char* const CVyMenu::kStyleClassProperty = "styleclass";

namespace
{
QString plainText(const QAction* action)
{
  QString text = action->text();
  text.remove(QLatin1Char('&'));
  return text;
}

QAction* findIn(const QMenu* menu, const QString& text)
{
  for (QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isEnabled() || !action->isVisible())
      continue;
    if (QMenu* sub = action->menu()) {
      if (QAction* found = findIn(sub, text))
        return found;
      continue;
    }
    if (plainText(action) == text || (!action->objectName().isEmpty() && action->objectName() == text))
      return action;
  }
  return nullptr;
}
} // namespace

CVyMenu::CVyMenu(QWidget* parent) : QMenu(parent) {}

CVyMenu::CVyMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

CVyMenu::~CVyMenu() = default;

void CVyMenu::setStyleClass(const QString& styleClass) { setProperty(kStyleClassProperty, styleClass); }

QString CVyMenu::styleClass() const { return property(kStyleClassProperty).toString(); }

void CVyMenu::popupAt(const QPoint& globalPos)
{
  QPoint pos = globalPos;
  if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
    const QRect area = screen->availableGeometry();
    const QSize size = sizeHint();
    pos.setX(qBound(area.left(), pos.x(), qMax(area.left(), area.right() + 1 - size.width())));
    pos.setY(qBound(area.top(), pos.y(), qMax(area.top(), area.bottom() + 1 - size.height())));
  }
  popup(pos);
}

QAction* CVyMenu::exec(const QPoint& globalPos, QAction* at)
{
  const QString kind = QStringLiteral("CVyMenu");
  CVyScriptedAnswer answer;
  if (CVyScriptedAnswers::Take(kind, answer)) {
    QAction* picked = findAction(answer.value.toString());
    if (picked)
      picked->trigger();
    emit aboutToHide();
    return picked;
  }
  if (!CVyTestUtils::IsGUIEnabled()) {
    CVyScriptedAnswers::NoteDefaulted(kind, QStringLiteral("nothing picked"));
    emit aboutToHide();
    return nullptr;
  }
  return QMenu::exec(globalPos, at);
}

QAction* CVyMenu::findAction(const QString& text) const
{
  return text.isEmpty() ? nullptr : findIn(this, text);
}
