#pragma once

#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvycollapsiblegroupbox.h"

// The collapsible group box around one property table: no spacing between header and table, and
// a plain grey header band (its own drawing suppressed) unless DEBUGMODE2 has bit 21.
class SHEETGROUPS_EXPORT CVySheetGroupProjectGroupBox : public CVyCollapsibleGroupBox
{
  Q_OBJECT
public:
  explicit CVySheetGroupProjectGroupBox(QWidget* parent = nullptr);
  ~CVySheetGroupProjectGroupBox() override;

  bool eventFilter(QObject* object, QEvent* event) override;

private:
  CVyCollapsibleGroupHeaderWidget* m_headerWidget = nullptr;
};
