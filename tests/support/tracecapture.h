#pragma once

#include <QString>
#include <QStringList>

/// Turns tracing on and collects every line written until stop() or the end of its life; tracing is off
/// again afterwards. A folder given is written as placeholder in the lines, so that expected lines do
/// not depend on a temporary path.
class TraceCapture {
public:
    explicit TraceCapture(QString folder = {}, QString placeholder = {});
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    /// Turns tracing off; the lines stay.
    void stop();

    QStringList lines;

private:
    QString m_folder;
    QString m_placeholder;
};
