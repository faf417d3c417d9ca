// The palette's "Drawing Sheet List" tab on an X server (label gl), in the program's own hosts as
// its entry starts them, with xdotool's real clicks and keys. A sheet set typed after
// SSMATTACHDST: the right-click menu's rows for the sheet set, a subset, a sheet and two sheets,
// and, while another instance holds the set's ".dbl", its writing rows disabled. "New Drawing
// Sheet..." with A-01 and Plan writes "A-01 Plan.dxf" (read back by ezdxf: the one paper layout
// "Plan" and the sheet set record), refuses an empty title and asks before replacing a file;
// "New Subset..." gives "New Subset (0)" then "New Subset (1)"; "Remove Drawing Sheet" asks and
// Yes takes the sheet out of the saved ".dst" while its drawing stays. A double-click opens a
// sheet's drawing at its layout and "Open Read-Only" opens it read-only; a drawing another process
// holds asks whether to open it read-only; a sheet whose drawing is missing asks, and "Remove"
// leaves it out of the ".dst" a second run opens; the details and preview panes show the selected sheet; and a
// layout renamed with _SHEET_CONTROL _RENAME in the open drawing renames its sheet's layout. The
// example sheet set a fresh user-data folder holds lists its sheets, whose DXF drawings carry
// title blocks with sheet set fields; opening one marks no drawing changed.
#include "cvysheetgroupinterface.h"
#include "sheetlistscreen.h"

namespace
{
class SheetListScreenTest : public SheetListScreenBase
{
};

TEST_F(SheetListScreenTest, MenuRowsNewSheetsSubsetsAndRemoval)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  RunningProgram program;
  ASSERT_TRUE(showWindow(program));
  makeFiles();
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  QTreeView* tree = palette->sheetListView();

  const QStringList setRows{"Expand All",
                            "Collapse All",
                            "-",
                            "Close Drawing Sheet Set",
                            "-",
                            "New Drawing Sheet...",
                            "New Subset...",
                            "Import Sheet...",
                            "-",
                            "Resave All Drawing Sheets",
                            "-",
                            ">Publish",
                            "Pack and Go...",
                            "-",
                            "Insert Drawing Sheet List Table... (off)",
                            "-",
                            "Properties..."};
  EXPECT_EQ(rightClick(tree, {"Set"}), setRows);
  EXPECT_EQ(rightClick(tree, {"Plans"}),
            (QStringList{"Collapse", "-", "New Drawing Sheet...", "New Subset...", "Import Sheet...", "-",
                         "Rename Subset...", "Remove Subset (off)", "-", ">Publish", "Pack and Go...", "-",
                         "Insert Drawing Sheet List Table... (off)", "-", "Properties..."}));
  EXPECT_EQ(rightClick(tree, {"A-02 - Section"}),
            (QStringList{"Open", "Open Read-Only", "-", "New Drawing Sheet...", "Import Sheet...", "-",
                         "Rename && Renumber...", "Remove Drawing Sheet", "-", ">Publish", "Pack and Go...",
                         "-", "Insert Drawing Sheet List Table... (off)", "-", "Properties..."}));
  EXPECT_EQ(
    rightClick(tree, {"A-01 - Plan", "A-02 - Section"}),
    (QStringList{"Open", "Open Read-Only", "Save Drawing Sheet Selection...", "Remove Drawing Sheets", "-",
                 ">Publish", "Pack and Go...", "-", "Insert Drawing Sheet List Table... (off)"}));

  // Another instance (a live process of another machine) holds the set's lock file.
  const QString lockFile = file("Set.dbl");
  {
    QFile lock(lockFile);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(
      "[UserInfo]\n\nUserName = someone\n\nMachine = elsewhere\n\nDate Time = 30 Dec 2026 10:00:00\n");
  }
  EXPECT_EQ(rightClick(tree, {"Set"}),
            (QStringList{"Expand All", "Collapse All", "-", "Close Drawing Sheet Set", "-",
                         "New Drawing Sheet... (off)", "New Subset... (off)", "Import Sheet... (off)", "-",
                         "Resave All Drawing Sheets (off)", "-", ">Publish", "Pack and Go... (off)", "-",
                         "Insert Drawing Sheet List Table... (off)", "-", "Properties... (off)"}));
  ASSERT_TRUE(QFile::remove(lockFile));

