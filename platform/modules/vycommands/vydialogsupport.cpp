/*
 * Builds the parts of a dialog that checks its fields before closing: a check passed to
 * checkedButtons can end with refuseField, whose false keeps the dialog open.
 */
#include "vydialogsupport.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>

namespace vycommands
{
QLabel* errorLine(QWidget* parent)
{
  auto* line = new QLabel(parent);
  line->setObjectName(QStringLiteral("error"));
  line->setStyleSheet(QStringLiteral("color: red"));
  line->setWordWrap(true);
  // The line stays hidden until refuseField shows it.
  line->hide();
  return line;
}

bool refuseField(QLabel* line, QWidget* field, const QString& why)
{
  line->setText(why);
  line->show();
  field->setFocus();
  return false;
}

QDialogButtonBox* checkedButtons(QDialog* dialog, std::function<bool()> check)
{
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  // The dialog is the connection's context, so the lambda and its copy of check go when the dialog
  // is destroyed.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, check = std::move(check)] {
    if (check())
      dialog->accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}
} // namespace vycommands
