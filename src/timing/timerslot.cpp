#include "timing/timerslot.h"

#include "store/database.h"
#include "store/datetext.h"
#include "store/settings.h"
#include "store/trace.h"
#include "store/wholenumber.h"
#include "timing/durationinput.h"
#include "timing/jobs.h"
#include "timing/references.h"
#include "timing/rounding.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace timing {

namespace {
// How long after the shown second changes the reading is told: just after, so a display is never more
// than a few milliseconds behind, and the program wakes once a second per running timer instead of twenty.
constexpr qint64 afterTheSecondMs = 2;

void traceTimer1Stop(const store::Settings& settings, qint64 elapsed)
{
    const qint64 rounded = roundDuration(elapsed, settings.roundingStep);
    store::trace(QString::number(elapsed));
    store::trace(QString::number(rounded));
    store::trace(store::durationText(rounded));
    store::trace(u'$' + QString::number(costOf(rounded, settings.defaultRate)));
}

// What a file holds is not typed: a text longer than a timer keeps is cut, and the cut is told.
QString keptText(const QString& text, qsizetype longest, int number, const char* what)
{
    if (text.size() <= longest)
        return text;
    store::trace(QStringLiteral("Timer %1's kept %2 cut from %3 to %4 characters")
                     .arg(number)
                     .arg(QLatin1String(what))
                     .arg(text.size())
                     .arg(longest));
    return cutToLength(text, longest);
}

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar ch : text) {
        if (ch >= u'0' && ch <= u'9')
            digits += ch;
    }
    return digits;
}
} // namespace

QString cutToLength(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(std::max<qsizetype>(length, 0));
}

TimerOutcome checkReferenceLength(const QString& reference)
{
    if (reference.size() > longestReference)
        return {TimerOutcome::ReferenceTooLong, false, reference.size()};
    return {};
}

TimerOutcome checkNotesLength(const QString& notes)
{
    if (notes.size() > longestNotes)
        return {TimerOutcome::NotesTooLong, false, notes.size()};
    return {};
}

TimerSlot::TimerSlot(int index, Clock clock, QObject* parent)
    : QObject(parent), m_index(index), m_watch(std::move(clock))
{
    m_refresher.setSingleShot(true);
    // A coarse timer may fire up to 5% late: for a one-second wait that is far more than a display may
    // fall behind.
    m_refresher.setTimerType(Qt::PreciseTimer);
    connect(&m_refresher, &QTimer::timeout, this, [this] {
        scheduleRefresh();
        Q_EMIT readingChanged();
    });
}

QString TimerSlot::reading() const
{
    return store::durationText(m_watch.elapsed());
}

void TimerSlot::setReference(const QString& text)
{
    if (text == m_reference)
        return;
    m_reference = text;
    Q_EMIT fieldsChanged();
}

void TimerSlot::setRateText(const QString& text)
{
    if (text == m_rateText)
        return;
    m_rateText = text;
    Q_EMIT fieldsChanged();
}

void TimerSlot::setNotes(const QString& text)
{
    if (text == m_notes)
        return;
    m_notes = text;
    Q_EMIT fieldsChanged();
}

void TimerSlot::run()
{
    m_watch.start();
    scheduleRefresh();
    Q_EMIT stateChanged();
}

void TimerSlot::halt()
{
    // Stopped first, so no refresh can overwrite the final reading.
    m_refresher.stop();
}

TimerOutcome TimerSlot::start()
{
    if (state() != TimerState::Idle)
        return {TimerOutcome::NotOffered};
    run();
    return {};
}

TimerOutcome TimerSlot::resume()
{
    if (state() != TimerState::Paused)
        return {TimerOutcome::NotOffered};
    run();
    return {};
}

TimerOutcome TimerSlot::startOrResume()
{
    return state() == TimerState::Paused ? resume() : start();
}

TimerOutcome TimerSlot::pause()
{
    if (!isRunning())
        return {TimerOutcome::NotOffered};
    halt();
    m_watch.pause();
    Q_EMIT readingChanged();
    Q_EMIT stateChanged();
    return {};
}

TimerOutcome TimerSlot::stop(store::Database& db, const store::Settings& settings)
{
    if (!isRunning())
        return {TimerOutcome::NotOffered};
    return stopTiming(db, settings);
}

