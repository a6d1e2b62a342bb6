/*
 * Turns the two timers' kept readings and field texts into a JSON document and back, and moves
 * that document to and from a file. Writing goes from writeKeptTimers through keptTimersText to
 * the file; loading checks what lies at the path, parses it, and hands out timers only when every
 * check has passed. Parsing is all or nothing: one bad value in either timer refuses both. A file
 * that fails is renamed out of the way and traced, so the caller gets the outcome Damaged rather
 * than half a state.
 */
#include "timing/keptstate.h"

#include "store/filewrite.h"
#include "store/trace.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace timing {

namespace {
// Indexed by the numeric value of TimerState when writing and cast back from the index when
// reading, so the order here must match the enum's. The words are also the file's format: changing
// one makes files already written unreadable.
const char* const stateNames[] = {"Idle", "Running", "Paused", "Stopped"};
// Compared for equality when parsing, so raising it makes every file written before count as
// damaged.
constexpr int formatVersion = 1;
// A state file is a few hundred bytes; anything far larger is not one, and is not read whole.
constexpr qint64 largestFile = 4 * 1024 * 1024;

// The match is exact, case included. A missing or non-string state arrives here as an empty text
// and matches nothing.
std::optional<TimerState> stateNamed(const QString& name)
{
    for (int i = 0; i < 4; ++i) {
        if (name == QLatin1String(stateNames[i]))
            return TimerState(i);
    }
    return std::nullopt;
}

QString isoText(qint64 msSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC).toString(Qt::ISODateWithMs);
}

// A value that is not a string reads as an empty text, which gives an invalid moment and so is
// refused too.
std::optional<qint64> momentOf(const QJsonValue& value)
{
    const QDateTime moment = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    return moment.toMSecsSinceEpoch();
}

// A whole number of milliseconds in JSON (a double underneath): integral and within 0..longestTiming.
std::optional<qint64> millisecondsOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double ms = value.toDouble();
    // The range is tested before the cast, since converting a double that qint64 cannot hold is
    // undefined; written as a negation, the test also refuses NaN. A fraction fails the second
    // half: 1500.5 becomes 1500, which differs.
    if (!(ms >= 0 && ms <= double(longestTiming)) || ms != double(qint64(ms)))
        return std::nullopt;
    return qint64(ms);
}

// Fills in everything but keptAt and sleep, which the file holds once for both timers and
// parseKeptTimers adds.
std::optional<KeptTimer> timerOf(const QJsonValue& value)
{
    const QJsonObject o = value.toObject();
    const std::optional<TimerState> state = stateNamed(o.value(QLatin1String("state")).toString());
    const std::optional<qint64> banked = millisecondsOf(o.value(QLatin1String("banked_ms")));
    if (!value.isObject() || !state || !banked)
        return std::nullopt;
    // Each must be present as a string; an empty one is accepted.
    for (const char* text : {"reference", "rate", "notes"}) {
        if (!o.value(QLatin1String(text)).isString())
            return std::nullopt;
    }
    KeptTimer timer;
    timer.readings.state = *state;
    timer.readings.banked = *banked;
    if (*state == TimerState::Running) {
        const std::optional<qint64> since = momentOf(o.value(QLatin1String("running_since")));
        if (!since)
            return std::nullopt;
        timer.readings.runningSince = *since;
    }
    timer.reference = o.value(QLatin1String("reference")).toString();
    timer.rate = o.value(QLatin1String("rate")).toString();
    timer.notes = o.value(QLatin1String("notes")).toString();
    const QJsonValue saving = o.value(QLatin1String("saving_job"));
    if (!saving.isUndefined()) {
        // A row id: a positive whole number, exactly as a double holds it.
        const double id = saving.toDouble(-1);
        // A value that is not a number became -1 above and fails here. The upper bound is 2 to the
        // power 53, beyond which a double no longer holds every whole number.
        if (*state != TimerState::Stopped || !(id >= 1 && id <= 9007199254740992.0) || id != double(qint64(id)))
            return std::nullopt;
        timer.savingJob = qint64(id);
    }
    return timer;
}

void setAside(const QString& path, const QString& why)
{
    const QString bad = path + QStringLiteral(".bad");
    // QFile::rename does not overwrite, so an earlier .bad file has to go first; only the latest
    // one is kept.
    QFile::remove(bad);
    const bool moved = QFile::rename(path, bad);
    store::trace(path + QStringLiteral(" ignored (") + why + QStringLiteral("); ") +
                 (moved ? QStringLiteral("kept as ") + bad : QStringLiteral("it could not be moved aside")));
}
} // namespace

