/*
 * Starts the product build. After the application object, identity and views are set up, the
 * deployment settings are loaded into a product configuration. The app then runs with the
 * command-line arguments minus the program name, and its exit code is returned.
 */
#include "app/app.h"
#include "app/app_ui.h"
#include "app/error_handlers.h"
#include "app/tools/boot_logger.h"
#include "configs/config_product.h"
#include "support/app/app_identity.h"
#include "support/app/di.h"
#include "views/views_setup.h"

namespace {
std::shared_ptr<Config> productConfig() {
    QStringList problems;
    auto settings = DeploymentSettings::load(DeploymentSettings::path(), &problems);
    // Settings problems only reach the boot log, prefixed SETTINGS; start-up goes on with whatever
    // loaded.
    for (const auto& problem : problems) BootLogger::instance().log(QStringLiteral("SETTINGS ") + problem);
    return std::make_shared<ConfigProduct>(std::move(settings));
}
}  // namespace

int main(int argc, char** argv) {
    BootLogger::instance();  // its stopwatch starts with the process
    LumenoApplication app(argc, argv);
    applyAppIdentity();
    setupViews();
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int result = App::exec(App::start(productConfig(), std::move(args)));
    di.reset();
    return result;
}
