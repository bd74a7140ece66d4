#include <QGuiApplication>

#include "support/app/app_identity.h"
#include "support/app/di.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    applyAppIdentity();
    const int result = app.exec();
    di.reset();
    return result;
}
