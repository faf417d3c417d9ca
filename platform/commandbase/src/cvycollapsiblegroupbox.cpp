/*
 * A framed box whose content is shown or hidden by a click or key press on its title bar. The
 * header only draws the state and emits clicked(); the box holds the state and answers through
 * toggle() and setCollapsed(), which updates the arrow, the content and its listeners together.
 */
#include "cvycollapsiblegroupbox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

CVyCollapsibleGroupHeaderWidget::CVyCollapsibleGroupHeaderWidget(QWidget* parent)
  : QWidget(parent), m_arrow(new QToolButton(this)), m_title(new QLabel(this))
{
  setObjectName(QStringLiteral("collapsibleGroupHeader"));
  // paintEvent() draws nothing but the separating line, so Qt has to fill the background before
  // it.
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  m_arrow->setAutoRaise(true);
  // The header takes the focus itself, so Tab stops once per box and the keys reach
  // keyPressEvent().
  m_arrow->setFocusPolicy(Qt::NoFocus);
  m_arrow->setArrowType(Qt::DownArrow);
  // A click on the arrow goes to the button and not to the header's mouse handler, so it is passed
  // on as the header's own signal.
  connect(m_arrow, &QToolButton::clicked, this, &CVyCollapsibleGroupHeaderWidget::clicked);
  QFont titleFont = m_title->font();
  titleFont.setBold(true);
  m_title->setFont(titleFont);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(4);
  row->addWidget(m_arrow);
  row->addWidget(m_title, 1);
}

CVyCollapsibleGroupHeaderWidget::~CVyCollapsibleGroupHeaderWidget() = default;

void CVyCollapsibleGroupHeaderWidget::setTitle(const QString& title) { m_title->setText(title); }

QString CVyCollapsibleGroupHeaderWidget::title() const { return m_title->text(); }

void CVyCollapsibleGroupHeaderWidget::setCollapsed(bool collapsed)
{
  m_arrow->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
}

void CVyCollapsibleGroupHeaderWidget::mouseReleaseEvent(QMouseEvent* event)
{
  // Releasing the button outside the header abandons the click, as with an ordinary push button.
  if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
    event->accept();
    emit clicked();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void CVyCollapsibleGroupHeaderWidget::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    emit clicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CVyCollapsibleGroupHeaderWidget::paintEvent(QPaintEvent*)
{
  // A thin line under the title separates it from the content.
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

CVyCollapsibleGroupBox::CVyCollapsibleGroupBox(QWidget* parent) : QFrame(parent) { init(QString()); }

CVyCollapsibleGroupBox::CVyCollapsibleGroupBox(const QString& title, QWidget* parent) : QFrame(parent)
{
  init(title);
}

CVyCollapsibleGroupBox::~CVyCollapsibleGroupBox() = default;

void CVyCollapsibleGroupBox::init(const QString& title)
{
  // The header is created first, so it is the box's first child.
  m_header = new CVyCollapsibleGroupHeaderWidget(this);
  m_header->setTitle(title);
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->addWidget(m_header);
  connect(m_header, &CVyCollapsibleGroupHeaderWidget::clicked, this, &CVyCollapsibleGroupBox::toggle);
}

void CVyCollapsibleGroupBox::setTitle(const QString& title) { m_header->setTitle(title); }

QString CVyCollapsibleGroupBox::title() const { return m_header->title(); }

void CVyCollapsibleGroupBox::setCollapsed(bool collapsed)
{
  // Setting the same state again emits nothing, so a listener that calls back with the value it
  // received does not start a loop.
  if (collapsed == m_collapsed)
    return;
  m_collapsed = collapsed;
  m_header->setCollapsed(collapsed);
  if (m_content)
    m_content->setVisible(!collapsed);
  emit collapsedChanged(collapsed);
}

void CVyCollapsibleGroupBox::toggle() { setCollapsed(!m_collapsed); }

void CVyCollapsibleGroupBox::setContentWidget(QWidget* widget)
{
  // Passing the present content again must not reach the delete below.
  if (widget == m_content)
    return;
  // The box owns its content: a replaced widget is deleted at once, and passing null just removes
  // it.
  if (m_content) {
    m_layout->removeWidget(m_content);
    delete m_content;
  }
  m_content = widget;
  if (!m_content)
    return;
  // The layout makes the widget a child of the box, and the stretch gives it the spare height
  // below the header.
  m_layout->addWidget(m_content, 1);
  // The box may have been collapsed before it had any content, so the state is applied to the new
  // widget here.
  m_content->setVisible(!m_collapsed);
}
