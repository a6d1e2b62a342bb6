/*
 * Copies a timer.dat into a shared database or back out of one, driven by the command line.
 * parseCopyCommand() reads argument 1 unchecked, so isCopyCommand() must have held first; it opens
 * no database and gives either a command or an error text. runCopyCommand() opens the shared
 * database, readies its tables when copying to it, and leaves the copying to the store. Its
 * failures go through refused(), which turns each into a line on standard error and exit code 1.
 */
#include "app/copycommand.h"

#include "store/database.h"
#include "store/settings.h"
#include "store/sharedcopy.h"
#include "store/startup.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace app {

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("Verdalo", text);
}

void writeLine(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int refused(const QString& why)
{
    writeLine(stderr, QStringLiteral("verdalo: ") + why);
    return 1;
}
} // namespace

bool isCopyCommand(const QStringList& arguments)
{
    // The size is tested first, as at(1) must not be called on a shorter list.
    return arguments.size() > 1 &&
           (arguments.at(1) == QStringLiteral("--copy-to") || arguments.at(1) == QStringLiteral("--copy-from"));
}

ParsedCopyCommand parseCopyCommand(const QStringList& arguments, const QString& ownDatabase)
{
    ParsedCopyCommand parsed;
    CopyCommand command;
    command.toShared = arguments.at(1) == QStringLiteral("--copy-to");
    const QStringList rest = arguments.mid(2);
    // An empty connection, as a quoted unset shell variable gives, is refused like a missing one.
    if (rest.isEmpty() || rest.first().isEmpty()) {
        parsed.error =
            tr("%1 needs the shared database's connection (a postgresql:// URI or service=name)").arg(arguments.at(1));
        return parsed;
    }
    command.connection = rest.first();
    if (command.toShared) {
        if (rest.size() > 2) {
            parsed.error = tr("--copy-to takes the connection and at most one file");
            return parsed;
        }
        command.file = rest.size() == 2 ? rest.at(1) : ownDatabase;
    } else {
        if (rest.size() != 2 || rest.at(1).isEmpty()) {
            parsed.error = tr("--copy-from takes the connection and the file to write");
            return parsed;
        }
        command.file = rest.at(1);
        // exists() follows links and is false for one whose target is missing; isSymLink() refuses
        // that one too.
        if (QFileInfo::exists(command.file) || QFileInfo(command.file).isSymLink()) {
            parsed.error = tr("%1 is there already; name a new file").arg(command.file);
            return parsed;
        }
    }
    // Reached only when no check failed, so command and error are never both set.
    parsed.command = command;
    return parsed;
}

int runCopyCommand(const CopyCommand& command)
{
    store::Database shared;
    if (!shared.openShared(command.connection))
        return refused(store::withCause(tr("Nothing was copied."), shared.lastError()));
    store::CopyOutcome outcome;
    if (command.toShared) {
        // A first use makes the tables, with the file's settings written over the defaults by the copy.
        store::Settings settings;
        switch (store::createSharedTablesIfNew(shared, settings)) {
        case store::SharedSchema::Newer:
            return refused(tr("The shared database was set up by a newer version of Verdalo; this version cannot "
                              "use it."));
        case store::SharedSchema::Failed:
            return refused(store::withCause(tr("Nothing was copied."), shared.lastError()));
        case store::SharedSchema::Created:
        case store::SharedSchema::Present:
            break;
        }
        outcome = store::copyFileToShared(command.file, shared);
    } else {
        outcome = store::copySharedToFile(shared, command.file);
    }
    // The counts below are read only once the copy is known to have succeeded.
    if (!outcome.copied)
        return refused(store::withCause(outcome.problem, outcome.error));
    // The path is filled in last: put in earlier, a name containing "%2" would be changed by the
    // next arg().
    const QString done =
        command.toShared
            ? tr("Copied %1 references and %2 jobs to the shared database.").arg(outcome.references).arg(outcome.jobs)
            : tr("Copied %1 references and %2 jobs to %3.").arg(outcome.references).arg(outcome.jobs).arg(command.file);
    writeLine(stdout, done);
    return 0;
}

} // namespace app
