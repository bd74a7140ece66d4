#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "app/singletons/text_style_value.h"
#include "support/utils/async.h"
#include "views/dialogs/route_bound_model.h"

// The settings PIN dialog: four digits typed into a hidden field, shown as four cells and bars,
// checked against the terminal's settings PIN (else the fallback PIN setting).
class DialogSettingsPinModel : public RouteBoundModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QStringList cells READ cells NOTIFY changed)
    Q_PROPERTY(QVariantList barColors READ barColors NOTIFY changed)
    Q_PROPERTY(QColor errorColor READ errorColor NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString buttonText READ buttonText CONSTANT)
    Q_PROPERTY(TextStyleValue titleStyle READ titleStyle CONSTANT)
    // Title, cells and filled bars.
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)

public:
    static inline const QString routeName = QStringLiteral("settings_pin");
    static constexpr int kLength = 4;

    // True when the right PIN was entered; false when the dialog was closed otherwise.
    static Task<bool> show();

    explicit DialogSettingsPinModel(QObject* parent = nullptr);

    QString code() const { return code_; }
    // Only digits enter, at most four; every change clears the error.
    void setCode(const QString& text);
    QString errorText() const { return errorText_.value_or(QString()); }
    QStringList cells() const;
    enum class Bar { filled, current, empty };
    Bar barAt(int index) const;
    QVariantList barColors() const;
    QColor errorColor() const;
    QString title() const;
    QString buttonText() const;
    TextStyleValue titleStyle() const;
    QColor textColor() const;

    // The button: closes the dialog with "true" for the right PIN, else shows the error.
    Q_INVOKABLE bool check();
    // An application lifecycle change (Qt::ApplicationState): the delay in ms after which QML drops
    // and restores the hidden field's focus, or -1 for nothing.
    Q_INVOKABLE int onLifecycleChange(int state);

    // Warns once per value about a configured PIN that is not four digits.
    static void warnIfMalformed(const QString& pin);

signals:
    void changed();

private:
    QString code_;
    std::optional<QString> errorText_;
    std::optional<int> lastLifecycleState_;
};
