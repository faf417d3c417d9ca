/*
 * Implements check box, radio button and radio group over their Qt counterparts, with the
 * implementation classes kept local. For the two buttons, state travels both ways: a setter pushes
 * it into the Qt control, and the control's change signal runs a lambda that updates the stored
 * fields and emits the kit signals. Each lambda first checks a life token taken from the public
 * object. The public methods cast ViewImpl() to the class their constructor installed, so a
 * constructor has to call SetImpl before anything else uses the object.
 */
#include "sharedui/cvyuicheckbox.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>

#include "UI/Impl/cvyuibaseviewimpl.h"

namespace VyUIKit
{
namespace
{
class CVyUICheckBoxImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUICheckBoxImpl(CVyUIBaseView* pub)
    : CVyUIBaseViewImpl(pub), m_stateChanged(pub), m_toggled(pub), m_clicked(pub)
  {}
  QString GetFrontendClassName() const override { return QStringLiteral("QCheckBox"); }
  void CreateFrontendControl() override
  {
    auto* box = new QCheckBox;
    GetPublic()->setHandle(box);
    // The control can still send signals after this object is gone; the token then reads as
    // expired and the lambda leaves before it touches this.
    std::weak_ptr<const void> life = GetPublic()->lifeToken();
    QObject::connect(box, &QCheckBox::stateChanged, box, [this, life](int state) {
      if (life.expired())
        return;
      // Qt sends 0 for unchecked, 1 for partially checked and 2 for checked, so a partial state
      // counts as checked here and toggled carries true for it.
      m_checked = state != 0;
      m_state = CVyUICheckBox::CheckState(state);
      // Emitted after both fields are set, so handlers that query the box read the new state.
      m_stateChanged.Emit(state);
      m_toggled.Emit(state != 0);
    });
  }
  QCheckBox* Box() const { return qobject_cast<QCheckBox*>(Handle()); }
  QString m_text;
  bool m_checked = false;
  bool m_tristate = false;
  CVyUICheckBox::CheckState m_state = CVyUICheckBox::Unchecked;
  CVyUISignal<void(int)> m_stateChanged;
  CVyUISignal<void(bool)> m_toggled;
  CVyUISignal<void()> m_clicked;
};

class CVyUIRadioButtonImpl : public CVyUIBaseViewImpl
{
public:
  explicit CVyUIRadioButtonImpl(CVyUIBaseView* pub)
    : CVyUIBaseViewImpl(pub), m_released(pub), m_clicked(pub), m_toggled(pub)
  {}
  QString GetFrontendClassName() const override { return QStringLiteral("CVyUIRadioButtonFrontend"); }
  void CreateFrontendControl() override
  {
    auto* button = new QRadioButton;
    GetPublic()->setHandle(button);
    std::weak_ptr<const void> life = GetPublic()->lifeToken();
    QObject::connect(button, &QRadioButton::toggled, button, [this, life](bool checked) {
      if (life.expired())
        return;
      // A change that is already stored is not announced twice; released is emitted for every
      // toggle of the button, programmatic ones included.
      if (checked != m_checked) {
        m_checked = checked;
        m_toggled.Emit(checked);
      }
      m_released.Emit();
    });
    // Qt emits clicked for user clicks and click(), not for setChecked, so m_clicked stays quiet
    // on programmatic changes.
    QObject::connect(button, &QRadioButton::clicked, button, [this, life] {
      if (!life.expired())
        m_clicked.Emit();
    });
  }
  QRadioButton* Button() const { return qobject_cast<QRadioButton*>(Handle()); }
  QString m_text;
  bool m_checked = false;
  CVyUISignal<void()> m_released;
  CVyUISignal<void()> m_clicked;
  CVyUISignal<void(bool)> m_toggled;
};

class CVyUIRadioGroupImpl : public CVyUIBaseViewImpl
{
public:
  using CVyUIBaseViewImpl::CVyUIBaseViewImpl;
  QString GetFrontendClassName() const override { return QStringLiteral("QButtonGroup"); }
  // A QButtonGroup is a plain QObject: it has no geometry or layout, which shapes both the
  // destructor and addRadioButton.
  void CreateFrontendControl() override { GetPublic()->setHandle(new QButtonGroup); }
  QString m_title;
  QList<CVyUIRadioButton*> m_buttons;
};

template <class T>
T* As(CVyUIBaseViewImpl* impl)
{
  // Unchecked: T must be the class the calling object's constructor created.
  return static_cast<T*>(impl);
}
} // namespace

CVyUICheckBox::CVyUICheckBox()
{
  auto* impl = new CVyUICheckBoxImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
}
CVyUICheckBox::~CVyUICheckBox() = default;

void CVyUICheckBox::setText(const QString& text)
{
  As<CVyUICheckBoxImpl>(ViewImpl())->m_text = text;
  if (QCheckBox* box = As<CVyUICheckBoxImpl>(ViewImpl())->Box())
    box->setText(text);
}
QString CVyUICheckBox::text() const { return As<CVyUICheckBoxImpl>(ViewImpl())->m_text; }

