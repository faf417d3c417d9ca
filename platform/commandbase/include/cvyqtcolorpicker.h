#pragma once

#include <QColor>
#include <QString>

#include "CmColor.h"
#include "commandbase_export.h"
#include "cvydialog.h"

class QLabel;
class QLineEdit;

// The colour dialog of the commands and palettes. The choice is read as text (getColor):
// "ByLayer", "ByBlock", a colour index "1" to "255", or a true colour "r,g,b".
// exec asks the scripted-answer seam first (kind "CVyQtColorPicker"): an accepted answer whose
// value is such a text (or a QColor) becomes the choice; a text the dialog does not allow is
// refused and the dialog is cancelled, as Cancel would.
class COMMANDBASE_EXPORT CVyQtColorPicker : public CVyDialog
{
  Q_OBJECT

public:
  // indexColorsOnly: no true colours (callers that want an index). allowByLayerByBlock: offers
  // "ByLayer" and "ByBlock".
  CVyQtColorPicker(QWidget* parent = nullptr, const QColor& initial = Qt::black, bool indexColorsOnly = false,
                   bool allowByLayerByBlock = true);
  ~CVyQtColorPicker() override;

  void setColor(const OdCmColor& color);
  OdCmColor getCmColor() const { return m_color; }
  QString getColor() const;

  // The colour a text stands for; false for a text that is none of the forms above, or that this
  // dialog does not allow.
  bool colorFromText(const QString& text, OdCmColor& color) const;
  static QString textOf(const OdCmColor& color);

  int exec() override;

public slots:
  void accept() override;

private:
  bool m_indexOnly;
  bool m_allowMeta;
  OdCmColor m_color;
  QLineEdit* m_text;
  QLabel* m_message;
};