TimerOutcome TimerSlot::stopTiming(store::Database& db, const store::Settings& settings)
{
    halt();
    m_watch.stop();
    Q_EMIT readingChanged();
    Q_EMIT stateChanged();
    if (m_index == 0 && store::traceEnabled())
        traceTimer1Stop(settings, m_watch.stoppedElapsed());

    const QString name = cleanReference();
    const int rate = rateValue();
    if (isBlankName(name))
        return {};
    if (!checkReferenceLength(name).done()) {
        store::trace(QStringLiteral("Reference not registered: %1 characters, at most %2")
                         .arg(name.size())
                         .arg(longestReference));
        return {};
    }
    // One action: one wait for a lock elsewhere. Nothing is shown when it fails; Save registers again.
    store::Transaction action(db);
    if (!action.isActive()) {
        db.traceLastError();
        return {};
    }
    const Registration reference = registerReference(db, name, rate);
    const bool kept = !reference.failed && action.commit();
    if (!reference.failed && !kept)
        db.traceLastError();
    return {TimerOutcome::Done, kept && reference.added};
}

TimerOutcome TimerSlot::clear(int defaultRate)
{
    if (state() != TimerState::Stopped)
        return {TimerOutcome::NotOffered};
    halt();
    m_watch.clear();
    Q_EMIT readingChanged();
    setNotes(QString());
    setReference(QString());
    setRateText(QString::number(defaultRate));
    Q_EMIT stateChanged();
    return {};
}

TimerOutcome TimerSlot::save(store::Database& db, const store::Settings& settings, QDate day)
{
    if (state() != TimerState::Stopped)
        return {TimerOutcome::NotOffered};
    traceFirstApostrophe(m_reference);
    const QString name = cleanReference();
    if (isBlankName(name))
        return {TimerOutcome::NoReference};
    if (const TimerOutcome fits = checkReferenceLength(name); !fits.done())
        return fits;
    if (const TimerOutcome fits = checkNotesLength(m_notes); !fits.done())
        return fits;
    const int rate = rateValue();
    // The reference and its job go in together, with one wait for a lock held elsewhere: a Save that
    // fails leaves neither behind.
    bool saved = false;
    Registration reference;
    // The cause a failed Save names is only what fails now.
    db.clearLastError();
    {
        store::Transaction action(db);
        // Without the transaction nothing runs: the statements would go in one by one, not together.
        if (action.isActive())
            reference = registerReference(db, name, rate);
        else
            db.traceLastError();
        // A reference that could not be added has no row id: a job under it would belong to nobody and
        // never be reported, so it is refused like a job that cannot be written; so is a rate that could not
        // be stored with it.
        saved = action.isActive() && !reference.failed && !reference.rateFailed && reference.rowId != 0 &&
                recordJob(db, reference.rowId, m_watch.stoppedElapsed(), m_notes, day);
        if (saved) {
            // The job's row id is kept before the commit: an end at any point from here is settled at the next
            // start by looking for it, so the job is neither lost nor saved twice.
            step(SaveStep::JobWritten);
            m_savingJob = db.lastInsertRowId();
            Q_EMIT savingChanged();
            step(SaveStep::Marked);
            saved = action.commit();
            if (!saved)
                db.traceLastError();
        }
    }
    if (!saved) {
        if (m_savingJob != 0) {
            m_savingJob = 0;
            Q_EMIT savingChanged();
        }
        return {TimerOutcome::NotWritten};
    }
    step(SaveStep::Committed);
    m_savingJob = 0;
    const TimerOutcome outcome{TimerOutcome::Done, reference.added};
    (void)clear(settings.defaultRate);
    return outcome;
}

