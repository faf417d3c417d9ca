/*
 * Implements a single-line text field on top of QLineEdit, with its state cached in
 * CVyUITextEditImpl. Typing travels from the QLineEdit through a lambda into the impl, which
 * stores the text and emits the kit signals. A call to setText() goes the other way: it updates
 * the cache, pushes the text into the control with Qt signals blocked, and emits textChanged but
 * not textEdited. The frontend class passes key and focus events to the impl before Qt's own
 * handling. Frontend and impl point at each other, and the impl clears the frontend's pointer when
 * it is destroyed.
 */
#include "sharedui/cvyuitextedit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "UI/Impl/cvyuibaseviewimpl.h"
#include "UI/Impl/qt/frontend/cvyuitexteditfrontend.h"

namespace VyUIKit
{
// Holds the cached values and signals behind CVyUITextEdit. It works without a control too:
// getters read the cache, and setters skip the push when Edit() is null.
class CVyUITextEditImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUITextEditImpl(CVyUIBaseView* pub)
    : CVyUIBaseViewImpl(pub), m_textChanged(pub), m_editingFinished(pub), m_textEdited(pub), m_keyPressed(pub)
  {}
  ~CVyUITextEditImpl() override
  {
    // The control may outlive this object. Its lambdas and event handlers test GetImpl(), so
    // clearing the pointer turns them into no-ops instead of letting them use a destroyed impl.
    if (auto* edit = qobject_cast<CVyUITextEditFrontend*>(Handle()))
      edit->SetImpl(nullptr);
  }
  QString GetFrontendClassName() const override { return QStringLiteral("CVyUITextEditFrontend"); }
  void CreateFrontendControl() override
  {
    auto* edit = new CVyUITextEditFrontend;
    edit->setStyleSheet(QStringLiteral("QLineEdit { }"));
    GetPublic()->setHandle(edit);
    edit->SetImpl(this);
    // Only the user's edits: our own pushes are not reported back.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
      // Looked up at each edit and not captured, since the impl may be gone by then. m_text is
      // updated before the signals go out, so a listener calling text() sees what was just typed.
      if (CVyUITextEditImpl* impl = edit->GetImpl()) {
        impl->m_text = text;
        impl->m_textChanged.Emit(text);
        impl->m_textEdited.Emit(text);
      }
    });
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
      if (CVyUITextEditImpl* impl = edit->GetImpl())
        impl->m_editingFinished.Emit();
    });
    QObject::connect(edit, &CVyUITextEditFrontend::keyPressed, edit, [edit](int key, int) {
      // The key's modifiers are not forwarded: listeners get 0 as the second argument, so Ctrl+A
      // arrives as (Qt::Key_A, 0).
      if (CVyUITextEditImpl* impl = edit->GetImpl())
        impl->m_keyPressed.Emit(key, 0);
    });
  }
  // Null when there is no handle or it is not a QLineEdit, so callers test the result.
  QLineEdit* Edit() const { return qobject_cast<QLineEdit*>(Handle()); }

  void OnFocus(bool in)
  {
    // Set before the view's handler runs, so the handler already sees the new focus state. The
    // event lives on the stack, and its address must not be kept after the handler returns.
    m_hasFocus = in;
    CVyUIFocusEvent event(in ? CVyUIFocusEvent::kFocusIn : CVyUIFocusEvent::kFocusOut, 7);
    if (in)
      GetPublicView()->focusInEvent(&event);
    else
      GetPublicView()->focusOutEvent(&event);
  }

  // The text that text() returns. The user's edits and setText() both write it.
  QString m_text;
  QString m_inputMask;
  QString m_placeholder;
  bool m_clearButton = false;
  CVyUITextEdit::EchoMode m_echo = CVyUITextEdit::Normal;
  CVyUISignal<void(QString)> m_textChanged;
  CVyUISignal<void()> m_editingFinished;
  CVyUISignal<void(QString)> m_textEdited;
  CVyUISignal<void(int, int)> m_keyPressed;
};

namespace
{
CVyUITextEditImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUITextEditImpl*>(impl); }
} // namespace

CVyUITextEdit::CVyUITextEdit()
{
  auto* impl = new CVyUITextEditImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
}

CVyUITextEdit::CVyUITextEdit(UIWidthSizePolicy policy) : CVyUITextEdit()
{
  // The delegated constructor has finished by now, so the impl and control exist when the size is
  // set.
  setPreferableSize(PreferableWidth(policy), -1);
}

CVyUITextEdit::~CVyUITextEdit() = default;

void CVyUITextEdit::setText(const QString& text)
{
  CVyUITextEditImpl* impl = Impl(ViewImpl());
  // Setting the current text again is silent, which also stops a listener that writes the same
  // text back from looping. Null and empty strings compare equal, so clear() on an empty field
  // emits nothing.
  if (text == impl->m_text)
    return;
  impl->m_text = text;
  if (QLineEdit* edit = impl->Edit()) {
    // Silences the QLineEdit's own signals for this scope. The change is announced once through
    // m_textChanged below, also when there is no control.
    QSignalBlocker blocker(edit);
    edit->setText(text);
  }
  impl->m_textChanged.Emit(text);
}

