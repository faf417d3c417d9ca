/*
 * Drives the palette from inside the test process: each target is worked out from the live Qt
 * widgets or the active view, mapped to screen coordinates and clicked or typed at through the X
 * server. That input comes back as ordinary events, so the helpers let the program run with
 * processUntil until the expected state shows before taking the next step. Picking leads to a
 * selected entity and its rows, which are then read or edited by group and row name. The last
 * click or key of an edit is not waited for, so a caller has to wait for its effect.
 */
#pragma once

// The Properties palette of the program on an X server, worked with real clicks from xdotool:
// picking a drawing point, choosing from a row's list, typing into a row.
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>

#include "DbBlockTableRecord.h"
#include "app/program/commandline/runningprogram.h"
#include "cvypropertieswindow.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyview.h"
#include "support/program/programrun.h"
#include "support/program/xscreen.h"
#include "userinput/cvymaintracker.h"

namespace noru::test::aecpalette
{
using noru::test::program::processUntil;
using noru::test::program::RunningProgram;
using noru::test::xscreen::xdotool;

inline bool clickAt(const QPoint& global)
{
  // With --sync the move returns only once the pointer has moved, so the click lands on the new
  // spot; a failed move sends no click.
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y())}) &&
         xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

class AecPaletteScreenFixture : public noru::test::ProgramRunTest
{
protected:
  void SetUp() override
  {
    // On another platform plugin the widgets are no X windows and xdotool could not reach them.
    // Skipping here keeps the test body from running.
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
      GTEST_SKIP() << "needs an X display and xdotool";
  }

  void send(RunningProgram& program, const QString& text)
  {
    program.hub.SendStringToExecute(CVyString(text));
  }
  bool idle(RunningProgram& program)
  {
    return processUntil([&] { return !program.commandsHost.IsPending(program.activeDocument()); });
  }

  QPoint screenPoint(RunningProgram& program, const OdGePoint3d& point)
  {
    CVyDocument* document = program.activeDocument();
    auto* window = dynamic_cast<CVyDocumentWindowImpl*>(document->GetVyDocumentWindow());
    QWidget* area = window ? window->GetOverallWindow() : nullptr;
    CVyView* view = document->GetActiveVyView();
    // Without a window or view the result is the null point (0, 0).
    if (!area || !view)
      return QPoint();
    return area->mapToGlobal(view->WorldToDevice(point));
  }

  static QPoint valueCell(QTreeWidget* tree, QTreeWidgetItem* row)
  {
    // Scrolling comes first because the row's rectangle is relative to the viewport and moves with
    // it. With column 1 starting at x 150 and a row covering y 40 to 59, the click goes to (170,
    // 49) in the viewport.
    tree->scrollToItem(row);
    const QRect rect = tree->visualItemRect(row);
    return tree->viewport()->mapToGlobal(QPoint(tree->columnViewportPosition(1) + 20, rect.center().y()));
  }

  static QStringList rowNames(CVyPropertiesWindow* palette)
  {
    QStringList names;
    QTreeWidget* tree = palette->GetPropertyList();
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
      for (int r = 0; r < tree->topLevelItem(g)->childCount(); ++r)
        names << tree->topLevelItem(g)->child(r)->text(0);
    return names;
  }

  static QTreeWidgetItem* row(CVyPropertiesWindow* palette, const char* group, const char* name)
  {
    return palette->FindRow(QString::fromLatin1(group), QString::fromLatin1(name));
  }

  static QString value(CVyPropertiesWindow* palette, const char* group, const char* name)
  {
    // The marker text tells a missing row from a row whose value is empty.
    QTreeWidgetItem* found = row(palette, group, name);
    return found ? found->text(1) : QStringLiteral("(no row)");
  }

  static double number(CVyPropertiesWindow* palette, const char* group, const char* name)
  {
    bool ok = false;
    const double v = value(palette, group, name).trimmed().toDouble(&ok);
    // NaN equals nothing, not even itself, so a missing row or non-numeric text cannot pass for 0.
    // The conversion uses the C locale: "2.5" gives 2.5, "2,5" gives NaN.
    return ok ? v : std::nan("");
  }

  template <class Editor>
  static Editor* shownEditor(QTreeWidget* tree)
  {
    for (Editor* editor : tree->findChildren<Editor*>(QStringLiteral("PropertyValueEditor")))
      if (editor->isVisible())
        return editor;
    return nullptr;
  }

  bool choose(CVyPropertiesWindow* palette, QTreeWidgetItem* item, const QString& entry)
  {
    QTreeWidget* tree = palette->GetPropertyList();
    if (!item || !clickAt(valueCell(tree, item)))
      return false;
    QComboBox* editor = nullptr;
    // The editor appears only after the click has been processed, so each pass looks for it again.
    if (!processUntil([&] {
          editor = shownEditor<QComboBox>(tree);
          return editor != nullptr;
        }))
      return false;
    if (!clickAt(editor->mapToGlobal(editor->rect().center())))
      return false;
    QAbstractItemView* list = editor->view();
    if (!processUntil([&] { return list->isVisible(); }))
      return false;
    const int index = editor->findText(entry);
    if (index < 0)
      return false;
    const QModelIndex at = list->model()->index(index, 0);
    // The entry must be scrolled into view before its rectangle is taken, or the click could fall
    // outside the popup.
    list->scrollTo(at);
    return clickAt(list->viewport()->mapToGlobal(list->visualRect(at).center()));
  }

  bool typeInto(CVyPropertiesWindow* palette, QTreeWidgetItem* item, const QString& text)
  {
    QTreeWidget* tree = palette->GetPropertyList();
    if (!item || !clickAt(valueCell(tree, item)))
      return false;
    QLineEdit* editor = nullptr;
    if (!processUntil([&] {
          editor = shownEditor<QLineEdit>(tree);
          // Keys go to whatever has the focus, so being visible is not enough.
          return editor && editor->hasFocus();
        }))
      return false;
    // Selecting everything first makes the text replace the old value: typing 25 over 10 gives 25,
    // not 1025.
    return xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}) &&
           xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text}) &&
           xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  }

  // Picks the object at the drawing point alone; true when the palette then shows the row.
  bool pick(RunningProgram& program, CVyPropertiesWindow* palette, const OdGePoint3d& at, const char* group,
            const char* name)
  {
    CVyDocument* document = program.activeDocument();
    CVySelectionSetImplPrivate* picked = CVyMainTrackerHost::Get().GetMainSelection(document);
    if (!picked)
      return false;
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    // The old selection must be gone first, or a single object picked earlier could satisfy the
    // length test below.
    if (!processUntil([&] { return picked->IsEmpty() && !program.commandsHost.IsPending(document); }))
      return false;
    if (!clickAt(screenPoint(program, at)))
      return false;
    return processUntil([&] { return picked->Length() == 1 && row(palette, group, name) != nullptr; });
  }

  // The first entity of model space of the class, open for read.
  template <class T>
  OdSmartPtr<T> first(RunningProgram& program)
  {
    OdDbDatabase* db = program.activeDocument()->GetVyDatabase();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      // The cast also accepts classes derived from T; entities of other classes give null and are
      // passed over.
      OdSmartPtr<T> object = T::cast(it->objectId().openObject());
      if (!object.isNull())
        return object;
    }
    // A null pointer means that no entity matched, so callers check before use.
    return OdSmartPtr<T>();
  }
};
} // namespace noru::test::aecpalette
