#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

#include "app/libs/zarvin_core/models/build_config.h"
#include "support/utils/async.h"

// The debug panel: design and configuration switches, the customer configuration endpoint, the
// request slow-down and the log file. The page's four text fields live here while it is shown.
class ScreenDebugModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentPresetText READ currentPresetText NOTIFY changed)
    Q_PROPERTY(QVariantList presetChips READ presetChips NOTIFY changed)
    Q_PROPERTY(QString currentThemeText READ currentThemeText NOTIFY changed)
    Q_PROPERTY(QVariantList themeChips READ themeChips NOTIFY changed)
    Q_PROPERTY(bool useDefaultConfig READ useDefaultConfig NOTIFY changed)
    Q_PROPERTY(bool showEndpoint READ showEndpoint NOTIFY changed)
    Q_PROPERTY(bool showBuiltInButton READ showBuiltInButton NOTIFY changed)
    Q_PROPERTY(bool slowRequests READ slowRequests NOTIFY changed)
    Q_PROPERTY(bool savedLogsInFile READ savedLogsInFile NOTIFY changed)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString secret READ secret WRITE setSecret NOTIFY fieldsChanged)
    Q_PROPERTY(QString slowUrl READ slowUrl WRITE setSlowUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString slowMs READ slowMs WRITE setSlowMs NOTIFY fieldsChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(int builds READ builds NOTIFY changed)
    Q_PROPERTY(QColor pageColor READ pageColor CONSTANT)
    Q_PROPERTY(QColor accentColor READ accentColor CONSTANT)
    Q_PROPERTY(QColor labelColor READ labelColor CONSTANT)
    Q_PROPERTY(QColor sectionColor READ sectionColor CONSTANT)
    Q_PROPERTY(QColor chipColor READ chipColor CONSTANT)
    Q_PROPERTY(QColor fieldColor READ fieldColor CONSTANT)
    Q_PROPERTY(QColor hintColor READ hintColor CONSTANT)

public:
    static inline const QString loadedMessage = QStringLiteral("Конфиг обновлен");
    static inline const QString loadFailedMessage =
        QStringLiteral("Не удалось обновить build config. Ошибка в логах");
    // How "Использовать встроенный конфиг" closes the application; tests replace it.
    static inline std::function<void()> closeApplication;

    explicit ScreenDebugModel(QObject* parent = nullptr);
    ~ScreenDebugModel() override;

    QString currentPresetText() const { return currentPresetText_; }
    QVariantList presetChips() const { return presetChips_; }
    QString currentThemeText() const { return currentThemeText_; }
    QVariantList themeChips() const { return themeChips_; }
    bool useDefaultConfig() const { return useDefaultConfig_; }
    bool showEndpoint() const { return !useDefaultConfig_; }
    bool showBuiltInButton() const { return showBuiltInButton_; }
    bool slowRequests() const { return slowRequests_; }
    bool savedLogsInFile() const { return savedLogsInFile_; }
    QString url() const { return url_; }
    void setUrl(const QString& text);
    QString secret() const { return secret_; }
    void setSecret(const QString& text);
    QString slowUrl() const { return slowUrl_; }
    void setSlowUrl(const QString& text);
    QString slowMs() const { return slowMs_; }
    void setSlowMs(const QString& text);
    int builds() const { return builds_; }

    static QColor pageColor() { return QColor(0xFF212121); }
    static QColor accentColor() { return QColor(244, 67, 54); }
    static QColor labelColor() { return Qt::white; }
    static QColor sectionColor() { return QColor(255, 255, 255, 13); }
    static QColor chipColor() { return QColor(255, 255, 255, 31); }
    static QColor fieldColor() { return QColor(255, 255, 255, 20); }
    static QColor hintColor() { return QColor(255, 255, 255, 120); }

    // The chips: "Default" (no override), then the values.
    Q_INVOKABLE void tapPreset(int index);
    Q_INVOKABLE void tapTheme(int index);
    Q_INVOKABLE void setUseDefaultConfig(bool value);
    Q_INVOKABLE void setSlowRequests(bool value);
    // The value the switch reports is not used: the stored flag is toggled.
    Q_INVOKABLE void switchSavedLogsInFile();
    // "Загрузить конфиг": loads the endpoint's configuration; the load goes on when the page closes.
    // A Promise of the load's end.
    Q_INVOKABLE QJSValue onTapLoadBuildConfig();
    // "Использовать встроенный конфиг".
    Q_INVOKABLE void onTapUseBuiltInConfig();
    // "Сбросить": forgets the token and the pairing.
    Q_INVOKABLE void onResetTap();
    // "Логи": the log viewer on the panel's navigator, with the filter words "Request",
    // "ToolsStorage" and "".
    Q_INVOKABLE void onLogsTap(QObject* context);
    // The panel's labels by name.
    static QVariantMap texts();

    // The load with its progress, its result and its toast. The panel (when still shown) rebuilds.
    static Task<void> loadBuildConfig(QString url, QString secret, QPointer<ScreenDebugModel> panel);

    void rebuild();

signals:
    void changed();
    void fieldsChanged();

private:
    // Applies the loaded configuration, then stores the address and secret; any failure puts the
    // previous configuration and stored values back and throws.
    static void commitLoadedConfig(const QString& url, const QString& secret, BuildConfig config);

    QString currentPresetText_;
    QVariantList presetChips_;
    QString currentThemeText_;
    QVariantList themeChips_;
    bool useDefaultConfig_ = false;
    bool showBuiltInButton_ = false;
    bool assetReadable_ = false;
    bool slowRequests_ = false;
    bool savedLogsInFile_ = false;
    QString url_, secret_, slowUrl_, slowMs_;
    int builds_ = 0;
};
