#pragma once

#include "store/database.h"

#include <QString>

namespace store {

/// What a copy between a timer.dat file and a shared database came to.
struct CopyOutcome {
    bool copied = false;
    QString problem; ///< why nothing was copied, in the user's words (translated); empty when copied
    DbError error;   ///< what the database said, when one of them failed; code 0 otherwise
    qint64 references = 0;
    qint64 jobs = 0;
};

/// Copies the timer.dat at fileName (references with their rates, jobs with their reported flags and row ids,
/// the settings row) into shared, an open shared database whose tables exist and that holds no reference and
/// no job yet, in one transaction: either everything is copied or nothing is. A file holding one reference
/// name twice is refused with the names, since the shared database holds each name once. The file is only
/// read. Values the shared columns cannot hold as they are (a stray text where a number belongs) are taken as
/// the program reads them: the leading whole number, and a reported flag other than 1 as unreported.
[[nodiscard]] CopyOutcome copyFileToShared(const QString& fileName, Database& shared);

/// Writes everything in the open shared database as a timer.dat at fileName, row ids kept, that start-up and a
/// restore take as they take the program's own file. The file is made beside fileName under another name and
/// checked, and only then put in fileName's place, so a failure leaves what was there before.
[[nodiscard]] CopyOutcome copySharedToFile(Database& shared, const QString& fileName);

} // namespace store
