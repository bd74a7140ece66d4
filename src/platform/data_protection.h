#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcDataProtection)

// Protection of stored secrets for the current user. On Linux the text is sealed with a random key
// kept in a file only the user may read (0600) in the application-data folder; the protected text
// carries a version prefix so that the scheme can change later.
class DataProtection {
public:
    // "dp1:" followed by the sealed bytes in base64. Throws std::runtime_error when no key can be had.
    static QString protect(const QString& text);
    // The original text; "" for a value that cannot be unprotected (another key, damage, no prefix).
    static QString unprotect(const QString& protectedText);

    // "<AppDataLocation>/data_protection.key".
    static QString keyFilePath();
};
