#pragma once

#include <QComboBox>
#include <QStringList>

#include <memory>
#include <vector>

#include "DbObjectId.h"
#include "commandbase_export.h"
#include "cvyuicontrol.h"

class CVyDrawingWatch;
class OdDbDatabase;
class OdDbObject;
class OdString;

// Base of the property combo boxes: a combo box that lists values of a drawing (its layers,
// styles, scales) and follows the drawing as it changes. It shows the drawing it was made with,
// or one set with SetDrawing, or else the active document's drawing, following the active
// document. The list is read again after every change of its table (a layer added by a command,
// a style erased, an undo), once the running event has been handled. Main thread only.
class COMMANDBASE_EXPORT CVyQtComboBox : public QComboBox, public CVyUIControl
{
  Q_OBJECT

public:
  explicit CVyQtComboBox(QWidget* parent = nullptr, CVyDatabase* database = nullptr,
                         bool followActiveDocument = true);
  ~CVyQtComboBox() override;

  // The text shown while the selection holds several different values.
  void SetVARIESString(const QString& text) { m_varies = text; }
  QString GetVARIESString() const { return m_varies; }
  // Shows the "varies" text as the current entry, until the list is read again.
  void ShowVaries();

  // Shows this drawing whatever the active document; null goes back to the active document's.
  void SetDrawing(OdDbDatabase* database);
  // The drawing listed now; null when there is none.
  OdDbDatabase* GetShownDatabase() const;

  QStringList GetItems() const;
  // The user's choice of an entry: the control's operation, announced to the editor before and
  // after as "<control>_VALUE", gives the selected objects that value, or makes it the
  // drawing's current one when nothing is selected. Controls without an operation ignore it.
  void ChooseItem(const QString& text);
  // Reads the list again now.
  void Refresh();

  QObject* GetQObject() override { return this; }
  void DocumentActivated(CVyDocument* document) override;
  void DatabaseAttached(CVyDocument* document) override;
  void DatabaseDetached(CVyDocument* document) override;
  void DocumentToBeDestroyed(CVyDocument* document) override;

protected:
  // Called from each derived constructor, once the class can answer FillItems.
  void Start();
  void UpdateInternal() override;

  // The entries for the drawing (null: no drawing) and the entry that is the drawing's current
  // value (empty: none, the previous choice stays when it is still listed).
  virtual void FillItems(OdDbDatabase* database, QStringList& items, QString& current) const = 0;
  // After the entries are in: icons and the like.
  virtual void ItemsFilled(OdDbDatabase* database);
  // The table or dictionary whose records are listed; null for fixed lists.
  virtual OdDbObjectId ListedContainer(OdDbDatabase* database) const;
  // The variable that holds the current value (empty: none), e.g. "CLAYER".
  virtual OdString CurrentVariable() const;
  // The control's name in its operations ("LAYER"); empty: choosing does nothing.
  virtual QString ControlName() const;
  // Gives the objects the chosen value, or the current variable with none; false when the
  // drawing refuses it.
  virtual bool ApplyChoice(OdDbDatabase* database, const QString& text, const std::vector<OdDbObjectId>& objects);

private:
  void watch(OdDbDatabase* database);
  void forget(const OdDbDatabase* database);
  void objectChanged(const OdDbObject* object);
  void variableChanged(const OdString& name);
  void scheduleRefresh();

  std::unique_ptr<CVyDrawingWatch> m_watcher;
  OdDbDatabase* m_drawing = nullptr;
  OdDbObjectId m_container;
  QString m_varies;
  bool m_refreshQueued = false;
  bool m_started = false;
};
