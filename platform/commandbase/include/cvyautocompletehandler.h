#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "commandbase_export.h"

class QListView;
class QStringListModel;
class QWidget;

// The list of matching names that opens under a command line while the user types. One
// container exists at a time; it belongs to the line it was pushed into (its owner) and moves
// when another line takes it.
class COMMANDBASE_EXPORT CVyAutocompleteContainer : public QObject
{
  Q_OBJECT

public:
  explicit CVyAutocompleteContainer(QWidget* owner);
  ~CVyAutocompleteContainer() override;

  QWidget* owner() const { return m_owner; }
  QWidget* companion() const { return m_companion; }
  QListView* listView() const { return m_listView; }
  QString filterText() const { return m_filterText; }
  // Set while the user moves through the list with the keyboard.
  bool isNavigating() const { return m_navigating; }
  // Set while the user works in the list with the pointer; the line clears it.
  bool isListInteraction() const { return m_listInteraction; }
  void setListInteraction(bool interaction) { m_listInteraction = interaction; }
  // True while no line is connected to the list.
  bool isConnectionRemoved() const { return m_connectionRemoved; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class CVyAutocompleteHandler;
  void attach(QWidget* owner, QWidget* companion);
  void detach();
  void filter(const QString& text, const QStringList& candidates);

  QPointer<QWidget> m_owner;
  QPointer<QWidget> m_companion;
  QListView* m_listView;
  QStringListModel* m_model;
  QString m_filterText;
  bool m_navigating = false;
  bool m_listInteraction = false;
  bool m_connectionRemoved = true;
  QList<QMetaObject::Connection> m_connections;
};

// Makes and finds the one container and feeds it. The names offered are set by the command
// processor (commands and aliases); the match is a case-insensitive prefix.
class COMMANDBASE_EXPORT CVyAutocompleteHandler : public QObject
{
  Q_OBJECT

public:
  static CVyAutocompleteHandler* create();
  // Null until create.
  static CVyAutocompleteHandler* getInstance();
  static void destroy();

  void setCandidates(const QStringList& names);
  QStringList candidates() const { return m_candidates; }

  CVyAutocompleteContainer* createAutocompleteContainer(QWidget* owner);
  CVyAutocompleteContainer* getAutocompleteContainer() const { return m_container; }
  // Removes the container with its list; the flag is the callers' and changes nothing here.
  void removeAutocompleteContainer(bool deleteList);

  // Makes target the owner and connects the list to its slots slot_handleSelectionChanged
  // (QItemSelection), slot_itemEntered (QModelIndex) and slot_processSearchItem (QModelIndex),
  // each when the target has it.
  void pushWidgetInAutocomplete(QWidget* target, QWidget* companion = nullptr);
  void popWidgetFromAutocomplete(QWidget* target, QWidget* companion = nullptr);

  // Filters the names by text; show: the list opens under the owner when something matches.
  void displayList(const QString& text, bool show);
  void hideList();
  // The line closed the list with Escape, Return, Enter or Space.
  void removedAutoCompleteListNotification();

private:
  CVyAutocompleteHandler() = default;
  ~CVyAutocompleteHandler() override;

  QStringList m_candidates;
  CVyAutocompleteContainer* m_container = nullptr;
};