  // New Drawing Sheet...: OK on the fresh dialog says the title is missing.
  program.dialogs.clear();
  {
    Script script;
    CVyDlgNewSheet* dialog = nullptr;
    program.dialogWatch.stop();
    script.step(
      "menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"Set"}, "New Drawing Sheet..."); }); });
    QString said;
    script.step(
      "the dialog", [&] { return (dialog = modal<CVyDlgNewSheet>()) != nullptr; },
      [&] { click(dialog->okButton()); });
    script.step(
      "the box", [&] { return modal<QMessageBox>() != nullptr; },
      [&] {
        said = modal<QMessageBox>()->text();
        program.dialogWatch.start(50);
      });
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
    EXPECT_TRUE(processUntil([&] { return !modal<QDialog>(); }));
    EXPECT_EQ(said, "The name must be at least 1 character long.");
  }
  // A-01 Plan typed and OK: the drawing of one paper layout with the sheet set's record.
  const QString made = file("sheets/A-01 Plan.dxf");
  {
    Script script;
    CVyDlgNewSheet* dialog = nullptr;
    program.dialogWatch.stop();
    script.step(
      "menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"Set"}, "New Drawing Sheet..."); }); });
    script.step(
      "the dialog", [&] { return (dialog = modal<CVyDlgNewSheet>()) != nullptr; },
      [&] {
        click(dialog->numberEdit());
        type(dialog, "A-01");
        click(dialog->titleEdit());
        type(dialog, "Plan");
      });
    script.step(
      "typed", [&] { return dialog->fileNameEdit()->text() == "A-01 Plan"; },
      [&] { click(dialog->okButton()); });
    script.step(
      "closed", [&] { return !modal<QDialog>(); }, [] {});
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
    program.dialogWatch.start(50);
  }
  ASSERT_TRUE(QFile::exists(made));
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "print([l.name for l in d.layouts if l.name != 'Model'])\n"
                     "data = d.rootdict.get('AcSheetSetData')\n"
                     "for key in ('LayoutName', 'ShSetFileName'):\n"
                     "    x = data.get(key)\n"
                     "    print(key, [t.value for t in x.tags if t.code == 1])\n",
                     {made}),
            (QStringList{"['Plan']", "LayoutName ['Plan']",
                         "ShSetFileName ['" + QDir::toNativeSeparators(m_dst) + "']"}));
  EXPECT_TRUE(componentsIn(m_dst).contains("A-01 Plan=Plan")) << componentsIn(m_dst).join('|').toStdString();

