#pragma once

#include <QStringList>

namespace ui {

/// Whether the second argument (after the program's name and one other) is DEBUG in any letter case. The
/// one rule the console and the command line read, written in the header so the command line links nothing.
inline bool debugAsked(const QStringList& arguments)
{
    return arguments.size() >= 3 && arguments.at(2).toUpper() == QStringLiteral("DEBUG");
}

} // namespace ui
