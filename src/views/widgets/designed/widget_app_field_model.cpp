/*
 * Computes the text field's derived outputs in `read()`, which runs once from the constructor and
 * again whenever the base refreshes. The hint goes through the upper-case extension. The error
 * line's colour and text style are picked per design variant. The underline colour depends on
 * error first, then focus, then the caller's colour.
 */
#include "views/widgets/designed/widget_app_field_model.h"

#include "app/libs/extensions/upper_case_extension.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"

WidgetAppFieldModel::WidgetAppFieldModel(QObject* parent) : DesignedViewModel(parent) {
    read();
}

void WidgetAppFieldModel::read() {
    hint_ = UpperCaseExtension::toUpperCaseIfDefault(hintText_);
    // The flag is copied so the lambdas capture a plain value instead of `this`.
    const bool error = isError_;
    errorLineColor_ = configSwitch(
        [error](const DesignConfigBasic& v) { return error ? v.colorErrorFF1E1E() : v.colorGeneral008D42(); },
        [error](const DesignConfigClassic& v) {
            return error ? v.colorErrorD15555() : v.colorSecondary625225();
        },
        [error](const DesignConfigModern& v) { return error ? v.colorError7F0000() : v.colorBasicF0F0F0(); });
    errorLineStyle_ =
        TextStyleValue::of(textSwitch([](const DesignConfigBasic& v) { return v.styleSmall12(); },
                                      [](const DesignConfigClassic& v) { return v.styleSmall12(); },
                                      [](const DesignConfigModern& v) { return v.styleSmall14(); }));
    // Error wins over focus, so a focused field in error still gets the error colour. With
    // neither, the caller's underline colour is used as given, even when invalid.
    if (isError_) {
        underline_ = configSwitch([](const DesignConfigBasic& v) { return v.colorErrorFF1E1E(); },
                                  [](const DesignConfigClassic& v) { return v.colorErrorD15555(); },
                                  [](const DesignConfigModern& v) { return v.colorError7F0000(); });
    } else if (hasFocus_) {
        underline_ = configSwitch([](const DesignConfigBasic& v) { return v.color101010(); },
                                  [](const DesignConfigClassic& v) { return v.colorDark808080(); },
                                  [](const DesignConfigModern& v) { return v.colorDark583030(); });
    } else {
        underline_ = underlineColor_;
    }
}
