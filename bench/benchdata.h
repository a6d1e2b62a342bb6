#pragma once

// What the benchmarks share: a timer.dat with one reference and many jobs whose notes read like real
// ones, and the process's peak memory.
#include "peakmemory.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

namespace bench {

// Points the data, home and runtime folders into dir and draws offscreen, so that a run touches nothing
// of the user's. Called before the application object is made.
inline void useOwnFolders(const QTemporaryDir& dir)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("HOME", dir.path().toLocal8Bit());
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
}

inline const QString referenceName = QStringLiteral("Acme Web Shop");
constexpr int referenceRate = 85;
constexpr int roundingStep = 15;

// A fixed sequence, so every run of a benchmark reads the same notes.
class Numbers {
public:
    explicit Numbers(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t below(std::uint32_t bound)
    {
        m_state = m_state * 1664525U + 1013904223U;
        return (m_state >> 8) % bound;
    }

private:
    std::uint32_t m_state;
};

// Mostly one line of a few words, some two or three lines, a few with the double quote that an
// apostrophe in the notes becomes, and now and then none at all.
inline QString jobNotes(Numbers& numbers)
{
    static const QStringList words = {
        QStringLiteral("review"),   QStringLiteral("checkout"),   QStringLiteral("page"),
        QStringLiteral("fixed"),    QStringLiteral("layout"),     QStringLiteral("call with"),
        QStringLiteral("client"),   QStringLiteral("about"),      QStringLiteral("invoice"),
        QStringLiteral("template"), QStringLiteral("database"),   QStringLiteral("migration"),
        QStringLiteral("tests"),    QStringLiteral("for the"),    QStringLiteral("shipping"),
        QStringLiteral("rates"),    QStringLiteral("meeting"),    QStringLiteral("notes"),
        QStringLiteral("updated"),  QStringLiteral("product"),    QStringLiteral("images"),
        QStringLiteral("search"),   QStringLiteral("filter"),     QStringLiteral("mobile"),
        QStringLiteral("menu"),     QStringLiteral("deploy"),     QStringLiteral("staging"),
        QStringLiteral("server"),   QStringLiteral("backups"),    QStringLiteral("emails"),
        QStringLiteral("and"),      QStringLiteral("newsletter"), QStringLiteral("sign-up"),
        QStringLiteral("form"),     QStringLiteral("bug #1432"),  QStringLiteral("payment"),
        QStringLiteral("gateway"),  QStringLiteral("Jane\"s"),    QStringLiteral("feedback"),
        QStringLiteral("(again)"),
    };
    const std::uint32_t kind = numbers.below(100);
    if (kind < 2)
        return {};
    const int lines = kind < 80 ? 1 : kind < 95 ? 2 : 3;
    QString notes;
    for (int line = 0; line < lines; ++line) {
        if (line > 0)
            notes += u'\n';
        const std::uint32_t count = 2 + numbers.below(lines == 1 ? 14 : 8);
        for (std::uint32_t w = 0; w < count; ++w) {
            if (w > 0)
                notes += u' ';
            notes += words[numbers.below(std::uint32_t(words.size()))];
        }
    }
    return notes;
}

// An empty file turned into the current layout with the system row, one reference and that many
// unreported jobs for it, spread over the ten years from the start of 2021, each from a minute to eight hours long.
inline bool writeTimerDat(const QString& path, int jobs)
{
    QFile::remove(path);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    store::Database db;
    if (!db.open(path))
        return false;
    if (!db.executeScript(QStringLiteral(
            "CREATE TABLE refs (name VARCHAR(255), rate INT);"
            "CREATE TABLE jobs (refid INT,datetime VARCHAR(255),duration INT,checked INT,desc VARCHAR(255));"
            "CREATE TABLE system (rate INT, rnding int,datefmt VARCHAR(255), username VARCHAR(255), "
            "pref VARCHAR(255));"
            "INSERT INTO system VALUES (60,15,'dd/mm/yy','','');")))
        return false;
    if (!db.execute(QStringLiteral("INSERT INTO refs VALUES (?,?);"), {referenceName, qint64(referenceRate)}))
        return false;
    store::Transaction transaction(db);
    Numbers numbers(12345);
    const QDate first(2021, 1, 1);
    const QString insert = QStringLiteral("INSERT INTO jobs VALUES (1,?,?,0,?);");
    for (int i = 0; i < jobs; ++i) {
        const QString day = first.addDays(qint64(i) * 3650 / jobs).toString(QStringLiteral("yyyyMMdd"));
        const qint64 durationMs = 60000 + qint64(numbers.below(28740)) * 1000 + numbers.below(1000);
        if (!db.execute(insert, {day, durationMs, jobNotes(numbers)}))
            return false;
    }
    return transaction.commit();
}

} // namespace bench
