#pragma once

#include <QList>
#include <QString>

// The user-interface texts: (key, built-in Russian text). The key is also the name under which the
// build configuration's texts model holds the text.
#define APP_TRANSLATES_KEYS(X)                                                            \
    X(alertAccept, "Понятно")                                                             \
    X(alertError, "Ошибка")                                                               \
    X(alertRepeat, "Повторить")                                                           \
    X(errorUnknown, "Что-то пошло не так")                                                \
    X(errorConnection, "Нет связи с сервером. Проверьте подключение к сети")              \
    X(authErrorTitle, "Сеанс истёк. Подключите дисплей к кассе заново")                   \
    X(alertErrorConnectionMessage, "Не удалось подключиться к кассе. Попробуйте ещё раз") \
    X(buttonCancel, "Отмена")                                                             \
    X(connectConfirmTitle, "Подключение к ресторану")                                     \
    X(connectConfirmMessage, "Подключить дисплей к ресторану «%s»?")                      \
    X(connectConfirmAccept, "Подключить")                                                 \
    X(connectSuccessTitle, "Дисплей подключён")                                           \
    X(connectSuccessMessage, "Терминал: %s\nРесторан: %s")                                \
    X(connectSuccessAction, "Отключить дисплей")                                          \
    X(disconnectTitle, "Отключение дисплея")                                              \
    X(disconnectMessage, "Отключить дисплей от ресторана «%s»?")                          \
    X(disconnectAccept, "Отключить")                                                      \
    X(dialogConnectTitle, "Подключение дисплея")                                          \
    X(dialogConnectMessage, "Введите код подключения, который показывает касса")          \
    X(dialogConnectFieldHint, "Код подключения")                                          \
    X(dialogConnectButton, "Подключить")                                                  \
    X(dialogConnectErrorCode, "Неверный код подключения")                                 \
    X(settingsPinTitle, "Введите PIN-код")                                                \
    X(settingsPinAction, "Войти")                                                         \
    X(settingsPinErrorCode, "Неверный PIN-код")                                           \
    X(dialogPaymentTitle, "Оплата")                                                       \
    X(dialogPaymentMessage, "Приложите карту к терминалу или отсканируйте QR-код")        \
    X(dialogPaymentSuccessTitle, "Оплачено")                                              \
    X(dialogPaymentSuccessMessageAnonym, "Спасибо за заказ! Приятного аппетита")          \
    X(dialogPaymentSuccessMessageClientName, "%s, спасибо за заказ! Приятного аппетита")  \
    X(orderTitle, "Заказ №")                                                              \
    X(orderModifiersTitle, "Добавки")                                                     \
    X(orderPromotions, "Акции")                                                           \
    X(orderFutureBonuses, "Вам будет начислено")                                          \
    X(orderFutureBonusesAnonym, "Станьте участником программы лояльности и получите")     \
    X(orderSummaryName, "Сумма заказа")                                                   \
    X(orderSummaryDiscount, "Скидка")                                                     \
    X(orderSummaryPoints, "Оплачено бонусами")                                            \
    X(orderSummaryTotal, "Итого")                                                         \
    X(profileGreeting, "Здравствуйте,")                                                   \
    X(recommendationsTitle, "Рекомендуем попробовать")                                    \
    X(pluralBonusZero, "Бонусов")                                                         \
    X(pluralBonusOne, "Бонус")                                                            \
    X(pluralBonusTwo, "Бонуса")                                                           \
    X(pluralBonusFew, "Бонуса")                                                           \
    X(pluralBonusMany, "Бонусов")                                                         \
    X(pluralBonusOther, "Бонуса")

// One text key of the user interface: `AppTranslates::orderTitle.toString()`.
class AppTranslates {
public:
#define APP_TRANSLATES_ENUM(key, text) key,
    enum class Key { APP_TRANSLATES_KEYS(APP_TRANSLATES_ENUM) };
#undef APP_TRANSLATES_ENUM

#define APP_TRANSLATES_DECLARE(key, text) static const AppTranslates key;
    APP_TRANSLATES_KEYS(APP_TRANSLATES_DECLARE)
#undef APP_TRANSLATES_DECLARE

    constexpr explicit AppTranslates(Key key) : key_(key) {}

    // Every key, in the order of the table above.
    static const QList<AppTranslates>& values();

    Key key() const {
        return key_;
    }
    // "orderTitle".
    QString name() const;
    // The built-in Russian text.
    QString defaultText() const;

    // The build configuration's texts model, else `Translate`, else the built-in text. A texts-model
    // entry of the wrong kind counts as absent; so does the whole model while no configuration was
    // ever set (the defaults are shown, logged once).
    QString toString() const;
    // The resolved text in capitals while the design's capitals setting is on.
    QString toUpperCaseIfDefault() const;

    // The bonus word for `count`: 0, 1 and 2 have their own keys, every other count takes the form of
    // its "ru" plural category (a count with a fraction is "other").
    static QString pluralBonus(double count);

    // Forgets that the missing configuration was logged.
    static void resetForTesting();

    bool operator==(const AppTranslates&) const = default;

private:
    Key key_;
};

#define APP_TRANSLATES_DEFINE(key, text) \
    inline constexpr AppTranslates AppTranslates::key{AppTranslates::Key::key};
APP_TRANSLATES_KEYS(APP_TRANSLATES_DEFINE)
#undef APP_TRANSLATES_DEFINE
