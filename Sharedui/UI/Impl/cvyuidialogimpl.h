/*
 * Splits a dialog into a QDialog subclass, which receives the Qt events, and an implementation,
 * which holds the title, the result and the kit signals. The frontend reaches the implementation
 * through the back pointer of its mix-in base, and the implementation reaches the frontend through
 * a guarded pointer. The button box has an implementation of its own, with separate signals.
 */
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "UI/Impl/cvyuibaseviewimpl.h"
#include "UI/Impl/cvyuifrontendbase.h"
#include "UI/Impl/cvyuiobjectimpl.h"
#include "sharedui/cvyuidialog.h"

class QDialogButtonBox;
class QVBoxLayout;

namespace VyUIKit
{
class CVyUIDialogImpl;
class CVyUIVerticalLayout;
} // namespace VyUIKit

// The dialog's Qt half. Outside the kit's namespace so that style-sheet selectors name it.
class CVyUIDialogFrontend : public QDialog, public VyUIKit::CVyUIFrontendBase<VyUIKit::CVyUIDialogImpl>
{
  Q_OBJECT

public:
  CVyUIDialogFrontend();
  // Virtual in QDialog, so the Escape key arrives here as well as direct calls.
  void reject() override;
  int GetHelpId() const;
  void setCommonParameters(QDialog* parent, Qt::WindowFlags flags);
  void setIsRejectCallObject(VyUIKit::IVyUIDialogFrontend* object) { m_pRejectCallObject = object; }
  bool isUINotYetSetup() const { return m_uiNotYetSetup; }
  void setIsUINotYetSetup(bool value) { m_uiNotYetSetup = value; }
  // The theme's style files beside the program, else the kit's light sheet.
  void ApplyStyle();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  // True from construction until a caller clears it; the flag only records the state.
  bool m_uiNotYetSetup = true;
  // A raw pointer that does not turn null when its object dies, so it must be reset before that
  // happens.
  VyUIKit::IVyUIDialogFrontend* m_pRejectCallObject = nullptr;
};

namespace VyUIKit
{
class CVyUIDialogImpl : public CVyUIObjectImpl
{
public:
  explicit CVyUIDialogImpl(CVyUIDialog* pub);
  ~CVyUIDialogImpl() override;
  // The downcast holds because the constructor accepts nothing but a CVyUIDialog.
  CVyUIDialog* Dialog() const { return static_cast<CVyUIDialog*>(GetPublic()); }
  CVyUIDialogFrontend* Frontend() const { return m_pFrontend.data(); }
  void SetUp();
  void OnAccepted();
  void OnRejected();
  void OnHelpPressed();

  // Turns null by itself when the Qt dialog is deleted, so Frontend() can return null at any time
  // and its result needs a check.
  QPointer<CVyUIDialogFrontend> m_pFrontend;
  QVBoxLayout* m_pQtLayout = nullptr;
  CVyUIVerticalLayout* m_pLayout = nullptr;
  QString m_title;
  int m_result = 0;
  CVyUISignal<void()> m_accepted;
  CVyUISignal<void()> m_rejected;
  CVyUISignal<void()> m_finished;
};

class CVyUIDialogButtonBoxImpl : public CVyUIBaseViewImpl
{
public:
  // The dialog is passed in beside the public object, but no field of this class keeps it.
  CVyUIDialogButtonBoxImpl(CVyUIDialogButtonBox* pub, CVyUIDialog* dialog);
  ~CVyUIDialogButtonBoxImpl() override;
  void OnResult(int result);

  CVyUIPushButton* m_pOk = nullptr;
  CVyUIPushButton* m_pCancel = nullptr;
  CVyUIPushButton* m_pHelp = nullptr;
  CVyUISignal<void()> m_accepted;
  CVyUISignal<void(bool)> m_clicked;
  CVyUISignal<void()> m_helpRequest;
  CVyUISignal<void()> m_rejected;
};
} // namespace VyUIKit
