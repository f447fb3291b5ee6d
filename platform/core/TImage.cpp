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

void TImage::PictureChanged(const TRect& area) {
    if (Parent() == nullptr)
        return;
    const TPoint scroll = Parent()->ScrollOffset();
    const TRect visible = area.Intersect({0, 0, Width(), Height()});
    if (!visible.IsEmpty())
        Parent()->InvalidateRect(visible.Offset(Left() + scroll.X, Top() + scroll.Y));
}
