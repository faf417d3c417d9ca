// The display page's setters that act on the running application: each calls its collaborator
// once when its value changes and never when it does not; the layout tabs and the status bar's
// layout buttons take turns and both hide while the block editor is open; without a main window
// only the values and the document windows change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preferences/cvypreferenceshost.h"
#include "preferences/cvypreferencesimpl.h"

namespace
{
// Plays the application for the page: acting calls are added to one list in the order they arrive,
// while the queries answer from plain fields that a test sets beforehand and leave no entry.
class RecordingHost : public CVyPreferencesHost
{
public:
  int GetDocumentCount() override { return documents; }
  void ShowScrollBars(int index, bool show) override { add("scroll", index, show); }
  void ShowTabBar(int index, bool show) override { add("tabs", index, show); }
  bool HasMainWindow() override { return mainWindow; }
  void ShowLayoutButtons(bool show) override { add("buttons", -1, show); }
  void UpdateToolbarsInternals() override { calls.push_back("toolbars"); }
  void UpdateCommandWindowPreferences() override { calls.push_back("command window"); }
  CVyString GetBlockEditorName() override { return blockEditor; }

  // A negative index is left out of the text: "buttons" with -1 and true gives "buttons on", while
  // "tabs" with 0 and false gives "tabs 0 off".
  void add(const char* what, int index, bool show)
  {
    calls.push_back(std::string(what) + (index >= 0 ? " " + std::to_string(index) : "") +
                    (show ? " on" : " off"));
  }
  int documents = 0;
  bool mainWindow = true;
  CVyString blockEditor;
  std::vector<std::string> calls;
};

// The member order matters: host must exist before scope takes its address and outlive it, and
// display is fetched from prefs. That pointer is taken before SetUp loads the defaults and is used
// after it, so it relies on Load keeping the page object.
class DisplayPage : public ::testing::Test
{
protected:
  void SetUp() override { prefs.Load(nullptr); }
  RecordingHost host;
  CVyPreferencesHostScope scope{&host};
  CVyPreferencesImpl prefs;
  CVyPreferencesDisplayImpl* display = prefs.Display();
  using Calls = std::vector<std::string>;
};

TEST_F(DisplayPage, EachActingSetterCallsItsCollaboratorOnceOnChange)
{
  struct Case
  {
    const char* name;
    void (*change)(CVyPreferencesDisplay*);
    // Must set the value a freshly loaded page already has, such as "Courier" or 10; if a default
    // changes, this entry has to change with it.
    void (*same)(CVyPreferencesDisplay*);
    const char* collaborator;
  };
  const Case cases[] = {
    {"font", [](CVyPreferencesDisplay* d) { d->SetTextFont(CVyString("Menlo")); },
     [](CVyPreferencesDisplay* d) { d->SetTextFont(CVyString("Courier")); }, "command window"},
    {"size", [](CVyPreferencesDisplay* d) { d->SetTextFontSize(14); },
     [](CVyPreferencesDisplay* d) { d->SetTextFontSize(10); }, "command window"},
    {"background", [](CVyPreferencesDisplay* d) { d->SetTextWinBackgrndColor(0x202020u); },
     [](CVyPreferencesDisplay* d) { d->SetTextWinBackgrndColor(0xFFFFFFu); }, "command window"},
    {"text", [](CVyPreferencesDisplay* d) { d->SetTextWinTextColor(0x00FF00u); },
     [](CVyPreferencesDisplay* d) { d->SetTextWinTextColor(0x000000u); }, "command window"},
    {"large buttons", [](CVyPreferencesDisplay* d) { d->SetUseLargeToolbarsButtons(true); },
     [](CVyPreferencesDisplay* d) { d->SetUseLargeToolbarsButtons(false); }, "toolbars"},
  };
  for (const Case& c : cases) {
    // A new object per case starts from the defaults again; the host is shared, so its list is
    // emptied as well.
    CVyPreferencesImpl fresh;
    fresh.Load(nullptr);
    host.calls.clear();
    c.same(fresh.Display());
    EXPECT_EQ(host.calls, Calls{}) << c.name;
    c.change(fresh.Display());
    EXPECT_EQ(host.calls, Calls{c.collaborator}) << c.name;
    // The value now equals the stored one, so the list must still hold the single earlier entry.
    c.change(fresh.Display());
    EXPECT_EQ(host.calls, Calls{c.collaborator}) << c.name << ": the same value again";
  }
}

TEST_F(DisplayPage, ChangedValuesAreKept)
{
  display->SetTextFont(CVyString("Menlo"));
  display->SetTextFontSize(14);
  display->SetTextWinTextColor(0x00FF00u);
  display->SetUseLargeToolbarsButtons(true);
  EXPECT_EQ(display->GetTextFont(), CVyString("Menlo"));
  EXPECT_EQ(display->GetTextFontSize(), 14);
  EXPECT_EQ(display->GetTextWinTextColor(), 0x00FF00u);
  EXPECT_TRUE(display->GetUseLargeToolbarsButtons());
}

TEST_F(DisplayPage, ScrollBarsFollowOnEveryOpenDocument)
{
  // Two documents are addressed by the indexes 0 and 1, in that order.
  host.documents = 2;
  display->SetDisplayScrollBars(true);
  EXPECT_EQ(host.calls, (Calls{"scroll 0 on", "scroll 1 on"}));
  EXPECT_TRUE(display->GetDisplayScrollBars());
}

TEST_F(DisplayPage, LayoutTabsAndLayoutButtonsTakeTurns)
{
  host.documents = 2;
  // The document windows are told first and the status bar last, with the opposite state: tabs off
  // means buttons on.
  display->SetDisplayLayoutTabs(false);
  EXPECT_EQ(host.calls, (Calls{"tabs 0 off", "tabs 1 off", "buttons on"}));
  host.calls.clear();
  display->SetDisplayLayoutTabs(true);
  EXPECT_EQ(host.calls, (Calls{"tabs 0 on", "tabs 1 on", "buttons off"}));

  // In the block editor both stay hidden.
  host.blockEditor = CVyString("Door");
  host.calls.clear();
  // The stored value is already true, yet the setter acts, because what should be visible also
  // depends on the block editor being open.
  display->SetDisplayLayoutTabs(true);
  EXPECT_EQ(host.calls, (Calls{"tabs 0 off", "tabs 1 off", "buttons off"}));
}

TEST_F(DisplayPage, WithoutAMainWindowOnlyValuesAndDocumentWindowsChange)
{
  host.mainWindow = false;
  host.documents = 1;
  display->SetTextFontSize(20);
  display->SetUseLargeToolbarsButtons(true);
  display->SetDisplayLayoutTabs(false);
  // Apply and the icon size call reach for the toolbars and the command window too, and must also
  // stay silent without a main window.
  prefs.Apply();
  display->ApplyLargeToolbarsIconSize();
  EXPECT_EQ(host.calls, (Calls{"tabs 0 off"}));
  EXPECT_EQ(display->GetTextFontSize(), 20);
}

TEST_F(DisplayPage, PlainSettersAndLoadingCallNothing)
{
  display->SetLargeToolbarsIconSize(48);
  display->SetGraphicsWinModelBackgrndColor(0x333333u);
  display->SetGripAlpha(300);
  // The list is not emptied in this test, so the check below also covers the Load made in SetUp.
  prefs.Load(nullptr);
  EXPECT_EQ(host.calls, Calls{});
  EXPECT_EQ(display->GetGripAlpha(), 255);

  // The icon sizes show once the matching Apply runs.
  display->ApplyLargeToolbarsIconSize();
  // Every one of these calls refreshes the toolbars once, even though no value changed in between.
  display->ApplySmallToolbarsIconSize();
  display->ApplyUseLargeToolbarsButtons();
  EXPECT_EQ(host.calls, (Calls{"toolbars", "toolbars", "toolbars"}));
}
} // namespace
