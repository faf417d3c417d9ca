/*
 * Exercises three kernel services by direct calls: help requests that are resolved to a URL and
 * recorded, a registry of osnap modes, and a store of leftover mouse wheel movement. Most of these
 * calls go to process-wide objects, so whatever a test leaves behind is seen by the next one. The
 * tests therefore undo their changes before they end: the built-in help service is put back, the
 * modes are removed and the wheel totals return to zero.
 */
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cvycustomosnapmanager.h"
#include "cvyhelp.h"
#include "cvymousewheelaccumulator.h"

TEST(HelpService, RecordsRequestsAndOpensNothingOffscreen)
{
  CVyHelp help;
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("noru.help"));
  QFile helpFile(file);
  ASSERT_TRUE(helpFile.open(QIODevice::WriteOnly));
  // An empty file is enough here, because the request below depends on the file being there and
  // not on its content.
  helpFile.close();

  // True means that a target was found, not that a viewer was started: the record of this same
  // request has opened set to false.
  EXPECT_TRUE(help.Help(CVyString(file), 3078, false, nullptr, 16));
  EXPECT_FALSE(help.Help(CVyString(dir.filePath(QStringLiteral("missing.help"))), 5, false, nullptr, 16));
  EXPECT_FALSE(help.Help(CVyString(), 5, true, nullptr, 16)); // web asked, none configured

  // Refused requests are recorded as well, which gives three entries for one success. The size
  // check is an ASSERT because the lines after it index the list.
  const std::vector<CVyHelpRequest> requests = help.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].topic, 3078);
  EXPECT_EQ(requests[0].flags, 16);
  EXPECT_EQ(requests[0].url.toLocalFile(), QFileInfo(file).absoluteFilePath());
  EXPECT_EQ(requests[0].url.fragment(), QStringLiteral("topic3078"));
  EXPECT_FALSE(requests[0].opened);
  EXPECT_TRUE(requests[1].url.isEmpty());
}

TEST(HelpService, WebHelpWhenConfigured)
{
  CVyHelp help;
  EXPECT_FALSE(help.IsWebHelpEnable());
  help.SetWebHelpProperties({QStringLiteral("https://help.example.org/noru"), QStringLiteral("en")});
  EXPECT_TRUE(help.IsWebHelpEnable());
  EXPECT_TRUE(help.Help(CVyString(), 134372, true, nullptr, 16));
  const QUrl url = help.Requests().back().url;
  EXPECT_EQ(url.host(), QStringLiteral("help.example.org"));
  EXPECT_EQ(url.query(), QStringLiteral("topic=134372&lang=en"));

  // New properties replace the earlier ones, so an address with an unusable scheme turns web help
  // off again although a good one was set before.
  help.SetWebHelpProperties({QStringLiteral("javascript:alert(1)"), QString()});
  EXPECT_FALSE(help.IsWebHelpEnable());
}

TEST(HelpService, OpenHelpAndTheReplaceableService)
{
  CVyHelp* kernel = GetVyHelp();
  ASSERT_NE(kernel, nullptr);
  EXPECT_EQ(GetVyHelp(), kernel);
  EXPECT_TRUE(kernel->OpenHelp(CVyString(QStringLiteral("https://example.org/topic")), true, nullptr, 16));
  EXPECT_FALSE(kernel->OpenHelp(CVyString(QStringLiteral("/no/such/help.html")), true, nullptr, 16));
  kernel->ClearRequests();

  CVyHelp own;
  // The service is held by address and own lives on the stack, so it must be unregistered before
  // this scope ends. Passing null brings the built-in service back.
  SetVyHelp(&own);
  EXPECT_EQ(GetVyHelp(), &own);
  SetVyHelp(nullptr);
  EXPECT_EQ(GetVyHelp(), kernel);
}