QByteArray keptTimersText(const KeptTimers& timers)
{
    QJsonArray list;
    for (int i = 0; i < 2; ++i) {
        const KeptTimer& t = timers[std::size_t(i)];
        QJsonObject o;
        o.insert(QLatin1String("timer"), i + 1);
        o.insert(QLatin1String("state"), QLatin1String(stateNames[int(t.readings.state)]));
        o.insert(QLatin1String("banked_ms"), double(t.readings.banked));
        if (t.readings.state == TimerState::Running)
            o.insert(QLatin1String("running_since"),
                     QDateTime::fromMSecsSinceEpoch(t.readings.runningSince, Qt::UTC).toString(Qt::ISODateWithMs));
        o.insert(QLatin1String("reference"), t.reference);
        o.insert(QLatin1String("rate"), t.rate);
        o.insert(QLatin1String("notes"), t.notes);
        if (t.savingJob > 0 && t.readings.state == TimerState::Stopped)
            o.insert(QLatin1String("saving_job"), double(t.savingJob));
        list.append(o);
    }
    QJsonObject root;
    root.insert(QLatin1String("verdalo_timers"), formatVersion);
    // The moment and the sleep reading are taken from the first timer alone, so both timers must
    // have been kept at the same moment.
    root.insert(QLatin1String("written_at"), isoText(timers[0].readings.keptAt));
    const SleepReading& sleep = timers[0].readings.sleep;
    // Written as a pair or not at all, because the parser refuses a file with just one of them.
    if (!sleep.bootId.isEmpty() && sleep.sleptMs >= 0) {
        root.insert(QLatin1String("boot_id"), sleep.bootId);
        root.insert(QLatin1String("slept_ms"), double(sleep.sleptMs));
    }
    root.insert(QLatin1String("timers"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<KeptTimers> parseKeptTimers(const QByteArray& text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonArray list = root.value(QLatin1String("timers")).toArray();
    const std::optional<qint64> writtenAt = momentOf(root.value(QLatin1String("written_at")));
    if (root.value(QLatin1String("verdalo_timers")).toInt() != formatVersion || list.size() != 2 || !writtenAt)
        return std::nullopt;
    // The computer's sleep as it was then: both or neither (a file of an earlier version has neither).
    SleepReading sleep;
    const QJsonValue bootId = root.value(QLatin1String("boot_id"));
    const QJsonValue slept = root.value(QLatin1String("slept_ms"));
    if (!bootId.isUndefined() || !slept.isUndefined()) {
        const std::optional<qint64> sleptMs = millisecondsOf(slept);
        if (!bootId.isString() || bootId.toString().isEmpty() || bootId.toString().size() > 64 || !sleptMs)
            return std::nullopt;
        sleep = {bootId.toString(), *sleptMs};
    }
    KeptTimers timers;
    for (int i = 0; i < 2; ++i) {
        std::optional<KeptTimer> timer = timerOf(list.at(i));
        // The number must agree with the place in the list: entries numbered 2, 1 are refused, not
        // swapped.
        if (!timer || list.at(i).toObject().value(QLatin1String("timer")).toInt() != i + 1)
            return std::nullopt;
        timer->readings.keptAt = *writtenAt;
        timer->readings.sleep = sleep;
        timers[std::size_t(i)] = *timer;
    }
    return timers;
}

KeptLoadResult loadKeptTimers(const QString& path)
{
    KeptLoadResult result;
    const store::FileKind kind = store::kindOf(path);
    if (kind == store::FileKind::Missing)
        return result;
    // Set before the checks, so each early return below reports Damaged; only a full parse changes
    // it to Loaded.
    result.outcome = KeptLoad::Damaged;
    // A FIFO there would keep the open waiting for ever; it is no state file, so it goes aside unopened.
    if (kind != store::FileKind::Regular) {
        setAside(path, QStringLiteral("not a regular file"));
        return result;
    }
    QFile file(path);
    if (!store::openRegularForReading(file)) {
        setAside(path, QStringLiteral("unreadable"));
        return result;
    }
    if (file.size() > largestFile) {
        file.close();
        setAside(path, QStringLiteral("too large"));
        return result;
    }
    // No more than the file holds: a buffer of the largest size would be taken from the heap for nothing.
    const std::optional<KeptTimers> timers = parseKeptTimers(file.read(std::min(file.size(), largestFile)));
    file.close();
    if (!timers) {
        setAside(path, QStringLiteral("damaged"));
        return result;
    }
    result.outcome = KeptLoad::Loaded;
    result.timers = *timers;
    return result;
}

bool writeKeptTimers(const QString& path, const KeptTimers& timers, QString* why)
{
    QString cause;
    if (store::writeFileWhole(path, keptTimersText(timers), &cause))
        return true;
    store::trace(QStringLiteral("Error writing ") + path + QStringLiteral(": ") + cause);
    if (why)
        *why = cause;
    return false;
}

} // namespace timing
