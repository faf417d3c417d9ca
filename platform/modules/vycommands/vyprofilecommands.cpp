/*
 * Carries the profile operations from command line prompts to the profile manager and turns its
 * result codes into messages. Profile() asks for an option, gathers the names or files it needs
 * through ask(), and calls the manager. The code that comes back goes to report(), which says the
 * outcome and chooses the command's return value. No state is kept here between calls: the manager
 * and the current profile's name are looked up again on each run.
 */
#include "vyprofilecommands.h"

#include <vector>

#include "OdError.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "vycommandsupport.h"

namespace vycommands
{
namespace
{
// Null when the system services are not there; Profile() then says so and stops.
CVyProfileManager* profileManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyProfileManager() : nullptr;
}

// Empty when there is no manager or no current profile, in which case the prompts that use it show
// no default.
QString currentProfileName(CVyProfileManager* manager)
{
  CVyProfile* current = manager ? manager->ProfileGetCurrent() : nullptr;
  return current ? current->GetName().toQString() : QString();
}

// The fallback is shown in angle brackets, as in "Profile to export <Draft>: ", and is also
// returned when the answer is empty once its quotes are gone. Without a fallback an empty answer
// reaches the caller, which has to test for it where a name is required.
QString ask(OdEdUserIO* io, const QString& prompt, const QString& fallback = QString())
{
  const QString shown = fallback.isEmpty() ? prompt + QStringLiteral(": ")
                                           : QStringLiteral("%1 <%2>: ").arg(prompt, fallback);
  const QString answer = unquoted(QString::fromStdWString(
    io->getString(OdString(shown.toStdWString().c_str()), 1, OdString(fallback.toStdWString().c_str())).c_str()));
  return answer.isEmpty() ? fallback : answer;
}

// What a result code of the profile manager means for the user.
QString meaning(int code, const QString& name)
{
  switch (code) {
  case 359:
    return QStringLiteral("There is no profile %1.").arg(name);
  case 363:
    return QStringLiteral("%1 is the current profile and cannot be replaced.").arg(name);
  case 366:
    return QStringLiteral("The settings of the profile could not be copied.");
  default:
    return QString::fromStdWString(OdError(static_cast<OdResult>(code)).description().c_str()) +
           QLatin1Char('.');
  }
}

// Messages are markup: a name like <<unnamed profile>> is shown as it is.
int report(OdEdUserIO* io, int code, const QString& name, const QString& done)
{
  // Zero is the manager's success code; any other value is explained by meaning() and makes the
  // command return an error.
  if (code == 0) {
    say(io, done.toHtmlEscaped());
    return OdResBuf::kRtNorm;
  }
  say(io, QStringLiteral("%1 (result %2)").arg(meaning(code, name)).arg(code).toHtmlEscaped());
  return OdResBuf::kRtError;
}
} // namespace

int Profile(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyProfileManager* manager = profileManager();
  // This test comes before the one on the manager because saying that message already needs io.
  if (!io)
    return OdResBuf::kRtError;
  if (!manager) {
    say(io, QStringLiteral("Profiles cannot be managed now."));
    return OdResBuf::kRtError;
  }
  const QString current = currentProfileName(manager);
  // The result is the keyword's position in the list, Export 0 to Set 4, and the case labels below
  // rely on it: reorder both together.
  const int option = io->getKeyword(L"Enter a profile option [Export/Import/Copy/Rename/Set current]: ",
                                    L"Export Import Copy Rename Set");
  switch (option) {
  case 0: {
    const QString name = ask(io, QStringLiteral("Profile to export"), current);
    const QString target = absoluteFileName(ask(io, QStringLiteral("File to export to")));
    const int code = manager->ProfileExport(CVyString(name), CVyString(target));
    // Both texts go in with one arg call, so a name that contains %2 is not taken for a
    // placeholder.
    return report(io, code, name, QStringLiteral("The profile %1 is exported to %2.").arg(name, target));
  }
  case 1: {
    const QString source = absoluteFileName(ask(io, QStringLiteral("Profile file to import")));
    // The file is read before anything is asked about it: a damaged one ends here, with why.
    CVyString why;
    const int readable = manager->ProfileCheckImport(CVyString(source), why);
    if (readable != 0) {
      if (!why.isEmpty())
        say(io, why.toQString().toHtmlEscaped());
      // The success text can be empty because the code is known to be nonzero here.
      return report(io, readable, source, QString());
    }
    const QString name = ask(io, QStringLiteral("Name of the imported profile"));
    if (name.isEmpty()) {
      say(io, QStringLiteral("An imported profile needs a name."));
      return OdResBuf::kRtError;
    }
    // Position 0 is Yes and is also the default, so Enter keeps the paths.
    const bool paths =
      io->getKeyword(L"Keep the file's search paths? [Yes/No] <Yes>: ", L"Yes No", 0) == 0;
    const int code = manager->ProfileImport(CVyString(name), CVyString(source), CVyString(), paths);
    return report(io, code, name, QStringLiteral("The profile %1 is imported from %2.").arg(name, source));
  }
  case 2:
  case 3: {
    const bool copy = option == 2;
    const QString from = ask(io, copy ? QStringLiteral("Profile to copy") : QStringLiteral("Profile to rename"), current);
    const QString to = ask(io, copy ? QStringLiteral("Name of the copy") : QStringLiteral("New name"));
    if (to.isEmpty()) {
      say(io, QStringLiteral("The profile needs a new name."));
      return OdResBuf::kRtError;
    }
    // The description goes with the settings.
    const CVyString description = manager->ProfileGetDescription(CVyString(from));
    // Both calls take the new name first and the existing one second, the reverse of the order in
    // which they were asked.
    const int code = copy ? manager->ProfileCopy(CVyString(to), CVyString(from), description)
                          : manager->ProfileRename(CVyString(to), CVyString(from), description);
    // A refusal of the target names the target; an unknown source the source.
    const QString named = code == 359 ? from : to;
    return report(io, code, named,
                  copy ? QStringLiteral("The profile %1 is copied to %2.").arg(from, to)
                       : QStringLiteral("The profile %1 is renamed %2.").arg(from, to));
  }
  case 4: {
    const QString name = ask(io, QStringLiteral("Profile to make current"), current);
    // The typed name is matched without regard to case and replaced by the listed spelling:
    // "draft" finds "Draft", and "Draft" is what is compared with the current name and passed on.
    // An unlisted name is answered with code 359, without calling ProfileSetCurrent.
    std::vector<CVyString> names;
    manager->ProfileListNames(names);
    QString listed;
    for (const CVyString& each : names)
      if (each.toQString().compare(name, Qt::CaseInsensitive) == 0)
        listed = each.toQString();
    if (listed.isEmpty())
      return report(io, 359, name, QString());
    if (listed == current) {
      say(io, QStringLiteral("%1 is the current profile already.").arg(listed).toHtmlEscaped());
      return OdResBuf::kRtNorm;
    }
    const int code = manager->ProfileSetCurrent(CVyString(listed));
    return report(io, code, listed, QStringLiteral("The profile %1 is current.").arg(listed));
  }
  // No listed keyword was chosen, so nothing is changed or said.
  default:
    return OdResBuf::kRtNone;
  }
}
} // namespace vycommands
