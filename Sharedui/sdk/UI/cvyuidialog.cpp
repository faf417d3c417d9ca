/*
 * Runs the kit's dialogs on top of QDialog. CVyUIDialog keeps its result, title and signals in a
 * CVyUIDialogImpl, which owns a CVyUIDialogFrontend, the real window. exec() tells the host that a
 * dialog is open, builds the content on the first run and blocks in the QDialog loop; accept(),
 * reject(), done() and hide() end it through CloseWithResult(). Button presses travel from
 * QDialogButtonBox to the kit buttons' clicked() signals and on to the box's accepted() or
 * rejected(). The installed host, shared through g_pHost, also picks the light or dark style for a
 * new window.
 */
#include "sharedui/cvyuidialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

#include "UI/Impl/cvyuidialogimpl.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuiverticallayout.h"

namespace VyUIKit
{
namespace
{
CVyUIDialogHost* g_pHost = nullptr;

void SetDialogState(short value) { CVyUIDialogHost::Get().SetDialogState(value); }

// A style file's text up to its first zero byte; empty when it does not open.
QString ReadStyleFile(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  QByteArray bytes = file.readAll();
  const int zero = bytes.indexOf('\0');
  if (zero >= 0)
    bytes.truncate(zero);
  return QString::fromLatin1(bytes);
}
} // namespace

CVyUIDialogHost::~CVyUIDialogHost() = default;
void CVyUIDialogHost::SetDialogState(short) {}
// Values below 2 are light in ApplyStyle(), so a program without a host gets light dialogs.
int CVyUIDialogHost::RibbonTheme() const { return 1; }

CVyUIDialogHost& CVyUIDialogHost::Get()
{
  static CVyUIDialogHost defaults;
  return g_pHost ? *g_pHost : defaults;
}

bool CVyUIDialogHost::IsInstalled() { return g_pHost != nullptr; }

// Scopes nest and must end in reverse order: with A then B installed, ending B brings A back. The
// host is not owned and must outlive its scope.
CVyUIDialogHostScope::CVyUIDialogHostScope(CVyUIDialogHost* host) : m_pPrevious(g_pHost) { g_pHost = host; }
CVyUIDialogHostScope::~CVyUIDialogHostScope() { g_pHost = m_pPrevious; }

IVyUIDialogFrontend::~IVyUIDialogFrontend() = default;

CVyUIDialogImpl::CVyUIDialogImpl(CVyUIDialog* pub)
  : CVyUIObjectImpl(pub), m_accepted(pub), m_rejected(pub), m_finished(pub)
{
  // The window exists from here on, without a Qt parent, so a title or a reject object can be set
  // before exec(); the layout waits for SetUp().
  m_pFrontend = new CVyUIDialogFrontend;
  m_pFrontend->SetImpl(this);
  pub->setHandle(m_pFrontend);
}

CVyUIDialogImpl::~CVyUIDialogImpl()
{
  // At once, not deferred: the content widgets go with it, and their kit views see null handles.
  if (CVyUIDialogFrontend* frontend = m_pFrontend.data()) {
    // The frontend's event handlers test GetImpl(), so clearing it first keeps a late event from
    // reaching a dialog that is being destroyed.
    frontend->SetImpl(nullptr);
    delete frontend;
  }
}

void CVyUIDialogImpl::SetUp()
{
  CVyUIDialogFrontend* frontend = Frontend();
  if (!frontend || !frontend->isUINotYetSetup())
    return;
  // Cleared before the work starts, so a second exec(), or a nested call out of setupUi(), does
  // not build the content twice.
  frontend->setIsUINotYetSetup(false);
  frontend->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
  m_pQtLayout = new QVBoxLayout(frontend);
  m_pQtLayout->setObjectName(QStringLiteral("mainLayout"));
  m_pLayout = new CVyUIVerticalLayout;
  // A kit child, so that the layout view and the views added to it go with the dialog.
  m_pLayout->setParent(Dialog());
  if (auto* box = qobject_cast<QWidget*>(m_pLayout->getHandle())) {
    box->setObjectName(QStringLiteral("main_layout"));
    m_pQtLayout->setContentsMargins(0, 0, 0, 0);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pQtLayout->addWidget(box, 0);
  }
  // Last, because setupUi() may ask for GetLayout(), which needs m_pLayout in place.
  Dialog()->setupUi();
}

void CVyUIDialogImpl::OnAccepted() { m_accepted.Emit(); }
void CVyUIDialogImpl::OnRejected() { m_rejected.Emit(); }

void CVyUIDialogImpl::OnHelpPressed()
{
  const QList<CVyUIDialogButtonBox*> boxes = Dialog()->findChildren<CVyUIDialogButtonBox>();
  if (!boxes.isEmpty())
    boxes.first()->helpRequest().Emit();
}

CVyUIDialog::CVyUIDialog() { SetImpl(new CVyUIDialogImpl(this)); }

CVyUIDialog::~CVyUIDialog() = default;

namespace
{
CVyUIDialogImpl* DialogImpl(CVyUIObjectImpl* impl) { return static_cast<CVyUIDialogImpl*>(impl); }
} // namespace

int CVyUIDialog::GetHelpId() const { return 0; }
const char* CVyUIDialog::GetHelpURL() const { return ""; }
void CVyUIDialog::showEvent(CVyUIShowEvent*) {}
void CVyUIDialog::hideEvent(CVyUIHideEvent*) {}

// Blocks until the window closes; the argument is not used. accept() makes it return 1, while
// Escape goes through the frontend's reject() and gives 0, which replaces any older m_result.
int CVyUIDialog::exec(bool)
{
  CVyUIDialogImpl* impl = DialogImpl(GetImpl());
  SetDialogState(1);
  impl->SetUp();
  CVyUIDialogFrontend* frontend = impl->Frontend();
  if (!frontend)
    return impl->m_result;
  impl->m_result = frontend->exec();
  return impl->m_result;
}

void CVyUIDialog::accept()
{
  DialogImpl(GetImpl())->m_result = 1;
  CloseWithResult();
}

void CVyUIDialog::reject()
{
  DialogImpl(GetImpl())->m_result = 0;
  CloseWithResult();
}

void CVyUIDialog::done(int result)
{
  DialogImpl(GetImpl())->m_result = result;
  CloseWithResult();
}

void CVyUIDialog::hide() { CloseWithResult(); }

// Ends exec() without QDialog::done(), so QDialog emits neither accepted() nor rejected() and the
// reject object is not asked. With done(5), m_result becomes 5, setResult() hands 5 to the
// QDialog, hide() stops the loop and exec() returns 5.
void CVyUIDialog::CloseWithResult()
{
  CVyUIDialogImpl* impl = DialogImpl(GetImpl());
  SetDialogState(0);
  if (CVyUIDialogFrontend* frontend = impl->Frontend()) {
    frontend->setResult(impl->m_result);
    frontend->hide();
  }
}

CVyUIVerticalLayout* CVyUIDialog::GetLayout() const { return DialogImpl(GetImpl())->m_pLayout; }

void CVyUIDialog::openHelp()
{
  // The help hook does nothing in this program.
  (void)GetHelpId();
}

void CVyUIDialog::setVisible(bool visible)
{
  if (CVyUIDialogFrontend* frontend = DialogImpl(GetImpl())->Frontend())
    frontend->setVisible(visible);
  // The call above has told a running loop to quit, but exec() cannot return before this function
  // does, so hide() is still in time to set the result and the host state.
  if (!visible)
    hide();
}

void CVyUIDialog::setResult(int result) { DialogImpl(GetImpl())->m_result = result; }
int CVyUIDialog::result() const { return DialogImpl(GetImpl())->m_result; }
QString CVyUIDialog::windowTitle() const { return DialogImpl(GetImpl())->m_title; }

void CVyUIDialog::setWindowTitle(const QString& title)
{
  DialogImpl(GetImpl())->m_title = title;
  if (CVyUIDialogFrontend* frontend = DialogImpl(GetImpl())->Frontend())
    frontend->setWindowTitle(title);
}

void CVyUIDialog::setFloating(bool) {}

void CVyUIDialog::setIsRejectCallObject(IVyUIDialogFrontend* object)
{
  if (CVyUIDialogFrontend* frontend = DialogImpl(GetImpl())->Frontend())
    frontend->setIsRejectCallObject(object);
}

CVyUISignal<void()>& CVyUIDialog::accepted() { return DialogImpl(GetImpl())->m_accepted; }
CVyUISignal<void()>& CVyUIDialog::rejected() { return DialogImpl(GetImpl())->m_rejected; }
CVyUISignal<void()>& CVyUIDialog::finished() { return DialogImpl(GetImpl())->m_finished; }

// Button box.

CVyUIDialogButtonBoxImpl::CVyUIDialogButtonBoxImpl(CVyUIDialogButtonBox* pub, CVyUIDialog* dialog)
  : CVyUIBaseViewImpl(pub), m_accepted(pub), m_clicked(pub), m_helpRequest(pub), m_rejected(pub)
{
  auto* frontend = dialog ? qobject_cast<QWidget*>(dialog->getHandle()) : nullptr;
  auto* box = new QDialogButtonBox(frontend);
  box->setMinimumHeight(30);
  box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  pub->setHandle(box);

  // Wraps one of the box's own buttons: the control the new CVyUIPushButton came with is deleted
  // and the Qt button becomes its handle, so the button keeps its standard role and place in the
  // box.
  auto adopt = [box](QDialogButtonBox::StandardButton which) {
    auto* button = new CVyUIPushButton;
    delete button->getHandle();
    button->setHandle(box->button(which));
    return button;
  };
  m_pOk = adopt(QDialogButtonBox::Ok);
  m_pCancel = adopt(QDialogButtonBox::Cancel);
  m_pHelp = adopt(QDialogButtonBox::Help);

  CVyUIPushButton* ok = m_pOk;
  CVyUIPushButton* cancel = m_pCancel;
  CVyUIPushButton* help = m_pHelp;
  QObject::connect(box, &QDialogButtonBox::accepted, box, [ok] { ok->clicked().Emit(true); });
  QObject::connect(box, &QDialogButtonBox::rejected, box, [cancel] { cancel->clicked().Emit(true); });
  QObject::connect(box->button(QDialogButtonBox::Help), &QPushButton::clicked, box, [this, help] {
    help->clicked().Emit(true);
    m_helpRequest.Emit();
  });
}

CVyUIDialogButtonBoxImpl::~CVyUIDialogButtonBoxImpl()
{
  // The lambdas hold raw pointers to the kit buttons and to this, so the Qt connections must go
  // before the buttons are deleted.
  if (QObject* box = Handle())
    QObject::disconnect(box, nullptr, nullptr, nullptr);
  for (CVyUIPushButton* button : {m_pOk, m_pCancel, m_pHelp}) {
    if (QObject* handle = button->getHandle())
      QObject::disconnect(handle, nullptr, nullptr, nullptr);
    // The Qt button belongs to the QDialogButtonBox, so the wrapper lets go of it before it dies.
    button->setHandle(nullptr);
    delete button;
  }
}

// 1 is the result that accept() stores; any other value, such as 0 or 5, counts as a rejection.
void CVyUIDialogButtonBoxImpl::OnResult(int result)
{
  if (result == 1)
    m_accepted.Emit();
  else
    m_rejected.Emit();
}

namespace
{
CVyUIDialogButtonBoxImpl* BoxImpl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUIDialogButtonBoxImpl*>(impl); }
} // namespace

