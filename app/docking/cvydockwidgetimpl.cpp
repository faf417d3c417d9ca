#include "docking/cvydockwidgetimpl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDockWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <vector>

#include "cvyaccessors.h"
#include "cvyautocompletehandler.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvydynamicinputtracker.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvypropertieswindow.h"
#include "cvysystemservices.h"
#include "cvyutils.h"

bool DockWidgetData::operator==(const DockWidgetData& o) const
{
  std::vector<int> mine;
  std::vector<int> theirs;
  ForEachField(*this, [&](const char*, const auto& field) { mine.push_back(static_cast<int>(field)); });
  ForEachField(o, [&](const char*, const auto& field) { theirs.push_back(static_cast<int>(field)); });
  return mine == theirs;
}

namespace VyDocking
{
QWidget* MainWindowWidget(QWidget* fallback)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  QWidget* widget = frame ? frame->GetVyWidget() : nullptr;
  return widget ? widget : fallback;
}

bool IsMainWindowInitialized(QWidget* mainWindow)
{
  auto* window = dynamic_cast<CVyDockingMainWindow*>(mainWindow);
  return !window || window->GetInitialized();
}

bool IsSeparatorMoving(QWidget* mainWindow)
{
  auto* window = dynamic_cast<CVyDockingMainWindow*>(mainWindow);
  return window && window->IsSeparatorMoving();
}

void HideAutocompletePopup()
{
  CVyAutocompleteHandler* handler = CVyAutocompleteHandler::getInstance();
  CVyAutocompleteContainer* container = handler ? handler->getAutocompleteContainer() : nullptr;
  if (container && container->listView())
    container->listView()->hide();
}

namespace
{
// Waits for the main window's first show, then shows the frames that asked.
class ShowWithMainWindowFilter : public QObject
{
public:
  explicit ShowWithMainWindowFilter(QWidget* mainWindow) : QObject(mainWindow) {}
  void add(QWidget* frame) { m_frames.append(QPointer<QWidget>(frame)); }
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched == parent() && event->type() == QEvent::Show) {
      QObject* window = parent();
      window->removeEventFilter(this);
      setParent(nullptr);
      // The window counts as visible when its show event arrives.
      for (const QPointer<QWidget>& frame : m_frames)
        if (frame)
          frame->setVisible(true);
      deleteLater();
    }
    return false;
  }

private:
  QList<QPointer<QWidget>> m_frames;
};
} // namespace

void ShowWithMainWindow(QWidget* frame, QWidget* mainWindow)
{
  if (!frame || !mainWindow)
    return;
  if (mainWindow->isVisible()) {
    frame->setVisible(true);
    return;
  }
  ShowWithMainWindowFilter* filter = nullptr;
  for (QObject* child : mainWindow->children())
    if ((filter = dynamic_cast<ShowWithMainWindowFilter*>(child)))
      break;
  if (!filter) {
    filter = new ShowWithMainWindowFilter(mainWindow);
    mainWindow->installEventFilter(filter);
  }
  filter->add(frame);
}

int Theme()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? static_cast<int>(hub->GetRibbonTheme()) : 0;
}

Qt::WindowFlags FloatingPaletteFlags(Qt::WindowFlags flags)
{
  flags &= ~Qt::WindowFlags(0x1 | 0x2 | 0x8 | 0x40000);
  return flags | Qt::WindowFlags(0x40003);
}

bool PreFilterResize(const QWidget* resized, QEvent* event, bool& pressed, bool& answer)
{
  answer = false;
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
      type != QEvent::ShortcutOverride)
    return true;
  if (QApplication::activePopupWidget()) {
    if (type == QEvent::MouseButtonRelease)
      pressed = false;
    return true;
  }
  if (type == QEvent::ShortcutOverride) {
    if (pressed) {
      event->accept();
      answer = true;
    }
    return true;
  }
  return resized->isMaximized();
}

void KeepEdgesOnScreen(const QWidget* parent, int& left, int& right)
{
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  QRect desk = screen->availableGeometry();
  if (parent)
    desk.moveTopLeft(parent->mapFromGlobal(desk.topLeft()));
  left = std::max(left, desk.left());
  right = std::min(right, desk.right());
}

