#pragma once

#include <QIcon>

#include "cvyqtcombobox.h"

class CVyPropertyDescriptionImpl;

// The property combo boxes of the toolbars and palettes, each an item list over the drawing. The
// Preview variants are the same lists for the customisation previews.

// Colour lists: the icon of a colour entry is a swatch of its colour.
class COMMANDBASE_EXPORT CVyQtColorComboBoxBase : public CVyQtComboBox
{
  Q_OBJECT

public:
  using CVyQtComboBox::CVyQtComboBox;
  // A square of the colour with a dark frame, at the given size in pixels.
  static QIcon ColorIcon(const QColor& color, int size = 16);
};

// "ByLayer", "ByBlock", the seven standard colours and "Select Colour...".
class COMMANDBASE_EXPORT CVyQtStandardColorComboBox : public CVyQtColorComboBoxBase
{
  Q_OBJECT

public:
  explicit CVyQtStandardColorComboBox(QWidget* parent = nullptr, CVyDatabase* database = nullptr,
                                      bool followActiveDocument = true);

protected:
  void FillItems(OdDbDatabase* database, QStringList& items, QString& current) const override;
};

// "ByLayer", "ByBlock" and the drawing's other linetypes; with the other-entry setting on, a last
// entry "Other..." that opens the linetype manager.
class COMMANDBASE_EXPORT CVyQtLineTypeComboBox : public CVyQtComboBox
{
  Q_OBJECT

public:
  explicit CVyQtLineTypeComboBox(QWidget* parent = nullptr, CVyDatabase* database = nullptr,
                                 bool followActiveDocument = true);
  void SetShowOtherItem(bool show);
  bool IsShowingOtherItem() const { return m_showOther; }

protected:
  void FillItems(OdDbDatabase* database, QStringList& items, QString& current) const override;
  OdDbObjectId ListedContainer(OdDbDatabase* database) const override;
  OdString CurrentVariable() const override;

private:
  bool m_showOther = false;
};

// "ByLayer", "ByBlock", "Default" and the standard lineweights in millimetres.
class COMMANDBASE_EXPORT CVyQtStandardLineWeightCombobox : public CVyQtComboBox
{
  Q_OBJECT

public:
  explicit CVyQtStandardLineWeightCombobox(QWidget* parent = nullptr, CVyDatabase* database = nullptr);

protected:
  void FillItems(OdDbDatabase* database, QStringList& items, QString& current) const override;
};

// The drawing's layers in the order of its layer table, the current layer (CLAYER) chosen.
class COMMANDBASE_EXPORT CVyQtDetailedLayerComboBox : public CVyQtComboBox
{
  Q_OBJECT

public:
  // detailed: the entries carry the layer's colour as their icon.
  explicit CVyQtDetailedLayerComboBox(QWidget* parent = nullptr, CVyDatabase* database = nullptr,
                                      bool followActiveDocument = true, bool detailed = false);

protected:
  void FillItems(OdDbDatabase* database, QStringList& items, QString& current) const override;
  void ItemsFilled(OdDbDatabase* database) override;
  OdDbObjectId ListedContainer(OdDbDatabase* database) const override;
  OdString CurrentVariable() const override;
  QString ControlName() const override { return QStringLiteral("LAYER"); }
  // The selected objects move to the chosen layer; with none it becomes the current layer.
  bool ApplyChoice(OdDbDatabase* database, const QString& text, const std::vector<OdDbObjectId>& objects) override;

private:
  bool m_detailed;
};

// The drawing's saved layer states.
class COMMANDBASE_EXPORT CVyQtDetailedLayerStateComboBox : public CVyQtComboBox
{
  Q_OBJECT

public:
  explicit CVyQtDetailedLayerStateComboBox(QWidget* parent = nullptr, CVyDatabase* database = nullptr,
                                           bool followActiveDocument = true);

protected:
  void FillItems(OdDbDatabase* database, QStringList& items, QString& current) const override;
  OdDbObjectId ListedContainer(OdDbDatabase* database) const override;
};

