#pragma once

#include <memory>

#include "TControl.h"

class TBitmap;
class TCanvas;

// A picture in its parent's client area, painted by the parent. Its canvas draws on a bitmap made
// at the control's size on the first request, with the window system's text; the bitmap keeps that
// size afterwards.
class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;
    String ClassName() const override { return "TImage"; }

    // Raises EOutOfResources when the bitmap cannot be made.
    TCanvas* Canvas();
    // The picture's bitmap; null until the canvas is first requested.
    TBitmap* Bitmap() const { return bitmap_.get(); }

    // Before the picture exists the image scales like any control. Once it exists, it was drawn at
    // the image's size and is shown pixel for pixel, so the image keeps that size: stretching the
    // picture would blur it, and redrawing it is the program's, which draws it once.
    void ScaleToTextHeight(int textHeight, int designTextHeight) override;

private:
    void PictureChanged(const TRect& area);

    std::unique_ptr<TBitmap> bitmap_;
    std::unique_ptr<TCanvas> canvas_;  // draws on bitmap_, so it goes first
};
