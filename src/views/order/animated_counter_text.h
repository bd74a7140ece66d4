#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

// The text of a counting number: prefix, the value with its thousands separator and decimal places,
// suffix. When the thousands separator is "." the fraction follows a ",", so the two never mix up.
class AnimatedCounterText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix NOTIFY changed)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix NOTIFY changed)
    Q_PROPERTY(QString separator READ separator WRITE setSeparator NOTIFY changed)
    Q_PROPERTY(int decimalPlaces READ decimalPlaces WRITE setDecimalPlaces NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    explicit AnimatedCounterText(QObject* parent = nullptr) : QObject(parent) {}

    double value() const { return value_; }
    void setValue(double value);
    QString prefix() const { return prefix_; }
    void setPrefix(const QString& prefix);
    QString suffix() const { return suffix_; }
    void setSuffix(const QString& suffix);
    QString separator() const { return separator_; }
    void setSeparator(const QString& separator);
    int decimalPlaces() const { return decimalPlaces_; }
    void setDecimalPlaces(int places);
    QString text() const;

    static QString format(double value, const QString& separator, int decimalPlaces);

signals:
    void changed();

private:
    double value_ = 0;
    QString prefix_;
    QString suffix_;
    QString separator_;
    int decimalPlaces_ = 0;
};