QString CVyUITextEdit::text() const { return Impl(ViewImpl())->m_text; }
void CVyUITextEdit::setPlainText(const QString& text) { setText(text); }
QString CVyUITextEdit::toPlainText() const { return text(); }
void CVyUITextEdit::clear() { setText(QString()); }

void CVyUITextEdit::setPlaceholderText(const QString& text)
{
  CVyUITextEditImpl* impl = Impl(ViewImpl());
  if (text == impl->m_placeholder)
    return;
  impl->m_placeholder = text;
  if (QLineEdit* edit = impl->Edit())
    edit->setPlaceholderText(text);
}

QString CVyUITextEdit::placeholderText() const { return Impl(ViewImpl())->m_placeholder; }

void CVyUITextEdit::setInputMask(const QString& mask)
{
  CVyUITextEditImpl* impl = Impl(ViewImpl());
  if (mask == impl->m_inputMask)
    return;
  impl->m_inputMask = mask;
  if (QLineEdit* edit = impl->Edit()) {
    // Keeps the QLineEdit's signals quiet while the mask is applied.
    QSignalBlocker blocker(edit);
    edit->setInputMask(mask);
  }
}

QString CVyUITextEdit::inputMask() const { return Impl(ViewImpl())->m_inputMask; }

void CVyUITextEdit::setClearButtonEnabled(bool enabled)
{
  CVyUITextEditImpl* impl = Impl(ViewImpl());
  impl->m_clearButton = enabled;
  if (QLineEdit* edit = impl->Edit())
    edit->setClearButtonEnabled(enabled);
}

bool CVyUITextEdit::isClearButtonEnabled() const { return Impl(ViewImpl())->m_clearButton; }

void CVyUITextEdit::setReadOnly(bool readOnly)
{
  // Not cached in the impl, so without a control the call has no effect.
  if (QLineEdit* edit = Impl(ViewImpl())->Edit())
    edit->setReadOnly(readOnly);
}

void CVyUITextEdit::setTextAlignment(TextAlignment alignment)
{
  // Values other than right and centre fall back to left.
  const Qt::Alignment qt = alignment == kAlignRight    ? Qt::AlignRight
                           : alignment == kAlignCenter ? Qt::AlignCenter
                                                       : Qt::AlignLeft;
  if (QLineEdit* edit = Impl(ViewImpl())->Edit())
    edit->setAlignment(qt);
}

void CVyUITextEdit::setEchoMode(EchoMode mode)
{
  CVyUITextEditImpl* impl = Impl(ViewImpl());
  // Corrected before it is stored, so echoMode() reports Normal for an out-of-range value. The
  // cast below relies on the kit's modes having the same numbers as QLineEdit's.
  if (mode < Normal || mode > PasswordEchoOnEdit)
    mode = Normal;
  impl->m_echo = mode;
  if (QLineEdit* edit = impl->Edit())
    edit->setEchoMode(QLineEdit::EchoMode(mode));
}

CVyUITextEdit::EchoMode CVyUITextEdit::echoMode() const { return Impl(ViewImpl())->m_echo; }

void CVyUITextEdit::selectAll()
{
  if (QLineEdit* edit = Impl(ViewImpl())->Edit())
    edit->selectAll();
}

void CVyUITextEdit::moveCursor(QTextCursor::MoveOperation, QTextCursor::MoveMode) {}
void CVyUITextEdit::setInputType(int) {}

CVyUISignal<void(QString)>& CVyUITextEdit::textChanged() { return Impl(ViewImpl())->m_textChanged; }
CVyUISignal<void()>& CVyUITextEdit::editingFinished() { return Impl(ViewImpl())->m_editingFinished; }
CVyUISignal<void(QString)>& CVyUITextEdit::textEdited() { return Impl(ViewImpl())->m_textEdited; }
CVyUISignal<void(int, int)>& CVyUITextEdit::keyPressed() { return Impl(ViewImpl())->m_keyPressed; }
} // namespace VyUIKit

CVyUITextEditFrontend::CVyUITextEditFrontend() : QLineEdit(nullptr) {}
CVyUITextEditFrontend::~CVyUITextEditFrontend() = default;

void CVyUITextEditFrontend::keyPressEvent(QKeyEvent* event)
{
  // The connected lambda runs within this emit, so the listeners have had their say before
  // TakeEventAccepted() is asked. When it returns true, QLineEdit does not see the key: a listener
  // can keep a character out of the field this way.
  emit keyPressed(event->key(), int(event->modifiers()));
  if (VyUIKit::CVyUITextEditImpl* impl = GetImpl(); impl && impl->TakeEventAccepted()) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void CVyUITextEditFrontend::focusInEvent(QFocusEvent* event)
{
  // The kit's handler runs before QLineEdit's. The base call below is made in either case, because
  // the cursor and selection depend on it.
  if (VyUIKit::CVyUITextEditImpl* impl = GetImpl())
    impl->OnFocus(true);
  QLineEdit::focusInEvent(event);
}

void CVyUITextEditFrontend::focusOutEvent(QFocusEvent* event)
{
  if (VyUIKit::CVyUITextEditImpl* impl = GetImpl())
    impl->OnFocus(false);
  QLineEdit::focusOutEvent(event);
}
