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

// A multi-line text area over QTextEdit, for plain text or HTML notes. getContent answers the
// document's plain text; every change of the document emits textChanged once.
class SHAREDUI_EXPORT CVyUITextView : public CVyUIBaseView
{
public:
  CVyUITextView();
  ~CVyUITextView() override;
  void setText(const QString& text);
  void setHtmlText(const QString& html);
  // Appends a paragraph shown literally.
  void addText(const QString& text);
  // Inserts the markup at the end, without a new paragraph.
  void addHtmlText(const QString& html);
  void clear();
  QString getContent() const;
  void setPlaceholderText(const QString& text);
  QString placeholderText() const;
  void setReadOnly(bool readOnly);
  // Takes effect at the next change of the content.
  void setAdjustHeightToContent(const bool& adjust);
  bool getAdjustHeightToContent() const;
  void setMultiline(bool multiline); // no effect

  CVyUISignal<void()>& textChanged();
  CVyUISignal<void()>& focusInEventSignal();
  CVyUISignal<void()>& focusOutEventSignal();
  // Handlers may call setEventAccepted(true) to keep the key from the text.
  CVyUISignal<void(int, int)>& keyPressed();
};
} // namespace VyUIKit
