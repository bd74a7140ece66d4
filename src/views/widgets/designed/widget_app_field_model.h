/*
 * Declares the field's inputs and outputs. Each input is written through `setInput`, so an actual
 * change reruns `read()` and emits the shared `changed` signal. `hint`, `errorLineColor`,
 * `errorLineStyle` and `underline` are stored and refreshed by `read()`. `hintShown` and
 * `showsErrorLine` are computed on each read from the current inputs. They stay current because
 * every input change emits `changed`, which is their notify signal.
 */
#pragma once

#include <QColor>

#include "app/singletons/text_style_value.h"
#include "views/widgets/designed_view_model.h"

// The text field's hint, the line above the input and the underline's colour by variant.
class WidgetAppFieldModel : public DesignedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString hintText READ hintText WRITE setHintText NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText WRITE setErrorText NOTIFY changed)
    Q_PROPERTY(bool showError READ showError WRITE setShowError NOTIFY changed)
    Q_PROPERTY(bool isError READ isError WRITE setError NOTIFY changed)
    Q_PROPERTY(bool hasFocus READ hasFocus WRITE setHasFocus NOTIFY changed)
    Q_PROPERTY(QColor underlineColor READ underlineColor WRITE setUnderlineColor NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty WRITE setEmpty NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(bool hintShown READ hintShown NOTIFY changed)
    // The error line is shown (opacity 1), else faded out; the 4-wide gap stands before it then.
    Q_PROPERTY(bool showsErrorLine READ showsErrorLine NOTIFY changed)
    Q_PROPERTY(QColor errorLineColor READ errorLineColor NOTIFY changed)
    Q_PROPERTY(TextStyleValue errorLineStyle READ errorLineStyle NOTIFY changed)
    Q_PROPERTY(QColor underline READ underline NOTIFY changed)

public:
    explicit WidgetAppFieldModel(QObject* parent = nullptr);

    QString hintText() const { return hintText_; }
    void setHintText(const QString& text) { setInput(hintText_, text); }
    QString errorText() const { return errorText_; }
    void setErrorText(const QString& text) { setInput(errorText_, text); }
    bool showError() const { return showError_; }
    void setShowError(bool show) { setInput(showError_, show); }
    bool isError() const { return isError_; }
    void setError(bool error) { setInput(isError_, error); }
    bool hasFocus() const { return hasFocus_; }
    void setHasFocus(bool focus) { setInput(hasFocus_, focus); }
    QColor underlineColor() const { return underlineColor_; }
    void setUnderlineColor(const QColor& color) { setInput(underlineColor_, color); }

    // `isEmpty` is an input set from outside; no text held here is examined to derive it.
    bool isEmpty() const { return isEmpty_; }
    void setEmpty(bool empty) { setInput(isEmpty_, empty); }

    QString hint() const { return hint_; }
    // The hint shows only while the field is empty and the processed hint has text. An empty hint
    // text hides it even on an empty field.
    bool hintShown() const { return isEmpty_ && !hint_.isEmpty(); }
    // Both conditions are needed: a true `showError` with an empty `errorText` keeps the line
    // hidden.
    bool showsErrorLine() const { return showError_ && !errorText_.isEmpty(); }
    QColor errorLineColor() const { return errorLineColor_; }
    TextStyleValue errorLineStyle() const { return errorLineStyle_; }
    QColor underline() const { return underline_; }

protected:
    void read() override;

private:
    QString hintText_;
    QString errorText_;
    bool showError_ = false;
    bool isError_ = false;
    bool hasFocus_ = false;
    // Starts true, so a new field shows its hint until it is told it has content.
    bool isEmpty_ = true;
    QColor underlineColor_;
    QString hint_;
    QColor errorLineColor_;
    TextStyleValue errorLineStyle_;
    QColor underline_;
};