void CVyUICheckBox::setChecked(bool checked)
{
  auto* impl = As<CVyUICheckBoxImpl>(ViewImpl());
  if (checked == impl->m_checked)
    return;
  if (QCheckBox* box = impl->Box()) {
    // The widget's notification reports the change; it is the one report.
    box->setChecked(checked);
    // Normal path: setChecked(true) on a clear box makes the lambda store true and emit
    // stateChanged(2) and toggled(true) before the call returns, so nothing is left to do. The
    // code below reports the change itself when no such notification came, for instance without a
    // box.
    if (impl->m_checked == checked)
      return;
  }
  impl->m_checked = checked;
  impl->m_state = checked ? Checked : Unchecked;
  impl->m_stateChanged.Emit(checked ? 2 : 0);
  impl->m_toggled.Emit(checked);
}
bool CVyUICheckBox::isChecked() const { return As<CVyUICheckBoxImpl>(ViewImpl())->m_checked; }

void CVyUICheckBox::setTristate(bool tristate)
{
  As<CVyUICheckBoxImpl>(ViewImpl())->m_tristate = tristate;
  if (QCheckBox* box = As<CVyUICheckBoxImpl>(ViewImpl())->Box())
    box->setTristate(tristate);
}
bool CVyUICheckBox::isTristate() const { return As<CVyUICheckBoxImpl>(ViewImpl())->m_tristate; }

void CVyUICheckBox::setCheckState(CheckState state)
{
  As<CVyUICheckBoxImpl>(ViewImpl())->m_state = state;
  // Only m_state is written directly. m_checked and the signals follow from the widget's
  // stateChanged, which Qt sends only when the state differs.
  if (QCheckBox* box = As<CVyUICheckBoxImpl>(ViewImpl())->Box())
    box->setCheckState(state == PartiallyChecked ? Qt::PartiallyChecked
                                                 : state == Checked ? Qt::Checked : Qt::Unchecked);
}
CVyUICheckBox::CheckState CVyUICheckBox::checkState() const { return As<CVyUICheckBoxImpl>(ViewImpl())->m_state; }
CVyUISignal<void(int)>& CVyUICheckBox::stateChanged() { return As<CVyUICheckBoxImpl>(ViewImpl())->m_stateChanged; }
CVyUISignal<void(bool)>& CVyUICheckBox::toggled() { return As<CVyUICheckBoxImpl>(ViewImpl())->m_toggled; }
CVyUISignal<void()>& CVyUICheckBox::clicked() { return As<CVyUICheckBoxImpl>(ViewImpl())->m_clicked; }

CVyUIRadioButton::CVyUIRadioButton()
{
  auto* impl = new CVyUIRadioButtonImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
}
CVyUIRadioButton::~CVyUIRadioButton() = default;

void CVyUIRadioButton::setText(const QString& text)
{
  As<CVyUIRadioButtonImpl>(ViewImpl())->m_text = text;
  if (QRadioButton* button = As<CVyUIRadioButtonImpl>(ViewImpl())->Button())
    button->setText(text);
}
const QString& CVyUIRadioButton::text() const { return As<CVyUIRadioButtonImpl>(ViewImpl())->m_text; }

void CVyUIRadioButton::setChecked(bool checked)
{
  auto* impl = As<CVyUIRadioButtonImpl>(ViewImpl());
  if (QRadioButton* button = impl->Button())
    button->setChecked(checked);
  // The button's toggled lambda has usually stored and announced the change by now; the lines
  // below cover the case where it did not run.
  if (checked == impl->m_checked)
    return;
  impl->m_checked = checked;
  impl->m_toggled.Emit(checked);
}
bool CVyUIRadioButton::isChecked() const { return As<CVyUIRadioButtonImpl>(ViewImpl())->m_checked; }
CVyUISignal<void()>& CVyUIRadioButton::released() { return As<CVyUIRadioButtonImpl>(ViewImpl())->m_released; }
CVyUISignal<void()>& CVyUIRadioButton::clicked() { return As<CVyUIRadioButtonImpl>(ViewImpl())->m_clicked; }
CVyUISignal<void(bool)>& CVyUIRadioButton::toggled() { return As<CVyUIRadioButtonImpl>(ViewImpl())->m_toggled; }

CVyUIRadioGroup::CVyUIRadioGroup()
{
  auto* impl = new CVyUIRadioGroupImpl(this);
  SetImpl(impl);
  impl->CreateFrontendControl();
}

CVyUIRadioGroup::~CVyUIRadioGroup()
{
  // Not a widget: the view base would not release it.
  delete getHandle();
}

void CVyUIRadioGroup::setTitle(const QString& title) { As<CVyUIRadioGroupImpl>(ViewImpl())->m_title = title; }
QString CVyUIRadioGroup::title() const { return As<CVyUIRadioGroupImpl>(ViewImpl())->m_title; }
void CVyUIRadioGroup::setOrientation(Orientation) {}

void CVyUIRadioGroup::addRadioButton(CVyUIRadioButton* button)
{
  if (!button)
    return;
  // The button becomes a kit child of the group and is deleted with it.
  button->setParent(this);
  As<CVyUIRadioGroupImpl>(ViewImpl())->m_buttons.append(button);
  auto* widget = qobject_cast<QWidget*>(button->getHandle());
  // The group has no layout of its own, so the button's widget goes into the box layout of the
  // group's parent view. That parent must be set first; a button added to a group without one is
  // recorded but not placed.
  auto* parentView = dynamic_cast<CVyUIBaseView*>(parent());
  auto* box = parentView ? qobject_cast<QWidget*>(parentView->getHandle()) : nullptr;
  auto* layout = box ? qobject_cast<QBoxLayout*>(box->layout()) : nullptr;
  if (widget && layout)
    layout->addWidget(widget);
}

QList<CVyUIRadioButton*> CVyUIRadioGroup::buttons() const { return As<CVyUIRadioGroupImpl>(ViewImpl())->m_buttons; }
} // namespace VyUIKit
