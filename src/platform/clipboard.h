#pragma once

#include <QString>

// The system clipboard (Qt's).
class Clipboard {
public:
    static void setText(const QString& text);
    static QString text();
};
