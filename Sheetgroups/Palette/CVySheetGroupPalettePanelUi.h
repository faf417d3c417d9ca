/*
 * Defines the nested Ui struct of CVySheetGroupPalettePanel: pointers to the palette's buttons,
 * combo box, trees, panes and preview widgets, plus three signal connections. A source file that
 * reads a member through m_ui has to include this header, as the rename code does to hand
 * sheetListTree to its dialog. The pointers start as null and the struct deletes nothing, so it
 * does not own the widgets it names.
 */
#pragma once

// The palette's widgets, shared by the files of the palette.
#include <QListWidget>
#include <QLabel>
#include <QMetaObject>

#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "cvypreviewwidget.h"
#include "sharedui/cvyuicombobox.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuicontainerviews.h"
#include "sharedui/cvyuitoolbutton.h"
#include "sharedui/cvyuitreeview.h"
#include "sharedui/cvyuiverticallayout.h"

// The generated widgets of the frame, in their order.
struct CVySheetGroupPalettePanel::Ui
{
  VyUIKit::CVyUIVerticalLayout* vlMainLayout = nullptr;
  VyUIKit::CVyUIHorizontalLayout* hlButtonArea = nullptr;
  VyUIKit::CVyUIToolButton* tbNewSheetGroup = nullptr;
  VyUIKit::CVyUIToolButton* tbOpenSheetGroup = nullptr;
  VyUIKit::CVyUIToolButton* tbToggleDetails = nullptr;
  VyUIKit::CVyUIToolButton* tbTogglePreview = nullptr;
  VyUIKit::CVyUIToolButton* tbRefresh = nullptr;
  VyUIKit::CVyUIToolButton* tbRecent = nullptr;
  VyUIKit::CVyUIToolButton* tbPublish = nullptr;
  VyUIKit::CVyUIToolButton* tbAddNewLocation = nullptr;
  VyUIKit::CVyUIToolButton* tbSVFilter = nullptr;
  VyUIKit::CVyUIToolButton* tbNewViewClass = nullptr;
  VyUIKit::CVyUIToolButton* tbNamedSelections = nullptr;
  VyUIKit::CVyUIToolButton* tbHelp = nullptr;
  VyUIKit::CVyUILabel* labelSpacer = nullptr;
  VyUIKit::CVyUIComboBox* cbOpenSheetGroups = nullptr;

  VyUIKit::CVyUITabWidget* tabs = nullptr;
  VyUIKit::CVyUITreeView* sheetListTree = nullptr;
  VyUIKit::CVyUITreeView* sheetViewsTree = nullptr;
  VyUIKit::CVyUITreeView* modelViewTree = nullptr;
  VyUIKit::CVyUIVerticalLayout* detailsPane = nullptr;
  VyUIKit::CVyUIVerticalLayout* previewPane = nullptr;
  QListWidget* detailsList = nullptr;
  CVyPreviewWidget* previewWidget = nullptr;
  QWidget* previewBlank = nullptr;
  QLabel* previewNotAvailable = nullptr;
  // A default connection handle refers to no connection. Overwriting or destroying a handle does
  // not disconnect it, so call QObject::disconnect on the old one first or its slot stays
  // connected.
  QMetaObject::Connection sheetListSelection;
  QMetaObject::Connection sheetViewsSelection;
  QMetaObject::Connection modelViewsSelection;
};
