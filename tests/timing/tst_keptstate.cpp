/*
 * Exercises the text form of two kept timers and the loading and writing of the file that holds
 * it. A built sample is turned into text and parsed back, and damaged texts, many of them the
 * sample with one piece changed, must be refused. The file tests put garbage, a FIFO or a folder
 * where the state file belongs, then check the outcome, what is left on disk and the trace line
 * together. What loading rejects is moved to the same name with .bad added when that name can be
 * taken, and the first timer comes back idle.
 */
#include "timing/keptstate.h"

#include "fifowatch.h"
#include "store/trace.h"
#include "tempdatahome.h"
#include "tracecapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

using namespace timing;

class TestKeptState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripKeepsEverything();
    void damagedTextIsRefused_data();
    void damagedTextIsRefused();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void notARegularFileIsSetAsideUnopened_data();
    void notARegularFileIsSetAsideUnopened();
    void missingFileIsNoError();
    void unwritableFolderIsReported();
};

namespace {
// Two different timers on purpose: one running with a rate and awkward notes, one stopped with a
// save under way. Several damage rows depend on these exact values, so a change here has to be
// carried into their search strings.
KeptTimers sample()
{
    KeptTimers timers;
    timers[0].readings = {
        TimerState::Running, 61'000, 1'766'300'000'123, 1'766'300'400'000, {QStringLiteral("boot-1"), 1'234}};
    timers[0].reference = QStringLiteral("Acme \"North\"");
    timers[0].rate = QStringLiteral("75");
    timers[0].notes = QStringLiteral("line one\nline two, with ünïcode and a \\ backslash");
    // The banked time is past 32 bits, and the moment the timer began running is 0 because a
    // stopped timer has none.
    timers[1].readings = {TimerState::Stopped, 4'300'000'000, 0, 1'766'300'400'000, {QStringLiteral("boot-1"), 1'234}};
    timers[1].reference = QStringLiteral("Bolt");
    timers[1].savingJob = 42;
    return timers;
}

// The sample's text with one piece replaced, to damage it in one place.
QByteArray sampleWith(const char* from, const char* to)
{
    QByteArray text = keptTimersText(sample());
    // Kept so that a search string that matches nothing can be told from a real replacement.
    // Without it, a change of the text layout would leave the sample undamaged.
    const QByteArray before = text;
    text.replace(from, to);
    return text == before ? QByteArray("replacement did not match: ") + from : text;
}
} // namespace

void TestKeptState::roundTripKeepsEverything()
{
    const KeptTimers timers = sample();
    const QByteArray text = keptTimersText(timers);
    // Readable: the state by name and the running moment as a date.
    QVERIFY(text.contains("\"state\": \"Running\""));
    // The sample's 1'766'300'000'123 is 06:53:20.123 UTC on that day. Just the date is compared,
    // not the hour.
    QVERIFY(text.contains("\"running_since\": \"2025-12-21T"));
    const std::optional<KeptTimers> back = parseKeptTimers(text);
    QVERIFY(back);
    for (std::size_t i = 0; i < 2; ++i) {
        const KeptTimer& a = timers[i];
        const KeptTimer& b = (*back)[i];
        QCOMPARE(b.readings.state, a.readings.state);
        QCOMPARE(b.readings.banked, a.readings.banked);
        QCOMPARE(b.readings.keptAt, a.readings.keptAt);
        QCOMPARE(b.reference, a.reference);
        QCOMPARE(b.rate, a.rate);
        QCOMPARE(b.notes, a.notes);
        QCOMPARE(b.savingJob, a.savingJob);
        QCOMPARE(b.readings.sleep.bootId, a.readings.sleep.bootId);
        QCOMPARE(b.readings.sleep.sleptMs, a.readings.sleep.sleptMs);
    }
    // The loop leaves this field out; it is compared for the running timer, where it has a
    // meaning.
    QCOMPARE((*back)[0].readings.runningSince, timers[0].readings.runningSince);
}

