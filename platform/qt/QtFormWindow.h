#pragma once

#include "QtControlWidget.h"

class TCustomForm;

// A form's top-level window; its client area is the widget.
class QtFormWindow : public QtControlWidget {
public:
    explicit QtFormWindow(TCustomForm& form);

    TCustomForm& Form() const { return form_; }
    void UpdateState() override;
    // Applies the form's frame position and client size without echoing them back.
    void ApplyBounds();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Tab and Shift+Tab in any widget of the window end here: the form moves the focus in its tab order.
    bool focusNextPrevChild(bool next) override;

private:
    TCustomForm& form_;
    bool applyingBounds_ = false;
};