  // A file of that name exists: the question comes, No leaves it as it was.
  const QString existing = file("sheets/B-02 Elev.dxf");
  {
    QFile out(existing);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("kept");
  }
  program.dialogs.clear();
  {
    Script script;
    CVyDlgNewSheet* dialog = nullptr;
    program.dialogWatch.stop();
    script.step(
      "menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"Set"}, "New Drawing Sheet..."); }); });
    script.step(
      "the dialog", [&] { return (dialog = modal<CVyDlgNewSheet>()) != nullptr; },
      [&] {
        click(dialog->numberEdit());
        type(dialog, "B-02");
        click(dialog->titleEdit());
        type(dialog, "Elev");
      });
    QString said;
    script.step(
      "typed", [&] { return dialog->fileNameEdit()->text() == "B-02 Elev"; },
      [&] { click(dialog->okButton()); });
    script.step(
      "the box", [&] { return modal<QMessageBox>() != nullptr; },
      [&] {
        said = modal<QMessageBox>()->text();
        program.dialogWatch.start(50);
      });
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
    EXPECT_TRUE(processUntil([&] { return !modal<QDialog>(); }));
    EXPECT_EQ(said, "Drawing " + QDir::toNativeSeparators(existing) +
                      " already exists.\nDo you want to replace it?");
  }
  EXPECT_EQ(read(existing), "kept");

  // New Subset... twice, each dialog taken with its OK.
  for (int i = 0; i < 2; ++i) {
    Script script;
    program.dialogWatch.stop();
    script.step(
      "menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"Set"}, "New Subset..."); }); });
    script.step(
      "the dialog", [&] { return modal<QDialog>() && buttonNamed(modal<QDialog>(), "OK"); },
      [&] { click(buttonNamed(modal<QDialog>(), "OK")); });
    script.step(
      "closed", [&] { return !modal<QDialog>(); }, [] {});
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
    program.dialogWatch.start(50);
  }
  EXPECT_TRUE(row(tree, "New Subset (0)").isValid());
  EXPECT_TRUE(row(tree, "New Subset (1)").isValid());

  // Remove Drawing Sheet: asked, Yes; the drawing stays.
  {
    Script script;
    QString asked;
    program.dialogWatch.stop();
    script.step(
      "menu", [] { return true; },
      [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"A-02 - Section"}, "Remove Drawing Sheet"); }); });
    script.step(
      "the question", [&] { return modal<QMessageBox>() && buttonNamed(modal<QMessageBox>(), "Yes"); },
      [&] {
        asked = modal<QMessageBox>()->text();
        click(buttonNamed(modal<QMessageBox>(), "Yes"));
      });
    script.step(
      "closed", [&] { return !modal<QDialog>(); }, [] {});
    ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
    program.dialogWatch.start(50);
    EXPECT_EQ(asked,
              "Are you sure that you want to remove \"A-02 - Section\" drawing sheet from \"Set\" Drawing "
              "Sheet Set?\n(The sheet and the drawing file will not be deleted.)");
  }
  EXPECT_EQ(componentsIn(m_dst), (QStringList{"Plans", "  A-01 Plan=Plan", "  M-01 Missing=Plan",
                                              "A-01 Plan=Plan", "New Subset (0)", "New Subset (1)"}));
  EXPECT_TRUE(QFile::exists(file("A.dxf")));
}

