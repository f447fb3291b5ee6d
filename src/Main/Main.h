#pragma once

#include "Vcl.h"

// The main window: a tab page holding an empty data grid strip above a scroll box with the ruled
// chart. Its controls and their settings come from the form description Main.dfm.
class TForm1 : public TForm {
public:
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TScrollBox* ScrollBox1 = nullptr;
    TImage* Image1 = nullptr;

    // Draws the ruler grid onto the chart image.
    void FormShow(TObject* Sender);
    // Scrolls the chart one line per wheel event: down for a turn towards the user, up otherwise.
    void FormMouseWheel(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled);

    explicit TForm1(TComponent* Owner);
    String ClassName() const override { return "TForm1"; }

protected:
    void DeclarePublished(TPublishedTable& table) override;
};

extern TForm1* Form1;
