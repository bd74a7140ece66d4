/*
 * Checks the toast service on virtual time. Each toast closes seven seconds after its own show,
 * and error and message toasts differ only in their colour. Closing a toast by hand, or destroying
 * the service, leaves no timer that can close anything. On the real root frame, a tap closes the
 * toast and does not reach the page below. The clock is only moved by hand, so every time in these
 * tests is exact to the millisecond.
 */
#include "support/tools/tools_toast.h"

#include "support/app/app_support.h"
#include "ui/ui_fixture.h"

using namespace std::chrono_literals;

// The first toast shows at 0 ms and the second at 3000 ms. At 6999 ms both remain, at 7000 the
// first goes, and the second, due at 10000, goes after the last 3 s.
TEST(ToolsToast, ClosesAfterSevenSecondsEachOnItsOwnTime) {
    VirtualClock clock;
    ToolsToast toasts;
    toasts.show(QStringLiteral("first"), Qt::blue);
    clock.advance(3s);
    toasts.show(QStringLiteral("second"), Qt::blue);
    clock.advance(3999ms);
    EXPECT_EQ(toasts.count(), 2);
    clock.advance(1ms);
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts.textAt(0), QStringLiteral("second"));
    clock.advance(3s);
    EXPECT_EQ(toasts.count(), 0);
}

TEST(ToolsToast, ErrorAndMessageDifferOnlyInColour) {
    VirtualClock clock;
    ToolsToast toasts;
    const QColor message = AppSupport::colorToastMessage;
    // The message colour is a settable static. It is changed only around the two calls, while the
    // error toast is expected to keep its own fixed colour.
    AppSupport::colorToastMessage = QColor(0x8F, 0xC0, 0x56);
    toasts.showError(QStringLiteral("Ошибка"));
    toasts.showMessage(QStringLiteral("Скопировано"));
    // The static is put back before any ASSERT can return early, so later tests see the original
    // colour even if this one fails.
    AppSupport::colorToastMessage = message;
    ASSERT_EQ(toasts.count(), 2);
    EXPECT_EQ(toasts.colorAt(0), QColor(0xE7, 0x4C, 0x3C));
    EXPECT_EQ(toasts.colorAt(1), QColor(0x8F, 0xC0, 0x56));
    EXPECT_EQ(toasts.textAt(0), QStringLiteral("Ошибка"));
}

TEST(ToolsToast, ClosingByHandCancelsItsTimer) {
    VirtualClock clock;
    ToolsToast toasts;
    const int id = toasts.show(QStringLiteral("a"), Qt::red);
    toasts.close(id);
    toasts.close(id);  // already gone
    EXPECT_EQ(toasts.count(), 0);
    EXPECT_EQ(clock.pendingTimers(), 1u);  // cancelled: fires into nothing
    // Passing seven seconds lets the cancelled timer fire; the count must stay at zero.
    clock.advance(7s);
    EXPECT_EQ(toasts.count(), 0);
}

TEST(ToolsToast, ToastsOfADestroyedServiceNeverFire) {
    VirtualClock clock;
    auto toasts = std::make_unique<ToolsToast>();
    toasts->show(QStringLiteral("a"), Qt::red);
    toasts->showError(QStringLiteral("b"));
    // Destroying the service with two toasts open must take both of their timers off the clock.
    toasts.reset();
    clock.advance(7s);  // would close toasts of a freed object
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

class ToastOverlayTest : public RootFrameTest {};

// The toast appears over the real test page. The short settle lets its entry finish before its
// body is measured at the top of the window, across its full width.
TEST_F(ToastOverlayTest, ATapClosesTheToastBeforeItsTime) {
    toasts().showError(QStringLiteral("Сервер недоступен"));
    settle(100);
    auto* body = find("toastBody");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->y(), 0);
    EXPECT_EQ(body->width(), window()->width());
    saveScreenshot(QStringLiteral("toast.png"));
    // The click goes to the window at the body's centre in scene coordinates. The test page counts
    // the taps that reach it in its taps property.
    QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(body));
    processEvents();
    EXPECT_EQ(toasts().count(), 0);
    EXPECT_EQ(page()->property("taps").toInt(), 0);  // the tap stopped at the toast
}

TEST_F(ToastOverlayTest, TheToastGoesAfterSevenSecondsOnScreen) {
    toasts().showMessage(QStringLiteral("Конфигурация загружена"));
    settle(100);
    EXPECT_NE(find("toastBody"), nullptr);
    // Advancing virtual time closes the toast in the service; the short settle lets the scene
    // remove its body.
    clock.advance(7s);
    settle(50);
    EXPECT_EQ(find("toastBody"), nullptr);
}