// Joins the signals so that both ways in meet at the kit button: a press on Ok, or the dialog's
// accepted(), emits ok->clicked(), and that emits the box's accepted(). Listeners on
// button(Ok)->clicked() therefore hear both.
CVyUIDialogButtonBox::CVyUIDialogButtonBox(CVyUIDialog* dialog)
{
  auto* impl = new CVyUIDialogButtonBoxImpl(this, dialog);
  SetImpl(impl);
  if (dialog && dialog->GetLayout())
    dialog->GetLayout()->addView(this, 0);
  CVyUIPushButton* ok = impl->m_pOk;
  CVyUIPushButton* cancel = impl->m_pCancel;
  if (dialog) {
    dialog->accepted().connect([ok] { ok->clicked().Emit(true); });
    dialog->rejected().connect([cancel] { cancel->clicked().Emit(true); });
  }
  ok->clicked().connect([impl](bool) { impl->m_accepted.Emit(); });
  cancel->clicked().connect([impl](bool) { impl->m_rejected.Emit(); });
}

CVyUIDialogButtonBox::~CVyUIDialogButtonBox() = default;

CVyUIPushButton* CVyUIDialogButtonBox::button(StandardButton which) const
{
  CVyUIDialogButtonBoxImpl* impl = BoxImpl(ViewImpl());
  switch (which) {
  case Ok:
    return impl->m_pOk;
  case Cancel:
    return impl->m_pCancel;
  case Help:
    return impl->m_pHelp;
  }
  return nullptr;
}