void TestKeptState::damagedTextIsRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << keptTimersText(sample()).left(120);
    QTest::newRow("not JSON") << QByteArray("state=Running\n");
    QTest::newRow("a list, not an object") << QByteArray("[1, 2]");
    QTest::newRow("another format version") << sampleWith("\"verdalo_timers\": 1", "\"verdalo_timers\": 2");
    QTest::newRow("unknown state") << sampleWith("\"Running\"", "\"Sprinting\"");
    QTest::newRow("negative time") << sampleWith("\"banked_ms\": 61000", "\"banked_ms\": -61000");
    QTest::newRow("a fraction of a millisecond") << sampleWith("\"banked_ms\": 61000", "\"banked_ms\": 61000.5");
    // A valid JSON number, but far beyond what a 64-bit count of milliseconds can hold, so it must
    // be refused before any conversion to an integer.
    QTest::newRow("a time beyond any timing") << sampleWith("\"banked_ms\": 61000", "\"banked_ms\": 1e300");
    QTest::newRow("time as text") << sampleWith("\"banked_ms\": 61000", "\"banked_ms\": \"61000\"");
    // Renaming the key keeps the text valid JSON and takes away a field that the Running state
    // requires.
    QTest::newRow("running without its moment") << sampleWith("\"running_since\"", "\"runs_since\"");
    QTest::newRow("a moment that is no date") << sampleWith("\"running_since\": \"2025", "\"running_since\": \"x025");
    // The second timer has no notes, so the empty string matches there and the first timer's notes
    // stay as they are.
    QTest::newRow("notes not text") << sampleWith("\"notes\": \"\"", "\"notes\": 7");
    QTest::newRow("timers swapped") << sampleWith("\"timer\": 1", "\"timer\": 2");
    // A boot id and its sleep reading belong together: with the key renamed, the id stands alone
    // and the text is refused.
    QTest::newRow("a boot without its sleep") << sampleWith("\"slept_ms\": 1234", "\"slept\": 1234");
    QTest::newRow("a negative sleep") << sampleWith("\"slept_ms\": 1234", "\"slept_ms\": -1");
    QTest::newRow("a boot id that is no text") << sampleWith("\"boot_id\": \"boot-1\"", "\"boot_id\": 1");
    QTest::newRow("a save's row id of 0") << sampleWith("\"saving_job\": 42", "\"saving_job\": 0");
    QTest::newRow("a save's row id as text") << sampleWith("\"saving_job\": 42", "\"saving_job\": \"42\"");
    QTest::newRow("a save's row id beyond a double's integers")
        << sampleWith("\"saving_job\": 42", "\"saving_job\": 1e300");
    // The search string includes the start of the first timer's reference, so the save lands on
    // the running timer. The row id 7 is itself acceptable; it is the pairing with Running that
    // must be refused.
    QTest::newRow("a save on a running timer")
        << sampleWith("\"reference\": \"Acme", "\"saving_job\": 7, \"reference\": \"Acme");
}

void TestKeptState::damagedTextIsRefused()
{
    QFETCH(QByteArray, text);
    // The marker text is not JSON and would be refused too, so without this check a row whose
    // replacement missed would pass without testing anything.
    QVERIFY(!text.startsWith("replacement did not match"));
    QVERIFY(!parseKeptTimers(text));
}

void TestKeptState::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The length is given because the first byte is zero, where a plain C string would end. Three
    // raw bytes and the eight characters of " garbage" make 11.
    QTest::newRow("garbage") << QByteArray("\x00\xff\xfe garbage", 11);
    QTest::newRow("half a file") << keptTimersText(sample()).left(200);
}

void TestKeptState::damagedFileIsSetAside()
{
    QFETCH(QByteArray, bytes);
    TempDataHome home;
    QVERIFY(home.writeFile(QStringLiteral("timers.state"), bytes));
    // An earlier .bad file is already there, so the move has to replace it. The comparison below
    // finds the new bytes under that name.
    QVERIFY(home.writeFile(QStringLiteral("timers.state.bad"), "an older bad file"));
    const QString path = home.dataFolder() + keptStateName;
    TraceCapture traces;
    const KeptLoadResult loaded = loadKeptTimers(path);
    traces.stop();
    QCOMPARE(loaded.outcome, KeptLoad::Damaged);
    QCOMPARE(loaded.timers[0].readings.state, TimerState::Idle);
    QVERIFY(!QFile::exists(path));
    // The rejected bytes are kept exactly as they were, so nothing the user had in the file is
    // lost by setting it aside.
    QCOMPARE(home.readFile(QStringLiteral("timers.state.bad")), bytes);
    QCOMPARE(traces.lines, QStringList{path + " ignored (damaged); kept as " + path + ".bad"});
}

