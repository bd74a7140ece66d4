#pragma once

#include <QTemporaryDir>

#include "app/services/service_payloads.h"
#include "await.h"
#include "home_screen_services.h"
#include "support/tools/tools_storage.h"
#include "ui/ui_fixture.h"
#include "views_services.h"

// The root frame with the home screen's services: images cached in a folder of the test's own, the
// stored preferences, and `settingsPin()` as the fallback settings PIN. The window is shown at its
// default size; the pairing is cleared at the end.
class HomeFrameTest : public RootFrameTest {
protected:
    virtual QString settingsPin() const { return QStringLiteral("0000"); }

    void SetUp() override {
        registerViewsServices();
        if (!di.isRegistered<ToolsStorage>())
            di.registerLazySingleton<ToolsStorage>([] { return std::make_shared<ToolsStorage>(); });
        registerHomeScreenServices(cacheDir.path(), settingsPin());
        awaitTask(di.get<ToolsStorage>()->init());
        RootFrameTest::SetUp();
        window()->showNormal();
    }
    void TearDown() override {
        if (di.isRegistered<ServicePayloads>()) di.get<ServicePayloads>()->clear();
        RootFrameTest::TearDown();
    }

    QTemporaryDir cacheDir;
};