QFrame* MakeHorizontalTitleBar(QDockWidget* palette, bool silverOnLight, QPushButton** floatButton)
{
  auto* bar = new QFrame(palette);
  bar->setObjectName(QStringLiteral("CVyHorizontalTitlebarWidget"));
  bar->setFrameStyle(QFrame::Box);
  bar->setLineWidth(1);
  if (Theme() >= 2)
    bar->setStyleSheet(
      QStringLiteral("QFrame#CVyHorizontalTitlebarWidget {background-color: %1; color: %2; border: 1px solid "
                     "black; border-bottom: 0px; }")
        .arg(CVyUtils::GetQuintarColor(1).name(), CVyUtils::GetQuintarColor(7).name()));
  else if (silverOnLight)
    bar->setStyleSheet(QStringLiteral("QFrame#CVyHorizontalTitlebarWidget {background-color:silver; color: "
                                      "black; border: 1px solid gray; }"));
  auto* label = new QLabel(palette->windowTitle(), bar);
  QFont font = label->font();
  font.setWeight(75);
  label->setFont(font);
  auto* toggle = new QPushButton(bar);
  toggle->setFlat(true);
  toggle->setIcon(palette->style()->standardIcon(QStyle::SP_TitleBarNormalButton));
  toggle->setMaximumSize(16, 16);
  auto* closeButton = new QPushButton(bar);
  closeButton->setFlat(true);
  closeButton->setIcon(palette->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  closeButton->setMaximumSize(16, 16);
  QObject::connect(closeButton, &QPushButton::clicked, palette, &QWidget::close);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->addWidget(label);
  layout->addStretch();
  layout->addWidget(toggle);
  layout->addWidget(closeButton);
  if (floatButton)
    *floatButton = toggle;
  return bar;
}

void ApplyTitleBarStyle(QFrame* bar, QWidget* pin)
{
  const auto RgbTriple = [](const QColor& c) {
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
  };
  bar->setFrameShape(QFrame::Box);
  const QString role3 = RgbTriple(CVyUtils::GetQuintarColor(3));
  if (Theme() < 2) {
    bar->setStyleSheet(QStringLiteral(
      "QFrame#CVyPaletteTitleBarWidget { background-color:silver; color: black; border: 1px solid gray; }"));
    pin->setStyleSheet(
      QStringLiteral("QPushButton:checked { border: 1px solid black; } QPushButton:pressed { "
                     "border: 1px solid black; } QPushButton:hover{ border: 1px solid rgb(%1); }")
        .arg(role3));
  } else {
    bar->setStyleSheet(QString());
    pin->setStyleSheet(
      QStringLiteral(
        "QPushButton:checked{ border: 1px solid black; background-color: black; } QPushButton:pressed "
        "{ border: 1px solid black; background-color: black; } QPushButton:hover { border: 1px solid "
        "rgb(%1);  background-color: rgb(%2); }")
        .arg(role3, role3));
  }
}

void FloatOnRelease(QDockWidget* frame, const QEvent* event, bool& pending)
{
  if (event->type() != QEvent::MouseButtonRelease || !pending || !frame->isWindow())
    return;
  frame->setFloating(true);
  frame->raise();
  frame->activateWindow();
  pending = false;
}
} // namespace VyDocking

CVyDockWidgetImpl::~CVyDockWidgetImpl() = default;

CVyDockWidgetImpl* CVyDockWidgetImpl::FromWidget(QWidget* widget)
{
  return dynamic_cast<CVyDockWidgetImpl*>(widget);
}

void CVyDockWidgetImpl::SetObjectName(const CVyString& name)
{
  m_objectName = name;
  m_objectName.makeLower();
  if (QWidget* widget = GetVyWidget())
    widget->setObjectName(name.toQString());
}

bool CVyDockWidgetImpl::IsNamed(const wchar_t* name) const
{
  return m_objectName.equalNoCase(CVyString(name));
}

bool CVyDockWidgetImpl::IsFloatingWindow()
{
  QWidget* widget = GetVyWidget();
  return widget && widget->isWindow();
}

void CVyDockWidgetImpl::onCloseEvent(QCloseEvent* event)
{
  QWidget* widget = GetVyWidget();
  if (!event || !widget || (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)))
    return;
  CVySystemServices* hub = GetVySystemServices();
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (IsNamed(L"CommandWindow") && document) {
    CVyCommandContext* context = document->GetCommandContext();
    if (!context || !context->IsLISPActive()) {
      const QString text =
        QCoreApplication::translate(
          "CVyDockWidgetImpl",
          "Closing the command window means you will no longer see command line feedback. \nOnce "
          "closed, pressing %1 will display the command window again.\nDo you want to proceed?")
          .arg(QKeySequence(QStringLiteral("CTRL+9")).toString(QKeySequence::NativeText));
      CVyMainFrame* mainFrame = hub ? hub->GetMainFrame() : nullptr;
      CVyMessageBox box(
        QMessageBox::Warning, QCoreApplication::translate("CVyDockWidgetImpl", "Close Command Window"), text,
        QMessageBox::Ok | QMessageBox::Cancel, mainFrame ? mainFrame->GetVyWidget() : nullptr);
      box.setDefaultButton(QMessageBox::Ok);
      if (box.exec() == QMessageBox::Cancel) {
        event->ignore();
        return;
      }
    }
  }
  if (!event->isAccepted())
    return;
  QString title;
  if (QWidget* content = GetInternalWidget())
    title = content->windowTitle();
  if (title.isEmpty())
    title = widget->windowTitle();
  if (hub && document)
    hub->Write(
      CVyString(QCoreApplication::translate("CVyDockWidgetImpl", "\"%1\" palette closed ").arg(title)),
      document);
}