// "ByLayer", "ByBlock" and the drawing's named plot styles.
class COMMANDBASE_EXPORT CVyQtPlotStylePropertiesComboBox : public CVyQtComboBox
{
  Q_OBJECT

public:
  CVyQtPlotStylePropertiesComboBox(bool showByLayer, bool showByBlock, QWidget* parent = nullptr,
                                   CVyDatabase* database = nullptr, bool followActiveDocument = true,
                                   CVyPropertyDescriptionImpl* description = nullptr);

protected:
  void FillItems(OdDbDatabase* database, QStringList& items, QString& current) const override;
  OdDbObjectId ListedContainer(OdDbDatabase* database) const override;

private:
  bool m_byLayer;
  bool m_byBlock;
};

// The lists of one named table (no own meta-object: the macro hides it from moc) or dictionary of the drawing, with the current one chosen.
#define CVY_NAMED_LIST_COMBO(ClassName)                                                          \
  class COMMANDBASE_EXPORT ClassName : public CVyQtComboBox                                      \
  {                                                                                              \
  public:                                                                                        \
    explicit ClassName(QWidget* parent = nullptr, CVyDatabase* database = nullptr,               \
                       bool followActiveDocument = true);                                        \
                                                                                                 \
  protected:                                                                                     \
    void FillItems(OdDbDatabase* database, QStringList& items, QString& current) const override; \
    OdDbObjectId ListedContainer(OdDbDatabase* database) const override;                         \
    OdString CurrentVariable() const override;                                                   \
  };

// Text styles (TEXTSTYLE), dimension styles (DIMSTYLE), rich line styles (CMLSTYLE), table
// styles (CTABLESTYLE), multileader styles (CMLEADERSTYLE).
CVY_NAMED_LIST_COMBO(CVyQtTextStyleCombobox)
CVY_NAMED_LIST_COMBO(CVyQtDimStyleCombobox)
CVY_NAMED_LIST_COMBO(CVyQtRichLineStyleCombobox)
CVY_NAMED_LIST_COMBO(CVyQtTableStyleCombobox)
CVY_NAMED_LIST_COMBO(CVyQtMleaderStyleCombobox)
// The drawing's annotation scales in the order of its scale list, the current one (CANNOSCALE)
// chosen.
CVY_NAMED_LIST_COMBO(CVyQtScaleListCombobox)
#undef CVY_NAMED_LIST_COMBO

// "World" and the drawing's named coordinate systems.
class COMMANDBASE_EXPORT CVyCCSComboBox : public CVyQtComboBox
{
  Q_OBJECT

public:
  explicit CVyCCSComboBox(QWidget* parent = nullptr);

protected:
  void FillItems(OdDbDatabase* database, QStringList& items, QString& current) const override;
  OdDbObjectId ListedContainer(OdDbDatabase* database) const override;
};

// The visibility states of the component being edited, as the component editor sets them.
class COMMANDBASE_EXPORT CVyQtVisibilityStateComboBox : public CVyQtComboBox
{
  Q_OBJECT

public:
  explicit CVyQtVisibilityStateComboBox(QWidget* parent = nullptr);
  void SetVisibilityStates(const QStringList& states, const QString& current);

protected:
  void FillItems(OdDbDatabase* database, QStringList& items, QString& current) const override;

private:
  QStringList m_states;
  QString m_current;
};

#define CVY_PREVIEW_COMBO(ClassName)                             \
  class COMMANDBASE_EXPORT ClassName##Preview : public ClassName \
  {                                                              \
  public:                                                        \
    using ClassName::ClassName;                                  \
  };
CVY_PREVIEW_COMBO(CVyQtStandardColorComboBox)
CVY_PREVIEW_COMBO(CVyQtLineTypeComboBox)
CVY_PREVIEW_COMBO(CVyQtStandardLineWeightCombobox)
CVY_PREVIEW_COMBO(CVyQtDetailedLayerComboBox)
CVY_PREVIEW_COMBO(CVyQtDetailedLayerStateComboBox)
CVY_PREVIEW_COMBO(CVyQtPlotStylePropertiesComboBox)
CVY_PREVIEW_COMBO(CVyQtTextStyleCombobox)
CVY_PREVIEW_COMBO(CVyQtDimStyleCombobox)
CVY_PREVIEW_COMBO(CVyQtRichLineStyleCombobox)
CVY_PREVIEW_COMBO(CVyQtTableStyleCombobox)
CVY_PREVIEW_COMBO(CVyQtMleaderStyleCombobox)
CVY_PREVIEW_COMBO(CVyQtScaleListCombobox)
#undef CVY_PREVIEW_COMBO
