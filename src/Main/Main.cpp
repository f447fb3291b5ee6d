/*
 * Ties the names in the form description to this class's fields and handlers, draws the chart when
 * the form is shown and passes wheel events on to the scroll box.
 */
#include "Main.h"

#include "RulerGridReplay.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    // Runs in this body because during TForm's constructor virtual calls would not yet reach
    // TForm1's overrides.
    InitializeFromDescription();
}

void TForm1::DeclarePublished(TPublishedTable& table) {
    table.Field("PageControl1", PageControl1)
        .Field("TabSheet2", TabSheet2)
        .Field("Panel1", Panel1)
        .Field("Panel2", Panel2)
        .Field("DBGrid1", DBGrid1)
        .Field("ScrollBox1", ScrollBox1)
        .Field("Image1", Image1)
        .Method("FormShow", this, &TForm1::FormShow)
        .Method("FormMouseWheel", this, &TForm1::FormMouseWheel);
}

void TForm1::FormShow(TObject* /*Sender*/) {
    TImage* chart = Form1->Image1;
    DrawRulerGrid(chart->Canvas(), chart->Width(), chart->Height());
}

void TForm1::FormMouseWheel(TObject* /*Sender*/, TShiftState /*Shift*/, int WheelDelta, TPoint /*MousePos*/,
                            bool& /*Handled*/) {
    // Only the sign counts: -240 sends one SB_LINEDOWN, just as -120 does.
    SendMessage(ScrollBox1->Handle(), WM_VSCROLL, WheelDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
}
