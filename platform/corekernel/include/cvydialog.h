#pragma once

#include <QDialog>
#include <QString>

#include "corekernel_export.h"

// Base of the program's dialogs. exec asks the scripted-answer seam first (kind: the dialog's
// class name), so modal dialogs run offscreen; with the interface off and no answer it cancels.
class COREKERNEL_EXPORT CVyDialog : public QDialog
{
  Q_OBJECT
public:
  // keepGeometry: the size and position are kept per dialog class (and object name) for the rest
  // of the run and restored by the next exec.
  explicit CVyDialog(QWidget* parent = nullptr, bool keepGeometry = false,
                     Qt::WindowFlags flags = Qt::WindowFlags());
  ~CVyDialog() override;

  int exec() override;
  void done(int result) override;

  // The help topic; -1 when the dialog has none.
  virtual int GetHelpId() const;
  // Settings group prefix of dialog data.
  static QString GetGroupName();
  static QString OkText();
  static QString CancelText();

public slots:
  void accept() override;
  void reject() override;
  // Nothing here: dialogs with a help topic override it to open their help.
  virtual void Help();

private:
  QString geometryKey() const;
  bool m_keepGeometry;
};
