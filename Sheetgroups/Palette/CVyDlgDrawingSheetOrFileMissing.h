#pragma once

#include <QString>

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvydialog.h"

class QLabel;
class QRadioButton;

// A question about something a sheet set relies on that has gone: a message and two choices as
// radio buttons, with OK and Cancel. The caller acts on the answer.
class SHEETGROUPS_EXPORT CVyDlgDrawingSheetOrFileMissingUI : public CVyDialog
{
  Q_OBJECT
public:
  // 1 the first choice, 2 the second.
  enum UserAction : int
  {
    kFirstChoice = 1,
    kSecondChoice = 2
  };

  CVyDlgDrawingSheetOrFileMissingUI(QWidget* parent, const QString& message, const QString& firstChoice,
                                    const QString& secondChoice, UserAction& action);

  QLabel* messageLabel() const { return m_label; }
  QRadioButton* firstChoice() const { return m_first; }
  QRadioButton* secondChoice() const { return m_second; }

public slots:
  void onRemoveRadioBtnClicked();
  void onAssociateRadioBtnClicked();

private:
  void createUi();

  QString m_message;
  UserAction& m_action;
  QRadioButton* m_first = nullptr;
  QRadioButton* m_second = nullptr;
  QLabel* m_label = nullptr;
  QString m_firstText;
  QString m_secondText;
};

// The question with its message wrapped, the second choice enabled or not, and a minimum size by
// who asks.
class SHEETGROUPS_EXPORT CVyDlgDrawingSheetOrFileMissing : public CVyDlgDrawingSheetOrFileMissingUI
{
  Q_OBJECT
public:
  enum DlgCallType : int
  {
    kLostAssociation = 0, // 480 x 180
    kDrawingMissing = 1,  // 480 x 170
    kSheetMissing = 2     // 480 x 200, and any other value
  };

  CVyDlgDrawingSheetOrFileMissing(QWidget* parent, const QString& message, const QString& firstChoice,
                                  const QString& secondChoice, bool secondEnabled, UserAction& action,
                                  int callType);
};
