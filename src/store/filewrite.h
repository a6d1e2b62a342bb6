#pragma once

#include <QByteArray>
#include <QString>

namespace store {

/// Writes bytes to path through a temporary file beside it that is renamed into place, so the file is
/// either the new one whole or the old one untouched. False when any byte could not be written.
[[nodiscard]] bool writeFileWhole(const QString& path, const QByteArray& bytes);

} // namespace store
