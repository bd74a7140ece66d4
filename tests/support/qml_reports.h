#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

// The QML engine's reports in a display's output, one line each: every warning and error it raises
// names its file and line ("qrc:/Lumeno/Views/OrderPriceCell.qml:16: TypeError: ...").
inline QStringList qmlReportsIn(const QByteArray& output) {
    static const QRegularExpression report(QStringLiteral(R"(\S+\.qml:\d+(:\d+)?: [^\n]*)"));
    QStringList reports;
    for (auto match = report.globalMatch(QString::fromUtf8(output)); match.hasNext();)
        reports << match.next().captured();
    return reports;
}

// For a failure message: how many, and the first few with the places they come from.
inline std::string describeQmlReports(const QStringList& reports) {
    QStringList places;
    for (const QString& report : reports) places << report.section(QStringLiteral(": "), 0, 0);
    places.removeDuplicates();
    return (QString::number(reports.size()) + QStringLiteral(" QML reports from ") +
            places.join(QStringLiteral(", ")) + QStringLiteral("; the first:\n") +
            reports.mid(0, 5).join(QLatin1Char('\n')))
        .toStdString();
}
