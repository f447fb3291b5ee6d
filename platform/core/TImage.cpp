#include "TImage.h"

#include "IBackend.h"
#include "TBitmap.h"
#include "TCanvas.h"
#include "TWinControl.h"

TImage::TImage(TComponent* owner) : TControl(owner) {}

TImage::~TImage() = default;

TCanvas* TImage::Canvas() {
    if (!canvas_) {
        auto bitmap = std::make_unique<TBitmap>(Width(), Height());
        canvas_ = std::make_unique<TCanvas>(*bitmap, Backend());
        bitmap_ = std::move(bitmap);
        bitmap_->OnChange = [this](const TRect& area) { PictureChanged(area); };
        Invalidate();
    }
    return canvas_.get();
}

// Only the part of the change that is on screen is painted again: the rest is painted when it is
// scrolled into view. A tall picture drawn at once thus asks for one screenful of painting, not for
// each of its thousands of operations.
void TImage::ScaleToTextHeight(int textHeight, int designTextHeight) {
    if (bitmap_ == nullptr)
        TControl::ScaleToTextHeight(textHeight, designTextHeight);
}

void TImage::PictureChanged(const TRect& area) {
    if (Parent() == nullptr)
        return;
    const TPoint scroll = Parent()->ScrollOffset();
    const TRect shown = area.Intersect({0, 0, Width(), Height()})
                            .Offset(Left() + scroll.X, Top() + scroll.Y)
                            .Intersect(Parent()->ClientRect());
    if (!shown.IsEmpty())
        Parent()->InvalidateRect(shown);
}
