#pragma once

#include <QString>

#include "sharedui/cvyuibaseview.h"
#include "sharedui/cvyuiobject.h"
#include "sharedui/cvyuisignal.h"

namespace VyUIKit
{
class CVyUIVerticalLayout;
class CVyUIPushButton;

// What a kit dialog needs of the program: the active drawing's DIASTAT and the ribbon theme.
// Without a host nothing is set and the theme is light.
class SHAREDUI_EXPORT CVyUIDialogHost
{
public:
  virtual ~CVyUIDialogHost();
  // Sets DIASTAT of the active drawing; does nothing without one.
  virtual void SetDialogState(short value);
  // The ribbon theme value: below 2 light, else dark.
  virtual int RibbonTheme() const;
  static CVyUIDialogHost& Get();
  // Whether a host is installed (Get answers the defaults otherwise).
  static bool IsInstalled();
};

// Installs a host for its lifetime and puts the previous one back.
class SHAREDUI_EXPORT CVyUIDialogHostScope
{
public:
  explicit CVyUIDialogHostScope(CVyUIDialogHost* host);
  ~CVyUIDialogHostScope();
  CVyUIDialogHostScope(const CVyUIDialogHostScope&) = delete;
  CVyUIDialogHostScope& operator=(const CVyUIDialogHostScope&) = delete;

private:
  CVyUIDialogHost* m_pPrevious;
};

// A dialog may veto its closing by Escape or the window's close button.
class SHAREDUI_EXPORT IVyUIDialogFrontend
{
public:
  virtual ~IVyUIDialogFrontend();
  virtual bool IsContinueClosingDialog() = 0;
};

// Base of the kit's modal dialogs. The content is built once, on the first exec, by setupUi into
// GetLayout(). While the dialog runs, the active drawing's DIASTAT is 1; accept, reject, done and
// hide set it back to 0 and end a running exec with the stored result.
class SHAREDUI_EXPORT CVyUIDialog : public CVyUIObject
{
public:
  CVyUIDialog();
  ~CVyUIDialog() override;

  virtual void setupUi() = 0;
  virtual int GetHelpId() const;
  virtual const char* GetHelpURL() const;
  // The flag is not used.
  virtual int exec(bool flag = false);
  virtual void showEvent(CVyUIShowEvent* event);
  virtual void hideEvent(CVyUIHideEvent* event);
  virtual void accept();
  virtual void reject();
  virtual void done(int result);

  CVyUIVerticalLayout* GetLayout() const;
  void openHelp();
  void hide();
  void setVisible(bool visible);
  void setResult(int result);
  int result() const;
  QString windowTitle() const;
  void setWindowTitle(const QString& title);
  void setFloating(bool floating); // no effect
  // Null removes the veto.
  void setIsRejectCallObject(IVyUIDialogFrontend* object);

  CVyUISignal<void()>& accepted();
  CVyUISignal<void()>& rejected();
  CVyUISignal<void()>& finished();

private:
  void CloseWithResult();
};

// OK, Cancel and Help inside a kit dialog; made from within setupUi, it adds itself to the
// dialog's layout. OK and Cancel only emit accepted and rejected: the owner connects them to the
// dialog's accept and reject.
class SHAREDUI_EXPORT CVyUIDialogButtonBox : public CVyUIBaseView
{
public:
  // Qt's values.
  enum StandardButton
  {
    Ok = 0x400,
    Cancel = 0x400000,
    Help = 0x1000000
  };

  explicit CVyUIDialogButtonBox(CVyUIDialog* dialog);
  ~CVyUIDialogButtonBox() override;

  CVyUIPushButton* button(StandardButton which) const;
  void setStandardButtons(int buttons); // no effect: always OK, Cancel and Help

  CVyUISignal<void()>& accepted();
  CVyUISignal<void(bool)>& clicked();
  CVyUISignal<void()>& helpRequest();
  CVyUISignal<void()>& rejected();
};
} // namespace VyUIKit
