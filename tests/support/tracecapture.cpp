/*
 * Registers a callback that appends each trace line to the public list; it captures this, so the
 * destructor must unregister it.
 */
#include "tracecapture.h"

#include "store/trace.h"

#include <utility>

TraceCapture::TraceCapture(QString folder, QString placeholder)
    : m_folder(std::move(folder)), m_placeholder(std::move(placeholder))
{
    store::enableTrace([this](const QString& line) {
        lines << (m_folder.isEmpty() ? line : QString(line).replace(m_folder, m_placeholder));
    });
}

TraceCapture::~TraceCapture()
{
    stop();
}

void TraceCapture::stop()
{
    store::disableTrace();
}