void CVyDockWidgetImpl::onKeyPressEvent(QKeyEvent* event)
{
  if (!event || !IsFloatingWindow())
    return;
  QWidget* mainWindow = VyDocking::MainWindowWidget(nullptr);
  if (!mainWindow)
    return;
  if (!IsNamed(L"LayerManager"))
    mainWindow->activateWindow();
  QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                 static_cast<ushort>(event->count()));
  QCoreApplication::sendEvent(mainWindow, &copy);
}

bool CVyDockWidgetImpl::onEvent(QEvent* event)
{
  if (!event)
    return false;
  switch (event->type()) {
  case QEvent::Leave:
  case QEvent::NonClientAreaMouseButtonRelease:
    UpdateDynamicInputFocus();
    return false;
  case QEvent::ShortcutOverride: {
    if (!IsFloatingWindow())
      return false;
    CVySystemServices* hub = GetVySystemServices();
    CVyMainFrame* mainFrame = hub ? hub->GetMainFrame() : nullptr;
    QWidget* mainWindow = mainFrame ? mainFrame->GetVyWidget() : nullptr;
    if (!mainWindow)
      return false;
    QWidget* widget = GetVyWidget();
    if (widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget())) {
      CVyDocument* document = ACTIVE_DOCUMENT();
      QWidget* line = mainFrame->GetCommandLine();
      QWidget* commandWindow = line ? line->window() : nullptr;
      const bool pointerInCommandWindow =
        line && line->parentWidget() &&
        line->parentWidget()->rect().contains(line->parentWidget()->mapFromGlobal(QCursor::pos())) &&
        commandWindow == QApplication::activeWindow();
      QWidget* target = mainWindow;
      if (!pointerInCommandWindow && document && document->GetVyDocumentWindow())
        target = document->GetVyDocumentWindow();
      target->activateWindow();
    }
    return QCoreApplication::sendEvent(mainWindow, event);
  }
  case QEvent::NonClientAreaMouseButtonPress:
    if (IsFloatingWindow() && IsNamed(L"CommandWindow"))
      VyDocking::HideAutocompletePopup();
    return false;
  default:
    return false;
  }
}

void CVyDockWidgetImpl::OnVisibilityChanged(bool visible)
{
  if (visible) {
    if (IsNamed(L"PropertyWindow")) {
      CVySystemServices* hub = GetVySystemServices();
      CVyMainFrame* mainFrame = hub ? hub->GetMainFrame() : nullptr;
      if (CVyPropertiesWindow* properties = mainFrame ? mainFrame->GetPropertiesWindow() : nullptr)
        properties->UpdateProperties();
    }
  } else {
    VyDocking::HideAutocompletePopup();
  }
}

void CVyDockWidgetImpl::UpdateDynamicInputFocus()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (!document || !IsFloatingWindow() || !IsNamed(L"CommandWindow"))
    return;
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* mainFrame = hub ? hub->GetMainFrame() : nullptr;
  if (!mainFrame || !mainFrame->GetInput().isEmpty())
    return;
  if (QWidget* mainWindow = mainFrame->GetVyWidget()) {
    mainWindow->activateWindow();
    mainWindow->setFocus(Qt::OtherFocusReason);
  }
  auto* host = dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices());
  if (host && host->getDYNMODE() > 0)
    if (CVyDynamicInputTracker* tracker = CVyDynamicInputTracker::GetTracker(document))
      tracker->setFocusToCmdExternally(false);
}

// Resources of a static library are registered by name from outside any namespace.
static bool loadDockingImages()
{
  Q_INIT_RESOURCE(docking);
  return true;
}

void VyDocking::LoadImages()
{
  static const bool loaded = loadDockingImages();
  (void)loaded;
}
