#pragma once

#include "store/forward.h"
#include "timing/keptstate.h"
#include "timing/stopwatch.h"
#include "timing/timerstate.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <utility>

namespace timing {

/// The longest reference a timer holds, in characters (UTF-16 code units): what a one-line field holds,
/// so the field that shows a reference never cuts it.
inline constexpr qsizetype longestReference = 32'767;
/// The longest notes a timer saves, in characters (UTF-16 code units): pages of notes, where a megabyte on
/// one line took a text field minutes to lay out.
inline constexpr qsizetype longestNotes = 65'536;

/// What a timer operation did.
struct [[nodiscard]] TimerOutcome {
    enum Kind {
        Done,
        /// The timer's state offers no such operation (its button is not shown): nothing changed.
        NotOffered,
        /// Save without a reference: the timing is kept.
        NoReference,
        /// Save could not write the job: the timing is kept.
        NotWritten,
        /// Save with a reference longer than longestReference: the timing is kept.
        ReferenceTooLong,
        /// Save with notes longer than longestNotes: the timing is kept.
        NotesTooLong,
        /// Switch to a blank reference: nothing changed.
        NoNewReference,
        /// The user answered No when asked to confirm: nothing changed.
        Declined,
        /// A reading set to 0 or less, or beyond longestSetDurationMs: nothing changed.
        OutOfRange,
    };
    Kind kind = Done;
    /// Stop or Save (a Switch's too) added a new reference, so every list of references is out of date.
    bool referenceAdded = false;
    /// ReferenceTooLong, NotesTooLong: the text's length, in characters.
    qsizetype length = 0;

    bool done() const { return kind == Done; }
};

/// The steps of a Save, for a test to stop at as a kill would.
enum class SaveStep {
    JobWritten, ///< the job inserted, not committed
    Marked,     ///< the row id kept in the state file, not committed
    Committed,  ///< the job committed, the timer not yet Idle
};
/// ReferenceTooLong, with its length, for a reference longer than longestReference; Done otherwise.
TimerOutcome checkReferenceLength(const QString& reference);
/// NotesTooLong, with their length, for notes longer than longestNotes; Done otherwise.
TimerOutcome checkNotesLength(const QString& notes);
/// The first length characters of text (all of it when shorter), one fewer where the cut would split a
/// character of two UTF-16 code units.
QString cutToLength(const QString& text, qsizetype length);

/// One of the two timers, without any widget: its stopwatch, the reference text, rate text and notes it
/// holds, and the operations of its buttons. Whatever drives it (its page, the tray, D-Bus, the keeper of
/// timers.state, the time-away watch) runs the same rules and hears the same signals. While it runs it
/// tells of a new reading just after each shown second changes, about once a second.
class TimerSlot : public QObject {
    Q_OBJECT
public:
    /// index 0 is Timer 1, index 1 Timer 2; clock is the monotonic clock in milliseconds.
    TimerSlot(int index, Clock clock, QObject* parent = nullptr);

    int index() const { return m_index; }
    /// The timer's number as the user reads it: 1 or 2.
    int number() const { return m_index + 1; }

    TimerState state() const { return m_watch.state(); }
    bool isRunning() const { return state() == TimerState::Running; }
    /// The buttons its state offers.
    Buttons buttons() const { return buttonsFor(state()); }
    /// The time the display shows, in milliseconds: up to now while running, 0 when idle.
    qint64 elapsed() const { return m_watch.elapsed(); }
    /// The stop reading minus the start reading: what a saved job records, in milliseconds.
    qint64 stoppedElapsed() const { return m_watch.stoppedElapsed(); }
    /// The display's text for elapsed(), " 00:00:00" when idle.
    QString reading() const;

    const QString& reference() const { return m_reference; }
    const QString& rateText() const { return m_rateText; }
    const QString& notes() const { return m_notes; }
    /// Each setter tells fieldsChanged when the text changes.
    void setReference(const QString& text);
    void setRateText(const QString& text);
    void setNotes(const QString& text);

