#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

#include "DbObjectId.h"
#include "cvyuicontrol.h"
#include "commandbase_export.h"

class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class CVyDrawingWatch;
class OdDbDatabase;
class OdDbObject;
class CVyVariant;

// The properties palette: the properties of the active document's selection, grouped, one row
// each with its value. General comes first (colour, layer, linetype, linetype scale and
// lineweight of every entity, written by the palette itself), then the groups and rows the
// property extensions of the objects' classes list, in their order. Several objects show the
// rows they all have, "*VARIES*" where their values differ. A value typed or chosen in a row
// goes to every selected object as one undo step; a refused one keeps the old value and the
// palette says why. The palette follows the selection, the active document and every change of
// the selected objects; when only values changed, the rows stay and show the new values.
//
// A refresh asked for while the palette is hidden waits until it shows, so that hidden palettes
// cost nothing while the selection changes. Other modules add their own widgets below the
// property list. Main thread only.
class COMMANDBASE_EXPORT CVyPropertiesWindow : public QWidget, public CVyUIControl
{
  Q_OBJECT

public:
  explicit CVyPropertiesWindow(QWidget* parent = nullptr);
  ~CVyPropertiesWindow() override;

  // Refreshes now when shown, else at the next show.
  void UpdateProperties();
  // Refreshes now, shown or not.
  void ForcedUpdate();
  // PICKADD changed: the selection rules differ, so the shown selection is refreshed.
  void On_PICKADD_Changed();
  bool IsUpdatePending() const { return m_pending; }
  int UpdateCount() const { return m_updates; }

  // The palette shows the widget (and becomes its parent) until it is removed; a removed widget
  // is handed back without a parent and not deleted.
  void addCustomWidget(QWidget* widget);
  void removeCustomWidget(QWidget* widget);

  // The rows: one top-level item per group, its rows as children with the name in column 0
  // and the value in column 1.
  QTreeWidget* GetPropertyList() const { return m_tree; }
  // The row of that name in that group; null when it is not shown.
  QTreeWidgetItem* FindRow(const QString& category, const QString& name) const;
  bool IsRowReadOnly(const QTreeWidgetItem* row) const;
  // The entries a row's editor offers; empty for a row that takes typed text.
  QStringList GetChoices(const QTreeWidgetItem* row) const;
  // Writes the typed or chosen text to every selected object through the row's property, as
  // one undo step. False when the row is read-only or the value was refused: the row keeps the
  // objects' value and the reason shows (GetMessage) and goes to the command line.
  bool ApplyValue(const QTreeWidgetItem* row, const QString& text);
  // A row whose text field has a button (a value list's: it opens the property's own dialog);
  // pressing it hands the property an empty value, as one undo step.
  bool HasRowButton(const QTreeWidgetItem* row) const;
  bool PressRowButton(const QTreeWidgetItem* row);
  // The reason of the last refusal; empty after a value was taken.
  QString GetMessage() const;
  // What is shown: the object's class, "All (N)" for several, "No selection".
  QString GetCaption() const;
  // How often the rows were made anew, and how often only their values were shown again.
  int RowBuildCount() const { return m_rowBuilds; }
  int ValueUpdateCount() const { return m_valueUpdates; }

  QObject* GetQObject() override { return this; }
  void DocumentActivated(CVyDocument* document) override;
  void DatabaseAttached(CVyDocument* document) override;
  void DatabaseDetached(CVyDocument* document) override;
  void DocumentToBeDestroyed(CVyDocument* document) override;

  struct Row;

signals:
  void propertiesUpdated();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void UpdateInternal() override;
  // A command ended: what it changed shows, also where the drawing told nothing.
  void OnCommandStateChanged(bool commandActive) override;

private:
  void refresh();
  void scheduleRefresh();
  void objectChanged(const OdDbObject* object);
  void pollSelection();
  void rowClicked(QTreeWidgetItem* item, int column);
  std::vector<OdDbObjectId> currentSelection(CVyDocument*& document) const;
  const Row* rowOf(const QTreeWidgetItem* item) const;
  void showRows(std::vector<std::unique_ptr<Row>> rows, bool rebuild);
  void setMessage(const QString& text);
  bool writeRow(const Row& row, const QString& text, const CVyVariant& value, const QStringList& choices);

  QVBoxLayout* m_layout;
  QLabel* m_caption;
  QTreeWidget* m_tree;
  QLabel* m_message;
  QTimer* m_poll;
  std::unique_ptr<CVyDrawingWatch> m_watch;
  // The editor's selection and LISP events.
  class EditorWatch;
  std::unique_ptr<EditorWatch> m_editorWatch;
  bool m_editorWatched = false;
  void watchEditor();
  bool m_pending = false;
  bool m_refreshQueued = false;
  int m_updates = 0;
  int m_rowBuilds = 0;
  int m_valueUpdates = 0;

  // What is shown: the document, the objects and their rows.
  CVyDocument* m_document = nullptr;
  std::vector<OdDbObjectId> m_objects;
  std::vector<std::unique_ptr<Row>> m_rows;
  // Each object's listing by its property extension; the rows point into them.
  struct Listings;
  std::unique_ptr<Listings> m_listings;
};
