#pragma once

#include <QString>

#include "sharedui/cvyuibaseview.h"

namespace VyUIKit
{
// A single-line text field over QLineEdit. setText emits textChanged once; a user's edit emits
// textChanged then textEdited, once per change. The echo mode hides secrets as QLineEdit does.
class SHAREDUI_EXPORT CVyUITextEdit : public CVyUIBaseView
{
public:
  // QLineEdit's echo mode values.
  enum EchoMode
  {
    Normal,
    NoEcho,
    Password,
    PasswordEchoOnEdit
  };

  CVyUITextEdit();
  ~CVyUITextEdit() override;
  void setText(const QString& text);
  QString text() const;
  void clear();
  void setPlaceholderText(const QString& text);
  QString placeholderText() const;
  void setReadOnly(bool readOnly);
  void setEchoMode(EchoMode mode);
  EchoMode echoMode() const;
  void selectAll();

  CVyUISignal<void(QString)>& textChanged();
  CVyUISignal<void()>& editingFinished();
  CVyUISignal<void(QString)>& textEdited();
};
} // namespace VyUIKit