// The impl's constructor fixes the set to Ok, Cancel and Help, so the argument has no effect.
void CVyUIDialogButtonBox::setStandardButtons(int) {}

CVyUISignal<void()>& CVyUIDialogButtonBox::accepted() { return BoxImpl(ViewImpl())->m_accepted; }
CVyUISignal<void(bool)>& CVyUIDialogButtonBox::clicked() { return BoxImpl(ViewImpl())->m_clicked; }
CVyUISignal<void()>& CVyUIDialogButtonBox::helpRequest() { return BoxImpl(ViewImpl())->m_helpRequest; }
CVyUISignal<void()>& CVyUIDialogButtonBox::rejected() { return BoxImpl(ViewImpl())->m_rejected; }
} // namespace VyUIKit

// Frontend.

CVyUIDialogFrontend::CVyUIDialogFrontend()
  : QDialog(nullptr, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
  ApplyStyle();
}

void CVyUIDialogFrontend::ApplyStyle()
{
  const int theme = VyUIKit::CVyUIDialogHost::Get().RibbonTheme();
  const QString name = theme < 2 ? QStringLiteral("light") : QStringLiteral("dark");
  const QString dir = QCoreApplication::applicationDirPath() + QDir::separator();
  QString style = VyUIKit::ReadStyleFile(dir + QStringLiteral("dialog_%1.qss").arg(name));
  style += VyUIKit::ReadStyleFile(dir + QStringLiteral("dialog_%1_%2.qss").arg(name, objectName()));
  if (!style.isEmpty()) {
    setStyleSheet(style);
    return;
  }
  // Both themes fall back to the same light sheet; below 2 the check box rule is added, from 2 up
  // the combo box rule as well.
  QFile resource(QStringLiteral(":/sharedui/resources/qss/light_style.qss"));
  if (!resource.open(QIODevice::ReadOnly | QIODevice::Text))
    return;
  const QString text = QTextStream(&resource).readAll();
  const QString combo = QStringLiteral("QComboBox { combobox-popup: 0; color: #000; background: #fff; "
                                       "padding-left: 7px; padding-right: 5px; }");
  const QString check = QStringLiteral("QCheckBox { color: #000; background: #ECECEC; padding-left: 0px; "
                                       "padding-right: 5px; spacing: 5px;}");
  if (theme < 2)
    setStyleSheet(text + QLatin1Char('\n') + check);
  else
    setStyleSheet(text + QLatin1Char('\n') + combo + QLatin1Char('\n') + check);
}

