#pragma once

#include <QString>

#include "cvydialog.h"
#include "commandbase_export.h"

class QComboBox;

// The question for a substitute of a missing font: the missing name, a list of the fonts that
// are there (of the font type: 1 and 3 shape fonts, 2 TrueType, 4 big fonts; others all), OK and
// Cancel. exec answers 1 when the user accepted a font; getFontName is then the chosen one.
class COMMANDBASE_EXPORT CVyDlgFontStyle : public CVyDialog
{
  Q_OBJECT

public:
  CVyDlgFontStyle(int fontType, const QString& fontName, QWidget* parent = nullptr);
  ~CVyDlgFontStyle() override;

  int fontType() const { return m_fontType; }
  const QString& missingFontName() const { return m_missing; }
  // The chosen font; empty while none is chosen.
  QString getFontName() const;
  void setFontName(const QString& name);

private:
  int m_fontType;
  QString m_missing;
  QComboBox* m_fonts;
};
