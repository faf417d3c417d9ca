#include "sharedui/cvyuitextedit.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include "UI/Impl/cvyuibaseviewimpl.h"

namespace VyUIKit
{
namespace
{
class CVyUITextEditImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUITextEditImpl(CVyUIBaseView* pub)
    : CVyUIBaseViewImpl(pub), m_textChanged(pub), m_editingFinished(pub), m_textEdited(pub)
  {}
  QString GetFrontendClassName() const override { return QStringLiteral("CVyUITextEditFrontend"); }
  void CreateFrontendControl() override
  {
    auto* edit = new QLineEdit;
    GetPublic()->setHandle(edit);
    std::weak_ptr<const void> life = GetPublic()->lifeToken();
    // Only the user's edits: our own pushes are not reported back.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, life](const QString& text) {
      if (life.expired())
        return;
      m_text = text;
      m_textChanged.Emit(text);
      m_textEdited.Emit(text);
    });
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, life] {
      if (!life.expired())
        m_editingFinished.Emit();
    });
  }
  QLineEdit* Edit() const { return qobject_cast<QLineEdit*>(Handle()); }

  QString m_text;
  QString m_placeholder;
  CVyUITextEdit::EchoMode m_echo = CVyUITextEdit::Normal;
  CVyUISignal<void(QString)> m_textChanged;
  CVyUISignal<void()> m_editingFinished;
  CVyUISignal<void(QString)> m_textEdited;
};

CVyUITextEditImpl* Impl(CVyUIBaseViewImpl* impl) { return static_cast<CVyUITextEditImpl*>(impl); }
} // namespace

CVyUITextEdit::CVyUITextEdit()
{
  auto* impl = new CVyUITextEditImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
}

CVyUITextEdit::~CVyUITextEdit() = default;

void CVyUITextEdit::setText(const QString& text)
{
  CVyUITextEditImpl* impl = Impl(ViewImpl());
  if (text == impl->m_text)
    return;
  impl->m_text = text;
  if (QLineEdit* edit = impl->Edit()) {
    QSignalBlocker blocker(edit);
    edit->setText(text);
  }
  impl->m_textChanged.Emit(text);
}

QString CVyUITextEdit::text() const { return Impl(ViewImpl())->m_text; }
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

void CVyUITextEdit::setReadOnly(bool readOnly)
{
  if (QLineEdit* edit = Impl(ViewImpl())->Edit())
    edit->setReadOnly(readOnly);
}

void CVyUITextEdit::setEchoMode(EchoMode mode)
{
  CVyUITextEditImpl* impl = Impl(ViewImpl());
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

CVyUISignal<void(QString)>& CVyUITextEdit::textChanged() { return Impl(ViewImpl())->m_textChanged; }
CVyUISignal<void()>& CVyUITextEdit::editingFinished() { return Impl(ViewImpl())->m_editingFinished; }
CVyUISignal<void(QString)>& CVyUITextEdit::textEdited() { return Impl(ViewImpl())->m_textEdited; }
} // namespace VyUIKit
