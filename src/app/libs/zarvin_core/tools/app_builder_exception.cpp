/*
 * Builds an exception holding a message, a cause (error or text) and a stack; both constructors
 * compose the framed what() text once, from the message and the cause text.
 */
#include "app/libs/zarvin_core/tools/app_builder_exception.h"

#include "support/utils/async.h"

AppBuilderException::AppBuilderException(QString message, std::exception_ptr cause, QString stack)
    : message_(std::move(message)),
      causeError_(std::move(cause)),
      causeText_(errorText(causeError_)),
      stack_(std::move(stack)) {
    compose();
}

AppBuilderException::AppBuilderException(QString message, QString cause, QString stack)
    : message_(std::move(message)), causeText_(std::move(cause)), stack_(std::move(stack)) {
    compose();
}

void AppBuilderException::compose() {
    const QString bar = QString(62, QLatin1Char('!')) + QLatin1Char('\n');
    const QString text = QStringLiteral("[ZARVIN SDK]\n") + bar + bar + message_ +
                         QStringLiteral("\nException:\n") + causeText_ + QLatin1Char('\n') + bar + bar;
    what_ = text.toStdString();
}
