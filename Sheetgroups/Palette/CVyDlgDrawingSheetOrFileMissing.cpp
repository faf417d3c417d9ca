/*
 * Asks the user to choose between two radio buttons and writes the choice straight into a variable
 * of the caller. The base class builds the widgets and its two slots keep buttons and variable in
 * step; the derived class only adjusts wrapping, the second choice and the minimum size. OK and
 * Cancel merely set the dialog result, so the caller needs both that result and the variable.
 */
#include "Sheetgroups/Palette/CVyDlgDrawingSheetOrFileMissing.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// action is kept as a reference and written on construction and on every click, not on OK. It must
// outlive the dialog, and it holds a choice even after Cancel.
CVyDlgDrawingSheetOrFileMissingUI::CVyDlgDrawingSheetOrFileMissingUI(QWidget* parent, const QString& message,
                                                                     const QString& firstChoice,
                                                                     const QString& secondChoice,
                                                                     UserAction& action)
  : CVyDialog(parent, true, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
    m_message(message), m_action(action), m_firstText(firstChoice), m_secondText(secondChoice)
{
  setObjectName(QStringLiteral("CVyDlgDrawingSheetOrFileMissingUI"));
  createUi();
  // Matches the first button, which createUi checks, so pressing OK without a click answers
  // kFirstChoice.
  m_action = kFirstChoice;
}

void CVyDlgDrawingSheetOrFileMissingUI::createUi()
{
  auto* outer = new QVBoxLayout(this);
  m_label = new QLabel(m_message, this);
  m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* choices = new QVBoxLayout();
  choices->setContentsMargins(15, 0, 0, 0);
  m_first = new QRadioButton(m_firstText, this);
  m_first->setObjectName(QStringLiteral("firstChoice"));
  m_first->setChecked(true);
  m_second = new QRadioButton(m_secondText, this);
  m_second->setObjectName(QStringLiteral("secondChoice"));
  // Each answers for itself: the choice is what was clicked last.
  m_first->setAutoExclusive(false);
  // Without auto-exclusion Qt no longer unchecks the other button, so the two slots do that
  // themselves.
  m_second->setAutoExclusive(false);
  choices->addWidget(m_first);
  choices->addWidget(m_second);
  // clicked is emitted for user clicks but not by setChecked, so the slots can set both buttons
  // without calling each other.
  connect(m_first, &QRadioButton::clicked, this, &CVyDlgDrawingSheetOrFileMissingUI::onRemoveRadioBtnClicked);
  connect(m_second, &QRadioButton::clicked, this,
          &CVyDlgDrawingSheetOrFileMissingUI::onAssociateRadioBtnClicked);

  auto* ok = new QPushButton(QIcon(QStringLiteral(":/images/shared/ok.png")),
                             QCoreApplication::translate("CVyDialog", "OK"), this);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QIcon(QStringLiteral(":/images/shared/cancel.png")),
                                 QCoreApplication::translate("CVyDialog", "Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(0, 10, 0, 5);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();

  outer->addWidget(m_label);
  outer->addLayout(choices, 1);
  outer->addLayout(buttons, 0);
}

void CVyDlgDrawingSheetOrFileMissingUI::onRemoveRadioBtnClicked()
{
  // Clicking a checked button that is not auto-exclusive unchecks it; checking it again here keeps
  // exactly one choice marked after each click.
  m_first->setChecked(true);
  m_second->setChecked(false);
  m_action = kFirstChoice;
}

void CVyDlgDrawingSheetOrFileMissingUI::onAssociateRadioBtnClicked()
{
  m_second->setChecked(true);
  m_first->setChecked(false);
  m_action = kSecondChoice;
}

CVyDlgDrawingSheetOrFileMissing::CVyDlgDrawingSheetOrFileMissing(QWidget* parent, const QString& message,
                                                                 const QString& firstChoice,
                                                                 const QString& secondChoice,
                                                                 bool secondEnabled, UserAction& action,
                                                                 int callType)
  : CVyDlgDrawingSheetOrFileMissingUI(parent, message, firstChoice, secondChoice, action)
{
  messageLabel()->setWordWrap(true);
  // The parameter secondChoice hides the accessor of the same name, hence this->. The first choice
  // stays enabled, so the preset answer can be given even when the second is turned off.
  this->secondChoice()->setEnabled(secondEnabled);
  // Only the minimum size depends on callType; kSheetMissing has no case of its own and takes the
  // default.
  switch (callType) {
  case kLostAssociation:
    setMinimumSize(480, 180);
    break;
  case kDrawingMissing:
    setMinimumSize(480, 170);
    break;
  default:
    setMinimumSize(480, 200);
    break;
  }
}
