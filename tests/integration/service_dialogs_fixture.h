#pragma once

#include "app/app_translates.h"
#include "pairing_fixture.h"
#include "support/tools/tools_navigator.h"
#include "views/dialogs/dialog_connect_model.h"
#include "views/dialogs/dialog_settings_pin_model.h"
#include "views/dialogs/dialog_status.h"
#include "views/views_setup.h"
#include "views/widgets/widget_alert.h"

// The service dialogs over the fake back end, with the main navigator as the locator holds it.
class ServiceDialogs : public PairingFixture {
protected:
    void SetUp() override {
        setupViews();
        PairingFixture::SetUp();
        di.unregister<ToolsNavigator>();
        di.registerSingleton<ToolsNavigator>(navigatorHolder);
        ToolsRoute::Spec home;
        home.name = QStringLiteral("ScreenHome");
        navigator().pushRoute(std::move(home));
        DialogConnectModel::connectInProgress = false;
    }
    ToolsNavigator& navigator() { return *navigatorHolder; }
    QStringList routes() const { return navigatorHolder->routeNames(); }
    bool waitForTop(const QString& name) {
        return spinUntil([&] { return navigatorHolder->top() && navigatorHolder->top()->name() == name; });
    }
    // The alert the top dialog shows.
    WidgetAlert alertOnTop() const {
        const auto content = navigatorHolder->top()->properties().value("contentProperties").toMap();
        return content.value("alert").value<WidgetAlert>();
    }
    // Opens the connect dialog and binds a model to it, as its QML does.
    std::unique_ptr<DialogConnectModel> openConnect(bool isCancelable) {
        spawn(DialogConnectModel::show(isCancelable));
        auto model = std::make_unique<DialogConnectModel>();
        model->setRoute(navigator().top());
        return model;
    }

    std::shared_ptr<ToolsNavigator> navigatorHolder = std::make_shared<ToolsNavigator>();
};
