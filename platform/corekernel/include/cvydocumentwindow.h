#pragma once

#include <QString>
#include <QWidget>

#include "corekernel_export.h"

class CVyDocument;

// The window that shows one open drawing and owns its title. The main window's area builds it;
// the document asks for it through the factory that area installs (none: documents have no
// window, as in runs without a main window).
class COREKERNEL_EXPORT CVyDocumentWindow : public QWidget
{
public:
  CVyDocumentWindow();
  ~CVyDocumentWindow() override;

  virtual CVyDocument* GetDocument() const = 0;
  // What the title is built from.
  virtual QString currentFile() const = 0;
  // Rebuilds the title from the name; a call with the name of the call before keeps the file
  // worked out then.
  virtual void setCurrentFile(const QString& name, bool readOnly) = 0;
  // Refreshes the title from the drawing's file data (and the layout tabs).
  virtual void UpdateLayoutTabs() = 0;
  // The drawing window inside (the display context's widget), which gets the drawing's mouse
  // input; null while none is set.
  virtual QWidget* GetOverallWindow() const { return nullptr; }
  virtual void SetOverallWindow(QWidget*) {}
  virtual Qt::WindowStates GetSavedWndState() const = 0;
  virtual void SetSavedWndState(Qt::WindowStates states) = 0;

  // The title of a file: limit is the width the title may take (0 or less: the file name only);
  // a longer path keeps its leading folders while they fit, then "...", then the file name. With
  // fullPath the whole file stands. Qt's modified mark "[*]" ends it.
  static QString TitleText(const QString& file, int limit, bool fullPath);

  // The title's width limit and whether titles show the full path: the User and Open/Save
  // preference pages set them (defaults 0 and off).
  static void SetTitlePreferences(int useFullPath, bool fullPathInTitleBar);
  static int TitleWidthLimit();
  static bool FullPathInTitleBar();

  using Factory = CVyDocumentWindow* (*)(CVyDocument* document);
  static void SetFactory(Factory factory);
  static bool HasFactory();
  // A new window for the document, or null without a factory.
  static CVyDocumentWindow* Create(CVyDocument* document);
};