TEST(CustomOsnapManager, ModesAreFoundByEitherNameAndSwitchedOnAndOff)
{
  CVyCustomOsnapManager* manager = GetVyCustomOsnapManager();
  ASSERT_EQ(manager, GetVyCustomOsnapManagerImpl());

  CVyCustomOsnapMode centroid(CVyString(QStringLiteral("Centroid")), CVyString(QStringLiteral("_CENTROID")));
  CVyCustomOsnapMode apex(CVyString(QStringLiteral("Apex")), CVyString(QStringLiteral("_APEX")));
  CVyCustomOsnapMode clash(CVyString(QStringLiteral("centroid")), CVyString(QStringLiteral("_OTHER")));
  ASSERT_TRUE(manager->addCustomOsnapMode(&centroid));
  ASSERT_TRUE(manager->addCustomOsnapMode(&apex));
  EXPECT_FALSE(manager->addCustomOsnapMode(&centroid));
  // One shared name is enough for a refusal: _OTHER is new, but centroid equals Centroid when case
  // is ignored.
  EXPECT_FALSE(manager->addCustomOsnapMode(&clash));
  EXPECT_FALSE(manager->addCustomOsnapMode(nullptr));

  EXPECT_EQ(manager->getAllModes(), (std::vector<CVyCustomOsnapMode*>{&centroid, &apex}));
  EXPECT_EQ(manager->getCustomOsnapMode(CVyString(QStringLiteral("_centroid"))), &centroid);
  EXPECT_EQ(manager->getCustomOsnapMode(CVyString(QStringLiteral("APEX"))), &apex);
  EXPECT_EQ(manager->getCustomOsnapMode(CVyString(QStringLiteral("_"))), nullptr);
  EXPECT_EQ(manager->getCustomOsnapMode(CVyString()), nullptr);

  EXPECT_FALSE(manager->isActiveOsnapMode(&apex));
  EXPECT_FALSE(manager->anyActive());
  EXPECT_TRUE(manager->activateOsnapMode(CVyString(QStringLiteral("_APEX"))));
  EXPECT_TRUE(manager->isActiveOsnapMode(CVyString(QStringLiteral("Apex"))));
  EXPECT_TRUE(manager->anyActive());
  EXPECT_TRUE(manager->deactivateOsnapMode(CVyString(QStringLiteral("apex"))));
  EXPECT_FALSE(manager->isActiveOsnapMode(&apex));
  EXPECT_FALSE(manager->anyActive());
  EXPECT_FALSE(manager->activateOsnapMode(CVyString(QStringLiteral("_MISSING"))));

  EXPECT_TRUE(manager->removeCustomOsnapMode(&centroid));
  EXPECT_TRUE(manager->removeCustomOsnapMode(&apex));
  EXPECT_FALSE(manager->removeCustomOsnapMode(&apex));
  EXPECT_TRUE(manager->getAllModes().empty());
}

TEST(MouseWheelAccumulator, KeepsWhatIsLeftPerInterface)
{
  CVyMouseWheelAccumulator& wheel = CVyMouseWheelAccumulator::instance();
  // The accumulator is a singleton, so both interfaces start from a known zero.
  wheel.setAccumulatedDelta(0, 0);
  wheel.setAccumulatedDelta(0, 1);
  EXPECT_EQ(wheel.getAccumulatedDelta(60), 60);
  EXPECT_EQ(wheel.getAccumulatedDelta(90), 150);
  // The two calls above added up to 60 + 90 = 150. Taking off 120 leaves 30, and the next delta
  // gives 30 - 40 = -10. Interface 1 is untouched by this, so its first 5 stays 5.
  wheel.setAccumulatedDelta(150 - 120);
  EXPECT_EQ(wheel.getAccumulatedDelta(-40), -10);
  EXPECT_EQ(wheel.getAccumulatedDelta(5, 1), 5);
  EXPECT_EQ(&CVyMouseWheelAccumulator::instance(), &wheel);
  wheel.setAccumulatedDelta(0, 0);
  wheel.setAccumulatedDelta(0, 1);
}