// The reject object can veto: when IsContinueClosingDialog() returns false, the window stays open
// and the host is told nothing. CVyUIDialog::reject() does not come through here, since it hides
// the frontend instead.
void CVyUIDialogFrontend::reject()
{
  if (m_pRejectCallObject && !m_pRejectCallObject->IsContinueClosingDialog())
    return;
  // Escape and the close button cancel the dialog: the drawing learns it as a cancel too.
  VyUIKit::SetDialogState(0);
  QDialog::reject();
}

int CVyUIDialogFrontend::GetHelpId() const
{
  VyUIKit::CVyUIDialogImpl* impl = GetImpl();
  return impl ? impl->Dialog()->GetHelpId() : 0;
}

void CVyUIDialogFrontend::setCommonParameters(QDialog* parent, Qt::WindowFlags flags)
{
  // A change of parent through the one-argument setParent() resets the window type, so the flags
  // are set after it.
  setParent(parent);
  setWindowFlags(flags);
}

void CVyUIDialogFrontend::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  if (VyUIKit::CVyUIDialogImpl* impl = GetImpl()) {
    VyUIKit::CVyUIShowEvent kitEvent;
    impl->Dialog()->showEvent(&kitEvent);
  }
}

void CVyUIDialogFrontend::hideEvent(QHideEvent* event)
{
  QDialog::hideEvent(event);
  if (VyUIKit::CVyUIDialogImpl* impl = GetImpl()) {
    VyUIKit::CVyUIHideEvent kitEvent;
    impl->Dialog()->hideEvent(&kitEvent);
  }
}
