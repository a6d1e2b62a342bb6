/*
 * Routes dialog calls by one pointer, m_collecting: when it is null they go to m_shown, otherwise
 * messages and questions are dealt with here and no box opens. Each Collecting scope remembers the
 * scope before it in m_outer, which makes the open scopes a stack. Opening documents,
 * notifications and the restart go to m_shown in either state.
 */
#include "ui/desktop/collectingdialogs.h"

#include <utility>

namespace ui {

CollectingDialogs::Collecting::Collecting(CollectingDialogs& dialogs, Questions questions)
    : m_dialogs(dialogs), m_outer(dialogs.m_collecting), m_questions(questions)
{
    // The initialiser list has already saved the previous scope in m_outer; setting the pointer
    // any earlier would lose it.
    dialogs.m_collecting = this;
}

CollectingDialogs::Collecting::~Collecting()
{
    // Scopes must close in the reverse order of opening, as local variables do. If an outer one
    // closed first, the inner one would later restore a pointer to a destroyed scope.
    m_dialogs.m_collecting = m_outer;
}

void CollectingDialogs::showError(const QString& text)
{
    if (m_collecting)
        m_collecting->m_messages << text;
    else
        m_shown.showError(text);
}

void CollectingDialogs::showInformation(const QString& caption, const QString& text)
{
    // Only the text is kept; the caption is dropped.
    if (m_collecting)
        m_collecting->m_messages << text;
    else
        m_shown.showInformation(caption, text);
}

bool CollectingDialogs::askYesNo(const QString& caption, const QString& text, DefaultAnswer byDefault)
{
    if (m_collecting) {
        // A question with default No gives false under AsEnter and its text goes to m_declined;
        // under Questions::Yes the same question gives true and leaves no record.
        const bool yes = m_collecting->m_questions == Questions::Yes || byDefault == DefaultAnswer::Yes;
        if (!yes)
            m_collecting->m_declined << text;
        return yes;
    }
    return m_shown.askYesNo(caption, text, byDefault);
}

QString CollectingDialogs::askForText(const QString& caption, const QString& label, const QString& proposed)
{
    return m_collecting ? QString() : m_shown.askForText(caption, label, proposed);
}

std::optional<qint64> CollectingDialogs::askForDuration(const QString& caption, qint64 proposedMs)
{
    return m_collecting ? std::nullopt : m_shown.askForDuration(caption, proposedMs);
}

QString CollectingDialogs::chooseSaveFile(const QString& title, const QString& defaultFile, const QString& filter)
{
    return m_collecting ? QString() : m_shown.chooseSaveFile(title, defaultFile, filter);
}

QString CollectingDialogs::chooseOpenFile(const QString& title, const QString& defaultFile, const QString& filter)
{
    return m_collecting ? QString() : m_shown.chooseOpenFile(title, defaultFile, filter);
}

TimeAway CollectingDialogs::askAboutTimeAway(const QString& text, TimeAway byDefault)
{
    // Within a call from outside, the question gets Enter's answer, as every other question does.
    return m_collecting ? byDefault : m_shown.askAboutTimeAway(text, byDefault);
}

void CollectingDialogs::openExternally(const QUrl& url, NoProgram whenNoProgram)
{
    m_shown.openExternally(url, std::move(whenNoProgram));
}

void CollectingDialogs::notify(const QString& text)
{
    m_shown.notify(text);
}

void CollectingDialogs::notifyWithActions(const QString& text, std::vector<NotificationAction> actions)
{
    m_shown.notifyWithActions(text, std::move(actions));
}

bool CollectingDialogs::startProgramAgain()
{
    return m_shown.startProgramAgain();
}

} // namespace ui