TEST_F(SheetListScreenTest, OpeningDetailsMissingDrawingsAndFollowingARename)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  {
    RunningProgram program;
    ASSERT_TRUE(program.window);
    CVyMainWindowImpl& window = *program.window;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
    window.setGeometry(20, 20, 1200, 850);
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    makeFiles();
    CVySheetGroupPalettePanel* palette = openInPalette(program);
    ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
    QTreeView* tree = palette->sheetListView();
    QWidget* panel = palette->widget();
    ASSERT_NE(panel, nullptr);

    // The details and preview of the selected sheet.
    clickGlobal(at(tree, "A-01 - Plan"));
    ASSERT_TRUE(processUntil([&] { return tree->selectionModel()->selectedIndexes().size() == 1; }));
    auto* details = panel->findChild<QToolButton*>("tbToggleDetails");
    auto* preview = panel->findChild<QToolButton*>("tbTogglePreview");
    ASSERT_TRUE(details && preview);
    click(details);
    QListWidget* list = palette->detailsList();
    ASSERT_TRUE(processUntil([&] { return list->isVisible() && list->count() > 2; }));
    EXPECT_TRUE(list->item(0)->text().startsWith("Status: "));
    EXPECT_EQ(list->item(1)->text(), "Drawing sheet name: A-01 - Plan");
    click(preview);
    auto* picture = qobject_cast<CVyPreviewWidget*>(palette->previewWidget());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(processUntil([&] { return picture->isVisible() && picture->HasPreview(); }));
    click(details);
    click(preview);

    // A double-click opens the drawing at the sheet's layout.
    const QPoint section = at(tree, "A-02 - Section");
    xdotool({"mousemove", n(section.x() + 3), n(section.y() + 1)});
    xdotool({"mousemove", "--sync", n(section.x()), n(section.y()), "click", "--repeat", "2", "--delay", "80",
             "1"});
    ASSERT_TRUE(processUntil([&] {
      CVyDocument* active = program.activeDocument();
      return active && active->GetVyDatabase() &&
             QFileInfo(qs(active->GetVyDatabase()->getFilename())).fileName() == "A.dxf";
    }))
      << program.dialogs.join('|').toStdString();
    CVyDocument* editing = program.activeDocument();
    OdDbLayoutPtr current = OdDbLayout::cast(editing->GetVyDatabase()->currentLayoutId().openObject());
    ASSERT_FALSE(current.isNull());
    EXPECT_EQ(qs(current->getLayoutName()), "Section");
    EXPECT_FALSE(editing->GetVyDatabase()->GetFileData() &&
                 editing->GetVyDatabase()->GetFileData()->IsReadOnly());

    // The layout renamed in the drawing with the sheet tabs' command: the sheet follows by handle.
    // Typed from a process of its own: the command waits for each answer in a loop of its own.
    focusOn(&window);
    QProcess typing;
    typing.start("sh",
                 {"-c", "for a in _SHEET_CONTROL _RENAME Section Cut; do xdotool type --delay 20 -- \"$a\"; "
                        "sleep 0.2; xdotool key Return; sleep 0.4; done"});
    ASSERT_TRUE(typing.waitForStarted(5000));
    ASSERT_TRUE(processUntil([&] { return typing.state() == QProcess::NotRunning && quiet(editing); }));
    EXPECT_TRUE(processUntil([&] { return componentsIn(m_dst).contains("  A-02 Section=Cut"); }))
      << componentsIn(m_dst).join('|').toStdString();
    processUntil([&] { return quiet(editing); });

    // "Open Read-Only": a second document, read-only.
    program.dialogs.clear();
    rightClick(tree, {"A-01 - Plan"}, "Open Read-Only");
    EXPECT_TRUE(processUntil([&] {
      CVyDocument* active = program.activeDocument();
      return active && active != editing && active->GetVyDatabase() &&
             active->GetVyDatabase()->GetFileData() && active->GetVyDatabase()->GetFileData()->IsReadOnly();
    }))
      << program.dialogs.join('|').toStdString();

    // A drawing another process holds: asked whether to open it read-only (the watch says No).
    const QString held = file("B.dxf");
    ASSERT_TRUE(QFile::copy(file("A.dxf"), held));
    {
      QFile info(held + ".dwl");
      ASSERT_TRUE(info.open(QIODevice::WriteOnly));
      info.write("user=someone\nmachine=elsewhere\ntime=30 Dec 2026 10:00:00\npid=1\n");
    }
    QProcess holder;
    holder.start("flock", {"-x", held + ".dwl", "sleep", "60"});
    ASSERT_TRUE(holder.waitForStarted(5000));
    QTest::qWait(300);
    {
      dst::OdSmDatabasePtr db = palette->getCurrentSmDb();
      CVyDWLFileWriteLocker lock(db.get());
      dst::OdSmSheetPtr sheet = dst::OdSmSheet::createObject();
      db->getSheetSet()->insertComponent(sheet);
      sheet->setTitle(L"Held");
      sheet->setName(L"Held");
      dst::OdSmDbLayoutReferencePtr layout = dst::OdSmDbLayoutReference::createObject();
      layout->initNew(sheet);
      layout->setFileName(od(QDir::toNativeSeparators(held)));
      layout->setName(L"Plan");
      sheet->setLayout(layout);
      ASSERT_TRUE(lock.acceptChanges());
    }
    palette->reloadSmDb(m_dst);
    processUntil([&] { return row(tree, "Held").isValid(); });
    program.dialogs.clear();
    rightClick(tree, {"Held"}, "Open");
    EXPECT_TRUE(processUntil([&] { return !program.dialogs.isEmpty(); }));
    EXPECT_EQ(program.dialogs.value(0),
              QDir::toNativeSeparators(held) +
                " is actively in use by: \nsomeone at 30 Dec 2026 10:00:00.\nWould you like "
                "to open the file read-only?");
    holder.kill();
    holder.waitForFinished(5000);

    // A sheet whose drawing is missing: asked, "Remove" with OK takes it out of the saved set.
    {
      Script script;
      QString message;
      program.dialogWatch.stop();
      script.step(
        "menu", [] { return true; },
        [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"M-01 - Missing"}, "Open"); }); });
      script.step(
        "the question", [&] { return modal<CVyDlgDrawingSheetOrFileMissing>() != nullptr; },
        [&] {
          auto* dialog = modal<CVyDlgDrawingSheetOrFileMissing>();
          message = dialog->messageLabel()->text();
          EXPECT_EQ(dialog->firstChoice()->text(), "Remove this drawing sheet from the Drawing Sheet Set");
          EXPECT_TRUE(dialog->secondChoice()->isEnabled());
          click(buttonNamed(dialog, "OK"));
        });
      script.step(
        "closed", [&] { return !modal<QDialog>(); }, [] {});
      ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
      program.dialogWatch.start(50);
      EXPECT_EQ(message, "The drawing file \"" + QDir::toNativeSeparators(file("Gone.dxf")) +
                           "\" associated with the drawing sheet set \"Set\" is missing.");
    }
    EXPECT_EQ(componentsIn(m_dst),
              (QStringList{"Plans", "  A-01 Plan=Plan", "  A-02 Section=Cut", " Held=Plan"}));
  }

  // A second run opens the set without the removed sheet.
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  QTreeView* tree = palette->sheetListView();
  ASSERT_TRUE(processUntil([&] { return row(tree, "Held").isValid(); }));
  EXPECT_TRUE(row(tree, "A-01 - Plan").isValid());
  EXPECT_FALSE(row(tree, "M-01 - Missing").isValid());
}
// "Import Sheet..." and "Properties..." of the menu reach the import and sheet properties dialogs;
// a missing drawing's "Associate" chooses its new layout in the import dialog.
TEST_F(SheetListScreenTest, ImportPropertiesAndAssociatingAMissingDrawing)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  {
    RunningProgram program;
    ASSERT_TRUE(program.window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
    program.window->setGeometry(20, 20, 1200, 850);
    ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
    // The sheet set classes come with the program's sheet set module.
    makeFiles();
    // B.dxf and C.dxf each with one free set-up layout; draft.dxf holds the sheet A-101 Plan.
    const QStringList handles = runEzdxf("import sys, ezdxf\n"
                                         "for path, name in zip(sys.argv[1:], ['Extra', 'Other', 'Layout1']):\n"
                                         "    d = ezdxf.new('R2018')\n"
                                         "    if name != 'Layout1':\n"
                                         "        d.layouts.rename('Layout1', name)\n"
                                         "    lay = d.layout(name)\n"
                                         "    lay.add_line((0, 0), (1, 1))\n"
                                         "    lay.add_viewport(center=(5, 5), size=(4, 4), view_center_point=(0, 0), "
                                         "view_height=10)\n"
                                         "    print(lay.dxf_layout.dxf.handle)\n"
                                         "    d.saveas(path)\n",
                                         {file("B.dxf"), file("C.dxf"), file("draft.dxf")});
    ASSERT_EQ(handles.size(), 3) << handles.join('|').toStdString();
    {
      dst::OdSmSheetSetMgrPtr manager = dst::OdSmSheetSetMgr::createObject();
      dst::OdSmDatabasePtr db = manager->openDatabase(od(m_dst));
      CVyDWLFileWriteLocker lock(db.get());
      dst::OdSmSheetPtr sheet = dst::OdSmSheet::createObject();
      db->getSheetSet()->insertComponent(sheet);
      sheet->setNumber(L"A-101");
      sheet->setTitle(L"Plan");
      sheet->setName(L"Plan");
      dst::OdSmDbLayoutReferencePtr layout = dst::OdSmDbLayoutReference::createObject();
      layout->initNew(sheet);
      layout->setFileName(od(QDir::toNativeSeparators(file("draft.dxf"))));
      layout->setName(L"Layout1");
      layout->setAcDbHandle(od(handles[2]));
      sheet->setLayout(layout);
      ASSERT_TRUE(lock.acceptChanges());
    }
    const QStringList before = drawingsIn(m_dst);
    CVySheetGroupPalettePanel* palette = openInPalette(program);
    ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
    QTreeView* tree = palette->sheetListView();
    ASSERT_TRUE(processUntil([&] { return row(tree, "A-101 - Plan").isValid(); }));
    program.dialogWatch.stop();

    // The import dialog's "Browse..." picks the drawing in the file dialog, typed as a user does;
    // its layouts are listed with their statuses (" +" when ticked), then OK with the first ticked.
    const auto browseAndAccept = [](Script& script, const QString& drawing, QStringList& rows) {
      auto dialog = std::make_shared<CVyDlgImportLayout*>(nullptr);
      script.step(
        "the import dialog", [dialog] { return (*dialog = modal<CVyDlgImportLayout>()) != nullptr; },
        [dialog, &rows] {
          rows << (*dialog)->windowTitle();
          click(buttonNamed(*dialog, "Browse..."));
        });
      auto chooser = std::make_shared<QFileDialog*>(nullptr);
      script.step(
        "the file dialog", [chooser] { return (*chooser = modal<QFileDialog>()) != nullptr; },
        [chooser, drawing] {
          QLineEdit* name = (*chooser)->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          click(name);
          xdotool({"key", "ctrl+a", "BackSpace"});
          type(name, QDir::toNativeSeparators(drawing));
          xdotool({"key", "Return"});
        });
      script.step(
        "the listed layouts",
        [dialog] { return modal<CVyDlgImportLayout>() == *dialog && (*dialog)->table()->rowCount() > 0; },
        [dialog, &rows] {
          QTableWidget* table = (*dialog)->table();
          for (int r = 0; r < table->rowCount(); ++r)
            rows << table->item(r, CVyDlgImportLayout::kSheetColumn)->text() + ": " +
                      table->item(r, CVyDlgImportLayout::kStatusColumn)->text() +
                      ((*dialog)->checkBoxAt(r)->isChecked() ? " +" : "");
          // A chooser ticks nothing itself: the first layout is ticked as a user does.
          if (QCheckBox* first = (*dialog)->checkBoxAt(0); !first->isChecked()) {
            click(first);
            processUntil([first] { return first->isChecked(); });
          }
          click((*dialog)->okButton());
        });
      script.step(
        "closed", [] { return !modal<QDialog>(); }, [] {});
    };

    // Import Sheet... on the subset: B.dxf's free layout, pre-ticked, becomes a sheet of it.
    {
      QStringList rows;
      Script script;
      script.step(
        "menu", [] { return true; },
        [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"Plans"}, "Import Sheet..."); }); });
      browseAndAccept(script, file("B.dxf"), rows);
      ASSERT_TRUE(script.run()) << script.waitingFor().toStdString() << " " << rows.join('|').toStdString();
      EXPECT_EQ(rows, (QStringList{"Import Sheet as Drawing Sheet ", "Extra: Available for import +"}));
    }
    EXPECT_TRUE(processUntil([&] { return row(tree, "B - Extra").isValid(); }));
    EXPECT_EQ(componentsIn(m_dst), (QStringList{"Plans", "  A-01 Plan=Plan", "  A-02 Section=Section",
                                                "  M-01 Missing=Plan", "   B - Extra=Extra", "A-101 Plan=Layout1"}));

    // Properties... on A-101 Plan: both renames to match its number and title.
    {
      Script script;
      QStringList seen;
      script.step(
        "menu", [] { return true; },
        [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"A-101 - Plan"}, "Properties..."); }); });
      CVyDlgSheetProperty* dialog = nullptr;
      script.step(
        "the properties", [&] { return (dialog = modal<CVyDlgSheetProperty>()) != nullptr; },
        [&] {
          seen << dialog->windowTitle() << dialog->getField(CVyDlgSheetProperty::kNumber)->text()
               << dialog->getField(CVyDlgSheetProperty::kTitle)->text();
          for (QCheckBox* box : {dialog->renameFileTitle(), dialog->renameFilePrefix(), dialog->renameSheetTitle(),
                                 dialog->renameSheetPrefix()}) {
            click(box);
            processUntil([box] { return box->isChecked(); });
          }
          click(buttonNamed(dialog, "OK"));
        });
      script.step(
        "closed", [] { return !modal<QDialog>(); }, [] {});
      ASSERT_TRUE(script.run()) << script.waitingFor().toStdString();
      EXPECT_EQ(seen, (QStringList{"Drawing Sheet Properties", "A-101", "Plan"}));
    }
    EXPECT_FALSE(QFile::exists(file("draft.dxf")));
    ASSERT_TRUE(QFile::exists(file("A-101 Plan.dxf")));
    EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                       "d = ezdxf.readfile(sys.argv[1])\n"
                       "print(sorted(l.name for l in d.layouts if l.name != 'Model'))\n",
                       {file("A-101 Plan.dxf")}),
              QStringList{"['A-101 Plan']"});

    // Open on the missing drawing's sheet, "Associate": the import dialog as a chooser gives it
    // C.dxf's layout.
    {
      QStringList rows;
      Script script;
      script.step(
        "menu", [] { return true; },
        [&] { QTimer::singleShot(0, [&] { rightClick(tree, {"M-01 - Missing"}, "Open"); }); });
      script.step(
        "the question", [&] { return modal<CVyDlgDrawingSheetOrFileMissing>() != nullptr; },
        [&] {
          auto* dialog = modal<CVyDlgDrawingSheetOrFileMissing>();
          click(dialog->secondChoice());
          processUntil([dialog] { return dialog->secondChoice()->isChecked(); });
          click(buttonNamed(dialog, "OK"));
        });
      browseAndAccept(script, file("C.dxf"), rows);
      ASSERT_TRUE(script.run()) << script.waitingFor().toStdString() << " " << rows.join('|').toStdString();
      EXPECT_EQ(rows, (QStringList{"Import Sheet as Drawing Sheet ", "Other: Available for import"}));
    }
    program.dialogWatch.start(50);
    EXPECT_EQ(drawingsIn(m_dst), (QStringList{"Plan=A.dxf:Plan", "Section=A.dxf:Section", "Missing=C.dxf:Other",
                                              "B - Extra=B.dxf:Extra", "Plan=A-101 Plan.dxf:A-101 Plan"}))
      << before.join('|').toStdString();
  }

  // A second run reads the imported sheet, the renamed drawing and the associated layout.
  RunningProgram program;
  ASSERT_TRUE(program.window);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window.get(), 10000));
  ASSERT_TRUE(processUntil([&] { return program.activeDocument() != nullptr; }));
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  QTreeView* tree = palette->sheetListView();
  EXPECT_TRUE(processUntil([&] { return row(tree, "B - Extra").isValid(); }));
  EXPECT_TRUE(row(tree, "A-101 - Plan").isValid());
  EXPECT_TRUE(row(tree, "M-01 - Missing").isValid());
  dst::OdSmDatabasePtr db = palette->getCurrentSmDb();
  ASSERT_FALSE(db.isNull());
  QStringList files;
  auto sheets = db->getSheetSet()->getSheetEnumerator();
  while (dst::OdSmComponentPtr c = sheets.next())
    if (auto* sheet = dynamic_cast<dst::OdSmSheet*>(c.get()))
      files << QFileInfo(qs(sheet->getLayout()->getFileName())).fileName();
  EXPECT_EQ(files, QStringList{"A-101 Plan.dxf"});
}