void TestKeptState::notARegularFileIsSetAsideUnopened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("badInTheWay");
    QTest::newRow("a FIFO") << "fifo" << false;
    QTest::newRow("a folder") << "folder" << false;
    // A folder with files in it cannot be renamed over: the FIFO stays, unopened, and the trace says so.
    QTest::newRow("a FIFO that cannot be moved aside") << "fifo" << true;
}

// Opening a FIFO would wait for a writer for ever: it is never opened, only moved aside.
void TestKeptState::notARegularFileIsSetAsideUnopened()
{
    QFETCH(QString, kind);
    QFETCH(bool, badInTheWay);
    TempDataHome home;
    // No file is written through the helper in most rows, so the folder has to be made before a
    // FIFO or folder can be put in it.
    QVERIFY(QDir().mkpath(home.dataFolder()));
    const QString path = home.dataFolder() + keptStateName;
    const QString bad = path + QStringLiteral(".bad");
    if (badInTheWay) {
        QVERIFY(QDir().mkpath(bad));
        QVERIFY(home.writeFile(QStringLiteral("timers.state.bad/kept"), "a file of the user's"));
    }
    // Stays null in the folder row, which is why the check for an opening further down is made
    // just when there is a FIFO to watch.
    std::unique_ptr<FifoWatch> fifo;
    if (kind == QLatin1String("fifo")) {
        fifo = std::make_unique<FifoWatch>(path);
        QVERIFY(fifo->isMade());
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    TraceCapture traces;
    const KeptLoadResult loaded = loadKeptTimers(path);
    traces.stop();
    QCOMPARE(loaded.outcome, KeptLoad::Damaged);
    QCOMPARE(loaded.timers[0].readings.state, TimerState::Idle);
    if (fifo)
        QVERIFY(!fifo->wasOpened());
    // When the move fails, both things must survive: the FIFO under its own name and the user's
    // file inside the .bad folder. The checks after this block assume the move worked, so the test
    // ends here.
    if (badInTheWay) {
        QCOMPARE(traces.lines, QStringList{path + " ignored (not a regular file); it could not be moved aside"});
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(home.readFile(QStringLiteral("timers.state.bad/kept")), QByteArray("a file of the user's"));
        return;
    }
    QCOMPARE(traces.lines, QStringList{path + " ignored (not a regular file); kept as " + bad});
    QVERIFY(!QFileInfo::exists(path));
    // Existing but not being a regular file shows that the FIFO or folder itself was moved, not
    // replaced by a new file of that name.
    QVERIFY(QFileInfo(bad).exists() && !QFileInfo(bad).isFile());
    // The next write puts a state file in its place.
    QVERIFY(writeKeptTimers(path, sample()));
    QCOMPARE(loadKeptTimers(path).outcome, KeptLoad::Loaded);
}

void TestKeptState::missingFileIsNoError()
{
    TempDataHome home;
    TraceCapture traces;
    QCOMPARE(loadKeptTimers(home.dataFolder() + keptStateName).outcome, KeptLoad::Missing);
    // A first run has no state file, so its absence must leave no line in the trace.
    QVERIFY(traces.lines.isEmpty());
}

void TestKeptState::unwritableFolderIsReported()
{
    TempDataHome home;
    QVERIFY(home.writeFile(QStringLiteral("timers.state"), keptTimersText(sample())));
    // The folder itself where the file should go: nothing can be renamed over it.
    const QString path = home.dataFolder() + QStringLiteral("sub");
    QVERIFY(QDir().mkpath(path));
    QVERIFY(!writeKeptTimers(path, sample()));
    // A failed write must leave what stood at the target untouched.
    QVERIFY(QFileInfo(path).isDir());
}

QTEST_GUILESS_MAIN(TestKeptState)
#include "tst_keptstate.moc"