    /// Idle to Running.
    TimerOutcome start();
    /// Paused to Running, counting on from the banked time.
    TimerOutcome resume();
    /// Start or Resume, whichever the state offers: the one button.
    TimerOutcome startOrResume();
    /// Running to Paused: banks the time so far.
    TimerOutcome pause();
    /// Running to Stopped: takes the stop reading, writes Timer 1's four trace lines, and registers the
    /// reference text (cleaned of apostrophes) with the rate text's rate, adding the reference when it is new.
    /// A registration that fails is only traced: Save registers again. A reference longer than
    /// longestReference is not registered, with a trace line saying so.
    TimerOutcome stop(store::Database& db, const store::Settings& settings);
    /// Stopped to Idle: discards the timing; the reference and notes emptied, the rate text defaultRate.
    TimerOutcome clear(int defaultRate);
    /// Stopped to Idle: records the job of the stopped time under the reference (added when new) on day,
    /// with the notes. NoReference for a blank reference, ReferenceTooLong or NotesTooLong for texts longer
    /// than a timer keeps, NotWritten when the database refused; each keeps the timing.
    TimerOutcome save(store::Database& db, const store::Settings& settings, QDate day);
    /// Running or Paused: Stop, Save and Start on another reference as one step. The timing is stopped (a
    /// paused one at the time it shows, with Stop's trace lines and registration) and saved as save() saves
    /// it on day, non-empty notes replacing the notes text first; then the reference text becomes reference,
    /// the rate text follows it as typing would (followReference), the timer starts again from zero and
    /// "Switched Timer N to <reference>" is traced. NoNewReference for a blank reference and NoReference
    /// for a timing without one: nothing changes. NotWritten when the job could not be written: nothing is
    /// switched and the timing is kept, Stopped, as Save keeps it.
    TimerOutcome switchTo(store::Database& db, const store::Settings& settings, QDate day, const QString& reference,
                          const QString& notes = QString());

    /// The user changed the reference text: the rate text follows the reference's stored rate, or
    /// defaultRate when it has none. Timer 2 drops apostrophes at once.
    void followReference(store::Database& db, int defaultRate);

    /// Takes ms milliseconds off the timing (never below zero); returns the milliseconds taken off. Counts
    /// as a change of state, so whoever keeps the timing keeps it at once.
    qint64 takeOff(qint64 ms);

    /// What this timer holds, to keep across runs; wallNow is the wall-clock time in ms since 1970.
    KeptTimer kept(qint64 wallNow) const;
    /// Comes back as kept: fields, readings, and the refresh when it was running. A reference or notes
    /// longer than a timer keeps are cut to longestReference or longestNotes, with a trace line each.
    /// sleptMs of the time since it was kept the computer slept: a running timer leaves that out, to be
    /// asked about (sleptAway()).
    void restore(const KeptTimer& kept, qint64 wallNow, qint64 sleptMs = 0);
    /// The time the computer slept while the program was closed that restore() left out and nobody has
    /// been asked about yet; takeSleptAway() gives it and forgets it.
    qint64 sleptAway() const { return m_sleptAway; }
    qint64 takeSleptAway() { return std::exchange(m_sleptAway, 0); }

    /// Adds ms milliseconds to the timing (time away kept after all); returns the milliseconds added.
    /// Counts as a change of state, as time taken off does.
    qint64 addTime(qint64 ms);

    /// Running, Paused or Stopped: the reading becomes ms milliseconds, the state kept (a running timer counts
    /// on from it), with the trace line "Timer N set to hh:mm:ss". NotOffered when Idle, OutOfRange for ms
    /// not above 0 or beyond longestSetDurationMs; nothing changes then. Counts as a change of state, as
    /// time taken off does.
    TimerOutcome setElapsed(qint64 ms);

    /// Called at each step of a Save; for tests that end the program there.
    void setSaveStepHook(std::function<void(SaveStep)> hook) { m_saveStepHook = std::move(hook); }

Q_SIGNALS:
    /// After every change of state: Start, Pause, Resume, Stop, Clear, Save, restore, time taken off or
    /// added, a reading set.
    void stateChanged();
    /// The reading may have changed: once a second while running and at every change of state.
    void readingChanged();
    /// The reference, rate or notes text changed, by whatever means.
    void fieldsChanged();
    /// A Save is about to commit the job (kept() names its row id) or has failed to: whoever keeps the
    /// timer must keep it now, so a Save cut short at any point can be settled at the next start.
    void savingChanged();

private:
    void run();
    void halt();
    /// Stop's work from Running or Paused.
    TimerOutcome stopTiming(store::Database& db, const store::Settings& settings);
    void scheduleRefresh();
    void step(SaveStep reached);
    /// Removes the apostrophes from the reference text and gives it.
    QString cleanReference();
    /// The rate text as a rate: a whole number, never negative, at most the 32-bit limit.
    int rateValue() const;

    int m_index;
    Stopwatch m_watch;
    QTimer m_refresher;
    QString m_reference;
    QString m_rateText;
    QString m_notes;
    qint64 m_savingJob = 0;
    qint64 m_sleptAway = 0;
    std::function<void(SaveStep)> m_saveStepHook;
};

/// The timer as the tray and the time-away question name it: "Timer 1 (Acme)", or "Timer 1" while its
/// reference text is empty.
QString timerWithReference(const TimerSlot& timer);

} // namespace timing
