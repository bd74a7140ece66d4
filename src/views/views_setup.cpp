#include "views/views_setup.h"

#include "views/views_qml.h"
#include "views/widgets/widget_alert_presenter.h"

void setupViews() {
    registerViewsQml();
    setAlertPresenterFactory([] { return std::make_shared<WidgetAlertPresenter>(); });
}
