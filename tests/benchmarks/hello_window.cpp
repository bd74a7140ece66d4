// The yardstick of the start-up benchmark: the smallest Qt Quick program with a window of the display's
// size and one text. Prints "FIRST_FRAME" when its first frame is on screen, then idles.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
Window { width: 1024; height: 768; visible: true; Text { anchors.centerIn: parent; text: "Hello" } })");
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            std::printf("FIRST_FRAME\n");
            std::fflush(stdout);
        },
        Qt::SingleShotConnection);
    return app.exec();
}
