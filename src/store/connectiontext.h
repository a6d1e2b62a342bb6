#pragma once

#include <QString>

namespace store {

/// Whether text names a database the way libpq takes a connection: a postgresql:// (or postgres://) URI,
/// or keyword=value pairs such as "service=team" or "host=db.example dbname=billing", values quoted with
/// ' where they hold spaces. No line breaks or other control characters. Nothing is looked up.
bool isConnectionText(const QString& text);

/// Whether the connection text carries a password: the URI's user:password@, or a password (or sslpassword,
/// the TLS key's passphrase) parameter or keyword that is not empty. Such texts are never kept: libpq finds
/// the password in ~/.pgpass, the service file or PGPASSWORD.
bool holdsPassword(const QString& text);

/// The connection text to trace or show: each password in it written as "****"; the text as it is when it
/// holds none. Where a keyword=value text cannot be read to its end, everything after the point it stops
/// being readable is masked too when a password could be in it.
QString withPasswordMasked(const QString& text);

} // namespace store
