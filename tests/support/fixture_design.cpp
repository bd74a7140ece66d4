/*
 * Provides the fixture pages' colours and text styles for the active design variant.
 * registerType() exposes the class to QML under Lumeno.Fixtures. read(), an override of
 * DesignedViewModel, fills every cached field by handing configSwitch or textSwitch one lambda per
 * variant: basic, classic and modern. The constructor calls read() once, and the getters return
 * whatever the last read() stored.
 */
#include "fixture_design.h"

#include <QQmlEngine>

#include "app/libs/zarvin_core/services/service_zarvin_design.h"

using Basic = DesignConfigBasic;
using Classic = DesignConfigClassic;
using Modern = DesignConfigModern;

void FixtureDesign::registerType() {
    // The function-local static means registration runs only on the first call, however often
    // registerType() is called; Q_UNUSED silences the unused variable.
    static const int type = qmlRegisterType<FixtureDesign>("Lumeno.Fixtures", 1, 0, "FixtureDesign");
    Q_UNUSED(type)
}

FixtureDesign::FixtureDesign(QObject* parent) : DesignedViewModel(parent) {
    // Without this call the fields would keep default-constructed colours and styles until read()
    // runs again.
    read();
}

void FixtureDesign::read() {
    // One lambda per variant config type; only the lambda for the active variant supplies the
    // value.
    screenColor_ = configSwitch([](const Basic& v) { return v.colorPlainFFFFFF(); },
                                [](const Classic& v) { return v.colorBasic080808(); },
                                [](const Modern& v) { return v.colorGeneralFF6060(); });
    columnColor_ = configSwitch([](const Basic& v) { return v.colorBasicF8F8F8(); },
                                [](const Classic& v) { return v.colorBasicF8F8F8(); },
                                [](const Modern& v) { return v.colorBasicF0F0F0(); });
    pagerColor_ = configSwitch([](const Basic& v) { return v.colorBasicF8F8F8(); },
                               [](const Classic& v) { return v.colorBasic080808(); },
                               [](const Modern& v) { return v.colorBasicF0F0F0(); });
    textColor_ = configSwitch([](const Basic& v) { return v.color101010(); },
                              [](const Classic& v) { return v.colorBasicD8D8D8(); },
                              [](const Modern& v) { return v.colorBasic202020(); });
    faintColor_ = configSwitch([](const Basic& v) { return v.colorBasicD8D8D8(); },
                               [](const Classic& v) { return v.colorBasicD8D8D8(); },
                               [](const Modern& v) { return v.colorBasicD0D0D0(); });
    borderColor_ = configSwitch([](const Basic& v) { return v.color101010(); },
                                [](const Classic& v) { return v.colorBasic080808(); },
                                [](const Modern& v) { return v.colorBasic202020(); });
    // The same style getter is named for all three variants, but each is called on that variant's
    // own config object. The result is wrapped in TextStyleValue, the type the QML property
    // exposes.
    numberStyle_ = TextStyleValue::of(textSwitch([](const Basic& v) { return v.styleBasic60(); },
                                                 [](const Classic& v) { return v.styleBasic60(); },
                                                 [](const Modern& v) { return v.styleBasic60(); }));
    fieldStyle_ = TextStyleValue::of(textSwitch([](const Basic& v) { return v.styleMedium20(); },
                                                [](const Classic& v) { return v.styleMedium20(); },
                                                [](const Modern& v) { return v.styleMedium20(); }));
}
