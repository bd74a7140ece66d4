/*
 * Base fixture for view model tests: it gives each test a fresh service locator with the design
 * services, display scale and app context, and it captures Qt log messages. SetUp resets the
 * locator and installs a message handler that appends to a static list. TearDown puts back the
 * previous handler before it resets the locator again. Contexts come either from fixture files or
 * from JSON text, both through setContext.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "app/services/service_app_context.h"
#include "app/services/service_display_scale.h"
#include "design_services.h"
#include "support/libs/json_models/json_reader.h"
#include "test_paths.h"

// The design services, the display scale and the context service of a fresh locator; contexts from
// the fixtures or from JSON text.
class ViewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        di.reset();
        registerDesignServices();
        di.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
        di.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(); });
        previousHandler = qInstallMessageHandler(&ViewModelTest::recordMessage);
        // The list is static and outlives each test, so clearing it here keeps earlier tests'
        // lines out of linesContaining.
        messages().clear();
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler);
        di.reset();
    }

    static Json fixtureJson(const char* name) {
        QFile file(fixturesPath(QLatin1String(name)));
        // Uses EXPECT, so a file that fails to open is reported and the test goes on.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return Json::parse(file.readAll().toStdString());
    }
    static void setContext(const Json& json) {
        di.get<ServiceAppContext>()->setContext(AppContext::fromJson(json));
    }
    // Loads the named fixture file and makes it the current context.
    static void setFixture(const char* name) { setContext(fixtureJson(name)); }
    static void setDesign(const char* preset) {
        di.get<ServiceZarvinDesign>()->setDesignConfigType(QString::fromLatin1(preset));
    }

    // Log lines written since SetUp (no logger is registered, so they go to the message handler).
    static QStringList& messages() {
        static QStringList lines;
        return lines;
    }
    static int linesContaining(const QString& part) {
        return static_cast<int>(std::count_if(messages().begin(), messages().end(),
                                              [&](const QString& line) { return line.contains(part); }));
    }

private:
    // Records only the message text; the message type and source context are dropped.
    static void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
        messages() << message;
    }
    QtMessageHandler previousHandler = nullptr;
};
