#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QQmlParserStatus>
#include <QString>

// A number that counts to its new value: first shown, it stands at its value; each later value is
// counted to from the previous one. The view animates `progress` from 0 to 1 over `duration` on
// every `countStarted`.
class WidgetAnimatedCounterModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged REQUIRED)
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix NOTIFY textChanged)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix NOTIFY textChanged)
    Q_PROPERTY(
        QString thousandsSeparator READ thousandsSeparator WRITE setThousandsSeparator NOTIFY textChanged)
    Q_PROPERTY(int decimalPlaces READ decimalPlaces WRITE setDecimalPlaces NOTIFY textChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY textChanged)
    Q_PROPERTY(double startValue READ startValue NOTIFY valueChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // The text once the count has ended, for views that keep room for it.
    Q_PROPERTY(QString endText READ endText NOTIFY textChanged)

public:
    explicit WidgetAnimatedCounterModel(QObject* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);
    QString prefix() const { return prefix_; }
    void setPrefix(const QString& prefix);
    QString suffix() const { return suffix_; }
    void setSuffix(const QString& suffix);
    QString thousandsSeparator() const { return separator_; }
    void setThousandsSeparator(const QString& separator);
    int decimalPlaces() const { return decimalPlaces_; }
    void setDecimalPlaces(int places);
    double progress() const { return progress_; }
    void setProgress(double progress);
    double startValue() const { return startValue_; }
    QString text() const;
    QString endText() const;

    // The number at a progress from 0 (start) to 1 (end), linear.
    static double numberAt(double start, double end, double progress);
    // The number rounded to `decimalPlaces` (halves away from zero), the separator between groups of
    // three whole digits, the fraction after "," when the separator is "." and after "." otherwise.
    static QString format(double number, int decimalPlaces, const QString& thousandsSeparator);

    void classBegin() override {}
    void componentComplete() override { shown_ = true; }

signals:
    void valueChanged();
    void textChanged();
    void countStarted();

private:
    double value_ = 0;
    double startValue_ = 0;
    double progress_ = 1;
    QString prefix_;
    QString suffix_;
    QString separator_;
    int decimalPlaces_ = 0;
    bool shown_ = false;
};