// The shipped example from a fresh user-data folder: its three sheets under its two subsets, each
// drawing a DXF whose title block holds MTEXT with sheet set fields (their texts readable as they
// are); a double-click opens one at its layout, and neither drawing is marked changed by that.
TEST_F(SheetListScreenTest, TheShippedExampleListsItsSheetsWithTitleBlockFields)
{
  if (!haveX() || !haveEzdxf())
    GTEST_SKIP() << "needs an X display, xdotool and ezdxf";
  RunningProgram program;
  ASSERT_TRUE(showWindow(program));
  CVySheetGroupInterface* service = GetVySheetSetInterface();
  ASSERT_NE(service, nullptr);
  const QString examples = service->GetSheetSetTemplateFileLocation().toQString();
  m_dst = QDir(examples).filePath(QStringLiteral("Sheet Set Example.dst"));
  ASSERT_TRUE(QFileInfo::exists(m_dst)) << m_dst.toStdString();
  EXPECT_EQ(drawingsIn(m_dst), (QStringList{"Floor Plan=A-101 Floor Plan.dxf:Floor Plan",
                                            "Elevations=A-201 Elevations.dxf:Elevations",
                                            "Foundation Plan=S-101 Foundation Plan.dxf:Foundation Plan"}));
  const QString floorPlan = QDir(examples).filePath(QStringLiteral("Architectural/A-101 Floor Plan.dxf"));
  EXPECT_EQ(
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "for m in d.layout('Floor Plan').query('MTEXT'):\n"
             "    fields = m.get_extension_dict()['ACAD_FIELD']\n"
             "    top = d.entitydb[fields['TEXT'].dxf.handle]\n"
             "    child = top.xtags.get_subclass('AcDbField').get_first_value(360)\n"
             "    code = d.entitydb[child].xtags.get_subclass('AcDbField').get_first_value(2)\n"
             "    print(m.text, '=', code)\n",
             {floorPlan}),
    (QStringList{"Sheet Set Example = %<\\AcSm SheetSet.Name>%", "Floor Plan = %<\\AcSm Sheet.Title>%",
                 "A-101 = %<\\AcSm Sheet.Number>%", "Example Project = %<\\AcSm SheetSet.ProjectName>%"}));

  CVyDocument* first = program.activeDocument();
  CVySheetGroupPalettePanel* palette = openInPalette(program);
  ASSERT_NE(palette, nullptr) << program.dialogs.join('|').toStdString();
  QTreeView* tree = palette->sheetListView();
  for (const char* text :
       {"Architectural", "A-101 - Floor Plan", "A-201 - Elevations", "Structural", "S-101 - Foundation Plan"})
    EXPECT_TRUE(row(tree, QLatin1String(text)).isValid()) << text;
  const short before = first->GetVyDatabase()->getDBMOD();

  const QPoint sheet = at(tree, "A-101 - Floor Plan");
  xdotool({"mousemove", n(sheet.x() + 3), n(sheet.y() + 1)});
  xdotool(
    {"mousemove", "--sync", n(sheet.x()), n(sheet.y()), "click", "--repeat", "2", "--delay", "80", "1"});
  ASSERT_TRUE(processUntil([&] {
    CVyDocument* active = program.activeDocument();
    return active && active != first && active->GetVyDatabase() &&
           QFileInfo(qs(active->GetVyDatabase()->getFilename())).fileName() == "A-101 Floor Plan.dxf" &&
           quiet(active);
  }))
    << program.dialogs.join('|').toStdString();
  CVyDocument* opened = program.activeDocument();
  OdDbLayoutPtr current = OdDbLayout::cast(opened->GetVyDatabase()->currentLayoutId().openObject());
  ASSERT_FALSE(current.isNull());
  EXPECT_EQ(qs(current->getLayoutName()), "Floor Plan");
  EXPECT_EQ(opened->GetVyDatabase()->getDBMOD(), 0);
  EXPECT_EQ(first->GetVyDatabase()->getDBMOD(), before);

  // Typed _QUIT ends the program's loop without a save question. Last in the file: the program's
  // hosts are ending after it.
  EXPECT_EQ(noru::test::program::runUntilQuit(program,
                                              [&] {
                                                focusOn(program.window.get());
                                                xdotool({"type", "--delay", "20", "--", "_QUIT"});
                                                xdotool({"key", "Return"});
                                              }),
            0)
    << program.dialogs.join('|').toStdString();
  EXPECT_TRUE(program.dialogs.isEmpty()) << program.dialogs.join('|').toStdString();
}
} // namespace