TimerOutcome TimerSlot::switchTo(store::Database& db, const store::Settings& settings, QDate day,
                                 const QString& reference, const QString& notes)
{
    if (!buttons().switches)
        return {TimerOutcome::NotOffered};
    // Both references are looked at before anything changes: a Switch that cannot go through leaves the
    // timer running (or paused) as it was. Save would clean the apostrophes out of either.
    if (isBlankName(withoutApostrophes(reference)))
        return {TimerOutcome::NoNewReference};
    if (isBlankName(withoutApostrophes(m_reference)))
        return {TimerOutcome::NoReference};
    // Texts no timer keeps are refused before anything changes, and before a field would have to show them.
    for (const TimerOutcome& fits :
         {checkReferenceLength(reference), checkReferenceLength(m_reference), checkNotesLength(notes)}) {
        if (!fits.done())
            return fits;
    }
    if (!notes.isEmpty())
        setNotes(notes);
    const TimerOutcome stopped = stopTiming(db, settings);
    const TimerOutcome saved = save(db, settings, day);
    if (!saved.done())
        return {saved.kind, stopped.referenceAdded};
    setReference(reference);
    followReference(db, settings.defaultRate);
    run();
    store::trace(QStringLiteral("Switched Timer %1 to %2").arg(QString::number(number()), m_reference));
    return {TimerOutcome::Done, stopped.referenceAdded || saved.referenceAdded};
}

void TimerSlot::followReference(store::Database& db, int defaultRate)
{
    const QString name = m_index == 0 ? m_reference : cleanReference();
    const int rate = findReference(db, name).rate;
    setRateText(QString::number(rate > 0 ? rate : defaultRate));
}

qint64 TimerSlot::takeOff(qint64 ms)
{
    const qint64 taken = m_watch.takeOff(ms);
    if (isRunning())
        scheduleRefresh(); // the second now changes at another moment
    Q_EMIT readingChanged();
    Q_EMIT stateChanged();
    return taken;
}

qint64 TimerSlot::addTime(qint64 ms)
{
    const qint64 added = m_watch.addTime(ms);
    if (isRunning())
        scheduleRefresh();
    Q_EMIT readingChanged();
    Q_EMIT stateChanged();
    return added;
}

TimerOutcome TimerSlot::setElapsed(qint64 ms)
{
    if (!buttons().setsTime)
        return {TimerOutcome::NotOffered};
    if (ms <= 0 || ms > longestSetDurationMs)
        return {TimerOutcome::OutOfRange};
    (void)m_watch.setElapsed(ms);
    if (isRunning())
        scheduleRefresh();
    store::trace(
        QStringLiteral("Timer %1 set to %2").arg(QString::number(number()), store::durationText(ms).trimmed()));
    Q_EMIT readingChanged();
    Q_EMIT stateChanged();
    return {};
}

KeptTimer TimerSlot::kept(qint64 wallNow) const
{
    KeptTimer kept;
    kept.readings = m_watch.kept(wallNow);
    kept.reference = m_reference;
    kept.rate = m_rateText;
    kept.notes = m_notes;
    kept.savingJob = m_savingJob;
    return kept;
}

void TimerSlot::restore(const KeptTimer& kept, qint64 wallNow, qint64 sleptMs)
{
    halt();
    m_sleptAway = m_watch.restore(kept.readings, wallNow, sleptMs);
    setReference(keptText(kept.reference, longestReference, number(), "reference"));
    // The rate field takes digits only; a file is not typed, so it is filtered here as typing would be.
    setRateText(digitsOf(kept.rate));
    setNotes(keptText(kept.notes, longestNotes, number(), "notes"));
    if (isRunning())
        scheduleRefresh();
    Q_EMIT readingChanged();
    Q_EMIT stateChanged();
}

void TimerSlot::step(SaveStep reached)
{
    if (m_saveStepHook)
        m_saveStepHook(reached);
}

void TimerSlot::scheduleRefresh()
{
    const qint64 intoTheSecond = std::max<qint64>(m_watch.elapsed(), 0) % 1000;
    m_refresher.start(int(1000 - intoTheSecond + afterTheSecondMs));
}

QString TimerSlot::cleanReference()
{
    setReference(withoutApostrophes(m_reference));
    return m_reference;
}

int TimerSlot::rateValue() const
{
    return std::max(0, store::wholeNumber32(m_rateText));
}

QString timerWithReference(const TimerSlot& timer)
{
    const QString name = QCoreApplication::translate("Verdalo", "Timer %1").arg(timer.number());
    const QString reference = timer.reference().trimmed();
    return reference.isEmpty() ? name : QCoreApplication::translate("Verdalo", "%1 (%2)").arg(name, reference);
}

} // namespace timing
